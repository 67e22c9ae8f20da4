/*
 * Reads a race block from a Unikon clock, directly or through an antenna, and makes it usable for
 * the rest of the program. Both paths hand each record to one Blokverwerker, which checks it,
 * tells its kind by its length and files it under the race number of the last header, so a header
 * has to come before its records. A reading that does not end well leaves an empty block. From a
 * full block come the sorted race list and the records of one chosen race; pigeon records also
 * feed the table that couples chips to rings.
 */
#include "clocks/unikon.h"

#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::clocks {

namespace unikon {

QString deel(const QString &record, int van, int tot)
{
    // Positions are 1-based and both ends count. A record that is too short is filled up with
    // blanks: positions 2 to 5 of "ABC" give "BC" and two blanks, so the result has the full
    // width.
    return record.mid(van - 1, tot - van + 1).leftJustified(tot - van + 1);
}

namespace {
int getal(const QString &tekst)
{
    return int(values::ValInt(tekst));
}
} // namespace

QString Ring::ring() const
{
    return values::Format(double(nummer), QStringLiteral("#0000000"));
}

Ring ring(const QString &r)
{
    Ring uit;
    // A digit in second place means a one-letter country, which moves year and number one place
    // forward. "B24001234567" gives B, 24 and the number from 4-12; "NL2401234567" gives NL, 24
    // and the number from 5-12. A shorter text gets a null character here and takes the two-letter
    // branch.
    const QChar tweede = r.size() > 1 ? r.at(1) : QChar();
    if (tweede >= QLatin1Char('0') && tweede <= QLatin1Char('9')) {
        uit.land = deel(r, 1, 1).trimmed();
        uit.jaar = getal(deel(r, 2, 3));
        uit.nummer = values::ValInt(deel(r, 4, 12));
    } else {
        uit.land = deel(r, 1, 2).trimmed();
        uit.jaar = getal(deel(r, 3, 4));
        uit.nummer = values::ValInt(deel(r, 5, 12));
    }
    return uit;
}

QDateTime kloktijd(const QString &t)
{
    if (t.size() < 12)
        return {};
    const int jj = getal(t.mid(4, 2));
    // Years below 80 belong to 2000, the others to 1900: 79 becomes 2079, 95 becomes 2000 + 95 -
    // 100 = 1995.
    const QDate datum(2000 + (jj < 80 ? jj : jj - 100), getal(t.mid(2, 2)), getal(t.mid(0, 2)));
    const QTime tijd(getal(t.mid(6, 2)), getal(t.mid(8, 2)), getal(t.mid(10, 2)));
    if (!datum.isValid() || !tijd.isValid())
        return {};
    return QDateTime(datum, tijd);
}

bool nietIngekorfd(const QString &d)
{
    // The field holds time and then date, so a pigeon basketed at exactly midnight still has a day
    // and month and is not taken for absent.
    return values::ValInt(deel(d, 25, 34)) == 0;
}

// The record holds no year (hhmmss at 25-30, ddMM at 31-34), so the caller supplies it. A 29
// February gives no moment unless `jaar` is a leap year.
QDateTime inkorftijd(const QString &d, int jaar)
{
    const QDate datum(jaar, getal(deel(d, 33, 34)), getal(deel(d, 31, 32)));
    const QTime tijd(getal(deel(d, 25, 26)), getal(deel(d, 27, 28)), getal(deel(d, 29, 30)));
    if (!datum.isValid() || !tijd.isValid())
        return {};
    return QDateTime(datum, tijd);
}

namespace {
// A time field of the header (ddMMyyhhmmss): none, or a real moment.
void kloktijdVorm(Vormcontrole &v, int van, const char *veld)
{
    const QByteArray t = v.deel(van, van + 11);
    v.cijfersOfLeeg(van, van + 11, veld);
    // Blank and all zeros both convert to 0 and mean no time. Twelve digits do not fit an int,
    // hence toLongLong.
    if (v.ok() && t.trimmed().toLongLong() != 0)
        v.moment(kloktijd(QString::fromLatin1(t)), veld);
}

template <class Vorm>
Gecontroleerd<QString> uitkomst(const Vorm &v, const QByteArray &r)
{
    // A record that passes is handed on unchanged as text; the decoders check it but do not take
    // it apart.
    if (!v.ok())
        return Gecontroleerd<QString>::geweigerd(v.reden());
    return QString::fromLatin1(r);
}
} // namespace

Gecontroleerd<QString> kop(const QByteArray &r)
{
    Vormcontrole v(r);
    // Two header lengths are valid; the race number at 55-56 is asked for only in the long one.
    v.eis(r.size() == KopLengte || r.size() == KorteKopLengte,
          QStringLiteral("%1 tekens in plaats van %2").arg(r.size()).arg(KopLengte))
        .cijfers(2, 5, "het lidnummer")
        .cijfers(7, 10, "het lidnummer");
    // The three times lie back to back: 19-30, 31-42 and 43-54.
    kloktijdVorm(v, 19, "de zettijd");
    kloktijdVorm(v, 31, "de afslagtijd");
    kloktijdVorm(v, 43, "de kloktijd bij het afslaan");
    if (r.size() == KopLengte)
        v.cijfers(55, 56, "de wedvlucht");
    return uitkomst(v, r);
}

Gecontroleerd<QString> poulelijst(const QByteArray &r)
{
    Vormcontrole v(r);
    v.lengte(PoulelijstLengte).cijfers(1, 104, "de poulegegevens");
    return uitkomst(v, r);
}

Gecontroleerd<QString> duif(const QByteArray &r)
{
    Vormcontrole v(r);
    v.lengte(DuifLengte);
    // The same test as in ring(), so that the check and the later reading agree on where the
    // country ends. The size is tested here because a wrong length does not stop the function.
    const bool eenLetter = r.size() > 1 && r.at(1) >= '0' && r.at(1) <= '9';
    v.letters(1, eenLetter ? 1 : 2, "het land van de ring").cijfers(eenLetter ? 2 : 3, 12, "de ring");
    v.hexOfLeeg(14, 21, "de chip").een(24, "01", "het constateringsteken").cijfers(25, 34, "de inkorftijd");
    v.cijfers(35, 44, "de aankomst").cijfers(46, 48, "het volgnummer").cijfers(49, 51, "het vak");
    const QString tekst = QString::fromLatin1(r);
    // The year is not known here; 2000 is a leap year, so 29 February is accepted. A record
    // without a basketing time skips this test.
    if (v.ok() && !nietIngekorfd(tekst))
        v.moment(inkorftijd(tekst, 2000), "de inkorftijd");
    // Index 23 is position 24, the mark that says whether there is an arrival to check. ok() goes
    // first: after a wrong length that byte may not exist.
    if (v.ok() && r.at(23) == '1')
        v.moment(klokmoment(v.deel(35, 44), 2000, "hmsdM"), "de aankomst");
    return uitkomst(v, r);
}

} // namespace unikon

