/*
 * Lets the user edit the race programme: a table of release sites feeds the programme table, and
 * buttons import, export, print and send the result. The constructor loads both grids and builds
 * the window around them; the grids hold the data and the views show it. Nearly every change ends
 * in gewijzigd, which asks for a restart and reports the work to the window base, and the base
 * stores it through bewaren. Closing passes through klaar, reject or done, which try again to
 * store what is still unsaved.
 */
#include "race_setup/windows/tipesprogramma.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/windows/opslagmelding.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/printerinstellen.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/afstandenboekje.h"
#include "race_setup/losplaatswijzigen.h"
#include "race_setup/releasesites.h"

#include <QClipboard>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {

using namespace programma;

namespace {

// The functions in this link may be empty, so the callers test regels or lees before they use
// them.
const WvluKoppeling &koppeling()
{
    return race_setup::koppelingen().wvlu;
}

// Accepts exactly four characters from 0 to 9: "0123" passes, "123" and "12a4" do not.
bool vierCijfers(const QString &t)
{
    if (t.size() != 4)
        return false;
    for (QChar c : t) {
        // Compared with the plain digits, because QChar::isDigit would also accept the digits of
        // other scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The document's name goes on the clipboard and names its PDF file.
[[nodiscard]] bool documentnaam(const QString &naam)
{
    // The clipboard is filled before the destination is settled, so the name is ready to paste,
    // and it stays there when the call below returns false.
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(naam);
    return afdrukbestemming(nullptr, naam);
}

// Can be empty: the constructor then disables the send controls, and zenden returns at once.
const Programmazender &zender()
{
    return race_setup::koppelingen().programmazender;
}

// Handed as a callback to the functions that compare, complete and write the programme, so that
// they can tell which race names already have files.
bool heeftBestanden(const QString &racenaam)
{
    return !racebestanden(racenaam).isEmpty();
}

// The texts of the race rows, the rows a file lacks counted empty.
QStringList rijteksten(const Grid &prog)
{
    // The list has a fixed length, MaxWedvluchten times Kolommen, whatever the size of the grid.
    // Two lists can therefore be compared directly, and an added row without text does not count
    // as a change.
    QStringList uit;
    for (int r = 1; r <= MaxWedvluchten; ++r)
        for (int c = 0; c < Kolommen; ++c)
            uit << (r < prog.rows() && c < prog.cols() ? prog.textMatrix(r, c) : QString());
    return uit;
}

const QString kNummertitel = QStringLiteral("Vluchtcode invoeren");
const QString kNummermelding = QStringLiteral("Vluchnummer moet een unieke code zijn!!");

} // namespace

TipesProgramma::TipesProgramma(QWidget *parent)
    : QorDialog(QStringLiteral("Tipes_programma"), parent)
{
    setWindowTitle(QStringLiteral("Wedvluchten programma electronische systemen (Geen UNIVES)"));

    // The release sites: name, north, east and NPO code are shown.
    losplaats::opmaken(m_los);
    const QString lospad = paths::existingNoCase(losplaats::bestand());
    if (QFileInfo::exists(lospad))
        m_los.loadGrid(lospad, GridSave::DataOnly);
    // Laid out again because loading can replace what the first call set up; that first call is
    // what counts when there is no file.
    losplaats::opmaken(m_los);
    // Hidden columns stay in the grid, so the whole site row is still there when it is added to
    // the programme.
    for (int c = 0; c < m_los.cols(); ++c)
        m_los.setColHidden(c, !(c == 1 || c == 5 || c == 6 || c == 10));
    m_los.setColWidth(1, 2550);
    m_los.setColWidth(5, 1165);
    m_los.setColWidth(6, 1300);
    m_los.setColWidth(10, 1550);
    m_los.setEditable(false);
    // Without a site the current row is left alone, and losplaatsToevoegen returns on a row below
    // 1.
    if (m_los.rows() > 1)
        m_los.setCurrent(1, 1);

    // A failed read is remembered with the grid: bewaren asks for it through nietGelezen and then
    // does not write.
    const QString progpad = paths::existingNoCase(programma::bestand());
    gridLaden(m_prog, progpad, GridSave::DataOnly, QStringLiteral("Het wedvluchtenprogramma"));
    // Taken before editoropmaken, which may fill in numbers and kinds of result. The save below
    // runs when a text differs from this list, and only if the file exists, so opening the window
    // without a programme does not create one.
    const QStringList geladen = rijteksten(m_prog);
    editoropmaken(m_prog);
    ecklokkentellen(m_prog);
    // Opening numbers a programme without a first race and gives every row a
    // kind of result; what that fills in is stored at once, so that the table
    // never shows a number that the file (and a stop) does not hold.
    if (QFileInfo::exists(progpad) && rijteksten(m_prog) != geladen)
        (void)bewaren(false);   // a failure is named by bewaren()

    m_losview = new GridView(this);
    m_losview->setObjectName(QStringLiteral("flexlos"));
    m_losview->setGrid(&m_los);
    m_losview->setRowSelection(true);
    m_losview->setColumnsWhole(true);
    // Sends the keys of the site table through eventFilter, where Enter adds the site.
    m_losview->installEventFilter(this);
    connect(m_losview, &GridView::rowDoubleClicked, this, [this] { losplaatsToevoegen(); });

    m_progview = new GridView(this);
    m_progview->setObjectName(QStringLiteral("flexprog"));
    m_progview->setGrid(&m_prog);
    // After a sort a row on screen need not have the same number in the grid, so positions from
    // the view have to be translated.
    m_progview->setSortOnHeaderClick(true);
    m_progview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // By the time celBewerkt runs the typed text is already in the grid; it corrects or puts back
    // the cell there.
    connect(m_progview, &GridView::cellEdited, this, &TipesProgramma::celBewerkt);
    // A row confirmed (a cell taken, a site added, a row operation, a mark)
    // is stored at once; a value the edit step refuses is put back first.
    bewaartDirect([this] { return bewaren(m_sluitend); });
    // The row is ignored, because the double click acts on the whole column.
    connect(m_progview, &GridView::rowDoubleClicked, this, [this](int, int col) { dubbelklik(col); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnu_edit"));
    auto actie = [this](const char *naam, const QString &tekst, void (TipesProgramma::*slot)()) {
        QAction *a = m_menu->addAction(tekst);
        a->setObjectName(QString::fromLatin1(naam));
        connect(a, &QAction::triggered, this, slot);
    };
    actie("Rij_kopieer", QStringLiteral("Rij kopieren"), &TipesProgramma::rijKopieren);
    actie("Rij_knip", QStringLiteral("Rij knippen"), &TipesProgramma::rijKnippen);
    actie("Rij_plak", QStringLiteral("Rij Plakken"), &TipesProgramma::rijPlakken);
    actie("RIJ_in", QStringLiteral("Rij invoegen"), &TipesProgramma::rijInvoegen);
    actie("Rij_verwijder", QStringLiteral("Rij verwijderen"), &TipesProgramma::rijVerwijderen);
    actie("mnu_hernummeren", QStringLiteral("Wedvlucht opnieuw nummeren"), &TipesProgramma::opnieuwNummeren);
    m_progview->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row commands work on the current row of the grid, so a right click first moves it to the
    // row under the mouse, translated from view to grid numbering. A click beside the rows leaves
    // the current row as it was.
    connect(m_progview, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex i = m_progview->indexAt(pos);
        if (i.isValid())
            m_prog.setCurrent(m_progview->gridModel()->toGridRow(i.row()), i.column());
        m_menu->popup(m_progview->viewport()->mapToGlobal(pos));
    });

    auto *command4 = knop(this, "Command4", QStringLiteral(" ----->"));
    connect(command4, &QPushButton::clicked, this, &TipesProgramma::losplaatsToevoegen);
    auto *label = new QLabel(QStringLiteral("Losplaats toevoegen aan het wedvlucht- programma door dubbelklikken "
                                            "op de losplaatsnaam, Enter of klikken met de linkermuisknop op de "
                                            "knop ------>"),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);

    auto *command2 = knop(this, "Command2", QStringLiteral("Wedvluchtenbestand importeren"));
    auto *command1 = knop(this, "Command1", QStringLiteral("Wedvluchtenbestand exporteren"));
    auto *command7 = knop(this, "Command7", QStringLiteral("Maak UDP"));
    auto *command8 = knop(this, "Command8", QStringLiteral("Lees UDP"));
    auto *command5 = knop(this, "Command5", QStringLiteral("Afdrukken"));
    auto *command9 = knop(this, "Command9", QStringLiteral("Afstandenboekje"));
    auto *command3 = knop(this, "Command3", QStringLiteral("Klaar / OK"));
    connect(command2, &QPushButton::clicked, this, &TipesProgramma::importeren);
    connect(command1, &QPushButton::clicked, this, &TipesProgramma::exporteren);
    connect(command7, &QPushButton::clicked, this, &TipesProgramma::maakUdp);
    connect(command8, &QPushButton::clicked, this, &TipesProgramma::leesUdp);
    connect(command5, &QPushButton::clicked, this, &TipesProgramma::afdrukken);
    connect(command9, &QPushButton::clicked, this, &TipesProgramma::afstandenboekje);
    connect(command3, &QPushButton::clicked, this, &TipesProgramma::klaar);
    // A button without its linked function stays disabled; the handlers test the same function
    // again.
    command7->setEnabled(bool(koppeling().regels));
    command8->setEnabled(bool(koppeling().lees));

    // The send controls.
    auto *zenden = new QGroupBox(QStringLiteral(" Wedvluchten programma naar de klok "), this);
    zenden->setObjectName(QStringLiteral("Frame1"));
    m_zendvak = zenden;
    auto *combo = new QComboBox(zenden);
    combo->setObjectName(QStringLiteral("Combo"));
    m_systeem = combo;
    const QStringList systemen{QStringLiteral("Benzing"), QStringLiteral("Bricon"), QStringLiteral("Mega"),
                               QStringLiteral("Tauris"), QStringLiteral("Tipes"), QStringLiteral("Unikon")};
    for (int i = 0; i < systemen.size(); ++i)
        combo->addItem(systemen.at(i), i + 1);
    // ECsysteem is used as an index from 0: 0 selects Benzing and 5 Unikon, and a value outside
    // that range leaves the box without a choice. The data stored with the items runs from 1 to 6.
    const int ec = globals().ECsysteem;
    combo->setCurrentIndex(ec >= 0 && ec < systemen.size() ? ec : -1);
    auto *poort = new QLineEdit(QString::number(globals().tipespoort), zenden);
    poort->setObjectName(QStringLiteral("Text1"));
    auto *frame3 = new QGroupBox(QStringLiteral("[ TIPES Communicatie via ]"), zenden);
    frame3->setObjectName(QStringLiteral("Frame3"));
    m_via = frame3;
    auto *option5 = new QRadioButton(QStringLiteral("Inkorfantenne"), frame3);
    option5->setObjectName(QStringLiteral("Option5"));
    // Option5 is the default; zenden reads Option6 alone, and treats everything else as this
    // choice.
    option5->setChecked(true);
    auto *option6 = new QRadioButton(QStringLiteral("Inleesadapter"), frame3);
    option6->setObjectName(QStringLiteral("Option6"));
    m_adapter = option6;
    auto *f3 = new QVBoxLayout(frame3);
    f3->addWidget(option5);
    f3->addWidget(option6);
    auto *command6 = knop(zenden, "Command6", QStringLiteral("Zenden"));
    auto *zl = new QVBoxLayout(zenden);
    zl->addWidget(combo);
    zl->addWidget(new QLabel(QStringLiteral("Nummer communicatie-poort:"), zenden));
    zl->addWidget(poort);
    zl->addWidget(frame3);
    zl->addWidget(command6);
    // Disabling the box disables every control inside it.
    zenden->setEnabled(bool(zender()));
    // Set by hand for the first choice, since the signal is connected after the index was set and
    // fires for later changes.
    frame3->setEnabled(combo->currentText() == QLatin1String("Tipes"));
    connect(combo, &QComboBox::currentIndexChanged, this,
            [combo, frame3](int) { frame3->setEnabled(combo->currentText() == QLatin1String("Tipes")); });
    // Stored at each keystroke, without waiting for a send. The clamp keeps the number within 16
    // bits: 40000 becomes 32767, where a plain cast would wrap to -25536.
    connect(poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        globals().tipespoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    // The clicked signal comes from the user's own click and not from setChecked in code, so
    // building the window does not bring up the advice.
    connect(option6, &QRadioButton::clicked, this, [] {
        msgbox(QStringLiteral("Wedvluchten programma zenden met inleesadapter.\r\n\r\nEerst op <Zenden> klikken.\r\n\r\n"
                              "Dan pas klok aansluiten!"),
               MsgIcon::Information, QStringLiteral("Wedvluchten programma zenden"));
    });
    connect(command6, &QPushButton::clicked, this, &TipesProgramma::zenden);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    m_status = status;

    auto *links = new QVBoxLayout;
    links->addWidget(m_losview, 1);
    links->addWidget(label);
    links->addWidget(command4);
    auto *rechts = new QVBoxLayout;
    for (QPushButton *b : {command2, command1, command7, command8, command5, command9})
        rechts->addWidget(b);
    rechts->addWidget(zenden);
    rechts->addStretch(1);
    rechts->addWidget(command3);
    auto *boven = new QHBoxLayout;
    // The two tables share the width their columns ask, the buttons keep theirs.
    boven->addLayout(links, 1);
    boven->addWidget(m_progview, 2);
    boven->addLayout(rechts, 0);
    boven->setSpacing(4);
    auto *alles = new QVBoxLayout(this);
    alles->setContentsMargins(4, 4, 4, 4);
    alles->addLayout(boven, 1);
    alles->addWidget(status);
    // The size for when the window is not maximised; openTipesProgramma opens it maximised.
    resize(1276, 700);
}

bool TipesProgramma::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_losview && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key and the one on the numeric keypad as different keys.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            losplaatsToevoegen();
            // True swallows the key. Passed on, it could reach the dialog, where Enter presses the
            // default button.
            return true;
        }
    }
    return QorDialog::eventFilter(watched, event);
}

// To be called after the grid has its new content, because the report to the base can lead to an
// immediate save of what is there.
void TipesProgramma::gewijzigd()
{
    globals().herstartnodig = -1;
    werkGewijzigd();
}

void TipesProgramma::losplaatsToevoegen()
{
    const int s = m_los.row();
    const int p = m_prog.row();
    // Row 0 holds the headings in both tables, so both need a real row to work on.
    if (s < 1 || p < 1)
        return;
    // Fills row p from site s and returns the row for the next race; the name is therefore read
    // from p and not from the returned row.
    const int volgende = losplaatstoevoegen(m_prog, p, m_los, s);
    globals().wedvlucht = m_prog.textMatrix(p, NaamLosplaats);
    // Moving on to the next row lets repeated Enters fill the programme downwards. The scroll
    // below follows it: with row 12 next, row 7 comes to the top; with row 6 or lower, row 1.
    m_prog.setCurrent(volgende, m_prog.col());
    // Five rows above the next one stay in sight, the race just added among
    // them; near the top the table shows its first row.
    m_progview->scrollTo(m_progview->indexOf(volgende > 5 ? volgende - 5 : 1, 0), QAbstractItemView::PositionAtTop);
    gewijzigd();
}

void TipesProgramma::celBewerkt(int row, int col)
{
    if (col == SoortUitslag
        && ChoiceList::parse(m_prog.colComboList(SoortUitslag)).indexOfCode(m_prog.textMatrix(row, col)) < 0) {
        // The kind of result is one of its list: what is typed besides is
        // refused, and the cell keeps what it held.
        m_prog.setTextMatrix(row, col, m_progview->voorBewerking(row, col).value_or(QStringLiteral("1")));
        msgbox(QStringLiteral("Kies een soort uitslag uit de lijst (1 tot en met 5)."), MsgIcon::Exclamation,
               QStringLiteral("Soort uitslag"));
        // Leaves before gewijzigd, so a refused value causes neither a save nor a restart request.
        return;
    }
    bool dubbel = false;
    if (col == Vluchtnr) {
        // The column holds four digits: "3" is race "0003".
        const QString getypt = m_prog.textMatrix(row, Vluchtnr);
        // Written back only when the text differs from its four-digit form.
        if (vluchtnummer(getypt) != getypt)
            m_prog.setTextMatrix(row, Vluchtnr, vluchtnummer(getypt));
        // Tested after the padding, so that "3" is recognised as a duplicate of an existing
        // "0003".
        dubbel = dubbelvluchtnummer(m_prog, row);
    }
    // Counted again after every accepted edit, whichever column it was in.
    ecklokkentellen(m_prog);
    gewijzigd();
    if (dubbel) {
        // The row as it now stands ("0000") is on disk before the box waits.
        (void)nuBewaren();   // a failure is named by bewaren()
        msgbox(kNummermelding, MsgIcon::Critical, kNummertitel);
    }
}

// Reports the numbers that occur more than once and changes nothing, so the user decides which row
// gets another number.
void TipesProgramma::dubbeleNummersMelden()
{
    const QStringList dubbel = dubbelevluchtnummers(m_prog);
    if (!dubbel.isEmpty())
        msgbox(kNummermelding + QStringLiteral("\n\nDeze vluchtnummers staan op meer dan een rij:\n  ")
                   + dubbel.join(QStringLiteral("\n  ")),
               MsgIcon::Critical, kNummertitel);
}

void TipesProgramma::showEvent(QShowEvent *event)
{
    QorDialog::showEvent(event);
    // Qt sends a show event each time the window becomes visible again; the flag keeps the check
    // to the first one.
    if (!m_getoond) {
        m_getoond = true;
        // Over the window, once it is on screen.
        QTimer::singleShot(0, this, &TipesProgramma::dubbeleNummersMelden);
    }
}

void TipesProgramma::dubbelklik(int col)
{
    if (col != NaarECKlok)
        return;
    // Acts on all rows at once, which is why neither the clicked row nor the current row matters
    // here.
    allesnaarklok(m_prog);
    gewijzigd();
}

void TipesProgramma::rijKopieren()
{
    // The programme does not change, so there is nothing to report or store.
    m_buffer = rijkopieren(m_prog, m_prog.row());
}

void TipesProgramma::rijKnippen()
{
    const int r = m_prog.row();
    // Tested before the buffer is filled, so a cut without a selected race leaves the earlier copy
    // intact.
    if (r < 1)
        return;
    // Copied before the row is removed; afterwards the same number would point at another row.
    m_buffer = rijkopieren(m_prog, r);
    rijverwijderen(m_prog, r);
    gewijzigd();
}

void TipesProgramma::rijPlakken()
{
    // Nothing has been copied or cut yet. The buffer is not emptied after pasting, so one row can
    // be pasted several times.
    if (m_buffer.isEmpty())
        return;
    rijplakken(m_prog, m_prog.row(), m_buffer);
    gewijzigd();
}

void TipesProgramma::rijInvoegen()
{
    // Inserting moves the rows down; with a race in the last row it is refused, as that race would
    // fall off the end.
    if (!rijinvoegen(m_prog, m_prog.row())) {
        msgbox(QStringLiteral("Het wedvluchtenprogramma is vol: rij ") + QString::number(MaxWedvluchten)
                   + QStringLiteral(" bevat een wedvlucht.\nVerwijder eerst een rij."),
               MsgIcon::Exclamation, QStringLiteral("Rij invoegen"));
        return;
    }
    gewijzigd();
}

void TipesProgramma::rijVerwijderen()
{
    // The buffer is left alone, so a row copied earlier can still be pasted after this.
    rijverwijderen(m_prog, m_prog.row());
    gewijzigd();
}

void TipesProgramma::opnieuwNummeren()
{
    hernummeren(m_prog);
    gewijzigd();
}

void TipesProgramma::importeren()
{
    const QString pad = dialogs().openFile(this, QStringLiteral("wedvluchtenprogramma importeren."),
                                           QDir(globals().programmapad).filePath(QStringLiteral("wedvluchtenprogramma.grd")),
                                           QStringLiteral("GRD bestanden (*.grd)"));
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Wevluchtenprogramma importeren is geannuleerd!"), MsgIcon::Critical,
               QStringLiteral(" Wedvluchtenprogramma importeren "));
        return;
    }
    if (!pad.contains(QStringLiteral("wedvluchtenprogramma"))) {
        msgbox(QStringLiteral("Er is geen Wedvluchtenprogramma gevonden!"), MsgIcon::Critical,
               QStringLiteral(" [ Wedvluchtenprogramma importeren ]"));
        return;
    }
    // Only a readable programme replaces the one in use.
    Grid nieuw;
    // The order of the two tests matters: the copy over the programme file is made only after the
    // trial load has succeeded, so an unreadable file leaves both the file and the table as they
    // were.
    if (!nieuw.loadGrid(pad, GridSave::DataOnly) || !losplaats::kopieer(pad, programma::bestand())) {
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" is geen leesbaar wedvluchtenprogramma."),
               MsgIcon::Critical, QStringLiteral(" [ Wedvluchtenprogramma importeren ]"));
        return;
    }
    // Loaded from the program's own file, which now holds the import, so the table and the disk
    // start out equal.
    m_prog.loadGrid(programma::bestand(), GridSave::DataOnly);
    editoropmaken(m_prog);
    ecklokkentellen(m_prog);
    // The layout step may have filled in numbers or kinds of result, so the imported programme is
    // stored once more.
    gewijzigd();
    msgbox(QStringLiteral("wedvluchtenprogramma is geimporteerd!"), MsgIcon::None,
           QStringLiteral(" [ wedvluchtenprogramma importeren! ]"));
}

