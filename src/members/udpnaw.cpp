/*
 * Exchanges member and club data with the federation's fixed-width text file and also writes a
 * plain column text of the members. Reading goes in steps: leesNawBestand checks the lines and
 * splits them into members and clubs, nawTellen predicts the outcome without writing, and
 * nawToepassen carries it out in one batch, with updaten filling a member record. nawRegel builds
 * the line for export and must use the same positions as updaten. One set of ticks, numbered as in
 * updateveldenNamen, chooses the fields for both import and column text.
 */
#include "members/udpnaw.h"

#include "core/coordinaten.h"
#include "core/recordstore.h"
#include "members/ledentabel.h"
#include "platform/safefile.h"
#include "platform/codec.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace qor::members {

using values::padLeft;
using values::padRight;

namespace {

// One character is one position, whatever its encoding: a character outside
// the basic plane (two UTF-16 units) counts once.
qsizetype breedte(const QString &s, qsizetype i)
{
    return (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// The UTF-16 index `pos` positions after index `van`.
qsizetype positieIndex(const QString &s, qsizetype pos, qsizetype van = 0)
{
    // Stops at the end of the text, so a position beyond it gives s.size() and mid then returns a
    // shorter or empty text.
    qsizetype i = van;
    for (; i < s.size() && pos > 0; --pos)
        i += breedte(s, i);
    return i;
}

// The length in characters, which is what the record length is checked against; s.size() would
// count a surrogate pair as two.
qsizetype posities(const QString &s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++n)
        i += breedte(s, i);
    return n;
}

// 1-based positions as the record layout counts them.
QString mid(const QString &s, int pos, int len)
{
    const qsizetype begin = positieIndex(s, pos - 1);
    const qsizetype eind = positieIndex(s, len, begin);
    return s.mid(begin, eind - begin);
}

// Overwrites in place from 1-based position pos and never changes the length of s: a value that
// would run past the end is cut. An empty value leaves what was there. It counts UTF-16 units, so
// text from a record goes through tekst first. pos must lie within the line.
void put(QString &s, int pos, const QString &waarde)
{
    s.replace(pos - 1, std::min<int>(waarde.size(), s.size() - pos + 1), waarde.left(s.size() - pos + 1));
}

// A field as the file holds it: a character outside the basic plane becomes
// one "?" before padding, as the Windows-1252 file writes it, so that the
// fields after it keep their positions.
QString tekst(const RecordStore &lid, int veld)
{
    const QString t = lid.field(veld).toString().trimmed();
    QString uit;
    for (qsizetype i = 0; i < t.size(); i += breedte(t, i))
        uit += breedte(t, i) == 2 ? QChar(u'?') : t.at(i);
    return uit;
}

// Exactly one digit, the last: 12 gives "2", and an empty field gives "0".
QString cijfer(const RecordStore &lid, int veld)
{
    return QString::number(lid.field(veld).toInt()).right(1);
}

// True for an empty or blank text as well, so callers get an empty value for both.
bool alleenNullen(const QString &s)
{
    const QString t = s.trimmed();
    for (QChar c : t)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// A text the federation fills with zeros is blank.
QString nulIsLeeg(const QString &s, int nullen = 4)
{
    // Looks at the first positions only: a text that begins with that many zeros is dropped whole,
    // whatever follows.
    return s.startsWith(QString(nullen, QLatin1Char('0'))) ? QString() : s.trimmed();
}

// Positions 30-39 / 40-49: signed DDMMSS.ss, a comma or a point as decimal sign.
QString coordinaatLezen(const QString &veld)
{
    QString t = veld.trimmed();
    const int komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0)
        t[komma] = QLatin1Char('.');
    const double v = values::Val(t);
    // Zero stands for no coordinate, which covers both a blank and a zero-filled field.
    if (v == 0)
        return QString();
    // Six digits before the point and two after: "51234,5" is read as 51234.5 and becomes
    // "051234.50". The replace undoes a decimal comma.
    return values::Format(v, QStringLiteral("000000.00")).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString coordinaatSchrijven(const QString &tekst)
{
    return coordinaatveld(tekst);
}

// Four positions in each case, to fill 108-111 exactly. The numeric test comes first, so a
// postcode with a value above 0 is taken as Dutch before the letters are looked at.
QString landcode(const QString &postcode)
{
    if (values::Val(postcode) > 0)
        return QStringLiteral("NL  ");
    if (postcode.startsWith(QLatin1Char('B')))
        return QStringLiteral("B   ");
    if (postcode.startsWith(QLatin1Char('D')))
        return QStringLiteral("D   ");
    return QStringLiteral("    ");
}

// isDigit also accepts digits of other scripts, hence the second test. An empty text is not a
// number.
bool isCijfers(const QString &s)
{
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return !s.isEmpty();
}

QDate datumLezen(const QString &s)
{
    // The form is tested before the cutting, so the fixed offsets are right. A zero-filled field
    // fails here; a day that does not exist, such as 31-02-2000, passes the form but gives an
    // invalid QDate.
    static const QRegularExpression vorm(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d\\d\\d$"));
    if (!vorm.match(s).hasMatch())
        return QDate();
    return QDate(s.mid(6, 4).toInt(), s.mid(3, 2).toInt(), s.left(2).toInt());
}

} // namespace

// The order is fixed: the name at index n belongs to tick n + 1 in updaten and tekstRegel, so
// "Naam" at index 1 is v[2]. Inserting or moving a name shifts the meaning of the ticks after it.
QStringList updateveldenNamen()
{
    return {QStringLiteral("NPO-lidnr"), QStringLiteral("Naam"), QStringLiteral("Adres"),
            QStringLiteral("Postcode"), QStringLiteral("Woonplaats"), QStringLiteral("Telefoon"),
            QStringLiteral("Rayon"), QStringLiteral("Samenspel"), QStringLiteral("GPS-Noord"),
            QStringLiteral("GPS-Oost"), QStringLiteral("Midfond"), QStringLiteral("Fond"),
            QStringLiteral("Kombinatie"), QStringLiteral("Voorzitter"), QStringLiteral("Penningmeester"),
            QStringLiteral("Secretaris"), QStringLiteral("HB bestuurslid"), QStringLiteral("Ringenadm."),
            QStringLiteral("Jeugdlid"), QStringLiteral("CH/CO"), QStringLiteral("Zone"),
            QStringLiteral("Naam/plaats"), QStringLiteral("Geb. datum"), QStringLiteral("NPO-vernr"),
            QStringLiteral("E-mail"), QStringLiteral("Voornaam"), QStringLiteral("Tussenvoegsel"),
            QStringLiteral("Achternaam"), QStringLiteral("Aanhef"), QStringLiteral("M/V"),
            QStringLiteral("Land"), QStringLiteral("Naam op uitslag"), QStringLiteral("Huisnr"),
            QStringLiteral("Afdeling")};
}

// Ticks count from 1, so place 0 has no field and stays off.
Vinken alleVinken()
{
    Vinken v;
    v.fill(true);
    v[0] = false;
    return v;
}

// Builds the line by overwriting fields in a line of zeros, so the order of the calls matters only
// where fields overlap. A position changed here must also change in updaten.
QString nawRegel(const RecordStore &lid)
{
    // Positions that no field fills stay zero, which is how the federation marks an empty field.
    QString s(kNawLengte, QLatin1Char('0'));
    const QString nr = tekst(lid, NPOlidnr);
    const QString samenspel = tekst(lid, LadiesL);
    put(s, 1, QStringLiteral("106"));
    put(s, 8, padRight(nr, 8));
    put(s, 16, padRight(tekst(lid, Rayon).left(3), 3));
    // 23-24 hold the federation's Ch/Co and Midfond flags; older installations
    // read the samenspel code from 23-25, so it stays written there.
    put(s, 23, samenspel.left(3));
    put(s, 30, coordinaatSchrijven(tekst(lid, GPSNoord)));
    put(s, 40, coordinaatSchrijven(tekst(lid, GPSOost)));
    put(s, 22, cijfer(lid, Je));
    // Comes after the samenspel code at 23-25, so position 25 ends up with this digit, and updaten
    // reads Fond from there.
    put(s, 25, cijfer(lid, Fond));
    put(s, 26, padLeft(tekst(lid, Zone), 2));
    put(s, 51, padRight(tekst(lid, Naam), 20));
    put(s, 71, padRight(tekst(lid, Adres), 30));
    const QString postcode = tekst(lid, Postcode);
    put(s, 101, padRight(postcode, 7));
    put(s, 108, landcode(postcode));
    put(s, 112, padRight(tekst(lid, Woonplaats), 22));
    put(s, 148, padRight(tekst(lid, Telefoon), 15));
    put(s, 163, padRight(tekst(lid, Email), 48));
    put(s, 211, padRight(tekst(lid, Voornaam), 20));
    put(s, 231, padRight(tekst(lid, Tussenv), 10));
    put(s, 241, padRight(tekst(lid, Achternaam), 30));
    put(s, 271, tekst(lid, MV).left(1));
    put(s, 272, padLeft(tekst(lid, Aanhef), 10));
    // 30-12-1899 is day zero of the Windows date type and counts as no date here. The zeros then
    // stay in 282-291, and datumLezen takes them as no date.
    const QDateTime geboren = lid.field(GebDatum).toDateTime();
    if (geboren.isValid() && geboren.date() != QDate(1899, 12, 30))
        put(s, 282, values::Format(geboren.date(), QStringLiteral("dd-mm-yyyy")));
    put(s, 292, padRight(tekst(lid, Land), 20));
    put(s, 312, padLeft(tekst(lid, Afd), 3));
    // An empty code is written as blanks, not zeros, so updaten sees an empty field and does not
    // fall back on positions 23-25.
    put(s, 315, padRight(samenspel, 8));
    put(s, 333, padRight(tekst(lid, NaamOpUitslag), 20));
    put(s, 353, padRight(tekst(lid, Huisnr), 8));
    put(s, 361, padRight(nr.left(4), 4));
    put(s, 365, padRight(tekst(lid, Kombinatie), 4));
    // From here on one digit per position: 369 Vo, 370 Se, 371 Pe, 373 Ri and 374 HB, as updaten
    // reads them; 372 keeps its zero.
    put(s, 369, cijfer(lid, Vo));
    put(s, 371, cijfer(lid, Pe));
    put(s, 370, cijfer(lid, Se));
    put(s, 374, cijfer(lid, HB));
    put(s, 373, cijfer(lid, Ri));
    return s;
}

// Sorts the lines into leden, clubs and fouten without touching a store. A faulty record is
// reported with its line number and the reading goes on; records of other clubs are left out
// without a report.
NawBestand leesNawBestand(const QByteArray &bytes, const QString &clubfilter, bool vreemdeTekens)
{
    NawBestand b;
    const QString filter = clubfilter.trimmed();
    // The pair comes first in the pattern, so a Windows line end splits once; otherwise empty
    // lines would appear and the line numbers in the messages would be off.
    static const QRegularExpression regeleinde(QStringLiteral("\r\n|\n|\r"));
    QStringList regels = codec::decodeText(bytes).split(regeleinde);
    // The line end after the last record leaves an empty piece, which is not a line.
    if (!regels.isEmpty() && regels.last().isEmpty())
        regels.removeLast();
    int nummer = 0;
    for (QString regel : std::as_const(regels)) {
        ++nummer;
        // One leading character that sorts before "0", such as a blank or a control character, is
        // dropped; otherwise the record type would not be at the start.
        if (!regel.isEmpty() && regel.at(0).unicode() <= 47)
            regel.remove(0, 1);
        if (!regel.startsWith(QStringLiteral("10")))
            continue;
        // Counts the lines of type 10x, including those refused or filtered out below, so it can
        // exceed leden, clubs and fouten together.
        ++b.records;
        if (vreemdeTekens) {
            // One character in, one character out: later fields keep their place.
            QString schoon;
            for (qsizetype i = 0; i < regel.size(); i += breedte(regel, i))
                schoon += regel.at(i).unicode() > 127 ? QChar(u'?') : regel.at(i);
            regel = schoon;
        }
        // Only a member record of exactly its length is taken: the member
        // lines of a race file ("107") or a line with a character too many
        // would put other data in the members' fields.
        if (!regel.startsWith(QLatin1String("106"))) {
            b.fouten << QStringLiteral("Regel %1: geen ledenrecord (recordsoort %2).").arg(nummer).arg(regel.left(3));
            continue;
        }
        const qsizetype lengte = posities(regel);
        if (lengte != kNawLengte) {
            b.fouten << QStringLiteral("Regel %1: %2 tekens in plaats van %3.")
                            .arg(nummer).arg(lengte).arg(kNawLengte);
            continue;
        }
        const QString nr = mid(regel, 8, 8);
        // Stands before the club filter, so a bad number is reported whichever club was chosen.
        if (!isCijfers(nr)) {
            b.fouten << QStringLiteral("Regel %1: ongeldig NPO-lidnummer \"%2\".").arg(nummer).arg(nr);
            continue;
        }
        // Filter "9999" stands for all clubs; otherwise the first four digits must equal it.
        if (filter != QLatin1String("9999") && nr.left(4) != filter)
            continue;
        // The last four digits tell the two kinds apart: 12340017 is a member of club 1234, and
        // 12340000 is the club itself.
        if (values::Val(mid(regel, 12, 4)) > 0)
            b.leden << regel;
        else
            b.clubs << regel;
    }
    return b;
}

// Fills the current record from one line, field by field for the ticks that are on. The caller
// must have found or added the record and must call update afterwards. The line must have passed
// leesNawBestand, since the positions are not checked again. Some fields are set twice, and there
// the later step wins.
void updaten(RecordStore &lid, const QString &s, const Vinken &v, const QDate &vandaag)
{
    const QString noord = coordinaatLezen(mid(s, 30, 10));
    const QString oost = coordinaatLezen(mid(s, 40, 10));
    auto zet = [&](int veld, const QVariant &w) { lid.setField(veld, w); };
    if (v[1])
        zet(NPOlidnr, mid(s, 8, 8));
    if (v[2])
        zet(Naam, mid(s, 51, 20).trimmed().toUpper());
    if (v[3])
        zet(Adres, mid(s, 71, 30).trimmed().toUpper());
    if (v[4])
        zet(Postcode, mid(s, 101, 7).trimmed().toUpper());
    if (v[5])
        zet(Woonplaats, mid(s, 112, 22).trimmed().toUpper());
    if (v[6]) {
        // Only a field the federation filled with zeros is empty; a number
        // written "(0513) ..." is kept.
        const QString tel = mid(s, 148, 15).trimmed();
        zet(Telefoon, alleenNullen(tel) ? QString() : tel);
    }
    if (v[7])
        zet(Rayon, mid(s, 16, 3).trimmed());
    if (v[8]) {
        const QString heel = mid(s, 315, 8);
        // A federation file leaves 315-322 zero-filled: then 23-25 are read.
        zet(LadiesL, heel == QString(8, QLatin1Char('0')) ? mid(s, 23, 3).trimmed() : heel.trimmed());
    }
    if (v[9])
        zet(GPSNoord, noord);
    if (v[10])
        zet(GPSOost, oost);
    // A first value from the file, which holds only if the line has no valid birth date: the last
    // step of this function then leaves it alone.
    if (v[19])
        zet(Je, int(values::Val(mid(s, 22, 1))));
    // Position 24 is the federation's midfond flag; a store made before the
    // member record kept it has no field to take it.
    if (v[11] && lid.fieldCount() >= Midfond)
        zet(Midfond, int(values::Val(mid(s, 24, 1))));
    if (v[12])
        zet(Fond, int(values::Val(mid(s, 25, 1))));
    if (v[21]) {
        const QString zone = mid(s, 26, 2).trimmed();
        // "00" becomes empty, while "05" is kept with its zero.
        zet(Zone, alleenNullen(zone) ? QString() : zone);
    }
    if (v[23]) {
        const QDate d = datumLezen(mid(s, 282, 10));
        // Without a valid date in the line the record keeps the birth date it had.
        if (d.isValid())
            zet(GebDatum, QDateTime(d, QTime(0, 0)));
    }
    if (v[24])
        zet(NPOvernr, mid(s, 8, 4));
    // Three positions of the name and three of the town: JANSEN in UTRECHT gives "JANUTR". Nothing
    // is trimmed, so a shorter name keeps its blanks.
    if (v[22])
        zet(NaamPlaats, (mid(s, 51, 20).left(3) + mid(s, 112, 22).left(3)).toUpper());
    if (v[25])
        zet(Email, nulIsLeeg(mid(s, 163, 48)));
    if (v[26])
        zet(Voornaam, nulIsLeeg(mid(s, 211, 20)).toUpper());
    if (v[27])
        zet(Tussenv, nulIsLeeg(mid(s, 231, 10)).toUpper());
    if (v[28]) {
        const QString achternaam = nulIsLeeg(mid(s, 241, 30)).toUpper();
        zet(Achternaam, achternaam);
        // Replaces the value made from the full name above, so this step must stay after it. It
        // hangs on the surname's tick alone.
        if (!achternaam.isEmpty())
            zet(NaamPlaats, (mid(s, 241, 30).left(3) + mid(s, 112, 22).left(3)).toUpper());
    }
    if (v[29])
        zet(Aanhef, nulIsLeeg(mid(s, 272, 10)).toUpper());
    if (v[30]) {
        const QString mv = mid(s, 271, 1);
        zet(MV, mv == QLatin1String("0") ? QString() : mv.trimmed());
    }
    if (v[31])
        zet(Land, nulIsLeeg(mid(s, 292, 20)));
    // This field is three wide, so three zeros already mean empty; the usual four could never
    // match.
    if (v[34])
        zet(Afd, nulIsLeeg(mid(s, 312, 3), 3));
    if (v[32]) {
        const QString n = mid(s, 333, 20);
        // A name that begins with four blanks counts as empty too, even when text follows.
        zet(NaamOpUitslag, n.startsWith(QStringLiteral("    ")) ? QString() : nulIsLeeg(n).toUpper().left(20));
    }
    if (v[33]) {
        const QString huisnr = mid(s, 353, 8).trimmed();
        zet(Huisnr, alleenNullen(huisnr) ? QString() : huisnr);
    }
    if (v[13]) {
        const QString komb = mid(s, 365, 4);
        // Empty when the value is 0; otherwise the text is kept as written, so "0012" keeps its
        // zeros.
        zet(Kombinatie, values::Val(komb) == 0 ? QString() : komb.trimmed());
    }
    if (v[14])
        zet(Vo, int(values::Val(mid(s, 369, 1))));
    if (v[16])
        zet(Se, int(values::Val(mid(s, 370, 1))));
    if (v[15])
        zet(Pe, int(values::Val(mid(s, 371, 1))));
    if (v[18])
        zet(Ri, int(values::Val(mid(s, 373, 1))));
    if (v[17])
        zet(HB, int(values::Val(mid(s, 374, 1))));
    if (v[19]) {
        // The birth date decides the youth flag; a member who is not young
        // keeps "not ticked" (2) when the file said so.
        const QDate geboren = datumLezen(mid(s, 282, 10));
        if (geboren.isValid()) {
            // With today in 2025 the limit is 1-1-2007: born on 2-1-2007 is young, born on
            // 1-1-2007 is not. The date outweighs the file, so a 1 in position 22 becomes 0 for a
            // member who is not young.
            const bool jong = geboren > QDate(vandaag.year() - 18, 1, 1);
            const int vlag = int(values::Val(mid(s, 22, 1)));
            zet(Je, jong ? 1 : (vlag == 2 ? 2 : 0));
        }
    }
}

// Forecasts the counts of nawToepassen by keeping the numbers that would be present instead of
// writing. It needs the same filter and wissen as the real run to agree with it.
NawResultaat nawTellen(const NawBestand &bestand, RecordStore &lid, bool wissen, const QString &clubfilter)
{
    NawResultaat res;
    const QString filter = clubfilter.trimmed();
    QSet<QString> aanwezig;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    for (lid.moveFirst(); !lid.eof(); lid.moveNext()) {
        const QString nr = lid.text(QStringLiteral("NPO-lidnr"));
        // A member who would be wiped is not put in aanwezig, so his line in the file counts as
        // new, just as it would after the real wipe.
        if (wissen && (filter == QLatin1String("9999") || verenigingVanLid(nr) == filter))
            ++res.verwijderd;
        else
            aanwezig.insert(nr.trimmed());
    }
    for (const QString &regel : bestand.leden) {
        const QString nr = mid(regel, 8, 8).trimmed();
        if (aanwezig.contains(nr)) {
            ++res.bijgewerkt;
        } else {
            // A second line with the same new number then counts as an update, because the real
            // run would find the member added by the first.
            aanwezig.insert(nr);
            ++res.nieuw;
        }
    }
    res.clubs = int(bestand.clubs.size());
    return res;
}

// Wipes first, then writes members, then clubs, in one batch over both stores. The wipe must come
// first, or it would remove members just read. An empty fout in the result means that the batch
// was committed.
NawResultaat nawToepassen(const NawBestand &bestand, RecordStore &lid, RecordStore &ver,
                          const Vinken &v, bool wissen, const QString &clubfilter,
                          const QDate &vandaag)
{
    StoreBatch batch;   // bulk work: one commit at the end
    NawResultaat res;
    // The first refused write stops the work; the batch is then rolled back.
    const auto mislukt = [&res](const RecordStore &store) {
        // The copy returned still holds the counts reached so far, though that work is undone;
        // check fout before using them.
        res.fout = store.lastError();
        return res;
    };
    const QString filter = clubfilter.trimmed();
    if (wissen) {
        if (filter == QLatin1String("9999")) {
            // Taken before the delete, since afterwards there is nothing left to count.
            res.verwijderd = lid.recordCount();
            if (!lid.deleteAll())
                return mislukt(lid);
        } else {
            lid.setIndex(QStringLiteral("NPO-lidnr"));
            lid.moveFirst();
            while (!lid.eof()) {
                if (verenigingVanLid(lid.text(QStringLiteral("NPO-lidnr"))) == filter) {
                    if (!lid.deleteRecord())
                        return mislukt(lid);
                    ++res.verwijderd;
                }
                // Also done after a delete, so the loop counts on deleteRecord not moving to the
                // next record itself.
                lid.moveNext();
            }
        }
    }
    for (const QString &regel : bestand.leden) {
        const QString nr = mid(regel, 8, 8);
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        // seek works on the index set just above. A number that occurs twice in the file is added
        // once and then updated, so the later line wins for the ticked fields.
        if (lid.seek(nr) == 0) {
            updaten(lid, regel, v, vandaag);
            ++res.bijgewerkt;
        } else {
            lid.addNew();
            updaten(lid, regel, v, vandaag);
            // The member number is what finds the member again: a new member
            // always gets it, ticked or not.
            lid.setField(NPOlidnr, nr);
            lid.setField(NPOvernr, nr.left(4));
            ++res.nieuw;
        }
        // Stores both the changed and the added record; until then the fields are not written.
        if (!lid.update())
            return mislukt(lid);
    }
    for (const QString &regel : bestand.clubs) {
        const QString club = mid(regel, 8, 4);
        ver.setIndex(QStringLiteral("Vernr"));
        // A known club is overwritten, an unknown one added. The ticks in v have no say here: the
        // fields below are written for each club line, and the town goes into two of them.
        if (ver.seek(club) != 0)
            ver.addNew();
        ver.setField(QStringLiteral("Vernr"), club);
        ver.setField(QStringLiteral("Naam-vereniging"), mid(regel, 51, 20).trimmed().toUpper());
        ver.setField(QStringLiteral("Plaatsnaam"), mid(regel, 112, 22).trimmed().toUpper());
        ver.setField(QStringLiteral("Adres-lokaal"), mid(regel, 71, 30).trimmed().toUpper());
        ver.setField(QStringLiteral("Postcode-lok"), mid(regel, 101, 7).trimmed().toUpper());
        ver.setField(QStringLiteral("Plaatsnaam-lokaal"), mid(regel, 112, 22).trimmed().toUpper());
        if (!ver.update())
            return mislukt(ver);
        ++res.clubs;
    }
    // When the commit fails the counts stay filled in, so fout is what tells the caller.
    if (!batch.commit())
        res.fout = batch.error();
    return res;
}

namespace {

// Makes the folder first, because saving into one that does not exist would fail. The outcome of
// mkpath is not used; the result of the save decides.
bool schrijf(const QString &pad, const QStringList &regels)
{
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return saveLines(pad, regels);
}

} // namespace

bool nawExporteren(RecordStore &lid, const QString &pad, int *aantal)
{
    QStringList regels;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    while (!lid.eof()) {
        // A line without a valid number would read back as a club record.
        if (geldigLidnummer(lid.text(QStringLiteral("NPO-lidnr"))))
            regels << nawRegel(lid);
        lid.moveNext();
    }
    // Optional, and set before writing: it is the number of lines made, also when the save then
    // fails.
    if (aantal)
        *aantal = regels.size();
    return schrijf(pad, regels);
}

// One line of fixed columns for reading, not for import: there is no record type, and unticked
// fields take no room, so the columns shift with the ticks.
QString tekstRegel(const RecordStore &lid, const Vinken &v)
{
    struct Kolom {
        int rij;
        int veld;
        int breedte;
    };
    // Tick number, record field and column width. The order of this table is the order in the line
    // and differs from the tick numbering, so the ticks must be looked up through rij.
    static constexpr Kolom kolommen[] = {
        {1, NPOlidnr, 9},  {2, Naam, 22},      {3, Adres, 32},         {4, Postcode, 9},
        {5, Woonplaats, 24}, {6, Telefoon, 15}, {7, Rayon, 4},         {8, LadiesL, 4},
        {9, GPSNoord, 10}, {10, GPSOost, 10},  {19, Je, 3},            {12, Fond, 3},
        {21, Zone, 3},     {23, GebDatum, 12}, {24, NPOvernr, 5},      {22, NaamPlaats, 7},
        {25, Email, 33},   {26, Voornaam, 21}, {27, Tussenv, 11},      {28, Achternaam, 31},
        {29, Aanhef, 11},  {30, MV, 2},        {31, Land, 21},         {34, Afd, 4},
        {32, NaamOpUitslag, 21}, {33, Huisnr, 8}, {13, Kombinatie, 8}, {14, Vo, 3},
        {16, Se, 3},       {15, Pe, 3},        {18, Ri, 3},            {17, HB, 3},
        {19, Je, 3},
    };
    QString regel;
    for (const Kolom &k : kolommen) {
        if (!v[k.rij])
            continue;
        QString w;
        // Dates need their own path, as tekst would give Qt's default date text. A missing or
        // day-zero date becomes a blank column.
        if (k.veld == GebDatum) {
            const QDateTime d = lid.field(GebDatum).toDateTime();
            if (d.isValid() && d.date() != QDate(1899, 12, 30))
                w = values::Format(d.date(), QStringLiteral("dd-mm-yyyy"));
        } else {
            w = tekst(lid, k.veld);
        }
        // A value is never cut: one as wide as its column or wider is written whole, without a
        // blank after it, and pushes the rest of the line to the right.
        regel += w.size() >= k.breedte ? w : padRight(w, k.breedte);
    }
    return regel;
}

// Writes a line for each member in number order, also for those whose number is not valid, whom
// nawExporteren leaves out.
bool textbestand(RecordStore &lid, const QString &pad, const Vinken &v)
{
    QStringList regels;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    while (!lid.eof()) {
        regels << tekstRegel(lid, v);
        lid.moveNext();
    }
    return schrijf(pad, regels);
}

} // namespace qor::members