namespace {

using unikon::deel;

// A clock never holds more than this many records in one race block; a
// device that keeps sending is broken.
constexpr int kMaxRecords = 20000;

// Takes the records of the race block apart as they come.
struct Blokverwerker {
    // Belongs to the caller and is filled while records come in; after a failure the caller has to
    // clear it.
    UnikonBlok &blok;
    int jaar;
    // Race number of the last header, put before every record stored. Records that come before any
    // header are filed under this starting value.
    QString nummer = QStringLiteral("0000");
    QString kop;
    int records = 0;

    QString fout;   // the first record out of form: the block is refused

    // False when the record is out of form (`fout` names it).
    bool neem(const QByteArray &payload)
    {
        const auto gecontroleerd = controle(payload);
        if (!gecontroleerd) {
            // `records` counts what was taken so far, so the refused one is number records + 1.
            fout = QStringLiteral("record %1: %2").arg(records + 1).arg(gecontroleerd.reden());
            return false;
        }
        const QString r = *gecontroleerd;
        if (r.size() == unikon::KopLengte || r.size() == unikon::KorteKopLengte) {
            // The short header has no race number field and counts as race 0.
            const int nr = r.size() == unikon::KopLengte ? int(values::ValInt(deel(r, 55, 56))) : 0;
            nummer = values::Format(double(nr), QStringLiteral("0000"));
            kop = r;
            // The number takes the first 4 characters of a stored line. unikonKeuze searches on it
            // and cuts it off again to get back to the record's own positions.
            blok.koppen << nummer + r;
        } else if (r.size() == unikon::PoulelijstLengte) {
            blok.poulelijsten << nummer + r;
        } else if (r.size() == unikon::DuifLengte) {
            blok.duiven << nummer + r;
            const QDate datum(jaar, int(values::ValInt(deel(r, 33, 34))), int(values::ValInt(deel(r, 31, 32))));
            // Builds "@number text#date" from the last header and this pigeon's basketing date;
            // unikonVluchten splits on these same marks. An impossible date leaves the part after
            // the # empty.
            const QString regel = QLatin1Char('@') + nummer + QLatin1Char(' ') + deel(kop, 80, 82).trimmed()
                + QLatin1Char(' ') + deel(kop, 64, 71).trimmed() + QLatin1Char('#')
                + (datum.isValid() ? datum.toString(QStringLiteral("dd-MM-yyyy")) : QString());
            // Many pigeons of a race give the same line; it is added once, while another basketing
            // date gives a line of its own.
            if (!blok.vluchtregels.contains(regel))
                blok.vluchtregels += regel;
        } else {
            return true;   // other lengths (an antenna's acknowledgement) carry nothing
        }
        ++records;
        return true;
    }

