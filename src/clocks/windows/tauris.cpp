#include "clocks/windows/tauris.h"

#include "basketing/tasktables.h"
#include "clocks/bricon.h"
#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/racestore.h"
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

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace qor::clocks {

// ---------------------------------------------------------------- read-out

Tauris::Tauris(int taak, QWidget *parent) : Leesvenster(QStringLiteral("tauris"), taak, parent)
{
    setWindowTitle(QStringLiteral("Tauris systeem gegevens inlezen!"));
    QLabel *poortlabel = nullptr;
    QGroupBox *frame = poortvak(globals().taurispoort, "Text2", QStringLiteral("Nummer communicatie-poort: "), &poortlabel);
    startknoppen("Command2", "Command1");
    vluchtIndeling(frame, poortlabel, globals().taurisvluchtnr)->setObjectName(QStringLiteral("Label2"));
    m_vlucht->setFocus();
    posities_bewaren();
}

void Tauris::start()
{
    if (m_bezig)
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    const int vluchtnr = int(std::clamp<qint64>(values::ValInt(m_vlucht->text()), -1, 65535));
    g.taurisvluchtnr = vluchtnr;
    m_status->setText(QStringLiteral("Wedvluchtgegevens worden nu ingelezen!"));
    TaurisUitlezing u;
    verbinden([&](Verbinding &v) { u = taurisUitlezen(v, int(values::ValInt(m_poort->text())), vluchtnr); });
    if (u.uitkomst != Uitkomst::Ok)
        return;   // the message said why; the user may try again
    const auto data = taurisRaceData(u.race, Clock::currentDate().year());
    if (!data) {
        msgbox(antwoordGeweigerd(QStringLiteral(">5 (wedvlucht %1)").arg(vluchtnr), data.reden()), MsgIcon::Critical,
               QStringLiteral("Inlezen wedvluchtgegevens"));
        return;
    }
    const TaurisRaceData &d = *data;

    RecordStore &lid = s.lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(d.lidnr) != 0) {
        Briconlid nieuw{d.lidnr, d.naam.trimmed(), QStringLiteral("   "), QStringLiteral("   "), QStringLiteral("   ")};
        if (!briconLidToevoegen(lid, nieuw, d.noord, d.oost)) {
            (void)opslagresultaat(false, QStringLiteral("Lid ") + d.lidnr, lid.lastError());
        } else if (m_taak == 1) {
            Grid &leden = voorinput().lid;
            const int r = leden.rows();
            leden.setRows(r + 1);
            for (int c = 0; c <= lid.fieldCount() && c < leden.cols(); ++c)
                leden.setTextMatrix(r, c, lid.field(c).toString());
        }
        msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + d.lidnr
                   + QStringLiteral(" niet in het ledenbestand!!\r\ngegvens van deelnemer eerst invoeren/kontroleren!"),
               MsgIcon::Critical, QStringLiteral("Fout bij inlezen gegevens"));
        return;
    }
    g.klokingelezen = 99;
    if (m_taak == 1 && d.ingekorfd == 0) {
        msgbox(QStringLiteral("Er zijn geen duiven ingekorfd voor wedvlucht: ") + QString::number(d.vluchtnr),
               MsgIcon::Critical, QStringLiteral("Inlezen inkorfgegevens"));
        return;
    }
    if (m_taak == 2 && d.geconstateerd == 0) {
        msgbox(QStringLiteral("Er zijn geen geconstateerde duiven voor wedvlucht: ") + QString::number(d.vluchtnr),
               MsgIcon::Critical, QStringLiteral("Inlezen inkorfgegevens"));
        return;
    }
    const QString andereVlucht = QStringLiteral("De klok gaf de gegevens van wedvlucht %1, niet van wedvlucht %2: ")
                                     .arg(d.vluchtnr)
                                     .arg(vluchtnr);
    if (m_taak == 1 && d.vluchtnr != vluchtnr) {
        msgbox(andereVlucht + QStringLiteral("er is niets opgeslagen."), MsgIcon::Exclamation,
               QStringLiteral("Inlezen inkorfgegevens"));
        return;
    }
    if (m_taak == 2) {
        if (!d.mklok.isValid() || !d.lklok.isValid()) {
            msgbox(QStringLiteral("De afslagtijden van de klok zijn onleesbaar; er is niets opgeslagen."),
                   MsgIcon::Critical, QStringLiteral("Wedvluchtgegevens inlezen"));
            return;
        }
        if (d.zetslag > d.mklok && !g.thuisafslag) {
            msgbox(QStringLiteral("Eerst de klok afslaan en de wedvlucht-gegevens printen,\rdan pas de gegevens inlezen"),
                   MsgIcon::Exclamation, QStringLiteral("Wedvluchtgegevens inlezen"));
            return;
        }
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Taurisopslag opslag{s.lid, s.klok, s.duif};
    Taurisuitkomst uit;
    bool gelukt = false;
    if (m_taak == 1) {
        uit = taurislezen(d, vluchtnr, inkorftabellen(d.lidnr), opslag);
        gelukt = uit.ok && poulestaatBijwerken(d.lidnr);
    } else {
        Lichttabellen &t = prijzen();
        const Taurisprijzen p = taurisprijzen(d, u.serienummer, vluchtnr, t, opslag);
        uit = p.uitkomst;
        gelukt = uit.ok;
        klokkenTonen(t, d.lidnr);
    }
    QApplication::restoreOverrideCursor();
    if (!meldLeesuitkomst(uit))
        return;
    if (m_taak == 2 && d.vluchtnr != vluchtnr)
        msgbox(andereVlucht + QStringLiteral("de klok is opgeslagen, de duiven niet."), MsgIcon::Exclamation,
               QStringLiteral("Wedvluchtgegevens inlezen"));
    if (!gelukt)
        return;
    gelezen();
}

