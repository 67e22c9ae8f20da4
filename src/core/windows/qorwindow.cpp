#include "core/windows/qorwindow.h"

#include "platform/windows/dialogs.h"
#include "platform/windows/vraagonderweg.h"
#include "platform/grid.h"
#include "platform/windows/gridview.h"
#include "platform/windows/toetsweigering.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QShortcut>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QScreen>
#include <QPointer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <type_traits>

namespace qor {

namespace {

QPointer<QWidget> &theMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QSize designPixels(QSize twips)
{
    return QSize(qRound(twips.width() / kTwipsPerPixel), qRound(twips.height() / kTwipsPerPixel));
}

// A window as wide as the window manager needs to write its title whole
// beside its icon and buttons, as far as the screen allows: a title cut off
// in the middle ("TIPES pincode…n") no longer says which window it is. A
// window of fixed width gets the width its title needs.
void titelRuimte(QWidget *venster)
{
    if (venster->isMaximized() || venster->isFullScreen() || venster->windowTitle().trimmed().isEmpty())
        return;
    int nodig = titelbalkBreedte(*venster);
    if (const QScreen *scherm = venster->screen())
        nodig = std::min(nodig, scherm->availableGeometry().width());
    if (venster->width() >= nodig)
        return;
    if (venster->maximumWidth() < nodig)
        venster->setMaximumWidth(nodig);
    venster->resize(nodig, venster->height());
}

// Enter on a push button that has the focus presses it, in every window: the
// buttons do not take Enter themselves (they are no auto-default, so that
// Enter in a text box never fires a command by accident), and the window
// would otherwise pass the key by ("Pincode wijzigen" did nothing on Enter).
bool focusknopIndrukken(QWidget *venster, QKeyEvent *event)
{
    auto *knop = qobject_cast<QPushButton *>(venster->focusWidget());
    if (!knop || knop->window() != venster || !knop->isVisible() || !knop->isEnabled())
        return false;
    knop->click();
    event->accept();
    return true;
}

bool isEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && !(event->modifiers() & ~Qt::KeypadModifier);
}

} // namespace

void setMainWindow(QWidget *window)
{
    theMainWindow() = window;
}

QWidget *mainWindow()
{
    return theMainWindow();
}

namespace {

// A bar of commands holding the keys after F10: the control that had them
// before gets them back once a command ran or Escape left the bar.
class Menubalktoetsen : public QObject {
public:
    explicit Menubalktoetsen(QMenuBar *balk) : QObject(balk), m_balk(balk)
    {
        balk->installEventFilter(this);
        connect(balk, &QMenuBar::triggered, this, [this] { terug(); });
    }

    void naarBalk()
    {
        for (QAction *a : m_balk->actions()) {
            if (!a->isVisible() || !a->isEnabled() || a->isSeparator())
                continue;
            if (!a->menu()) {
                m_terug = QApplication::focusWidget() ? QApplication::focusWidget() : m_balk->window();
                m_balk->setFocus(Qt::MenuBarFocusReason);
            }
            m_balk->setActiveAction(a);
            return;
        }
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != m_balk || event->type() != QEvent::KeyPress || !m_terug || !m_balk->hasFocus())
            return false;
        const int toets = static_cast<QKeyEvent *>(event)->key();
        if (toets != Qt::Key_Escape && toets != Qt::Key_Return && toets != Qt::Key_Enter)
            return false;
        // The keys go back first, so that a question the command asks gives
        // them back to where the user was.
        QAction *gekozen = m_balk->activeAction();
        m_balk->setActiveAction(nullptr);
        terug();
        if (toets != Qt::Key_Escape && gekozen && !gekozen->menu() && gekozen->isEnabled())
            gekozen->trigger();
        return true;
    }

private:
    void terug()
    {
        const QPointer<QWidget> w = std::exchange(m_terug, nullptr);
        if (w && m_balk->hasFocus())
            w->setFocus(Qt::MenuBarFocusReason);
    }

    QMenuBar *m_balk;
    QPointer<QWidget> m_terug;
};

} // namespace

void menubalkPerToets(QMenuBar *balk)
{
    auto *toetsen = new Menubalktoetsen(balk);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), balk->window());
    f10->setObjectName(QStringLiteral("menubalkToets"));
    QObject::connect(f10, &QShortcut::activated, toetsen, [toetsen] { toetsen->naarBalk(); });
}

void centreOnMainWindow(QWidget *window)
{
    QWidget *main = mainWindow();
    if (!main || main == window || !main->isVisible())
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(main->frameGeometry().center());
    window->move(frame.topLeft());
}

QorDialog::QorDialog(const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    geweigerdeToetsenMelden();
    if (const auto design = designSize(name)) {
        resize(designPixels(*design));
        m_scaler = new LayoutScaler(this, *design);
    }
}

QorDialog::~QorDialog()
{
    // A window taken down while a cell is in edit (the program ending with
    // it open): the window's own part is gone, so the edit is dropped, not
    // handed to after-edit steps that would run on what no longer exists.
    for (GridView *v : findChildren<GridView *>())
        v->bewerkingLaten();
}

