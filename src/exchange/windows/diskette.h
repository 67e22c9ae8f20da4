#pragma once
// The import and export window `diskette` of race task 4: a calculation
// station reads the race files of its basketing centres into the race
// stores, once for every highlighted organisation; a basketing centre writes
// the race's file into a folder (zipped when the settings ask). While it is
// open its options are those of the race-file reader and writers, and its
// status and progress bars show their work.

#include "exchange/windows/racefileimport.h"
#include "core/windows/qorwindow.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"
#include "platform/grid.h"
#include "race_setup/taskstart.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qor {

class GridView;

class Diskette : public QorDialog, public udp::UdpVoortgangsbalk {
    Q_OBJECT
public:
    explicit Diskette(const Taakvoorbereiding &voorbereiding, QWidget *parent = nullptr);
    ~Diskette() override;

    GridView *duplo() const { return m_duplo; }
    QLineEdit *Dir1() const { return m_dir; }
    QListWidget *File1() const { return m_file; }
    QPushButton *Command1() const { return m_command1; }
    QRadioButton *Option3() const { return m_importeren; }
    QRadioButton *Option1() const { return m_wdatei; }
    QRadioButton *Option4() const { return m_exporteren; }
    QCheckBox *Check5() const { return m_check5; }
    QCheckBox *Check1() const { return m_check1; }
    QCheckBox *Check2() const { return m_check2; }
    QCheckBox *Check4() const { return m_check4; }
    QLineEdit *Text1() const { return m_text1; }
    QLabel *StatusBar() const { return m_status; }
    QProgressBar *ProgressBar1() const { return m_balk; }

    // The chosen file (folder and name), empty until one is chosen.
    QString gekozenBestand() const;
    // The highlighted organisation rows, ascending.
    QList<int> gemarkeerdeRijen() const;

    // "Start im/exporteren".
    void Command1_Click();
    // The race files of the race read from the station's mailbox, run after
    // run with a pause between, until stopped or the mailbox cannot be read.
    void autoReadUdpMail();
    // "Bricon thuisservice inlezen": a station's race file fetched from the
    // web export into the race's folder, to be read by hand.
    void Command6_Click();
    // The pause between two runs (tests shorten it).
    void setMailpauze(int seconden) { m_mailpauze = seconden; }

    void zetVoortgang(int waarde) override;

protected:
    void reject() override;

private:
    void mapTonen(const QString &map);
    void kiesMap();
    void rijGekozen(int rij);
    void samenvoegenGeklikt();
    void importeren();
    // Reads one file for every highlighted organisation; the outcome of the
    // series (Gelezen only when every one read it).
    racefile::LeesUitkomst::Soort leesVoorOrganisaties(const QString &bestand, const QString &naam);
    void automatischAangevinkt(bool aan);
    void stoppenAangevinkt(bool aan);
    bool mailpauze(const QString &racemap, const QString &code, int vastgehouden);
    void exporteren();
    void bekijken();
    void klasseringBekijken();
    void outline();
    void status(const QString &tekst);
    racefile::Leeftijd leeftijd() const;

    Grid m_grid;
    GridView *m_duplo = nullptr;
    QLineEdit *m_dir = nullptr;
    QListWidget *m_file = nullptr;
    QPushButton *m_command1 = nullptr;
    QRadioButton *m_importeren = nullptr, *m_wdatei = nullptr, *m_exporteren = nullptr;
    QCheckBox *m_check1 = nullptr, *m_check2 = nullptr, *m_check3 = nullptr, *m_check4 = nullptr,
              *m_check5 = nullptr, *m_check6 = nullptr, *m_check7 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QList<QRadioButton *> m_leeftijden;   // "Alle duiven" first
    QLabel *m_status = nullptr;
    QProgressBar *m_balk = nullptr;
    racefile::Leeslijsten m_lijsten;
    bool m_gesloten = false;
    // A file was read into the race while the window was open.
    bool m_ingelezen = false;
    bool m_stopinlezen = false;
    bool m_mailbezig = false;
    int m_mailpauze = 100;
};

// Race task 4 opens the window.
void registreerDiskette();

} // namespace qor
