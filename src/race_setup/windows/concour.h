#pragma once
// The race set-up dialog `concour` ("Organisatie's"): the organisations of
// the current race with their costs, the release data and the calculation
// method. It shows the race set-up data (racedata.h); "Ok / Doorgaan" fills
// the pool table, saves both tables and opens the task window, and the
// dialog stays loaded, hidden, while the task runs.

#include "core/windows/qorwindow.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QDateTimeEdit;

namespace qor {

class GridView;

class Concour : public QorDialog {
    Q_OBJECT
public:
    explicit Concour(QWidget *parent = nullptr);
    ~Concour() override;

    // The repairs of an opened race ("Herberekenen", "Losplaats wijzigen")
    // live in their own windows; they register in the layer's hooks.
    void setLosplaatsWijzigenEnabled(bool on);
    void setLabel1(const QString &text);
    // Shows the model's state again (options, copies) after it changed from code.
    void vernieuwen();

    QProgressBar *progressBar() const { return m_progress; }
    QStatusBar *statusBar() const { return m_status; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void toevoegen();
    void verwijderen();
    void ok();
    void annuleren();
    void printerKiezen();
    void lossingHuidigeCel(int row, int col);
    // A release moment changed after arrivals: the speeds are computed again
    // from the new one. When they cannot be, the earlier moment is stored
    // back and the dialog stays open; false then.
    bool snelhedenVolgenLostijd(const QDateTime &oud);

    QListWidget *m_file1 = nullptr;
    GridView *m_werk = nullptr;
    GridView *m_lossing = nullptr;
    QRadioButton *m_gummi[4] = {};
    QRadioButton *m_methode[5] = {};
    QLabel *m_label1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_losplaatsWijzigen = nullptr;
    QPushButton *m_herberekenen = nullptr;
    QProgressBar *m_progress = nullptr;
    QStatusBar *m_status = nullptr;
    bool m_bijwerken = false;
    QDateTime m_losdatum;   // the release moment as stored
};

} // namespace qor
