/*
 * Runs the register window in which the current row of the member table decides whose pigeons the
 * second table shows. Cell edits, buttons and menu commands work on the shared pigeon store, and
 * the pigeon table is reloaded from it afterwards by laadDuiven(). Changes that call for a restart
 * are noted in the globals, which openHokringen() reads once the dialog has ended. Closing goes
 * through sluiten(), which closes the stores once and sets a flag that stops later reloads. The
 * stores must be open before the window is built, because the constructor already reads them.
 */
#include "members/windows/hokring.h"

#include "core/globals.h"
#include "core/windows/menucommands.h"
#include "core/windows/opslagmelding.h"
#include "core/startup.h"
#include "core/shared.h"
#include "core/stores.h"
#include "members/hokringen.h"
#include "members/koppelingen.h"
#include "members/windows/loftringwindows.h"
#include "members/windows/meldingen.h"
#include "members/windows/zezaridovsleutel.h"
#include "members/zezaridov.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/clock.h"
#include "platform/windows/tijdtoetsen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace qor {

using namespace hokringen;

namespace {

// The parent owns the button, as Qt deletes children with their parent, so callers may drop the
// pointer. The geometry is relative to that parent: a group box's buttons count from its own
// corner.
QPushButton *knop(QWidget *parent, const char *naam, const QString &tekst, QRect r)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(QString::fromLatin1(naam));
    b->setGeometry(r);
    return b;
}

QLineEdit *invoer(QWidget *parent, const char *naam, QRect r)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(naam));
    e->setGeometry(r);
    return e;
}

QLabel *label(QWidget *parent, const QString &tekst, QRect r)
{
    auto *l = new QLabel(tekst, parent);
    l->setGeometry(r);
    return l;
}

} // namespace

// Asks magBewerken before the base class can open an editor, whatever the trigger was. The model's
// row is first converted to a grid row, since the rule reads the grid by its own row numbers.
// Without a rule set, the base class decides alone.
bool DuivenView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && magBewerken && gridModel()
        && !magBewerken(gridModel()->toGridRow(index.row()), index.column()))
        return false;
    return GridView::edit(index, trigger, event);
}

Hokring::Hokring(QWidget *parent) : QorDialog(QStringLiteral("hokring"), parent)
{
    bouwScherm();
    posities_bewaren();
    // Runs before the connection below is made, so filling the member table does not set off a
    // reload for each move of its cursor; laden() loads the pigeons itself at its end.
    laden();
    // The member under the cursor is the member whose rings show, whichever
    // column the cursor is in and however it got there (a click, Down).
    connect(&m_flexLID, &Grid::currentChanged, this, [this] {
        // Moving along the columns of one member's row leaves the number the same, so the pigeon
        // table is not read again and keeps its cursor.
        if (lidnr() != m_geladenLid)
            laadDuiven();
    });
}

Hokring::~Hokring() = default;

RecordStore &Hokring::hok()
{
    return shared().hok;
}

