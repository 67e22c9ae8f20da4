#include "core/startupsettings.h"

#include "core/globals.h"
#include "core/options.h"
#include "core/password.h"
#include "core/settings.h"
#include "platform/values.h"


#include <cmath>
#include <limits>

namespace qor {

namespace {

const QString kInstellingen = QStringLiteral("Instellingen");
const QString kCommunicatie = QStringLiteral("Communicatie");
const QString kIncasso = QStringLiteral("Incasso");

// Leading numeric part as a 16-bit number; a number beyond the range leaves
// the value as it was.
void readInt16(const QString &text, qint16 &target)
{
    const double v = values::Val(text);
    if (std::fabs(v) <= 32767.5)
        target = values::CInt(v);
}

void readInt32(const QString &text, qint32 &target)
{
    const double v = values::Val(text);
    if (std::fabs(v) <= 2147483647.5)
        target = qint32(values::CLng(v));
}

// A port or connection kind: 0 means the first one.
void readPort(const QString &text, qint16 &target, qint16 whenZero = 1)
{
    readInt16(text, target);
    if (target == 0)
        target = whenZero;
}

void readDate(const QString &text, QDate &target)
{
    const QDate d = values::parseDate(text);
    if (d.isValid())
        target = d;
}

// The two export options are one choice: switching one on switches the other off.
void setExportAll(bool on)
{
    globals().alleniveausexporteren = on;
    if (on)
        globals().geselecteerdniveauexporteren = false;
}

void setExportSelected(bool on)
{
    globals().geselecteerdniveauexporteren = on;
    if (on)
        globals().alleniveausexporteren = false;
}

QString yesNo(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void instellingenstandaarden()
{
    Globals &g = globals();
    standaardentoepassen({g.Rekenaar, g.inkorfcentrum, g.Welke_snelheid, g.Lettersize, g.fontnaam,
                          g.alleniveausexporteren, g.geselecteerdniveauexporteren});
}

void leesinstellingen()
{
    Globals &g = globals();
    const QString ini = inipad();
    auto get = [&ini](const QString &section, const char *key) {
        return leesini(ini, section, QString::fromLatin1(key));
    };

    readInt16(get(kInstellingen, "Rekenaar"), g.Rekenaar);
    readInt16(get(kInstellingen, "inkorfcentrum"), g.inkorfcentrum);
    readInt16(get(kInstellingen, "Welke_snelheid"), g.Welke_snelheid);
    readInt16(get(kInstellingen, "Lettersize"), g.Lettersize);
    g.fontnaam = get(kInstellingen, "fontnaam");
    readInt16(get(kInstellingen, "Nkopie"), g.Nkopie);
    leesjanee(get(kInstellingen, "Bold"), g.Bold);
    leesjanee(get(kInstellingen, "Duiven niet printen"), g.duivennietprinten);
    leesjanee(get(kInstellingen, "Poulen niet controleren"), g.poulenniettesten);
    g.inkorflokaal = get(kInstellingen, "NPO nr. inkorfcentrum");

    // Reading this box is the moment the options window loads and applies its
    // rules; the keys before it keep what those rules decide.
    instellingenstandaarden();
    qint16 extra = 0;
    readInt16(get(kInstellingen, "Extra gegevens afstand"), extra);
    if (extra == 0 || extra == 1)
        g.extragegevensafstand = extra;

    g.Inkorfleider = get(kInstellingen, "Inkorfleider");
    g.mededeling = get(kInstellingen, "Mededeling inkorfstaat");
    g.Training = values::Val(get(kInstellingen, "Training")) != 0;
    readInt16(get(kInstellingen, "Vast inzetlokaal"), g.vastinzetlokaal);
    readInt16(get(kInstellingen, "UDP-bestand zippen"), g.udpzippen);
    readInt16(get(kInstellingen, "UDP-poulen inlezen"), g.udppoulenlezen);
    bool on = false;
    if (leesjanee(get(kInstellingen, "Alle niveaus exporteren"), on))
        setExportAll(on);
    if (leesjanee(get(kInstellingen, "Geselecteerd niveau exporteren"), on))
        setExportSelected(on);
    readInt16(get(kInstellingen, "Witregel"), g.Witregel);
    readInt16(get(kInstellingen, "Decimalen"), g.Decimalen);
    g.Zonegrens = values::Val(get(kInstellingen, "Zonegrens"));
    g.maakprestatie = values::Val(get(kInstellingen, "Maak prestatie record")) != 0;
    g.nietopzondag = values::Val(get(kInstellingen, "Niet op Zondag"));
    readInt16(get(kInstellingen, "Klassering publiceren"), g.klasseringpubliceren);
    g.organisatie = get(kInstellingen, "Organisatie");
    readInt16(get(kInstellingen, "Leespoulen"), g.Leespoulen);
    readInt32(get(kInstellingen, "ECsysteem"), g.ECsysteem);
    g.aantalgezetauto = values::Val(get(kInstellingen, "Aantal gezet")) != 0;
    // Held in the form the password module stores; never turned into clear text here.
    paswoordinlezen(get(kInstellingen, "QORPaswoord"));

    readPort(get(kCommunicatie, "Tipespoort"), g.tipespoort);
    readPort(get(kCommunicatie, "TipesAdapter"), g.tipesadapter);
    readPort(get(kCommunicatie, "Unikonpoort"), g.unikonpoort);
    readPort(get(kCommunicatie, "Unikonadapter"), g.unikonadapter);
    readPort(get(kCommunicatie, "Leestipespoort"), g.leestipespoort);
    readPort(get(kCommunicatie, "Atisadapter"), g.atisadapter);
    readPort(get(kCommunicatie, "Atispoulen"), g.atispoulen);
    readPort(get(kCommunicatie, "Atispoort"), g.atispoort);
    readPort(get(kCommunicatie, "Megapoort"), g.megapoort);
    readPort(get(kInstellingen, "Mega-PPTpoort"), g.megapptpoort, 2);
    readPort(get(kCommunicatie, "Taurispoort"), g.taurispoort);
    readPort(get(kCommunicatie, "Briconpoort"), g.briconpoort);

    g.incassantid = get(kIncasso, "Incassant ID");
    g.machtigingskenmerk = get(kIncasso, "machtigingskenmerk");
    readDate(get(kIncasso, "Datum machtiging"), g.machtigingsdatum);
    readDate(get(kIncasso, "Datum incasso"), g.incassodatum);
    double printen = 0;
    if (values::IsNumeric(get(kIncasso, "Printen op afrekening"), &printen) && std::fabs(printen) <= 2147483647.5)
        g.incassoprinten = qint32(values::CLng(printen));
}

bool schrijfinstellingen()
{
    const Globals &g = globals();
    const QString ini = inipad();
    bool ok = true;
    auto put = [&](const QString &section, const char *key, const QString &value) {
        ok = schrijfini(ini, section, QString::fromLatin1(key), value) && ok;
    };
    auto num = [](qint64 v) { return QString::number(v); };

    put(kInstellingen, "Rekenaar", num(g.Rekenaar));
    put(kInstellingen, "Inkorfcentrum", num(g.inkorfcentrum));
    put(kInstellingen, "Welke_snelheid", num(g.Welke_snelheid));
    put(kInstellingen, "Fontnaam", g.fontnaam);
    put(kInstellingen, "Lettersize", num(g.Lettersize));
    put(kInstellingen, "Nkopie", num(g.Nkopie));
    put(kInstellingen, "Bold", yesNo(g.Bold));
    put(kInstellingen, "Duiven niet printen", yesNo(g.duivennietprinten));
    put(kInstellingen, "Poulen niet controleren", yesNo(g.poulenniettesten));
    put(kInstellingen, "NPO nr. inkorfcentrum", g.inkorflokaal);
    put(kInstellingen, "Extra gegevens afstand", g.extragegevensafstand == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    put(kInstellingen, "Vast inzetlokaal", num(g.vastinzetlokaal));
    put(kInstellingen, "UDP-bestand zippen", num(g.udpzippen));
    put(kInstellingen, "UDP-poulen inlezen", num(g.udppoulenlezen));
    put(kInstellingen, "Alle niveaus exporteren", yesNo(g.alleniveausexporteren));
    put(kInstellingen, "Geselecteerd niveau exporteren", yesNo(g.geselecteerdniveauexporteren));
    put(kInstellingen, "Witregel", num(g.Witregel));
    put(kInstellingen, "Leespoulen", num(g.Leespoulen));
    put(kInstellingen, "ECsysteem", num(g.ECsysteem));
    put(kInstellingen, "QORPaswoord", paswoordvoorbewaren());

    put(kCommunicatie, "Tipespoort", num(g.tipespoort));
    put(kCommunicatie, "Leestipespoort", num(g.leestipespoort));
    put(kCommunicatie, "TipesAdapter", num(g.tipesadapter));
    put(kCommunicatie, "Atisadapter", num(g.atisadapter));
    put(kCommunicatie, "Atispoulen", num(g.atispoulen));
    put(kCommunicatie, "Unikonpoort", num(g.unikonpoort));
    put(kCommunicatie, "Unikonadapter", num(g.unikonadapter));
    put(kCommunicatie, "Megapoort", num(g.megapoort));
    put(kCommunicatie, "Atispoort", num(g.atispoort));
    put(kCommunicatie, "Taurispoort", num(g.taurispoort));
    put(kCommunicatie, "Briconpoort", num(g.briconpoort));
    return ok;
}

} // namespace qor
