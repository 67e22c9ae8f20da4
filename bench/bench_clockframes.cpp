// Decoding the answer frames of a clock read-out against the time the same
// bytes take on the wire: 100,000 pigeon frames (addressed frames of 24 data
// bytes) taken apart and checked, compared with their transfer at 19,200 baud
// (8 data bits, parity and one stop bit: 11 bits a byte).
// Usage: bench_clockframes [frames]

#include "platform/clock.h"
#include "clocks/frames.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace qor::clocks;

int main(int argc, char **argv)
{
    qor::pinSystemTimeZone();   // as the program does at start
    QCoreApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    QByteArray stroom;
    for (int i = 0; i < frames; ++i) {
        QByteArray data(24, '\0');
        for (int j = 0; j < data.size(); ++j)
            data[j] = char((i * 31 + j * 7) & 0xFF);
        stroom += Adresframe{'l', 'U', 'D', data}.bytes();
    }

    QElapsedTimer t;
    t.start();
    qsizetype pos = 0;
    int gelezen = 0, fout = 0;
    quint64 som = 0;
    while (pos < stroom.size()) {
        const auto p = leesAdresframe(QByteArray::fromRawData(stroom.constData() + pos, stroom.size() - pos));
        if (!p)
            break;
        ++gelezen;
        fout += p->checkGoed ? 0 : 1;
        som += quint8(p->frame.data.at(1));
        pos += p->lengte;
    }
    const double decodeerMs = double(t.nsecsElapsed()) / 1e6;
    const double draadMs = double(stroom.size()) * 11.0 / 19200.0 * 1000.0;
    std::printf("frames %d (%d checks wrong), %lld bytes, checksum %llu\n", gelezen, fout,
                static_cast<long long>(stroom.size()), static_cast<unsigned long long>(som));
    std::printf("decoding %.1f ms, on the wire at 19,200 baud %.0f ms, ratio 1 : %.0f\n", decodeerMs, draadMs,
                draadMs / std::max(decodeerMs, 0.001));
    return gelezen == frames && fout == 0 ? 0 : 1;
}