    // Each record kind, told by its length, through its checked decoder.
    static Gecontroleerd<QString> controle(const QByteArray &r)
    {
        // Must know the same lengths as neem, because a length missing here would be stored there
        // without a check.
        switch (r.size()) {
        case unikon::KopLengte:
        case unikon::KorteKopLengte:
            return unikon::kop(r);
        case unikon::PoulelijstLengte:
            return unikon::poulelijst(r);
        case unikon::DuifLengte:
            return unikon::duif(r);
        default:
            return QString::fromLatin1(r);
        }
    }
};

void geweigerd(Verbinding &v, const Blokverwerker &w)
{
    v.meld(antwoordGeweigerd(QStringLiteral("W (het wedvluchtblok)"), w.fout), QLatin1String(AntwoordGeweigerdTitel),
           Melding::Icoon::Kritiek);
}

void beschadigd(Verbinding &v)
{
    v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
}

// The direct path: "W" as a UnivesFrame, then one frame per record, each
// acknowledged, up to EOT.
Uitkomst direct(Verbinding &v, Blokverwerker &w, bool &geenAntwoord)
{
    const QByteArray w_commando = commando("W");
    (void)v.leesbuffer();
    if (!v.zendtekens(w_commando))
        return Uitkomst::Verbroken;
    Lezing l = v.leesteken();
    // A NAK earns one more try. A second NAK falls through to the test for ACK below and counts as
    // no answer.
    if (l.ok() && l.tekst.at(0) == teken::NAK) {
        if (!v.zendtekens(w_commando))
            return Uitkomst::Verbroken;
        l = v.leesteken();
    }
    if (!l.ok())
        return l.uitkomst;
    // The clock did send something, so this is no connection failure: the outcome stays Ok with an
    // empty block, and only `geenAntwoord` tells the caller.
    if (l.tekst.at(0) != teken::ACK) {
        geenAntwoord = true;
        return Uitkomst::Ok;
    }
    if (!v.zendcom(QByteArray(1, teken::ACK)))
        return Uitkomst::Verbroken;
    int teller = 0;
    QByteArray frame;
    for (;;) {
        const Lezing t = v.leesteken();
        if (!t.ok())
            return t.uitkomst;
        const char c = t.tekst.at(0);
        v.toon(++teller % 750);
        // EOT closes the answer only between two frames; inside one it means a record was cut off.
        if (c == teken::EOT && frame.isEmpty())
            return Uitkomst::Ok;
        frame += c;
        // The size limit stops a frame whose ETX was lost from growing for as long as the clock
        // keeps sending.
        if (c == teken::EOT || frame.size() > 1024) {
            beschadigd(v);   // the answer broke off in the middle of a record
            return Uitkomst::Fout;
        }
        if (c != teken::ETX)
            continue;
        // The frame is checked before anything of it is taken.
        const QByteArray payload = frame.mid(2, frame.size() - 5);
        // Two bytes before and three after the payload are the wrapping. Building the frame again
        // from the payload and comparing the whole checks all of them at once. The size test comes
        // first, as shorter frames have no payload to cut out.
        if (frame.size() < 5 || frame.at(0) != teken::STX || commando(payload) != frame) {
            beschadigd(v);
            return Uitkomst::Fout;
        }
        if (!w.neem(payload)) {
            geweigerd(v, w);
            return Uitkomst::Fout;
        }
        // Sent only after the record is checked and stored, so a damaged or refused record is not
        // acknowledged.
        if (!v.zendcom(QByteArray(1, teken::ACK)))
            return Uitkomst::Verbroken;
        // The next frame starts empty, which is also what lets the EOT test above recognise the
        // end.
        frame.clear();
        if (w.records > kMaxRecords)
            return Uitkomst::Fout;
    }
}

// The antenna path: the antenna announces itself, "W" goes tunnelled, and
// every frame of the antenna is acknowledged until its end frame.
Uitkomst viaAntenne(Verbinding &v, int nummer, Blokverwerker &w)
{
    v.toon(0);
    const Apparaatzoek z = zoekapparaat(v, nummer, QLatin1String(instelling::Unikon));
    if (z.uitkomst != Uitkomst::Ok)
        return z.uitkomst;
    (void)v.leesbuffer();   // hellos sent while we answered
    if (!v.zendtekens(tunnelframe('3', z.adres, 'W')))
        return Uitkomst::Verbroken;
    int teller = 0;
    for (;;) {
        v.wachten(50);
        const Framelezing f = leesFrame(v);
        if (f.uitkomst != Uitkomst::Ok)
            return f.uitkomst;
        const QByteArray bytes = f.frame.bytes();
        teller += int(bytes.size());
        v.toon(teller % 750);
        // Compared before neem, so that the end frame is not handled as a record.
        if (bytes == z.frame2)
            return Uitkomst::Ok;
        // The first byte of the frame's data is not part of the record; what follows has the same
        // layout as a payload on the direct path.
        if (!w.neem(f.frame.data.mid(1))) {
            geweigerd(v, w);
            return Uitkomst::Fout;
        }
        // The same frame from the search serves as the acknowledgement for each record, and goes
        // out only once the record is taken.
        if (!v.zendtekens(z.frame1))
            return Uitkomst::Verbroken;
        if (w.records > kMaxRecords)
            return Uitkomst::Fout;
    }
}

} // namespace

