#pragma once
// The member entry form `lidinvoer`: the member of the member table's current
// row as a vertical list; F11/F12 step through the table, leaving a member
// writes it back (`opslaan`), and so does each value confirmed. Escape and the
// close box ask before they drop what was typed and not stored.

#include "platform/grid.h"

#include "core/windows/qorwindow.h"

namespace qor {
class GridView;
}

namespace qor::members {

class Lidinvoer : public QorDialog {
    Q_OBJECT
public:
    // `leden` is the member table; its current row is the member shown.
    explicit Lidinvoer(Grid &leden, QWidget *parent = nullptr);

    Grid &invoer() { return m_invoer; }
    GridView *view() const { return m_view; }
    void vorige();      // "<< F11"
    void volgende();    // "F12 >>"
    // Writes the member when changed; false when the store refused it (the
    // user was told and the entry stays as typed).
    [[nodiscard]] bool opslaan();

    void done(int r) override;

private:
    void laden();
    void naCelBewerking(int r, int c);
    void stap(int naar);
    // `nummer` belongs to another member than the one shown.
    bool nummerVanAnder(const QString &nummer) const;

    Grid &m_leden;
    Grid m_invoer;
    GridView *m_view = nullptr;
    QString m_oudlidnummer;
    bool m_gesloten = false;
    bool m_nummerBezet = false;   // the last save was refused for a number in use
};

} // namespace qor::members
