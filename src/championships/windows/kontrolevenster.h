#pragma once
// The window `kontrole` of race task 13: prints the control statements of
// one member, one club, one basketing centre or every participant of the
// current organisation.

#include "core/windows/qorwindow.h"

class QLabel;
class QProgressBar;
class QRadioButton;

namespace qor {

class Kontrole : public QorDialog {
    Q_OBJECT
public:
    explicit Kontrole(QWidget *parent = nullptr);

    void Command1_Click();   // "Print lijst"

protected:
    void done(int result) override;

private:
    void status(const QString &tekst);

    QRadioButton *m_optie[5] = {};
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_gesloten = false;
};

// Registers the window of race task 13.
void registreerKontrole();

} // namespace qor
