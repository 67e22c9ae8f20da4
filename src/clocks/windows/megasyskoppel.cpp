/*
 * Runs the dialog that exchanges a coupling table with a Megasys clock over the chosen PC
 * connection. Reading takes owner and pigeons from the clock, stores them under the member derived
 * from the owner record and then shows that member's rings. Sending turns the selected member row
 * and the ring table into records and transfers them. Both directions first check that no transfer
 * is running, that Megasys can be used and that a connection is chosen, and both end the busy
 * state before they look at the result.
 */
#include "clocks/windows/megasyskoppel.h"

#include "clocks/couplingprep.h"
#include "clocks/coupling.h"
#include "clocks/megasys.h"
#include "clocks/megasysreaders.h"
#include "clocks/megasysrecords.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QPushButton>

namespace qor::clocks {

void openMegasysKoppel(QWidget *parent)
{
    // The dialog runs modally inside the callback, so its reference to flexlid is used only while
    // the callback itself is running.
    koppelvensterOpenen(Koppelsysteem::Megasys, [parent](Grid &flexlid) { MegasysKoppel(flexlid, parent).exec(); });
}

MegasysKoppel::MegasysKoppel(Grid &flexlid, QWidget *parent)
    : Koppelvenster(QStringLiteral("megasys_koppel"), flexlid, {QStringLiteral("Flexlid"), QStringLiteral("Flexhok")},
                    globals().megapoort, QStringLiteral("Kies PC verbinding op het Megasys systeem."), parent)
{
    setWindowTitle(QStringLiteral("Megasys koppeltabel lezen / zenden"));
    auto *lees = knop(this, "Command1", QStringLiteral("Koppeltabel inlezen"));
    auto *zend = knop(this, "Command2", QStringLiteral("Koppeltabel zenden"));
    auto *programma = knop(this, "Command5", QStringLiteral("Losplaatsen zenden"));
    auto *print = knop(this, "Command6", QStringLiteral("Koppeltabel printen"));
    auto *klaar = knop(this, "Command3", QStringLiteral("Klaar / OK"));
    opbouwen({lees, zend, programma, print, klaar});
    connect(lees, &QPushButton::clicked, this, &MegasysKoppel::lezen);
    connect(zend, &QPushButton::clicked, this, &MegasysKoppel::zenden);
    connect(print, &QPushButton::clicked, this, [this] { printen(QStringLiteral("koppeltabel-megasys")); });
    connect(programma, &QPushButton::clicked, this, [this] { openTipesProgramma(this); });
    connect(klaar, &QPushButton::clicked, this, &MegasysKoppel::accept);
}

void MegasysKoppel::lezen()
{
    if (m_bezig)
        return;
    if (!megasysBruikbaar(windowTitle())) {
        m_status->setText(kLezenAfgebroken);
        return;
    }
    if (!pcVerbindingGekozen(QStringLiteral("Inlezen koppeltabel is geannuleerd!")))
        return;
    m_status->setText(QStringLiteral("Bezig met inlezen koppeltabel!"));
    bezig(true);
    const MegasysKoppeling k = megaKoppelingLezen(Megasys::huidig(), poortnummer());
    // Ended before the result is looked at, so that the window is released after a failed transfer
    // too, and before the message box waits for the user.
    bezig(false);
    m_voortgang->setValue(0);
    if (!k.ok) {
        msgbox(k.melding, MsgIcon::Critical, QStringLiteral("Koppeltabel inlezen"));
        m_status->setText(kLezenAfgebroken);
        return;
    }
    // Reading and storing can fail separately: when the clock was read but the rings could not be
    // stored, the method stops below and does not show the member's rings.
    m_status->setText(QStringLiteral("Koppeltabel is met succes ingelezen!"));
    const QString lid = megasysEigenaarLid(k.eigenaar);
    const MegasysKoppelopslag o = megasysKoppelingenOpslaan(shared().hok, lid, k.duiven);
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + lid, o.fout))
        return;
    toonRingen(lid);
}

void MegasysKoppel::zenden()
{
    if (m_bezig)
        return;
    const int lr = m_flexlid.row();
    // Row 0 holds the headings, so without a selected member row nothing is sent and no message
    // appears.
    if (lr < 1 || lr >= m_flexlid.rows())
        return;
    if (!megasysBruikbaar(windowTitle())) {
        m_status->setText(kZendenMislukt);
        return;
    }
    if (!zendenBevestigd(m_flexlid.textMatrix(lr, 1), m_flexlid.textMatrix(lr, 2)))
        return;
    if (!pcVerbindingGekozen(QStringLiteral("Verzenden koppeltabel is geannuleerd!")))
        return;
    Grid &h = *m_flexhok;
    // h refers to the window's own table, so this sort also changes the order on screen; the
    // records go out by year and then by ring.
    h.sort({koppelkolom::Jaar, koppelkolom::Ring});
    QList<QByteArray> duiven;
    for (int r = 1; r < h.rows(); ++r)
        duiven << megasysDuifRecord(h.textMatrix(r, koppelkolom::Sexe), h.textMatrix(r, koppelkolom::Jaar),
                                    h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Ring),
                                    h.textMatrix(r, koppelkolom::Chipring));
    // Built after the loop because the owner record carries the number of pigeons: a table of 31
    // rows, heading included, gives 30 records and the count 30. With only the heading the list is
    // empty and the count 0.
    const QByteArray eigenaar = megasysEigenaarRecord(
        m_flexlid.textMatrix(lr, 1), m_flexlid.textMatrix(lr, 2), m_flexlid.textMatrix(lr, 3),
        m_flexlid.textMatrix(lr, 4), m_flexlid.textMatrix(lr, 5), m_flexlid.textMatrix(lr, 6),
        m_flexlid.textMatrix(lr, 7), int(duiven.size()));
    bezig(true);
    const Megasysuitkomst u = megaKoppelingZenden(Megasys::huidig(), poortnummer(), eigenaar, duiven);
    bezig(false);
    m_voortgang->setValue(0);
    if (!u.ok) {
        msgbox(u.melding, MsgIcon::Critical, QStringLiteral("koppeltabel verzenden"));
        m_status->setText(kZendenMislukt);
        return;
    }
    msgbox(QStringLiteral("Het versturen van de koppeltabel is met succes verlopen"), MsgIcon::Information,
           QStringLiteral("Koppeltabel/hokringentabel versturen"));
}

} // namespace qor::clocks
