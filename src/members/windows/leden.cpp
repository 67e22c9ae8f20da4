/*
 * Runs the member window: a grid filled from the shared member store, edited in place or through
 * the entry form, with bulk commands over the same rows. openLeden opens the stores, builds the
 * window, fills the grid with laden and shows it; done saves the grid as the member list and
 * closes the stores. A cell edit goes through naBewerking to the store, after which the row is
 * shown again from the store. m_bewerklidnr carries the member number belonging to the row being
 * edited, and m_bezig keeps cursor moves from changing it while an edit is handled.
 */
#include "members/windows/leden.h"

#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/stores.h"
#include "core/shared.h"
#include "core/startup.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "members/racebladen.h"
#include "members/windows/ledenbestandkopieeren.h"
#include "members/windows/lidinvoer.h"
#include "members/windows/meldingen.h"
#include "members/windows/memberwindows.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridkeys.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::members {

namespace {

// Set at the end of the constructor and cleared by the destructor, so it is null when no member
// window exists.
Leden *g_open = nullptr;

const QString kTotaal = QStringLiteral("Totaal aantal records in het ledenbestand: ");

} // namespace

// Null when no member window is open, so the caller has to test the result. The grid is the
// window's own: the pointer must not be kept after the window is gone.
Grid *ledenTabel()
{
    return g_open ? &g_open->tabel() : nullptr;
}

