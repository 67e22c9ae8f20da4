/*
 * Turns the table of reported pigeons into text lists and writes a finished list to disk, together
 * with a copy under a name without blanks. sorteren puts the table in the order a list needs and
 * has to run first: regels prints rows as they stand, and lokalen counts a station's reports as
 * one unbroken run. regels makes every list but Lokalen, handing the teletext one on to teletekst;
 * lokalen works with a second table of pigeons set per station and updates it while counting. The
 * resulting lines go to schrijven, with a suffix such as achtervoegsel gives.
 */
#include "exchange/meldpostlijst.h"

#include "core/uitslagkoppen.h"
#include "exchange/meldpost.h"
#include "exchange/meldregel.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor::meldpostlijst {

namespace {

using values::padLeftWhole;
using values::padRightWhole;

// The first row of reports: two heading rows above it.
constexpr int kEersteRij = 2;
// As aantal this means no limit; leesInstellingen gives the same number when the setting is blank.
constexpr int kAlles = 9999;
constexpr int kTeletekstduiven = 10;
// Both the printed label and the text by which lokalen finds the total row again, so changing it
// would add a second total to a table that already has one.
const QString kTotaal = QStringLiteral("Totaal");

struct Kolommen {
    int klassering = meldpostkolom(QStringLiteral("klassering"));
    int lidnr = meldpostkolom(QStringLiteral("npo-lidnummer"));
    int naam = meldpostkolom(QStringLiteral("Naam"));
    int afstand = meldpostkolom(QStringLiteral("afstand"));
    int constatage = meldpostkolom(QStringLiteral("constatage"));
    int ring = meldpostkolom(QStringLiteral("Aluring"));
    int gummiband = meldpostkolom(QStringLiteral("Gummiband"));
    int vleugelmerk = meldpostkolom(QStringLiteral("vleugelmerk"));
    int snelheid = meldpostkolom(QStringLiteral("Snelheid"));
    int woonplaats = meldpostkolom(QStringLiteral("woonplaats"));
    int meldtijd = meldpostkolom(QStringLiteral("Meldtijd"));
    int lokaal = meldpostkolom(QStringLiteral("lokaal"));
};
const Kolommen &kol()
{
    // Built on first use and kept, so the headings are looked up once and not for every cell.
    static const Kolommen k;
    return k;
}

QString regelVan(QChar teken, int n)
{
    return QString(n, teken);
}

// The release moment of the headings; "/" and ":" as the program writes them.
QString gelost(const QDateTime &losdatum, const char *patroon)
{
    return losdatum.isValid() ? values::Format(losdatum, QString::fromLatin1(patroon)) : QString();
}

// The clocking time of a report: the time of the arrival moment as the
// table holds it, or the cell as it stands when it reads as no moment.
QString kloktijd(const QString &cel)
{
    const QDateTime moment = meldregel::tijdstip(cel);
    if (moment.isValid())
        return moment.toString(QStringLiteral("HH:mm:ss"));
    // Takes what follows the last blank, so a cell with an unreadable day before a good time still
    // shows that time.
    const QTime tijd = values::parseTime(cel.trimmed().section(QLatin1Char(' '), -1));
    return tijd.isValid() ? tijd.toString(QStringLiteral("HH:mm:ss")) : cel.trimmed();
}


QString telling(double v)
{
    // Rounded to one decimal before formatting, a half going to the even digit: 12.25 gives 12.2
    // and 12.75 gives 12.8. Format then has nothing left to round.
    return values::Format(values::roundHalfEven(v, 1), QStringLiteral("###0.0"));
}

} // namespace

QString snelheidstekst(double snelheid, int welkeSnelheid)
{
    return values::Format(snelheid, meldpost::snelheidspatroon(welkeSnelheid));
}

void sorteren(Grid &t, Lijst lijst)
{
    switch (lijst) {
    case Lijst::Zlu:
        t.sort(kol().meldtijd, SortOrder::Ascending);
        break;
    case Lijst::Snelheid:
    case Lijst::Teletekst:
        t.sort(kol().snelheid, SortOrder::Descending);
        // Only the two speed orders give new ranks. After a sort by report time or station the
        // rows keep their last number, and the Zlu list prints that one.
        for (int r = kEersteRij; r < t.rows(); ++r)
            t.setTextMatrix(r, kol().klassering, QString::number(r - 1));
        break;
    case Lijst::Lokalen:
        t.sort(kol().lokaal, SortOrder::Ascending);
        break;
    }
}

