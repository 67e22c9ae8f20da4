#pragma once
// The window `Page2` ("Beveiliging chipring lezen / schrijven"): the chip-ring
// race control at basketing. Chips laid on a Tipes basketing antenna are
// logged per basket with their security byte in the race's control table;
// the table is searched, merged with other stations' tables, checked against
// the race's clocked pigeons, printed, saved as a spreadsheet and mailed.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {
class GridView;
}

namespace qor::clocks {

class Page2 : public QorDialog {
    Q_OBJECT
public:
    explicit Page2(QWidget *parent = nullptr);
    ~Page2() override;
    Grid &controletabel() { return m_chipdata; }
    bool loggenLoopt() const { return m_loggen; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    void tellerOpbouwen();
    void mandTonen(const QString &voluit, bool opslaan);
    void loggen();            // Command1: start, or stop while it runs
    void nieuweMand();        // Command9
    void zoeken();            // Command2
    void samenvoegen();       // Command6
    void controleren();       // Command7
    void poortZoeken();       // Command5
    void printen();           // Command3
    void spreadsheet();       // Command10
    void mailen();            // Command8
    [[nodiscard]] bool opslaan();
    // The settings, the control table: each written only when it differs
    // from what is on disk; a failure is named.
    [[nodiscard]] bool instellingenBewaren();
    [[nodiscard]] bool tabelBewaren();
    void geluid(int kolom);
    void label(const QString &tekst, bool groen);
    void toonRij(int r);
    QString vraagMand();

    Grid m_chipdata;
    Grid m_teller;
    Grid m_signaal;
    GridView *m_tabel = nullptr;
    GridView *m_tellerView = nullptr;
    GridView *m_signaalView = nullptr;
    QCheckBox *m_geluid = nullptr;
    QLineEdit *m_max = nullptr;
    QLineEdit *m_poort = nullptr;
    QLineEdit *m_aantal = nullptr;
    QLineEdit *m_zoek = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_log = nullptr;
    QPushButton *m_klaar = nullptr;
    // What the window read, for closing to store only what changed.
    QStringList m_inhoudBijOpenen;
    QString m_maxBijOpenen, m_poortBijOpenen;
    int m_maxduif = 16;
    QString m_mand;
    bool m_vol = false;
    bool m_loggen = false;
    bool m_stoppen = false;
};

// Registers the window with the race menu's "Ornik Wedvlucht Controle Systeem".
void registreerPage2();

} // namespace qor::clocks
