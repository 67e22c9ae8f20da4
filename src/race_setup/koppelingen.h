#pragma once
// The hooks of the race set-up layer: what its routines and windows reach in
// parts of the program that sit elsewhere or are wired at start-up (the task
// tables, the repairs of an opened race, the programme's exchange file and
// the clocks' sender). An empty hook means the part is not there; what needs
// it does nothing or stays disabled.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qor {

class Concour;
enum class Herberekenwijze;
class Grid;
class Losplaats;

// The race-programme exchange file of the programme editor.
struct WvluKoppeling {
    // The sealed lines of the programme for a station; nothing, and the rows'
    // faults in `fouten`, when a row cannot be written as it stands.
    std::function<QStringList(const Grid &flexprog, const QString &station, QStringList *fouten)> regels;
    // Reads a file's races into `nieuw`, a new table (its heading row and one
    // row per race); returns what the user is told (empty when every line
    // was taken).
    std::function<QString(Grid &nieuw, const QByteArray &bestand)> lees;
};

// The sender of the programme editor's "Zenden". `systeem` is the text of
// the system list, `adapter` a Tipes send through the read-out adapter,
// `status` the window's status bar.
struct Programmazendopdracht {
    QString systeem;
    bool adapter = false;
    std::function<void(const QString &)> status;
};
using Programmazender =
    std::function<void(QWidget *venster, const Grid &flexprog, const Programmazendopdracht &opdracht)>;

} // namespace qor

namespace qor::race_setup {

struct Koppelingen {
    // The opening's last step: lays out (and fills) the tables of the task
    // window (`taak`) before that window opens.
    std::function<void(int taak)> taaktabellenopmaker;
    // The repairs of an opened race in the race set-up dialog: "Herberekenen"
    // (true when the recomputed race was stored; what was not is said) and
    // the first step of "Losplaats wijzigen".
    std::function<bool(Concour *, Herberekenwijze)> herberekenen;
    std::function<void(Concour *)> losplaatsWijzigen;
    // The second step of the change of release site (task 15), in the
    // release-site window.
    std::function<void(Losplaats *)> losplaatsWijzigenAfronden;
    WvluKoppeling wvlu;
    Programmazender programmazender;
};
Koppelingen &koppelingen();

} // namespace qor::race_setup
