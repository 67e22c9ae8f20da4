/*
 * Mails the leading rows of a classification table to addresses picked from an address book. The
 * constructor copies the table, lays it out, loads the book and shows both grids; the two buttons
 * then read the rows from those copies and the race from the globals. One button sends a separate
 * mail for each row and collects the outcomes in a Mailreeks. The other puts the rows into one
 * list file, shows it and attaches it to a single mail. Both take their recipients from
 * gekozenAdressen and their row count from aantal, so a change in either helper affects both.
 */
#include "championships/windows/melden.h"

#include "championships/klassering.h"
#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/windows/emailmelding.h"
#include "core/windows/knop.h"
#include "exchange/meldpostlijst.h"
#include "exchange/meldregel.h"
#include "exchange/udpmailen.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/tekstviewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace kol = klassering::kol;

const QString kTitel = QStringLiteral("[ Duiven melden ]");
const QString kGeenAdres = QStringLiteral("Er is nog geen e-mail adres geselecteerd!");

// Holds no column number: the index in kKolommen is the column. An entry inserted in the middle
// therefore moves the layout of every later column one place on.
struct Kolomopmaak {
    const char *kop;
    int breedte;
    // False does not ask for left alignment; it leaves the alignment that came with the copied
    // table.
    bool rechts;
    const char *formaat;   // nullptr: as copied
};
// The first eleven columns as this window shows them; the rest stay as
// copied (the basketing station of column 11 goes with the reports).
constexpr Kolomopmaak kKolommen[] = {
    {"Nr ", 700, true, nullptr},         {"Naam", 2200, false, nullptr},
    {"Plaats", 2200, false, nullptr},    {"Alu-ring", 1500, true, "@ 0-0000000"},
    {"Afstand", 1200, true, nullptr},    {"Zuivere-tijd", 1800, true, "ddd, dd-MM HH:mm:ss"},
    {"Snelheid", 1200, true, nullptr},   {"Get.", 750, true, nullptr},
    {"NPO-nummer", 1400, true, nullptr}, {"Coeff.", 1200, true, "###.####"},
    {"Delta.", 1000, true, "######"},
};

} // namespace

// The tables are filled and laid out before the views are made. The views get pointers to m_klas
// and m_adressen, which are members, so they show the same cells the buttons read later.
Melden::Melden(const Grid &klassering, const Klasseringaanroep &aanroep, QWidget *parent)
    : QorDialog(QStringLiteral("melden"), parent), m_aanroep(aanroep)
{
    setWindowTitle(kTitel);
    // Everything below works on this copy, so new headings and formats do not reach the caller's
    // table.
    m_klas.copyFrom(klassering);
    klassificatieOpmaken();
    adressenLaden();

    m_klasView = new GridView(this);
    m_klasView->setObjectName(QStringLiteral("flexklas"));
    m_klasView->setGrid(&m_klas);
    m_mailView = new GridView(this);
    m_mailView->setObjectName(QStringLiteral("flexmail"));
    m_mailView->setGrid(&m_adressen);
    // List-box style: a click or Space picks a row or lets it go again.
    m_mailView->setRowSelection(true);
    m_mailView->setSelectionMode(QAbstractItemView::MultiSelection);
    m_mailView->setSortOnHeaderClick(true);
    // The filter lets this window see key presses before the address view handles them; without it
    // the Space rule in eventFilter would not work.
    m_mailView->installEventFilter(this);

    // Plain text without a validator: whatever is typed is only cut to a usable number in aantal,
    // when a button is pressed.
    m_aantal = new QLineEdit(QStringLiteral("10"), this);
    m_aantal->setObjectName(QStringLiteral("Text1"));
    auto *label = new QLabel(QStringLiteral("Aantal te melden duiven:"), this);
    label->setBuddy(m_aantal);
    m_melden = knop(this, "Command2", QStringLiteral("Duiven melden "));
    m_teletekst = knop(this, "Command3", QStringLiteral("Teletekst"));
    m_ok = knop(this, "Command1", QStringLiteral("Klaar / OK"));
    connect(m_melden, &QPushButton::clicked, this, &Melden::Command2_Click);
    connect(m_teletekst, &QPushButton::clicked, this, &Melden::Command3_Click);
    // Closing leaves the race of a task that opened the classification as
    // it was: this window only reads it.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_balk = new QProgressBar(this);
    m_balk->setObjectName(QStringLiteral("ProgressBar1"));
    m_balk->setValue(0);

    auto *boven = new QHBoxLayout;
    boven->addWidget(label);
    boven->addWidget(m_aantal);
    boven->addStretch(1);
    auto *knoppen = new QHBoxLayout;
    for (QPushButton *b : {m_melden, m_teletekst, m_ok})
        knoppen->addWidget(b);
    auto *kolom = new QVBoxLayout(this);
    // Both grids have stretch 1 and so share the extra height equally; the rows of boxes and
    // buttons do not grow with the window.
    kolom->addWidget(m_klasView, 1);
    kolom->addLayout(boven);
    kolom->addWidget(m_mailView, 1);
    kolom->addLayout(knoppen);
    kolom->addWidget(m_balk);
    posities_bewaren();
}

