#pragma once
// The member pool sheet `poulen` ("Poule-lijst invoeren"): one sheet of the
// member being basketed, typed per pool and checked against the pool rules
// (basketing/poolsheetlist.h). F11 and F12 step to the member's previous and
// next sheet; End, the label, the cursor into the amount column or the close
// box close it.

#include "basketing/poolsheetlist.h"
#include "core/windows/qorwindow.h"

class QLabel;

namespace qor {

class GridView;

class Poulen : public QorDialog {
    Q_OBJECT
public:
    explicit Poulen(QWidget *parent = nullptr);
    ~Poulen() override;

    Poulelijst &lijst() { return m_lijst; }
    GridView *view() const { return m_view; }

    void done(int result) override;
    // The sheet was left with End or the label ("Druk op "End" om door te
    // gaan"): the basketing goes on with the pigeons.
    bool doorgaan() const { return m_doorgaan; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bewerkt(int row, int col);
    void huidigeCel(int row, int col);
    void stappen(bool vooruit);
    void verder();

    Poulelijst m_lijst;
    GridView *m_view = nullptr;
    QLabel *m_label2 = nullptr;
    bool m_gesloten = false;
    bool m_doorgaan = false;
};

// The member pool sheet `poulen` for the current row of the basketing
// window's pool-sheet table, shown modally. True when it was left to go on
// (End or the label).
bool openPoulen(QWidget *parent);

} // namespace qor
