#pragma once
// The window `leestipes` (" TIPES printopdrachten inlezen "): the computer as
// the serial printer of a Tipes device. It listens on a port of its own and
// prints the device's lines as they come, or collects them on screen. Put on
// stand-by it hides and keeps printing while the rest of the program is used.

#include "clocks/tipesprint.h"
#include "core/windows/qorwindow.h"

#include <QTimer>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qor::clocks {

class Poort;

class LeesTipes : public QorDialog {
    Q_OBJECT
public:
    explicit LeesTipes(QWidget *parent = nullptr);
    ~LeesTipes() override;
    bool poortOpen() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void poortOpenen();
    void ontvangen();          // every character waiting, in order
    void printen();            // "Printen" of the collected text
    void sluiten();            // "Klaar / OK"

    std::unique_ptr<Poort> m_poort;
    Tipesprintstroom m_stroom;
    QString m_document;   // the page of the stream being printed
    QTimer m_luisteren;
    QLineEdit *m_poortnr = nullptr;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_scherm = nullptr;
    QPlainTextEdit *m_tekst = nullptr;
    QPushButton *m_wissen = nullptr;
    QPushButton *m_print = nullptr;
};

// The menu command: shows the window (the one on stand-by, if any) modally.
void openLeesTipes(QWidget *parent);

} // namespace qor::clocks
