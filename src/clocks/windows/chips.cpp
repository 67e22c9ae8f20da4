/*
 * Writes a country and NPO number to chip rings, or reads them back, over a serial port. lezen()
 * and schrijven() both hand their work to dialoog(), which opens the port, locks the other
 * controls and reports the outcome. Stopping is cooperative: the cancel button and reject() only
 * set m_afbreken, which the running exchange looks at through a callback. Leaving with the ready
 * button restarts the program once the stores are closed.
 */
#include "clocks/windows/chips.h"

#include "clocks/chipdialog.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace qor::clocks {

namespace {

const QString kStatus =
    QStringLiteral("Is de inkorfantenne aangesloten en staat het bedienapparaat op ringen koppelen");

} // namespace

void openChips(QWidget *parent)
{
    openbasisbestanden();
    bool herstarten = false;
    {
        // The inner block destroys the window before the stores are closed, because it holds a
        // reference to the member store. The wish to restart is copied out first, and the restart
        // itself waits until the stores are closed.
        Chips venster(shared().lid, parent);
        venster.exec();
        herstarten = venster.herstart();
    }
    basisbestandenSluiten();
    if (herstarten)
        herstart();
}

Chips::Chips(RecordStore &lid, QWidget *parent) : QorDialog(QStringLiteral("chips"), parent), m_lid(lid)
{
    setWindowTitle(QStringLiteral("Beschrijven van de chipringen met land en NPO-nummer."));

    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 420, 56);
    auto *poortLabel = new QLabel(QStringLiteral("Nummer communicatie-poort: "), frame);
    poortLabel->setObjectName(QStringLiteral("Label2"));
    poortLabel->setGeometry(12, 24, 200, 22);
    m_poort = new QLineEdit(QString::number(globals().tipespoort), frame);
    m_poort->setObjectName(QStringLiteral("Text2"));
    m_poort->setGeometry(216, 24, 60, 22);

    auto *nummerLabel = new QLabel(QStringLiteral("NPO-nr: vereniging of lid: "), this);
    nummerLabel->setObjectName(QStringLiteral("Label1"));
    nummerLabel->setGeometry(8, 70, 200, 22);
    m_nummer = new QLineEdit(QStringLiteral("Wissen"), this);
    m_nummer->setObjectName(QStringLiteral("Text1"));
    m_nummer->setMaxLength(8);
    m_nummer->setGeometry(216, 70, 100, 22);

    m_schrijf = knop(this, "Command1", QStringLiteral("Land en NPO-nummer naar chipring schrijven"),
                     QRect(8, 100, 420, 28));
    m_lees = knop(this, "Command2", QStringLiteral("Land en NPO-nummer van chipring lezen"), QRect(8, 132, 420, 28));
    m_annuleren = knop(this, "Annuleren", QStringLiteral("Annuleren"), QRect(8, 164, 206, 28));
    m_annuleren->setEnabled(false);
    m_klaar = knop(this, "Command3", QStringLiteral("Klaar / OK"), QRect(222, 164, 206, 28));
    m_status = new QLabel(kStatus, this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    // The status is wider than the window: two lines.
    m_status->setWordWrap(true);
    m_status->setGeometry(0, 196, 436, 34);

    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        // The setting is 16 bits wide, so the typed number is limited first: 40000 becomes 32767,
        // where a bare cast would give -25536.
        globals().tipespoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    connect(m_lees, &QPushButton::clicked, this, &Chips::lezen);
    connect(m_schrijf, &QPushButton::clicked, this, &Chips::schrijven);
    connect(m_annuleren, &QPushButton::clicked, this, [this] { m_afbreken = true; });
    connect(m_klaar, &QPushButton::clicked, this, [this] {
        m_herstart = true;
        accept();
    });
    posities_bewaren();
}

// While an exchange runs, closing becomes a request to stop and the window stays open, since
// dialoog() is still using its widgets. The user has to close again afterwards. This way out
// leaves m_herstart false.
void Chips::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    QorDialog::reject();
}

void Chips::bezig(bool aan)
{
    // While the antenna is busy no other command may start.
    m_bezig = aan;
    m_schrijf->setEnabled(!aan);
    m_lees->setEnabled(!aan);
    m_klaar->setEnabled(!aan);
    m_poort->setEnabled(!aan);
    m_annuleren->setEnabled(aan);
}

// Runs one antenna command from opening the port to the final status line. stappen returns whether
// it succeeded; an empty mislukt means that the command has no failure text of its own.
template <typename F>
void Chips::dialoog(const QString &mislukt, F &&stappen)
{
    if (m_bezig)
        return;
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    inVenster(v);
    // The connection calls this to learn whether to stop. The flag is cleared before the exchange
    // starts, otherwise an earlier stop would end the new command at once.
    v.afbreken = [this] { return m_afbreken; };
    m_afbreken = false;
    bezig(true);
    const bool gelukt = stappen(v, int(values::ValInt(m_poort->text())));
    // The port is closed before any message appears, so it is not held while the user reads. The
    // controls are released only after that message.
    v.sluiten();
    // One message for a command that failed; the user's own stop needs none.
    (void)v.opdrachtKlaar(gelukt, {m_afbreken ? QString() : mislukt, {}, Melding::Icoon::Kritiek});
    bezig(false);
    // Success, or a command without failure text, brings back the starting hint. Otherwise a stop
    // by the user takes precedence over mislukt, so a stopped write reports that it was stopped
    // and not that it failed.
    m_status->setText(gelukt || mislukt.isEmpty() ? kStatus
                      : m_afbreken             ? QStringLiteral("Gestopt; er is niets gelezen of geschreven.")
                                               : mislukt);
}

void Chips::lezen()
{
    dialoog(QStringLiteral("Er is geen chipring gelezen."),
            [this](Verbinding &v, int poort) { return chipsLezen(v, poort, m_lid) == Uitkomst::Ok; });
}

void Chips::schrijven()
{
    // "Wissen" shows the ring's owner and writes nothing: only its causes
    // are told when it fails.
    const bool wissen = m_nummer->text().trimmed() == QLatin1String("Wissen");
    dialoog(wissen ? QString() : QStringLiteral("De chipring is niet beschreven."), [this](Verbinding &v, int poort) {
        return chipsSchrijven(v, poort, m_nummer->text(), m_lid);
    });
}

} // namespace qor::clocks
