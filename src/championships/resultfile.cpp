/*
 * Reads prizes from federation result files and puts them in the place of a race's own prize file.
 * uBestandenLezen turns the fixed-position lines into prize records and lists what it could not
 * use: unreadable files, lines that fail their control code and values out of range.
 * uPrijzenOvernemen then writes such records, after the user's consent and a copy of the existing
 * file. The two share no state; the caller carries the records from one to the other.
 */
#include "championships/resultfile.h"

#include "exchange/udpline.h"
#include "platform/checkednumber.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace qor::kampioen {

namespace {

// The text at 1-based positions van..tot of a line.
QString veld(const QString &regel, int van, int tot)
{
    // Positions 10 to 13 become mid(9, 4). A line that ends earlier gives a shorter or empty text.
    return regel.mid(van - 1, tot - van + 1);
}

double getal(const QString &regel, int van, int tot)
{
    return values::Val(veld(regel, van, tot));
}

// The whole number at positions van..tot when it lies within [min, max];
// otherwise `fout` names the field (the first that failed stays).
template<typename T>
T geheel(const QString &regel, int van, int tot, qint64 min, qint64 max, const char *naam, QString &fout)
{
    // The fraction is dropped before the range is tested, so 99.7 passes a maximum of 99. A value
    // out of range returns 0, and the caller has to look at fout to tell it from a real 0.
    qint64 v = 0;
    if (!values::wholeNumber(std::trunc(getal(regel, van, tot)), min, max, &v)) {
        if (fout.isEmpty())
            fout = QString::fromLatin1(naam);
        return T(0);
    }
    return T(v);
}

double reeel(const QString &regel, int van, int tot, double max, const char *naam, QString &fout)
{
    double v = 0;
    if (!values::realNumber(getal(regel, van, tot), 0, max, &v)) {
        if (fout.isEmpty())
            fout = QString::fromLatin1(naam);
        return 0;
    }
    return v;
}

QString buitenBereik(const QFileInfo &f, int regel, const QString &veldnaam)
{
    return QStringLiteral("%1, regel %2: %3 buiten bereik").arg(f.fileName()).arg(regel).arg(veldnaam);
}

} // namespace

Uinlezing uBestandenLezen(const QString &map, const QString &org, Uteling teling)
{
    // One bad file or line does not stop the reading: each is noted in its own list and the rest
    // goes on.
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
            QString fout;
            // A first line that does not start with "0", or is too short, gives a count of 0 and
            // is no error; a count out of range is one.
            const int duiven = kop.startsWith(QLatin1Char('0')) && kop.size() > 146
                ? geheel<int>(kop, 141, 145, 0, 99999, "aantal duiven", fout)
                : 0;
            // Without a sound heading the file's prizes cannot be placed.
            if (!fout.isEmpty()) {
                uit.buitenBereik << buitenBereik(f, 1, fout);
                continue;
            }
            // One prize for every four pigeons, rounded up: 10 pigeons give 13 / 4 = 3 prizes.
            const int prijzen = (duiven + 3) / 4;
            // Without a count of pigeons there are no steps to recompute by.
            if (prijzen > 0) {
                // With 3 prizes deel is 333.333 and top 1333.333, so prize 1 gets 1000 points,
                // prize 2 gets 666.667 and prize 3 gets 333.333.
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
            // Every number through its field's range: a line with one out
            // of range is not taken.
            QString buiten;
            PrRecord p;
            p.Centrum = veld(regel, 10, 13);
            p.Lliefh = veld(regel, 14, 21);
            p.Aantald = geheel<qint16>(regel, 22, 24, 0, 999, "aantal ingezet", buiten);
            p.Jaar = geheel<qint16>(regel, 30, 31, 0, 99, "ringjaar", buiten);
            p.Ring = geheel<qint32>(regel, 32, 41, 0, std::numeric_limits<qint32>::max(), "ringnummer", buiten);
            p.Getekende = geheel<qint16>(regel, 42, 44, 0, 999, "aangewezen", buiten);
            p.Nogeklokt = geheel<qint16>(regel, 45, 47, 0, 999, "volgorde", buiten);
            p.Afstand = geheel<qint32>(regel, 48, 54, 0, 9999999, "afstand", buiten);
            // 1200000 in the line becomes 1200 and then 20.
            p.Snelheid = reeel(regel, 55, 61, 9999999, "snelheid", buiten) / 1000.0 / 60.0;
            p.Ztijd = veld(regel, 66, 71);
            p.Bedrag = reeel(regel, 79, 84, 999999, "bedrag", buiten) / 100.0;
            // Afd comes from the organisation's code and Zone is fixed; neither is read from the
            // line.
            p.Afd = org.left(3);
            p.Zone = QStringLiteral("A");
            const float punten = float(reeel(regel, 72, 78, 9999999, "punten", buiten) / 1000.0);
            const qint16 prijs = geheel<qint16>(regel, 4, 8, 0, std::numeric_limits<qint16>::max(), "prijsnummer", buiten);
            // Tested after all fields are read; buiten then names the first one that failed, in
            // the order of the calls above.
            if (!buiten.isEmpty()) {
                uit.buitenBereik << buitenBereik(f, n + 1, buiten);
                continue;
            }
            p.PuntenZ = punten;
            p.PuntenV = punten;
            if (teling == Uteling::Herberekenen)
                p.PuntenC = stap ? float(std::max(0.0, std::round((top - deel * prijs) * 1000.0) / 1000.0)) : 0.0f;
            else
                p.PuntenC = punten;
            p.PrijsC = p.PrijsZ = p.PrijsV = prijs;
            uit.prijzen << p;
        }
        // Reached only by files that were read and had a usable heading, so laatste is the last of
        // those in name order.
        uit.laatste = QDir::toNativeSeparators(f.absoluteFilePath());
    }
    return uit;
}

Uovername uPrijzenOvernemen(const QString &uitslagnaam, const QString &org, const QList<PrRecord> &prijzen,
                            const std::function<bool(const QString &bestand, const QString &eigen)> &vervangen)
{
    Uovername uit;
    uit.bestand = prijzenbestand(uitslagnaam, org);
    const QString eigen = eigenPrijzenbestand(uitslagnaam, org);
    const QString bestaand = paths::existingNoCase(uit.bestand);
    if (QFileInfo::exists(bestaand)) {
        // Looked up before anything is copied. QFile::copy refuses an existing target, so a copy
        // kept from an earlier take-over has to skip that step; it also stays as it was, while the
        // current prize file may already hold taken-over prizes.
        const bool bewaard = QFileInfo::exists(paths::existingNoCase(eigen));
        // Without a question function the existing file is left alone, as if the user had refused.
        if (!vervangen || !vervangen(uit.bestand, eigen)) {
            uit.soort = Uovername::NietVervangen;
            return uit;
        }
        // The club's own result is kept before anything is written: a copy
        // that cannot be made stops the replacement.
        if (!bewaard && !QFile::copy(bestaand, eigen)) {
            uit.soort = Uovername::Mislukt;
            uit.fout = QStringLiteral("De eigen uitslag kon niet worden bewaard als ") + QDir::toNativeSeparators(eigen);
            return uit;
        }
        uit.eigen = eigen;
    }
    if (!prijzenbestandSchrijven(uitslagnaam, org, prijzen, &uit.fout))
        uit.soort = Uovername::Mislukt;
    return uit;
}

} // namespace qor::kampioen