// Builds the controls, finds the buttons back by object name to connect them, and leaves the grid
// without members: laden must be called before the window is of use.
Leden::Leden(QWidget *parent)
    : QorDialog(QStringLiteral("leden"), parent)
{
    setWindowTitle(QStringLiteral("Ledenbestand"));
    m_tabel.setObjectName(QStringLiteral("LedenTabel"));

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("Flexlid"));
    m_view->setGrid(&m_tabel);
    // Cells in several rows can be selected together; lidVerwijderen takes the rows to delete from
    // this selection.
    m_view->setRowSelection(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click opens the entry form, so it does not start a cell edit.
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::SelectedClicked);
    // The club number follows from the member number: typed, it would be
    // thrown away when the row is stored.
    m_view->setGeenInvoer([](int, int c) { return c == NPOvernr; });
    // The keys call the same methods as the buttons for adding and deleting, so the questions and
    // checks are the same by either way. Space opens the entry form, as a double-click does.
    toetsenKoppelen(m_view, {{Qt::Key_Space, [this] { openInvoer(); }},
                             {Qt::Key_Delete, [this] { lidVerwijderen(); }},
                             {Qt::Key_Insert, [this] { lidToevoegen(); }}});

    m_check1 = new QCheckBox(QStringLiteral("Alleen leden van vereniging ") + globals().inkorflokaal.trimmed()
                                 + QStringLiteral(" tonen!"),
                             this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    auto *label1 = new QLabel(QStringLiteral("Druk op de spatibalk of dubbelklikken in de tabel voor het "
                                             "verticale leden invoerscherm."),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->hide();

    auto *knoppen = new QGridLayout;
    // The order here is the order on the screen, seven to a row: Command9 has index 7 and so opens
    // the second row, and Command5 at index 13 closes it. The names are what findChild looks for
    // below, so a name changed here must be changed there too.
    const std::pair<QString, QString> namen[] = {
        {QStringLiteral("Command1"), QStringLiteral("Lid toevoegen")},
        {QStringLiteral("Command2"), QStringLiteral("Lid verwijderen")},
        {QStringLiteral("Command3"), QStringLiteral("Im/Exporteren leden")},
        {QStringLiteral("Command4"), QStringLiteral("Afdrukken / E-mail")},
        {QStringLiteral("Command6"), QStringLiteral("Ledenbestand opschonen")},
        {QStringLiteral("Command7"), QStringLiteral("Afstanden/snelheid")},
        {QStringLiteral("Command8"), QStringLiteral("Leeftijdsopbouw")},
        {QStringLiteral("Command9"), QStringLiteral("Kaart tonen")},
        {QStringLiteral("Command10"), QStringLiteral("kolom Fond/Midfond vullen")},
        {QStringLiteral("Command11"), QStringLiteral("Maak Excel bestand")},
        {QStringLiteral("Command12"), QStringLiteral("Contributie etc.")},
        {QStringLiteral("Command13"), QStringLiteral("Naam-notatie wijzigen")},
        {QStringLiteral("Command14"), QStringLiteral("Mail bestand maken")},
        {QStringLiteral("Command5"), QStringLiteral("Klaar/stoppen")},
    };
    int i = 0;
    for (const auto &[naam, tekst] : namen) {
        knoppen->addWidget(knop(naam, tekst), i / 7, i % 7);
        ++i;
    }

    auto *vak = new QVBoxLayout(this);
    vak->addWidget(m_check1);
    vak->addWidget(m_view, 1);
    vak->addWidget(label1);
    vak->addLayout(knoppen);
    auto *onder = new QHBoxLayout;
    onder->addWidget(m_status, 1);
    onder->addWidget(m_voortgang);
    vak->addLayout(onder);

    const Koppelingen &k = koppelingen();
    // Ties a button to a window function from koppelingen. The function is copied into the
    // handler, so one filled in after this constructor is not picked up, and a button without a
    // function is disabled. The name must belong to an existing button, as the result of findChild
    // is used untested.
    auto koppel = [this](const QString &naam, const std::function<void(QWidget *)> &venster) {
        QPushButton *b = findChild<QPushButton *>(naam);
        b->setEnabled(bool(venster));
        connect(b, &QPushButton::clicked, this, [this, venster] {
            if (venster)
                venster(this);
        });
    };
    koppel(QStringLiteral("Command4"), k.ledenprint);
    koppel(QStringLiteral("Command7"), k.geodist);
    koppel(QStringLiteral("Command8"), k.leeftijdsopbouw);
    koppel(QStringLiteral("Command9"), k.kaart);
    koppel(QStringLiteral("Command12"), k.contributie);
    connect(findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, this, &Leden::lidToevoegen);
    connect(findChild<QPushButton *>(QStringLiteral("Command2")), &QPushButton::clicked, this, &Leden::lidVerwijderen);
    connect(findChild<QPushButton *>(QStringLiteral("Command3")), &QPushButton::clicked, this, &Leden::imExporteren);
    connect(findChild<QPushButton *>(QStringLiteral("Command5")), &QPushButton::clicked, this, &QDialog::accept);
    connect(findChild<QPushButton *>(QStringLiteral("Command6")), &QPushButton::clicked, this, &Leden::opschonen);
    connect(findChild<QPushButton *>(QStringLiteral("Command10")), &QPushButton::clicked, this, &Leden::fondVullen);
    connect(findChild<QPushButton *>(QStringLiteral("Command11")), &QPushButton::clicked, this, &Leden::maakExcel);
    connect(findChild<QPushButton *>(QStringLiteral("Command13")), &QPushButton::clicked, this, &Leden::naamNotatie);
    connect(findChild<QPushButton *>(QStringLiteral("Command14")), &QPushButton::clicked, this, &Leden::mailBestand);
    connect(m_check1, &QCheckBox::toggled, this, &Leden::alleenEigenVereniging);

    connect(m_view, &GridView::cellEdited, this, &Leden::naCelBewerking);
    connect(m_view, &GridView::rowDoubleClicked, this, [this](int, int) {
        m_view->setSortOnHeaderClick(true);
        openInvoer();
    });
    // Remembers the member number of the row the cursor enters, before anything is typed there.
    // When the number cell itself is edited, the grid already holds the new number, and this is
    // the only place that still has the old one for naBewerking.
    connect(&m_tabel, &Grid::currentChanged, this, [this](int r, int) {
        if (!m_bezig)
            m_bewerklidnr = m_tabel.textMatrix(r, NPOlidnr);
    });
    // Done last, so that ledenTabel() gives out the grid only once the window is completely built.
    g_open = this;
}

Leden::~Leden()
{
    // If a second window has registered itself since, its pointer is left alone.
    if (g_open == this)
        g_open = nullptr;
}

// Push buttons in a dialog are auto-default in Qt, so Enter could press one of them; switching
// that off leaves Enter to the grid and its cell editor.
QPushButton *Leden::knop(const QString &naam, const QString &tekst)
{
    auto *b = new QPushButton(tekst, this);
    b->setObjectName(naam);
    b->setAutoDefault(false);
    return b;
}

// Fills the grid from the store and starts with a clean change flag. A false result from
// ledentabelVullen concerns restored GPS coordinates that were not saved; it is reported after the
// cursor is put back. Override cursors stack in Qt, so this pair nests inside the one of openLeden
// and each set needs its own restore.
void Leden::laden()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_ledengewijzigd = false;
    QString fout;
    const bool opgeslagen = ledentabelVullen(m_tabel, shared().lid, &fout);
    // Read directly from the cursor's row, so that an edit made right after opening has its member
    // number without a cursor move first.
    m_bewerklidnr = m_tabel.textMatrix(m_tabel.row(), NPOlidnr);
    toonAantal(kTotaal);
    QApplication::restoreOverrideCursor();
    opslagresultaat(opgeslagen, QStringLiteral("De herstelde GPS-coördinaten van de leden"), fout);
}

