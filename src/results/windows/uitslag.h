#pragma once
// The results window `uitslag` ("Uitslag en afrekeningen"), the window of race
// task 3: the choice of the organisation level and the lists to produce; its
// "Start uitslag / tabel printen" hands the choices to the results run
// (results/resultrun.h) and answers the run's questions. It also mails the
// result, shows the last list file, keeps the announcement of each
// organisation and the number of the next settlement.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"
#include "results/resultrun.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace qor {

class GridView;

// What the result mail hands to the mail window.
struct Uitslagmail {
    QString bijlage, onderwerp, tekst;
};

// What the window hands on to other subsystems (empty: not available): the
// mail window for the result, the automatic championships of the race, and
// the championship window.
struct Uitslagkoppelingen {
    std::function<void(const Uitslagmail &)> mailer;
    // Shows its progress on the results window; returns why the
    // championships were not computed, empty when they were.
    std::function<QString(QWidget *)> kampioenschapberekening;
    std::function<void(QWidget *)> kampioenschapvenster;
};

class Uitslag : public QorDialog {
    Q_OBJECT
public:
    explicit Uitslag(QWidget *parent = nullptr, Uitslagkoppelingen koppelingen = {});
    ~Uitslag() override;

    // "Start uitslag / tabel printen".
    void start();
    // "Uitslag E-mailen", "Output bekijken", "Klaar / OK".
    void mailen();
    void bekijken();
    void klaar();
    // The current row of `duplo` changed.
    void organisatieKiezen(int rij);
    QString berekenkampioenschappen();

    // The announcement kept for the race, shown as the window opens.
    void mededelingTonen(const QString &tekst);

    QString fileuitslag() const { return m_bestanden.laatste; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void laden();
    void afsluiten();
    void vinkregels(QCheckBox *geklikt);
    Uitslagkeuzes keuzes() const;
    Uitslagvragen vragen();
    void status(const QString &tekst);
    QCheckBox *vink(Lijstkeuze lijst) const;
    // A run that would number again settlements of this race that a run
    // already wrote asks first ("Nee" the default); true when it may start.
    bool opnieuwNummeren();
    // Keeps `laatste` as the last settlement number used in the settings.
    void afrekeningnummerBewaren(qint64 laatste);

    Grid m_duplo;
    GridView *m_duploView = nullptr;
    QTextEdit *m_rtb = nullptr;
    QRadioButton *m_option1 = nullptr, *m_option2 = nullptr;
    QLineEdit *m_text1 = nullptr, *m_text2 = nullptr, *m_text3 = nullptr, *m_text4 = nullptr;
    QPushButton *m_mailknop = nullptr, *m_bekijkknop = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_voortgang = nullptr;

    Uitslagkoppelingen m_koppelingen;
    // The files of the last run, for the mail and the viewer.
    Uitslagbestanden m_bestanden;
    QString m_afrekeningstart;
    bool m_afrekeningGebruikt = false;
    qint64 m_afrekeningLaatste = 0;   // the last settlement number a run used
    bool m_gesloten = false;
    QString m_mededelingBewaard;      // the announcement as last kept, to tell a change
    QList<int> m_gekozenRijen;
};

// Opens the window as the task window of task 3 (the race set-up's OK).
void openUitslag(QWidget *parent, const QString &caption, const QString &mededelingbestand,
                 const Uitslagkoppelingen &koppelingen = {});
// Registers the window with the task windows.
void registreerUitslag(Uitslagkoppelingen koppelingen = {});
// Registers the lists after the result: steps 6 to 9.
void registreerResultaatlijsten();
// The result list of the run's computed result (printer and text file) with
// its closing blocks, or the federation result file; the pigeons after the
// last prize.
std::optional<uitslag::Overduiven> uitslaglijst(QWidget *parent, Uitslagrun &run, uitslag::Resultaat &r);

} // namespace qor