void Hokring::bouwScherm()
{
    setWindowTitle(QStringLiteral("Hokringen"));
    auto *menubalk = new QMenuBar(this);
    menubalk->setObjectName(QStringLiteral("menubalk"));
    menubalk->setGeometry(0, 0, 1272, 22);
    QMenu *menu = menubalk->addMenu(QString());
    menu->setObjectName(QStringLiteral("mnu_ladies"));
    auto actie = [&](const char *naam, const QString &tekst, const QKeySequence &toets, void (Hokring::*slot)()) {
        QAction *a = menu->addAction(tekst);
        a->setObjectName(QString::fromLatin1(naam));
        a->setShortcut(toets);
        connect(a, &QAction::triggered, this, slot);
        // Adding the action to the window as well as to the menu makes its shortcut belong to the
        // window, so it does not depend on the menu alone.
        addAction(a);
    };
    actie("mnu_naam", QStringLiteral("Naam wissen"), QKeySequence(Qt::Key_Delete), &Hokring::naamWissen);
    actie("mnu_kopie", QStringLiteral("Naam kopieeren"), QKeySequence(Qt::CTRL | Qt::Key_C), &Hokring::naamKopieeren);
    actie("mnu_plak", QStringLiteral("Naam plakken"), QKeySequence(Qt::CTRL | Qt::Key_V), &Hokring::naamPlakken);

    m_lidView = new GridView(this);
    m_lidView->setObjectName(QStringLiteral("flexLID"));
    m_lidView->setGeometry(8, 28, 1256, 220);
    m_lidView->setGrid(&m_flexLID);
    m_lidView->installEventFilter(this);
    connect(m_lidView, &GridView::rowDoubleClicked, this, [this] {
        // Enabling comes first because Qt gives no focus to a disabled widget. The focus leaving
        // the member table also makes eventFilter() reload the pigeons.
        m_hokView->setEnabled(true);
        m_hokView->setFocus();
    });

    m_hokView = new DuivenView(this);
    m_hokView->setObjectName(QStringLiteral("flexhok"));
    m_hokView->setGeometry(8, 256, 950, 396);
    m_hokView->setGrid(&m_flexhok);
    // Each row is stored from its cells: a refused entry never stays in one.
    m_hokView->setWeigeringTerugzetten(true);
    m_hokView->installEventFilter(this);
    // The rule DuivenView::edit() asks for each cell. A chip number can be typed while the cell is
    // blank or holds "FFFFFFFF"; once it holds another number it is locked. The key, member and
    // system columns are locked in every row, the remaining columns are open.
    m_hokView->magBewerken = [this](int r, int c) {
        if (c == kChip) {
            const QString chip = m_flexhok.textMatrix(r, kChip).trimmed();
            return chip.isEmpty() || chip == QLatin1String("FFFFFFFF");
        }
        return c != kSleutel && c != kLid && c != kSysteem && c != kKey;
    };
    connect(m_hokView, &GridView::cellEdited, this, &Hokring::naBewerken);
    // A double click in the kLadies column shows the key help; one in the kBewerken column ticks
    // that box in every row. The loop starts at 1 because row 0 is the heading.
    connect(m_hokView, &GridView::rowDoubleClicked, this, [this](int, int c) {
        if (c == kLadies)
            toetsHulp();
        else if (c == kBewerken)
            for (int r = 1; r < m_flexhok.rows(); ++r)
                m_flexhok.setCellChecked(r, kBewerken, CellCheck::Checked);
    });
    connect(&m_flexhok, &Grid::currentChanged, this, [this](int, int c) {
        if (c == kLadies)
            zetKolomLadies();
    });

    // Left of "Klaar/stoppen" (x 452).
    m_aantal = label(this, QString(), QRect(8, 661, 436, 20));
    m_aantal->setObjectName(QStringLiteral("Label1"));

    const int x = 968, w = 296;
    auto *c1 = knop(this, "Command1", QStringLiteral("Duiven handmatig toevoegen"), QRect(x, 256, w, 26));
    connect(c1, &QPushButton::clicked, this, &Hokring::duifToevoegen);

    // The labels have room for their text when the window grows more in
    // height than in width (the font follows the height).
    label(this, QStringLiteral("Jaar:"), QRect(x, 288, 78, 20));
    m_text2 = invoer(this, "Text2", QRect(x + 80, 288, 60, 22));
    label(this, QStringLiteral("Start serie:"), QRect(x, 312, 78, 20));
    m_text3 = invoer(this, "Text3", QRect(x + 80, 312, 82, 22));
    label(this, QStringLiteral("Einde serie:"), QRect(x, 336, 78, 20));
    m_text4 = invoer(this, "Text4", QRect(x + 80, 336, 82, 22));
    auto *c6 = knop(this, "Command6", QStringLiteral("<--- Ringenserie toevoegen"), QRect(x + 166, 312, 130, 46));
    connect(c6, &QPushButton::clicked, this, &Hokring::serieToevoegen);
    // Enter goes on from the year to the start and the end of the series, and
    // there adds it (after its question).
    // The year takes digits, as the table's year cells do.
    m_text2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_text2));
    // The validator accepts zero to four digits, so Enter also arrives here with an empty or short
    // year. serieJaarNemen() judges it, and the focus stays in the year box when it answers false.
    connect(m_text2, &QLineEdit::returnPressed, m_text3, [this] {
        if (serieJaarNemen())
            m_text3->setFocus();
    });
    connect(m_text3, &QLineEdit::returnPressed, m_text4, [this] { m_text4->setFocus(); });
    connect(m_text4, &QLineEdit::returnPressed, c6, &QPushButton::click);
    // A series typed and not yet added, or a number change typed and not yet
    // carried out, is work that Escape and the close box ask about.
    for (QLineEdit *vak : {m_text2, m_text3, m_text4})
        connect(vak, &QLineEdit::textEdited, this, [this] {
            // textEdited reports typing by the user and not setText(), so filling or clearing
            // these boxes from code does not mark work as unsaved.
            m_serieGetypt = true;
            werkBijwerken();
        });
    label(this, QStringLiteral("Max. 250 ringnummers per keer toevoegen"), QRect(x, 360, w, 18));

    auto *c2 = knop(this, "Command2", QStringLiteral("Duiven verwijderen"), QRect(x, 382, 146, 26));
    connect(c2, &QPushButton::clicked, this, &Hokring::duivenVerwijderen);
    auto *c7 = knop(this, "Command7", QStringLiteral("Bewerken"), QRect(x + 150, 382, 146, 26));
    connect(c7, &QPushButton::clicked, this, &Hokring::bewerken);

    auto *entframe = new QGroupBox(QStringLiteral("[ Entdatum invoeren ]"), this);
    entframe->setObjectName(QStringLiteral("Frame1"));
    entframe->setGeometry(x, 412, w, 92);
    label(entframe, QStringLiteral("1) Kies entdatum"), QRect(6, 18, 150, 18));
    label(entframe, QStringLiteral("2)  Selecteer de duiven"), QRect(6, 38, 150, 18));
    label(entframe, QStringLiteral("3) Klik op uitvoeren."), QRect(6, 58, 150, 18));
    m_datumkeuze = new QDateEdit(Clock::currentDate(), entframe);
    m_datumkeuze->setObjectName(QStringLiteral("Datumkeuze"));
    m_datumkeuze->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    m_datumkeuze->setCalendarPopup(true);
    tijdtoetsenKoppelen(m_datumkeuze);
    m_datumkeuze->setGeometry(160, 18, 128, 22);
    auto *c9 = knop(entframe, "Command9", QStringLiteral("Uitvoeren"), QRect(160, 50, 128, 26));
    connect(c9, &QPushButton::clicked, this, &Hokring::entdatumInvoeren);

    // The year button's caption takes two lines.
    m_text6 = invoer(this, "Text6", QRect(x, 512, 60, 24));
    m_text6->setToolTip(QStringLiteral("Jaar selectie wijzigen!!"));
    m_command10 = knop(this, "Command10", QString(), QRect(x + 64, 507, w - 64, 34));
    // textChanged also fires on setText(), so the caption follows the year whether it is typed or
    // set by laden().
    connect(m_text6, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_command10->setText(QStringLiteral("Klik hier!! Duiven selecteren van jaar: ") + t);
    });
    connect(m_command10, &QPushButton::clicked, this, &Hokring::jaarSelecteren);
    connect(m_text6, &QLineEdit::returnPressed, m_command10, &QPushButton::click);

    m_check1 = new QCheckBox(QStringLiteral("Alleen leden van inkorflokaal xxxx tonen!"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setGeometry(x, 544, w, 20);
    connect(m_check1, &QCheckBox::toggled, this, &Hokring::ledenFilter);

    auto *lidframe = new QGroupBox(QStringLiteral("[ NPO-lidnr. wijzigen ]"), this);
    lidframe->setObjectName(QStringLiteral("Frame2"));
    lidframe->setGeometry(x, 566, w, 86);
    label(lidframe, QStringLiteral("Incl. duiven overschrijven."), QRect(6, 16, 200, 18));
    label(lidframe, QStringLiteral("Oud:"), QRect(6, 36, 44, 20));
    m_text1 = invoer(lidframe, "Text1", QRect(52, 36, 90, 22));
    label(lidframe, QStringLiteral("Nieuw:"), QRect(6, 59, 44, 20));
    m_text5 = invoer(lidframe, "Text5", QRect(52, 59, 90, 22));
    auto *c8 = knop(lidframe, "Command8", QStringLiteral("Uitvoeren"), QRect(150, 46, 136, 26));
    connect(c8, &QPushButton::clicked, this, &Hokring::lidnummerWijzigen);
    // Moving every pigeon to another number is done by a click only.
    connect(m_text1, &QLineEdit::returnPressed, m_text5, [this] { m_text5->setFocus(); });
    for (QLineEdit *vak : {m_text1, m_text5})
        connect(vak, &QLineEdit::textEdited, this, [this] {
            m_lidGetypt = true;
            werkBijwerken();
        });

    // The bottom row's buttons are high enough for a caption on two lines.
    auto *c4 = knop(this, "Command4", QStringLiteral("Im/Exporteren/Opschonen"), QRect(608, 655, 180, 33));
    connect(c4, &QPushButton::clicked, this, &Hokring::kopieeren);
    auto *c5 = knop(this, "Command5", QStringLiteral("Print hoklijst"), QRect(794, 655, 164, 33));
    connect(c5, &QPushButton::clicked, this, &Hokring::printHoklijst);
    auto *c11 = knop(this, "Command11", QStringLiteral("Gegevens duiven  naar Zezaridov sturen ( klik hier )"),
                     QRect(x, 655, w, 33));
    connect(c11, &QPushButton::clicked, this, &Hokring::zezaridovVersturen);
    auto *c3 = knop(this, "Command3", QStringLiteral("Klaar/stoppen"), QRect(452, 655, 150, 33));
    // Goes through reject(), as Escape does, so the question about unsaved work and the closing of
    // the stores also happen for this button.
    connect(c3, &QPushButton::clicked, this, [this] { reject(); });
}

void Hokring::laden()
{
    Globals &g = globals();
    m_check1->setText(QStringLiteral("Alleen leden van inkorflokaal: ") + g.inkorflokaal.trimmed()
                      + QStringLiteral(" tonen!"));
    m_datumkeuze->setDate(Clock::currentDate());
    const QString jaar = QString::number(Clock::currentDate().year());
    m_text6->setText(jaar);
    // Setting the year just above already wrote a caption through textChanged; this one replaces
    // it and stays until the year is altered.
    m_command10->setText(QStringLiteral("Klik hier!! Duiven van jaar: ") + jaar + QStringLiteral(" selecteren."));
    // Marks the data as unchanged for this session: sluiten() offers a backup when it finds 0
    // here.
    g.gegevensongewijzigd = -1;
    toonAantal();

    // The key conversion rebuilds the keys once; records it cannot convert
    // are deleted only when the user agrees.
    const QStringList over = converteerSleutels(hok(), g.inkorflokaal);
    if (!over.isEmpty()) {
        // Lists at most twenty keys to keep the question readable, while the count in the text
        // covers them all: with 35 keys the user sees 35, twenty keys and "...".
        const QStringList getoond = over.mid(0, 20);
        QString tekst = QStringLiteral("Deze hokringen hebben een sleutel die niet omgezet kon worden (")
                        + QString::number(over.size()) + QStringLiteral("):\n\n") + getoond.join(QLatin1Char('\n'));
        if (over.size() > getoond.size())
            tekst += QStringLiteral("\n...");
        tekst += QStringLiteral("\n\nDeze duiven verwijderen?");
        if (msgbox(tekst, MsgIcon::Question, QStringLiteral("Hokringen omzetten"), MsgButtons::YesNo, MsgDefault::No)
            == MsgResult::Yes) {
            // Set before the deletion, so a deletion that fails halfway still leads to the
            // restart.
            gewijzigd();
            if (verwijderSleutels(hok(), over) < 0)
                msgbox(QStringLiteral("Niet alle duiven zijn verwijderd.\n") + hok().lastError(), MsgIcon::Critical,
                       QStringLiteral("Hokringen omzetten"));
        }
    }
    // Counted again because the deletion above may have left fewer pigeons than the first count
    // showed.
    toonAantal();

    // The order matters from here: laadDuiven() takes the member's number from the table filled
    // here and writes into the pigeon table that is set up next.
    vulLedenTabel(m_flexLID, shared().lid, paths::existingNoCase(paths::join(g.programmapad, QStringLiteral("leden.grd"))));
    maakDuivenTabel(m_flexhok, hok(), g.inkorfcentrum == 99);
    // A year cell takes a year (two digits, or four), not a ring number.
    m_flexhok.setColEditMask(kJaar, QStringLiteral("9999"));
    laadDuiven();
}

void Hokring::toonAantal()
{
    m_aantal->setText(QStringLiteral("Duiven in bestand: ") + QString::number(hokringen::aantalDuiven(hok())));
}

// With the cursor on the heading row or on no row (0 or -1), qMax picks row 1, so the first member
// counts as chosen. lidnaam() uses the same row, which keeps number and name together.
QString Hokring::lidnr() const
{
    return m_flexLID.textMatrix(qMax(m_flexLID.row(), 1), 1).trimmed();
}

QString Hokring::lidnaam() const
{
    return m_flexLID.textMatrix(qMax(m_flexLID.row(), 1), 2).trimmed();
}

void Hokring::laadDuiven()
{
    // Once closing has closed the stores, a reload (the focus leaving the
    // member table for the closing's backup question) would read nothing and
    // empty the table: it keeps the pigeons it shows.
    if (m_gesloten)
        return;
    // Remembered for the cursor handler in the constructor, which compares it with the new row's
    // number to decide whether a reload is needed.
    m_geladenLid = lidnr();
    const Tellers t = hokringen::laadDuiven(m_flexhok, hok(), m_geladenLid);
    if (t.ongeldigeChips > 0)
        m_aantal->show();
    // Reloading follows every change of the store: the count follows too.
    toonAantal();
}

void Hokring::zetKolomLadies()
{
    m_flexhok.setColWidth(kLadies, 2500);
    m_flexhok.setColAlignment(kLadies, Qt::AlignLeft | Qt::AlignVCenter);
}

// Handles the keys and focus changes of both tables before the views see them. Returning true
// swallows the key; whatever falls through goes to the base class. The pigeon table's keys are
// left alone while a cell is being edited, so that Enter, Shift and Insert keep their normal
// meaning in the editor.
bool Hokring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lidView) {
        if (event->type() == QEvent::FocusOut) {
            // Reloads even when the member is the same one, so the pigeons are fresh from the
            // store when the user moves to them.
            laadDuiven();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_hokView->setEnabled(true);
                m_hokView->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            toonAantal();
        }
    } else if (watched == m_hokView && event->type() == QEvent::KeyPress
               && !m_hokView->bezigMetBewerken()) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Insert) {
            duifToevoegen();
            return true;
        }
        const int r = m_flexhok.row();
        if (m_flexhok.col() == kLadies && r >= 1) {
            // Shift copies the name under the cursor and is not swallowed, so it still works as a
            // modifier. An empty cell leaves the earlier copy in place.
            if (ke->key() == Qt::Key_Shift) {
                const QString naam = m_flexhok.textMatrix(r, kLadies);
                if (!naam.trimmed().isEmpty())
                    m_shiftBuffer = naam;
            } else if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !m_shiftBuffer.isEmpty()) {
                // Enter pastes once something was copied with Shift; until then it falls through
                // to its usual handling. This buffer is separate from the menu's, so a name copied
                // with Shift is not what Ctrl+V pastes.
                m_flexhok.setTextMatrix(r, kLadies, m_shiftBuffer);
                naBewerken(r, kLadies);
                return true;
            }
        }
    }
    return QorDialog::eventFilter(watched, event);
}

