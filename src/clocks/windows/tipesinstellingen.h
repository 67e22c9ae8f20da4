#pragma once
// The three small windows of the Tipes menu that change the basketing
// antenna's settings: `Tipes_pincode` (a new PIN), `Tipes_vrijgeven` (a
// race released) and `Tipes_Transponder` (three transponder cards).

#include "core/windows/qorwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor::clocks {

class Verbinding;

class TipesPincode : public QorDialog {
    Q_OBJECT
public:
    explicit TipesPincode(QWidget *parent = nullptr);

private:
    void wijzigen();
    QLineEdit *m_poort = nullptr;
    QLineEdit *m_nieuw = nullptr;
    QPushButton *m_wijzig = nullptr;
};

class TipesVrijgeven : public QorDialog {
    Q_OBJECT
public:
    explicit TipesVrijgeven(QWidget *parent = nullptr);

private:
    void vrijgeven();
    QLineEdit *m_poort = nullptr;
    QLineEdit *m_nummer = nullptr;
    QPushButton *m_start = nullptr;
};

class TipesTransponder : public QorDialog {
    Q_OBJECT
public:
    explicit TipesTransponder(QWidget *parent = nullptr);

private:
    void registreren();
    QLineEdit *m_poort = nullptr;
    QLabel *m_kaarten[3] = {};
    QPushButton *m_start = nullptr;
};

// The menu commands.
void openTipesPincode(QWidget *parent);
void openTipesVrijgeven(QWidget *parent);
void openTipesTransponder(QWidget *parent);

} // namespace qor::clocks
