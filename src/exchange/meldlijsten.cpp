/*
 * Turns the ranked report table into lines of fixed-width text and saves such lines to a file.
 * Both list builders walk the rows in table order, leave out the tallied ones and write the speed
 * through the same helper. The report list also has the station table recounted halfway and then
 * prints it from the cells just filled, so that table is changed by building the list. The short
 * list only reads its input. Building and saving are separate steps: the builders return lines,
 * and the caller passes them on with a path.
 */
#include "exchange/meldlijsten.h"

#include "exchange/meldpost.h"
#include "exchange/meldregel.h"
#include "platform/codec.h"
#include "platform/foutmeldingen.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QHash>
#include <QSaveFile>

#include <algorithm>

namespace qor::meldlijst {

namespace {

using namespace meldpost;
using values::Format;
using values::padLeftWhole;
using values::padRightWhole;

// Marks the closing row of the station table; a row with this text in its first column is taken
// for an old total and removed at the next count.
const QString kTotaal = QStringLiteral("Totaal");


// An invalid time gives an empty text, so the night line keeps its labels with nothing behind
// them. In these patterns "mm" is the month and "nn" the minutes.
QString moment(const QDateTime &t)
{
    return t.isValid() ? Format(t, QStringLiteral("dd-mm-yyyy hh:nn:ss")) : QString();
}

QString gelost(const QDateTime &losdatum)
{
    return Format(losdatum, QStringLiteral("dd/mm/yy hh:nn")) + QStringLiteral(" uur");
}

QString coordinatenregel(const Gegevens &g)
{
    return QStringLiteral("  Coordinaten losplaats, Noord = ") + g.noord + QStringLiteral(", Oost = ") + g.oost;
}

QString bijgewerkt(const QDateTime &nu)
{
    return QStringLiteral("  Laatste update: ") + Format(nu, QStringLiteral("dd/mmm hh:nn:ss")) + QStringLiteral(" uur.");
}

QString nachtregel(const Gegevens &g)
{
    return QStringLiteral("Start NT: ") + moment(g.ntStart) + QStringLiteral(", einde NT: ") + moment(g.ntEinde);
}

// Tallied rows are left out of both lists, yet stationsTellen does count them.
bool geturfd(const Grid &t, int r)
{
    return t.cellChecked(r, Turven) == CellCheck::Checked;
}

QString getal(const QString &tekst, const char *patroon)
{
    return Format(values::Val(tekst), QString::fromLatin1(patroon));
}

// With nothing set the result is 0.0 instead of a division by zero; 25 reported of 200 set gives
// 12.5.
QString percentage(double gemeld, double gezet)
{
    return Format(gezet > 0 ? gemeld * 100.0 / gezet : 0.0, QStringLiteral("###0.0"));
}

} // namespace

// A negative speed is only a marker here: its size is not used, and the clock time is worked out
// from the distance and the clocking. Example: released 07:00:00, clocked 10:00:00, 20000 m beyond
// the base distance. The flight of 10800 s plus 20000 / 13.333 = 1500 s makes 12300 s after the
// release, so "T102500".
QString snelheidstekst(double snelheid, const QString &constatage, const QString &afstand, const Gegevens &g)
{
    if (snelheid >= 0)
        return Format(snelheid, meldpost::snelheidspatroon(g.welkeSnelheid));
    // The moment at which the minimum speed would have been made: the flight
    // time plus the extra distance at 800 m/min.
    const QDateTime c = meldregel::tijdstip(constatage);
    // Without a valid clocking or release time the flight counts as 0 seconds, and only the extra
    // distance is added to the release.
    const double vlucht = c.isValid() && g.losdatum.isValid() ? double(g.losdatum.secsTo(c)) : 0.0;
    // The divisor is 800 m/min in metres per second (800 / 60), so the quotient is in seconds,
    // kept to one decimal. A distance below the base distance makes it negative and the time
    // earlier.
    const double extra = values::roundHalfEven((values::roundHalfEven(values::Val(afstand), 2) - g.basisafstand)
                                                   / 13.333333333333334,
                                               1);
    const QDateTime t = g.losdatum.addSecs(qint64(values::roundHalfEven(vlucht + extra)));
    return QStringLiteral("T") + Format(t, QStringLiteral("hhnnss"));
}

// Can be run again on the same table: the old total goes and the counts start from zero, while
// stations appended earlier keep their row. Row 0 is the heading and is left alone. The removal
// runs from the bottom up, so that taking out a row does not shift the ones still to be looked at.
void stationsTellen(const Grid &tabel, Grid &gezet)
{
    // The total is made again at the end; it never counts itself.
    for (int r = gezet.rows() - 1; r >= 1; --r)
        if (gezet.textMatrix(r, 0).trimmed() == kTotaal)
            gezet.removeItem(r);
    for (int r = 1; r < gezet.rows(); ++r) {
        gezet.setTextMatrix(r, 2, QStringLiteral("0"));
        gezet.setTextMatrix(r, 3, QStringLiteral("0"));
    }
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r) {
        QString station = tabel.textMatrix(r, Lokaal);
        // Reports without a station are gathered under a row of three spaces.
        if (station.isEmpty())
            station = QStringLiteral("   ");
        int s = gezet.findRow(station, 0, 1);
        if (s < 0) {
            s = gezet.rows();
            gezet.setRows(s + 1);
            gezet.setTextMatrix(s, 0, station);
        }
        const double inleg = gezet.valueMatrix(s, 1);
        // Only a station with pigeons set gets a count. A row appended just above has no number
        // set, so its reports do not reach the total either.
        if (inleg > 0) {
            const double gemeld = gezet.valueMatrix(s, 2) + 1;
            gezet.setTextMatrix(s, 2, QString::number(qint64(gemeld)));
            gezet.setTextMatrix(s, 3, percentage(gemeld, inleg));
        }
    }
    // Sorting comes before the total row is added, otherwise "Totaal" would be sorted in among the
    // stations.
    gezet.sortRange(0, 1, gezet.rows() - 1, SortOrder::Ascending);
    double inleg = 0, gemeld = 0;
    for (int r = 1; r < gezet.rows(); ++r) {
        inleg += gezet.valueMatrix(r, 1);
        gemeld += gezet.valueMatrix(r, 2);
    }
    const int t = gezet.rows();
    gezet.setRows(t + 1);
    gezet.setTextMatrix(t, 0, kTotaal);
    gezet.setTextMatrix(t, 1, QString::number(qint64(inleg)));
    gezet.setTextMatrix(t, 2, QString::number(qint64(gemeld)));
    // Taken from the sums, not as the mean of the station percentages: 25 of 200 and 25 of 50 give
    // 50 of 250, so 20.0.
    gezet.setTextMatrix(t, 3, percentage(gemeld, inleg));
}

