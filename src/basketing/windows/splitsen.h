#pragma once
// The split of a race into age classes (`Splitsen`): the old birds and the
// young birds or the yearlings of the chosen race each become a race of
// their own, with a programme row and files of their own.

#include "core/windows/qorwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qor {

class Splitsen : public QorDialog {
    Q_OBJECT
public:
    explicit Splitsen(QWidget *parent = nullptr);

    // "Start splitsen". True when both races were made.
    bool splitsen();

private:
    void klasseKiezen(int box);

    QLineEdit *m_text[9] = {};
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_status = nullptr;
};

// Makes the window the one the main menu's split command opens.
void registreerSplitsen();

} // namespace qor