QString Leden::statusTekst() const
{
    return m_status->text();
}

// The count comes from the store and not from the grid, so members hidden by the club filter are
// included.
void Leden::toonAantal(const QString &voorTekst)
{
    m_status->setText(voorTekst + QString::number(shared().lid.recordCount()));
}

// Handles one finished cell edit: naBewerking judges and stores it, the outcome picks the message,
// the row is shown again from the store, and then the cursor moves on. The row must be refreshed
// after the messages, because the length and number messages and the birth date check still use
// what was typed.
void Leden::naCelBewerking(int r, int c)
{
    // Set for a refused edit too; done() uses it to decide whether to offer a backup.
    m_ledengewijzigd = true;
    // Until this is cleared, the currentChanged handler leaves m_bewerklidnr alone, so a cursor
    // move during the edit cannot replace the old number naBewerking works with.
    m_bezig = true;
    const LidVragen vragen{vraagHokringen};
    // Copied before naBewerking gets the grid, so that the messages quote the user's text whatever
    // the cell holds afterwards.
    const QString getypt = m_tabel.textMatrix(r, c);
    QString fout;
    const Bewerking uitkomst = naBewerking(m_tabel, r, c, m_bewerklidnr, shared().lid, shared().hok, vragen, &fout);
    switch (uitkomst) {
    case Bewerking::Mislukt:
        opslagresultaat(false, QStringLiteral("Het lid in rij ") + QString::number(r), fout);
        break;
    case Bewerking::LengteFout:
        meldLengteFout();
        break;
    case Bewerking::NummerBezet:
        meldNummerBezet(getypt);
        break;
    case Bewerking::GeenCoordinaat:
        meldGeenCoordinaat(c, getypt, QStringLiteral("Ledenbestand"));
        break;
    case Bewerking::GeenNummer:
        meldGeenNummer(m_tabel.textMatrix(0, c).trimmed(), getypt, QStringLiteral("Ledenbestand"));
        break;
    // An empty birth date and 00:00:00 pass without a message; other text that parseDate cannot
    // read, such as 31-02-2020, gets one.
    default:
        // A birth date that is no date is not stored: said, and put back below.
        if (c == GebDatum && !getypt.trimmed().isEmpty() && getypt.trimmed() != QLatin1String("00:00:00")
            && !values::parseDate(getypt.trimmed()).isValid())
            msgbox(QStringLiteral("Geb-datum: ") + getypt.trimmed() + QStringLiteral(" is geen geldige datum."),
                   MsgIcon::Exclamation, QStringLiteral("Ledenbestand"));
        break;
    }
    // The row shows what the store holds: a refused value goes at once, so
    // that no list or export made from the table carries it.
    rijTonen(m_tabel, r, shared().lid);
    // The number may be new, or the old one put back. Reading it again from the refreshed row
    // gives the next edit in this same row the right member, as no change of row comes in between.
    m_bewerklidnr = m_tabel.textMatrix(r, NPOlidnr);
    // After these four outcomes the cursor stays on the cell for another try; after the others it
    // goes to the column volgendeKolom gives.
    if (uitkomst != Bewerking::Mislukt && uitkomst != Bewerking::LengteFout && uitkomst != Bewerking::GeenCoordinaat
        && uitkomst != Bewerking::GeenNummer)
        m_tabel.setCurrent(r, volgendeKolom(m_tabel, c));
    m_bezig = false;
}

