/*
 * Puts one race into the shared tables, and gives a fixed lookup from a window to the button
 * leading onward from it.
 */
#include "app/support_menuvensters.h"

#include "race_setup/support_racesetup.h"

#include "core/shared.h"

#include <QDate>

namespace qortest {

void kiesRace(const QString &map)
{
    maakPoolsysteem(map, QStringLiteral("A01-NPO"));
    // The name and code 471 return in the programme row below; change them together.
    losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"), QStringLiteral("250000"));
    const int r = programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                               QStringLiteral("+470449.10"), QStringLiteral("+022348.20"), QStringLiteral("471"));
    // The row is the one programmaRij() gave back, so no fixed position is assumed.
    qor::shared().flexprog.setRowHidden(r, false);
    qor::shared().flexprog.setCurrent(r, 0);
}

const QHash<QString, QString> &doorgaanKnoppen()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QHash<QString, QString> knoppen = {{QStringLiteral("concour"), QStringLiteral("Command3")},
                                                    {QStringLiteral("kampioen"), QStringLiteral("Command1")},
                                                    {QStringLiteral("leden"), QStringLiteral("Command12")},
                                                    {QStringLiteral("prestaties"), QStringLiteral("Command4")}};
    return knoppen;
}

} // namespace qortest
