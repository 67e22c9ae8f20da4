#pragma once
// The pool-system editor `profiel` ("Poule-systeem"): the ".pro" files of
// the program folder in a list, one of them (or a new one) in the table
// `flexprof`. Every accepted change is stored at once in the file the system
// carries; "Klaar/stoppen" saves it under a name that carries the
// organisation code, and "Nee" on closing puts back what was there at
// opening.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"
#include "race_setup/poolsystem.h"

#include <QByteArray>
#include <QMap>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QAction;

namespace qor {

class GridView;

class Profiel : public QorDialog {
    Q_OBJECT
public:
    explicit Profiel(QWidget *parent = nullptr);
    ~Profiel() override;

    Grid &flexprof() { return m_flexprof; }
    GridView *view() const { return m_view; }
    QString huidigeNaam() const { return m_naam; }
    // The file the system shown is stored in at once: an opened system its
    // own; a new one the name "Klaar/stoppen" proposes for it, with the
    // organisation code of its level, so that a stop leaves it where the race
    // set-up looks for it.
    QString bewaarnaam() const;
    // True once "Nee" on closing put the files back as they were at opening.
    bool openingTeruggezet() const { return m_teruggezet; }

    // The default pool system (the menu entry does this before showing).
    void standaardSysteem();
    // The file list again, from the program folder.
    void bestandenTonen();
    // Choosing a file of the list: loaded with its layout and shown.
    void bestandKiezen(const QString &bestandsnaam);
    void nieuwSysteem();        // "Nieuw poulesysteem"
    void klaar();               // "Klaar/stoppen"
    void printen();             // "Poule-systeem printen"
    void regelKnippen();
    void regelPlakken();
    void regelVerwijderen();

    // Escape and the close box: a system that was made or changed is not
    // closed without asking: "Ja" saves it under its own name (with the
    // organisation code), "Nee" puts back the files as they were at
    // opening, Escape or "Annuleren" (the default) stays in the window.
    void reject() override;

private:
    bool loslatenToegestaan(bool celGetypt);
    // Saves the table as `nieuw` in the program folder and offers to delete
    // the file it was read from when that had another name. False (said) when
    // nothing was written.
    [[nodiscard]] bool opslaanAls(const QString &nieuw);
    void waarschuwingenTonen();
    void naBewerking(int row, int col);
    void groepBijwerken();
    void tabelTonen(bool tonen);
    // Before a row command moves a pool out of its row: when basketed races
    // use this system, they are named and the user is asked ("Nee" the
    // default), once for the system shown.
    bool rijMagVerschuiven(const QString &opdracht);
    // Stores the table at once in the file of the name it carries; a failure
    // is said. False when it was not stored.
    bool direktBewaren();
    // Writes the table to `pad`, noting first what the file held at opening.
    [[nodiscard]] bool tabelSchrijven(const QString &pad);
    // Puts back every file this opening wrote as it was at opening (a file
    // that was not there is removed); a failure is said.
    bool openingTerugzetten();
    // One file as it was at opening.
    bool bestandTerugzetten(const QString &pad);
    QString pad(const QString &naam) const;

    Grid m_flexprof;
    QString m_naam;
    bool m_nieuw = false;      // a new system, not yet saved by "Klaar/stoppen"
    QString m_eigenBestand;    // where a new system was last stored
    QString m_bezetGemeld;     // the name of another system a new one was not stored over, said once
    bool m_gewijzigd = false;   // made or edited since it was loaded or saved
    bool m_rijenVrijgegeven = false;   // the user let rows move under basketed races
    // The files this opening wrote, with what they held at opening (no
    // value: the file was not there).
    QMap<QString, std::optional<QByteArray>> m_bijOpenen;
    bool m_teruggezet = false;
    poolsysteem::Rijbuffer m_buffer{};
    QListWidget *m_file1 = nullptr;
    GridView *m_view = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_waarschuwing = nullptr;
    QList<QAction *> m_regelopdrachten;   // "Regel knippen", "Regel plakken", "Regel verwijderen"
};

} // namespace qor
