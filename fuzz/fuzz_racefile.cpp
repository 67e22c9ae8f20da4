// A race exchange file of a basketing station read into the race stores.
// The input's lines are sealed with their check codes and given a trailer
// that matches them, so that the passes that store the lines see whatever
// the fields hold; an input used as it stands is checked as well. A refused
// file must change no store; a read one must leave every store usable.
#include "core/records.h"
#include "core/recordstore.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace qor;
using namespace qor::racefile;

struct Stores {
    QTemporaryDir map;
    RecordStore vspoule, duif, klok, lid, hok;
    Stores()
    {
        const bool ok = createStore(vspoule, map.filePath("race_poulen"), PouleRecord())
                        && createStore(duif, map.filePath("race_duiven"), DuifRecord())
                        && createStore(klok, map.filePath("race_klokken"), KlokRecord())
                        && createStore(lid, map.filePath("lid"), LidRecord())
                        && createStore(hok, map.filePath("hokringen"), HokringRecord());
        if (!ok)
            std::abort();
    }
    QList<int> aantallen() const
    {
        return {vspoule.recordCount(), duif.recordCount(), klok.recordCount(), lid.recordCount(), hok.recordCount()};
    }
};

// Every line but the Ladies-L and trailer lines sealed, and a trailer of
// exactly these lines.
QByteArray verzegeld(const QByteArray &bytes)
{
    QList<QByteArray> regels;
    for (const QByteArray &r : udp::udpregels(bytes)) {
        if (r.isEmpty() || r.startsWith("90"))
            continue;
        if (r.startsWith("80")) {
            regels << r;
            continue;
        }
        QByteArray s = r.size() < 8 ? r + QByteArray(8, '0') : r;
        s.replace(s.size() - 8, 8, udp::crc32hex(s.left(s.size() - 8)).toLatin1());
        regels << s;
    }
    QByteArray slot(170, '0');
    slot.replace(0, 3, "904");
    slot.replace(3, 6, QByteArray::number(regels.size() + 1).rightJustified(6, '0'));
    const char *families[] = {"0000", "10", "20", "30", "40", "40"};
    for (int i = 0; i < 6; ++i)
        slot.replace(9 + 15 * i, 15,
                     QByteArray::number(udp::kontrolesom(regels, families[i], i == 5 ? 35 : 0)).rightJustified(15, '0'));
    slot.replace(162, 8, udp::crc32hex(slot.left(162)).toLatin1());
    regels << slot;
    QByteArray uit;
    for (const QByteArray &r : regels)
        uit += r + "\r\n";
    return uit;
}

void lees(Stores &s, const QByteArray &bytes)
{
    QFile f(s.map.filePath("WA25.UDP"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    f.close();
    LeesInvoer in;
    in.bestand = f.fileName();
    in.bestandsnaam = QStringLiteral("WA25.UDP");
    in.organisatie = QStringLiteral("R05-AFD");
    in.niveau = 7;
    in.poulesysteem.poulenaam[1] = QStringLiteral("INLEG");
    in.poulesysteem.poulenaam[2] = QStringLiteral("POULE");
    in.poulesysteem.poulenaam[36] = QStringLiteral("Z");
    in.wedvlucht = QStringLiteral("Fuzz");
    in.wedvluchtcode = QStringLiteral("N25");
    in.losdatum = QDateTime(QDate(2025, 5, 17), QTime(7, 15));
    in.race.losdatum = in.losdatum;
    in.afstand = [](const QString &) { return 500000.0; };
    in.stil = true;
    in.aantalgezet = true;
    in.samenvoegen = true;
    in.nietopzondag = true;
    in.ladiesvlucht = bytes.size() % 2 == 0;
    in.werkmap = s.map.filePath("werk");
    in.transmitmap = s.map.filePath("transmit");
    Leeslijsten lijsten;
    lijsten.overschrijven = true;
    const QList<int> voor = s.aantallen();
    const LeesUitkomst u = udpinlezen({s.vspoule, s.duif, s.klok, s.lid, s.hok}, in, lijsten, {});
    if (u.soort != LeesUitkomst::Gelezen && s.aantallen() != voor)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Stores stores;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)controleerBestand(bytes);
    lees(stores, bytes);
    lees(stores, verzegeld(bytes));
    return 0;
}