bool Melden::eventFilter(QObject *object, QEvent *event)
{
    // Space picks the current address row or lets it go, and does nothing
    // else: the view would also jump to a name that begins with a blank.
    if (object == m_mailView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const QModelIndex rij = m_mailView->currentIndex();
        // Toggle works on the whole row and leaves the other chosen rows alone. Without a current
        // row nothing changes, but the key is still swallowed below.
        if (rij.isValid())
            m_mailView->selectionModel()->select(rij, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        return true;
    }
    return QorDialog::eventFilter(object, event);
}

// Writes only the headings in row 0 and the properties of the columns; the data rows are not
// written to.
void Melden::klassificatieOpmaken()
{
    // The loop below addresses eleven columns, so a narrower table is widened first. A table of 9
    // columns becomes 11, one of 14 keeps its 14.
    if (m_klas.cols() < int(std::size(kKolommen)))
        m_klas.setCols(int(std::size(kKolommen)));
    for (int c = 0; c < int(std::size(kKolommen)); ++c) {
        const Kolomopmaak &k = kKolommen[c];
        m_klas.setTextMatrix(0, c, QString::fromLatin1(k.kop));
        m_klas.setColWidth(c, k.breedte);
        if (k.rechts)
            m_klas.setColAlignment(c, int(Qt::AlignRight | Qt::AlignVCenter));
        if (k.formaat)
            m_klas.setColFormat(c, QString::fromLatin1(k.formaat));
    }
    // The speed pattern is asked for at run time, which is why the constant table has nullptr for
    // that column.
    m_klas.setColFormat(kol::Snelheid, klassering::snelheidspatroon());
}

// Gives the address table a fixed shape whatever the book holds: heading row, three columns and
// kAdresrijen rows in total, also when there is no book.
void Melden::adressenLaden()
{
    const QString boek = udpmail::adresboek();
    // A missing or unreadable book leaves the table empty: no address is
    // then chosen and nothing goes out.
    if (QFile::exists(boek) && !m_adressen.loadGrid(boek, GridSave::WithLayout))
        m_adressen.clear();
    // Size, headings and widths are set after loading, because the book is read with its layout
    // and would otherwise decide them.
    m_adressen.setCols(3);
    m_adressen.setRows(udpmail::kAdresrijen);
    m_adressen.setFixedRows(1);
    m_adressen.setFixedCols(0);
    const char *koppen[] = {"Naam", "E-Mail adres", "Organisatie"};
    for (int c = 0; c < 3; ++c) {
        m_adressen.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
        m_adressen.setColWidth(c, 2500);
    }
    m_adressen.setColDataType(udpmail::Versturen, ColType::Boolean);
    m_adressen.setEditable(false);
    m_adressen.setCurrent(1, 0);
}

// Goes down the table from row 1, below the heading, so the addresses come in table order and not
// in the order of picking. A row that is both chosen and ticked gives its address once, but two
// rows with the same address give it twice.
QStringList Melden::gekozenAdressen(bool metZezaridov) const
{
    // A row counts when it is chosen in the list or ticked in its column, in
    // both buttons alike.
    const QList<int> gekozen = m_mailView->selectedRows();
    QStringList adressen;
    for (int r = 1; r < m_adressen.rows(); ++r) {
        const bool neemt =
            gekozen.contains(r) || m_adressen.cellChecked(r, udpmail::Versturen) == CellCheck::Checked;
        // Trimmed before the test, so a cell with only blanks counts as having no address and its
        // row is passed over, even when chosen.
        const QString adres = m_adressen.textMatrix(r, udpmail::Adres).trimmed();
        if (neemt && !adres.isEmpty()
            && (metZezaridov || !udpmail::isZezaridov(m_adressen.textMatrix(r, udpmail::Naam))))
            adressen << adres;
    }
    return adressen;
}

// The heading row is not counted. With 26 rows in the table, 10 stays 10, 40 becomes 25 and -3
// becomes 0. The inner max keeps the upper bound at 0 for a table without rows, since clamp needs
// a lower bound that is not above the upper one.
int Melden::aantal() const
{
    return int(std::clamp<qint64>(values::ValInt(m_aantal->text()), 0, std::max(m_klas.rows() - 1, 0)));
}

void Melden::voortgang(int maximum, int waarde)
{
    // A range of 0 to 0 would turn the Qt bar into a moving busy indicator, so the maximum is at
    // least 1. The caller's callback below still gets the maximum as it was passed.
    m_balk->setRange(0, std::max(maximum, 1));
    m_balk->setValue(waarde);
    if (m_aanroep.aanroeper == QLatin1String("udp-bestand") && m_aanroep.voortgang)
        m_aanroep.voortgang(maximum, waarde);
}

void Melden::Command2_Click()
{
    const Zandloper zandloper;
    // Keeps this button from closing the window during the run. Each way out of the method has to
    // enable it again.
    m_ok->setEnabled(false);
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const Mailinstellingen m = leesMailinstellingen();

    // The results service's row never gets the reports: it takes no arrival
    // reports.
    const QStringList adressen = gekozenAdressen(false);
    if (adressen.isEmpty()) {
        msgbox(kGeenAdres, MsgIcon::Critical, QStringLiteral("Duiven melden"));
        voortgang(0, 0);
        m_ok->setEnabled(true);
        return;
    }
    // All recipients go into one string, so each report is one send for all of them: three pigeons
    // to two addresses make three calls, not six.
    const QString aan = adressen.join(QLatin1Char(';'));

    // Read once, so that the loop, the progress and the success test at the end use the same
    // count. With 0 the loop is skipped and no success is reported.
    const int n = aantal();
    voortgang(n, 0);
    // One report per pigeon; the user hears once, at the end. A failure of
    // the server ends the run: every later report would fail the same way.
    Mailreeks reeks;
    for (int i = 1; i <= n; ++i) {
        voortgang(n, i);
        meldregel::Melding melding;
        melding.npoLoscode = g.npo_loscode;
        melding.lidnr = m_klas.textMatrix(i, kol::Npo).trimmed();
        melding.ringtekst = m_klas.textMatrix(i, kol::Aluring);
        melding.aankomst = meldregel::tijdstip(m_klas.textMatrix(i, kol::Zuiveretijd));
        // Taken inside the loop, so each report carries its own time of sending.
        melding.verzonden = Clock::currentDateTime();
        melding.station = m_klas.textMatrix(i, kol::Inkorflok);
        const MailUitkomst u = mailversturen(
            aan, m.afzender, meldregel::regel(melding),
            meldregel::tekst(m_klas.textMatrix(i, kol::Naam), melding, g.wedvluchtnaam), m.server, m.poort,
            m.account, m.wachtwoord, QString(), m.authorisatie, m.ssl, QString(), QString());
        if (!reeks.neem(u, QStringLiteral("duif ") + m_klas.textMatrix(i, kol::Aluring).trimmed()))
            break;
    }
    voortgang(n, 0);
    if (const QString verslag = reeks.verslag(n, QStringLiteral("meldingen")); !verslag.isEmpty())
        msgbox(verslag, MsgIcon::Critical, QString::fromUtf16(mailmisluktTitel));
    toonGeweigerd(reeks.geweigerd);
    // Success needs at least one pigeon, all n reports sent and no refused address. Ten of ten
    // sent with one address refused gives no success message. A run for udp-bestand gets none
    // either.
    if (m_aanroep.aanroeper != QLatin1String("udp-bestand") && n > 0 && reeks.verstuurd == n
        && reeks.geweigerd.isEmpty())
        msgbox(QStringLiteral("E-mail met succes verstuurd!"), MsgIcon::Information, kTitel);
    m_ok->setEnabled(true);
}

void Melden::Command3_Click()
{
    const Zandloper zandloper;
    m_teletekst->setEnabled(false);
    // Shared ending: empties the bar and enables the button again. Each return below has to be
    // preceded by it, or the button stays disabled.
    const auto klaar = [this] {
        voortgang(0, 0);
        m_teletekst->setEnabled(true);
    };
    Globals &g = globals();
    const Mailinstellingen m = leesMailinstellingen();

    // With no row chosen the list goes to the first row of the book.
    QStringList adressen = gekozenAdressen(true);
    // Also reached when rows were chosen but none of them has an address. The first row is then
    // selected in the view, so the user sees who gets the list; it stays chosen for the next
    // click.
    if (adressen.isEmpty()) {
        const QString eerste = m_adressen.rows() > 1 ? m_adressen.textMatrix(1, udpmail::Adres).trimmed() : QString();
        if (!eerste.isEmpty()) {
            m_mailView->selectionModel()->select(m_mailView->indexOf(1, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
            adressen << eerste;
        }
    }
    if (adressen.isEmpty()) {
        msgbox(kGeenAdres, MsgIcon::Critical, QStringLiteral("Teletekst"));
        klaar();
        return;
    }

    // One heading for both the list and the mail text, so the two agree on organisation, race,
    // release date and kind of speed.
    const meldpostlijst::Kop kop{m_aanroep.organisatie, g.wedvlucht, g.losdatum, g.Welke_snelheid};
    QList<meldpostlijst::Teletekstduif> duiven;
    const int n = aantal();
    for (int r = 1; r <= n; ++r)
        duiven.append({m_klas.textMatrix(r, kol::Nr), m_klas.textMatrix(r, kol::Naam),
                       m_klas.textMatrix(r, kol::Plaats), values::Val(m_klas.textMatrix(r, kol::Snelheid))});
    meldpostlijst::Bestanden bestanden;
    QString fout;
    // The list must be on disk before anything is sent, because bestanden.kopie is both what the
    // viewer shows and what the mail attaches. If writing fails, the command ends here without a
    // mail.
    if (!opslagresultaat(meldpostlijst::schrijven(meldpostlijst::teletekst(duiven, kop), g.programmapad,
                                                  m_aanroep.org, g.wedvlucht,
                                                  meldpostlijst::achtervoegsel(meldpostlijst::Lijst::Teletekst, true),
                                                  bestanden, &fout),
                         QStringLiteral("De teletekstlijst"), fout)) {
        klaar();
        return;
    }
    (void)tekstviewer::tonen(this, bestanden.kopie, QStringLiteral("Teletekst"));

    const MailUitkomst u = verstuuremail(
        adressen.join(QLatin1Char(';')), m.afzender,
        QStringLiteral("Teletekst-klassering van wedvlucht: ") + g.wedvlucht.trimmed() + QStringLiteral(", ")
            + m_aanroep.organisatie.trimmed(),
        meldpostlijst::mailtekst(kop), m.server, m.poort, m.account, m.wachtwoord, bestanden.kopie, m.authorisatie,
        m.ssl, QString(), QString());
    // A refused address was named by the sending; the others got the list.
    if (u.gelukt && u.geweigerd.isEmpty())
        msgbox(QStringLiteral("E-mail met succes verstuurd!"), MsgIcon::Information, kTitel);
    klaar();
}

} // namespace qor
