/*
 * Three small dialogs each send one kind of command to the basketing antenna: set a PIN, release a
 * race or register three transponder cards. Each handler checks its input where there is any and
 * passes the actual work as a lambda to opPoort(), which opens the port, runs the lambda, closes
 * the port and reports a failure. The port number is shared through the globals: the port box
 * writes it on every edit and opPoort() reads it from there, so the dialogs do not pass it on.
 */
#include "clocks/windows/tipesinstellingen.h"

#include "clocks/link.h"
#include "clocks/tipesinstellingen.h"
#include "clocks/tipesread.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/windows/knop.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qor::clocks {

namespace {

// The transponder labels start red; a card's label turns green when that card has been registered.
const QString kRood = QStringLiteral("background-color: #FF0000;");
const QString kGroen = QStringLiteral("background-color: #00C000;");

// The port box of the Tipes windows: its number is the program's Tipes port.
QLineEdit *poortveld(QWidget *ouder, const char *naam, const QString &label, const QRect &plek)
{
    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), ouder);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(plek);
    auto *l = new QLabel(label, frame);
    l->setGeometry(10, 24, 190, 22);
    // The text is set before the signal is connected, so building the window does not write the
    // port number back.
    auto *veld = new QLineEdit(QString::number(globals().tipespoort), frame);
    veld->setObjectName(QLatin1String(naam));
    veld->setGeometry(210, 24, 50, 22);
    // Every edit counts at once, without an OK button. The number is held in 16 bits, so it is
    // clamped first: 70000 becomes 32767, where a bare cast would wrap it to 4464.
    QObject::connect(veld, &QLineEdit::textChanged, veld, [](const QString &tekst) {
        globals().tipespoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    return veld;
}

// Runs one command on the Tipes port; the port is closed afterwards and the
// other controls wait meanwhile. `stappen` gives true when the antenna did
// what was asked; otherwise `mislukt` is the one message, with why under it.
template <typename F>
void opPoort(QWidget *venster, const Melding &mislukt, F &&stappen)
{
    // The connection holds on to this port, so the port is declared first: locals are destroyed in
    // reverse order and it outlives the connection.
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    inVenster(v);
    v.timeoutteller = 0;
    // The window is disabled so that no second command can be started from it while the port is in
    // use. The cursor and the window are restored at the end, so an early return in between would
    // leave both as they are here.
    venster->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read once, so the number in the error text is the one that was tried.
    const int nummer = globals().tipespoort;
    // Stays false when the port does not open. In that case the steps are skipped and storing()
    // records the port problem as the reason.
    bool gelukt = false;
    if (v.openantenne(nummer))
        gelukt = stappen(v);
    else
        v.storing(poortNietOpenTekst(nummer), {}, Melding::Icoon::Kritiek);
    // The port is closed before the outcome is reported, so it is not kept open while the user
    // reads a failure message.
    v.sluiten();
    (void)v.opdrachtKlaar(gelukt, mislukt);
    // Qt keeps override cursors on a stack: each one that is set needs exactly one restore.
    QApplication::restoreOverrideCursor();
    venster->setEnabled(true);
}

} // namespace

// Builds the PIN window. Of its two PIN boxes only the new one is kept as a member, because
// wijzigen() needs no other.
TipesPincode::TipesPincode(QWidget *parent) : QorDialog(QStringLiteral("Tipes_pincode"), parent)
{
    setWindowTitle(QStringLiteral("TIPES pincode wijzigen"));
    m_poort = poortveld(this, "Text3", QStringLiteral("Nummer communicatie-poort:"), QRect(8, 8, 280, 56));
    auto *oudLabel = new QLabel(QStringLiteral("Oude pincode"), this);
    oudLabel->setGeometry(8, 76, 120, 22);
    // Shown for the user's information only: it is neither checked nor sent.
    auto *oud = new QLineEdit(this);
    oud->setObjectName(QStringLiteral("Text1"));
    oud->setGeometry(138, 76, 100, 22);
    auto *nieuwLabel = new QLabel(QStringLiteral("Nieuwe pincode"), this);
    nieuwLabel->setGeometry(8, 104, 120, 22);
    m_nieuw = new QLineEdit(this);
    m_nieuw->setObjectName(QStringLiteral("Text2"));
    m_nieuw->setGeometry(138, 104, 100, 22);
    m_wijzig = knop(this, "Command1", QStringLiteral("Pincode wijzigen"), QRect(8, 140, 136, 30));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / stoppen"), QRect(152, 140, 136, 30));
    connect(m_wijzig, &QPushButton::clicked, this, &TipesPincode::wijzigen);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    resize(296, 180);
    posities_bewaren();
}

