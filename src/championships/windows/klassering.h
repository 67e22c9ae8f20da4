#pragma once
// The running classification window `Klassering` ("Klassering op
// beeldscherm"), opened from the arrivals window: the table of the clocked
// pigeons of one organisation by speed, printed, written for a mail,
// saved as a spreadsheet; pigeons can be removed from the race, and the table
// can be turned into the basketing control.

#include "basketing/arrivalcycle.h"
#include "championships/koppelingen.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QProgressBar;

namespace qor {

class GridView;

class Klassering : public QorDialog {
    Q_OBJECT
public:
    // Builds the table at once (`laden`), moving the caller's progress bar.
    explicit Klassering(const Klasseringaanroep &aanroep, QWidget *parent = nullptr);

    Grid &flexklas() { return m_grid; }
    GridView *view() const { return m_view; }

    void laden();
    void Command2_Click();   // "Klassering printen"
    void Command3_Click();   // "Klassering mailen"
    void Command4_Click();   // "Maak Excel bestand"
    void Command5_Click();   // "Duiven verwijderen"
    void Command6_Click();   // "Duiven melden/teletekst": the window `melden`
    void Command7_Click();   // "Kontrole  Inkorving"

protected:
    void done(int result) override;

private:
    QString bestandsnaam(const QString &achtervoegsel) const;

    Klasseringaanroep m_aanroep;
    Grid m_grid;
    GridView *m_view = nullptr;
    QProgressBar *m_voortgang = nullptr;
    bool m_gesloten = false;
};

// Installs the window and the table's loading into the arrivals window.
void registreerKlassering();

} // namespace qor