void TipesProgramma::exporteren()
{
    const QString pad = dialogs().saveFile(
        this, QStringLiteral("Wedvluchtenprogramma exporteren."),
        paths::join(globals().programmapad, QStringLiteral("\\wedvluchtenprogramma.grd")),
        QStringLiteral("GRD bestanden (*.grd)"));
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Wedvluchtenprogramma exporteren is geannuleerd!"), MsgIcon::Critical,
               QStringLiteral(" Wedvluchtenprogramma exporteren "));
        return;
    }
    // The import and the other programs take the programme by its one name
    // only: a copy under another name is refused, and the message says why.
    if (!pad.contains(QStringLiteral("wedvluchtenprogramma.grd"))) {
        msgbox(QStringLiteral("Het wedvluchtenprogramma is niet geexporteerd: het bestand moet "
                              "wedvluchtenprogramma.grd heten, niet ")
                   + QFileInfo(pad).fileName()
                   + QStringLiteral(".\n\nKies een andere map en laat de naam wedvluchtenprogramma.grd staan."),
               MsgIcon::Critical, QStringLiteral(" [ Wedvluchtenprogramma exporteren ]"));
        return;
    }
    // The file on disk is copied, not the table. That works because confirmed changes are stored
    // at once.
    if (!losplaats::kopieer(paths::existingNoCase(programma::bestand()), pad)) {
        msgbox(QStringLiteral("Het wedvluchtenprogramma kon niet worden geschreven naar ") + pad,
               MsgIcon::Critical, QStringLiteral(" [ Wedvluchtenprogramma exporteren ]"));
        return;
    }
    msgbox(QStringLiteral("Wedvluchtenprogramma is geexporteerd!"), MsgIcon::None,
           QStringLiteral(" [ Wedvluchtenprogramma exporteren! ]"));
}

