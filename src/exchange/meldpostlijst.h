#pragma once
// The lists written from the arrival-report table (`MeldpostTabel`, laid out
// by uitslagkoppen) and the teletext list of the running classification:
// plain text lines, written to the list file, copied for the mail and handed
// to the mail window. The windows choose the list and ask the questions;
// everything here works on the values it is given.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

class Grid;

namespace meldpostlijst {

enum class Lijst {
    Zlu = 1,        // by report time, from a start number, with rings and station
    Snelheid = 2,   // by speed, the first N
    Lokalen = 3,    // reports per basketing station
    Teletekst = 4,  // the ten fastest, short
};

// The heading's race: the organisation's whole name, the race name as
// stored, the release moment and the speed unit of the options (1 "M/min",
// 2 "M/sec", 3 "Mm/sec").
struct Kop {
    QString organisatie;
    QString wedvlucht;
    QDateTime losdatum;
    int welkeSnelheid = 2;
};

// A speed in the pattern of the unit: "0000.00", "00.0000" or "00000.0".
QString snelheidstekst(double snelheid, int welkeSnelheid);

// Sorts the table the way the list reads it: list 1 by report time, lists
// 2 and 4 by speed (fastest first, renumbered from 1), list 3 by station.
void sorteren(Grid &meldpost, Lijst lijst);

// The lines of list 1, 2 or 4 from the table as sorted. `startnummer` (list
// 1) is the number of the first listed report; `aantal` is the box
// "Aantal prijzen op meldlijst:" (9999: every row), which with the first row
// at the top names the last table row to list. Nothing when the first row
// to list lies beyond the table.
std::optional<QStringList> regels(const Grid &meldpost, Lijst lijst, int startnummer, int aantal, const Kop &kop);

// List 3: counts the reports of each station (the table sorted by station)
// into the station table `gezet` (station, pigeons set, reported, %), with a
// row "Totaal" last, and returns its lines.
QStringList lokalen(const Grid &meldpost, Grid &gezet, const Kop &kop);

// One pigeon of a teletext list.
struct Teletekstduif {
    QString nr, naam, plaats;
    double snelheid = 0;
};
// The teletext list: heading, then the pigeons as given (the caller cuts).
QStringList teletekst(const QList<Teletekstduif> &duiven, const Kop &kop);

// Each list has a file of its own, so that one list never replaces another:
// <program folder>/output/<Org>-<race><ending>, the ending of the list:
// "-meldpost-zlu.txt", "-meldpost.txt" (by speed), "-meldpost-lokalen.txt",
// "-meldpost-teletekst.txt", and "-klassering-teletekst.txt" for the
// teletext list of the running classification (Lijst::Teletekst with
// `klassering`).
QString achtervoegsel(Lijst lijst, bool klassering = false);
QString lijstbestand(const QString &programmapad, const QString &org, const QString &wedvluchtnaam,
                     const QString &achtervoegsel);
// The name of the copy that goes with the mail: the list file's name with
// every blank made "-", so that the receiving side sees one word.
QString mailkopienaam(const QString &org, const QString &wedvluchtnaam, const QString &achtervoegsel);

struct Bestanden {
    QString lijst;   // the list file (replaced when the same list is made again)
    QString kopie;   // its copy in the work folder, for the mail
};
// Writes the lines to the list file of the organisation code, race and list
// ending and copies it for the mail. False when a step failed: `fout` says
// which.
[[nodiscard]] bool schrijven(const QStringList &regels, const QString &programmapad, const QString &org,
                             const QString &wedvlucht, const QString &achtervoegsel, Bestanden &uit, QString *fout);
// The body of the mail that carries a list.
QString mailtekst(const Kop &kop);

} // namespace meldpostlijst
} // namespace qor
