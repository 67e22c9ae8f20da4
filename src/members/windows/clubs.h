#pragma once
// The club register `clubs`: the club table `VerenigingenTabel` (grid
// `flexver`), written through to the club store; table and details print.

#include "platform/grid.h"

#include "core/windows/qorwindow.h"

namespace qor {
class GridView;
}

namespace qor::members {

class Clubs : public QorDialog {
    Q_OBJECT
public:
    explicit Clubs(QWidget *parent = nullptr);
    ~Clubs() override;

    void laden();
    Grid &tabel() { return m_tabel; }
    GridView *view() const { return m_view; }

    void verenigingToevoegen();
    void verenigingVerwijderen();
    void imExporteren();
    void afdrukkenDetails();
    void printTabel();

    void done(int r) override;

private:
    void naCelBewerking(int r, int c);

    Grid m_tabel;
    GridView *m_view = nullptr;
    bool m_gesloten = false;
};

} // namespace qor::members