QStringList meldlijst(const Grid &tabel, Grid &gezet, const Gegevens &g)
{
    QStringList l;
    l << QStringLiteral("  QOR2015 Meldingen: ") + g.organisatie + QStringLiteral(", wedvlucht: ") + g.wedvlucht
             + QStringLiteral(", gelost: ") + gelost(g.losdatum);
    l << coordinatenregel(g);
    l << bijgewerkt(g.nu) + QLatin1Char(' ') + nachtregel(g);
    l << QStringLiteral("  ");
    l << QStringLiteral("  No  NPO-lidnr Naam                  Plaats               Afstand     J-Aluring   Dag  "
                        "Ruwe-tijd    ")
             + snelheidseenheid(g.welkeSnelheid) + QStringLiteral("  Mee Get.");
    l << QStringLiteral("  ") + QString(115, QLatin1Char('-'));

    const int laatste = tabel.rows() - 1;
    // The limit is a row number, not a number of printed lines: tallied rows that are skipped
    // below still use up places.
    const int tot = g.n >= 9999 ? laatste : std::min(laatste, g.n + 1);
    QHash<QString, int> getoond;   // the member's pigeons listed so far
    for (int r = tabel.fixedRows(); r <= tot; ++r) {
        if (geturfd(tabel, r))
            continue;
        const QString lid = tabel.textMatrix(r, Lidnr).trimmed();
        const int keer = ++getoond[lid];
        // A member's first listed pigeon shows the distance, later ones their sequence number (2,
        // 3, ...). The speed further on still gets the real distance from the table.
        const QString afstand = keer == 1 ? tabel.textMatrix(r, Afstand) : QStringLiteral("  ") + QString::number(keer);
        const QDateTime c = meldregel::tijdstip(tabel.textMatrix(r, Constatage));
        l << padLeftWhole(getal(tabel.textMatrix(r, Klassering), "###0"), 4) + QStringLiteral("  ")
                 + padLeftWhole(lid, 8) + QStringLiteral("  ") + padRightWhole(tabel.textMatrix(r, Naam).trimmed(), 21)
                 + QLatin1Char(' ') + padRightWhole(tabel.textMatrix(r, Woonplaats).trimmed(), 17)
                 + padLeftWhole(afstand, 11) + QStringLiteral("  ")
                 + padLeftWhole(tabel.textMatrix(r, Aluring).trimmed(), 12) + QStringLiteral("  ")
                 + padLeftWhole(c.isValid() ? Format(c, QStringLiteral("dd/mm hh:nn:ss")) : QString(), 15)
                 + padLeftWhole(snelheidstekst(tabel.valueMatrix(r, Snelheid), tabel.textMatrix(r, Constatage),
                                               tabel.textMatrix(r, Afstand), g),
                                10)
                 + padLeftWhole(getal(tabel.textMatrix(r, Mee), "####0"), 5)
                 + padLeftWhole(getal(tabel.textMatrix(r, Gett), "###0"), 5);
    }

    l << QString() << QString();
    // Must run before the station lines are made: it fills the counts they print and leaves
    // "Totaal" as the last row.
    stationsTellen(tabel, gezet);
    l << QStringLiteral("    Inkorflokaal Plaatsnaam             Duiven gezet      Duiven gemeld         %");
    l << QStringLiteral("    ") + QString(77, QLatin1Char('-'));
    for (int r = 1; r < gezet.rows(); ++r) {
        const QString station = gezet.textMatrix(r, 0);
        // The lookup may be unset, which leaves the place blank. It is also asked for "Totaal",
        // since the loop includes the closing row.
        const QString plaats = g.plaatsnaam ? g.plaatsnaam(station) : QString();
        // The cell holds formatted text, so a decimal comma is turned into a point before the
        // number is read back.
        const double pct = values::Val(QString(gezet.textMatrix(r, 3)).replace(QLatin1Char(','), QLatin1Char('.')));
        l << QStringLiteral("    ") + padRightWhole(station, 13) + padRightWhole(plaats, 22)
                 + padLeftWhole(gezet.textMatrix(r, 1), 13) + padLeftWhole(gezet.textMatrix(r, 2), 19)
                 + padLeftWhole(Format(values::roundHalfAway(pct, 1), QStringLiteral("###0.0")), 10);
    }
    const int t = gezet.rows() - 1;
    const double inleg = gezet.valueMatrix(t, 1), gemeld = gezet.valueMatrix(t, 2);
    // Needs both pigeons set and a prize ratio, as both end up as divisors. The percentage uses
    // the unrounded number of prizes: 203 set at 1 in 4 is 50.75, printed as 51, and 25 reported
    // then give 49.3.
    if (inleg > 0 && g.prijzen1op > 0) {
        const double prijzen = inleg / g.prijzen1op;
        l << QStringLiteral("    Aantal prijzen") + padLeftWhole(QString::number(qint64(values::roundHalfEven(prijzen))), 34)
                 + padLeftWhole(QString::number(qint64(gemeld)), 19)
                 + padLeftWhole(Format(gemeld / prijzen * 100.0, QStringLiteral("###0.0")), 10);
    }
    return l;
}

