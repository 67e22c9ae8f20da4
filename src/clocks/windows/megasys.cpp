#include "clocks/windows/megasys.h"

#include "basketing/tasktables.h"
#include "clocks/couplingprep.h"
#include "clocks/coupling.h"
#include "clocks/megasys.h"
#include "clocks/megasysreaders.h"
#include "clocks/megasysrecords.h"
#include "clocks/windows/klokmelding.h"
#include "clocks/racestore.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {
const QString kPcVerbinding = QStringLiteral("Kies op het bedieningsapparaat de optie < 3=verb->PC >");
const QString kVerzenden = QStringLiteral("Koppeltabel verzenden");

qint16 poortwaarde(const QString &t)
{
    return qint16(std::clamp<qint64>(values::ValInt(t), -32768, 32767));
}

// The port box of the Megasys windows, in its frame.
QGroupBox *poortframe(QWidget *ouder, QLineEdit *&box, qint16 waarde, const QString &titel, const char *naam)
{
    auto *frame = new QGroupBox(titel, ouder);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *rij = new QHBoxLayout(frame);
    rij->addWidget(new QLabel(QStringLiteral("Nummer communicatie-poort: "), frame));
    box = new QLineEdit(QString::number(waarde), frame);
    box->setObjectName(QLatin1String(naam));
    box->setMaximumWidth(60);
    rij->addWidget(box);
    return frame;
}
} // namespace

// ---------------------------------------------------------------- read-out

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
    if (!okAnnuleren(kPcVerbinding, kVerzenden)) {
        m_status->setText(QStringLiteral("Inlezen wedvluchtgegevens geannuleerd!"));
        return;
    }
    const int vluchtnr = int(std::clamp<qint64>(values::ValInt(m_vlucht->text()), -1, 99999));
    g.megavluchtnr = vluchtnr;
    m_status->setText(QStringLiteral("Wedvluchtgegevens worden nu ingelezen!"));
    if (vluchtnr == 0) {
        msgbox(QStringLiteral("Geen vluchtnummer bekend!"));
        return;
    }
    Megasys &mega = Megasys::huidig();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MegasysUitlezing u = megaUitlezen(mega, g.megapoort, vluchtnr);
    QApplication::restoreOverrideCursor();
    if (!u.ok) {
        msgbox(u.melding);
        return;
    }
    const auto wedvlucht = megasysWedvlucht(u.race, u.poules, u.duiven, Clock::currentDate().year());
    if (!wedvlucht) {
        msgbox(antwoordGeweigerd(QStringLiteral("readMega (wedvlucht %1)").arg(vluchtnr), wedvlucht.reden()),
               MsgIcon::Critical, QLatin1String(AntwoordGeweigerdTitel));
        return;
    }
    const MegasysRace &race = wedvlucht->race;
    RecordStore &lid = shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (race.lidnr.isEmpty() || lid.seek(race.lidnr) != 0)
        msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + race.lidnr
                   + QStringLiteral(" niet in het ledenbestand!!\r\nGegevens van deelnemer eerst invoeren/kontroleren!"),
               MsgIcon::Critical, QStringLiteral("Fout bij inlezen gegevens"));
    if (race.vlucht.left(3) != g.wedvluchtcode
        && !askYesNoDefaultNo(QStringLiteral("Bezig met wedvlucht: ") + g.wedvluchtcode + QLatin1Char('-') + g.wedvlucht.trimmed()
                         + QStringLiteral("\r\n\r\nUit de klok wordt wedvlucht: ") + race.vlucht.trimmed()
                         + QStringLiteral(" ingelezen.\r\n\r\nDoorgaan??"),
                     QStringLiteral("Wedvluchtcodes kloppen niet!!"), MsgIcon::None))
        return;
    // A clock without a stop time has not been stopped either.
    if (m_taak == 2 && (!race.zetslag.isValid() || !race.mklok.isValid() || race.zetslag > race.mklok)) {
        msgbox(QStringLiteral("Eerst de klok afslaan en de wedvlucht-gegevens printen,\rdan pas de gegevens inlezen"),
               MsgIcon::Exclamation, QStringLiteral("Wedvluchtgegevens inlezen"));
        m_voortgang->setValue(0);
        return;
    }
    g.klokingelezen = 99;
    SharedObjects &s = shared();
    const Megasysopslag opslag{s.lid, s.klok, s.duif};
    Megasysgelezen uit;
    bool gelukt = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_taak == 1) {
        uit = megalezen(*wedvlucht, vluchtnr, inkorftabellen(race.lidnr), opslag);
        gelukt = uit.ok && poulestaatBijwerken(race.lidnr);
    } else {
        Lichttabellen &t = prijzen();
        uit = megaprijzen(*wedvlucht, vluchtnr, t, opslag);
        gelukt = uit.ok;
        klokkenTonen(t, race.lidnr);
    }
    QApplication::restoreOverrideCursor();
    if (!meldLeesuitkomst(uit) || !gelukt)
        return;
    gelezen();
}

