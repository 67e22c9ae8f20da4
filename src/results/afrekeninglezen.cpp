/*
 * Turns a settlement text into ledger rows in a grid that the caller owns, and keeps a text log
 * beside it. The reader first searches the whole text for the race it names, then goes through the
 * lines once more, carrying the latest settlement number down to the member lines below it. Race,
 * member and number form the key that decides whether a line becomes a new row. Reading and
 * removing change only the grid in memory, and neither writes the log: that takes a separate call.
 */
#include "results/afrekeninglezen.h"

#include "basketing/uitbetalen.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/recordstore.h"
#include "platform/codec.h"
#include "platform/foutmeldingen.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qor::afrekening {

QString wedvluchtUitAfrekening(const QStringList &regels)
{
    static const QRegularExpression racelijn(QStringLiteral(", wedvlucht: (.*), gelost: "));
    for (const QString &r : regels)
        if (const auto m = racelijn.match(r); m.hasMatch())
            return m.captured(1).trimmed();
    return QString();
}

QString sleutel(const QString &lidnr, const QString &wedvlucht, const QString &nummer)
{
    return lidnr + QLatin1Char('-') + wedvlucht + QLatin1Char('-') + nummer;
}

Leesverslag inlezen(Grid &g, const QString &pad, RecordStore &leden, const QString &wedvluchtnaam,
                    const QString &organisatie)
{
    Leesverslag verslag;
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return verslag;
    const QStringList regels = codec::splitLines(f.readAll());
    verslag.gelezen = true;
    const QString genoemd = wedvluchtUitAfrekening(regels);
    const QString sleutelvlucht = genoemd.isEmpty() ? wedvluchtnaam : genoemd;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    QString nummer;
    for (const QString &regel : regels) {
        // The word has 10 letters, so i + 12 skips two more characters: found at position 0, it
        // gives positions 12 to 20. Blanks within those nine stay part of the key.
        if (const int i = regel.indexOf(QStringLiteral("AFREKENING")); i >= 0)
            nummer = regel.mid(i + 12, 9);
        const QString lidnr = regel.left(8);
        // A line shorter than 8 characters or with a blank at either end of the number drops out
        // before the seek. The number is then compared with the record itself, because the name
        // below is taken from that record.
        if (lidnr.trimmed().size() != 8 || leden.seek(lidnr) != 0
            || leden.text(QStringLiteral("NPO-lidnr")).trimmed() != lidnr)
            continue;
        const QString geld = regel.mid(95, 12);
        // What the statement pays out, in whole cents: less than a cent is no prize money.
        if (values::centen(geld) <= 0)
            continue;
        const QString k = sleutel(lidnr, sleutelvlucht, nummer);
        // Rows added earlier in this run are searched too, so a second line with the same key
        // counts as known.
        if (g.findRow(k, uitbetalen::Sleutel) >= 0) {
            ++verslag.alBekend;
            continue;
        }
        const int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, uitbetalen::Lidnummer, lidnr);
        g.setTextMatrix(r, uitbetalen::Naam, naamopuitslag(leden).trimmed());
        g.setTextMatrix(r, uitbetalen::Wedvlucht, wedvluchtnaam);
        g.setTextMatrix(r, uitbetalen::Organisatie, organisatie);
        g.setTextMatrix(r, uitbetalen::Prijzengeld, geld.trimmed());
        g.setTextMatrix(r, uitbetalen::Sleutel, k);
        ++verslag.toegevoegd;
    }
    return verslag;
}

int betaaldVerwijderen(Grid &g)
{
    int weg = 0;
    // From the bottom up, so that a removal does not shift rows still to be visited. Row 0 stays
    // even when the grid has no fixed rows.
    for (int r = g.rows() - 1; r >= g.fixedRows() && r >= 1; --r)
        if (!g.textMatrix(r, uitbetalen::Uitbetaald).trimmed().isEmpty()) {
            g.removeItem(r);
            ++weg;
        }
    return weg;
}

QString logpad()
{
    return paths::join(globals().programmapad, QStringLiteral("\\vluchten\\log-afrekening.txt"));
}

bool loggen(const QDateTime &moment, const QString &wedvluchtcode, const QString &organisatie, const QString &pad,
            QString *fout)
{
    const QString log = logpad();
    QDir().mkpath(QFileInfo(log).absolutePath());
    QByteArray inhoud;
    if (QFile f(log); f.exists()) {
        // An existing log that cannot be read stops here, since the save below would replace its
        // earlier lines with just the new one.
        if (!f.open(QIODevice::ReadOnly)) {
            if (fout)
                *fout = foutmelding::bestand(foutmelding::Bestandsactie::Lezen, f).tekst();
            return false;
        }
        inhoud = f.readAll();
    }
    const auto q = [](const QString &t) { return QLatin1Char('"') + t + QLatin1Char('"'); };
    const QString regel = QLatin1Char('#') + values::Format(moment, QStringLiteral("yyyy-mm-dd hh:nn:ss"))
                          + QStringLiteral("#,") + q(wedvluchtcode) + QLatin1Char(',') + q(organisatie)
                          + QLatin1Char(',') + q(pad);
    inhoud += codec::joinLines({regel});
    return saveFile(log, inhoud, fout);
}

} // namespace qor::afrekening
