/*
 * Talks to a Bricon clock over an open connection and turns the race text it sends into member,
 * clock, pigeon and pool-sheet data. The read-out asks for the fancier record first, then takes in
 * the race lines, and hands them on only after the lines of kind 2, 3 and 4 have passed a check of
 * their form. Two readers then walk that same text without using the port: one for basketing, one
 * for arrivals. Both cut fields by fixed positions and depend on the order of the lines, because
 * what a clock or pool line leaves behind is used by the pigeon lines after it. A store that
 * refuses a write ends the reader at that line, and what was stored before it stays.
 */
#include "clocks/bricon.h"

#include "clocks/frames.h"
#include "clocks/klokpoulestaat.h"
#include "clocks/racestore.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

namespace bricon {

// Positions count from 1 and both ends belong to the field, so 6 to 13 gives the 8 characters from
// index 5. A line that is too short yields blanks up to the full width, so callers can rely on the
// length and trim where blanks don't matter.
QString deel(const QString &r, int van, int tot)
{
    return r.mid(van - 1, tot - van + 1).leftJustified(tot - van + 1);
}

namespace {
int getal(const QString &t)
{
    return int(values::ValInt(t));
}
// The place of a character is its pool number: '1' is 1, 'A' is 10, 'Z' is 35. The letters of a
// race and the sheet columns are both derived from this order, so changing it moves counts to
// other columns.
const QString kAlfabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
} // namespace

// Reads ddMMhhmmss; the line carries no year, so the caller supplies it. "0307142530" with 2000
// gives 3 July 2000, 14:25:30. The result is a null QDateTime when the date or the time does not
// exist.
QDateTime moment(const QString &t, int jaar, Uurregel regel)
{
    const QDate datum(jaar, getal(t.mid(2, 2)), getal(t.mid(0, 2)));
    const QString uur = t.mid(4, 2);
    QTime tijd(getal(uur), getal(t.mid(6, 2)), getal(t.mid(8, 2)));
    // For a set or stop time the hours 24 and 00 are pinned to the edge of the given day: one
    // second after midnight for setting, one second before it for stopping. Without a rule, hour
    // 24 stays an invalid QTime and the whole moment comes back null.
    if (uur == QLatin1String("24") || uur == QLatin1String("00")) {
        if (regel == Uurregel::Zetten)
            tijd = QTime(0, 0, 1);
        else if (regel == Uurregel::Stoppen)
            tijd = QTime(23, 59, 59);
    }
    if (!datum.isValid() || !tijd.isValid())
        return {};
    return QDateTime(datum, tijd);
}

// Gives the letters of the pools in use for one organisation row, in pool order. '0' is present
// even for a row out of range, so the result is never empty. With a stake on pools 1 and 3 only,
// the result is "013".
QString poulletters(int rij)
{
    QString letters = QStringLiteral("0");
    if (rij < 0 || rij > MaxOrganisaties)
        return letters;
    const PouleSysteemRecord &ps = racedata().pooltabel.at(size_t(rij));
    // The amounts of pool p stand at index p + 1, hence the second bound on the loop. The stake is
    // widened to 64 bits before the extra costs are added, so the sum is not formed in a narrower
    // type.
    for (int p = 1; p <= 35 && p + 1 <= AantalPoules; ++p)
        if (qint64(ps.inlegbedrag.at(size_t(p + 1))) + ps.extrakosten.at(size_t(p + 1)) >= 1)
            letters += kAlfabet.at(p);
    return letters;
}

// '0' goes to column 16, '1' to 17, 'A' to 26 and 'Z' to 51. Lower case counts as upper case; a
// character outside the alphabet has index -1 and lands on 15, so pass only letters that
// poulletters gave.
int poulkolom(QChar letter)
{
    return 15 + int(kAlfabet.indexOf(letter.toUpper())) + 1;
}

namespace {
// A time of a line (ddMMhhmmss): zeros for none, or a real moment.
void tijdVorm(Vormcontrole &v, int van, const char *veld, Uurregel regel)
{
    v.cijfers(van, van + 9, veld);
    const QByteArray t = v.deel(van, van + 9);
    // Ten zeros mean no time and pass. For the rest the year 2000 serves only to test the date: it
    // is a leap year, so 29 February is accepted whatever the real year is.
    if (v.ok() && t.toLongLong() != 0)
        v.moment(moment(QString::fromLatin1(t), 2000, regel), veld);
}

Gecontroleerd<QString> uitkomst(const Vormcontrole &v, const QString &regel)
{
    if (!v.ok())
        return Gecontroleerd<QString>::geweigerd(v.reden());
    return regel;
}
} // namespace

// The digits from 14 on are the level (2), the number at 16 to 17 and, from 21, 32 counts of three
// digits each: 20 + 32 * 3 = 116, the required length.
Gecontroleerd<QString> pouleregel(const QString &regel)
{
    const QByteArray r = regel.toLatin1();
    Vormcontrole v(r);
    v.lengte(116).cijfers(6, 13, "het lidnummer").cijfers(14, 116, "de poulegegevens");
    return uitkomst(v, regel);
}

// The three times lie end to end at 24, 34 and 44, ten digits each. Each is tested under its own
// midnight rule, so an hour 24 passes for the set and stop time but not for the clock's own time.
Gecontroleerd<QString> klokregel(const QString &regel)
{
    const QByteArray r = regel.toLatin1();
    Vormcontrole v(r);
    v.lengte(65).cijfers(6, 13, "het lidnummer");
    tijdVorm(v, 24, "de zettijd", Uurregel::Zetten);
    tijdVorm(v, 34, "de afslagtijd", Uurregel::Stoppen);
    tijdVorm(v, 44, "de kloktijd bij het afslaan", Uurregel::Geen);
    return uitkomst(v, regel);
}

Gecontroleerd<QString> duifregel(const QString &regel)
{
    const QByteArray r = regel.toLatin1();
    Vormcontrole v(r);
    v.lengte(86).cijfers(6, 13, "het lidnummer").cijfers(19, 30, "de ring").cijfers(31, 36, "volgnummer en vak");
    // Positions 41 to 46 hold the time of day of the arrival. When they are all zero the pigeon
    // was not clocked and the date before them only has to be digits; otherwise date and time
    // together must form a real moment.
    if (v.ok() && v.deel(41, 46).toLongLong() != 0)
        tijdVorm(v, 37, "de aankomst", Uurregel::Geen);
    else
        v.cijfers(37, 46, "de aankomst");
    v.hexOfLeeg(47, 54, "de chip");
    tijdVorm(v, 73, "de inkorftijd", Uurregel::Geen);
    return uitkomst(v, regel);
}

// Returns an empty text when the lines are in form, or else the first refusal. The header is
// skipped and the check ends at the closing "9". Lines of a kind other than 2, 3 or 4 pass
// unchecked.
QString vorm(const QString &data)
{
    const QStringList regels = data.split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < regels.size(); ++i) {
        const QString &r = regels.at(i);
        const QChar soort = r.isEmpty() ? QChar() : r.at(0);
        if (soort == QLatin1Char('9'))
            break;
        Gecontroleerd<QString> g = r;
        if (soort == QLatin1Char('2'))
            g = pouleregel(r);
        else if (soort == QLatin1Char('3'))
            g = klokregel(r);
        else if (soort == QLatin1Char('4'))
            g = duifregel(r);
        if (!g)
            return QStringLiteral("regel %1 (soort %2): %3").arg(i + 1).arg(soort).arg(g.reden());
    }
    return {};
}

} // namespace bricon

