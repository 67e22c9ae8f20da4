/*
 * Lays out the member table a coupling window shows and supplies the window's caption. Rows come
 * from the saved grid file when it loads; otherwise Megasys fills them from the member store and
 * the other systems keep only the header row. Layout is applied afterwards, so it is the same for
 * both sources.
 */
#include "clocks/couplingprep.h"

#include "core/records.h"
#include "core/recordstore.h"
#include "members/ledentabel.h"
#include "platform/grid.h"

#include <QFileInfo>

namespace qor::clocks {

QString koppelvensterTitel(Koppelsysteem systeem)
{
    switch (systeem) {
    case Koppelsysteem::Atis:
        return QStringLiteral("Atis koppeltabel zenden / lezen");
    case Koppelsysteem::Bricon:
        return QStringLiteral("Bricon koppeltabel zenden / lezen");
    case Koppelsysteem::Tauris:
        return QStringLiteral("Tauris-systeem koppeltabel zenden / lezen");
    case Koppelsysteem::Megasys:
        return QStringLiteral("Megasys-systeem koppeltabel zenden / lezen");
    case Koppelsysteem::Unikon:
    case Koppelsysteem::Tipes:
        break;
    }
    return {};
}

int koppelLedenTabel(Grid &flexlid, Koppelsysteem systeem, const QString &ledenGrd, RecordStore &lid,
                     const std::function<void(int)> &voortgang)
{
    const bool megasys = systeem == Koppelsysteem::Megasys;
    flexlid.setRedraw(false);
    // A file that exists but does not load counts as missing: the table is emptied and Megasys
    // falls back on the store.
    const bool uitBestand = !ledenGrd.isEmpty() && QFileInfo::exists(ledenGrd)
        && flexlid.loadGrid(ledenGrd, GridSave::DataOnly);
    if (!uitBestand) {
        flexlid.clear();
        flexlid.setRows(1);
    }
    if (flexlid.cols() < 8)
        flexlid.setCols(8);
    if (megasys && !uitBestand && lid.isOpen() && lid.recordCount() > 0) {
        flexlid.setRows(lid.recordCount() + 1);
        int r = 1;
        lid.setIndex(kPkeyVeld);
        // The row bound keeps writes inside the table should the walk meet more records than
        // recordCount gave. Progress runs from 0 to 199 and starts over: row 200 reports 0.
        for (lid.moveFirst(); !lid.eof() && r < flexlid.rows(); lid.moveNext(), ++r) {
            if (voortgang)
                voortgang(r % 200);
            members::adreskolommenVullen(flexlid, r, lid);
            flexlid.setTextMatrix(r, 6, lid.field(lidveld("GPS-Noord")).toString());
            flexlid.setTextMatrix(r, 7, lid.field(lidveld("GPS-Oost")).toString());
        }
    }
    flexlid.setFixedRows(1);
    flexlid.setFixedCols(1);
    flexlid.setColWidth(0, 2500);
    flexlid.setColHidden(0, true);
    const int breedtes[] = {1000, 1900, 2000, 900, 2000};
    for (int c = 1; c <= 5; ++c)
        flexlid.setColWidth(c, breedtes[c - 1]);
    // Megasys narrows column 5 from the 2000 just set to 1500.
    if (megasys) {
        for (int c = 5; c <= 7; ++c)
            flexlid.setColWidth(c, 1500);
        if (lid.isOpen()) {
            members::adreskoppenVullen(flexlid, lid);
            flexlid.setTextMatrix(0, 6, lid.fieldName(lidveld("GPS-Noord")));
            flexlid.setTextMatrix(0, 7, lid.fieldName(lidveld("GPS-Oost")));
        }
    }
    // A table of the minimum 8 columns ends at index 7, so columns 9 and 10 are then passed over.
    if (systeem == Koppelsysteem::Tipes)
        for (int c : {1, 9, 10})
            if (c < flexlid.cols())
                flexlid.setColAlignment(c, int(Qt::AlignRight | Qt::AlignVCenter));
    flexlid.sort(1);
    flexlid.setRedraw(true);
    return flexlid.rows() - 1;
}

} // namespace qor::clocks
