#pragma once
// What every window of the program shares: its stable object name, its design
// size with layout scaling (windowscaling.h), and opening centred on the main
// window, wide enough for its title. Windows build their controls in the constructor and then call
// posities_bewaren(); a window that forgets does so when first shown.

#include "core/windows/windowscaling.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QMainWindow>

namespace qor {

// The main window other windows open centred on (set by the main window).
void setMainWindow(QWidget *window);
QWidget *mainWindow();
// Centres `window` on the main window (when there is one and it is another).
void centreOnMainWindow(QWidget *window);

class QorDialog : public QDialog {
    Q_OBJECT
public:
    // `name` is the window's name; its design size comes from kDesignSizes
    // (no scaling for a window that is not listed).
    explicit QorDialog(const QString &name, QWidget *parent = nullptr);
    LayoutScaler *scaler() const { return m_scaler; }
    void setVisible(bool visible) override;

protected:
    void posities_bewaren();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Enter presses the push button that has the focus, else the window's own default.
    void keyPressEvent(QKeyEvent *event) override;

private:
    LayoutScaler *m_scaler = nullptr;
    bool m_shown = false;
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
