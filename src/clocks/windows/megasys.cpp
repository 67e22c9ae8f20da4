/*
 * Reads one race from a Megasys clock through the interface library and stores it as basketing or
 * arrival data. The work is all in start(): it checks that the library can be used, asks the user
 * to confirm, reads the clock, turns the answer into a race and compares that with the open race
 * before anything is stored. A check that ends the read leaves the window open for another try.
 * The library's connection is shared through Megasys::huidig() and is closed when the window goes.
 */
#include "clocks/windows/megasys.h"

#include "basketing/tasktables.h"
#include "clocks/megasys.h"
#include "clocks/megasysreaders.h"
#include "clocks/megasysrecords.h"
#include "clocks/windows/klokmelding.h"
#include "clocks/racestore.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/opslagmelding.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace qor::clocks {

// The port box and the buttons must exist before vluchtIndeling, which puts them in its layouts.
// The race number is tied to the globals and so is there again at the next opening.
MegasysLezen::MegasysLezen(int taak, QWidget *parent) : Leesvenster(QStringLiteral("Megasys"), taak, parent)
{
    setWindowTitle(QStringLiteral("Megas-systeem gegevens inlezen!"));
    QLabel *poortlabel = nullptr;
    QGroupBox *frame = poortvak(globals().megapoort, "Text2", QStringLiteral("Nummer communicatie-poort: "), &poortlabel);
    startknoppen("Command2", "Command1");
    m_voortgang->setRange(0, 100);
    vluchtIndeling(frame, poortlabel, globals().megavluchtnr);
    posities_bewaren();
}

MegasysLezen::~MegasysLezen()
{
    // A read that stopped on a failure left the library's connection open.
    Megasys::huidig().closeMegaConnection();
}

void MegasysLezen::start()
{
    Globals &g = globals();
    if (!megasysBruikbaar(windowTitle())) {
        afgebrokenTonen();
        return;
    }
    if (!okAnnuleren(kPcVerbinding, kVerzenden)) {
        m_status->setText(QStringLiteral("Inlezen wedvluchtgegevens geannuleerd!"));
        return;
    }
    // Larger numbers end at 99999 and anything below zero becomes -1, so the test for 0 further on
    // does not catch negative input. The number is stored in the globals before that test,
    // whatever the read then gives.
    const int vluchtnr = int(std::clamp<qint64>(values::ValInt(m_vlucht->text()), -1, 99999));
    g.megavluchtnr = vluchtnr;
    m_status->setText(QStringLiteral("Wedvluchtgegevens worden nu ingelezen!"));
    if (vluchtnr == 0) {
        msgbox(QStringLiteral("Geen vluchtnummer bekend!"));
        afgebrokenTonen();
        return;
    }
    Megasys &mega = Megasys::huidig();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MegasysUitlezing u = megaUitlezen(mega, g.megapoort, vluchtnr);
    // The override cursor is a stack, so each set needs its own restore. It is taken back before
    // the result is examined, so the messages below appear with the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!u.ok) {
        msgbox(u.melding);
        afgebrokenTonen();
        return;
    }
    // The raw records become one race here or are refused with a reason; everything after this
    // works on the converted race, not on `u`.
    const auto wedvlucht = megasysWedvlucht(u.race, u.poules, u.duiven, Clock::currentDate().year());
    if (!wedvlucht) {
        msgbox(antwoordGeweigerd(QStringLiteral("readMega (wedvlucht %1)").arg(vluchtnr), wedvlucht.reden()),
               MsgIcon::Critical, QLatin1String(AntwoordGeweigerdTitel));
        afgebrokenTonen();
        return;
    }
    const MegasysRace &race = wedvlucht->race;
    RecordStore &lid = shared().lid;
    // The store must be on this index for the seek to go by the member's NPO number. An empty
    // number is not looked up at all.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (race.lidnr.isEmpty() || lid.seek(race.lidnr) != 0)
        msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + race.lidnr
                   + QStringLiteral(" niet in het ledenbestand!!\r\nGegevens van deelnemer eerst invoeren/kontroleren!"),
               MsgIcon::Critical, QStringLiteral("Fout bij inlezen gegevens"));
    // The first three characters of the clock's race are compared with the code of the open race.
    // The question appears only when they differ, and its default answer is no.
    if (race.vlucht.left(3) != g.wedvluchtcode
        && !askYesNoDefaultNo(QStringLiteral("Bezig met wedvlucht: ") + g.wedvluchtcode + QLatin1Char('-') + g.wedvlucht.trimmed()
                         + QStringLiteral("\r\n\r\nUit de klok wordt wedvlucht: ") + race.vlucht.trimmed()
                         + QStringLiteral(" ingelezen.\r\n\r\nDoorgaan??"),
                     QStringLiteral("Wedvluchtcodes kloppen niet!!"), MsgIcon::None)) {
        afgebrokenTonen();
        return;
    }
    // A clock without a stop time has not been stopped either.
    if (m_taak == 2 && (!race.zetslag.isValid() || !race.mklok.isValid() || race.zetslag > race.mklok)) {
        // This check holds for arrivals alone. Both times must be valid, and the first may not lie
        // after the second.
        msgbox(QStringLiteral("Eerst de klok afslaan en de wedvlucht-gegevens printen,\rdan pas de gegevens inlezen"),
               MsgIcon::Exclamation, QStringLiteral("Wedvluchtgegevens inlezen"));
        afgebrokenTonen();
        return;
    }
    // Set after the last check that can turn the read away, so a refused read leaves the global as
    // it was.
    g.klokingelezen = 99;
    SharedObjects &s = shared();
    const Megasysopslag opslag{s.lid, s.klok, s.duif};
    Megasysgelezen uit;
    bool gelukt = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_taak == 1) {
        uit = megalezen(*wedvlucht, vluchtnr, inkorftabellen(race.lidnr), opslag);
        // The pool sheet is written only after the basketing itself was stored, and its failure
        // also counts as an incomplete read.
        gelukt = uit.ok && poulestaatBijwerken(race.lidnr);
    } else {
        Lichttabellen &t = prijzen();
        uit = megaprijzen(*wedvlucht, vluchtnr, t, opslag);
        gelukt = uit.ok;
        // Runs whether or not storing succeeded, so the arrivals tables are refreshed after a
        // partial result too.
        klokkenTonen(t, race.lidnr);
    }
    QApplication::restoreOverrideCursor();
    // The outcome is reported first in the condition, so its message is not skipped when `gelukt`
    // is already false. The window then stays open with the status for a partly stored read.
    if (!meldLeesuitkomst(uit) || !gelukt) {
        afgebrokenTonen(kNietGeheel);
        return;
    }
    gelezen();
}

} // namespace qor::clocks
