#include "clocks/windows/leestipes.h"

#include "clocks/port.h"
#include "core/globals.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace qor::clocks {

namespace {

QPointer<LeesTipes> &standby()
{
    static QPointer<LeesTipes> venster;
    return venster;
}

const QString kDocument = QStringLiteral("Tipes printopdracht");

// Every page the device ends with a form feed is a document of its own, and
// the stream says nothing of where one print-out ends and the next begins:
// each page therefore gets a name no earlier page has, the day and the first
// number whose PDF is not there yet, so that no page replaces another.
QString nieuwDocument()
{
    const QString basis = kDocument + QLatin1Char(' ') + Clock::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    PagePrinter &p = printer();
    for (int n = 1;; ++n) {
        const QString naam = basis + QStringLiteral(" %1").arg(n, 3, 10, QLatin1Char('0'));
        p.setDocument(naam);
        if (!QFileInfo::exists(p.pdfFile()))
            return naam;
    }
}

} // namespace

void openLeesTipes(QWidget *parent)
{
    if (!standby())
        standby() = new LeesTipes(parent);
    standby()->exec();
}

LeesTipes::LeesTipes(QWidget *parent) : QorDialog(QStringLiteral("leestipes"), parent), m_poort(maakSeriePoort())
{
    setWindowTitle(QStringLiteral(" TIPES printopdrachten inlezen "));
    auto *frame = new QGroupBox(QStringLiteral(" [ communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 300, 56);
    auto *label = new QLabel(QStringLiteral("Nummer communicatie-poort: "), frame);
    label->setGeometry(10, 24, 190, 22);
    m_poortnr = new QLineEdit(frame);
    m_poortnr->setObjectName(QStringLiteral("Text1"));
    m_poortnr->setGeometry(210, 24, 50, 22);
    auto *standbyKnop = knop(this, "Command4", QStringLiteral("Printer stand-by zetten."), QRect(316, 20, 200, 36));
    standbyKnop->setStyleSheet(QStringLiteral("background-color: #00FF00;"));
    auto *uitvoer = new QGroupBox(QStringLiteral(" [ Output naar ] "), this);
    uitvoer->setObjectName(QStringLiteral("Frame2"));
    uitvoer->setGeometry(8, 70, 300, 72);
    m_printer = new QRadioButton(QStringLiteral("rechtstreeks naar printer sturen"), uitvoer);
    m_printer->setObjectName(QStringLiteral("Option5"));
    m_printer->setGeometry(10, 20, 280, 22);
    m_printer->setChecked(true);
    m_scherm = new QRadioButton(QStringLiteral("Via beeldscherm printen"), uitvoer);
    m_scherm->setObjectName(QStringLiteral("Option6"));
    m_scherm->setGeometry(10, 44, 280, 22);
    m_tekst = new QPlainTextEdit(this);
    m_tekst->setObjectName(QStringLiteral("Textbox"));
    m_tekst->setReadOnly(true);
    m_tekst->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    m_tekst->setGeometry(8, 150, 700, 360);
    m_wissen = knop(this, "Command3", QStringLiteral("Wissen"), QRect(8, 518, 150, 30));
    m_print = knop(this, "Command1", QStringLiteral("Printen"), QRect(166, 518, 150, 30));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"), QRect(558, 518, 150, 30));
    m_wissen->setEnabled(false);
    m_print->setEnabled(false);

    connect(standbyKnop, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_scherm, &QRadioButton::toggled, this, [this](bool scherm) {
        m_stroom.setScherm(scherm);
        m_wissen->setEnabled(scherm);
        m_print->setEnabled(scherm);
    });
    connect(m_wissen, &QPushButton::clicked, this, [this] {
        m_stroom.wissen();
        m_tekst->clear();
    });
    connect(m_print, &QPushButton::clicked, this, &LeesTipes::printen);
    connect(klaar, &QPushButton::clicked, this, &LeesTipes::sluiten);
    // The port is opened when its number is complete (Enter, or leaving the
    // box), not at each digit: "20" typed said that port 2 was not there.
    connect(m_poortnr, &QLineEdit::editingFinished, this, [this] {
        const qint16 nummer = qint16(std::clamp<qint64>(values::ValInt(m_poortnr->text()), -32768, 32767));
        if (nummer == globals().leestipespoort)
            return;
        globals().leestipespoort = nummer;
        poortOpenen();
    });
    // The port has no receive events: it is looked at often enough that the
    // device never waits, and every character is handled in arrival order.
    m_luisteren.setInterval(20);
    connect(&m_luisteren, &QTimer::timeout, this, &LeesTipes::ontvangen);
    m_poortnr->setText(QString::number(globals().leestipespoort));
    poortOpenen();
    m_luisteren.start();
    posities_bewaren();
    setWindowState(windowState() | Qt::WindowMaximized);
}

LeesTipes::~LeesTipes()
{
    m_luisteren.stop();
    m_poort->close();
}

bool LeesTipes::poortOpen() const
{
    return m_poort->isOpen();
}

void LeesTipes::poortOpenen()
{
    m_poort->close();
    const int nummer = globals().leestipespoort;
    PoortInstelling instelling;
    (void)PoortInstelling::lees(QLatin1String(instelling::Tipes), &instelling);
    // The device holds its print stream back with XOFF and goes on at XON;
    // the driver takes both out, so they never land in a printed line.
    instelling.xonxoff = true;
    if (nummer < 1 || !m_poort->open(poortpad(nummer), instelling))
        msgbox(QStringLiteral("Op deze machine is comm.poort: ") + values::Str(double(nummer))
                   + QStringLiteral(" niet beschikbaar"),
               MsgIcon::Critical, QStringLiteral("Comm. poort testen"));
}

void LeesTipes::ontvangen()
{
    if (!m_poort->isOpen() || m_poort->wachtend() <= 0)
        return;
    const QByteArray tekens = m_poort->lees(0);
    for (char c : tekens) {
        const Tipesprintstroom::Stap s = m_stroom.teken(c);
        if (s.xon)
            (void)m_poort->schrijf(QByteArray(1, char(17)));
        if (s.scherm)
            m_tekst->setPlainText(s.tekst);
        if (s.regel) {
            PagePrinter &p = printer();
            if (!p.documentOpen()) {
                // The first line of a page names its document.
                m_document = nieuwDocument();
                if (!afdrukbestemming(this, m_document)) {
                    m_scherm->setChecked(true);
                    continue;
                }
            }
            p.setFontName(QStringLiteral("courier new"));
            p.setFontSize(10);
            p.print(s.tekst);
        }
        if (s.pagina && !afdrukresultaat(printer().endDoc(), m_document))
            printer().killDoc();
    }
}

void LeesTipes::printen()
{
    if (m_tekst->toPlainText().trimmed().isEmpty()) {
        msgbox(QStringLiteral("Er is nog geen printopdracht van de klok ontvangen: er is niets afgedrukt."),
               MsgIcon::Information, QStringLiteral("tekst printen."));
        return;
    }
    if (msgbox(QStringLiteral("Staat de printer aan en is voldoende papier in de printer?"), MsgIcon::None,
               QStringLiteral("tekst printen."), MsgButtons::OkCancel)
        != MsgResult::Ok)
        return;
    // A page of the stream may still be open: it is finished first, under
    // its own name, before the collected text becomes a document of its own.
    if (printer().documentOpen() && !afdrukresultaat(printer().endDoc(), m_document))
        printer().killDoc();
    const QString document = nieuwDocument();
    if (!afdrukbestemming(this, document))
        return;
    PagePrinter &p = printer();
    p.setFontName(QStringLiteral("courier new"));
    p.setFontSize(10);
    p.print(m_tekst->toPlainText());
    (void)afdrukresultaat(p.endDoc(), document);   // says what it wrote, or what failed
}

void LeesTipes::sluiten()
{
    m_luisteren.stop();
    m_poort->close();
    accept();
    if (standby() == this)
        deleteLater();
}

void LeesTipes::reject()
{
    sluiten();
}

void LeesTipes::closeEvent(QCloseEvent *e)
{
    // Closed by its close box: the port is freed as by "Klaar / OK".
    m_luisteren.stop();
    m_poort->close();
    QorDialog::closeEvent(e);
    if (standby() == this)
        deleteLater();
}

} // namespace qor::clocks