// Checks the PIN, asks for confirmation and then sends it. The port is opened only after both
// steps, so a typing error or a change of mind does not reach the antenna.
void TipesPincode::wijzigen()
{
    const QString titel = QStringLiteral("Pincode wijzigen");
    // A PIN the antenna cannot take is refused before the question.
    const QString pin = m_nieuw->text();
    // The PIN is tested exactly as typed, without trimming, and the same text is sent later. After
    // a refusal the focus returns to the box for correction.
    if (!tipesPincodeGeldig(pin)) {
        msgbox(QStringLiteral("Pincode moet precies zes cijfers lang zijn!"), MsgIcon::Exclamation, titel);
        m_nieuw->setFocus();
        return;
    }
    // No, Cancel and closing the question all count as a refusal; only Yes goes on.
    if (msgbox(QStringLiteral("Weet u zeker dat u de pincode wilt wijzigen?"), MsgIcon::Question,
               QStringLiteral("Pincode wijzigen."), MsgButtons::YesNoCancel)
        != MsgResult::Yes)
        return;
    // The lambda can capture by reference because opPoort() runs it before returning. A false
    // result makes opPoort() report the text given here; success is reported inside the lambda.
    opPoort(this, {QStringLiteral("Pincode is NIET gewijzigd!!"), titel, Melding::Icoon::Kritiek}, [&](Verbinding &v) {
        if (!tipesPincodeZenden(v, pin))
            return false;
        msgbox(QStringLiteral("Pincode is gewijzigd!!"), MsgIcon::Exclamation, titel);
        return true;
    });
}

TipesVrijgeven::TipesVrijgeven(QWidget *parent) : QorDialog(QStringLiteral("Tipes_vrijgeven"), parent)
{
    setWindowTitle(QStringLiteral("Tipes wedvluchten vrijgeven"));
    m_poort = poortveld(this, "Text2", QStringLiteral("Nummer communicatie-poort:"), QRect(8, 8, 280, 56));
    auto *label = new QLabel(QStringLiteral("Wedvluchtnummer:"), this);
    label->setGeometry(8, 76, 120, 22);
    // The sample value shows the expected form: four digits with leading zeros.
    m_nummer = new QLineEdit(QStringLiteral("0001"), this);
    m_nummer->setObjectName(QStringLiteral("Text1"));
    m_nummer->setAlignment(Qt::AlignRight);
    m_nummer->setGeometry(138, 76, 100, 22);
    m_start = knop(this, "Command1", QStringLiteral("Start vrijgeven"), QRect(8, 112, 136, 30));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / stoppen"), QRect(152, 112, 136, 30));
    connect(m_start, &QPushButton::clicked, this, &TipesVrijgeven::vrijgeven);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    resize(296, 152);
    posities_bewaren();
}

// Releases one race on the antenna. Unlike the PIN change it asks no confirmation: a valid number
// goes straight to the port.
void TipesVrijgeven::vrijgeven()
{
    // Spaces around the number are dropped, but it stays text so that leading zeros survive: 0012
    // must not turn into 12, which is too short for the required four digits.
    const QString nummer = m_nummer->text().trimmed();
    const QString titel = QStringLiteral("Wedvlucht vrijgeven");
    if (!tipesWedvluchtnummerGeldig(nummer)) {
        msgbox(QStringLiteral("Wedvlucht nummer moet precies vier cijfers lang zijn"), MsgIcon::Exclamation, titel);
        return;
    }
    opPoort(this, {QStringLiteral("Wedvlucht: ") + nummer + QStringLiteral(" is niet vrijgegeven!"), titel,
                   Melding::Icoon::Kritiek},
            [&](Verbinding &v) {
                if (!tipesWedvluchtVrijgeven(v, nummer))
                    return false;
                msgbox(QStringLiteral("Wedvlucht: ") + nummer + QStringLiteral(" is vrijgegeven!"), MsgIcon::None, titel);
                return true;
            });
}