UnikonUitlezing unikonUitlezen(Verbinding &v, int nummer, bool antenne, int jaar)
{
    UnikonUitlezing u;
    // The values follow the order in which Blokverwerker declares its members. `w` writes straight
    // into u.blok.
    Blokverwerker w{u.blok, jaar, QStringLiteral("0000"), {}, 0, {}};
    if (antenne) {
        u.uitkomst = viaAntenne(v, nummer, w);
    } else if (!v.openenOfMelden(nummer, QLatin1String(instelling::Unikon))) {
        u.uitkomst = Uitkomst::Verbroken;
    } else {
        v.toon(0);
        u.uitkomst = direct(v, w, u.geenAntwoord);
    }
    // Reached on both paths and after every outcome, a failed opening included.
    v.sluiten();
    // Half a race block is no race block.
    if (u.uitkomst != Uitkomst::Ok)
        u.blok = UnikonBlok{};
    return u;
}

QList<UnikonVlucht> unikonVluchten(const UnikonBlok &blok)
{
    QList<UnikonVlucht> lijst;
    const QStringList regels = blok.vluchtregels.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    for (const QString &r : regels) {
        const qsizetype hekje = r.indexOf(QLatin1Char('#'));
        // "0012 1 AB#05-06-2024" gives number 0012, text "1 AB" (from index 5, past the blank) and
        // the date after the #.
        lijst.append({r.left(4), r.mid(5, hekje - 5), r.mid(hekje + 1)});
    }
    std::sort(lijst.begin(), lijst.end(), [](const UnikonVlucht &a, const UnikonVlucht &b) {
        // Dates are compared as dates, because as text 05-06-2024 would come before 12-05-2024.
        // They need names of their own since std::tie takes references.
        const QDate da = values::parseDate(a.datum), db = values::parseDate(b.datum);
        return std::tie(a.nummer, da, a.tekst) < std::tie(b.nummer, db, b.tekst);
    });
    return lijst;
}

bool UnikonVluchtkeuze::afgedrukt() const
{
    return values::ValInt(deel(kop, 84, 84)) == 2;
}

