#pragma once
// The window `leeftijdsopbouw` ("Leeftijdsopbouw leden."): the age bands of
// the member table with the average age, printable, and the count per club,
// which is also saved as a spreadsheet.

#include "platform/grid.h"

#include "core/windows/qorwindow.h"

class QLabel;
class QPushButton;

namespace qor {
class GridView;
}

namespace qor::members {

class LeeftijdsopbouwVenster : public QorDialog {
    Q_OBJECT
public:
    LeeftijdsopbouwVenster(const Grid &leden, QWidget *parent = nullptr);

    Grid &tabel() { return m_tabel; }
    QString gemiddelde() const;
    // "Afdrukken": the band table on the printer.
    [[nodiscard]] bool afdrukken();
    // The club table, saved as a spreadsheet.
    void perVereniging();

private:
    const Grid &m_leden;
    Grid m_tabel;
    GridView *m_view = nullptr;
    QLabel *m_label1 = nullptr;
    QPushButton *m_afdrukken = nullptr;
};

void openLeeftijdsopbouw(QWidget *parent);

} // namespace qor::members