TipesTransponder::TipesTransponder(QWidget *parent) : QorDialog(QStringLiteral("Tipes_Transponder"), parent)
{
    setWindowTitle(QStringLiteral("Transponderkaarten registreren"));
    m_poort = poortveld(this, "Text1", QStringLiteral("Nummer communicatiepoort: "), QRect(8, 8, 300, 56));
    auto *waarschuwing =
        new QLabel(QStringLiteral("Er mag geen bedieningsapparaat  op de inkorfantenne zijn aangesloten!!"), this);
    waarschuwing->setObjectName(QStringLiteral("Label1"));
    waarschuwing->setStyleSheet(QStringLiteral("color: #FF0000;"));
    waarschuwing->setWordWrap(true);
    waarschuwing->setGeometry(8, 70, 300, 40);
    const char *teksten[] = {"kaart 1 nog niet geregistreerd", "kaart 2 nog niet geregistreerd",
                             "Kaart 3 nog niet geregistreerd"};
    // The card labels are named Label2 to Label4, since the warning already has Label1. They are
    // 28 apart, at 116, 144 and 172; the last ends at 194, just above the buttons at 204.
    for (int i = 0; i < 3; ++i) {
        m_kaarten[i] = new QLabel(QLatin1String(teksten[i]), this);
        m_kaarten[i]->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        m_kaarten[i]->setStyleSheet(kRood);
        m_kaarten[i]->setGeometry(8, 116 + 28 * i, 300, 22);
    }
    m_start = knop(this, "Command2", QStringLiteral("Start registreren"), QRect(8, 204, 146, 30));
    auto *klaar = knop(this, "Command1", QStringLiteral("Klaar / OK"), QRect(162, 204, 146, 30));
    connect(m_start, &QPushButton::clicked, this, &TipesTransponder::registreren);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    resize(316, 244);
    posities_bewaren();
}

// Registers the cards one by one through two callbacks: the first asks the user to present card n,
// the second marks it as done. Each label is updated as its card succeeds, so after a partial run
// the window still shows which cards were registered.
void TipesTransponder::registreren()
{
    opPoort(this, {QStringLiteral("De transponderkaarten zijn niet geregistreerd!"),
                   QStringLiteral("Transponderkaarten registreren."), Melding::Icoon::Kritiek},
            [&](Verbinding &v) {
        const int aantal = tipesTransponderRegistreren(
            v,
            [](int n) {
                // Cancel gives false, which tells the registration that the user does not want to
                // present this card.
                return msgbox(QStringLiteral("Haal transponderkaart no: ") + values::Str(double(n))
                                  + QStringLiteral(" over de inkorfantenne!\r\n\r\nKlik daarna op OK"),
                              MsgIcon::None, QStringLiteral("Transponderkaarten aktiveren"), MsgButtons::OkCancel)
                    == MsgResult::Ok;
            },
            [this](int n) {
                // Cards are counted from 1 and the array from 0, so card 3 is m_kaarten[2]; n must
                // stay within 1 to 3.
                m_kaarten[n - 1]->setText(QStringLiteral("Kaart nr.%1 geregistreerd!").arg(n));
                m_kaarten[n - 1]->setStyleSheet(kGroen);
            });
        // Three cards is complete and 0 to 2 is partial, each with its own message. A negative
        // number is a failure and gets no message here.
        if (aantal == 3)
            msgbox(QStringLiteral("Transponderkaarten zijn geregistreerd!"), MsgIcon::None,
                   QStringLiteral("Transponderkaarten registreren."));
        else if (aantal >= 0)
            msgbox(QStringLiteral("Niet alle transponderkaarten zijn geregistreerd!"), MsgIcon::Exclamation,
                   QStringLiteral("Transponderkaarten registreren."));
        // A partial run counts as success for opPoort(), since the user has already been told: 2
        // cards give one message, not two. Only a negative number makes opPoort() show the failure
        // text.
        return aantal >= 0;
    });
}

void openTipesPincode(QWidget *parent)
{
    // The dialog is modal and lives on the stack: exec() returns when it closes, and it is then
    // destroyed. The two functions below work the same way.
    TipesPincode w(parent);
    w.exec();
}

void openTipesVrijgeven(QWidget *parent)
{
    TipesVrijgeven w(parent);
    w.exec();
}

void openTipesTransponder(QWidget *parent)
{
    TipesTransponder w(parent);
    w.exec();
}

} // namespace qor::clocks
