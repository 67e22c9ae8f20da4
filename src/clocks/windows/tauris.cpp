/*
 * Reads one race from a Tauris clock and stores it as basketing data (task 1) or arrival data
 * (task 2). start() runs the whole path: fetch the raw read-out over the serial port, convert it,
 * make sure the member exists, check it against the task and the requested race, then store it.
 * Each refusal tells the user why and ends the run, and gelezen() is reached only when everything
 * was stored. Port, race number and release date come from the globals, and the stores from the
 * shared objects.
 */
#include "clocks/windows/tauris.h"

#include "basketing/tasktables.h"
#include "clocks/bricon.h"
#include "clocks/racestore.h"
#include "clocks/tauris.h"
#include "clocks/windows/klokmelding.h"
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

Tauris::Tauris(int taak, QWidget *parent) : Leesvenster(QStringLiteral("tauris"), taak, parent)
{
    setWindowTitle(QStringLiteral("Tauris systeem gegevens inlezen!"));
    QLabel *poortlabel = nullptr;
    QGroupBox *frame = poortvak(globals().taurispoort, "Text2", QStringLiteral("Nummer communicatie-poort: "), &poortlabel);
    startknoppen("Command2", "Command1");
    // The field opens with the race number used last, because start() writes its number back to
    // the same global.
    vluchtIndeling(frame, poortlabel, globals().taurisvluchtnr)->setObjectName(QStringLiteral("Label2"));
    m_vlucht->setFocus();
    posities_bewaren();
}

