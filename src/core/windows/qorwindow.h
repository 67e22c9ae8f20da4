#pragma once
// What every window of the program shares: its stable object name, its design
// size with layout scaling (windowscaling.h), and opening centred on the main
// window, wide enough for its title. Windows build their controls in the constructor and then call
// posities_bewaren(); a window that forgets does so when first shown.
//
// Typed work: a window whose work is stored only by its own save ("Klaar /
// OK") follows its tables and input fields with werkVolgen() (a table, or a
// container's editable children: text boxes, spin boxes, check and option
// boxes, lists to choose from, tables) or notes a change with werkGewijzigd(),
// and calls werkBewaard() once its save has stored it. A button that discards
// ("Annuleren") closes with werkVerwerpen(), without a question.
// Escape and the close box then ask before they drop typed work ("Nee" the
// default: the window stays open), and close at once when nothing was
// changed. Escape in a cell that is being edited cancels that edit only. A
// window that saves when it closes saves only when heeftOnbewaardWerk().
// A window that stores every confirmed change at once names its store with
// bewaartDirect(): what it follows is then written as soon as the change is
// finished, and a stop loses none of it.

#include "core/windows/windowscaling.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QMainWindow>

#include <functional>

class QMenuBar;

namespace qor {

// The main window other windows open centred on (set by the main window).
void setMainWindow(QWidget *window);
QWidget *mainWindow();
// Centres `window` on the main window (when there is one and it is another).
void centreOnMainWindow(QWidget *window);

class Grid;
class GridView;

// The menu bar of a window by keyboard, as on every desktop: F10 goes to its
// first entry. A menu opens there and the arrow keys go on from it; a bar of
// commands takes the keys itself: Left and Right go along it, Enter runs the
// command chosen, and Enter or Escape brings the keys back to where they were.
void menubalkPerToets(QMenuBar *balk);

class QorDialog : public QDialog {
    Q_OBJECT
public:
    // `name` is the window's name; its design size comes from kDesignSizes
    // (no scaling for a window that is not listed).
    explicit QorDialog(const QString &name, QWidget *parent = nullptr);
    ~QorDialog() override;
    LayoutScaler *scaler() const { return m_scaler; }
    void setVisible(bool visible) override;
    bool heeftOnbewaardWerk() const { return m_onbewaard; }

public slots:
    // Escape and the close box: asks first when typed work would be dropped.
    void reject() override;

protected:
    void werkVolgen(GridView *view);
    // Follows every editable control inside `container` (the window itself
    // for all of them). Call it once the window shows what it read: what a
    // window sets itself before is no change of the user's.
    void werkVolgen(QWidget *container);
    // Follows a table's content however it changes (typed, computed by a
    // button, rows added or removed, sorted); not its column widths.
    void werkVolgen(Grid *grid);
    // Closes dropping what was changed, without a question.
    void werkVerwerpen();
    // A window that stores its work when it closes: it follows changes the
    // same way, but Escape and the close box close it without a question.
    void bewaartBijSluiten() { m_bewaartBijSluiten = true; }
    // A window that stores what the user confirmed at once: every followed
    // change runs `opslaan` right away; a cell typed into one of its tables
    // once the table's after-edit step is done, so that a value the step
    // refuses and puts back never reaches the disk. `opslaan` names its own
    // failure and returns the outcome; what failed stays marked and is
    // stored with the next change or when the window closes. Escape and the
    // close box close without a question, unless what failed still cannot be
    // stored: then they ask ("Nee" the default) before it goes.
    void bewaartDirect(std::function<bool()> opslaan);
    // A command that changes many cells stores them once, when it is done.
    void inEenKeer(const std::function<void()> &werk);
    // Stores a pending change now, before a step that must come after it.
    [[nodiscard]] bool nuBewaren();
    void werkGewijzigd();
    void werkBewaard() { m_onbewaard = false; }
    // The question reject() asks; true when the window may close.
    // `celGetypt`: a cell of a table holds typed text not yet confirmed; a
    // window that stores what is confirmed at once asks about that too.
    bool werkLoslaten(bool celGetypt = false);
    // Before the window closes by Escape or its close box: a cell still being
    // typed in one of its tables is never stored by closing. Its editor
    // closes without storing, `vraag` (told whether typed text would be
    // dropped) decides, and when the window stays the entry is back in its
    // cell. True when the window may close.
    bool sluitenToestaan(const std::function<bool(bool celGetypt)> &vraag);
    // The one rule of Escape, the close box and a closing button: the open
    // cell is handled first, then werkLoslaten() asks. True when the window
    // may close.
    bool sluitenVragen();
    void posities_bewaren();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Enter presses the push button that has the focus, else the window's own default.
    void keyPressEvent(QKeyEvent *event) override;

private:
    LayoutScaler *m_scaler = nullptr;
    bool m_shown = false;
    bool m_onbewaard = false;
    bool m_bewaartBijSluiten = false;
    std::function<bool()> m_opslaanDirect;
    bool m_bewarenGepland = false;   // stored once a table's after-edit step is done
    int m_uitstel = 0;                // inside inEenKeer()
    QList<QPointer<QPushButton>> m_eigenDefault;   // the buttons the window made its default
};

class QorWindow : public QMainWindow {
    Q_OBJECT
public:
    // As QorDialog; the design size describes the central widget.
    explicit QorWindow(const QString &name, QWidget *parent = nullptr);
    LayoutScaler *scaler() const { return m_scaler; }

protected:
    // Needs the central widget in place.
    void posities_bewaren();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Enter presses the push button that has the focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    LayoutScaler *m_scaler = nullptr;
    bool m_shown = false;
};

} // namespace qor
