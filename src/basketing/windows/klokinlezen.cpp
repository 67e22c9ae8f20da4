/*
 * Turns the text chosen in a clocking-system list into a Klokkeuze and starts the reading window
 * that belongs to it. inkorfkeuze() and aankomstkeuze() only describe the choice;
 * leesvensterOpenen() looks up the opener by window name and hands it the Leesopdracht. The
 * openers live in the map of basketing::koppelingen(), so each must be registered before its entry
 * is chosen. Task 1 is basketing and task 2 the arrivals throughout, and inlezenAfgebroken()
 * depends on that number.
 */
#include "basketing/windows/klokinlezen.h"

#include "basketing/koppelingen.h"
#include "basketing/tasktables.h"
#include "core/globals.h"
#include "platform/windows/dialogs.h"


namespace qor {

namespace {

Klokkeuze venster(const char *naam, int taak, const QString &caption = {}, const QString &status = {},
                  const QString &vluchtnr = {})
{
    Klokkeuze k;
    k.soort = Klokkeuze::Venster;
    k.venster = QLatin1String(naam);
    k.opdracht = Leesopdracht{taak, caption, status, vluchtnr};
    return k;
}

// For entries without a reading window: venster and opdracht keep their defaults, so the caller
// has to act on soort itself.
Klokkeuze soort(Klokkeuze::Soort s)
{
    Klokkeuze k;
    k.soort = s;
    return k;
}

// A positive race number as the box shows it: with its leading blank.
QString vluchtnummer(int n)
{
    // A minus sign takes the place of the blank: 12 gives " 12", 0 gives " 0" and -3 gives "-3".
    return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n);
}

} // namespace

void registreerLeesvenster(const QString &naam, Leesvenster venster)
{
    // Registering a name again replaces its earlier opener.
    basketing::koppelingen().leesvensters[naam] = std::move(venster);
}

Leesvenster leesvenster(const QString &naam)
{
    const auto &vensters = basketing::koppelingen().leesvensters;
    const auto it = vensters.find(naam);
    // An unknown name yields an empty Leesvenster, which tests as false in leesvensterOpenen().
    return it == vensters.end() ? Leesvenster() : it->second;
}

void inlezenAfgebroken(int taak)
{
    if (taak != 1)
        return;
    globals().klokingelezen = 0;
    Inkorftabellen &t = voorinput();
    // One row stays in each table, so everything from row 1 on is dropped.
    t.flexpoul.setRows(1);
    t.flexduif.setRows(1);
    t.Flexhok.setRows(1);
}

Klokkeuze inkorfkeuze(const QString &tekst)
{
    const QString start = QStringLiteral("Voer het wedvluchtnummer in en/of klik op start!");
    if (tekst == QLatin1String("Benzing"))
        return venster("Atis", 1, QStringLiteral("Atis systeem inlezen"));
    if (tekst == QLatin1String("Bricon"))
        return venster("bricon", 1, {}, QStringLiteral("Klik op Start om het inlezen te starten!"));
    if (tekst == QLatin1String("Mega"))
        return venster("Megasys", 1, QStringLiteral("Megasys systeem inlezen"), start,
                       vluchtnummer(globals().megavluchtnr));
    if (tekst == QLatin1String("Tauris"))
        return venster("tauris", 1, {}, start);
    if (tekst == QLatin1String("Tipes klok"))
        return venster("tipes", 1);
    if (tekst == QLatin1String("Tipes vluchtservice"))
        return soort(Klokkeuze::Bestand);
    if (tekst == QLatin1String("Unikon"))
        return venster("unikon", 1);
    // The texts are compared exactly, so "benzing" also ends here, with soort still Onbekend.
    return {};
}

Klokkeuze aankomstkeuze(const QString &tekst)
{
    if (tekst == QLatin1String("Benzing"))
        return venster("Atis", 2, QStringLiteral("Atis-systeem inlezen"));
    if (tekst == QLatin1String("Bricon"))
        return venster("bricon", 2, {}, QStringLiteral("Klik op Start om het inlezen te starten!"));
    if (tekst == QLatin1String("Mega"))
        return venster("Megasys", 2, QStringLiteral("Megasys-systeem inlezen"), {},
                       vluchtnummer(globals().megavluchtnr));
    if (tekst == QLatin1String("Tauris"))
        return venster("tauris", 2, QStringLiteral("Tauris-systeem inlezen"), {},
                       vluchtnummer(globals().taurisvluchtnr));
    // The clock entries are worded differently from those at basketing ("Tipes klok"), so a text
    // from one list can't be passed to the other function.
    if (tekst == QLatin1String("Tipes klok inlezen"))
        return venster("tipes", 2);
    if (tekst == QLatin1String("Unikon klok inlezen"))
        return venster("unikon", 2);
    if (tekst == QLatin1String("Tipes vluchtservice"))
        return soort(Klokkeuze::Bestand);
    if (tekst == QLatin1String("Benzing Thuis afslag") || tekst == QLatin1String("Mega Thuis afslag")
        || tekst == QLatin1String("Tipes Thuis afslag") || tekst == QLatin1String("Unikon Thuis afslag"))
        return soort(Klokkeuze::Thuisafslag);
    return {};
}

bool leesvensterOpenen(QWidget *ouder, const Klokkeuze &keuze)
{
    // Only Venster choices are looked up. Bestand and Thuisafslag would end in the message below,
    // so callers must handle those first.
    const Leesvenster v = keuze.soort == Klokkeuze::Venster ? leesvenster(keuze.venster) : Leesvenster();
    if (!v) {
        msgbox(QStringLiteral("Het inlezen van dit systeem is in dit programma nog niet mogelijk."),
               MsgIcon::Information, QStringLiteral("Klok inlezen"));
        return false;
    }
    v(ouder, keuze.opdracht);
    return true;
}

} // namespace qor
