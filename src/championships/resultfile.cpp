#include "championships/resultfile.h"

#include "exchange/udpline.h"
#include "platform/codec.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace qor::kampioen {

namespace {

// The text at 1-based positions van..tot of a line.
QString veld(const QString &regel, int van, int tot)
{
    return regel.mid(van - 1, tot - van + 1);
}

double getal(const QString &regel, int van, int tot)
{
    return values::Val(veld(regel, van, tot));
}

} // namespace

Uinlezing uBestandenLezen(const QString &map, const QString &org, Uteling teling)
{
    Uinlezing uit;
    // Only the federation result files: a folder also holds other files.
    QFileInfoList gekozen;
    for (const QFileInfo &f : QDir(map).entryInfoList(QDir::Files, QDir::Name))
        if (f.fileName().startsWith(QLatin1Char('U'), Qt::CaseInsensitive)
            && f.suffix().compare(QLatin1String("UDP"), Qt::CaseInsensitive) == 0)
            gekozen << f;
    uit.bestanden = int(gekozen.size());
    for (const QFileInfo &f : std::as_const(gekozen)) {
        QList<QByteArray> ruw;
        if (!udp::leesudpregels(f.absoluteFilePath(), ruw)) {
            uit.onleesbaar << QDir::toNativeSeparators(f.absoluteFilePath());
            continue;
        }
        int stap = 0;
        double top = 0, deel = 0;
        if (!ruw.isEmpty()) {
            const QString kop = codec::fromCp1252(ruw.first());
            const int duiven = kop.startsWith(QLatin1Char('0')) && kop.size() > 146 ? int(getal(kop, 141, 145)) : 0;
            const int prijzen = (duiven + 3) / 4;
            // Without a count of pigeons there are no steps to recompute by.
            if (prijzen > 0) {
                deel = 1000.0 / prijzen;
                top = 1000.0 + deel;
                stap = 1;
            }
        }
        for (int n = 0; n < ruw.size(); ++n) {
            QString regel = codec::fromCp1252(ruw[n]);
            if (!regel.startsWith(QLatin1String("50")) || regel.mid(8, 1) != QLatin1String("1"))
                continue;
            qint16 fout = 0;
            udp::lijncontrolecode(regel, 1, fout);
            if (fout != 0) {
                uit.afgekeurd << QStringLiteral("%1, regel %2").arg(f.fileName()).arg(n + 1);
                continue;
            }
            PrRecord p;
            p.Centrum = veld(regel, 10, 13);
            p.Lliefh = veld(regel, 14, 21);
            p.Aantald = qint16(getal(regel, 22, 24));
            p.Jaar = qint16(getal(regel, 30, 31));
            p.Ring = qint32(getal(regel, 32, 41));
            p.Getekende = qint16(getal(regel, 42, 44));
            p.Nogeklokt = qint16(getal(regel, 45, 47));
            p.Afstand = qint32(getal(regel, 48, 54));
            p.Snelheid = getal(regel, 55, 61) / 1000.0 / 60.0;
            p.Ztijd = veld(regel, 66, 71);
            p.Bedrag = getal(regel, 79, 84) / 100.0;
            p.Afd = org.left(3);
            p.Zone = QStringLiteral("A");
            const float punten = float(getal(regel, 72, 78) / 1000.0);
            const qint16 prijs = qint16(getal(regel, 4, 8));
            p.PuntenZ = punten;
            p.PuntenV = punten;
            if (teling == Uteling::Herberekenen)
                p.PuntenC = stap ? float(std::max(0.0, std::round((top - deel * prijs) * 1000.0) / 1000.0)) : 0.0f;
            else
                p.PuntenC = punten;
            p.PrijsC = p.PrijsZ = p.PrijsV = prijs;
            uit.prijzen << p;
        }
        uit.laatste = QDir::toNativeSeparators(f.absoluteFilePath());
    }
    return uit;
}

} // namespace qor::kampioen