using bricon::deel;

// The fields are separated by one position each (9, 30, 56 and 63), which is skipped without being
// looked at. Member number, name, address, postcode and town together end at 83, so the rest of a
// longer record is ignored.
Briconlid Briconlid::uit(const QByteArray &record)
{
    const QString r = QString::fromLatin1(record);
    return {deel(r, 1, 8).trimmed(), deel(r, 10, 29).trimmed(), deel(r, 31, 55).trimmed(), deel(r, 57, 62).trimmed(),
            deel(r, 64, 83).trimmed()};
}

// The race name is taken from the header line, after its first character.
QString BriconUitlezing::vlucht() const
{
    return data.mid(1, 19).trimmed();
}

// Builds the record field by field; the first refused field skips the rest, and the half-filled
// record is then cancelled so that it cannot linger in the store. The club number is the first
// four characters of the member number. Without a north coordinate neither coordinate is written.
bool briconLidToevoegen(RecordStore &lid, const Briconlid &b, const QString &gpsNoord, const QString &gpsOost)
{
    lid.addNew();
    const QString drie = QStringLiteral("   ");
    bool ok = lid.setField(QStringLiteral("NPO-lidnr"), b.lidnr) && lid.setField(QStringLiteral("Naam"), b.naam)
        && lid.setField(QStringLiteral("Adres"), b.adres) && lid.setField(QStringLiteral("Postcode"), b.postcode)
        && lid.setField(QStringLiteral("Woonplaats"), b.woonplaats) && lid.setField(QStringLiteral("Telefoon"), drie)
        && lid.setField(QStringLiteral("Kombinatie"), drie) && lid.setField(QStringLiteral("Zone"), drie)
        && lid.setField(QStringLiteral("NPO-vernr"), b.lidnr.left(4));
    // This comes after the other fields because naamopuitslag is given the record under
    // construction. Three characters of its result are joined to the first three of the town.
    ok = ok
        && lid.setField(QStringLiteral("Naam/plaats"),
                        naamopuitslag(lid).trimmed().left(3) + b.woonplaats.left(3));
    if (ok && !gpsNoord.isEmpty())
        ok = lid.setField(QStringLiteral("GPS-Noord"), gpsNoord) && lid.setField(QStringLiteral("GPS-Oost"), gpsOost);
    if (ok && lid.update())
        return true;
    lid.cancelUpdate();
    return false;
}

