/*
 * Moves settings between the settings file and the program-wide Globals, driven by a table in
 * which each row names a section, a key, a form and, for most rows, a pointer to a Globals member.
 * Reading fetches the row's raw text, and the form decides how it is parsed and whether an
 * unusable text leaves the member alone. Writing turns the member back into text by the same form
 * and passes it to schrijfini(), one key per call. The password bypasses Globals: its text goes to
 * and comes from the password module.
 */
#include "core/settingstable.h"

#include "core/password.h"
#include "core/settings.h"
#include "platform/checkednumber.h"
#include "platform/values.h"

#include <cmath>

namespace qor {

namespace {

using G = Globals;
using namespace regel;

// The rules are bits, so a row can add its own: beide is 1 | 2 = 3, and with exportkeuze (8) it
// becomes 11, which instellingLezen() tests with &.
constexpr unsigned beide = opstart | opties;

// Start-up's reading order; the shut-down column gives the writing order.
const std::vector<Instelling> kTabel = {
    {"Instellingen", "Rekenaar", "Rekenaar", Vorm::Getal, &G::Rekenaar, beide, 1},
    {"Instellingen", "inkorfcentrum", "Inkorfcentrum", Vorm::Getal, &G::inkorfcentrum, beide, 2},
    {"Instellingen", "Welke_snelheid", "Welke_snelheid", Vorm::Getal, &G::Welke_snelheid, beide, 3},
    {"Instellingen", "Lettersize", "Lettersize", Vorm::Getal, &G::Lettersize, beide, 5},
    {"Instellingen", "fontnaam", "Fontnaam", Vorm::Tekst, &G::fontnaam, beide, 4},
    {"Instellingen", "Nkopie", "Nkopie", Vorm::Getal, &G::Nkopie, beide, 6},
    {"Instellingen", "Bold", "Bold", Vorm::JaNee, &G::Bold, beide, 7},
    {"Instellingen", "Duiven niet printen", "Duiven niet printen", Vorm::JaNee, &G::duivennietprinten, beide, 8},
    {"Instellingen", "Poulen niet controleren", "Poulen niet controleren", Vorm::JaNee, &G::poulenniettesten, beide,
     9},
    {"Instellingen", "NPO nr. inkorfcentrum", "NPO nr. inkorfcentrum", Vorm::Tekst, &G::inkorflokaal, beide, 10},
    {"Instellingen", "Extra gegevens afstand", "Extra gegevens afstand", Vorm::Vak01, &G::extragegevensafstand,
     beide | standaardenvooraf, 11},
    {"Instellingen", "Inkorfleider", "Inkorfleider", Vorm::Tekst, &G::Inkorfleider, beide, 0},
    {"Instellingen", "Mededeling inkorfstaat", "Mededeling inkorfstaat", Vorm::Tekst, &G::mededeling, beide, 0},
    {"Instellingen", "Training", "Training", Vorm::Vlag, &G::Training, beide, 0},
    {"Instellingen", "Vast inzetlokaal", "Vast inzetlokaal", Vorm::Getal, &G::vastinzetlokaal, beide, 12},
    {"Instellingen", "UDP-bestand zippen", "UDP-bestand zippen", Vorm::Getal, &G::udpzippen, beide, 13},
    {"Instellingen", "UDP-poulen inlezen", "UDP-poulen inlezen", Vorm::Getal, &G::udppoulenlezen, beide, 14},
    {"Instellingen", "Alle niveaus exporteren", "Alle niveaus exporteren", Vorm::JaNee, &G::alleniveausexporteren,
     beide | exportkeuze, 15},
    {"Instellingen", "Geselecteerd niveau exporteren", "Geselecteerd niveau exporteren", Vorm::JaNee,
     &G::geselecteerdniveauexporteren, beide | exportkeuze, 16},
    {"Instellingen", "Witregel", "Witregel", Vorm::Getal, &G::Witregel, beide, 17},
    {"Instellingen", "Decimalen", "Decimalen", Vorm::Getal, &G::Decimalen, beide, 0},
    {"Instellingen", "Zonegrens", "Zonegrens", Vorm::Reeel, &G::Zonegrens, opstart, 0},
    {"Instellingen", "Maak prestatie record", "Maak prestatie record", Vorm::Vlag, &G::maakprestatie, beide, 0},
    {"Instellingen", "Niet op Zondag", "Niet op Zondag", Vorm::Reeel, &G::nietopzondag, beide, 0},
    {"Instellingen", "Klassering publiceren", "Klassering publiceren", Vorm::Getal, &G::klasseringpubliceren, beide,
     0},
    {"Instellingen", "Organisatie", "Organisatie", Vorm::Tekst, &G::organisatie, beide, 0},
    {"Instellingen", "Leespoulen", "Leespoulen", Vorm::Getal, &G::Leespoulen, opstart, 18},
    {"Instellingen", "ECsysteem", "ECsysteem", Vorm::Getal32, &G::ECsysteem, opstart, 19},
    {"Instellingen", "Aantal gezet", "Aantal gezet", Vorm::Vlag, &G::aantalgezetauto, beide, 0},
    {"Instellingen", "QORPaswoord", "QORPaswoord", Vorm::Paswoord, std::monostate{}, opstart, 20},
    // Read by the options window only.
    {"Instellingen", "Geslacht", "Geslacht", Vorm::Vlag, std::monostate{}, opties, 0},
    {"Instellingen", "Alles lezen", "Alles lezen", Vorm::Vlag, &G::alleslezen, opties, 0},

    {"Communicatie", "Tipespoort", "Tipespoort", Vorm::Poort, &G::tipespoort, opstart, 21},
    {"Communicatie", "TipesAdapter", "TipesAdapter", Vorm::Poort, &G::tipesadapter, opstart, 23},
    {"Communicatie", "Unikonpoort", "Unikonpoort", Vorm::Poort, &G::unikonpoort, opstart, 26},
    {"Communicatie", "Unikonadapter", "Unikonadapter", Vorm::Poort, &G::unikonadapter, opstart, 27},
    {"Communicatie", "Leestipespoort", "Leestipespoort", Vorm::Poort, &G::leestipespoort, opstart, 22},
    {"Communicatie", "Atisadapter", "Atisadapter", Vorm::Poort, &G::atisadapter, opstart, 24},
    {"Communicatie", "Atispoulen", "Atispoulen", Vorm::Poort, &G::atispoulen, opstart, 25},
    {"Communicatie", "Atispoort", "Atispoort", Vorm::Poort, &G::atispoort, opstart, 29},
    {"Communicatie", "Megapoort", "Megapoort", Vorm::Poort, &G::megapoort, opstart, 28},
    {"Instellingen", "Mega-PPTpoort", "Mega-PPTpoort", Vorm::Poort, &G::megapptpoort, opstart, 0, 2},
    {"Communicatie", "Taurispoort", "Taurispoort", Vorm::Poort, &G::taurispoort, opstart, 30},
    {"Communicatie", "Briconpoort", "Briconpoort", Vorm::Poort, &G::briconpoort, opstart, 31},

    // The printer chosen with "Printer kiezen" (empty: none, PDF files only);
    // read and written where the choice is made (printerkeuzeKoppelen).
    {"Instellingen", "Printer", "Printer", Vorm::Tekst, std::monostate{}, 0, 0},
    {"Incasso", "Incassant ID", "Incassant ID", Vorm::Tekst, &G::incassantid, opstart, 0},
    {"Incasso", "machtigingskenmerk", "machtigingskenmerk", Vorm::Tekst, &G::machtigingskenmerk, opstart, 0},
    {"Incasso", "Datum machtiging", "Datum machtiging", Vorm::Datum, &G::machtigingsdatum, opstart, 0},
    {"Incasso", "Datum incasso", "Datum incasso", Vorm::Datum, &G::incassodatum, opstart, 0},
    {"Incasso", "Printen op afrekening", "Printen op afrekening", Vorm::StrikGetal32, &G::incassoprinten, opstart, 0},
};

// Applies the row's member pointer to `g`, but only if the variant holds a member of exactly type
// T; std::get_if gives null for any other alternative, monostate included. Callers rely on that
// null both to find out the member's type and to skip rows that have no member.
template <typename T> T *veld(const Instelling &i, Globals &g)
{
    if (auto *p = std::get_if<T Globals::*>(&i.veld))
        return &(g.*(*p));
    return nullptr;
}

// The same look-up for a Globals that may only be read, as instellingTekst() receives it.
template <typename T> const T *veld(const Instelling &i, const Globals &g)
{
    if (auto *p = std::get_if<T Globals::*>(&i.veld))
        return &(g.*(*p));
    return nullptr;
}

// A number in range is taken; one beyond it leaves the value as it was.
template <typename T> void getalLezen(const Instelling &i, Globals &g, double v)
{
    qint64 n = 0;
    // T is the width of the form, which need not be the width of the member; the member's own type
    // is looked up afterwards.
    if (!values::wholeNumber(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &n))
        return;
    if (qint16 *p = veld<qint16>(i, g)) {
        // Guards a 32-bit form on a 16-bit member: 40000 passes the first test when T is qint32
        // but fails here, so the member stays as it was instead of wrapping to -25536.
        if (values::wholeNumber(double(n), -32768, 32767, &n))
            *p = qint16(n);
    } else if (qint32 *q = veld<qint32>(i, g))
        *q = qint32(n);
}

// On/off settings live in members of three types, and the first that matches is set. A row without
// a member, such as Geslacht, changes nothing; its value has to be fetched with instellingRuw().
void aanUit(const Instelling &i, Globals &g, bool aan)
{
    if (bool *b = veld<bool>(i, g))
        *b = aan;
    else if (qint16 *n = veld<qint16>(i, g))
        *n = aan ? 1 : 0;
    else if (double *d = veld<double>(i, g))
        *d = aan ? 1 : 0;
}

} // namespace

const std::vector<Instelling> &instellingentabel()
{
    return kTabel;
}

// Compares the key alone, without its section and with regard to case, although the file itself is
// searched without regard to case. A read spelling must therefore be unique in the whole table.
// The pointer refers into the constant table, so callers may keep it but never delete it.
const Instelling *instelling(const QString &sleutel)
{
    for (const Instelling &i : kTabel)
        if (sleutel == QLatin1String(i.sleutel))
            return &i;
    return nullptr;
}

// An empty result can mean a missing file, section or key, or a key with nothing behind its "=";
// callers cannot tell these apart.
QString instellingRuw(const Instelling &i)
{
    return leesini(inipad(), QString::fromLatin1(i.sectie), QString::fromLatin1(i.sleutel));
}

int aantalKopieen(const Globals &g)
{
    const Instelling *nkopie = instelling(QStringLiteral("Nkopie"));
    // The file is asked because g.Nkopie alone cannot show whether a number was ever stored: a
    // blank or missing key gives 2, while a stored "0" gives whatever g.Nkopie holds.
    if (nkopie && instellingRuw(*nkopie).trimmed().isEmpty())
        return 2;
    return g.Nkopie;
}

// `g` should hold its defaults beforehand, since several forms leave the member untouched when the
// text is refused.
void instellingLezen(const Instelling &i, Globals &g)
{
    const QString tekst = instellingRuw(i);
    switch (i.vorm) {
    case Vorm::Getal:
        getalLezen<qint16>(i, g, values::Val(tekst));
        break;
    case Vorm::Getal32:
        getalLezen<qint32>(i, g, values::Val(tekst));
        break;
    case Vorm::StrikGetal32: {
        double v = 0;
        // Stricter than Val(): "12x" is refused whole and the member stays, where Getal32 would
        // take 12.
        if (values::IsNumeric(tekst, &v))
            getalLezen<qint32>(i, g, v);
        break;
    }
    case Vorm::Poort:
        if (qint16 *p = veld<qint16>(i, g)) {
            getalLezen<qint16>(i, g, values::Val(tekst));
            // Tested after the read, so a 0 that was already in the member and survived an
            // out-of-range text is replaced as well. Mega-PPTpoort turns 0 into 2, the other ports
            // into 1.
            if (*p == 0)
                *p = i.nul;
        }
        break;
    case Vorm::Tekst:
        if (QString *t = veld<QString>(i, g))
            *t = tekst;
        break;
    case Vorm::JaNee: {
        bool aan = false;
        if (!leesjanee(tekst, aan))
            break;
        aanUit(i, g, aan);
        // Only switching on touches the other option; switching off leaves it. With both stored as
        // "True" and read in table order, the second row, "Geselecteerd niveau exporteren", wins
        // and clears the first. The member's address tells which of the two this row is.
        if (aan && (i.regels & exportkeuze)) {
            // The two export options are one choice.
            if (veld<bool>(i, g) == &g.alleniveausexporteren)
                g.geselecteerdniveauexporteren = false;
            else
                g.alleniveausexporteren = false;
        }
        break;
    }
    case Vorm::Vlag:
        aanUit(i, g, values::Val(tekst) != 0);
        break;
    case Vorm::Vak01: {
        const double v = values::Val(tekst);
        // A 2, for instance, is neither on nor off and leaves the member as it was, unlike Vlag,
        // which would take it as on.
        if (v == 0 || v == 1)
            aanUit(i, g, v == 1);
        break;
    }
    case Vorm::Reeel:
        // No range is tested here: whatever Val() returns replaces the member.
        if (double *d = veld<double>(i, g))
            *d = values::Val(tekst);
        break;
    case Vorm::Datum:
        if (QDate *d = veld<QDate>(i, g)) {
            const QDate gelezen = values::parseDate(tekst);
            if (gelezen.isValid())
                *d = gelezen;
        }
        break;
    case Vorm::Paswoord:
        // Held in the form the password module stores; never turned into clear text here.
        paswoordinlezen(tekst);
        break;
    }
}

QString instellingTekst(const Instelling &i, const Globals &g)
{
    // Reads back the same three member types that aanUit() sets; a row without a member counts as
    // off.
    auto aan = [&]() {
        if (const bool *b = veld<bool>(i, g))
            return *b;
        if (const qint16 *n = veld<qint16>(i, g))
            return *n != 0;
        if (const double *d = veld<double>(i, g))
            return *d != 0;
        return false;
    };
    switch (i.vorm) {
    case Vorm::JaNee:
        return aan() ? QStringLiteral("True") : QStringLiteral("False");
    case Vorm::Vlag:
        return aan() ? QStringLiteral("1") : QStringLiteral("0");
    case Vorm::Vak01:
        // Only exactly 1 counts as ticked: a 16-bit member holding 2 is written as "0" here, but
        // as "1" under Vlag.
        if (const qint16 *n = veld<qint16>(i, g))
            return *n == 1 ? QStringLiteral("1") : QStringLiteral("0");
        return aan() ? QStringLiteral("1") : QStringLiteral("0");
    case Vorm::Paswoord:
        return paswoordvoorbewaren();
    case Vorm::Datum:
        if (const QDate *d = veld<QDate>(i, g))
            return values::Format(*d, QStringLiteral("dd-mm-yyyy"));
        return {};
    // Text, number and port forms have no spelling of their own, so the type of the member decides
    // below.
    default:
        break;
    }
    if (const QString *t = veld<QString>(i, g))
        return *t;
    if (const qint16 *n = veld<qint16>(i, g))
        return QString::number(*n);
    if (const qint32 *n = veld<qint32>(i, g))
        return QString::number(*n);
    // QString::number() writes a decimal point whatever the locale, so the stored text does not
    // depend on the computer's regional settings.
    if (const double *d = veld<double>(i, g))
        return QString::number(*d);
    if (const bool *b = veld<bool>(i, g))
        return *b ? QStringLiteral("1") : QStringLiteral("0");
    // Reached by a row without a member, such as Printer.
    return {};
}

// Uses the written spelling, which may differ from the read one in letter case only
// ("inkorfcentrum" and "Inkorfcentrum"); any other difference would store a value that
// instellingLezen() never finds. A text holding CR or LF is refused and gives false.
bool instellingSchrijven(const Instelling &i, const QString &tekst)
{
    return schrijfini(inipad(), QString::fromLatin1(i.sectie), QString::fromLatin1(i.schrijfsleutel), tekst);
}

// Not meant for rows whose value the options window or printer choice holds alone: Geslacht would
// be written as "0" and Printer as empty, so those need the overload that takes a text.
bool instellingSchrijven(const Instelling &i, const Globals &g)
{
    return instellingSchrijven(i, instellingTekst(i, g));
}

} // namespace qor
