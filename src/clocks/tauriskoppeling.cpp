/*
 * Converts between the byte stream of the clock and the rings and member data the program holds,
 * in both directions. Reading goes from the port through taurisringen into a list of rings, which
 * a separate step then writes to the loft-ring store. Sending first builds the complete upload in
 * memory and then passes it to the port in one piece. Both port routines close the port on success
 * and failure alike once it is open.
 */
#include "clocks/tauriskoppeling.h"

#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <cmath>

namespace qor::clocks {

int bin2getal(const QString &bin)
{
    // Missing trailing characters count as zero bits, so "101" gives 160, not 5.
    int waarde = 0;
    for (int i = 0; i < 8; ++i)
        waarde = waarde * 2 + (i < bin.size() && bin.at(i) == QLatin1Char('1') ? 1 : 0);
    return waarde;
}

TaurisKoppeltabel taurisKoppeltabelLezen(Verbinding &v, int nummer)
{
    TaurisKoppeltabel t;
    if (!v.openenOfMelden(nummer, QLatin1String(instelling::Tauris))) {
        t.uitkomst = Uitkomst::Verbroken;
        return t;
    }
    v.toon(0);
    (void)v.leesbuffer();
    // Once the port is open, each exit goes through here, so a failed read also closes it and
    // drops the rings.
    auto klaar = [&](Uitkomst u) {
        v.sluiten();
        t.uitkomst = u;
        if (u != Uitkomst::Ok)
            t.ringen.clear();
        return t;
    };
    if (!v.zendtekens(taurisCommando('3')))
        return klaar(Uitkomst::Verbroken);
    // The progress counts every character of the answer.
    int geteld = 0;
    auto tekens = [&](int n) {
        const Lezing l = leestekens(v, n, geteld, 750);
        geteld += n;
        return l;
    };
    const Lezing eerste = tekens(1);
    if (!eerste.ok())
        return klaar(eerste.uitkomst);
    const Lezing kop = tekens(6);
    if (!kop.ok())
        return klaar(kop.uitkomst);
    // High byte first; the quint8 cast keeps bytes above 127 from turning negative. Bytes 04 D2
    // give 1234.
    auto woord = [&kop](int i) { return quint8(kop.tekst.at(i)) * 256 + quint8(kop.tekst.at(i + 1)); };
    t.lidnr = values::Format(double(woord(0)), QStringLiteral("0000")) + values::Format(double(woord(2)), QStringLiteral("0000"));
    const int n = woord(4);
    // One more byte follows the records, so an empty table still reads one character.
    const Lezing records = tekens(n * 12 + 1);
    if (!records.ok())
        return klaar(records.uitkomst);
    for (int i = 0; i < n; ++i) {
        const QByteArray r = records.tekst.mid(i * 12, 12);
        // Seven ring bytes and four chip bytes; the twelfth byte is not used. taurisringen returns
        // nothing only for other sizes, hence the direct dereference.
        t.ringen << *taurisringen(r.left(7), r.mid(7, 4));
    }
    return klaar(Uitkomst::Ok);
}

TaurisKoppelopslag taurisKoppelingenOpslaan(RecordStore &hok, const QString &lidnr, const QList<TaurisRing> &ringen)
{
    TaurisKoppelopslag uit;
    for (const TaurisRing &r : ringen) {
        const QString key = ringkey(r.jaar, values::ValInt(r.ringnummer));
        const QString chip = r.chipcode == QLatin1String("13000000") || r.chipcode == QLatin1String("00000000")
            ? QString(8, QLatin1Char(' '))
            : r.chipcode;
        (void)hokringZoekenOfToevoegen(hok, key);
        // The first refused ring ends the loop, and rings stored before it are not undone here.
        // The key joins the member number and the last three ring digits: "00120034" with
        // "1234567" gives "00120034567".
        if (!hokringKoppelen(hok, {.jaar = QString::number(r.jaar),
                                   .ringnummer = r.ringnummer,
                                   .sexe = r.sexe,
                                   .land = r.land,
                                   .chip = chip,
                                   .sleutel = lidnr + r.ringnummer.right(3),
                                   .lidnr = lidnr,
                                   .systeem = QStringLiteral("Tauris")}))
            return koppelingGeweigerd(uit, hokringweigering(hok, key));
        ++uit.opgeslagen;
    }
    return uit;
}

namespace {

QByteArray twee(int waarde)
{
    std::vector<quint8> b(2, 0);
    hex2bytes(hexn(waarde, 4), b);
    return QByteArray(1, char(b[0])) + char(b[1]);
}

// A loft coordinate as four bytes: degrees, minutes, seconds, hundredths.
QByteArray positie(const QString &gps)
{
    QString t = gps.trimmed();
    if (const qsizetype komma = t.indexOf(QLatin1Char(',')); komma >= 0)
        t[komma] = QLatin1Char('.');
    // Eight digits make four pairs, each sent as a plain byte value: "+521530.25" becomes
    // 52153025, then 52, 15, 30, 25. Rounding absorbs the floating-point error of the
    // multiplication.
    const QString cijfers = values::Format(std::abs(std::round(values::Val(t) * 100.0)), QStringLiteral("00000000"));
    QByteArray uit;
    for (int i = 0; i < 4; ++i)
        uit += char(values::ValInt(cijfers.mid(i * 2, 2)));
    return uit;
}

} // namespace

std::optional<QByteArray> taurisKoppelUpload(const QString &lidnr, const QString &naam, const QString &gpsNoord,
                                             const QString &gpsOost, const Grid &h, const QDateTime &nu,
                                             QStringList *passenNiet)
{
    QByteArray records;
    int n = 0;
    for (int r = 1; r < h.rows(); ++r) {
        const QString chip = h.textMatrix(r, koppelkolom::Chipring).trimmed();
        const auto ring = taurisringBytes(h.textMatrix(r, koppelkolom::Sexe), h.textMatrix(r, koppelkolom::Jaar),
                                          h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Ring), chip,
                                          chipgeldig(chip));
        if (!ring) {
            if (passenNiet)
                *passenNiet << h.textMatrix(r, koppelkolom::Jaar).trimmed() + QLatin1Char('-')
                        + h.textMatrix(r, koppelkolom::Ring).trimmed();
            continue;
        }
        records += *ring;
        ++n;
    }
    // Must precede the length field: 5458 rings give 65530, one more would exceed 16 bits.
    if (n > TaurisMaxKoppelingen)
        return std::nullopt;
    const QString nr = lidnr.trimmed();
    QByteArray u = taurisCommando('1');
    // The 34 covers both member parts (4), name (20), ring count (2) and position (8); the
    // command, the length itself and everything from the first ">" are not counted. Two rings give
    // 58.
    u += twee(n * 12 + 34);
    u += twee(int(values::ValInt(nr.left(4))));
    u += twee(int(values::ValInt(nr.right(4))));
    // Cut and padded to exactly 20 characters, because the fields behind it have fixed places.
    u += naam.left(20).leftJustified(20).toLatin1();
    u += twee(n);
    u += positie(gpsNoord);
    u += positie(gpsOost);
    u += records;
    u += '>';
    const QDate d = nu.date();
    const QTime t = nu.time();
    // Qt numbers Monday 1 to Sunday 7; this turns it into Sunday 1 to Saturday 7.
    for (int waarde : {d.day(), d.month(), d.year() - 2000, d.dayOfWeek() % 7 + 1, t.hour(), t.minute(), t.second()})
        u += char(quint8(waarde));
    u += '>';
    return u;
}

Uitkomst taurisKoppeltabelZenden(Verbinding &v, int nummer, const QByteArray &upload)
{
    if (!v.openenOfMelden(nummer, QLatin1String(instelling::Tauris))) {
        return Uitkomst::Verbroken;
    }
    (void)v.leesbuffer();
    Uitkomst u = Uitkomst::Ok;
    if (!v.zendtekens(upload)) {
        u = Uitkomst::Verbroken;
    } else {
        v.toon(5);
        const Lezing l = v.leesteken();
        // A failed read keeps its own outcome; an answer other than ">" becomes Fout.
        u = !l.ok() ? l.uitkomst : l.tekst == ">" ? Uitkomst::Ok : Uitkomst::Fout;
    }
    v.sluiten();
    return u;
}

} // namespace qor::clocks