void QorDialog::posities_bewaren()
{
    if (m_scaler)
        m_scaler->posities_bewaren();
}

void QorDialog::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        if (m_scaler && !m_scaler->saved()) {
            posities_bewaren();
            m_scaler->controls_schalen();
        }
        titelRuimte(this);
        centreOnMainWindow(this);
    }
    QDialog::showEvent(event);
}

void QorDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && m_shown)
        titelRuimte(this);
    QDialog::changeEvent(event);
}

void QorDialog::setVisible(bool visible)
{
    if (visible && !m_shown) {
        for (QPushButton *b : findChildren<QPushButton *>())
            if (b->isDefault())
                m_eigenDefault.append(b);
    }
    // The window a sub-window was opened over is active again once it has
    // closed, its focus where it was: a window manager does so on the
    // desktop, a bare X server (and the offscreen tests) would not, and the
    // keys typed next would go nowhere.
    const QPointer<QWidget> ouder = !visible && isActiveWindow() && parentWidget() ? parentWidget()->window() : nullptr;
    QDialog::setVisible(visible);
    if (!visible) {
        if (ouder && ouder->isVisible() && !QApplication::activeWindow())
            ouder->activateWindow();
        return;
    }
    // Shown without a default button of its own, a dialog makes the first
    // button of its focus chain one, and later the last button that had the
    // focus: Enter in a text box would press it (a year typed and Enter added
    // a pigeon). It is not drawn as one either.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->window() == this && b->isDefault() && !b->hasFocus() && !m_eigenDefault.contains(b))
            b->setDefault(false);
}

void QorDialog::werkVolgen(GridView *view)
{
    connect(view, &GridView::cellEdited, this, [this] { werkGewijzigd(); });
}

void QorDialog::werkVolgen(QWidget *container)
{
    // Only what the user does counts: signals that a window's own filling
    // also sends are taken while the control has the focus.
    const auto gewijzigd = [this] { werkGewijzigd(); };
    const auto inTabel = [](const QWidget *w) {
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const GridView *>(p))
                return true;
        return false;
    };
    for (QLineEdit *e : container->findChildren<QLineEdit *>()) {
        // Also the text box inside a spin box or an editable list; a table's
        // cell editor counts only when its edit is stored (cellEdited).
        if (!e->isReadOnly() && !inTabel(e))
            connect(e, &QLineEdit::textEdited, this, gewijzigd);
    }
    for (QAbstractSpinBox *sb : container->findChildren<QAbstractSpinBox *>()) {
        const auto volg = [this](auto *spin) {
            connect(spin, &std::remove_pointer_t<decltype(spin)>::valueChanged, this, [this, spin] {
                if (spin->hasFocus())
                    werkGewijzigd();
            });
        };
        if (auto *spin = qobject_cast<QSpinBox *>(sb))
            volg(spin);
        else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(sb))
            volg(dspin);
    }
    for (QAbstractButton *b : container->findChildren<QAbstractButton *>()) {
        // clicked: a click or Space, not the window's own setChecked().
        if (b->isCheckable())
            connect(b, &QAbstractButton::clicked, this, gewijzigd);
    }
    for (QComboBox *c : container->findChildren<QComboBox *>())
        connect(c, &QComboBox::activated, this, gewijzigd);
    const auto tekstvak = [this](auto *t) {
        connect(t, &std::remove_pointer_t<decltype(t)>::textChanged, this, [this, t] {
            if (t->hasFocus() && !t->isReadOnly())
                werkGewijzigd();
        });
    };
    for (QPlainTextEdit *t : container->findChildren<QPlainTextEdit *>())
        tekstvak(t);
    for (QTextEdit *t : container->findChildren<QTextEdit *>())
        tekstvak(t);
    for (GridView *view : container->findChildren<GridView *>())
        werkVolgen(view);
}

void QorDialog::werkVolgen(Grid *grid)
{
    connect(grid, &Grid::cellChanged, this, [this] { werkGewijzigd(); });
    connect(grid, &Grid::dataReset, this, [this] { werkGewijzigd(); });
}

void QorDialog::bewaartDirect(std::function<bool()> opslaan)
{
    m_bewaartBijSluiten = true;
    m_opslaanDirect = std::move(opslaan);
    for (GridView *v : findChildren<GridView *>())
        connect(v, &GridView::stapAfgerond, this, [this] {
            if (std::exchange(m_bewarenGepland, false))
                (void)nuBewaren();   // a failure is named by the window's store
        });
}

void QorDialog::werkGewijzigd()
{
    m_onbewaard = true;
    if (!m_opslaanDirect || m_uitstel > 0)
        return;
    // A cell taken into a table is stored once its after-edit step is done:
    // what that step refuses and puts back never reaches the disk.
    for (const GridView *v : findChildren<GridView *>())
        if (v->stapOnderweg()) {
            m_bewarenGepland = true;
            return;
        }
    (void)nuBewaren();   // a failure is named by the window's store
}

void QorDialog::inEenKeer(const std::function<void()> &werk)
{
    ++m_uitstel;
    werk();
    --m_uitstel;
    if (m_uitstel == 0 && m_onbewaard && m_opslaanDirect)
        werkGewijzigd();
}