void TipesProgramma::maakUdp()
{
    // The button is disabled in this case; the test also covers a call from elsewhere.
    if (!koppeling().regels)
        return;
    // The basketing place set in the program is offered as the answer.
    QString antwoord = globals().inkorflokaal;
    // Cancelling, or an answer shorter than four characters, ends the command without a message:
    // "123" stops here, while "12345" goes on to the check below and is refused with one.
    if (!dialogs().input(this, QStringLiteral("Enter NPO-nummer van het inkorflokaal waarvoor dit UDP-bestand is bestemd!"),
                         QStringLiteral("[ NPO-nummer lokaal invoeren. ]"), antwoord)
        || antwoord.trimmed().size() < 4)
        return;
    const QString titel = QStringLiteral("[ UDP-bestand exporteren ]");
    // The number becomes part of the file name and of every line.
    if (!vierCijfers(antwoord)) {
        msgbox(QStringLiteral("Het NPO-nummer van het inkorflokaal moet uit precies 4 cijfers bestaan."),
               MsgIcon::Critical, titel);
        return;
    }
    // The number 1234 gives WVLU1234.UDP.
    const QString naam = QStringLiteral("WVLU") + antwoord + QStringLiteral(".UDP");
    const QString map = paths::join(globals().programmapad, QStringLiteral("\\transmit"));
    // Succeeds as well when the folder is already there.
    QDir().mkpath(map);
    const QString bestand = paths::join(map, naam);
    // A row that would not read back as it stands stops the file.
    QStringList rijfouten;
    // The lines are made before a destination is asked, so a row with an error stops the work
    // before the file dialog appears.
    const QStringList lijnen = koppeling().regels(m_prog, antwoord, &rijfouten);
    if (!rijfouten.isEmpty()) {
        msgbox(QStringLiteral("Het UDP-bestand is niet gemaakt. Verbeter eerst deze rijen:\n  ")
                   + rijfouten.join(QStringLiteral("\n  ")),
               MsgIcon::Critical, titel);
        return;
    }
    // Where it goes is asked first (a file there is replaced only when the
    // user agrees); then the file is written in "transmit" and copied there.
    const QString doel = dialogs().saveFile(this, QStringLiteral("UDP-bestand aanmaken."), bestand,
                                            QStringLiteral("UDP bestanden (*.UDP)"));
    if (doel.isEmpty()) {
        msgbox(QStringLiteral("UDP-bestand exporteren is geannuleerd!"), MsgIcon::Critical, titel);
        return;
    }
    // Another folder is accepted, another name is not: the chosen path must contain the name made
    // above.
    if (!doel.contains(naam)) {
        msgbox(QStringLiteral("Er is geen UDP-bestand gevonden!"), MsgIcon::Critical, titel);
        return;
    }
    QString fout;
    if (!saveLines(bestand, lijnen, &fout)) {
        msgbox(QStringLiteral("Het UDP-bestand kon niet worden geschreven: ") + fout, MsgIcon::Critical, titel);
        return;
    }
    // The dialog proposes the file in "transmit" itself. If the user keeps that, source and target
    // are the same file and the copy is skipped.
    const bool zelfde = QFileInfo(doel).absoluteFilePath() == QFileInfo(bestand).absoluteFilePath();
    if (!zelfde && !losplaats::kopieer(bestand, doel)) {
        msgbox(QStringLiteral("Het UDP-bestand kon niet worden gekopieerd naar ") + doel, MsgIcon::Critical, titel);
        return;
    }
    msgbox(QStringLiteral("UDP-bestand is geexporteerd!"), MsgIcon::None, QStringLiteral("[ UDP-bestand exporteren! ]"));
}

