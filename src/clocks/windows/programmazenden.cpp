#include "clocks/windows/programmazenden.h"

#include "clocks/megasys.h"
#include "clocks/programmazenden.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "platform/windows/dialogs.h"

#include <QApplication>

namespace qor::clocks {

void zendProgramma(QWidget *venster, const Grid &flexprog, const Programmazendopdracht &o)
{
    Programmavragen vr;
    vr.status = o.status;
    vr.okCancel = [](const QString &tekst, const QString &titel) {
        return msgbox(tekst, MsgIcon::None, titel, MsgButtons::OkCancel) == MsgResult::Ok;
    };
    vr.invoer = [venster](const QString &tekst, const QString &titel, QString &antwoord) {
        return dialogs().input(venster, tekst, titel, antwoord);
    };
    const Globals &g = globals();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (o.systeem == QLatin1String("Mega")) {
        (void)megaprogrammaZenden(Megasys::huidig(), g.tipespoort, flexprog, vr, toonMelding);
    } else {
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        v.melder = toonMelding;
        if (o.systeem == QLatin1String("Tipes"))
            (void)tipesprogrammaZenden(v, g.tipespoort, o.adapter, flexprog, vr);
        else if (o.systeem == QLatin1String("Benzing"))
            (void)benzingprogrammaZenden(v, g.atispoort, flexprog, vr);
        else if (o.systeem == QLatin1String("Bricon"))
            (void)briconprogrammaZenden(v, g.tipespoort, flexprog, vr);
        else if (o.systeem == QLatin1String("Tauris"))
            (void)taurisprogrammaZenden(v, g.tipespoort, flexprog, vr);
        else if (o.systeem == QLatin1String("Unikon"))
            (void)unikonprogrammaZenden(v, g.tipespoort, flexprog, g.inkorflokaal, vr);
    }
    QApplication::restoreOverrideCursor();
}

} // namespace qor::clocks
