#pragma once
// The race commands of the main menu. Every piece of work on one race runs the
// same chain of modal windows: choose the race from the programme, open it,
// confirm its set-up, work in the task window, clean up. A few commands take a
// shorter path (new championship season, Ladies League correction, race
// splitting, team races, chip-ring race control).

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The common path with task `taak`; `voorinstelling` runs first (the
// command's own presets). `basketing` hides the release-site window's add and
// delete buttons and shows the hourglass, as basketing does.
void wedvluchtcommando(int taak, QWidget *parent, const std::function<void()> &voorinstelling = {},
                       bool hourglass = false, bool basketing = false);

// "Nieuw seizoen ( kampioenschappen hernummeren, aut. rekenschema wissen)":
// task 18 without a race choice.
void nieuwkampioenschapsseizoen(QWidget *parent);
// "Ladies Leaque getekende korrigeren": task 1 in correction mode, run as at
// a basketing centre; the role values are put back on every way out.
void ladiescorrectie(QWidget *parent);
// "Splitsen: Wedvlucht --> oud/jaarlingen, ...": the split window for the
// selected programme row; restarts after a split.
void wedvluchtsplitsen(QWidget *parent);
// "Splitsen: Wedvlucht --> ploegen splitsen.": the team-race window.
void ploegensplitsen(QWidget *parent);
// "Ornik Wedvlucht Controle Systeem": the chip-ring race control, only at a
// calculation station.
void chipringcontrole(QWidget *parent);

// Windows of the special paths that other subsystems provide, by name
// ("Splitsen", "LadysL", "Page2").
namespace speciaalvenster {
using Opener = std::function<void(QWidget *parent)>;
void registreer(const QString &naam, Opener opener);
bool geregistreerd(const QString &naam);
void wissen();   // tests
} // namespace speciaalvenster

// Registers the menu commands of every race command whose window exists.
void registreerwedvluchtcommandos();

} // namespace qor