// Works on the cell under the cursor and does nothing outside the kLadies column or on the heading
// row. The changed cell is handed to naBewerken(), the handler a typed edit reaches through
// cellEdited.
void Hokring::naamWissen()
{
    const int r = m_flexhok.row();
    if (m_flexhok.col() != kLadies || r < 1)
        return;
    m_flexhok.setTextMatrix(r, kLadies, QString());
    naBewerken(r, kLadies);
}

void Hokring::naamKopieeren()
{
    // Unlike the Shift copy, this takes an empty name too, and pasting that clears the target
    // cell.
    if (m_flexhok.col() == kLadies && m_flexhok.row() >= 1)
        m_menuBuffer = m_flexhok.textMatrix(m_flexhok.row(), kLadies);
}

// Pastes what naamKopieeren() last took. If nothing was copied yet the buffer is empty, so the
// name in the cell is cleared.
void Hokring::naamPlakken()
{
    const int r = m_flexhok.row();
    if (m_flexhok.col() != kLadies || r < 1)
        return;
    m_flexhok.setTextMatrix(r, kLadies, m_menuBuffer);
    naBewerken(r, kLadies);
}

void Hokring::toetsHulp()
{
    msgbox(QStringLiteral("TOETS  Del          = Ladies-L naam verwijderen\n"
                          "TOETS  CTRL + C = Ladies-L naam kopieeren\n"
                          "TOETS  CTRL + V = Ladies-L naam plakken.\n"
                          "TOETS  ENTER      = EDIT mode aktiveren.\n"
                          "\nOF\n\n"
                          "Kopieeren = druk op Shift-toets\n"
                          "Plakken    = druk op Entertoets"),
           MsgIcon::None);
}

