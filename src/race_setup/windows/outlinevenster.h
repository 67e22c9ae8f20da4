#pragma once
// The race outline window `outline` (" Outline wedvluchtgegevens."): the
// current organisation's part of the race for a check after reading race
// data, with re-sorts and a print.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QProgressBar;
class QStatusBar;

namespace qor {

class GridView;

class OutlineVenster : public QorDialog {
    Q_OBJECT
public:
    // `bron` "inlezen" when the import and export window opens it; its
    // progress bar is then `balk`.
    explicit OutlineVenster(const QString &bron = QString(), QProgressBar *balk = nullptr, QWidget *parent = nullptr);

    Grid &tabel() { return m_grid; }
    void sorterenOpSnelheid();
    void sorterenOpGetekende();
    void printen();

    void done(int r) override;

private:
    Grid m_grid;
    GridView *m_view = nullptr;
    QStatusBar *m_status = nullptr;
};

void openOutline(QWidget *parent);

} // namespace qor