namespace {

const QString kTitel = QStringLiteral("Wedvluchten inlezen");

// One character; `Ok` with it, or the outcome.
Lezing teken(Verbinding &v)
{
    return v.leesteken();
}

// Runs the commands S, a, l and d in that order, each waiting for its answer. Ok does not by
// itself mean there is data: when the user has been told why the read ended, `gestopt` is set, and
// a clock that declines command d leaves the data empty. The input buffer is emptied first so that
// leftover characters aren't taken for the answer to S.
Uitkomst lezen(Verbinding &v, RecordStore &lid, BriconUitlezing &u)
{
    (void)v.leesbuffer();
    if (!v.zendtekens(briconCommando('S')))
        return Uitkomst::Verbroken;
    Lezing l = teken(v);
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst != "O") {
        v.meld(QStringLiteral("Klok staat niet in de PC modus"), kTitel, Melding::Icoon::Kritiek);
        u.gestopt = true;
        return Uitkomst::Ok;
    }
    if (!v.zendtekens(briconCommando('a')))
        return Uitkomst::Verbroken;
    l = teken(v);
    if (!l.ok())
        return l.uitkomst;
    // An 'O' here is followed by two more characters, and they must be read in any case, or they
    // would be taken for the answer to the next command. If the first of them is also 'O', the
    // clock holds no races.
    if (l.tekst == "O") {
        const Lezing twee = leestekens(v, 2);
        if (!twee.ok())
            return twee.uitkomst;
        if (twee.tekst.at(0) == 'O') {
            v.meld(QStringLiteral("Er zijn geen wedvluchten ingemand!!"), kTitel, Melding::Icoon::Kritiek);
            u.gestopt = true;
            return Uitkomst::Ok;
        }
    }
    v.wachten(25);