void Tauris::start()
{
    // Ignores the button while the window is busy, so two reads cannot run through each other.
    if (m_bezig)
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    // Clamped before the cast to int: 70000 becomes 65535 and -5 becomes -1.
    const int vluchtnr = int(std::clamp<qint64>(values::ValInt(m_vlucht->text()), -1, 65535));
    g.taurisvluchtnr = vluchtnr;
    m_status->setText(QStringLiteral("Wedvluchtgegevens worden nu ingelezen!"));
    TaurisUitlezing u;
    // The lambda fills `u` outside the connection, so the read-out is still there after
    // verbinden() returns. Only Uitkomst::Ok counts as success.
    if (!verbinden([&](Verbinding &v) {
            u = taurisUitlezen(v, int(values::ValInt(m_poort->text())), vluchtnr);
            return u.uitkomst == Uitkomst::Ok;
        }))
        return;   // the message said why; the user may try again
    // The raw race is used only through this conversion, which can refuse it; data.reden() then
    // holds the reason for the message.
    const auto data = taurisRaceData(u.race, Clock::currentDate().year(), {vluchtnr, g.losdatum});
    if (!data) {
        msgbox(antwoordGeweigerd(QStringLiteral(">5 (wedvlucht %1)").arg(vluchtnr), data.reden()), MsgIcon::Critical,
               QStringLiteral("Inlezen wedvluchtgegevens"));
        afgebrokenTonen();
        return;
    }
    const TaurisRaceData &d = *data;

    RecordStore &lid = s.lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    // seek() gives 0 when the member is found. An unknown member is added with the number, name
    // and position from the clock, but the read stops all the same, because the user must first
    // check those details. A new start then finds the member and goes on.
    if (lid.seek(d.lidnr) != 0) {
        Briconlid nieuw{d.lidnr, d.naam.trimmed(), QStringLiteral("   "), QStringLiteral("   "), QStringLiteral("   ")};
        if (!briconLidToevoegen(lid, nieuw, d.noord, d.oost)) {
            (void)opslagresultaat(false, QStringLiteral("Lid ") + d.lidnr, lid.lastError());
        } else if (m_taak == 1) {
            // The member grid on screen gets the new record too, as an extra last row: with 5 rows
            // (0 to 4) it grows to 6 and row 5 is filled.
            Grid &leden = voorinput().lid;
            const int r = leden.rows();
            leden.setRows(r + 1);
            for (int c = 0; c <= lid.fieldCount() && c < leden.cols(); ++c)
                leden.setTextMatrix(r, c, lid.field(c).toString());
        }
        msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + d.lidnr
                   + QStringLiteral(" niet in het ledenbestand!!\r\ngegvens van deelnemer eerst invoeren/kontroleren!"),
               MsgIcon::Critical, QStringLiteral("Fout bij inlezen gegevens"));
        afgebrokenTonen(QStringLiteral("Lid ") + d.lidnr
                        + QStringLiteral(" stond niet in het ledenbestand; er is niets ingelezen."));
        return;
    }
    g.klokingelezen = 99;
    // Each task needs its own count: basketed pigeons for task 1, clocked pigeons for task 2. A
    // zero ends the run before any race data is stored.
    if (m_taak == 1 && d.ingekorfd == 0) {
        msgbox(QStringLiteral("Er zijn geen duiven ingekorfd voor wedvlucht: ") + QString::number(d.vluchtnr),
               MsgIcon::Critical, QStringLiteral("Inlezen inkorfgegevens"));
        afgebrokenTonen();
        return;
    }
    if (m_taak == 2 && d.geconstateerd == 0) {
        msgbox(QStringLiteral("Er zijn geen geconstateerde duiven voor wedvlucht: ") + QString::number(d.vluchtnr),
               MsgIcon::Critical, QStringLiteral("Inlezen inkorfgegevens"));
        afgebrokenTonen();
        return;
    }
    const QString andereVlucht = QStringLiteral("De klok gaf de gegevens van wedvlucht %1, niet van wedvlucht %2: ")
                                     .arg(d.vluchtnr)
                                     .arg(vluchtnr);
    // Another race than the one asked for stops only task 1. Task 2 goes on, since the clock
    // itself can still be stored; the user is told after the store step.
    if (m_taak == 1 && d.vluchtnr != vluchtnr) {
        msgbox(andereVlucht + QStringLiteral("er is niets opgeslagen."), MsgIcon::Exclamation,
               QStringLiteral("Inlezen inkorfgegevens"));
        afgebrokenTonen();
        return;
    }
    if (m_taak == 2) {
        // Both times must be valid before the comparison below can mean anything.
        if (!d.mklok.isValid() || !d.lklok.isValid()) {
            msgbox(QStringLiteral("De afslagtijden van de klok zijn onleesbaar; er is niets opgeslagen."),
                   MsgIcon::Critical, QStringLiteral("Wedvluchtgegevens inlezen"));
            afgebrokenTonen();
            return;
        }
        // A set time later than `mklok` is taken as a clock that has not been stopped yet, and is
        // refused. The thuisafslag flag lifts this check for home clocking.
        if (d.zetslag > d.mklok && !g.thuisafslag) {
            msgbox(QStringLiteral("Eerst de klok afslaan en de wedvlucht-gegevens printen,\rdan pas de gegevens inlezen"),
                   MsgIcon::Exclamation, QStringLiteral("Wedvluchtgegevens inlezen"));
            afgebrokenTonen();
            return;
        }
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Taurisopslag opslag{s.lid, s.klok, s.duif};
    Taurisuitkomst uit;
    bool gelukt = false;
    if (m_taak == 1) {
        uit = taurislezen(d, vluchtnr, inkorftabellen(d.lidnr), opslag);
        // The pool statement is updated only when the basketing data was stored; a failure of
        // either leaves `gelukt` false.
        gelukt = uit.ok && poulestaatBijwerken(d.lidnr);
    } else {
        Lichttabellen &t = prijzen();
        // `t` is a reference to the arrival window's own tables. They are shown again below
        // whether or not the storing succeeded.
        const Taurisprijzen p = taurisprijzen(d, u.serienummer, vluchtnr, t, opslag);
        uit = p.uitkomst;
        gelukt = uit.ok;
        klokkenTonen(t, d.lidnr);
    }
    // Restored before the messages below, so that they do not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!meldLeesuitkomst(uit)) {
        afgebrokenTonen(kNietGeheel);
        return;
    }
    if (m_taak == 2 && d.vluchtnr != vluchtnr)
        msgbox(andereVlucht + QStringLiteral("de klok is opgeslagen, de duiven niet."), MsgIcon::Exclamation,
               QStringLiteral("Wedvluchtgegevens inlezen"));
    // Still needed after the outcome was accepted: in task 1 the data can be stored while the pool
    // statement update failed.
    if (!gelukt) {
        afgebrokenTonen(kNietGeheel);
        return;
    }
    gelezen();
}

} // namespace qor::clocks
