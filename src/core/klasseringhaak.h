#pragma once
// The hooks through which the windows of the race stations reach the running
// classification, which sits in a layer above them.

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace qor {

class Grid;

// The running classification: which organisation it classifies and the
// calling window's controls it moves. The classification is a part of its
// own, which installs itself in the core layer's hooks; the arrivals window
// and the import window open it through these routines.
struct Klasseringaanroep {
    QString org;              // the organisation code chosen in the window
    QString organisatie;      // its whole name, for the headings
    // The calling window: "prijzen" (arrivals) or "udp-bestand" (the import
    // window, whose progress bar the arrival reports move and which tells the
    // outcome itself).
    QString aanroeper;
    std::function<void(int maximum, int waarde)> voortgang;
    // "Extra kontrole gegevens invoeren." is hidden while the table is built
    // and shown again when the classification window closes.
    std::function<void(bool zichtbaar)> extraKontrole;
};
// Shows the classification window ("Klassering op beeldscherm").
using Klasseringvenster = std::function<void(QWidget *parent, const Klasseringaanroep &aanroep)>;
// False when no classification window is installed.
bool klasseringTonen(QWidget *parent, const Klasseringaanroep &aanroep);
// What the publication of the running classification takes from the
// arrivals window: the race, the participants (member number in column 1,
// pigeons entered in column 6) and the window's caption, where the upload
// reports.
struct Klasseringpublicatie {
    QString wedvluchtnaam;
    QDateTime losdatum;
    const Grid *deelnemers = nullptr;
    std::function<void(const QString &tekst)> caption;
};
// Computes the classification when a participant is finished and publishes
// it; nothing without it.
using Klasseringpublicist = std::function<void(const Klasseringaanroep &aanroep, const Klasseringpublicatie &p)>;
void klasseringPubliceren(const Klasseringaanroep &aanroep, const Klasseringpublicatie &p);

} // namespace qor