void Hokring::kopieeren()
{
    // The exchange is a hook that may be unset; the button then does nothing.
    if (!members::koppelingen().hokringenKopieeren)
        return;
    const members::Hokringuitwisseling u = members::koppelingen().hokringenKopieeren(this);
    // Only rings the exchange imported or cleaned up make the program start
    // again on closing; an export, or a choice that took nothing, changed
    // nothing and says nothing.
    if (u.gewijzigd)
        gewijzigd();
    // The pigeons and the count show what the import or clean-up left.
    laadDuiven();
    // Comes after the reload above, because once sluiten() has run laadDuiven() returns without
    // reading.
    if (u.herstart) {
        // "Klaar / stoppen" restarts at once: the register's own closing
        // steps do not run, the stores are closed.
        m_herstartDirect = true;
        // False leaves out the backup question. The flag set before it tells openHokringen() to
        // restart without the usual message.
        sluiten(false);
        // Calls QDialog's version on purpose: this class's own reject() would first ask about
        // unsaved work and could be answered with no, while the stores are already closed.
        QDialog::reject();
    }
}

// Closes the stores and, when asked to, offers a backup. Several closing paths can arrive here, so
// a second call returns at once and neither closes nor asks again. The result is true in each
// case; it cannot hold back the closing.
bool Hokring::sluiten(bool backupVragen)
{
    if (m_gesloten)
        return true;
    // Set before anything else, because the question below takes the focus from the member table,
    // and the reload that follows must already find the window closed.
    m_gesloten = true;
    // The stores are closed before the backup hook is called, so the backup is not made while this
    // window's stores are still open.
    basisbestandenSluiten();
    if (backupVragen && globals().gegevensongewijzigd == 0
        && msgbox(QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee"),
                  MsgIcon::None, QStringLiteral("Back-up maken"), MsgButtons::YesNo) == MsgResult::Yes
        && members::koppelingen().hokringBackup) {
        const QString pad = globals().programmapad;
        const members::Backup b = members::hokringenBackup();
        members::koppelingen().hokringBackup(this, paths::join(pad, b.archief), paths::join(pad, b.masker));
    }
    return true;
}

