/*
 * Takes one member's race out of a Bricon clock and stores it for the open race, as basketing or
 * as arrival data depending on the task number given to the constructor. start() first reads the
 * clock completely into memory, then compares race codes, and only after that writes to the shared
 * stores. A failed or refused step returns early; full success ends in gelezen().
 */
#include "clocks/windows/bricon.h"

#include "clocks/bricon.h"
#include "clocks/racestore.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/knop.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QLabel>

namespace qor::clocks {

Bricon::Bricon(int taak, QWidget *parent) : Leesvenster(QStringLiteral("bricon"), taak, parent)
{
    setWindowTitle(QStringLiteral("Wedvluchtgegevens Bricon inlezen"));

    QLabel *label = nullptr;
    poortvak(globals().briconpoort, "Text1", QStringLiteral("Nummer communicatie-poort: "), &label, 190, 60)
        ->setGeometry(8, 8, 300, 56);
    label->setObjectName(QStringLiteral("Label1"));

    startknoppen("Command1", "Command2", QRect(8, 72, 146, 28), QRect(162, 72, 146, 28));
    m_voortgang->setGeometry(8, 108, 300, 16);
    m_status = new QLabel(QStringLiteral("Klik op Start om het inlezen te starten!"), this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setGeometry(0, 130, 316, 20);
    posities_bewaren();
}

void Bricon::start()
{
    if (m_bezig)
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    m_status->setText(QStringLiteral("Gegevens liefhebber worden nu ingelezen!"));
    BriconUitlezing u;
    // A read-out that was stopped counts as failed too, so nothing from u is stored in that case.
    if (!verbinden([&](Verbinding &v) {
            u = briconUitlezen(v, int(values::ValInt(m_poort->text())), s.lid);
            return u.uitkomst == Uitkomst::Ok && !u.gestopt;
        }))
        return;
    g.klokingelezen = 99;

    const QString vlucht = u.vlucht();
    // Only the first three characters count: with "A12" open, a clock race "A12 Name" passes
    // without a question. A different code goes on only after a yes, and no is the default.
    if (vlucht.left(3) != g.wedvluchtcode.left(3)
        && !askYesNoDefaultNo(QStringLiteral("U bent bezig met wedvlucht: ") + g.wedvluchtcode + QLatin1Char('-')
                         + g.wedvlucht.trimmed() + QStringLiteral("\r\n\r\nUit de klok wordt wedvlucht: ") + vlucht
                         + QStringLiteral(" ingelezen.\r\n\r\nDoorgaan??"),
                     QStringLiteral("Wedvluchtcodes kloppen niet!!"), MsgIcon::None)) {
        afgebrokenTonen();
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Briconopslag opslag{s.lid, s.klok, s.duif};
    const QString lidnr = u.lid.lidnr;
    Briconuitkomst b;
    bool gelukt = false;
    if (m_taak == 1) {
        b = briconlezen(u.data, lidnr, inkorftabellen(lidnr), opslag);
        // The && keeps poulestaatBijwerken from running when the race itself was not stored.
        gelukt = opslagresultaat(b.ok, QStringLiteral("De wedvlucht van de klok"), b.fout) && poulestaatBijwerken(lidnr);
    } else {
        b = briconprijzen(u.data, lidnr, opslag);
        gelukt = opslagresultaat(b.ok, QStringLiteral("De wedvlucht van de klok"), b.fout);
        klokkenTonen(prijzen(), lidnr);
    }
    QApplication::restoreOverrideCursor();
    // Shown whether or not storing succeeded, and only once the wait cursor is gone.
    if (!b.overgeslagenRingen.isEmpty())
        msgbox(overgeslagenDuiven(b.overgeslagenRingen), MsgIcon::Exclamation, QLatin1String(OvergeslagenTitel));
    if (!gelukt) {
        afgebrokenTonen(kNietGeheel);
        return;
    }
    gelezen();
}

} // namespace qor::clocks