std::optional<QStringList> regels(const Grid &t, Lijst lijst, int startnummer, int aantal, const Kop &kop)
{
    const Kolommen &k = kol();
    const int laatste = t.rows() - 1;
    QStringList uit;
    if (lijst == Lijst::Teletekst) {
        // Start number and count play no part here: the first ten rows are taken, so the table
        // must be in speed order. A table without reports still gives the heading lines, where the
        // lists below give nullopt.
        QList<Teletekstduif> duiven;
        for (int r = kEersteRij; r <= laatste && duiven.size() < kTeletekstduiven; ++r)
            duiven.append({t.textMatrix(r, k.klassering), t.textMatrix(r, k.naam), t.textMatrix(r, k.woonplaats),
                           values::ValComma(t.textMatrix(r, k.snelheid))});
        return teletekst(duiven, kop);
    }
    if (lijst == Lijst::Lokalen)
        return std::nullopt;

    const bool zlu = lijst == Lijst::Zlu;
    // Start number 1 is row 2, so 5 starts at row 6. A start of 0 would land on a heading row and
    // one past the end on no row; both give nullopt, as does a table without reports.
    const int eerste = zlu ? startnummer + 1 : kEersteRij;
    if (eerste < kEersteRij || eerste > laatste)
        return std::nullopt;
    // The box counts from the top of the table: with the list starting at the
    // first report it names the last row; a later start lists to the end.
    int tot = laatste;
    // With 30 rows the last is row 29; aantal 10 then makes tot 10, which prints rows 2 to 10.
    if (aantal != kAlles && eerste == kEersteRij)
        tot = std::min(aantal, laatste);

    uit << QStringLiteral("  Meldingen: ") + kop.organisatie.trimmed() + QStringLiteral(", wedvlucht: ")
               + kop.wedvlucht.trimmed() + QStringLiteral(", gelost: ") + gelost(kop.losdatum, "dd/MM/yy HH:mm uur")
        << QStringLiteral("  ");
    const QString kop12 =
        QStringLiteral("  No  NPO-lidnr Naam                    Plaats                 Afstand  ruwe-tijd    ");
    // The dashes are as long as the row built below: 4+2+8+2+24+17+13+3+8+10 makes 91, and the
    // four extra Zlu columns with their gaps add 36 for 127. A changed width has to be carried
    // over to here.
    if (zlu)
        uit << kop12 + QStringLiteral(" snelh    voetring  2eband    merk  lokaal") << regelVan(QLatin1Char('-'), 127);
    else
        uit << kop12 + meldpost::snelheidseenheid(kop.welkeSnelheid) << regelVan(QLatin1Char('-'), 91);
    for (int r = eerste; r <= tot; ++r) {
        QString s = padLeftWhole(values::Format(values::Val(t.textMatrix(r, k.klassering)), QStringLiteral("###0")), 4)
            + QStringLiteral("  ") + padLeftWhole(t.textMatrix(r, k.lidnr).trimmed(), 8) + QStringLiteral("  ")
            + padRightWhole(t.textMatrix(r, k.naam).trimmed(), 24)
            + padRightWhole(t.textMatrix(r, k.woonplaats).trimmed(), 17)
            + padLeftWhole(t.textMatrix(r, k.afstand), 13) + QStringLiteral("   ")
            + padLeftWhole(kloktijd(t.textMatrix(r, k.constatage)), 8)
            + padLeftWhole(snelheidstekst(values::ValComma(t.textMatrix(r, k.snelheid)), kop.welkeSnelheid), 10);
        if (zlu)
            s += QStringLiteral("  ") + padLeftWhole(t.textMatrix(r, k.ring), 10) + QStringLiteral("  ")
                + padLeftWhole(t.textMatrix(r, k.gummiband), 6) + QStringLiteral("  ")
                + padLeftWhole(t.textMatrix(r, k.vleugelmerk), 6) + QStringLiteral("  ")
                + padLeftWhole(t.textMatrix(r, k.lokaal), 6);
        uit << s;
    }
    return uit;
}