// With only fixed rows in the grid there is no member to show, and the answer is the same as for a
// cancelled form. The form works on the grid itself, so the cursor may stand on another row
// afterwards and the remembered number is read again.
int Leden::openInvoer()
{
    if (m_tabel.rows() <= m_tabel.fixedRows())
        return QDialog::Rejected;
    Lidinvoer invoer(m_tabel, this);
    const int uitkomst = invoer.exec();
    m_bewerklidnr = m_tabel.textMatrix(m_tabel.row(), NPOlidnr);
    return uitkomst;
}

// Adds an empty member first and then opens the entry form on the grid. If the form is not
// accepted and the row has neither number nor name, the row is deleted again; with either one
// filled in, it stays.
void Leden::lidToevoegen()
{
    const int r = members::lidToevoegen(m_tabel, shared().lid);
    // A negative row means that the store did not take the new member; there is then no row to
    // fill in or to remove.
    if (r < 0) {
        opslagresultaat(false, QStringLiteral("Het nieuwe lid"), shared().lid.lastError());
        return;
    }
    // The new row has no number yet, and the number of the row that was current before must not be
    // taken for it.
    m_bewerklidnr.clear();
    // The entry cancelled without a member typed: no empty member is left.
    if (openInvoer() != QDialog::Accepted && r < m_tabel.rows() && m_tabel.textMatrix(r, NPOlidnr).trimmed().isEmpty()
        && m_tabel.textMatrix(r, Naam).trimmed().isEmpty() && !members::lidVerwijderen(m_tabel, r, shared().lid))
        opslagresultaat(false, QStringLiteral("Het verwijderen van het lege lid"), shared().lid.lastError());
    // The last row may be hidden by the club filter: the cursor goes to the
    // nearest member shown, where the next key can be seen.
    const int laatste = m_view->shownRowNear(m_tabel.rows() - 1);
    m_tabel.setCurrent(laatste, NPOlidnr);
    m_view->scrollTo(m_view->indexOf(laatste, NPOlidnr));
    toonAantal(kTotaal);
}

