#pragma once
// The member pool sheet `poulen` ("Poule-lijst invoeren"): one sheet of the
// member being basketed, typed per pool and checked against the pool rules
// (basketing/poolsheetlist.h). F11 and F12 step to the member's previous and
// next sheet; End, the label, the cursor into the amount column or the close
// box close it.

#include "basketing/poolsheetlist.h"
#include "core/windows/qorwindow.h"

#include <functional>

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
    // Called once a count is accepted into the sheet in hand, to store it at
    // once (the caller says a failed store).
    void setBevestigd(std::function<void()> bevestigd) { m_bevestigd = std::move(bevestigd); }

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
    std::function<void()> m_bevestigd;
};

// The member pool sheet `poulen` for the current row of the basketing
// window's pool-sheet table, shown modally. True when it was left to go on
// (End or the label). `bevestigd` runs after every count accepted.
bool openPoulen(QWidget *parent, std::function<void()> bevestigd = {});

} // namespace qor
