// Reading the race exchange file of a large race into empty race stores:
// 40,000 pigeons of 2,000 members, their pool sheets at two levels and
// their clocks, read for one organisation. Reported beside reading the same
// bytes and computing the check code of every line.

#include "platform/clock.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"
#include "platform/codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace qor;

namespace {

constexpr int Leden = 2000, PerLid = 20;

// The process's CPU time in milliseconds: on a busy machine the wall time
// alone says little.
double cpuMs()
{
    // Counts the processor time of all threads together, from a start of its own, so callers
    // subtract an earlier reading.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Pads with zeros on the left: nul(5, 3) gives "005". A number longer than the width is not cut,
// so the caller must choose a width that holds it.
QString nul(qint64 n, int breedte)
{
    return QString::number(n).rightJustified(breedte, u'0');
}

// The file as a basketing station writes it, built line by line.
QByteArray racebestand(const QDateTime &los)
{
    // The lines are kept apart until the end, because the closing line needs their number and the
    // control figures over them.
    QList<QByteArray> regels;
    // Seals a finished line and turns it into cp1252 bytes. The control figures are taken over
    // these bytes, so a line must be complete before it is added.
    auto voeg = [&regels](const udp::UdpRegel &r) { regels << codec::toCp1252(r.verzegeld()); };
    // Each zet() call takes a start position, a width and the text. The release date fills 6 to 11
    // as "160526" and the time follows at 12 as "0730".
    udp::UdpRegel kop(QString::fromUtf16(udp::kLosplaatsCode), udp::kLosplaatsLengte);
    kop.zet(6, 6, los.toString(QStringLiteral("ddMMyy")));
    kop.zet(12, 4, los.toString(QStringLiteral("HHmm")));
    kop.zet(20, 20, QStringLiteral("ORLEANS").leftJustified(20));
    voeg(kop);
    for (int l = 0; l < Leden; ++l) {
        const QString nr = QStringLiteral("%1%2").arg(2400 + l % 40).arg(l, 4, 10, QLatin1Char('0'));
        udp::UdpRegel r(QString::fromUtf16(udp::kLidCode), udp::kLidLengte);
        r.zet(4, 4, nr.left(4));
        r.zet(8, 8, nr);
        r.zet(30, 10, QStringLiteral("+000052.10"));
        r.zet(40, 10, QStringLiteral("+000006.10"));
        r.zet(51, 20, QStringLiteral("Lid %1").arg(l).leftJustified(20));
        r.zet(71, 30, QStringLiteral("Straat 1").leftJustified(30));
        r.zet(134, 3, nul(PerLid, 3));
        voeg(r);
    }
    // The level is the outer loop, so the 2,000 sheets of level 1 all come before those of level
    // 2. The reader below is asked for level 1.
    for (int niveau : {1, 2})
        for (int l = 0; l < Leden; ++l) {
            const QString nr = QStringLiteral("%1%2").arg(2400 + l % 40).arg(l, 4, 10, QLatin1Char('0'));
            udp::UdpRegel r(QString::fromUtf16(udp::kPouleCode), udp::kPouleLengte);
            r.zet(4, 4, nr.left(4));
            r.zet(8, 8, nr);
            r.zet(16, 2, nul(niveau, 2));
            // Two numbers of three digits in one call: 20 and 5 become "020005".
            r.zet(20, 6, nul(PerLid, 3) + nul(5, 3));
            r.zet(119, 6, nul(1250, 6));
            voeg(r);
        }
    for (int l = 0; l < Leden; ++l) {
        const QString nr = QStringLiteral("%1%2").arg(2400 + l % 40).arg(l, 4, 10, QLatin1Char('0'));
        udp::UdpRegel r(QString::fromUtf16(udp::kKlokCode), udp::kKlokLengte);
        r.zet(4, 4, nr.left(4));
        r.zet(8, 8, nr);
        r.zet(16, 2, QStringLiteral("01"));
        // These times carry day and month but no year: the setting becomes "1505073000" and the
        // stop "1605173000".
        const QDateTime zet = los.addDays(-1), stop = los.addSecs(36000);
        // The same setting time goes into two neighbouring fields of ten characters.
        for (int k : {18, 28})
            r.zet(k, 10, zet.toString(QStringLiteral("ddMMHHmmss")));
        r.zet(38, 10, stop.toString(QStringLiteral("ddMMHHmmss")));
        r.zet(48, 10, stop.addSecs(2).toString(QStringLiteral("ddMMHHmmss")));
        r.zet(58, 1, QStringLiteral("1"));
        voeg(r);
    }
    for (int l = 0; l < Leden; ++l) {
        const QString nr = QStringLiteral("%1%2").arg(2400 + l % 40).arg(l, 4, 10, QLatin1Char('0'));
        for (int g = 1; g <= PerLid; ++g) {
            udp::UdpRegel r(QString::fromUtf16(udp::kDuifCode), udp::kDuifLengte);
            r.zet(4, 4, nr.left(4));
            r.zet(8, 8, nr);
            r.zet(16, 5, QStringLiteral("MNL  "));
            r.zet(21, 2, QStringLiteral("25"));
            // Member 41, pigeon 3 gives "0007004103"; the factor 100 keeps the rings of different
            // members apart.
            r.zet(23, 10, nul(7000000 + l * 100 + g, 10));
            r.zet(33, 3, nul(g, 3));
            r.zet(48, 2, QStringLiteral("01"));
            // Only odd pigeons get a clocking time, five hours and g seconds after the release:
            // pigeon 3 has "1605123003". For even ones this field is not filled.
            if (g % 2)
                r.zet(53, 10, los.addSecs(18000 + g).toString(QStringLiteral("ddMMHHmmss")));
            r.zet(88, 10, los.addDays(-1).toString(QStringLiteral("ddMMHHmmss")));
            voeg(r);
        }
    }
    // The closing line counts itself: 1 + 2,000 + 4,000 + 2,000 + 40,000 lines stand before it, so
    // it holds "048002".
    udp::UdpRegel slot(QString::fromUtf16(udp::kControleCode), udp::kControleLengte);
    slot.zet(4, 6, nul(regels.size() + 1, 6));
    // Six control figures of 15 characters each, starting at 10, 25, 40, 55, 70 and 85. Family
    // "40" is used twice, the second time with 35 as last argument instead of 0. They are computed
    // before the closing line is added, so they cover only the lines above it.
    const char *families[] = {"0000", "10", "20", "30", "40", "40"};
    for (int i = 0; i < 6; ++i)
        slot.zet(10 + 15 * i, 15, udp::kontrolegetal(regels, families[i], i == 5 ? 35 : 0));
    voeg(slot);
    QByteArray uit;
    for (const QByteArray &r : regels)
        uit += r + "\r\n";
    return uit;
}

} // namespace

// Builds the race file in a temporary folder, times a bare read with a check of each line, then
// times udpinlezen() reading the same file into five empty stores and prints the second as a
// multiple of the first.
int main(int argc, char **argv)
{
    qor::pinSystemTimeZone();   // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir map;
    const QDateTime los(QDate(2026, 5, 16), QTime(7, 30));
    const QString pad = map.filePath("WA262466.UDP");
    {
        // The block ends the life of this QFile, which closes it, so all bytes are written out
        // before the file is opened for reading.
        QFile f(pad);
        if (!f.open(QIODevice::WriteOnly) || f.write(racebestand(los)) < 0) {
            std::printf("the file could not be written\n");
            return 1;
        }
    }
    RecordStore vspoule, duif, klok, lid, hok;
    if (!createStore(vspoule, map.filePath("poulen"), PouleRecord()) || !createStore(duif, map.filePath("duiven"), DuifRecord())
        || !createStore(klok, map.filePath("klokken"), KlokRecord()) || !createStore(lid, map.filePath("lid"), LidRecord())
        || !createStore(hok, map.filePath("hok"), HokringRecord())) {
        std::printf("stores could not be made\n");
        return 1;
    }

    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = f.readAll();
    f.close();
    int goed = 0;
    const QList<QByteArray> regels = udp::udpregels(bytes);
    // A line counts as verified when its last 8 characters are the check code of the rest.
    for (const QByteArray &r : regels)
        goed += udp::crc32hex(r.left(r.size() - 8)) == QLatin1String(r.right(8));
    const double crc = double(t.nsecsElapsed()) / 1e6, crcCpu = cpuMs() - cpu;

    racefile::LeesInvoer in;
    in.bestand = pad;
    in.bestandsnaam = QStringLiteral("WA262466.UDP");
    in.organisatie = QStringLiteral("A01-NPO");
    // Goes with the organisation "A01-NPO" and the sheets written with level "01".
    in.niveau = 1;
    in.poulesysteem.poulenaam[1] = QStringLiteral("INLEG");
    in.poulesysteem.poulenaam[2] = QStringLiteral("POULE");
    in.wedvlucht = QStringLiteral("Bench-Orleans");
    in.wedvluchtcode = QStringLiteral("A26");
    in.losdatum = los;
    in.race.losdatum = los;
    // A fixed distance whatever the argument, so no distance calculation enters the timing.
    in.afstand = [](const QString &) { return 500000.0; };
    in.stil = true;
    // Both folders lie inside the temporary folder and disappear with it.
    in.werkmap = map.filePath("werk");
    in.transmitmap = map.filePath("transmit");
    racefile::Leeslijsten lijsten;
    racefile::LeesKoppeling k;
    // Captures the timer and the CPU start by reference, so the restart below sets the zero point
    // of the printed steps.
    k.status = [&t, &cpu](const QString &tekst) {
        std::printf("  %8.1f ms (CPU %8.1f ms)  %s\n", double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu, qPrintable(tekst));
    };
    t.restart();
    cpu = cpuMs();
    // The stores go in by position, so keep this order.
    const racefile::LeesUitkomst u = racefile::udpinlezen({vspoule, duif, klok, lid, hok}, in, lijsten, k);
    const double lezen = double(t.nsecsElapsed()) / 1e6, lezenCpu = cpuMs() - cpu;
    if (!u.gelukt()) {
        std::printf("the file was not read: %s\n", qPrintable(u.fout));
        return 1;
    }
    std::printf("lines %d (%d verified), bytes %lld\n", int(regels.size()), goed, qint64(bytes.size()));
    std::printf("stored: members %d, sheets %d, clocks %d, pigeons %d, loft rings %d\n", u.leden, u.poulestaten,
                u.klokken, u.duiven, u.hokringen);
    std::printf("read the bytes and check every line: %.1f ms (CPU %.1f ms)\n", crc, crcCpu);
    // A reading of 400 ms against 100 ms for the bare check prints 4.0x.
    std::printf("read the file into the race stores: %.1f ms (%.1fx; CPU %.1f ms, %.1fx)\n", lezen, lezen / crc,
                lezenCpu, lezenCpu / crcCpu);
    return 0;
}