// ---------------------------------------------------------------- coupling

void openMegasysKoppel(QWidget *parent)
{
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
    if (!okAnnuleren(kPcVerbinding, kVerzenden)) {
        m_status->setText(QStringLiteral("Inlezen koppeltabel is geannuleerd!"));
        return;
    }
    m_status->setText(QStringLiteral("Bezig met inlezen koppeltabel!"));
    bezig(true);
    const MegasysKoppeling k = megaKoppelingLezen(Megasys::huidig(), poortnummer());
    bezig(false);
    m_voortgang->setValue(0);
    if (!k.ok) {
        msgbox(k.melding, MsgIcon::Critical, QStringLiteral("Koppeltabel inlezen"));
        return;
    }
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
    if (lr < 1 || lr >= m_flexlid.rows())
        return;
    if (!askYesNo(QStringLiteral("Weet u zeker dat u de gegevens van:\r\n\r\n") + m_flexlid.textMatrix(lr, 1)
                      + QStringLiteral("\r\n") + m_flexlid.textMatrix(lr, 2)
                      + QStringLiteral("\r\n\r\nNaar de klok wilt zenden?"),
                  QStringLiteral(" [ Gegevens sturen J/N ] ")))
        return;
    if (!okAnnuleren(kPcVerbinding, kVerzenden)) {
        m_status->setText(QStringLiteral("Verzenden koppeltabel is geannuleerd!"));
        return;
    }
    Grid &h = *m_flexhok;
    h.sort({koppelkolom::Jaar, koppelkolom::Ring});
    QList<QByteArray> duiven;
    for (int r = 1; r < h.rows(); ++r)
        duiven << megasysDuifRecord(h.textMatrix(r, koppelkolom::Sexe), h.textMatrix(r, koppelkolom::Jaar),
                                    h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Ring),
                                    h.textMatrix(r, koppelkolom::Chipring));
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
        return;
    }
    msgbox(QStringLiteral("Het versturen van de koppeltabel is met succes verlopen"), MsgIcon::Information,
           QStringLiteral("Koppeltabel/hokringentabel versturen"));
}

// ---------------------------------------------------------------- print jobs

void openMegappt(QWidget *parent)
{
    static QPointer<Megappt> venster;
    if (!venster)
        venster = new Megappt(parent);
    const int r = venster->exec();
    // "Klaar / OK" with printing on only hides the window; it keeps printing.
    if (!(r == QDialog::Accepted && venster->printenAan()))
        delete venster.data();
}

Megappt::Megappt(QWidget *parent) : QorDialog(QStringLiteral("Megappt"), parent)
{
    setWindowTitle(QStringLiteral("Mega printen via compoort instellen."));
    QGroupBox *frame = poortframe(this, m_poort, globals().megapptpoort,
                                  QStringLiteral(" [ communicatie-poort instellen ] "), "Text1");
    m_poort->setText(QLatin1Char(' ') + QString::number(globals().megapptpoort));
    m_printen = new QCheckBox(QStringLiteral("Printen via comm poort inschakelen"), this);
    m_printen->setObjectName(QStringLiteral("Check1"));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"));
    auto *annuleer = knop(this, "Command1", QStringLiteral("Annuleren"));
    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(klaar);
    knoppen->addWidget(annuleer);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(frame);
    hoofd->addWidget(m_printen);
    hoofd->addLayout(knoppen);
    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &t) { globals().megapptpoort = poortwaarde(t); });
    connect(m_printen, &QCheckBox::clicked, this, &Megappt::aanUit);
    connect(klaar, &QPushButton::clicked, this, &Megappt::accept);
    connect(annuleer, &QPushButton::clicked, this, &Megappt::reject);
    posities_bewaren();
}

Megappt::~Megappt()
{
    (void)opslagresultaat(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Mega-PPTpoort"),
                                     QString::number(globals().megapptpoort)),
                          QStringLiteral("De instelling Mega-PPTpoort"));
}

bool Megappt::printenAan() const
{
    return m_printen->isChecked();
}

void Megappt::aanUit(bool aan)
{
    Megasys &mega = Megasys::huidig();
    if (!aan) {
        mega.closeMegaConnection();
        mega.closeMegaPPT();
        return;
    }
    const QString nummer = QLatin1Char(' ') + QString::number(globals().megapptpoort);
    QString fout;
    if (!mega.beschikbaar())
        fout = QLatin1String(MegasysNietBeschikbaar);
    else if (!mega.openMegaConnection(nummer))
        fout = QStringLiteral("com poort nr: ") + nummer + QStringLiteral(" kan niet worden geopend");
    else if (!mega.openMegaPPT(0))
        fout = QStringLiteral("Openen (PPT) printen via compoort is mislukt!!");
    if (fout.isEmpty())
        return;
    // Printing did not start: the box must not say it did.
    m_printen->setChecked(false);
    msgbox(fout);
}

} // namespace qor::clocks
