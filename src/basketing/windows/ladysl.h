#pragma once
// The team race export `LadysL`: a separate race of the pigeons of the
// chosen race that play in a team, under a race code and name of its own.

#include "core/windows/qorwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class LadysL : public QorDialog {
    Q_OBJECT
public:
    explicit LadysL(QWidget *parent = nullptr);

    // "Exporteren starten". True when the export (or, with the box not
    // ticked, nothing) was done and the program restarts.
    [[nodiscard]] bool exporteren();

private:
    void status(const QString &tekst);
    // Puts a race code no programme row holds in the code field; the line
    // that says so, empty when none is free.
    QString vrijeCodeVoorstellen();

    // The text fields, numbered as their "Text<n>" names: the race being
    // exported from and the code and name of the race exported to.
    enum Tekst { TekstBroncode = 1, TekstBron = 2, TekstDoelcode = 3, TekstDoel = 4, Teksten };
    QLineEdit *m_text[Teksten] = {};
    QCheckBox *m_check1 = nullptr;
    QLabel *m_status = nullptr;
    QString m_wedvlucht;
};

// Makes the window the one the main menu's team-race command opens.
void registreerLadysL();

} // namespace qor
