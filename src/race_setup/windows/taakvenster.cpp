/*
 * Keeps a table from task number to window opener and starts the task windows through it. openen
 * checks the number and the opener, has the race data prepared and passes it on; an opener can
 * show its window through tonen, which sets the title.
 */
#include "race_setup/windows/taakvenster.h"

#include "core/globals.h"
#include "platform/windows/dialogs.h"

#include <QDialog>
#include <QHash>

namespace qor::taakvenster {

namespace {
QHash<int, Opener> &openers()
{
    static QHash<int, Opener> tabel;
    return tabel;
}
} // namespace

void registreer(int taak, Opener opener)
{
    openers().insert(taak, std::move(opener));
}

bool geregistreerd(int taak)
{
    const auto it = openers().constFind(taak);
    // An empty function under the number counts as not registered, so openen can call what it
    // finds.
    return it != openers().constEnd() && *it;
}

void wissen()
{
    openers().clear();
}

bool heeftVenster(int taak)
{
    switch (taak) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8:
    case 11: case 12: case 13: case 14: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

void openen(int taak, QWidget *parent)
{
    if (!heeftVenster(taak))
        return;
    if (!geregistreerd(taak)) {
        msgbox(QStringLiteral("Het venster van deze taak (") + QString::number(taak)
                   + QStringLiteral(") is in deze versie niet beschikbaar."),
               MsgIcon::Exclamation, QStringLiteral("Taak niet beschikbaar"));
        Globals &g = globals();
        // These values end the task for code that tests taakgesloten or the race codes.
        g.taakgesloten = -1;
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
        return;
    }
    // Prepared after both checks, so nothing is prepared for a window that cannot open.
    const Taakvoorbereiding voorbereiding = taakvoorbereiden(taak);
    openers().value(taak)(voorbereiding, parent);
}

void tonen(QDialog &venster, const Taakvoorbereiding &voorbereiding)
{
    if (!voorbereiding.caption.isEmpty())
        venster.setWindowTitle(voorbereiding.caption);
    venster.exec();
}

} // namespace qor::taakvenster