bool QorDialog::nuBewaren()
{
    if (!m_onbewaard || !m_opslaanDirect)
        return true;
    if (!m_opslaanDirect())
        return false;
    m_onbewaard = false;
    return true;
}

void QorDialog::werkVerwerpen()
{
    m_onbewaard = false;
    QDialog::reject();
}

bool QorDialog::werkLoslaten(bool celGetypt)
{
    // A window that stores when it closes takes its cells as they stand; one
    // that stores at once has stored all that was confirmed, but not a cell
    // still being typed. What a failed write of such a window left is tried
    // once more; what still cannot be stored is typed work like any other,
    // and closing asks before it goes.
    if (m_opslaanDirect && m_onbewaard)
        (void)nuBewaren();   // a failure is named by the window's store
    const bool onbewaard = m_onbewaard && (!m_bewaartBijSluiten || m_opslaanDirect);
    celGetypt = celGetypt && (!m_bewaartBijSluiten || m_opslaanDirect);
    if (!onbewaard && !celGetypt)
        return true;
    const QString titel = windowTitle().trimmed();
    // The question names what would go: the text in the cell being typed,
    // other changes not stored, or both.
    QString tekst;
    if (celGetypt)
        tekst = QStringLiteral("Wat in de cel is getypt, is nog niet opgeslagen en gaat verloren.\n\n");
    tekst += onbewaard ? QStringLiteral("Wat is ingevoerd is nog niet opgeslagen.\n\n"
                                          "Het venster sluiten zonder de wijzigingen op te slaan?")
                         : QStringLiteral("Het venster sluiten?");
    if (dialogs().message(this, tekst,
                          titel.isEmpty() ? QStringLiteral(" Venster sluiten ") : titel, MsgIcon::Question,
                          MsgButtons::YesNo, MsgDefault::No)
        != MsgResult::Yes)
        return false;
    if (onbewaard)
        m_onbewaard = false;
    return true;
}

bool QorDialog::sluitenToestaan(const std::function<bool(bool celGetypt)> &vraag)
{
    QList<QPair<QPointer<GridView>, GridView::Onderbroken>> getypt;
    for (GridView *v : findChildren<GridView *>())
        if (v->window() == this)
            if (const auto b = v->onderbreken())
                getypt.append({v, *b});
    if (vraag(!getypt.isEmpty()))
        return true;
    for (const auto &[v, b] : std::as_const(getypt))
        if (v)
            v->hervatten(b);
    return false;
}

bool QorDialog::sluitenVragen()
{
    return sluitenToestaan([this](bool celGetypt) { return werkLoslaten(celGetypt); });
}

void QorDialog::reject()
{
    // A window that stores its work when it closes takes its cells as they
    // stand; every other window handles the open cell before it asks.
    if ((!m_bewaartBijSluiten || m_opslaanDirect) && !sluitenVragen())
        return;
    QDialog::reject();
}

void QorDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape right after the answer to the window's own question, before
    // that answer is carried out (a member deleted, a row stored): the
    // window closes once it is, not in its middle.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && vraagOnderweg(this)) {
        event->accept();
        static const char *const kWacht = "qorSluitenWacht";
        if (!property(kWacht).toBool()) {
            setProperty(kWacht, true);
            QTimer::singleShot(0, this, [this] {
                setProperty(kWacht, false);
                if (vraagOnderweg(this)) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    keyPressEvent(&escape);
                } else if (isVisible()) {
                    reject();
                }
            });
        }
        return;
    }
    // Enter that no control took (a text box passes it on) presses the button
    // that has the focus, or else only the button the window made its default.
    if (!isEnter(event)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (focusknopIndrukken(this, event))
        return;
    for (const QPointer<QPushButton> &b : std::as_const(m_eigenDefault)) {
        if (b && b->isVisible() && b->isEnabled()) {
            b->click();
            event->accept();
            return;
        }
    }
    event->ignore();
}

QorWindow::QorWindow(const QString &name, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(name);
    geweigerdeToetsenMelden();
    if (const auto design = designSize(name))
        resize(designPixels(*design));
}

void QorWindow::posities_bewaren()
{
    const auto design = designSize(objectName());
    QWidget *client = centralWidget();
    if (!design || !client)
        return;
    if (!m_scaler) {
        // The design size is the client area: the window is as much larger
        // as its menu, tool and status bars take.
        layout()->activate();
        const QSize bars = size() - client->size();
        resize(designPixels(*design) + bars);
        layout()->activate();
        m_scaler = new LayoutScaler(client, *design);
    }
    m_scaler->posities_bewaren();
}

void QorWindow::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        if (!m_scaler || !m_scaler->saved()) {
            posities_bewaren();
            if (m_scaler)
                m_scaler->controls_schalen();
        }
        titelRuimte(this);
        centreOnMainWindow(this);
    }
    QMainWindow::showEvent(event);
}

void QorWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && m_shown)
        titelRuimte(this);
    QMainWindow::changeEvent(event);
}

void QorWindow::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event) && focusknopIndrukken(this, event))
        return;
    QMainWindow::keyPressEvent(event);
}

} // namespace qor
