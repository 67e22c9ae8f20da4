/*
 * Turns the raw bytes of a clock's answers into checked records, or into the first reason to
 * refuse them. An answer is cut at its EOT and taken apart, and a record's length is tested before
 * a Velden is laid over it. Velden carries the state of one record's reading: the first field out
 * of form sets the reason, later reads yield empty values, and the decoder asks once at the end
 * whether all went well. At the first refused record the answer readers drop what they had
 * collected and hand on its place and reason for the message.
 */
#include "clocks/tipesrecords.h"

#include "clocks/link.h"

#include <QDate>
#include <QTime>

namespace qor::clocks {

namespace {

constexpr char EOT = 4;
constexpr char SOH = 1;
constexpr char TAB = 9;

bool cijfer(char c)
{
    return c >= '0' && c <= '9';
}

bool afdrukbaar(char c)
{
    // Where char is signed, bytes from 0x80 up would be negative; the cast puts them above 0x7F,
    // so they are refused like control characters.
    return uchar(c) >= 0x20 && uchar(c) < 0x7F;
}

// The fields of one fixed-layout record, by 1-based position. The first
// field that does not read right is remembered; later reads give nothing.
class Velden {
public:
    // Keeps only a view, so the record's bytes must outlive this object. Positions are not checked
    // against the record's size; the caller compares the length first.
    explicit Velden(QByteArrayView r) : m_r(r) {}

    // An empty reason is the only mark of success, so every refusal has to set a text that is not
    // empty.
    bool ok() const { return m_reden.isEmpty(); }
    const QString &reden() const { return m_reden; }

