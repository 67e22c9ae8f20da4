#pragma once
// The results window `uitslag` ("Uitslag en afrekeningen"), the window of race
// task 3: the choice of the organisation level, the lists to produce, and the
// run "Start uitslag / tabel printen" that assembles the race, computes the
// result and produces the lists in a fixed order. It also mails the result,
// shows the last list file, keeps the announcement of each organisation and
// the number of the next settlement.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"
#include "results/nonprize.h"
#include "results/ranking.h"
#include "results/shortlists.h"

#include <QFile>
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

// What a list of the run gets: its text file (open for writing), whether it
// also prints, and the settlement counter that the settlements advance.
struct Lijstcontext {
    QFile *bestand = nullptr;
    bool printen = false;
    int organisatierij = 0;
    qint64 afrekeningteller = 0;
    bool mailen = false;   // "Afrekeningen ook per e-mail versturen"
    // The level as the run assembled and computed it (the result is null
    // before it is computed).
    const uitslag::Keuzes *keuzes = nullptr;
    const uitslag::Samenstelling *samenstelling = nullptr;
    const uitslag::Resultaat *resultaat = nullptr;
    // The organisation rows chosen in the window (the current one when none
    // was chosen), the printer copies of the total statements, and the
    // pigeons of the assembled race.
    QList<int> organisatierijen;
    int kopieen = 1;
    qint64 aantalduiven = 0;
    // The computed result (null before the computation of the run).
    const uitslag::Uitkomst *uitkomst = nullptr;
};
using Lijst = std::function<void(Lijstcontext &)>;

// The list steps of the run, numbered as in the window's table: 1 total
// statements per centre, 2 per participant, 2a/2b the statement copies
// ("2a", "2b"), 3 basket list, 4 clock statement, 6 short classification,
// 7 winners, 8 percentages, 9 distribution, 10 claims, 11/12 settlements,
// 13 payment notes, 14 final settlement. A step without a registered list is
// skipped by the run.
void registreerLijst(const QString &stap, Lijst lijst);

// What the result mail hands to the mail window.
struct Uitslagmail {
    QString bijlage, onderwerp, tekst;
};
void setUitslagmailer(std::function<void(const Uitslagmail &)> mailer);
// The automatic championships of the race, and the championship window.
void setKampioenschapberekening(std::function<void()> berekening);
void setKampioenschapvenster(std::function<void(QWidget *)> opener);

class Uitslag : public QorDialog {
    Q_OBJECT
public:
    explicit Uitslag(QWidget *parent = nullptr);
    ~Uitslag() override;

    // "Start uitslag / tabel printen".
    void start();
    // "Uitslag E-mailen", "Output bekijken", "Klaar / OK".
    void mailen();
    void bekijken();
    void klaar();
    // The current row of `duplo` changed.
    void organisatieKiezen(int rij);
    void berekenkampioenschappen();

    QString fileuitslag() const { return m_fileuitslag; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void run();
    void laden();
    void afsluiten();
    void vinkregels(QCheckBox *geklikt);
    bool lijstOpenen(const QString &achtervoegsel, const QString &titelachtervoegsel);
    void titelZetten(const QString &titelachtervoegsel);
    void lijstSluiten();
    bool lijstStap(const QString &stap, const QString &status, const QString &achtervoegsel,
                   const QString &titel);
    bool mededelingBewaren();
    bool digitaleVragen();
    void klaarmelding(const QString &tekst, bool fout = false);
    void status(const QString &tekst);
    bool vluchtsamenstellen();
    bool berekenen();
    // The result list or the federation result file of the computed result;
    // returns the pigeons listed after the last prize.
    uitslag::Overduiven uitslaglijst(uitslag::Resultaat &r);
    QCheckBox *vink(int n) const;

    Grid m_duplo;
    GridView *m_duploView = nullptr;
    QTextEdit *m_rtb = nullptr;
    QRadioButton *m_option1 = nullptr, *m_option2 = nullptr;
    QLineEdit *m_text1 = nullptr, *m_text2 = nullptr, *m_text3 = nullptr, *m_text4 = nullptr;
    QPushButton *m_mailknop = nullptr, *m_bekijkknop = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_voortgang = nullptr;

    QFile m_lijst;
    QString m_fileuitslag;
    QString m_inkorf, m_inkorf2;
    QString m_afrekeningstart;
    bool m_afrekeningGebruikt = false;
    bool m_uitslagberekend = false;
    bool m_gesloten = false;
    QList<int> m_gekozenRijen;

    uitslag::Keuzes m_keuzes;
    uitslag::Samenstelling m_samenstelling;
    std::optional<uitslag::Resultaat> m_resultaat;
    uitslag::Wedvluchtinvoer m_invoer;
    uitslag::Uitkomst m_uitkomst;
};

// Opens the window as the task window of task 3 (the race set-up's OK).
void openUitslag(QWidget *parent, const QString &caption, const QString &mededelingbestand);
// Registers the window with the task windows.
void registreerUitslag();
// Registers the lists after the result: steps 6 to 9.
void registreerResultaatlijsten();

} // namespace qor