// Gathers the rows, asks once for all of them and then deletes them one by one. The selection goes
// before the cursor: the cursor's row counts only when nothing is selected.
void Leden::lidVerwijderen()
{
    QList<int> rijen = m_view->selectedRows();
    if (rijen.isEmpty() && m_tabel.row() >= m_tabel.fixedRows())
        rijen << m_tabel.row();
    // Only members the table shows: a row the club filter hides is never
    // offered for deletion, not even as the cursor's row.
    rijen.removeIf([this](int r) { return r < m_tabel.fixedRows() || r >= m_tabel.rows() || m_tabel.rowHidden(r); });
    if (rijen.isEmpty()) {
        msgbox(QStringLiteral("Er is nog geen lid geselecteerd!!"), MsgIcon::Exclamation, QStringLiteral("Lid verwijderen"));
        return;
    }
    // At most ten names go into the question, so that it stays readable. With twelve members
    // selected it shows ten names and "...", while the number above them still says 12; with
    // exactly ten there are no dots.
    QStringList namen;
    for (int r : std::as_const(rijen).mid(0, 10))
        namen << m_tabel.textMatrix(r, NPOlidnr).trimmed() + QLatin1Char(' ') + m_tabel.textMatrix(r, Naam).trimmed();
    if (rijen.size() > namen.size())
        namen << QStringLiteral("...");
    QString vraag = QStringLiteral("Weet u zeker dat u deze leden wilt verwijderen\n\n%1 lid/leden:\n")
                        .arg(rijen.size())
                    + namen.join(QLatin1Char('\n'));
    // A member with sheets in this season's races keeps his sheets and
    // pigeons there: the question names those races first.
    QStringList nummers;
    // All the rows are used here, not just the ten named ones, so that a race of the eleventh
    // member is mentioned too.
    for (int r : std::as_const(rijen))
        nummers << m_tabel.textMatrix(r, NPOlidnr).trimmed();
    if (const auto races = members::racesMetBladen(globals().programmapad, nummers); !races.isEmpty())
        vraag += QStringLiteral("\n\nLet op: inkorvingen (poulestaten en duiven) in de wedvlucht(en) van dit seizoen; "
                                "die blijven in de uitslag onder het lidnummer:\n")
                 + members::racesMetBladenTekst(races);
    const QString titel = QStringLiteral("Lid verwijderen");
    // One member is deleted after the question alone; more are offered the
    // backup first.
    const bool verwijderen = rijen.size() > 1 ? bulkBevestigen(this, vraag, titel, ledenBackup())
                                              : askYesNoDefaultNo(vraag, titel);
    if (verwijderen) {
        // From the bottom up, so the rows still to go keep their numbers.
        std::sort(rijen.begin(), rijen.end(), std::greater<int>());
        // Drawing stays off during the loop and must be switched on again on success and failure
        // alike, hence the break in the loop rather than a return.
        m_tabel.setRedraw(false);
        bool gelukt = true;
        for (int r : std::as_const(rijen)) {
            // The first failure ends the run, and what was deleted before it is not put back. With
            // rows 8, 5 and 3 and a failure at 5, row 8 is gone and row 3 is untouched.
            gelukt = members::lidVerwijderen(m_tabel, r, shared().lid);
            if (!gelukt)
                break;
        }
        m_tabel.setRedraw(true);
        if (!gelukt)
            msgbox(QStringLiteral("Het verwijderen van het lid is mislukt.\n") + shared().lid.lastError(),
                   MsgIcon::Critical, QStringLiteral("Lid verwijderen"));
    }
    toonAantal(QStringLiteral("Aantal records in het ledenbestand: "));
}

// The exchange window gives two separate answers: storeGewijzigd() means the grid must be filled
// again, uitgevoerd() that this window may close as well. Filling comes first, because accept()
// leads to done(), which saves this grid.
void Leden::imExporteren()
{
    LedenbestandKopieeren venster(this);
    venster.exec();
    // The table is saved as the program's member list when this window
    // closes: it must show what the exchange left in the store, and the
    // status bar its count, also when the exchange window was left after
    // the import without finishing.
    if (venster.storeGewijzigd()) {
        QString fout;
        if (!ledentabelVullen(m_tabel, shared().lid, &fout))
            opslagresultaat(false, QStringLiteral("De herstelde GPS-coördinaten van de leden"), fout);
        toonAantal(kTotaal);
    }
    if (!venster.uitgevoerd())
        return;
    accept();
}

