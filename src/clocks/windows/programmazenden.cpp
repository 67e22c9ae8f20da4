/*
 * Sends the race programme held in a grid to one clock, with the system picked by the name in the
 * order. Mega goes through its vendor object, which reports through toonMelding. The other five
 * systems share one serial connection that lives only for this call, and their results come
 * together in a single outcome. That outcome gives at most one failure message and one status
 * text.
 */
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
    // Checked before the wait cursor is set, so this early return has no cursor to restore.
    if (o.systeem == QLatin1String("Mega") && !megasysBruikbaar(venster->windowTitle()))
        return;
    // These callbacks let the senders ask their questions without touching any widget; okCancel is
    // true only for the OK button.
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
        // Declared before the connection that uses it, so the port is destroyed after it.
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        inVenster(v);
        Programmazending uit;
        // Preset so that a system name matching no branch below sends nothing and is not reported
        // as a failure.
        uit.soort = Programmazending::Geannuleerd;
        if (o.systeem == QLatin1String("Tipes"))
            uit = tipesprogrammaZenden(v, g.tipespoort, o.adapter, flexprog, vr);
        else if (o.systeem == QLatin1String("Benzing"))
            uit = benzingprogrammaZenden(v, g.atispoort, flexprog, vr);
        else if (o.systeem == QLatin1String("Bricon"))
            uit = briconprogrammaZenden(v, g.tipespoort, flexprog, vr);
        else if (o.systeem == QLatin1String("Tauris"))
            uit = taurisprogrammaZenden(v, g.tipespoort, flexprog, vr);
        else if (o.systeem == QLatin1String("Unikon"))
            uit = unikonprogrammaZenden(v, g.tipespoort, flexprog, g.inkorflokaal, vr);
        v.sluiten();
        // One message for a send that failed; a sender that told what the
        // clock took has said it already.
        const bool mislukt = uit.soort == Programmazending::Mislukt;
        (void)v.opdrachtKlaar(!mislukt, {QStringLiteral("Het wedvluchtenprogramma is niet verzonden."),
                                         QStringLiteral("Versturen wedvluchtenprogramma."), Melding::Icoon::Kritiek});
        // The status callback may be unset, so it is tested before the call.
        if (mislukt && o.status)
            o.status(QStringLiteral("Het wedvluchtenprogramma is niet verzonden."));
    }
    QApplication::restoreOverrideCursor();
}

} // namespace qor::clocks