void TipesProgramma::leesUdp()
{
    if (!koppeling().lees)
        return;
    const QString pad = dialogs().openFile(this, QStringLiteral("UDP-bestand importeren."), globals().programmapad,
                                           QStringLiteral("UDP-bestanden (*.UDP *.udp)"));
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Wevluchtenprogramma importeren is geannuleerd!"), MsgIcon::Critical,
               QStringLiteral(" Wedvluchtenprogramma importeren "));
        return;
    }
    // Compared in capitals, so a file named wvlu1234.udp is accepted too.
    if (!pad.toUpper().contains(QStringLiteral("WVLU"))) {
        msgbox(QStringLiteral("Er is geen UDP-wedvluchtenprogramma gevonden!"), MsgIcon::Critical,
               QStringLiteral(" [ Wedvluchtenprogramma importeren ]"));
        return;
    }
    QFile f(pad);
    const bool open = f.open(QIODevice::ReadOnly);
    // A file that cannot be opened counts as empty, so both cases end in the same message.
    const QByteArray inhoud = open ? f.readAll() : QByteArray();
    if (inhoud.isEmpty()) {
        msgbox(QStringLiteral("Het bestand: ") + pad + QStringLiteral(" bevat geen wedvluchtgegevens"),
               MsgIcon::Critical, QStringLiteral("[ UDP-bestand inlezen. ]"));
        return;
    }
    // The file is read into a table of its own: the programme is replaced only
    // when the file holds a race and the user agrees.
    Grid nieuw;
    // Fills the separate table and returns remarks on what was read; an empty text means that
    // there are none.
    const QString samenvatting = koppeling().lees(nieuw, inhoud);
    // The heading row does not count: a table of 1 row holds 0 races.
    const int aantal = nieuw.rows() - 1;
    const QString titel = QStringLiteral("[ UDP-bestand inlezen. ]");
    if (aantal <= 0) {
        msgbox(QStringLiteral("Het bestand: ") + pad + QStringLiteral(" bevat geen wedvluchtgegevens")
                   + (samenvatting.isEmpty() ? QString() : QStringLiteral("\n\n") + samenvatting),
               MsgIcon::Critical, titel);
        return;
    }
    QString vraag = QStringLiteral("Het bestand bevat %1 wedvlucht(en).").arg(aantal);
    if (!samenvatting.isEmpty())
        vraag += QStringLiteral("\n\n") + samenvatting;
    // A race read under another name would be cut off from its files.
    const Inleesverschil verschil = inleesverschil(m_prog, nieuw, heeftBestanden);
    if (!verschil.leeg())
        vraag += QStringLiteral("\n\n") + verschil.tekst();
    vraag += QStringLiteral("\n\nHet wedvluchtenprogramma vervangen door deze wedvluchten?");
    // A plain question when there is nothing to remark; with remarks or differences in the names
    // it becomes a warning.
    const MsgIcon icoon = samenvatting.isEmpty() && verschil.leeg() ? MsgIcon::Question : MsgIcon::Exclamation;
    // No is the default button, so a hasty Enter keeps the current programme.
    if (!askYesNoDefaultNo(vraag, titel, icoon))
        return;
    // Shrinking to the heading row first throws away the old races with their marks; rows that
    // were merely reused would keep whatever is not overwritten below.
    m_prog.setRows(1);
    m_prog.setRows(nieuw.rows());
    for (int r = 1; r < nieuw.rows(); ++r) {
        // Copies the columns that both tables have, so neither grid is addressed outside its
        // width.
        for (int c = 0; c < nieuw.cols() && c < m_prog.cols(); ++c)
            m_prog.setTextMatrix(r, c, nieuw.textMatrix(r, c));
        // The races that were read start without a mark for the clock; the user chooses them anew.
        m_prog.setCellChecked(r, NaarECKlok, CellCheck::Unchecked);
    }
    ecklokkentellen(m_prog);
    gewijzigd();
}

