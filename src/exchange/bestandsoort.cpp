/*
 * Sorts exchange files by the record codes at the start of their first few non-empty lines and
 * uses that to cut a folder listing down to race files. Wedvlucht is the fallback, also for a file
 * that is empty or cannot be opened, so such a file stays in the listing.
 */
#include "exchange/bestandsoort.h"

#include "exchange/wvlubestand.h"

#include <QDir>
#include <QFile>

namespace qor::racefile {

namespace {

// The first lines are enough: every kind shows its own codes at once.
constexpr int kRegels = 4;

} // namespace

Bestandsoort bestandsoort(const QString &pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return Bestandsoort::Wedvlucht;
    QList<QByteArray> regels;
    while (regels.size() < kRegels && !f.atEnd()) {
        // A longer line arrives in pieces of at most 4096 bytes, each counted as a line.
        QByteArray r = f.readLine(4096);
        while (r.endsWith('\n') || r.endsWith('\r'))
            r.chop(1);
        if (!r.isEmpty())
            regels << r;
    }
    if (regels.isEmpty())
        return Bestandsoort::Wedvlucht;
    const QByteArray &eerste = regels.first();
    if (eerste.startsWith("106"))
        return Bestandsoort::Leden;
    if (eerste.startsWith("407") || eerste.startsWith("807"))
        return Bestandsoort::Hokringen;
    if (eerste.startsWith("00005") && eerste.size() == wvlu::kRegelLengte)
        return Bestandsoort::Programma;
    // Result codes may also stand below the first line, so every line kept is searched.
    for (const QByteArray &r : std::as_const(regels))
        if (r.startsWith("501") || r.startsWith("702C0201") || r.startsWith("903"))
            return Bestandsoort::Uitslag;
    return Bestandsoort::Wedvlucht;
}

QStringList racebestanden(const QString &map)
{
    const QDir d(map);
    QStringList namen;
    for (const QString &naam : d.entryList({QStringLiteral("*.UDP")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (bestandsoort(d.filePath(naam)) == Bestandsoort::Wedvlucht)
            namen << naam;
    return namen;
}

} // namespace qor::racefile
