#include "app/application.h"

#include "core/koppelingen.h"
#include "platform/clock.h"
#include "platform/windows/knopstijl.h"
#include "platform/windows/qtnederlands.h"

#include "app/wiring.h"
#include "core/shared.h"
#include "core/windows/frmmain.h"
#include "core/windows/frmsplash.h"
#include "core/windows/paswordfrm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace qor {

std::function<bool()> paswoordvraag(QWidget *splash, QWidget *hoofd)
{
    return [splash, hoofd] {
        splash->hide();
        return paswoord_controleren(hoofd);
    };
}

int Main(int argc, char *argv[])
{
    pinSystemTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qor2000"));
    QApplication::setApplicationDisplayName(QStringLiteral("QOR2015"));
    QApplication::setStyle(new Knopstijl);
    (void)qtNederlands();   // without it only Qt's own texts stay English

    // The command line (" RESTART" after a restart) is not looked at.
    Frmsplash splash;
    splash.show();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash.move(screen->geometry().center() - splash.rect().center());
    QApplication::processEvents();

    verbindmenus();

    frmMain hoofd;
    core::koppelingen().paswoordprompt = paswoordvraag(&splash, &hoofd);
    const bool doorgaan = hoofd.laden();
    splash.close();
    if (!doorgaan) {
        releaseShared();
        return 0;   // a refused password ends the program at once
    }
    hoofd.showMaximized();
    const int uitkomst = app.exec();
    // The shut-down step has closed every store; the shared objects go now,
    // however the loop ended, not in the order static objects die.
    releaseShared();
    return uitkomst;
}

} // namespace qor
