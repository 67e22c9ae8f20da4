/*
 * Turns the club records of the store into quoted, comma-separated lines and reads such text back
 * into the store and the club table. Export walks the store and makes one line of each record.
 * Import first splits the bytes into one flat list of values, then checks the basket counts, and
 * only then stores the clubs inside one batch. The flat list knows no lines or fields, so a
 * value's place in its group of kClubVelden decides where it goes.
 */
#include "members/clubbestand.h"

#include "core/records.h"
#include "core/recordstore.h"
#include "platform/safefile.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>

namespace qor::members {

namespace {

// Field numbers start at 1, so in a group of values this field sits at offset kManden - 1.
constexpr int kManden = 10;

// A quote inside the value is doubled so that clubWaarden can tell it from the closing one: a"b is
// written as "a""b".
QString aanhalen(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

QString clubRegel(const RecordStore &ver)
{
    QStringList waarden;
    for (int i = 1; i <= kClubVelden; ++i) {
        if (i == kManden)
            waarden << QString::number(ver.field(i).toInt());
        else
            waarden << aanhalen(ver.field(i).toString().trimmed());
    }
    return waarden.join(QLatin1Char(','));
}

bool clubsExporteren(RecordStore &ver, const QString &pad, int *aantal)
{
    QStringList regels;
    // The walk leaves the store on this index and past its last record; a caller that needs its
    // old place must set it again.
    ver.setIndex(QStringLiteral("Vernr"));
    ver.moveFirst();
    while (!ver.eof()) {
        regels << clubRegel(ver);
        ver.moveNext();
    }
    // Set before the file is written, so the count is filled in even when the result is false.
    if (aantal)
        *aantal = regels.size();
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return saveLines(pad, regels);
}

// One pass with `i`, one value per turn. An empty value counts between two commas but not after
// the last one: a,,b gives three values and a, gives one. An empty last field must therefore be
// written as "".
QStringList clubWaarden(const QByteArray &bytes, bool *ok, QList<int> *regels)
{
    const QString t = codec::decodeText(bytes);
    QStringList waarden;
    bool goed = true;
    int i = 0;
    const int n = int(t.size());
    // Line of position i: counted from the line breaks passed so far.
    int regel = 1;
    int geteld = 0;
    // Counts on from the previous call, so positions must be asked for in rising order. CR LF
    // counts once, at its LF; a lone CR counts as well.
    auto regelVan = [&](int pos) {
        for (; geteld < pos; ++geteld)
            if (t[geteld] == QLatin1Char('\n') || (t[geteld] == QLatin1Char('\r') && (geteld + 1 >= n || t[geteld + 1] != QLatin1Char('\n'))))
                ++regel;
        return regel;
    };
    auto isScheiding = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (i < n) {
        // Blanks around a value do not count; an empty line is no value.
        while (i < n && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t')))
            ++i;
        if (i < n && (t[i] == QLatin1Char('\r') || t[i] == QLatin1Char('\n'))) {
            ++i;
            continue;
        }
        if (i >= n)
            break;
        // Added before the value is read, which keeps one line number per value at the same index.
        if (regels)
            regels->append(regelVan(i));
        QString w;
        if (t[i] == QLatin1Char('"')) {
            ++i;
            bool dicht = false;
            while (i < n) {
                if (t[i] == QLatin1Char('"')) {
                    if (i + 1 < n && t[i + 1] == QLatin1Char('"')) {
                        w += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    dicht = true;
                    break;
                }
                w += t[i++];
            }
            // An unclosed quote has taken in the rest of the text, so the values can no longer be
            // split reliably.
            if (!dicht)
                goed = false;
            // Text between the closing quote and the next separator is dropped: "ab"x gives ab.
            while (i < n && !isScheiding(t[i]))
                ++i;
        } else {
            while (i < n && !isScheiding(t[i]))
                w += t[i++];
            w = w.trimmed();
        }
        waarden << w;
        // Only a comma is consumed here. A line break is left to the top of the loop, so it never
        // adds an empty value.
        if (i < n && t[i] == QLatin1Char(','))
            ++i;
    }
    // No values at all also passes, so an empty file imports as zero clubs.
    if (waarden.size() % kClubVelden != 0)
        goed = false;
    if (ok)
        *ok = goed;
    return waarden;
}

ClubImport clubsImporteren(const QByteArray &bytes, RecordStore &ver, Grid *tabel)
{
    StoreBatch batch;   // bulk work: one commit at the end
    ClubImport res;
    bool ok = false;
    QList<int> regels;
    const QStringList waarden = clubWaarden(bytes, &ok, &regels);
    if (!ok)
        return res;
    // Every number is checked before anything is stored.
    QList<qint64> manden;
    for (int b = 0; b + kClubVelden <= waarden.size(); b += kClubVelden) {
        qint64 m = 0;
        // For the second club b is 16 and its basket count is at index 25.
        const QString w = waarden.at(b + kManden - 1);
        if (!values::wholeNumber(w, 0, 32767, &m))
            res.fouten << QStringLiteral("Regel %1: aantal manden \"%2\" is geen geldig getal.")
                              .arg(regels.value(b)).arg(w.left(20));
        // Added for a bad number too, so that entry b / kClubVelden stays the one of club b; the
        // loop goes on to collect all errors.
        manden << m;
    }
    if (!res.fouten.isEmpty())
        return res;
    ver.setIndex(QStringLiteral("Vernr"));
    for (int b = 0; b + kClubVelden <= waarden.size(); b += kClubVelden) {
        const QString vernr = waarden.at(b).trimmed();
        ver.setIndex(QStringLiteral("Vernr"));
        if (ver.seek(vernr) == 0) {
            ++res.bijgewerkt;
        } else {
            ver.addNew();
            ++res.nieuw;
        }
        for (int i = 1; i <= kClubVelden; ++i) {
            const QString w = waarden.at(b + i - 1);
            if (i == kManden)
                ver.setField(i, int(manden.at(b / kClubVelden)));
            else
                ver.setField(i, w);
        }
        if (!ver.update()) {
            res.opslagfout = ver.lastError();
            return res;   // the batch is rolled back
        }
        if (tabel) {
            int r = tabel->findRow(ver.field(verveld("Vernr")).toString(), 1);
            if (r < 0) {
                r = tabel->rows();
                tabel->setRows(r + 1);
            }
            // The row is filled from the record rather than from the file's text, up to the last
            // field or the last table column, whichever comes first.
            for (int i = 0; i <= ver.fieldCount() && i < tabel->cols(); ++i)
                tabel->setTextMatrix(r, i, ver.field(i).toString());
        }
    }
    if (!batch.commit()) {
        res.opslagfout = batch.error();
        return res;
    }
    res.gelukt = true;
    return res;
}

} // namespace qor::members
