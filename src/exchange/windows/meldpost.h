#pragma once
// The report station's window `Meldpost` (race task 12, menu "Meldpost"):
// the table of reported arrivals of the race and organisation, the member
// list to add a report by hand, the station table, the settings of the
// published lists, and the mailbox reading that runs in cycles of a minute
// (a timer, so the window stays usable) until it is stopped.

#include "core/windows/qorwindow.h"
#include "exchange/overdracht.h"
#include "platform/grid.h"
#include "platform/mailbox.h"

#include <QTimer>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {

class GridView;

class Meldpost : public QorDialog {
    Q_OBJECT
public:
    // `tabelbestand`: the saved table of the race, when there is one.
    explicit Meldpost(QWidget *parent = nullptr, const QString &tabelbestand = QString());
    ~Meldpost() override;

    Grid &tabel() { return m_tabel; }
    Grid &leden() { return m_leden; }
    Grid &gezet() { return m_gezet; }
    bool leest() const { return m_leest; }
    // The pause between two cycles (a minute; tests shorten it).
    void setRondeduur(int ms) { m_rondeduur = ms; }
    // How the lists are uploaded (tests connect to their own server's port).
    void setOverdrachtopties(const overdracht::Opties &opties) { m_overdrachtopties = opties; }
    // The upload name of the running reading.
    QString uploadnaam() const { return m_uploadnaam; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void inlezen();        // Command6: start or stop the mailbox reading
    void stoppen();
    void ronde();          // one cycle
    void wachtstap();      // the progress bar during the pause
    // The mailbox could not be read: said in the status line and in a box.
    void postbusMislukt(const QString &reden);
    void meldingenTonen(const QString &tekst);   // the notes line, fitted to its frame
    void toevoegen();      // Command1
    void verwijderen();    // Command4
    void sorteerknop();    // Command3
    void klaar();          // Command2
    void lidKiezen();      // double click or Enter in the member list
    void rijGeklikt(int rij);
    void huidigeCel(int rij, int kolom);
    void overlayTonen(int rij);
    void overlayKlaar(bool verder);
    void bewerkt(int rij, int kolom);
    // The table stored now; a failure is named.
    void tabelBewaren();
    void ledenlijstLaden();
    [[nodiscard]] bool opslaan();
    void afsluiten();

    Grid m_tabel, m_leden, m_gezet;
    GridView *m_tabelview = nullptr, *m_ledenview = nullptr, *m_gezetview = nullptr;
    QPushButton *m_inlezen = nullptr;
    QCheckBox *m_zezaridov = nullptr;
    QLineEdit *m_tonen = nullptr, *m_status = nullptr, *m_telaat = nullptr;
    QDateTimeEdit *m_overlay = nullptr;
    QProgressBar *m_balk = nullptr;
    QLabel *m_meldingen = nullptr;
    QString m_meldingenTekst;   // the notes whole (the frame may show them cut)
    QTimer m_timer, m_wachttimer;
    QString m_org, m_bestand, m_uploadnaam;
    int m_telaatMinuten = 20;
    QString m_telaatBijOpenen;   // "Te laat gemeld" as the settings held it
    int m_rondeduur = 60000;
    overdracht::Opties m_overdrachtopties;
    // The messages that would not come, remembered while the window is open.
    mailbox::FetchMemory m_ophalen;
    qint64 m_gewacht = 0;
    bool m_leest = false;
    bool m_inRonde = false;
    bool m_gesloten = false;
    int m_overlayRij = -1;
};

// Registers race task 12.
void registreerMeldpost();

} // namespace qor
