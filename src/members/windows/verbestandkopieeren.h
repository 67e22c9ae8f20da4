#pragma once
// The club file exchange `ver_bestand_kopieeren`: the club store to and from
// the club file "Wclubsbk.txt" in a chosen folder. An import adds or updates
// the rows of the open club table as it goes.

#include "core/windows/qorwindow.h"

class QRadioButton;

namespace qor {

class MapKeuze;
class Grid;
}

namespace qor::members {

class VerBestandKopieeren : public QorDialog {
    Q_OBJECT
public:
    // `tabel`: the club table to keep in step (may be nullptr).
    explicit VerBestandKopieeren(Grid *tabel, QWidget *parent = nullptr);

    // The folder the file list shows (the drive and folder lists of old).
    void setMap(const QString &map);
    QString map() const;
    // "Start kopieeren".
    void start();
    // `windowswinchesterfloppy`: export; `windowsfloppywinchester`: import.
    bool windowswinchesterfloppy();
    bool windowsfloppywinchester();

private:

    Grid *m_tabel = nullptr;
    QRadioButton *m_export = nullptr;
    QRadioButton *m_import = nullptr;
    MapKeuze *m_keuze = nullptr;
};

} // namespace qor::members
