#pragma once
// The home-stop entries of the arrivals window ("Tipes Thuis afslag",
// "Benzing Thuis afslag", "Unikon Thuis afslag", "Mega Thuis afslag"): the
// clock data of the participant in the current row are fetched from the
// clock vendor's service and read into the race stores; on request the
// vendor's arrival document is printed.

#include <QString>

class QWidget;

namespace qor::clocks {

// Returns the member number whose row the arrivals window makes current and
// enters (empty: none, or the Unikon entry, which refreshes the tables itself).
QString thuisafslagInlezen(QWidget *ouder, const QString &systeem);

// Installs the entries in the arrivals window.
void registreerThuisafslag();

} // namespace qor::clocks