    // Characters shown on the clock's display.
    QString tekst(int positie, int lengte, const char *naam)
    {
        return elk(positie, lengte, naam, afdrukbaar, "bevat een stuurteken of een onleesbaar teken");
    }
    // A whole number: right-aligned digits (leading blanks allowed).
    int getal(int positie, int lengte, const char *naam)
    {
        // "  7" gives 7; a field of blanks alone is refused rather than read as 0. The 0 returned
        // after an error means nothing until ok() has been asked.
        const QString t = cijfers(positie, lengte, naam, true);
        return ok() ? t.trimmed().toInt() : 0;
    }
    // Digits only, as they stand (ring and race numbers).
    QString cijfers(int positie, int lengte, const char *naam, bool blankVooraan = false)
    {
        const QByteArrayView v = veld(positie, lengte);
        bool gezien = false;
        for (char c : v) {
            // Blanks count as filling only before the first digit: " 12" passes, "1 2" and "12 "
            // do not.
            if (blankVooraan && c == ' ' && !gezien)
                continue;
            if (!cijfer(c))
                return fout(positie, lengte, naam, "is geen getal");
            gezien = true;
        }
        // Reached for a field of blanks, and also after an earlier error, when veld gives an empty
        // view; fout then leaves the first reason standing.
        if (!gezien)
            return fout(positie, lengte, naam, "is leeg");
        return QString::fromLatin1(v);
    }
    QString hex(int positie, int lengte, const char *naam)
    {
        const auto hexcijfer = [](char c) { return cijfer(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
        return elk(positie, lengte, naam, hexcijfer, "is geen hexadecimaal getal");
    }
    QString alfanumeriek(int positie, int lengte, const char *naam)
    {
        const auto letterOfCijfer = [](char c) {
            return cijfer(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        };
        return elk(positie, lengte, naam, letterOfCijfer, "is geen nummer");
    }
    // A time HHMMSS that exists.
    QString tijd(int positie, const char *naam)
    {
        // cijfers is called without leading blanks, so a good result is exactly six digits and can
        // be cut in pairs. "235960" is all digits but is refused, as second 60 does not exist.
        const QString t = cijfers(positie, 6, naam);
        if (ok() && !QTime(t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt()).isValid())
            return fout(positie, 6, naam, "bestaat niet");
        return t;
    }
    // Day and month DDMM that exist in some year, or 0000 for none.
    void dagMaand(int positie, int *dag, int *maand, const char *naam)
    {
        *dag = getal(positie, 2, naam);
        *maand = getal(positie + 2, 2, naam);
        // 2000 is a leap year, so 2902 passes; 3104 does not. 0000 is let through before the date
        // test, but a zero day with a real month is refused.
        if (ok() && !(*dag == 0 && *maand == 0) && !QDate(2000, *maand, *dag).isValid())
            fout(positie, 4, naam, "bestaat niet");
    }
    // A date DDMMYY and a time HHMMSS that exist.
    QDateTime moment(int datumpositie, int tijdpositie, const char *naam)
    {
        const int dag = getal(datumpositie, 2, naam), maand = getal(datumpositie + 2, 2, naam);
        const int jaar = getal(datumpositie + 4, 2, naam);
        const QString t = tijd(tijdpositie, naam);
        // Leaves before a date is built from the zeros that failed reads return, so the reason
        // stays that of the field that really failed.
        if (!ok())
            return {};
        // The two-digit year always falls in 2000 to 2099.
        const QDate d(2000 + jaar, maand, dag);
        if (!d.isValid()) {
            fout(datumpositie, 6, naam, "bestaat niet");
            return {};
        }
        return QDateTime(d, QTime(t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt()));
    }
    // A count no larger than `max`.
    void hoogstens(int waarde, int max, int positie, int lengte, const char *naam)
    {
        // A count equal to `max` passes. The temporary text behind qPrintable lives until the call
        // ends, long enough because fout copies it into the reason.
        if (ok() && waarde > max)
            fout(positie, lengte, naam, qPrintable(QStringLiteral("is groter dan het aantal duiven (%1)").arg(max)));
    }

private:
    // The field as it stands when every character passes `goed`.
    template <typename Toets>
    QString elk(int positie, int lengte, const char *naam, Toets goed, const char *wat)
    {
        // After an earlier error the view is empty, the loop does not run and an empty string
        // comes back with the reason untouched.
        const QByteArrayView v = veld(positie, lengte);
        for (char c : v)
            if (!goed(c))
                return fout(positie, lengte, naam, wat);
        return QString::fromLatin1(v);
    }
    QByteArrayView veld(int positie, int lengte) const
    {
        // Besides skipping work after an error, this lets fout recognise a later failure as a
        // consequence. sliced needs the range to lie inside the record and counts from 0, hence
        // the minus 1.
        if (!ok())
            return {};
        return m_r.sliced(positie - 1, lengte);
    }
    QString fout(int positie, int lengte, const char *naam, const char *wat)
    {
        // Only the first failure is written down. For position 16 and length 7 it reads "positie
        // 16-22". The field's own text goes in with the last arg call, together with `wat`, so a
        // percent sign and digit sent by the clock is not taken for a placeholder.
        if (ok())
            m_reden = QStringLiteral("%1 (positie %2-%3, \"%4\") %5")
                          .arg(QLatin1String(naam))
                          .arg(positie)
                          .arg(positie + lengte - 1)
                          .arg(zichtbaar(m_r.sliced(positie - 1, lengte)), QLatin1String(wat));
        return {};
    }
    static QString zichtbaar(QByteArrayView v)
    {
        QString s;
        // Unprintable bytes are shown by their value, a TAB as <9>, so the reason can be read in a
        // message.
        for (char c : v)
            s += afdrukbaar(c) ? QString(QLatin1Char(c)) : QStringLiteral("<%1>").arg(uchar(c));
        return s;
    }

    QByteArrayView m_r;
    QString m_reden;
};

QString lengteFout(qsizetype lengte, const QString &verwacht)
{
    return QStringLiteral("%1 tekens in plaats van %2").arg(lengte).arg(verwacht);
}

// The text of an answer before its EOT.
QByteArrayView voorEot(const QByteArray &antwoord)
{
    // Without an EOT the whole answer is taken and the record checks decide. The result points
    // into `antwoord`, which must stay alive while it is used.
    const qsizetype eot = antwoord.indexOf(EOT);
    return QByteArrayView(antwoord).first(eot < 0 ? antwoord.size() : eot);
}

bool leeg(QByteArrayView v)
{
    for (char c : v)
        if (c != ' ' && c != '\r' && c != '\n')
            return false;
    return true;
}

// Splits at TAB; pieces that hold nothing are no records.
QList<QByteArrayView> delen(QByteArrayView tekst)
{
    // The loop runs one step past the last character, so a final piece without a closing TAB is
    // found too. "A TAB TAB B" gives two pieces, and record numbers count only the pieces kept.
    // The pieces are views into the answer.
    QList<QByteArrayView> uit;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= tekst.size(); ++i)
        if (i == tekst.size() || tekst[i] == TAB) {
            const QByteArrayView deel = tekst.sliced(begin, i - begin);
            if (!leeg(deel))
                uit << deel;
            begin = i + 1;
        }
    return uit;
}

Antwoordfout recordfout(qsizetype nummer, const QString &reden)
{
    return {QStringLiteral("record %1").arg(nummer), reden};
}

} // namespace

Recordlezing<TipesDuif> tipesDuifRecord(QByteArrayView record)
{
    using L = Recordlezing<TipesDuif>;
    // This test has to come before any read, because the fields are cut out at fixed positions
    // without a bounds check.
    if (record.size() != TipesDuifLengte)
        return L::fout(lengteFout(record.size(), QString::number(TipesDuifLengte)));
    Velden v(record);
    TipesDuif d;
    d.chip = v.hex(1, 8, "chipcode");
    d.ornik = v.tekst(9, 2, "ornik");
    d.land = v.tekst(11, 2, "land");
    d.jaar = v.getal(13, 2, "ringjaar");
    (void)v.tekst(15, 1, "scheidingsteken");
    // Leading blanks are allowed but not removed, so the ring stays 7 characters long.
    d.ring = v.cijfers(16, 7, "ringnummer", true);
    d.sexe = v.tekst(23, 1, "geslacht");
    d.inkorftijd = v.tijd(24, "inkorftijd");
    v.dagMaand(30, &d.inkorfdag, &d.inkorfmaand, "inkorfdatum");
    d.aankomsttijd = v.tijd(34, "aankomsttijd");
    v.dagMaand(40, &d.aankomstdag, &d.aankomstmaand, "aankomstdatum");
    d.apparaat = v.getal(44, 3, "apparaat");
    (void)v.tekst(47, 3, "reserve");
    d.vluchtnr = v.cijfers(50, 4, "wedvluchtnummer");
    d.vluchtnaam = v.tekst(54, 14, "wedvluchtnaam");
    d.volgnummer = v.getal(68, 3, "volgnummer");
    d.status = v.tekst(71, 1, "status");
    d.vak = v.getal(72, 3, "vak");
    d.crc = v.tekst(75, 2, "controlecode");
    // One test is enough for all reads above: the first failure is kept and the values read after
    // it are thrown away with `d`.
    if (!v.ok())
        return L::fout(v.reden());
    return {d, {}};
}

Recordlezing<TipesKloktijden> tipesKloktijdenRecord(QByteArrayView record)
{
    using L = Recordlezing<TipesKloktijden>;
    if (record.size() != 40 && record.size() != 12)
        return L::fout(lengteFout(record.size(), QStringLiteral("40 (of 12)")));
    Velden v(record);
    TipesKloktijden t;
    // Date at 1-6 and time at 7-12; the two stop moments repeat this pattern at 13-24 and 25-36.
    t.zetslag = v.moment(1, 7, "zettijd");
    // sliced counts from 0, so this is the time at positions 7-12. It is copied before the check,
    // which is harmless since `t` is dropped on an error.
    t.zettijd = QString::fromLatin1(record.sliced(6, 6));
    if (record.size() == 40) {
        t.gestopt = true;
        t.lklok = v.moment(13, 19, "stoptijd klok");
        t.mklok = v.moment(25, 31, "stoptijd referentie");
        t.stoptijd = QString::fromLatin1(record.sliced(30, 6));
        t.crc = v.tekst(37, 4, "controlecode");
    }
    if (!v.ok())
        return L::fout(v.reden());
    return {t, {}};
}

bool tipesOudeVersie(const QString &versie)
{
    // Compares as text: "V2.95NL" is old, "V3.00NL" itself is not, and an empty version counts as
    // old.
    return versie < QLatin1String("V3.00NL");
}

namespace {
int niveauLengte(bool oud)
{
    // Old: 3 + 25 x 3 + 6 = 84. New: 3 + 30 x 3 + 6 reserve + 6 = 105. The field positions in
    // tipesNiveauRecord must add up to the same totals.
    return oud ? 84 : 105;
}
} // namespace

Recordlezing<TipesNiveau> tipesNiveauRecord(QByteArrayView record, bool oud)
{
    using L = Recordlezing<TipesNiveau>;
    const int lengte = niveauLengte(oud);
    if (record.size() != lengte)
        return L::fout(lengteFout(record.size(), QString::number(lengte)));
    Velden v(record);
    TipesNiveau n;
    n.niveau = v.getal(1, 2, "niveau");
    (void)v.tekst(3, 1, "scheidingsteken");
    const int velden = oud ? 25 : 30;
    // Field i starts at 4 + 3i: the old layout ends its pools at 78, the new one at 93, with the
    // reserve at 94-99 before the stake count at 100.
    for (int i = 0; i < velden; ++i)
        n.poulen << v.getal(4 + i * 3, 3, "poul");
    if (!oud)
        (void)v.tekst(94, 6, "reserve");
    const int inleg = oud ? 79 : 100;
    n.inleg = v.getal(inleg, 3, "inleg");
    n.uitslag = v.getal(inleg + 3, 3, "uitslag");
    if (!v.ok())
        return L::fout(v.reden());
    return {n, {}};
}

Recordlezing<TipesApparaatRegel> tipesApparaatRecord(QByteArrayView record)
{
    using L = Recordlezing<TipesApparaatRegel>;
    if (record.size() != 12)
        return L::fout(lengteFout(record.size(), QStringLiteral("12")));
    Velden v(record);
    TipesApparaatRegel a;
    a.type = v.getal(1, 3, "type");
    (void)v.tekst(4, 1, "scheidingsteken");
    a.serienummer = v.alfanumeriek(5, 8, "serienummer");
    if (!v.ok())
        return L::fout(v.reden());
    return {a, {}};
}

TipesVluchtdata tipesVluchtdata(const QByteArray &antwoord)
{
    TipesVluchtdata uit;
    // An answer with nothing before the EOT gives no records, and so an empty list without an
    // error.
    const QList<QByteArrayView> records = delen(voorEot(antwoord));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto r = tipesDuifRecord(records.at(i));
        if (!r) {
            uit.fout = recordfout(i + 1, r.reden);
            uit.duiven.clear();
            return uit;
        }
        uit.duiven << *r.record;
    }
    return uit;
}

TipesPoullijsten tipesPoullijsten(const QByteArray &antwoord, bool oud,
                                  const std::function<int(const QString &)> &duiven)
{
    TipesPoullijsten uit;
    const QByteArrayView tekst = voorEot(antwoord);
    // Every refusal goes through here, so that blocks read earlier never leave together with an
    // error.
    auto weiger = [&uit](int blok, const QString &wat, const QString &reden) {
        uit.blokken.clear();
        uit.fout = Antwoordfout{QStringLiteral("blok %1").arg(blok) + wat, reden};
        return uit;
    };
    qsizetype p = 0;
    for (int b = 1;; ++b) {
        // The normal way out: only blanks or line ends are left after the last closing TAB. An
        // empty answer also ends here, with no blocks and no error.
        if (leeg(tekst.sliced(p)))
            return uit;
        // The race number and name, SOH and TAB.
        const qsizetype soh = tekst.indexOf(SOH, p);
        if (soh < 0)
            return weiger(b, {}, QStringLiteral("het begin van het blok (SOH) ontbreekt"));
        const QByteArrayView kop = tekst.sliced(p, soh - p);
        if (kop.size() != 18)
            return weiger(b, {},
                          QStringLiteral("wedvluchtnummer en -naam: ") + lengteFout(kop.size(), QStringLiteral("18")));
        Velden v(kop);
        TipesPoulblok blok;
        blok.vluchtnr = v.cijfers(1, 4, "wedvluchtnummer");
        blok.naam = v.tekst(5, 14, "wedvluchtnaam");
        if (!v.ok())
            return weiger(b, {}, v.reden());
        // The size is tested first, since the SOH may be the last character.
        if (soh + 1 >= tekst.size() || tekst[soh + 1] != TAB)
            return weiger(b, {}, QStringLiteral("de TAB na het begin van het blok ontbreekt"));
        // The search starts after the opening TAB. A TAB directly behind it makes a block without
        // levels, which is accepted.
        const qsizetype einde = tekst.indexOf(TAB, soh + 2);
        if (einde < 0)
            return weiger(b, {}, QStringLiteral("de afsluitende TAB ontbreekt"));
        // The level records, each ended by SOH and followed by another SOH.
        const int max = duiven ? duiven(blok.vluchtnr) : 0;
        QByteArrayView niveaus = tekst.sliced(soh + 2, einde - soh - 2);
        for (int n = 1; !niveaus.isEmpty(); ++n) {
            const QString wat = QStringLiteral(" (wedvlucht %1), niveau %2").arg(blok.vluchtnr).arg(n);
            const qsizetype s1 = niveaus.indexOf(SOH);
            // Searching from s1 + 1 keeps the SOH that ends the record apart from the one that
            // follows it.
            const qsizetype s2 = s1 < 0 ? -1 : niveaus.indexOf(SOH, s1 + 1);
            if (s2 < 0)
                return weiger(b, wat, QStringLiteral("het einde van het niveau (twee keer SOH) ontbreekt"));
            const auto r = tipesNiveauRecord(niveaus.first(s1), oud);
            if (!r)
                return weiger(b, wat, r.reden);
            // A second Velden over the same bytes lets a count that is too high be reported with
            // its position, like any other field. The positions repeat those in tipesNiveauRecord
            // and must change with them.
            if (max > 0) {
                Velden tel(niveaus.first(s1));
                for (int i = 0; i < r.record->poulen.size(); ++i)
                    tel.hoogstens(r.record->poulen.at(i), max, 4 + i * 3, 3, "poul");
                tel.hoogstens(r.record->inleg, max, oud ? 79 : 100, 3, "inleg");
                if (!tel.ok())
                    return weiger(b, wat, tel.reden());
            }
            blok.niveaus << *r.record;
            // s2 is at least 1, so the rest gets shorter each round and the loop ends.
            niveaus = niveaus.sliced(s2 + 1);
        }
        uit.blokken << blok;
        p = einde + 1;
    }
}

TipesKloktijdenAntwoord tipesKloktijden(const QByteArray &antwoord)
{
    TipesKloktijdenAntwoord uit;
    const QByteArrayView tekst = voorEot(antwoord);
    // Only a truly empty text means no times. Blanks are not skipped here: they count as
    // characters and fail the length check.
    if (tekst.isEmpty())
        return uit;
    const auto r = tipesKloktijdenRecord(tekst);
    if (!r)
        uit.fout = Antwoordfout{QStringLiteral("record 1"), r.reden};
    else
        uit.tijden = r.record;
    return uit;
}

TipesApparatenlijst tipesApparatenlijst(const QByteArray &antwoord)
{
    TipesApparatenlijst uit;
    const QList<QByteArrayView> records = delen(voorEot(antwoord));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto r = tipesApparaatRecord(records.at(i));
        if (!r) {
            uit.fout = recordfout(i + 1, r.reden);
            uit.apparaten.clear();
            return uit;
        }
        // The decoder serves only as a check; the list keeps the full 12 characters, type and
        // separator included.
        uit.apparaten << QString::fromLatin1(records.at(i));
    }
    return uit;
}

QString tipesAntwoordMelding(quint8 commando, const Antwoordfout &f)
{
    QString wat;
    switch (commando) {
    case tipes::PoulelijstenLezen:
        wat = QStringLiteral("poullijsten");
        break;
    case tipes::WedvluchtdataLezen:
        wat = QStringLiteral("wedvluchtgegevens");
        break;
    case tipes::ApparatenLezen:
        wat = QStringLiteral("serienummers van de apparaten");
        break;
    case tipes::ZetStoptijdenLezen:
        wat = QStringLiteral("zet- en stoptijden");
        break;
    default:
        wat = QStringLiteral("gegevens");
        break;
    }
    return QStringLiteral("Het antwoord van de klok op opdracht %1 (%2) is niet in orde:\r\n%3: %4.\r\n\r\n"
                          "Er is niets van opgeslagen; lees de klok opnieuw in.")
        .arg(commando)
        .arg(wat, f.record, f.reden);
}

} // namespace qor::clocks