    if (!v.zendtekens(briconCommando('l')))
        return Uitkomst::Verbroken;
    l = teken(v);
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst != "O") {
        // Without its fancier record the clock names no member to read for.
        v.meld(QStringLiteral("De klok gaf de gegevens van de liefhebber niet door."), kTitel, Melding::Icoon::Kritiek);
        u.gestopt = true;
        return Uitkomst::Ok;
    }
    const Lezing record = leestekens(v, 103, 0);
    if (!record.ok())
        return record.uitkomst;
    u.lid = Briconlid::uit(record.tekst);

    lid.setIndex(QStringLiteral("NPO-lidnr"));
    // The read ends here for an unknown member even when adding the record succeeds, so the user
    // can complete it before reading again. Without a member number nothing is added.
    if (u.lid.lidnr.isEmpty() || lid.seek(u.lid.lidnr) != 0) {
        if (!u.lid.lidnr.isEmpty() && !briconLidToevoegen(lid, u.lid))
            v.meld(QStringLiteral("Lid %1 is niet opgeslagen: %2").arg(u.lid.lidnr, lid.lastError()),
                   QStringLiteral("Fout bij inlezen gegevens"), Melding::Icoon::Kritiek);
        v.meld(QStringLiteral("deelnemmer met NPOnr.: ") + u.lid.lidnr
                   + QStringLiteral(" niet in het ledenbestand!!\r\ngegvens van deelnemer eerst invoeren!"),
               QStringLiteral("Fout bij inlezen gegevens"), Melding::Icoon::Kritiek);
        u.gestopt = true;
        return Uitkomst::Ok;
    }

    v.wachten(50);
    if (!v.zendtekens(briconCommando('d')))
        return Uitkomst::Verbroken;
    l = teken(v);
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst != "O")
        return Uitkomst::Ok;   // no race data: the race check refuses it
    QByteArray data;
    // The length isn't known beforehand, so characters are read one at a time until a line begins
    // with "9". The progress value wraps at 750, and more than 1,048,576 bytes without that
    // closing line counts as a failure.
    for (;;) {
        const Lezing t = v.leesteken();
        if (!t.ok())
            return t.uitkomst;
        data += t.tekst;
        v.toon(int(data.size() % 750));
        if (data.endsWith("\r\n9"))
            break;
        if (data.size() > (1 << 20))
            return Uitkomst::Fout;
    }
    u.data = QString::fromLatin1(data);
    // The data carry no check byte: a line out of form refuses them whole.
    if (const QString fout = bricon::vorm(u.data); !fout.isEmpty()) {
        v.meld(antwoordGeweigerd(QStringLiteral("d (de wedvluchtgegevens)"), fout),
               QLatin1String(AntwoordGeweigerdTitel), Melding::Icoon::Kritiek);
        return Uitkomst::Fout;
    }
    return Uitkomst::Ok;
}

} // namespace

// The port is closed after the dialogue whatever its outcome, and the data is cleared unless that
// outcome is Ok. This matters because the dialogue fills the data before checking its form, so
// refused lines would otherwise reach the caller.
BriconUitlezing briconUitlezen(Verbinding &v, int nummer, RecordStore &lid)
{
    BriconUitlezing u;
    if (!v.openenOfMelden(nummer, QLatin1String(instelling::Bricon))) {
        u.uitkomst = Uitkomst::Verbroken;
        return u;
    }
    v.toon(0);
    u.uitkomst = lezen(v, lid, u);
    v.sluiten();
    if (u.uitkomst != Uitkomst::Ok)
        u.data.clear();
    return u;
}

