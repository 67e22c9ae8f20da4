#pragma once
// The performances window `prestaties` of race task 8: takes the race's
// prize-record file into the performance store of the current organisation,
// keeps the log of the races taken in and prints the performance overview of
// a club, a member or one pigeon (printer and text file).

#include "core/windows/qorwindow.h"

class QLineEdit;
class QLabel;
class QProgressBar;

namespace qor {

class Prestaties : public QorDialog {
    Q_OBJECT
public:
    // Names the race the window works on inside the window, under the
    // buttons: the window's title stays its own and fits its width.
    void wedvluchtTonen(const QString &tekst);
    // `org` is the organisation of the race set-up (its code is the first
    // three characters).
    explicit Prestaties(const QString &org, QWidget *parent = nullptr);

    void Command1_Click();   // "Wedvluchtgegevens inlezen"
    void Command3_Click();   // "Start printen"
    void Command4_Click();   // "Historie inlezen"

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void done(int result) override;

private:
    // The length check of a selection box when it loses the focus; false
    // (with the focus sent back) when refused.
    bool lengteGoed(QLineEdit *box);

    QString m_org;
    QLineEdit *m_text1 = nullptr;   // club
    QLineEdit *m_text2 = nullptr;   // member
    QLineEdit *m_text3 = nullptr;   // ring
    QLineEdit *m_text4 = nullptr;   // ring year
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_wedvlucht = nullptr;   // the race the window works on
    bool m_afgesloten = false;
};

// Registers the window of race task 8.
void registreerPrestaties();

} // namespace qor
