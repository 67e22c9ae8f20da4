#pragma once
// The special prize window `Special` ("Speciale prijzen / gratis midfond
// prijzen Afd. Olmerveld"): the gold-ring prizes, the ring series and the free
// middle-distance prizes, and the bulk edits of the member store. "Instellingen
// opslaan" saves the tables and the zone border and asks for a restart;
// "Annuleren / stoppen" discards the changes to the tables and the border.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QLineEdit;

namespace qor {

class GridView;

class Special : public QorDialog {
    Q_OBJECT
public:
    explicit Special(QWidget *parent = nullptr);

    Grid &prijzen() { return m_prijzen; }
    Grid &ringen() { return m_ringen; }
    Grid &gratis() { return m_gratis; }

    void zoneWijzigen();
    void rayonWijzigen();
    void zoneIndeling();
    void opslaan();
    void annuleren();

private:
    void verwijderen(Grid &g, const QString &vraag, const QString &titel, bool laatsteHuidig);
    [[nodiscard]] bool bewaren();

    Grid m_prijzen, m_ringen, m_gratis;
    QLineEdit *m_text1 = nullptr, *m_text2 = nullptr, *m_text4 = nullptr, *m_text5 = nullptr, *m_text6 = nullptr;
};

// The menu command: the master stores are open while the window is.
void openSpecial(QWidget *parent);

} // namespace qor