namespace {

int getal(const QString &t)
{
    return int(values::ValInt(t));
}

// The lines after the header, up to the closing "9".
QStringList regels(const QString &data)
{
    QStringList r = data.split(QStringLiteral("\r\n"));
    if (!r.isEmpty())
        r.removeFirst();
    QStringList uit;
    for (const QString &regel : r) {
        if (regel.startsWith(QLatin1Char('9')))
            break;
        uit << regel;
    }
    return uit;
}

// The basketing station from the settings wins only when it is exactly four characters long after
// trimming; otherwise the station in the line itself is used.
QString station(const QString &regel)
{
    const QString lokaal = globals().inkorflokaal.trimmed();
    return lokaal.size() == 4 ? lokaal : deel(regel, 2, 5);
}

QString fout(const RecordStore &s, const QString &wat)
{
    return QStringLiteral("%1 kon niet worden opgeslagen: %2").arg(wat, s.lastError());
}

// The clock line "3" into the member's clock record (and the member's
// clock system); `stoptijden` for arrivals.
bool klokregel(const QString &r, const Briconopslag &s, bool stoptijden, Briconuitkomst &u)
{
    const int jaar = Clock::currentDate().year();
    const QString lid = deel(r, 6, 13);
    const QString sleutel = klokSleutel(lid, 1);
    const QDateTime zet = bricon::moment(deel(r, 24, 33), jaar, bricon::Uurregel::Zetten);
    s.klok.setIndex(QStringLiteral("SLEUTEL"));
    // An existing record of this clock is overwritten and a new one is added only when the key is
    // missing, so reading the same clock again does not create a second record.
    if (s.klok.seek(sleutel) != 0)
        s.klok.addNew();
    bool ok = s.klok.setField(QStringLiteral("Ver"), stoptijden ? station(r) : globals().inkorflokaal)
        && s.klok.setField(QStringLiteral("Lid"), lid) && s.klok.setField(QStringLiteral("SLEUTEL"), sleutel)
        && s.klok.setField(QStringLiteral("Kloknr"), 1) && s.klok.setField(QStringLiteral("TIJD1"), deel(r, 28, 33))
        && s.klok.setField(QStringLiteral("DAG1"), zet.isValid() ? values::weekdayFromFriday(zet.date()) : 0)
        && s.klok.setField(QStringLiteral("Systeem"), QStringLiteral("Bricon"))
        && s.klok.setField(QStringLiteral("Type"), 2) && s.klok.setField(QStringLiteral("Invoer"), 2)
        && s.klok.setField(QStringLiteral("Serienr"), deel(r, 54, 61).trimmed())
        && s.klok.setField(QStringLiteral("CRC"), deel(r, 62, 65).trimmed())
        && s.klok.setField(QStringLiteral("Gewijzigd"), QStringLiteral("0"));
    // A date field is written only when its moment is valid. On an existing record an unusable
    // time therefore leaves the earlier value in place, while the day number is set to 0.
    if (ok && zet.isValid())
        ok = s.klok.setField(QStringLiteral("ZETSLAG"), zet);
    if (ok && stoptijden) {
        const QDateTime mk = bricon::moment(deel(r, 34, 43), jaar, bricon::Uurregel::Stoppen);
        const QDateTime lk = bricon::moment(deel(r, 44, 53), jaar, bricon::Uurregel::Stoppen);
        ok = s.klok.setField(QStringLiteral("TIJD2"), deel(r, 38, 43))
            && s.klok.setField(QStringLiteral("DAG2"), mk.isValid() ? values::weekdayFromFriday(mk.date()) : 0);
        if (ok && mk.isValid())
            ok = s.klok.setField(QStringLiteral("M_KLOK"), mk);
        if (ok && lk.isValid())
            ok = s.klok.setField(QStringLiteral("L_KLOK"), lk);
        // The drift is the clock's own time minus the reference time, in seconds: 12:00:00 against
        // 12:00:05 on the clock gives 5, and a slow clock gives a negative number.
        if (ok && mk.isValid() && lk.isValid())
            ok = s.klok.setField(QStringLiteral("VERLOOP"), values::Str(double(mk.secsTo(lk))));
    }
    if (!ok || !s.klok.update()) {
        s.klok.cancelUpdate();
        u.ok = false;
        u.fout = fout(s.klok, QStringLiteral("Klok ") + sleutel);
        return false;
    }
    // The clock record is already stored at this point. A member who isn't in the store is no
    // error; only a refused write ends the read.
    if (zoekLid(s.lid, lid)) {
        if (!s.lid.setField(QStringLiteral("EC-systeem"), QStringLiteral("Bricon"))
            || !s.lid.setField(QStringLiteral("Serienummer"), deel(r, 54, 61).trimmed()) || !s.lid.update()) {
            s.lid.cancelUpdate();
            u.ok = false;
            u.fout = fout(s.lid, QStringLiteral("Lid ") + lid);
            return false;
        }
    }
    return true;
}

// The pigeon of a line "4" as both readers hand it over.
Klokduif duifregel(const QString &r)
{
    Klokduif d;
    d.ver = station(r);
    d.lid = deel(r, 6, 13);
    d.volgnummer = getal(deel(r, 31, 33));
    d.kloknr = 1;
    d.jaar = getal(deel(r, 19, 20));
    d.ring = deel(r, 21, 30).trimmed();
    d.chipring = deel(r, 47, 54);
    d.sexe = deel(r, 14, 14);
    d.land = deel(r, 15, 16);
    d.vak = getal(deel(r, 34, 36));
    d.esa = deel(r, 57, 64);
    d.efa = QStringLiteral("BRICON");
    d.crc = deel(r, 83, 86).trimmed();
    d.kontrole = deel(r, 65, 72).trimmed();
    d.ingekorfd = bricon::moment(deel(r, 73, 82), Clock::currentDate().year());
    return d;
}

bool duifOpslaan(const Briconopslag &s, const Klokduif &d, Briconuitkomst &u)
{
    return duifGeteldIn(s.duif, d, QStringLiteral("BRICON"), u);
}

} // namespace

