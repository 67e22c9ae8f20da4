#pragma once
// The password window: asks for the program password at start-up, or changes
// it from the menu "Paswoord invoeren/wijzigen".

#include "core/windows/qorwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class paswordfrm : public QorDialog {
    Q_OBJECT
public:
    // paswoordmodus: 0 asks for the password, -1 changes it.
    paswordfrm(int paswoordmodus, QWidget *parent = nullptr);

    // What was typed in entering mode when "Klaar / OK" was pressed.
    QString ingevoerdpaswoord() const { return m_ingevoerd; }

private:
    void klaar();

    int m_modus;
    QString m_ingevoerd;
    QLabel *m_label1, *m_label2, *m_label3;
    QLineEdit *m_text1, *m_text2, *m_text3;
    QPushButton *m_command1, *m_command2;
};

// Shows the window in entering mode; true when the password was accepted.
// A refused password is reported with "Fout paswoord ingevoerd!" and how a
// forgotten password is undone.
bool paswoord_controleren(QWidget *parent);
// The menu command: shows the window in changing mode.
void paswoordwijzigenmenu(QWidget *parent);

} // namespace qor
