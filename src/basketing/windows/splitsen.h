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
    // Shows a text from its first character.
    void zetTekst(int veld, const QString &tekst);
    // Fills code field `codeveld` with `code`, or with a free code when
    // `code` names another race or is in `bezet`, and the name beside it.
    void voorstel(int codeveld, const QString &code, const QString &achtervoegsel, const QStringList &bezet);
    // "-Oud", "-Jong" or "-Jaarlingen": the end of the name of that field's race.
    QString achtervoegsel(int codeveld) const;

    // The text fields, numbered as their "Text<n>" names: the race being
    // split and the code and name of each of the two races made of it.
    enum Tekst {
        TekstBroncode = 1, TekstBron = 2, TekstCodeOud = 3, TekstNaamOud = 4, TekstCodeJong = 7, TekstNaamJong = 8,
        Teksten
    };
    QLineEdit *m_text[Teksten] = {};
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_status = nullptr;
};

// Makes the window the one the main menu's split command opens.
void registreerSplitsen();

} // namespace qor
