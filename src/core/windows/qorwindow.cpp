#include "core/windows/qorwindow.h"

#include <QLayout>
#include <QPointer>
#include <QKeyEvent>
#include <QPushButton>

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

} // namespace

void setMainWindow(QWidget *window)
{
    theMainWindow() = window;
}

QWidget *mainWindow()
{
    return theMainWindow();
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
    if (const auto design = designSize(name)) {
        resize(designPixels(*design));
        m_scaler = new LayoutScaler(this, *design);
    }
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
        centreOnMainWindow(this);
    }
    QDialog::showEvent(event);
}

void QorDialog::setVisible(bool visible)
{
    if (visible && !m_shown) {
        for (QPushButton *b : findChildren<QPushButton *>())
            if (b->isDefault())
                m_eigenDefault.append(b);
    }
    QDialog::setVisible(visible);
    if (!visible)
        return;
    // Shown without a default button of its own, a dialog makes the first
    // button of its focus chain one, and later the last button that had the
    // focus: Enter in a text box would press it (a year typed and Enter added
    // a pigeon). It is not drawn as one either.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->window() == this && b->isDefault() && !b->hasFocus() && !m_eigenDefault.contains(b))
            b->setDefault(false);
}

void QorDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control took (a text box passes it on) presses only the
    // button the window made its default; a button takes Enter itself while
    // it has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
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
        centreOnMainWindow(this);
    }
    QMainWindow::showEvent(event);
}

} // namespace qor
