/*
 * Builds the member mail window and sends its message separately to each recipient, so that a
 * failure can be tied to one address. The constructor lays out the fields and fills in the sender
 * and, for a valid group, the recipient box. On sending, the fields are read back, the attachments
 * checked, the recipient text turned into a list and mailversturen() called per entry with a pause
 * between. Text with an @ needs no member table; other text is resolved to table rows by
 * ledenmailRijen(). The open functions at the end go through openMet(), which supplies the table
 * that the window only points to.
 */
#include "members/windows/ledenmail.h"

#include "core/email.h"
#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/shared.h"
#include "core/windows/emailmelding.h"
#include "core/windows/frmmain.h"
#include "members/groepslijsten.h"
#include "members/ledenmailen.h"
#include "members/ledentabel.h"
#include "members/windows/memberwindows.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace qor::members {

namespace {

// Written between attachment paths by bladeren(). versturen() splits on the bare semicolon and
// trims each part, so the spaces serve only the reader and a list typed without them works too.
const QString kScheiding = QStringLiteral(" ; ");

// The edit box starts where the label ends and runs to x = 583: with the default label width of 90
// it starts at 98 and is 485 wide.
QLineEdit *veld(QWidget *ouder, const char *naam, const QString &label, int y, int labelbreedte = 90)
{
    auto *l = new QLabel(label, ouder);
    l->setGeometry(8, y + 3, labelbreedte, 18);
    auto *e = new QLineEdit(ouder);
    e->setObjectName(QString::fromLatin1(naam));
    e->setGeometry(8 + labelbreedte, y, 583 - 8 - labelbreedte, 24);
    l->setBuddy(e);
    return e;
}

// Auto-default is switched off because a QDialog otherwise lets Enter in a line edit press a
// button, which here could send the mail.
QPushButton *knop(QWidget *ouder, const char *naam, const QString &tekst, const QRect &plek)
{
    auto *b = new QPushButton(tekst, ouder);
    b->setObjectName(QString::fromLatin1(naam));
    b->setGeometry(plek);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Returns a reference to the one static value, so a caller changes the pause by assigning to the
// call. The send loop reads it anew at each pause.
int &ledenmailPauze()
{
    static int ms = 2000;
    return ms;
}

// The window keeps only the pointer to the table, so the table must outlive it. The pointer may be
// null: a typed address can then still be mailed, but no members are looked up.
Ledenmail::Ledenmail(QWidget *parent, const Grid *leden, int groep)
    : QorDialog(QStringLiteral("ledenmail"), parent), m_leden(leden), m_wat(-99)
{
    setWindowTitle(QStringLiteral("E-mail naar leden sturen."));

    auto *kader = new QGroupBox(
        QStringLiteral(" [ Voer hieronder NPO lidnummer, NPO Verenigingsnummer(s).  of e-mail adres(sen) in.] "), this);
    kader->setGeometry(8, 4, 583, 112);
    auto *aanlabel = new QLabel(QStringLiteral("Aan:"), kader);
    aanlabel->setGeometry(8, 24, 80, 18);
    m_aan = new QLineEdit(kader);
    m_aan->setObjectName(QStringLiteral("txtTo"));
    m_aan->setToolTip(QStringLiteral("Hier e-mail adres ontvanger invoeren!"));
    m_aan->setGeometry(90, 20, 485, 24);
    aanlabel->setBuddy(m_aan);
    auto *uitleg = new QLabel(QStringLiteral("B.v 25630123 naar een lid,   2563 naar alle leden van een vereniging,   "
                                             "2562#2580 alle leden van ver.2562 tot en met alle leden van 2580   "
                                             "2563;2564;2565 naar de leden van deze verenigingen   of "
                                             "naam@voorbeeld.nl"),
                              kader);
    uitleg->setObjectName(QStringLiteral("Label4"));
    uitleg->setWordWrap(true);
    uitleg->setGeometry(8, 50, 567, 56);

    m_van = veld(this, "txtFrom", QStringLiteral("Van:"), 124);
    m_bcc = veld(this, "txtBCC", QStringLiteral("BCC:"), 154);
    m_bcc->setPlaceholderText(QStringLiteral("( E-mail adres invoeren! )"));
    m_onderwerp = veld(this, "txtSubject", QStringLiteral("Onderwerp:"), 184);
    m_tekst = new QPlainTextEdit(this);
    m_tekst->setObjectName(QStringLiteral("txtBody"));
    m_tekst->setGeometry(8, 214, 583, 170);
    m_tekst->setTabChangesFocus(true);
    m_tekst->setPlainText(QStringLiteral("Type hier uw bericht.\r\n"));
    m_bijlage = veld(this, "txtAttachmentPath", QStringLiteral("Bijlage:"), 392);
    // Narrows the box that veld() made to make room for the button: it now ends at 491, 8 before
    // the button at 499.
    m_bijlage->setGeometry(98, 392, 393, 24);
    auto *bladeren = knop(this, "Command1", QStringLiteral("Bladeren"), QRect(499, 392, 92, 24));
    auto *verstuur = knop(this, "cmdSend", QStringLiteral("Verstuur E-mail"), QRect(8, 426, 288, 30));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"), QRect(303, 426, 288, 30));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setGeometry(0, 502, 599, 22);

    const Mailinstellingen m = leesMailinstellingen();
    m_van->setText(m.afzender);
    // Both -1 and -99 fail this test and leave the recipient box empty. For a valid group the box
    // shows its name and m_wat keeps its index; the index stays when the user retypes the box, and
    // ledenmailRijen() gets both.
    if (groep >= 0 && groep < groepen().size()) {
        m_aan->setText(groepen().at(groep));
        m_wat = groep;
    }

    connect(bladeren, &QPushButton::clicked, this, &Ledenmail::bladeren);
    connect(verstuur, &QPushButton::clicked, this, &Ledenmail::versturen);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(m_aan, m_van);
    setTabOrder(m_van, m_bcc);
    setTabOrder(m_bcc, m_onderwerp);
    setTabOrder(m_onderwerp, m_tekst);
    setTabOrder(m_tekst, m_bijlage);
    setTabOrder(m_bijlage, bladeren);
    setTabOrder(bladeren, verstuur);
    setTabOrder(verstuur, klaar);
    posities_bewaren();
}

void Ledenmail::showEvent(QShowEvent *event)
{
    QorDialog::showEvent(event);
    // The zero timer sets the focus once control is back in the event loop, after the show has
    // been handled. With m_aan as context the call is dropped if the box is gone by then.
    QTimer::singleShot(0, m_aan, [this] { m_aan->setFocus(); });
}

QString Ledenmail::status() const
{
    return m_status->text();
}

// Replaces the subject, text and attachment outright; recipient, sender and BCC stay as the
// constructor left them.
void Ledenmail::voorinvullen(const QString &onderwerp, const QString &tekst, const QString &bijlage)
{
    m_onderwerp->setText(onderwerp);
    m_tekst->setPlainText(tekst);
    m_bijlage->setText(bijlage);
}

void Ledenmail::bladeren()
{
    const QString f = dialogs().openFile(this, QStringLiteral("Selecteer de bijlage"), QString(), QString());
    if (f.isEmpty())
        return;
    // A chosen file is added, not swapped in: "a.pdf" followed by "b.pdf" gives "a.pdf ; b.pdf". A
    // blank box takes the path alone.
    m_bijlage->setText(m_bijlage->text().trimmed().isEmpty() ? f : m_bijlage->text() + kScheiding + f);
}

void Ledenmail::versturen()
{
    const QString aan = m_aan->text();
    // The length is taken before trimming. Four characters is the shortest input let through,
    // which is just a club number such as 2563.
    if (aan.size() <= 3) {
        msgbox(QStringLiteral("Er is geen e-mail adres van de ontvanger ingevuld!!"), MsgIcon::Critical);
        return;
    }
    // Every attachment is checked before the first message goes: a missing
    // file would make every message fail.
    QStringList bijlagen;
    for (const QString &b : m_bijlage->text().split(QLatin1Char(';')))
        if (!b.trimmed().isEmpty())
            bijlagen << b.trimmed();
    // isFile() also refuses a folder. The first bad path ends the attempt with nothing sent.
    for (const QString &b : std::as_const(bijlagen))
        if (!QFileInfo(b).isFile()) {
            msgbox(QStringLiteral("De bijlage ") + b + QStringLiteral(" bestaat niet."), MsgIcon::Critical);
            return;
        }

    // The recipients: member number and address.
    QList<QPair<QString, QString>> ontvangers;
    // An @ anywhere makes the whole trimmed text one entry; it is not split here. Its empty member
    // number makes the failure list show the address alone.
    if (aan.contains(QLatin1Char('@'))) {
        ontvangers.append({QString(), aan.trimmed()});
    } else if (m_leden) {
        // Rows without an address are passed over, so those members appear neither as sent nor as
        // failed.
        for (int r : ledenmailRijen(*m_leden, aan, m_wat)) {
            const QString adres = m_leden->textMatrix(r, Email).trimmed();
            if (!adres.isEmpty())
                ontvangers.append({m_leden->textMatrix(r, NPOlidnr).trimmed(), adres});
        }
    }

    // Read again at each sending, so changed server settings count while the window is open. The
    // sender still comes from the box.
    const Mailinstellingen m = leesMailinstellingen();
    QStringList mislukt;
    QString eersteFout;
    int gelukt = 0;
    // Copy addresses the server refused while the member got the message.
    QList<Geweigerd> geweigerd;
    {
        // z lives only within this block and is thus destroyed before a result message opens.
        Zandloper z;
        for (int i = 0; i < ontvangers.size(); ++i) {
            const auto &[lidnr, adres] = ontvangers.at(i);
            m_status->setText(QStringLiteral("Bezig met versturen naar: ") + lidnr + QStringLiteral(": ") + adres);
            // setText() alone only schedules a redraw; repaint() shows the address before the send
            // starts.
            m_status->repaint();
            // The attachments go along as the cleaned list, joined by bare semicolons. An empty
            // BCC box is passed as a single space, not as an empty string.
            const MailUitkomst u = mailversturen(adres, m_van->text(), m_onderwerp->text(), m_tekst->toPlainText(),
                                                 m.server, m.poort, m.account, m.wachtwoord,
                                                 bijlagen.join(QLatin1Char(';')), m.authorisatie, m.ssl,
                                                 QStringLiteral(" "),
                                                 m_bcc->text().trimmed().isEmpty() ? QStringLiteral(" ") : m_bcc->text());
            // The member counts as reached only when his own address was taken.
            if (u.bereikt(adres)) {
                ++gelukt;
                verzamelGeweigerd(geweigerd, u);
            } else {
                mislukt << (lidnr.isEmpty() ? adres : lidnr + QStringLiteral(": ") + adres);
                // Only the first error text is kept for the closing message. If the sending itself
                // succeeded but this address was refused, the text is made from the refusals
                // instead of from u.fout.
                if (eersteFout.isEmpty())
                    eersteFout = u.gelukt ? geweigerdtekst(u.geweigerd) : u.fout;
                // A failure of the server ends the run: the others would
                // fail the same way.
                if (u.serverfout) {
                    // Names the recipients not yet tried as failed too: with five recipients and a
                    // server failure at the second, the third to fifth are added here.
                    for (int j = i + 1; j < ontvangers.size(); ++j)
                        mislukt << (ontvangers.at(j).first.isEmpty()
                                        ? ontvangers.at(j).second
                                        : ontvangers.at(j).first + QStringLiteral(": ") + ontvangers.at(j).second);
                    break;
                }
            }
            // No pause follows the last message: three recipients give two pauses, 4 seconds in
            // all at the default.
            if (i + 1 < ontvangers.size())
                wachten(ledenmailPauze());
        }
    }
    // The count is tested as well because an empty recipient list leaves mislukt empty too; that
    // case must end in the failed status.
    if (gelukt > 0 && mislukt.isEmpty()) {
        m_status->setText(QStringLiteral("E-mail(s) versturen is gereed"));
        toonGeweigerd(geweigerd);
        return;
    }
    m_status->setText(QStringLiteral("E-mail(s) versturen is mislukt"));
    if (!mislukt.isEmpty())
        msgbox(QStringLiteral("Niet verstuurd naar:\r\n  ") + mislukt.join(QStringLiteral("\r\n  "))
                   + QStringLiteral("\r\n\r\n") + eersteFout,
               MsgIcon::Critical, QString::fromUtf16(mailmisluktTitel));
    // Refused copy addresses are shown after a partly failed run as well, since some members may
    // have been reached.
    toonGeweigerd(geweigerd);
}

namespace {

// The member table of the member window, or one filled from the member
// store when that window is not open (after the loft-ring export).
void openMet(QWidget *parent, int groep, const std::function<void(Ledenmail &)> &voor)
{
    // Declared before the window, so destroyed after it: the pointer the window holds stays valid
    // throughout exec(). If there is no table and the store cannot fill one, leden stays null.
    Grid eigen;
    const Grid *leden = ledenTabel();
    if (!leden) {
        RecordStore &lid = shared().lid;
        if (lid.isOpen() && ledentabelVullen(eigen, lid))
            leden = &eigen;
    }
    Ledenmail venster(parent, leden, groep);
    // Runs before exec(), so the prepared fields are there when the window appears. The test is
    // needed because calling an empty std::function throws.
    if (voor)
        voor(venster);
    venster.exec();
}

} // namespace

void openLedenmail(QWidget *parent, int groep)
{
    openMet(parent, groep, {});
}

void openLedenmailMetBijlage(QWidget *parent, const QString &bijlage)
{
    const Globals &g = globals();
    // Capturing by reference is sound because openMet() calls the lambda before it returns. The
    // -99 leaves the recipient box empty for the user to fill.
    openMet(parent, -99, [&](Ledenmail &w) {
        w.voorinvullen(QStringLiteral("Hokringen-bestand (") + Clock::currentDateTime().toString(QStringLiteral("dd-MM-yyyy"))
                           + QStringLiteral("),   NPO-Vereniging: ") + g.inkorflokaal,
                       QStringLiteral("L.S. zie bijlage."), bijlage);
    });
}

} // namespace qor::members
