#pragma once
// "Inlezen" of the basketing window and "Klok inlezen" of the arrivals window:
// the entry chosen in the window's clocking-system list opens the reading
// window of that system, imports a basketing station's race file, or (for
// the arrivals) fetches the results of clocks stopped at home.
//
// The reading windows live with the clock links, which build on basketing;
// each registers its opener here under its window name ("Atis", "bricon",
// "Megasys", "tauris", "tipes", "unikon"), and so does the race-file import
// ("udpinlezen"). An entry whose opener is not registered says so.

#include "basketing/koppelingen.h"

#include <QString>

class QWidget;

namespace qor {

// Opens the reading window modally and returns when it has closed.
void registreerLeesvenster(const QString &naam, Leesvenster venster);
Leesvenster leesvenster(const QString &naam);
// A reading window closed without reading: at basketing the member's sheets,
// pigeons and loft rings read so far are dropped and nothing counts as read.
void inlezenAfgebroken(int taak);

// What an entry of the lists starts.
struct Klokkeuze {
    enum Soort { Venster, Bestand, Thuisafslag, Onbekend } soort = Onbekend;
    QString venster;           // Venster: the window's name
    Leesopdracht opdracht;
};
// The basketing window's list ("Benzing" ... "Unikon").
Klokkeuze inkorfkeuze(const QString &tekst);
// The arrivals window's list ("Benzing" ... "Unikon Thuis afslag", and the
// typed "Tipes vluchtservice").
Klokkeuze aankomstkeuze(const QString &tekst);

// Runs an entry that opens a reading window: the registered window, or the
// message that this system cannot be read yet. False when no window opened.
bool leesvensterOpenen(QWidget *ouder, const Klokkeuze &keuze);

} // namespace qor
