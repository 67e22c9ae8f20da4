#include "app/wiring.h"

#include "core/globals.h"
#include "core/tasktables.h"
#include "core/windows/corecommands.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "core/windows/qorwindow.h"
#include "exchange/windows/archief.h"
#include "exchange/windows/hokringenkopieeren.h"
#include "members/windows/loftringwindows.h"
#include "members/windows/memberwindows.h"
#include "platform/paths.h"
#include "race_setup/windows/poolwindows.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"

#include <QProgressBar>

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
    registreerwedvluchtinstelcommandos();
    registreerpoolcommandos();
    // The filling of the task tables shows on the main window's progress bar.
    setTaaktabelvoortgang([](int waarde, int maximum) {
        if (auto *hoofd = qobject_cast<frmMain *>(mainWindow())) {
            hoofd->Progres()->setMinimum(0);
            hoofd->Progres()->setMaximum(maximum);
            hoofd->Progres()->setValue(waarde);
        }
    });

    // Members, clubs and loft rings. The loft-ring register restarts the
    // program after every use (unless its file exchange already did).
    registreermenucommando(QStringLiteral("mnuBasisleden"), [] { members::openLeden(hoofdscherm()); });
    registreermenucommando(QStringLiteral("mnuBasisvereniging"), [] { members::openClubs(hoofdscherm()); });
    setHokringenKopieerenOpener(openHokringenKopieeren);
    registreermenucommando(QStringLiteral("mnuBasishokring"), [] {
        if (!openHokringen(hoofdscherm()))
            herstartmelding();
    });

    // Backups: the member, club and loft-ring windows offer one when they
    // close after changes; the menu opens the window on an archive of its own.
    members::ledenKoppelingen().archief = openArchief;
    setHokringBackupOpener(openArchief);
    registreermenucommando(QStringLiteral("mnumijnqor"), [] { openMijnArchieven(hoofdscherm()); });
    struct MenuBackup {
        const char *entry, *archief, *masker;
    };
    static constexpr MenuBackup menuBackups[] = {
        {"mnu_backup_wedvluchten", "backup/Backup-van-alle-wedvlucht-bestanden.zip", "vluchten/*.*"},
        {"mnu_backup_kampioen", "backup/Backup-van-alle-kampioenschap-bestanden.zip", "kampioen/*.*"},
        {"mnu_backup_instellingen", "backup/Backup-van-alle-instellingen-etc.zip", "*.grd;*.ini;*.pro"},
    };
    for (const MenuBackup &b : menuBackups)
        registreermenucommando(QString::fromLatin1(b.entry), [b] {
            const QString pad = globals().programmapad;
            openArchief(hoofdscherm(), paths::join(pad, QString::fromLatin1(b.archief)),
                        paths::join(pad, QString::fromLatin1(b.masker)));
        });

    // The race commands last: they depend on the task windows registered above.
    registreerwedvluchtcommandos();
}

} // namespace qor