// In gezet column 0 holds the station, 1 the pigeons set, 2 the reports and 3 the percentage. The
// first two are input, the others are filled in here and stay in the caller's table.
QStringList lokalen(const Grid &t, Grid &gezet, const Kop &kop)
{
    const int lokaal = kol().lokaal;
    if (gezet.cols() < 4)
        gezet.setCols(4);
    int totaalrij = gezet.findRow(kTotaal, 0);
    if (totaalrij < 0) {
        totaalrij = gezet.rows();
        gezet.setRows(totaalrij + 1);
        gezet.setTextMatrix(totaalrij, 0, kTotaal);
    }
    // Every station is counted afresh, so that a station whose reports were
    // removed since the last list does not keep its old count.
    for (int r = 1; r < gezet.rows(); ++r)
        if (r != totaalrij)
            gezet.setTextMatrix(r, 2, QStringLiteral("0"));
    // t must be sorted by station. The count is set, not added, so with A, A, B, A the second run
    // of A would overwrite 2 with 1. The inner loop takes at least one row, a blank station
    // included, so the outer loop always moves on.
    for (int r = kEersteRij; r < t.rows();) {
        const QString station = t.textMatrix(r, lokaal);
        int groep = 0;
        while (r < t.rows() && t.textMatrix(r, lokaal) == station) {
            ++groep;
            ++r;
        }
        int rij = gezet.findRow(station, 0);
        if (rij < 0 || rij == totaalrij) {
            // A station without pool sheets goes in above the total.
            gezet.addItem(station, totaalrij);
            // With the total in row 5 the new station takes row 5 and the total moves to 6, so the
            // old value is used before it is raised. Later code relies on totaalrij still pointing
            // at the total.
            rij = totaalrij++;
        }
        gezet.setTextMatrix(rij, 2, QString::number(groep));
    }
    // A station without pigeons set keeps the percentage it had.
    double somGezet = 0, somGemeld = 0;
    for (int r = 1; r < gezet.rows(); ++r) {
        if (r == totaalrij)
            continue;
        // 12 reports on 80 pigeons set give 15.0. Stations without pigeons set are not divided,
        // but their reports do count in the total.
        const double gezetAantal = values::Val(gezet.textMatrix(r, 1));
        const double gemeld = values::Val(gezet.textMatrix(r, 2));
        if (gezetAantal > 0)
            gezet.setTextMatrix(r, 3, telling(gemeld * 100.0 / gezetAantal));
        somGezet += gezetAantal;
        somGemeld += gemeld;
    }
    gezet.setTextMatrix(totaalrij, 1, values::CStr(somGezet));
    gezet.setTextMatrix(totaalrij, 2, values::CStr(somGemeld));
    if (somGezet > 0)
        gezet.setTextMatrix(totaalrij, 3,
                            values::Format(values::roundHalfEven(somGemeld * 100.0 / somGezet), QStringLiteral("###0.0")));

    QStringList uit;
    uit << QStringLiteral("  Meldingen: ") + kop.organisatie.trimmed() + QStringLiteral(", wedvlucht: ")
               + kop.wedvlucht.trimmed() + QStringLiteral(", gelost: ") + gelost(kop.losdatum, "dd/MM/yy HH:mm uur")
        << QStringLiteral("  ")
        << QStringLiteral("  NPO-Inkorflokaal       Duiven gezet      Duiven gemeld         %")
        << regelVan(QLatin1Char('-'), 66);
    // The total row is printed where it stands among the others. The widths 18, 19, 19 and 10 add
    // up to the 66 dashes above.
    for (int r = 1; r < gezet.rows(); ++r)
        uit << padLeftWhole(gezet.textMatrix(r, 0), 18) + padLeftWhole(gezet.textMatrix(r, 1), 19)
                   + padLeftWhole(gezet.textMatrix(r, 2), 19)
                   + padLeftWhole(telling(values::ValComma(gezet.textMatrix(r, 3))), 10);
    return uit;
}

QStringList teletekst(const QList<Teletekstduif> &duiven, const Kop &kop)
{
    QStringList uit;
    uit << QStringLiteral(" Teletext-meldingen: ") + kop.organisatie.trimmed()
        << QStringLiteral(" Wedvlucht: ") + kop.wedvlucht.trimmed() + QStringLiteral(", gelost: ")
               + gelost(kop.losdatum, "dd/MM HH:mm uur")
        // The heading names the unit the speeds are printed in.
        << QStringLiteral("  ")
        << QStringLiteral(" No Naam                Plaats          ") + meldpost::snelheidseenheid(kop.welkeSnelheid).trimmed()
        << QStringLiteral("  ---------------------------------------------");
    for (const Teletekstduif &d : duiven)
        uit << padLeftWhole(values::Format(values::Val(d.nr), QStringLiteral("##0")), 3) + QLatin1Char(' ')
                   + padRightWhole(d.naam.trimmed(), 20) + padRightWhole(d.plaats.trimmed(), 15)
                   + padLeftWhole(snelheidstekst(d.snelheid, kop.welkeSnelheid), 8);
    return uit;
}