UnikonVluchtkeuze unikonKeuze(const UnikonBlok &blok, int vluchtnr)
{
    UnikonVluchtkeuze k;
    k.vluchtnr = vluchtnr;
    const QString sleutel = values::Format(double(vluchtnr), QStringLiteral("0000"));
    // Takes the first header of the race that is not yet printed. If all are printed, the last one
    // stays; if there is none, header and member number stay empty.
    for (const QString &kop : blok.koppen) {
        if (!kop.startsWith(sleutel))
            continue;
        k.kop = kop.mid(4);
        k.lidnr = deel(k.kop, 2, 5) + deel(k.kop, 7, 10);
        if (!k.afgedrukt())
            break;
    }
    // Pool lists keep their 4-character race number, unlike the pigeons below, so positions in
    // them are shifted by 4.
    for (const QString &p : blok.poulelijsten)
        if (p.startsWith(sleutel))
            k.poulelijsten << p;
    for (const QString &d : blok.duiven)
        if (d.startsWith(sleutel))
            k.duiven << d.mid(4);
    return k;
}

Koppelbijwerking koppeltabel_bijwerken(RecordStore &hok, const QString &lid, const QStringList &duiven,
                                       bool korfZetten)
{
    Koppelbijwerking uit;
    StoreBatch batch;
    // Drops the row being edited and returns before the commit. The store's error is read first,
    // ahead of the cancel.
    auto fout = [&](const QString &wat) {
        uit.ok = false;
        uit.fout = wat + QStringLiteral(": ") + hok.lastError();
        hok.cancelUpdate();
        return uit;
    };
    for (const QString &d : duiven) {
        const unikon::Ring r = unikon::ring(d);
        // A record without a ring number has no key to store it under; it is skipped and not
        // counted.
        if (r.nummer <= 0)
            continue;
        const QString chip = deel(d, 14, 21).trimmed();
        const QString pkey = ringkey(r.jaar, r.nummer);
        // A chip belongs to one ring only.
        if (!chip.isEmpty()) {
            hok.setIndex(QStringLiteral("Chipring"));
            // Blanking the field takes the row out of the search, so the next seek finds the next
            // holder until none is left. The upper limit ends the loop if a row keeps being found.
            // The ring's own row may be blanked too; it gets its chip back below.
            for (int keer = 0; keer < 100000 && hok.seek(chip) == 0; ++keer) {
                if (!hok.setField(QStringLiteral("Chipring"), QStringLiteral(" "))
                    || !hok.setField(QStringLiteral("Systeem"), QStringLiteral(" ")) || !hok.update())
                    return fout(hok.text(QStringLiteral("Pkey")));
            }
        }
        // The chip search left another index active, so the key index is set again before looking
        // up the ring. A ring not found gets a new row.
        hok.setIndex(kPkeyVeld);
        if (!zoekHokring(hok, pkey)) {
            hok.addNew();
            (void)hok.setField(kPkeyVeld, pkey);
        }
        const bool pop = deel(d, 13, 13).compare(QStringLiteral("W"), Qt::CaseInsensitive) == 0;
        // The chain stops at the first field that fails. An empty chip is written as well, which
        // clears an old chip from the ring. The key is the member number with the last three
        // digits of the ring.
        bool ok = hok.setField(QStringLiteral("Jaar"), values::Format(double(r.jaar), QStringLiteral("00")))
            && hok.setField(QStringLiteral("Ringnummer"), r.ring())
            && hok.setField(QStringLiteral("M/V"), pop ? QStringLiteral("V") : QStringLiteral(" "))
            && hok.setField(QStringLiteral("Land"), r.land) && hok.setField(QStringLiteral("Chipring"), chip)
            && hok.setField(QStringLiteral("Sleutel"), lid + r.ring().right(3))
            && hok.setField(QStringLiteral("Lid"), lid)
            && hok.setField(QStringLiteral("Systeem"), QLatin1String(UnikonSysteem));
        // The basket mark is only ever set here; without `korfZetten` an existing value stays as
        // it is.
        if (ok && korfZetten)
            ok = hok.setField(QStringLiteral("Korf"), 1);
        if (!ok || !hok.update())
            return fout(pkey);
        ++uit.ringen;
    }
    // Committed once, after all pigeons, so an error halfway returns without reaching this point.
    if (!batch.commit()) {
        uit.ok = false;
        uit.fout = batch.error();
    }
    return uit;
}

} // namespace qor::clocks