void TipesProgramma::afdrukken()
{
    // Used both as the heading on paper and as the name of the document. In this format mm is the
    // month, so 5 March 2024 reads 05-03-2024.
    const QString titel = QStringLiteral("Wedvluchten programma, printdatum: ")
                          + values::Format(Clock::currentDate(), QStringLiteral("dd-mm-yyyy"));
    if (!afdrukbestemming(this, titel))
        return;
    // Rows without a date are hidden for the duration of the printing, which keeps the unused part
    // of the programme off the paper.
    for (int r = 1; r < m_prog.rows(); ++r)
        m_prog.setRowHidden(r, m_prog.textMatrix(r, Datum).trimmed().isEmpty());
    const bool gelukt = printGridOut(m_prog, titel, titel, 600);
    // Done whether or not the printing succeeded, and before the result is reported, so the table
    // is complete again by then.
    for (int r = 1; r < m_prog.rows(); ++r)
        m_prog.setRowHidden(r, false);
    (void)afdrukresultaat(gelukt, titel);
}

void TipesProgramma::afstandenboekje()
{
    // Every way out of this method from here on has to close the stores again; a new early return
    // needs the same call.
    openbasisbestanden();
    QString lidnr;
    if (!dialogs().input(this, QStringLiteral("Enter het NPOlidnummer"), QStringLiteral(" [ NPOlidnummer invoeren. ]"),
                         lidnr)) {
        basisbestandenSluiten();
        return;
    }
    lidnr = lidnr.trimmed();
    if (lidnr.isEmpty()) {
        basisbestandenSluiten();
        return;
    }
    RecordStore &lid = shared().lid;
    QString naam;
    bool gevonden = false;
    // A member store that is not open leaves gevonden false and so leads to the same refusal as an
    // unknown number.
    if (lid.isOpen()) {
        // The index has to be chosen before the search, which looks in the current index and
        // returns 0 when it finds the number.
        lid.setIndex(lidveld("NPO-lidnr"));
        gevonden = lid.seek(lidnr) == 0;
        if (gevonden)
            naam = lid.text(QStringLiteral("Naam")).trimmed();
    }
    // A booklet is a member's: a number that is no member (or "9999") would
    // print every distance as 0 under his number.
    if (!gevonden) {
        // Closed before the message, so the stores are not held open while the box waits for the
        // user.
        basisbestandenSluiten();
        msgbox(QStringLiteral("NPO-lidnummer %1 staat niet in het ledenbestand: er is geen afstandenboekje gemaakt.\n\n"
                              "Voer het lidnummer in van een lid met de coördinaten van zijn hok.")
                   .arg(lidnr),
               MsgIcon::Exclamation, QStringLiteral(" [ NPOlidnummer invoeren. ]"));
        return;
    }
    if (!documentnaam(lidnr + QStringLiteral("-Vliegpr.pdf"))) {
        basisbestandenSluiten();
        return;
    }

    PagePrinter &p = printer();
    p.setFontBold(globals().Bold);
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString testregel = afstandenboekjetestregel();
    // Fills in the margins and the line height that start at 0 above; the first y and the lines
    // below depend on them.
    printerinstellen(globals().fontnaam, 10, 9, links, boven, breedte, hoogte, perPagina, 5, 3, testregel);
    double y = boven;
    auto regel = [&](const QString &tekst) {
        // The bottom margin equals the top one. With a page of 1000, a margin of 50 and lines of
        // 20, a line may start at 930 at the lowest; anything beyond that goes to a new page.
        if (y + hoogte > p.pageHeight() - boven) {
            p.newPage();
            y = boven;
        }
        p.setCurrentX(links);
        p.setCurrentY(y);
        p.print(tekst, false);
        y += hoogte;
    };
    // The heading, the column line and the rule of 69 dashes are printed once; a page break inside
    // regel does not repeat them.
    regel(afstandenboekjekop(lidnr, naam, Clock::currentDate()));
    regel(afstandenboekjetestregel());
    regel(QString(69, QLatin1Char('-')));
    for (const QString &r : afstandenboekjeregels(m_prog, lidnr))
        regel(r);
    // The document is finished before the stores close, and the result is reported last.
    const bool gelukt = p.endDoc();
    basisbestandenSluiten();
    (void)afdrukresultaat(gelukt, lidnr + QStringLiteral("-Vliegpr.pdf"));
}

