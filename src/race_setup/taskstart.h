#pragma once
// What the race set-up prepares for the window of the current task before it
// opens it: captions, organisation choices, default clock moments and the
// files to load. The task window applies these to its own controls.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

struct Taakvoorbereiding {
    int taak = 0;
    QString caption;                  // empty: the window keeps its own caption
    // The organisation choice `Combo1` (basketing: first 12 characters of
    // each name; arrivals: the organisation codes) and its text.
    QStringList organisatiekeuze;
    QString organisatiekeuzetekst;
    // Basketing: the second rubber-band column is shown (Option3 or Option4),
    // and the Ladies League is marked automatically (level 11..15).
    bool tweedegummiband = false;
    bool ladiesautomatisch = false;
    bool ladiesvlucht = false;
    // Arrivals: the default set and stop moments of the clocks; the extra
    // control data are asked (level 11..15).
    QDateTime zetslag;
    QDateTime mklok;
    bool extrakontrole = false;
    // Import and export: which organisation rows are marked (non-empty names).
    QList<bool> organisatiemarkering;
    // Arrival reports: the saved report table, when there is one.
    QString meldpostbestand;
};

// "Bezig met wedvlucht: " + the race name.
QString lopendewedvluchtcaption();
// The running-race caption + ", niveau: " + the current organisation.
QString organisatiecaption();

// Prepares the task `taak`; for the results it also copies the current
// organisation's amounts into pooltabelkopie.
Taakvoorbereiding taakvoorbereiden(int taak);

} // namespace qor