QStringList gsmlijst(const Grid &tabel, const Gegevens &g)
{
    QStringList l;
    l << QStringLiteral("  QOR2015 Meldingen: ") + g.organisatie;
    l << QStringLiteral("  Wedvlucht: ") + g.wedvlucht + QStringLiteral(", gelost: ") + gelost(g.losdatum);
    l << coordinatenregel(g);
    l << bijgewerkt(g.nu);
    l << QStringLiteral("  ") + nachtregel(g);
    l << QString();
    const QString kop = QStringLiteral("  No Naam                 Alu-ring Afstand Zuivere-tijd Snelheid Get Mee");
    l << kop << QString(kop.size(), QLatin1Char('-'));
    // A table shorter than the limit simply ends the list at its last row.
    const int tot = std::min(tabel.rows() - 1, g.n);
    for (int r = tabel.fixedRows(); r <= tot; ++r) {
        if (geturfd(tabel, r))
            continue;
        const QDateTime c = meldregel::tijdstip(tabel.textMatrix(r, Constatage));
        l << padLeftWhole(getal(tabel.textMatrix(r, Klassering), "###0"), 4) + QLatin1Char(' ')
                 + padRightWhole(tabel.textMatrix(r, Naam).trimmed().left(20), 20)
                 + padLeftWhole(tabel.textMatrix(r, Aluring).trimmed(), 9)
                 + padLeftWhole(tabel.textMatrix(r, Afstand), 8) + QLatin1Char(' ')
                 + padLeftWhole(c.isValid() ? Format(c, QStringLiteral("ddd hh:nn:ss")).toUpper() : QString(), 12)
                 + padLeftWhole(snelheidstekst(tabel.valueMatrix(r, Snelheid), tabel.textMatrix(r, Constatage),
                                               tabel.textMatrix(r, Afstand), g),
                                9)
                 + padLeftWhole(getal(tabel.textMatrix(r, Gett), "###0"), 4)
                 + padLeftWhole(getal(tabel.textMatrix(r, Mee), "###0"), 4);
    }
    l << QString() << QStringLiteral("Aan deze meldlijst kunnen geen rechten worden ontleend");
    return l;
}

QString gsmnaam(const QString &uploadnaam)
{
    // The suffix is matched in any case and put back as it was written: "LIJST.TXT" becomes
    // "LIJSTGSM.TXT".
    if (uploadnaam.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return uploadnaam.left(uploadnaam.size() - 4) + QStringLiteral("GSM") + uploadnaam.right(4);
    return uploadnaam + QStringLiteral("GSM");
}

bool schrijven(const QString &pad, const QStringList &regels, QString *fout)
{
    QSaveFile f(pad);
    const QByteArray inhoud = codec::joinLines(regels);
    // The target is replaced only by the commit, reached after a complete write; when an earlier
    // step fails, an existing file keeps its old content.
    if (f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size() && f.commit())
        return true;
    // The caller may pass null for `fout`. The message is made while `f` still exists, because it
    // is drawn from that file object.
    if (fout)
        *fout = foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, f).tekst();
    return false;
}

} // namespace qor::meldlijst
