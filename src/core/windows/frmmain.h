#pragma once
// The one main window: the race programme, the shared controls and the menu
// bar from which every function of the program starts.

#include "core/windows/qorwindow.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;

namespace qor {

class GridView;

class frmMain : public QorWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The load steps of the window, in their order. Returns false when the
    // program must end at once (a refused program password).
    bool laden();

    QProgressBar *Progres() const { return m_progres; }
    QTimer *slaper() const { return m_slaper; }
    QAction *menuAction(const QString &entryName) const;
    // Enables the entries whose command is available now (also done each
    // time a menu opens).
    void menusbijwerken();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bouwmenus();
    void afsluiten();
    void flexprogDubbelklik();
    void flexprogMuisknop(Qt::MouseButton button);

    GridView *m_flexprog = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label3 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QProgressBar *m_progres = nullptr;
    QTimer *m_slaper = nullptr;
    bool m_afgesloten = false;
};

// The main window of this run (nullptr before start-up).
frmMain *hoofdscherm();

// Waits the given number of milliseconds on the main window's one-shot timer
// while window events go on being processed.
void wachten(int milliseconds);

} // namespace qor
