#pragma once
// The loft-ring file exchange `Hokringen_kopieeren`: export of the loft-ring
// store to a "Whok" file (optionally mailed), import of such a file, and the
// clean-up of old rings and other clubs' pigeons. Opened modally from the
// loft-ring register.

#include "core/windows/qorwindow.h"
#include "members/koppelingen.h"

#include <functional>

class QLabel;
class QProgressBar;
class QRadioButton;

namespace qor {

class MapKeuze;

// Shows the window modally; says whether the user chose "Klaar / stoppen",
// which restarts the program at once, and whether the loft-ring store was
// changed. The program wires it into the members layer's hook
// `hokringenKopieeren`.
members::Hokringuitwisseling openHokringenKopieeren(QWidget *parent);

// The member-mail window that sends an exported file (the file is already
// in the "transmit" folder): the exchange layer's hook `ledenmailMetBijlage`.
using LedenmailOpener = std::function<void(QWidget *parent, const QString &bijlage)>;

class HokringenKopieeren : public QorDialog {
    Q_OBJECT
public:
    explicit HokringenKopieeren(QWidget *parent = nullptr);
    bool herstart() const { return m_herstart; }
    // An import or a clean-up stored a change in the loft-ring store.
    bool gewijzigd() const { return m_gewijzigd; }
    // The folder the file list shows.
    void zetMap(const QString &map);

private:
    void start();       // Command1
    void exporteren();
    void importeren();
    void opschonen();   // Command3

    QRadioButton *m_export = nullptr;
    QRadioButton *m_import = nullptr;
    MapKeuze *m_keuze = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_voortgang = nullptr;
    bool m_herstart = false;
    bool m_gewijzigd = false;
};

} // namespace qor