// Pool lines should precede the pigeon lines, because each pigeon takes the organisation prefix of
// the last pool line that matched a level of the race. A pigeon line read before that gets an
// empty prefix.
Briconuitkomst briconlezen(const QString &data, const QString &lidnr, Inkorftabellen &t, const Briconopslag &s)
{
    Briconuitkomst u;
    Grid &fp = t.flexpoul;
    const Grid &werk = racedata().werk;
    QString prefix;
    for (const QString &r : regels(data)) {
        const QChar soort = r.isEmpty() ? QChar() : r.at(0);
        if (soort == QLatin1Char('3')) {
            if (!klokregel(r, s, false, u))
                return u;
        } else if (soort == QLatin1Char('2')) {
            const int niveau = getal(deel(r, 14, 15));
            int w = -1;
            for (int i = 1; i < werk.rows() && w < 0; ++i)
                if (werk.textMatrix(i, werkkolom::NiveauEC).trimmed() == QString::number(niveau))
                    w = i;
            if (w < 0)
                continue;   // a level the race does not have
            const QString naam = werk.textMatrix(w, werkkolom::Organisatie);
            prefix = naam.left(3);
            // The member's sheet of this organisation, when the table has
            // one already; a second row would store the sheet twice.
            int rij = -1;
            for (int i = 1; i < fp.rows() && rij < 0; ++i)
                if (fp.textMatrix(i, poulestaat::Organisatie) == naam)
                    rij = i;
            if (rij < 0) {
                rij = fp.rows();
                fp.setRows(rij + 1);
            }
            fp.setTextMatrix(rij, poulestaat::Lokaal, station(r));
            fp.setTextMatrix(rij, poulestaat::Lid, deel(r, 6, 13));
            fp.setTextMatrix(rij, poulestaat::Organisatie, naam);
            fp.setTextMatrix(rij, poulestaat::Niveau, QString::number(niveau));
            fp.setTextMatrix(rij, poulestaat::Uitslag, QString::number(getal(deel(r, 16, 17))));
            for (int c : {poulestaat::ExtraLid, poulestaat::Poulebrief, poulestaat::Klokken})
                fp.setTextMatrix(rij, c, QStringLiteral("1"));
            const QString letters = bricon::poulletters(w);
            // The k-th count belongs to the k-th letter in use, not to pool number k. With letters
            // "013", the third count, at 27 to 29, goes to the column of '3', which is 19. Counts
            // beyond the last letter are ignored, and a zero leaves the cell untouched.
            for (int k = 1; k <= 32; ++k) {
                const int aantal = getal(deel(r, 18 + 3 * k, 20 + 3 * k));
                if (aantal >= 1 && k <= letters.size())
                    fp.setTextMatrix(rij, bricon::poulkolom(letters.at(k - 1)), QString::number(aantal));
            }
        } else if (soort == QLatin1Char('4')) {
            // Counted before the member is looked up, so the total on the sheet includes pigeons
            // that are not stored because their member is unknown.
            ++u.duiven;
            const QString lid = deel(r, 6, 13);
            if (!zoekLid(s.lid, lid))
                continue;
            Klokduif d = duifregel(r);
            const QString ornik = deel(r, 55, 56).trimmed();
            d.ornik = ornik.size() == 1 ? QLatin1Char('0') + ornik : ornik;
            d.zone = s.lid.text(QStringLiteral("Zone"));
            d.afd = prefix;
            vl_afstand(lid, d.afstand);
            if (!duifOpslaan(s, d, u))
                return u;
        }
    }

    const QString stationnr = t.ver.rows() > 1 && t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    if (!globals().aantalgezetauto) {
        if (fp.rows() <= 1)
            fp.setRows(2);
        klokSheetrij(fp, 1, 1, stationnr, lidnr, u.duiven);
    } else {
        // Only rows the sheet lacks are added: with 3 rows present and 5 in the race table, rows 3
        // and 4 are made and the pool rows already filled stay as they are. Starting at 1 at the
        // least keeps row 0 free.
        for (int i = std::max(fp.rows(), 1); i < werk.rows(); ++i) {
            fp.setRows(i + 1);
            klokSheetrij(fp, i, i, stationnr, lidnr, u.duiven);
        }
    }
    return u;
}