// Deletes the members of all clubs except those named. A plan is worked out from the grid first,
// so that wrong input, an empty result and the numbers in the question are dealt with before a
// member is touched; the deletion itself then works from the same answer text.
void Leden::opschonen()
{
    QString antwoord;
    if (!dialogs().input(this,
                         QStringLiteral("Enter de NPO-nummers van de verenigingen\n"
                                        "waarvan de leden in het bestand moeten blijven\n\n"
                                        "De NPO-verenigings-nummers scheiden door een /\n"
                                        "b.v. 2466/2573 etc."),
                         QStringLiteral("Ledenbestand opschonen"), antwoord)
        || antwoord.trimmed().isEmpty())
        return;
    const QString titel = QStringLiteral("Overbodige records verwijderen.");
    if (m_tabel.rows() <= m_tabel.fixedRows())
        return;
    // An answer that names a club the store does not hold (a mistyped
    // number) would delete every member: it is refused before anything.
    const Opschoning plan = ledenOpschonenPlannen(m_tabel, antwoord);
    // One unknown club is enough to stop. With 2466/9999 and no member in 9999, nothing is
    // deleted, although 2466 does exist.
    if (plan.verenigingen.isEmpty() || !plan.onbekend.isEmpty()) {
        msgbox((plan.verenigingen.isEmpty()
                    ? QStringLiteral("\"") + antwoord.trimmed() + QStringLiteral("\" noemt geen verenigingsnummer.")
                    : QStringLiteral("Geen lid van het ledenbestand hoort bij vereniging ")
                          + plan.onbekend.join(QStringLiteral(", ")) + QLatin1Char('.'))
                   + QStringLiteral("\nEr is geen lid verwijderd."),
               MsgIcon::Exclamation, titel);
        return;
    }
    // The fixed heading rows are not members: 121 rows with one fixed row make 120. Rows hidden by
    // the club filter do count.
    const int leden = m_tabel.rows() - m_tabel.fixedRows();
    if (plan.rijen.isEmpty()) {
        msgbox(QStringLiteral("Alle %1 leden horen bij vereniging %2; er is geen lid verwijderd.")
                   .arg(leden)
                   .arg(plan.verenigingen.join(QStringLiteral(", "))),
               MsgIcon::None, titel);
        return;
    }
    if (!bulkBevestigen(this,
                        QStringLiteral("Weet u zeker dat u alle overige leden wilt verwijderen?\n\n"
                                       "%1 van de %2 leden worden verwijderd; de leden van vereniging %3 blijven.")
                            .arg(plan.rijen.size())
                            .arg(leden)
                            .arg(plan.verenigingen.join(QStringLiteral(", "))),
                        titel, ledenBackup(), true))
        return;
    // The backup window closed the stores: they are opened again for the work.
    openbasisbestanden();
    QString fout;
    // A negative result means failure with no member deleted; otherwise it is the number deleted.
    // The grid is filled again in both cases before the result is told, so it matches the store
    // when the message appears.
    const int weg = ledenOpschonen(m_tabel, shared().lid, antwoord, &fout);
    // The member list saved on closing must not keep the deleted members.
    QString herstelfout;
    const bool hersteld = ledentabelVullen(m_tabel, shared().lid, &herstelfout);
    toonAantal(kTotaal);
    if (weg < 0) {
        msgbox(QStringLiteral("Het verwijderen van de overige leden is mislukt; er is geen lid verwijderd.\n") + fout,
               MsgIcon::Critical, titel);
        return;
    }
    // When the restored coordinates could not be saved the window stays open after the report, and
    // the closing message is skipped.
    if (!opslagresultaat(hersteld, QStringLiteral("De herstelde GPS-coördinaten van de leden"), herstelfout))
        return;
    msgbox(QStringLiteral("Alle overige leden zijn verwijderd.\n\n%1 leden verwijderd, %2 leden over.")
               .arg(weg)
               .arg(shared().lid.recordCount()),
           MsgIcon::None, titel);
    // Closing runs done(), which saves the member list from the grid just filled again.
    accept();
}