void TipesProgramma::klaar()
{
    // Returns the last name that was completed, or an empty text when there was nothing to
    // complete; the window then closes through accept without an extra save.
    const QString laatste = namenaanvullen(m_prog, heeftBestanden);
    if (!laatste.isEmpty()) {
        globals().wedvlucht = laatste;
        globals().herstartnodig = -1;
        // Completed and closed in one step: stored first, and when that
        // fails the window stays open with the names as they are.
        if (!bewaren(true))
            return;
    }
    accept();
}

void TipesProgramma::zenden()
{
    static const QStringList bekend{QStringLiteral("Benzing"), QStringLiteral("Bricon"), QStringLiteral("Mega"),
                                    QStringLiteral("Tauris"), QStringLiteral("Tipes"), QStringLiteral("Unikon")};
    // With nothing chosen in the box its text is empty and not in the list, so the send stops
    // here.
    if (!zender() || !bekend.contains(m_systeem->currentText()))
        return;
    Programmazendopdracht o;
    o.systeem = m_systeem->currentText();
    // Choosing another system disables the Tipes options but does not uncheck them, so the adapter
    // counts only when the system is Tipes.
    o.adapter = o.systeem == QLatin1String("Tipes") && static_cast<QRadioButton *>(m_adapter)->isChecked();
    // Lets the sender report its progress in the status bar of this window.
    o.status = [this](const QString &t) { m_status->showMessage(t); };
    // One send at a time: the send controls wait while the clock is busy.
    m_zendvak->setEnabled(false);
    // The controls come back as soon as this call returns, so the sender has to do its work within
    // it.
    zender()(this, m_prog, o);
    m_zendvak->setEnabled(true);
}