// The clock line has to come before its pigeons: it stores the set and stop times that the speed
// calculation below reads back from the clock record. Pool lines are skipped here.
Briconuitkomst briconprijzen(const QString &data, const QString &lidnr, const Briconopslag &s)
{
    Briconuitkomst u;
    for (const QString &r : regels(data)) {
        const QChar soort = r.isEmpty() ? QChar() : r.at(0);
        if (soort == QLatin1Char('3')) {
            if (!klokregel(r, s, true, u))
                return u;
            continue;
        }
        if (soort != QLatin1Char('4'))
            continue;
        ++u.duiven;
        const QString lid = deel(r, 6, 13);
        if (!zoekLid(s.lid, lid))
            continue;
        Klokduif d = duifregel(r);
        d.ornik = deel(r, 55, 56);
        d.consttijd = deel(r, 41, 46);
        d.zone = s.lid.text(QStringLiteral("Zone"));
        vl_afstand(lid, d.afstand);
        // The pigeon's organisation stays as basketing set it.
        if (zoekDuif(s.duif, d.jaar, values::ValInt(d.ring)))
            d.afd = s.duif.text(QStringLiteral("Afd"));
        // A pigeon without an arrival time is still stored, but without speed or arrival moment.
        if (values::ValInt(deel(r, 41, 46)) > 0) {
            QDateTime aankomst = bricon::moment(deel(r, 37, 46), Clock::currentDate().year());
            if (aankomst.isValid()) {
                d.dag = values::weekdayFromFriday(aankomst.date());
                s.klok.setIndex(QStringLiteral("SLEUTEL"));
                // Without a clock record no speed can be worked out, and the arrival is kept as
                // the clock gave it. With one, the moment returned by klokvlucht replaces it,
                // while the day number remains that of the original arrival.
                if (s.klok.seek(klokSleutel(lid, 1)) == 0) {
                    // Speeds are stored in metres per second; the unit of
                    // the options is only how a window shows them.
                    d.vlucht = klokvlucht({s.klok.field(QStringLiteral("ZETSLAG")).toDateTime(),
                                           s.klok.field(QStringLiteral("M_KLOK")).toDateTime(), aankomst,
                                           s.klok.field(QStringLiteral("L_KLOK")).toDateTime(), d.afstand,
                                           qint16(d.vak), 2});
                    d.snelheid = d.vlucht->snelheid;
                    aankomst = d.vlucht->constatering;
                }
                d.zuivtijd = aankomst;
            }
        }
        if (!duifOpslaan(s, d, u))
            return u;
    }
    (void)lidnr;
    return u;
}

} // namespace qor::clocks