// Ticks Fond and Midfond for every member in the store, then brings the grid into line with it.
// Members hidden by the club filter are changed as well.
void Leden::fondVullen()
{
    const QString titel = QStringLiteral(" Kolom Fond/Midfond cellen aanvinken ");
    // The store must be open for the record count that the question shows.
    openbasisbestanden();
    const int leden = shared().lid.recordCount();
    if (!bulkBevestigen(this,
                        QStringLiteral("Alle cellen in de kolommen Fond en Midfond worden nu aangevinkt (%1 leden). "
                                       "Doorgaan?")
                            .arg(leden),
                        titel, ledenBackup()))
        return;
    // Opened a second time because the backup offered with the question closes the stores.
    openbasisbestanden();
    QString fout;
    const int n = fondAanvinken(shared().lid, &fout);
    // Negative means that nothing was changed, so the boxes in the grid are left as they are;
    // otherwise it is the number of members ticked.
    if (n < 0) {
        msgbox(QStringLiteral("Het aanvinken is mislukt; er is niets gewijzigd.\n") + fout, MsgIcon::Critical, titel);
        return;
    }
    // The boxes follow the store, so that a later edit of a row does not
    // write the old box back.
    for (int r = m_tabel.fixedRows(); r < m_tabel.rows(); ++r) {
        m_tabel.setCellChecked(r, Fond, CellCheck::Checked);
        // The grid may have been built without the Midfond column; its index is valid only when
        // there are more columns than that.
        if (m_tabel.cols() > Midfond)
            m_tabel.setCellChecked(r, Midfond, CellCheck::Checked);
    }
    msgbox(QStringLiteral("Alle cellen in de kolommen Fond en Midfond zijn aangevinkt (%1 leden). Ledenbestand opnieuw "
                          "starten.")
               .arg(n),
           MsgIcon::None, QStringLiteral(" Kolom Fond/Midfond cellen aanvinken klaar."));
}

// Writes the grid as it stands, not the store. The result of mkpath is not looked at: if the
// folder could not be made, saveAsXlsx fails and the message comes from there.
void Leden::maakExcel()
{
    const QString pad = paths::join(globals().programmapad, QStringLiteral("\\output\\Leden.xlsx"));
    const QString titel = QStringLiteral(" Op slaan in Excel-bestand ");
    QDir().mkpath(QFileInfo(pad).absolutePath());
    if (!m_tabel.saveAsXlsx(pad)) {
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, titel);
        return;
    }
    msgbox(QStringLiteral("Ledenbestand is opgeslagen in Excel-bestand:  \n\n") + pad, MsgIcon::None, titel);
}

// Rewrites the names from a plan made beforehand, and that same plan is carried out after the
// question, so what is stored is what was confirmed. The plan refers to rows by number: the grid
// must not be sorted or filled again between planning and writing.
void Leden::naamNotatie()
{
    QString antwoord;
    const QString titel = QStringLiteral("Layout naam wijzigen!");
    if (!dialogs().input(this,
                         QStringLiteral("1) = Naam wijzigen in Achternaam Voornamen\n\n"
                                        "2) = Naam wijzigen in Voornamen Achternaam"),
                         titel, antwoord))
        return;
    // Spaces around the answer are ignored; anything other than exactly 1 or 2 becomes 0 and ends
    // the command without a message.
    const int keuze = antwoord.trimmed() == QLatin1String("1")   ? 1
                    : antwoord.trimmed() == QLatin1String("2") ? 2
                                                               : 0;
    if (keuze == 0)
        return;
    // Counts the members without a surname, whose names stay as they are; the count is added to
    // each message below except the one for a failed write.
    int zonderAchternaam = 0;
    const QList<Naamwijziging> plan = naamNotatiePlannen(m_tabel, keuze, &zonderAchternaam);
    const QString overgeslagen =
        zonderAchternaam > 0
            ? QStringLiteral("\n%1 leden zonder achternaam houden hun naam.").arg(zonderAchternaam)
            : QString();
    if (plan.isEmpty()) {
        msgbox(QStringLiteral("Er is geen naam te wijzigen.") + overgeslagen, MsgIcon::None, titel);
        return;
    }
    // The first planned change serves as the example in the question. The plan is not empty here,
    // so first() is valid.
    const QString voorbeeld = m_tabel.textMatrix(plan.first().rij, Naam).trimmed() + QStringLiteral(" wordt ")
                              + plan.first().naam;
    if (!bulkBevestigen(this,
                        QStringLiteral("De naam van %1 van de %2 leden wordt herschreven (%3).")
                                .arg(plan.size())
                                .arg(m_tabel.rows() - m_tabel.fixedRows())
                                .arg(voorbeeld)
                            + overgeslagen + QStringLiteral("\n\nDoorgaan?"),
                        titel, ledenBackup()))
        return;
    // The backup offered with the question closes the stores, and the names are written to the
    // member store next.
    openbasisbestanden();
    QString fout;
    if (!naamNotatieWijzigen(m_tabel, shared().lid, plan, &fout)) {
        opslagresultaat(false, QStringLiteral("De gewijzigde namen"), fout);
        return;
    }
    msgbox(QStringLiteral("%1 namen zijn gewijzigd.").arg(plan.size()) + overgeslagen, MsgIcon::None, titel);
}

