/*
 * Moves coupling tables, which tie a member's rings to the clock, between a Tauris clock and the
 * loft-ring store. Reading goes from the clock to the store and then to the screen, under the
 * member number the clock reports. Sending starts from the member selected on screen: confirm,
 * find the member record, build the upload from the ring grid, then transmit. Both directions
 * first ask whether the PC connection was chosen on the clock, and both run inside verbinden(),
 * which gets the text for a failed exchange.
 */
#include "clocks/windows/tauriskoppel.h"

#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/tauris.h"
#include "clocks/tauriskoppeling.h"
#include "clocks/windows/klokmelding.h"
#include "clocks/windows/tipeslegenda.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/tipesprogramma.h"


namespace qor::clocks {

void openTaurisKoppel(QWidget *parent)
{
    // koppelvensterOpenen() supplies the member grid. exec() blocks until the window closes, so
    // the reference the window holds stays valid for as long as it is used.
    koppelvensterOpenen(Koppelsysteem::Tauris, [parent](Grid &flexlid) {
        TaurisKoppel venster(flexlid, parent);
        // Replaces the title the constructor set.
        venster.setWindowTitle(koppelvensterTitel(Koppelsysteem::Tauris));
        venster.exec();
    });
}

TaurisKoppel::TaurisKoppel(Grid &flexlid, QWidget *parent)
    : Koppelvenster(QStringLiteral("Tauris_koppel"), flexlid, {QStringLiteral("flexlid"), QStringLiteral("flexhok")},
                    globals().taurispoort, QStringLiteral("Kies PC verbinding op het tauris systeem."), parent)
{
    setWindowTitle(QStringLiteral("Tauris koppeltabel"));
    auto *lees = knop(this, "Command1", QStringLiteral("Koppeltabel inlezen"));
    auto *zend = knop(this, "Command2", QStringLiteral("Koppeltabel zenden"));
    auto *legenda = knop(this, "Command4", QStringLiteral("Poule-legenda zenden"));
    auto *programma = knop(this, "Command5", QStringLiteral("Losplaatsen zenden"));
    auto *print = knop(this, "Command6", QStringLiteral("Koppeltabel printen"));
    auto *klaar = knop(this, "Command3", QStringLiteral("Klaar / OK"));
    opbouwen({lees, zend, legenda, programma, print, klaar});
    connect(lees, &QPushButton::clicked, this, &TaurisKoppel::lezen);
    connect(zend, &QPushButton::clicked, this, &TaurisKoppel::zenden);
    connect(print, &QPushButton::clicked, this, [this] { printen(QStringLiteral("koppeltabel-tauris")); });
    // The pool legend and the release places have no Tauris window of their own; both buttons open
    // the Tipes windows.
    connect(legenda, &QPushButton::clicked, this, [this] { openTipesLegenda(this); });
    connect(programma, &QPushButton::clicked, this, [this] { openTipesProgramma(this); });
    connect(klaar, &QPushButton::clicked, this, &TaurisKoppel::accept);
}

void TaurisKoppel::lezen()
{
    if (m_bezig)
        return;
    if (!pcVerbindingGekozen(QStringLiteral("Inlezen koppeltabel is geannuleerd!")))
        return;
    m_status->setText(QStringLiteral("Koppeltabel wordt nu ingelezen!"));
    TaurisKoppeltabel t;
    // Nothing is stored unless the clock's table came in with Uitkomst::Ok; `t` lives outside the
    // lambda to carry it out of the connection.
    if (!verbinden(
            [&](Verbinding &v) {
                t = taurisKoppeltabelLezen(v, poortnummer());
                return t.uitkomst == Uitkomst::Ok;
            },
            kLezenAfgebroken))
        return;
    // Stored under the member number in the clock's answer, which need not be the member selected
    // on screen.
    const TaurisKoppelopslag o = taurisKoppelingenOpslaan(shared().hok, t.lidnr, t.ringen);
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + t.lidnr, o.fout))
        return;
    // Shown only after a successful save, again for the clock's member.
    toonRingen(t.lidnr);
}

void TaurisKoppel::zenden()
{
    if (m_bezig)
        return;
    const QString lid = lidnr();
    // Rows below 1 hold no member, so the confirmation then gets an empty name.
    const int lr = m_flexlid.row();
    if (!zendenBevestigd(lid, lr >= 1 ? m_flexlid.textMatrix(lr, 2) : QString()))
        return;
    if (!pcVerbindingGekozen(QStringLiteral("Verzenden koppeltabel is geannuleerd!")))
        return;
    // Sorted by year and then ring before the upload is built from this grid.
    m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    // seek() does more than check: it puts the store on the member's record, from which the name
    // and GPS position below are read. Nothing may move the store in between.
    if (lid.isEmpty() || leden.seek(lid) != 0) {
        (void)okAnnuleren(QStringLiteral("Kies eerst een liefhebber en druk dan pas op start zenden!"), kVerzenden);
        return;
    }
    // Collects the rings that do not fit the clock's table. They do not stop the sending; the rest
    // goes out and these are listed afterwards.
    QStringList passenNiet;
    const auto upload = taurisKoppelUpload(lid, naamopuitslag(leden), leden.text(QStringLiteral("GPS-Noord")),
                                           leden.text(QStringLiteral("GPS-Oost")), *m_flexhok,
                                           Clock::currentDateTime(), &passenNiet);
    // No upload means more couplings than TaurisMaxKoppelingen; the table is then refused as a
    // whole, not cut short.
    if (!upload) {
        msgbox(QStringLiteral("De klok kan niet meer dan %1 koppelingen tegelijk ontvangen; er is niets verzonden.")
                   .arg(TaurisMaxKoppelingen),
               MsgIcon::Critical, kVerzenden);
        return;
    }
    // The clock did not confirm: the table is not known to be in it.
    if (!verbinden([&](Verbinding &v) { return taurisKoppeltabelZenden(v, poortnummer(), *upload) == Uitkomst::Ok; },
                   kZendenMislukt))
        return;
    msgbox(QStringLiteral("Het versturen van de koppeltabel is met succes verlopen"), MsgIcon::Information,
           QStringLiteral("Koppeltabel/hokringentabel versturen"));
    // Comes after the success message, so the user learns that the table was sent but without
    // these rings.
    if (!passenNiet.isEmpty())
        msgbox(QStringLiteral("Deze ringen passen niet in de koppeltabel van de klok en zijn niet verzonden:\r\n")
                   + passenNiet.join(QStringLiteral(", ")),
               MsgIcon::Exclamation, kVerzenden);
}

} // namespace qor::clocks
