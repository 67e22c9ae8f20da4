/*
 * Keeps the pool legend table in form and sends it to a Tipes or a Tauris clock. Both senders take
 * their names from `naam`, which gives exactly four characters, so a record has the same length
 * whatever the cells hold. The Tipes sender opens the port, may connect the control unit, reads
 * the version and then sends level by level, checking each echo; the Tauris sender writes one
 * packed block and waits for no answer. Each closes the port it opened before it returns.
 */
#include "clocks/legenda.h"

#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::clocks {

namespace legenda {

void opmaken(Grid &t)
{
    t.setCols(Niveaus + 1);
    // Rows are only added, so a longer table keeps its extra rows and their names.
    if (t.rows() < Regels + 1)
        t.setRows(Regels + 1);
    t.setTextMatrix(0, 0, QStringLiteral("Regelnr"));
    t.setColWidth(0, 800);
    for (int c = 1; c <= Niveaus; ++c) {
        t.setTextMatrix(0, c, (c <= 2 ? QStringLiteral("Niveau ") : QStringLiteral("niveau ")) + QString::number(c));
        t.setColWidth(c, 1000);
    }
    for (int r = 1; r <= Regels; ++r) {
        t.setTextMatrix(r, 0, QStringLiteral("regel ") + values::Format(double(r), QStringLiteral("00")));
        for (int c = 1; c <= Niveaus; ++c)
            if (t.textMatrix(r, c).trimmed().isEmpty())
                t.setTextMatrix(r, c, QStringLiteral("P") + values::Format(double(r), QStringLiteral("00")));
    }
}

QString naam(const Grid &t, int regel, int niveau)
{
    const QString cel = regel < t.rows() && niveau < t.cols() ? t.textMatrix(regel, niveau) : QString();
    if (cel.trimmed().isEmpty())
        return QStringLiteral("P") + values::Format(double(regel), QStringLiteral("00")) + QLatin1Char(' ');
    return cel.left(4).leftJustified(4, QLatin1Char(' '));
}

QByteArray tipesRecord(const Grid &t, int niveau)
{
    // 2 digits and a TAB, 25 names of 4 with 24 TABs between them, and EOT: 2 + 1 + 100 + 24 + 1 =
    // 128.
    QByteArray r = values::Format(double(niveau), QStringLiteral("00")).toLatin1() + teken::TAB;
    for (int n = 1; n <= ZendRegels; ++n)
        r += naam(t, n, niveau).toLatin1() + (n < ZendRegels ? teken::TAB : teken::EOT);
    return r;
}

QByteArray taurisNaam(const QString &naam)
{
    int c[4];
    // Each character becomes a 6-bit code, blank 0, "0" 16 and "P" 48, and four codes fill three
    // bytes. "P01 " gives 48, 16, 17, 0 and so the bytes 193, 4, 64.
    for (int i = 0; i < 4; ++i)
        c[i] = (int(quint8(naam.toLatin1().leftJustified(4, ' ', true).at(i))) + 32) % 64;
    QByteArray b;
    b += char(c[0] * 4 + c[1] / 16);
    b += char((c[1] % 16) * 16 + c[2] / 4);
    b += char((c[2] % 4) * 64 + c[3]);
    return b;
}

// Names are put in capitals first because the packing keeps 6 bits: "a" would get code 1, the same
// as "!". The size is 2 + 10 * 25 * 3 + 1 = 753.
QByteArray taurisBlok(const Grid &t)
{
    QByteArray b(">8");
    for (int niveau = 1; niveau <= ZendNiveaus; ++niveau)
        for (int n = 1; n <= ZendRegels; ++n)
            b += taurisNaam(naam(t, n, niveau).toUpper());
    b += '>';
    return b;
}

} // namespace legenda

namespace {
const QString kVerzonden = QStringLiteral("Poulelegenda's zijn verzonden!");
}

Uitkomst tipeslegendaZenden(Verbinding &v, int nummer, bool adapter, const Grid &t, const Statustekst &status,
                            QList<int> *geweigerd)
{
    const Statustekst s = status ? status : [](const QString &) {};
    auto einde = [&v](Uitkomst u) {
        v.sluiten();
        return u;
    };
    if (!v.openantenne(nummer)) {
        v.meld(poortNietOpenTekst(nummer), {}, Melding::Icoon::Kritiek);
        return Uitkomst::Verbroken;
    }
    if (adapter) {
        s(QStringLiteral("Sluit nu het bedieningsapparaat aan..."));
        if (bedienapparaatverbinden(v) != Uitkomst::Ok) {
            v.meld(QStringLiteral("Er is geen PC-communicatie, probeer het nog eens!!"), QStringLiteral("Verbinding maken!"),
                   Melding::Icoon::Kritiek);
            return einde(Uitkomst::Fout);
        }
    }
    s(QStringLiteral("Software-versie wordt nu gelezen!"));
    // Read before any level goes out, to see that the clock answers; an aborted read ends without
    // a message.
    const Lezing versie = tipesLezen(v, tipes::VersieLezen, true);
    if (!versie.ok()) {
        if (versie.uitkomst != Uitkomst::Afgebroken)
            v.meld(QLatin1String(tekst::TipesCommunicatie));
        return einde(versie.uitkomst);
    }
    s(QStringLiteral("Poule-legenda wordt nu verzonden! Even geduld s.v.p."));
    QList<int> niet;
    for (int niveau = 1; niveau <= legenda::ZendNiveaus; ++niveau) {
        s(QStringLiteral("Poule-legenda nr.: ") + values::Format(double(niveau), QStringLiteral("00"))
          + QStringLiteral(" wordt nu verzonden! Even geduld s.v.p."));
        // tipesZenden adds the EOT itself, so the record goes without its last character, while
        // the echo is compared with the EOT in it.
        const QByteArray record = legenda::tipesRecord(t, niveau);
        const Lezing l = tipesZenden(v, tipes::LegendaZenden, record.chopped(1), true);
        // A level counts as sent only when the clock echoed all of it.
        if (l.uitkomst == Uitkomst::GeenEcho || (l.ok() && l.tekst != record)) {
            niet << niveau;   // this level was not taken; the next may be
            continue;
        }
        // A timeout or a lost port ends the whole sending, and `geweigerd` is then left as the
        // caller gave it.
        if (!l.ok())
            return einde(l.uitkomst);
        v.toon(niveau);
    }
    if (geweigerd)
        *geweigerd = niet;
    if (!niet.isEmpty())
        return einde(Uitkomst::Fout);
    s(kVerzonden);
    return einde(Uitkomst::Ok);
}

Uitkomst taurislegendaZenden(Verbinding &v, int nummer, const Grid &t, const Statustekst &status)
{
    const Statustekst s = status ? status : [](const QString &) {};
    if (!v.openenOfMelden(nummer, QLatin1String(instelling::Tauris)))
        return Uitkomst::Verbroken;
    (void)v.leesbuffer();
    s(QStringLiteral("Poule-legenda wordt nu verzonden! Even geduld s.v.p."));
    const bool ok = v.zendtekens(legenda::taurisBlok(t));
    v.sluiten();
    if (!ok)
        return Uitkomst::Verbroken;
    // The Tauris clock acknowledges nothing: sent is all that is known.
    s(QStringLiteral("Poule-legenda is verzonden; de klok bevestigt de ontvangst niet, kijk op de klok of hij is aangekomen."));
    return Uitkomst::Ok;
}

} // namespace qor::clocks