// The CSV is made from the grid, so it carries what the table holds at this moment.
void Leden::mailBestand()
{
    const QString pad = paths::join(globals().programmapad, QStringLiteral("\\output\\ledenmail.CSV"));
    const QString titel = QStringLiteral(" [ Mail bestand aanmaken ] ");
    if (!ledenmailSchrijven(m_tabel, pad)) {
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, titel);
        return;
    }
    msgbox(QStringLiteral("Mailbestand: [ ") + pad + QStringLiteral(" ] is aangemaakt."), MsgIcon::None, titel);
}

// Runs on each change of the tick, with aan as its new state. The filter hides rows but leaves
// them in the grid, so code that walks over all rows still meets them and must test rowHidden()
// where that matters.
void Leden::alleenEigenVereniging(bool aan)
{
    m_voortgang->setMaximum(m_tabel.rows());
    m_voortgang->show();
    alleenVereniging(m_tabel, aan, globals().inkorflokaal);
    m_voortgang->hide();
}

// The work on closing is done once, however often done() is called. The order counts:
// ledenlijstOpslaan needs the member store open, so the list is saved before the stores are
// closed, and the backup is made after that.
void Leden::done(int r)
{
    if (!m_gesloten) {
        m_gesloten = true;
        // The basketing and clock windows take their member list from this
        // file: a list not saved is named, so that nobody works on the old one.
        const QString lijst = paths::join(globals().programmapad, QStringLiteral("\\leden.grd"));
        opslagresultaat(ledenlijstOpslaan(m_tabel, shared().lid, lijst),
                        QStringLiteral("De ledenlijst (") + QDir::toNativeSeparators(lijst) + QLatin1Char(')'),
                        nietGelezen(m_tabel));
        basisbestandenSluiten();
        if (m_ledengewijzigd
            && askYesNo(QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee"),
                        QStringLiteral("Back-up maken"))
            && koppelingen().archief) {
            // The archive name and the file mask are both relative to the program folder and are
            // made into full paths here.
            const Backup b = ledenBackup();
            koppelingen().archief(this, paths::join(globals().programmapad, b.archief),
                                  paths::join(globals().programmapad, b.masker));
        }
        m_ledengewijzigd = false;
    }
    QorDialog::done(r);
}

// Opens the stores before the window is filled, as laden reads from them, and stays in exec()
// until the window closes; the stores are closed by done() and not here.
void openLeden(QWidget *parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared beforehand, so that a value left from earlier does not cause a restart; only a -1
    // set while the window was in use does.
    globals().herstartnodig = 0;
    openbasisbestanden();
    Leden venster(parent);
    venster.laden();
    QApplication::restoreOverrideCursor();
    // Set before exec(), so that the window appears maximized at once.
    venster.setWindowState(Qt::WindowMaximized);
    venster.exec();
    if (globals().herstartnodig == -1) {
        msgbox(QStringLiteral("Gegevens zijn gewijzigd en worden opgeslagen op de harde schijf.\n\n"
                              "Programma wordt automatisch opnieuw opsgetart."),
               MsgIcon::Information, QStringLiteral("programma sluiten"));
        herstart();
    }
}

} // namespace qor::members