QString achtervoegsel(Lijst lijst, bool klassering)
{
    // klassering matters for the teletext list alone. Snelheid leaves the switch and gets the
    // plain name at the end.
    switch (lijst) {
    case Lijst::Zlu:
        return QStringLiteral("-meldpost-zlu.txt");
    case Lijst::Snelheid:
        break;
    case Lijst::Lokalen:
        return QStringLiteral("-meldpost-lokalen.txt");
    case Lijst::Teletekst:
        return klassering ? QStringLiteral("-klassering-teletekst.txt") : QStringLiteral("-meldpost-teletekst.txt");
    }
    return QStringLiteral("-meldpost.txt");
}

QString lijstbestand(const QString &programmapad, const QString &org, const QString &wedvluchtnaam,
                     const QString &achtervoegsel)
{
    return paths::join(programmapad,
                       QStringLiteral("output/") + org + QLatin1Char('-') + wedvluchtnaam.trimmed() + achtervoegsel);
}

QString mailkopienaam(const QString &org, const QString &wedvluchtnaam, const QString &achtervoegsel)
{
    QString naam = org + QLatin1Char('-') + wedvluchtnaam.trimmed() + achtervoegsel;
    // "12-Race A-meldpost.txt" becomes "12-Race-A-meldpost.txt", so the copy can bear another name
    // than the list.
    return naam.replace(QLatin1Char(' '), QLatin1Char('-'));
}

bool schrijven(const QStringList &regels, const QString &programmapad, const QString &org, const QString &wedvlucht,
               const QString &achtervoegsel, Bestanden &uit, QString *fout)
{
    uit.lijst = lijstbestand(programmapad, org, wedvlucht, achtervoegsel);
    const QString kopienaam = mailkopienaam(org, wedvlucht, achtervoegsel);
    // Tested before anything is written. fileName() drops everything up to the last slash, so a
    // slash in the race name shows only in kopienaam; that is why both names are tested.
    if (!paths::isSafeFileNamePart(QFileInfo(uit.lijst).fileName()) || !paths::isSafeFileNamePart(kopienaam)) {
        if (fout)
            *fout = QStringLiteral("Ongeldige bestandsnaam: ") + kopienaam;
        return false;
    }
    QDir().mkpath(QFileInfo(uit.lijst).absolutePath());
    QString reden;
    if (!saveLines(uit.lijst, regels, &reden)) {
        if (fout)
            *fout = QDir::toNativeSeparators(uit.lijst) + QStringLiteral(": ") + reden;
        return false;
    }
    QDir().mkpath(paths::workFolder());
    uit.kopie = QDir(paths::workFolder()).filePath(kopienaam);
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first. If copying
    // fails the list itself is already written, though the result is false.
    QFile::remove(uit.kopie);
    if (!QFile::copy(uit.lijst, uit.kopie)) {
        if (fout)
            *fout = QStringLiteral("Het bestand kan niet worden gekopieerd: ") + QDir::toNativeSeparators(uit.kopie);
        return false;
    }
    return true;
}

QString mailtekst(const Kop &kop)
{
    QString organisatie = kop.organisatie;
    // Only blanks at the end are cut; trimmed() would take leading ones as well.
    while (organisatie.endsWith(QLatin1Char(' ')))
        organisatie.chop(1);
    return QStringLiteral("Meldpost / klassering\r\n\r\nSamenspel/CC   : ") + organisatie
           + QStringLiteral("\r\nWedvlucht vanaf: ") + kop.wedvlucht + QStringLiteral("\r\nLosdatum/tijd  : ")
           + gelost(kop.losdatum, "dd-MM-yyyy hh:mm uur")
           + QStringLiteral("\r\n\r\nBestand met de Meldpost / klassering in de bijlage");
}

} // namespace qor::meldpostlijst
