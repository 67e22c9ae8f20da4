#pragma once
// The member mail window `ledenmail` ("E-mail naar leden sturen."): a free
// message with attachments to an address, a member, the members of one club,
// of a list or a range of clubs, every member, or the members of the group
// chosen at the print desk. Every message is followed: the status reads
// "gereed" only when all went, and the members that failed are named.

#include "core/windows/qorwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {
class Grid;
}

namespace qor::members {

class Ledenmail : public QorDialog {
    Q_OBJECT
public:
    // `leden`: the member table the recipients come from (not owned);
    // `groep`: the print desk's group (0 to 6), -99 for none.
    Ledenmail(QWidget *parent, const Grid *leden, int groep);
    QString status() const;
    // A message prepared by the caller (the loft-ring export).
    void voorinvullen(const QString &onderwerp, const QString &tekst, const QString &bijlage);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bladeren();     // Command1
    void versturen();    // cmdSend

    const Grid *m_leden;
    int m_wat;
    QLineEdit *m_aan = nullptr, *m_van = nullptr, *m_bcc = nullptr, *m_onderwerp = nullptr, *m_bijlage = nullptr;
    QPlainTextEdit *m_tekst = nullptr;
    QLabel *m_status = nullptr;
};

// The pause after each message, so that the mail server does not take the
// run for a flood (milliseconds; tests set 0).
int &ledenmailPauze();

// From the print desk, with its chosen group (-1 none).
void openLedenmail(QWidget *parent, int groep);
// After the loft-ring export: the file prepared as the attachment.
void openLedenmailMetBijlage(QWidget *parent, const QString &bijlage);

} // namespace qor::members