// ---------------------------------------------------------------- coupling

namespace {
const QString kPcVerbinding = QStringLiteral("Kies op het bedieningsapparaat de optie < 3=verb->PC >");
const QString kVerzenden = QStringLiteral("Koppeltabel verzenden");
} // namespace

void openTaurisKoppel(QWidget *parent)
{
    koppelvensterOpenen(Koppelsysteem::Tauris, [parent](Grid &flexlid) {
        TaurisKoppel venster(flexlid, parent);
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
    connect(legenda, &QPushButton::clicked, this, [this] { openTipesLegenda(this); });
    connect(programma, &QPushButton::clicked, this, [this] { openTipesProgramma(this); });
    connect(klaar, &QPushButton::clicked, this, &TaurisKoppel::accept);
}

void TaurisKoppel::lezen()
{
    if (m_bezig)
        return;
    if (!okAnnuleren(kPcVerbinding, kVerzenden)) {
        m_status->setText(QStringLiteral("Inlezen koppeltabel is geannuleerd!"));
        return;
    }
    m_status->setText(QStringLiteral("Koppeltabel wordt nu ingelezen!"));
    TaurisKoppeltabel t;
    verbinden([&](Verbinding &v) { t = taurisKoppeltabelLezen(v, poortnummer()); });
    if (t.uitkomst != Uitkomst::Ok) {
        m_status->setText(QStringLiteral("Inlezen koppeltabel is afgebroken; de koppelingen zijn ongewijzigd."));
        return;
    }
    const TaurisKoppelopslag o = taurisKoppelingenOpslaan(shared().hok, t.lidnr, t.ringen);
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + t.lidnr, o.fout))
        return;
    toonRingen(t.lidnr);
}

void TaurisKoppel::zenden()
{
    if (m_bezig)
        return;
    const QString lid = lidnr();
    const int lr = m_flexlid.row();
    if (!askYesNo(QStringLiteral("Weet u zeker dat u de gegevens van:\r\n\r\n") + lid + QStringLiteral("\r\n")
                      + (lr >= 1 ? m_flexlid.textMatrix(lr, 2) : QString())
                      + QStringLiteral("\r\n\r\nNaar de klok wilt zenden?"),
                  QStringLiteral(" [ Gegevens sturen J/N ] ")))
        return;
    if (!okAnnuleren(kPcVerbinding, kVerzenden)) {
        m_status->setText(QStringLiteral("Verzenden koppeltabel is geannuleerd!"));
        return;
    }
    m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.isEmpty() || leden.seek(lid) != 0) {
        (void)okAnnuleren(QStringLiteral("Kies eerst een liefhebber en druk dan pas op start zenden!"), kVerzenden);
        return;
    }
    QStringList passenNiet;
    const auto upload = taurisKoppelUpload(lid, naamopuitslag(leden), leden.text(QStringLiteral("GPS-Noord")),
                                           leden.text(QStringLiteral("GPS-Oost")), *m_flexhok,
                                           Clock::currentDateTime(), &passenNiet);
    if (!upload) {
        msgbox(QStringLiteral("De klok kan niet meer dan %1 koppelingen tegelijk ontvangen; er is niets verzonden.")
                   .arg(TaurisMaxKoppelingen),
               MsgIcon::Critical, kVerzenden);
        return;
    }
    Uitkomst u = Uitkomst::Ok;
    verbinden([&](Verbinding &v) { u = taurisKoppeltabelZenden(v, poortnummer(), *upload); });
    if (u != Uitkomst::Ok) {
        // The clock did not confirm: the table is not known to be in it.
        m_status->setText(QStringLiteral("Zenden koppeltabel is niet gelukt!"));
        return;
    }
    msgbox(QStringLiteral("Het versturen van de koppeltabel is met succes verlopen"), MsgIcon::Information,
           QStringLiteral("Koppeltabel/hokringentabel versturen"));
    if (!passenNiet.isEmpty())
        msgbox(QStringLiteral("Deze ringen passen niet in de koppeltabel van de klok en zijn niet verzonden:\r\n")
                   + passenNiet.join(QStringLiteral(", ")),
               MsgIcon::Exclamation, kVerzenden);
}

} // namespace qor::clocks
