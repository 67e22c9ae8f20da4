#include "coresupport.h"

#include "basketing/arrivalcycle.h"
#include "basketing/windows/voorinput.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/menucommands.h"
#include "exchange/udpline.h"
#include "exchange/windows/hokringenkopieeren.h"
#include "members/windows/loftringwindows.h"
#include "members/windows/memberwindows.h"
#include "members/zezaridov.h"
#include "platform/clock.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "race_setup/raceopening.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/concour.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/taakcommandos.h"
#include "race_setup/windows/taakvenster.h"
#include "results/resultrun.h"
#include "results/windows/uitslag.h"

namespace qortest {

void resetProgramState()
{
    using namespace qor;
    resetShared();
    resetGlobals();
    resetRaceData();
    resetTaaktabellen();

    wismenucommandos();
    taakvenster::wissen();
    speciaalvenster::wissen();

    setTaaktabelvoortgang({});
    // The race opening lays out the task tables as the program does.
    setTaaktabellenopmaker(taaktabellenopmaken);
    udp::registreerVoortgang(udp::VoortgangVenster::Diskette, nullptr);
    udp::registreerVoortgang(udp::VoortgangVenster::Udpmail, nullptr);
    setHokringenKopieerenOpener({});
    setHokringBackupOpener({});
    setLedenmailOpener({});
    members::ledenKoppelingen() = {};
    zezaridov::setSleutelBron({});
    Concour::setHerberekenen({});
    Concour::setLosplaatsWijzigen({});
    Losplaats::setLosplaatsWijzigen({});
    setMandenlijstprinter({});
    setTotaalstaatvenster({});
    setKlasseringvenster({});
    setKlasseringpublicist({});
    setPrestatieschrijver({});
    for (const char *stap : {"1", "2", "3", "4", "10"})
        registreerLijst(QString::fromLatin1(stap), {});

    setDialogService(nullptr);
    Clock::setInstance(nullptr);
    desktop::resetSeam();
}

qor::RestartSeam telHerstarts(int &teller)
{
    const qor::RestartSeam vorige = qor::restartSeam();
    teller = 0;
    qor::restartSeam().start = [&teller](const QString &, const QStringList &) {
        ++teller;
        return true;
    };
    qor::restartSeam().quit = [] {};
    return vorige;
}

void vangGeopend(QStringList &geopend)
{
    geopend.clear();
    qor::desktop::seam().open = [&geopend](const QUrl &url) {
        geopend << url.toLocalFile();
        return true;
    };
}

} // namespace qortest