// Returns true only when the programme is on disk. The argument decides whether a programme that
// could not be read earlier is reported again or fails silently.
bool TipesProgramma::bewaren(bool nietGelezenMelden)
{
    // A programme that could not be read was named when the window opened;
    // every change is not told again, only an attempt to close with it.
    const QString reden = nietGelezen(m_prog);
    if (!reden.isEmpty() && !nietGelezenMelden)
        return false;
    // With a reason present the write is not even tried, so a file that could not be read is not
    // overwritten by the incomplete table.
    if (!reden.isEmpty() || !editorschrijven(m_prog, heeftBestanden)) {
        msgbox(QStringLiteral("Het wedvluchtenprogramma kon niet worden opgeslagen.")
                   + (reden.isEmpty() ? QString() : QStringLiteral("\n") + reden),
               MsgIcon::Critical, QStringLiteral("Wedvluchtenprogramma"));
        return false;
    }
    // Tells the window base that nothing is outstanding; without it done would see unsaved work
    // and write again.
    werkBewaard();
    return true;
}

// Escape and the close button of the window come through here as well.
void TipesProgramma::reject()
{
    // What a failed write left is tried once more; when it still cannot be
    // stored the user decides ("Nee": the window stays open with it).
    // The window base does both; the attempt names an unreadable programme.
    m_sluitend = true;
    // While m_sluitend is set, the save callback from the constructor calls bewaren(true). It is
    // cleared afterwards because the window may stay open, and later edits should not repeat the
    // message.
    QorDialog::reject();
    m_sluitend = false;
}

// Both accept and reject end here; the test on the result leaves the second one alone, as reject
// has already dealt with the unsaved work.
void TipesProgramma::done(int r)
{
    // Every confirmed change is on disk already; "Klaar / OK" tries once
    // more what a failed write left, and stays open while it cannot.
    if (r == QDialog::Accepted && heeftOnbewaardWerk() && !bewaren(true))
        return;
    QorDialog::done(r);
}

void openTipesProgramma(QWidget *parent)
{
    // The window lives on the stack and exec returns when it is closed, so its tables are gone
    // after this function; what has to last must have been stored by then.
    TipesProgramma venster(parent);
    venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
    venster.exec();
}

} // namespace qor