// Two kinds of typed work share one unsaved mark, so it is cleared when both flags are down. With
// a series added but a number change still typed, m_lidGetypt keeps the mark up.
void Hokring::werkBijwerken()
{
    if (m_serieGetypt || m_lidGetypt)
        werkGewijzigd();
    else
        werkBewaard();
}

void Hokring::closeEvent(QCloseEvent *event)
{
    // A shown window closes through reject(), which asks first.
    if (!isVisible())
        sluiten(true);
    QorDialog::closeEvent(event);
}

void Hokring::reject()
{
    // A ring still being typed is never stored by closing: its cell closes
    // unstored, the question counts it as typed work, and "Nee" opens it
    // again as it was.
    if (!sluitenVragen())
        return;
    // Comes after the question, since closed stores cannot serve a window the user chose to keep
    // open.
    sluiten(true);
    QorDialog::reject();
}

// Notes that a restart is needed; openHokringen() looks for this -1 after the dialog ends. It
// stands apart from gegevensongewijzigd, which decides on the backup question.
void Hokring::gewijzigd()
{
    globals().herstartnodig = -1;
}

// Opens the stores, runs the window until it closes and returns true when a restart was started or
// announced, so the caller can tell that from a visit that changed nothing.
bool openHokringen(QWidget *parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared before the window is built, because its constructor may already call gewijzigd()
    // when it deletes records that could not be converted.
    globals().herstartnodig = 0;
    openbasisbestanden();
    // A key source that is already set is kept; the keyring one is installed when there is none.
    if (!zezaridov::heeftSleutelBron())
        installeerKeyringSleutel();
    Hokring venster(parent);
    QApplication::restoreOverrideCursor();
    venster.exec();
    // Checked before herstartnodig, since an import may have set both: the direct restart then
    // wins and the message is not shown.
    if (venster.herstartDirect()) {
        herstart();
        return true;
    }
    // A register that changed nothing says nothing and restarts nothing.
    if (globals().herstartnodig != -1)
        return false;
    herstartmelding();
    return true;
}

} // namespace qor
