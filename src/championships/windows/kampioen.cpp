/*
 * Runs the championship window: a table with one championship per row, whose ticked rows are
 * counted, corrected or mailed for the race held in the globals. Command3_Click() is the core: it
 * gathers prize records through invoerLezen(), has them counted in batches by telRaces() and
 * writes the log through logregel(). Confirmed changes to the table are stored at once by
 * tabelOpslaan(), unless the results run drives the window. That run enters through
 * automatischeKampioenschappen(), which ticks rows from a stored schema and calls the same count.
 * The race code in the globals is shared, so a method that changes it for a run puts it back.
 */
#include "championships/windows/kampioen.h"

#include "championships/definitions.h"
#include "championships/koppelingen.h"
#include "championships/raceinput.h"
#include "championships/resultfile.h"
#include "championships/store.h"
#include "championships/schema.h"
#include "championships/windows/deelnemers.h"
#include "championships/windows/geteld.h"
#include "championships/windows/kampautm.h"
#include "championships/windows/kampioennieuw.h"
#include "championships/windows/printkamp.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/shared.h"
#include "core/seizoen.h"
#include "core/windows/knop.h"
#include "exchange/windows/archief.h"
#include "platform/codec.h"
#include "platform/foutmeldingen.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"
#include "results/naming.h"
#include "results/prizefile.h"
#include "results/windows/uitslag.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QDir>
#include <QPushButton>

namespace qor {

using namespace kampioen;

namespace {

const QString kTitel = QStringLiteral("Kampioenschappen");

} // namespace

// The order of the steps counts. The race code is settled first because the text of one button
// carries it, the table is loaded and its ticks are set before the view shows it, and changes are
// followed only at the end, when the table is complete.
Kampioen::Kampioen(const QString &org, const QString &organisatienaam, QWidget *parent)
    : QorDialog(QStringLiteral("kampioen"), parent)
    , m_org(org.left(3))
    , m_organisatienaam(organisatienaam)
{
    setObjectName(QStringLiteral("kampioen"));
    setWindowTitle(QStringLiteral("Kampioenschappen berekenen en printen"));
    resize(1272, 689);
    Globals &g = globals();
    // Without a race code the kept code takes its place, but only a full one of three characters:
    // "A25" is taken over, "A2" is left aside and the code stays empty.
    if (g.wedvluchtcode.trimmed().isEmpty() && g.bewaardecode.size() == 3)
        g.wedvluchtcode = g.bewaardecode;
    g.ladiesvlucht = organisatienaam.contains(QStringLiteral("LADIES"), Qt::CaseInsensitive) ? -1 : 0;

    tabelInrichten(m_grid);
    // A table that does not exist yet is no error: the grid stays as it was just set up. Only a
    // file that is there and cannot be read is named to the user.
    if (QFileInfo::exists(tabelbestand()) && !m_grid.loadGrid(tabelbestand(), GridSave::DataOnly))
        msgbox(QStringLiteral("Het kampioenschappenschema kon niet worden gelezen: ")
                   + QDir::toNativeSeparators(tabelbestand()),
               MsgIcon::Exclamation, kTitel);
    // Repeated after the load, so that the set-up holds for the loaded rows too and not just for
    // the grid the load started from.
    tabelInrichten(m_grid);
    // A practice or cancelled race ("P", "X") computes no championship.
    const bool geenKampioenschap = g.wedvluchtcode.startsWith(QLatin1Char('P'))
        || g.wedvluchtcode.startsWith(QLatin1Char('X'));
    // A tick survives only when the stored cell is plainly Checked and the race may count; a cell
    // in any other state is set to Unchecked. With race code "P01" or "X01" all rows therefore
    // open without a tick.
    for (int r = EersteRij; r < m_grid.rows(); ++r)
        if (geenKampioenschap || m_grid.cellChecked(r, Selectie) != CellCheck::Checked)
            m_grid.setCellChecked(r, Selectie, CellCheck::Unchecked);

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VSkamp"));
    m_view->setGrid(&m_grid);
    m_view->setGeometry(8, 8, 1256, 520);
    // Both objects are watched because Qt gives keys and focus to the view itself, but mouse
    // presses to its viewport; eventFilter() tells them apart.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    struct Knop {
        const char *naam;
        QString tekst;
    };
    // The order here is the order on the screen. The names tie each button to its method in the
    // verbind() calls below, so a name changed here must change there too, or findChild() finds
    // nothing to connect.
    const Knop knoppen[] = {
        {"Command1", QStringLiteral("Kampioenschap toevoegen")},
        {"Command2", QStringLiteral("Kampioenschap verwijderen")},
        {"Command3", QStringLiteral("Kampioenschap berekenen")},
        {"Command4", QStringLiteral("Kampioenschap printen")},
        {"Command5", QStringLiteral("Derby invoeren")},
        {"Command6", QStringLiteral("Ploegen invoeren")},
        {"Command7", QStringLiteral("Klassering E-mailen")},
        {"Command9", QStringLiteral("Historie")},
        {"Command10", QStringLiteral("Schema printen")},
        {"Command11", QStringLiteral("Punten ") + g.wedvluchtcode + QStringLiteral(" verwijderen")},
        {"Command12", QStringLiteral("Automatisch berekenen")},
        {"Command13", QStringLiteral("U*.UDP bestand inlezen")},
        {"Command8", QStringLiteral("Klaar/OK")},
    };
    // Three rows of buttons, so that every text is read whole.
    constexpr int perRij = 5, breedte = 248, tussen = 4;
    // Row and column follow from the index. "Historie" has index 7: column 7 % 5 = 2 gives x = 8 +
    // 2 * 252 = 512, and row 7 / 5 = 1 gives y = 534 + 36 = 570. The thirteen buttons fill three
    // rows, the last one ending at 638, just above the label at 642. A fourth row would cover the
    // label and the status line.
    for (int i = 0; i < int(std::size(knoppen)); ++i)
        knop(this, knoppen[i].naam, knoppen[i].tekst,
             {8 + (i % perRij) * (breedte + tussen), 534 + (i / perRij) * 36, breedte, 32});
    auto *label = new QLabel(QStringLiteral("Gebruik [ SHIFT + SPATIEBALK ]  om een kampioenschap te wijzigen."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 642, 600, 18);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setGeometry(8, 664, 900, 20);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setGeometry(912, 664, 352, 20);
    m_status->setText(QStringLiteral(
        "     Voor reeds berekende wedvluchten, klik met de rechter-muisknop op het gewenste kampioenschap."));
    posities_bewaren();

    auto verbind = [this](const char *naam, void (Kampioen::*actie)()) {
        connect(findChild<QPushButton *>(QString::fromLatin1(naam)), &QPushButton::clicked, this, actie);
    };
    verbind("Command1", &Kampioen::Command1_Click);
    verbind("Command2", &Kampioen::Command2_Click);
    verbind("Command3", &Kampioen::Command3_Click);
    verbind("Command11", &Kampioen::Command11_Click);
    verbind("Command13", &Kampioen::Command13_Click);
    verbind("Command8", &Kampioen::Command8_Click);
    verbind("Command10", &Kampioen::Command10_Click);
    verbind("Command4", &Kampioen::Command4_Click);
    verbind("Command5", &Kampioen::Command5_Click);
    verbind("Command6", &Kampioen::Command6_Click);
    verbind("Command7", &Kampioen::Command7_Click);
    verbind("Command9", &Kampioen::Command9_Click);
    verbind("Command12", &Kampioen::Command12_Click);
    // The text of a cell is kept when the cell becomes current, so that naBewerking() has a value
    // to put back when it refuses an edit.
    connect(&m_grid, &Grid::currentChanged, this,
            [this](int row, int col) { m_voorBewerking = m_grid.textMatrix(row, col); });
    connect(m_view, &GridView::cellEdited, this, &Kampioen::naBewerking);
    if (m_grid.rows() > EersteRij)
        m_grid.setCurrent(EersteRij, Naam);
    // What is confirmed (a cell, a tick, a championship added or deleted) is
    // stored at once; while the results run drives the window, the run
    // stores the table itself.
    bewaartDirect([this] { return m_doorUitslag || tabelOpslaan(); });
    werkVolgen(&m_grid);
}

// The table is found by the program folder and the organisation code.
// automatischeKampioenschappen() builds the same path by itself before a window exists, so the two
// must stay alike.
QString Kampioen::tabelbestand() const
{
    return seizoen::kampioentabel(globals().programmapad, m_org);
}

// Lets the results run show progress in its own label and bar; a null pointer keeps the one this
// window already has. The pointers are borrowed, so those widgets must outlive this window. With
// `aan` set, changes are no longer stored automatically, closing does not save the table, and
// Command3_Click() leaves out its ready message.
void Kampioen::setDoorUitslag(bool aan, QLabel *status, QProgressBar *voortgang)
{
    m_doorUitslag = aan;
    if (status)
        m_status = status;
    if (voortgang)
        m_voortgang = voortgang;
}

void Kampioen::Command1_Click()
{
    // m_gewijzigd is not the same as unsaved work. The table may be stored at once, yet this stays
    // set for as long as the window lives: it makes Command8_Click() offer a backup and
    // Command12_Click() ask for a new start first.
    m_gewijzigd = true;
    int rij = 0;
    // The new row is made in one go, so that it counts as one change to store and not as one for
    // each cell that is filled.
    inEenKeer([this, &rij] { rij = nieuweRij(m_grid); });
    m_grid.setCurrent(rij, Naam);
    // The editor works on the row in the grid itself. Its answer is not used, so nothing here
    // takes the new row away again when the editor is left.
    KampioenNieuw editor(m_grid, rij, this);
    editor.exec();
    m_view->setFocus();
}

void Kampioen::Command2_Click()
{
    m_gewijzigd = true;
    const int rij = m_grid.row();
    if (m_grid.rows() <= EersteRij || rij < EersteRij)
        return;
    if (msgbox(QStringLiteral("Weet u zeker dat u dit kampioenschap wilt verwijderen?"), MsgIcon::None, QString(),
               MsgButtons::OkCancel, MsgDefault::No)
        != MsgResult::Ok)
        return;
    // Read before the row is removed: afterwards the same index stands for the row that moved up,
    // and the store of another championship would be deleted.
    const int nummer = int(m_grid.valueMatrix(rij, No));
    m_grid.removeItem(rij);
    // The championship's counted races go with it; the other numbers stay.
    // The store goes first (the definitions follow at once): a stop between
    // them shows the championship still there, never leaves counted races
    // that a new championship of the same number would take over.
    const QString basis = kampioenbestand(m_org, nummer);
    // A championship may have no store yet, which is no failure; only files that exist and cannot
    // be deleted are reported.
    if (KeyedFile::exists(basis) && !KeyedFile::deleteFiles(basis))
        msgbox(QStringLiteral("Het kampioenschapsbestand kon niet worden verwijderd: ")
                   + QDir::toNativeSeparators(KeyedFile::fileSet(basis).value(0)),
               MsgIcon::Exclamation, kTitel);
    m_view->setFocus();
}

// Runs after each confirmed cell: checks the value, moves on to the next column and marks the
// change. A refused divisor returns before the move, so the cell stays current and can be typed
// again.
void Kampioen::naBewerking(int row, int col)
{
    if (col == DelerAangewezen && !delerToegestaan(m_grid.textMatrix(row, col))) {
        // A divisor below 1 would divide by nothing or turn points round.
        msgbox(QStringLiteral("De deler van het aangewezen kampioenschap moet 1 of meer zijn."), MsgIcon::Exclamation,
               kTitel);
        m_grid.setTextMatrix(row, col, m_voorBewerking);
        return;
    }
    // With ten columns, an edit in columns 0 to 7 moves one to the right, one in column 8 stays
    // where it is but still counts as a change, and one in column 9 does nothing here.
    if (col >= AantalKolommen - 1)
        return;
    if (col < AantalKolommen - 2)
        m_grid.setCurrent(row, col + 1);
    // The current cell may have moved on by now, but `row` and `col` still name the edited one.
    // Only the combined kind asks further questions; when samengesteldVragen() gives false, the
    // change is not marked.
    if (col == Soort && int(m_grid.valueMatrix(row, Soort)) == Samengesteld && !samengesteldVragen(m_grid, row, this))
        return;
    m_gewijzigd = true;
}

// Reached with Shift+Space through eventFilter(). The editor changes the grid directly, so there
// is no result to take over; the heading rows above EersteRij are left alone.
void Kampioen::regelsBewerken()
{
    const int rij = m_grid.row();
    if (rij < EersteRij)
        return;
    KampioenNieuw editor(m_grid, rij, this);
    editor.exec();
}

// Called when the table loses the focus. Every selected championship gets a proposal as its row
// data, worked out from the log, its number, the race name and the release date. The log is read
// once for all rows, and one that cannot be opened simply gives no lines to work from.
void Kampioen::vluchtkolomVoorstellen()
{
    const Globals &g = globals();
    QStringList regels;
    QFile log(geteldlog(m_org));
    if (log.open(QIODevice::ReadOnly))
        regels = codec::decodeText(log.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    const QString naam = g.wedvlucht.trimmed();
    for (int r : m_view->selectedRows())
        if (r >= EersteRij)
            m_grid.setRowData(r, vluchtvoorstel(regels, int(m_grid.valueMatrix(r, No)), naam, g.losdatum.date()));
}

void Kampioen::berekendeVluchten(int rij)
{
    if (rij < EersteRij)
        return;
    KeyedFile bestand;
    QString codes;
    if (openbestand(bestand, kampioenbestand(m_org, int(m_grid.valueMatrix(rij, No)))))
        codes = bestand.readDict(VluchtcodesNaam);
    (void)bestand.close();   // only read
    // Catches a store that could not be opened as well as one without codes, for both leave
    // `codes` empty.
    if (codes.isEmpty()) {
        msgbox(QStringLiteral("Nog geen wedvluchten berekend!"), MsgIcon::None,
               QStringLiteral(" [ Reeds berekende wedvluchten ] "));
        return;
    }
    const Grid &prog = shared().flexprog;
    QStringList regels;
    // The text is cut at each "@" and the part before the first one is passed over: "@A25@B03"
    // gives "", "A25" and "B03", of which the last two are looked up.
    const QStringList delen = codes.split(QLatin1Char('@'));
    for (int k = 1; k < delen.size(); ++k) {
        const QString code = delen[k];
        if (code.isEmpty())
            continue;
        // Row 0 is skipped as the heading. The first programme row whose code matches on three
        // characters supplies the name, and the break keeps a repeated code from being listed
        // twice. A code that is no longer in the programme gives no line.
        for (int r = 1; r < prog.rows(); ++r)
            if (prog.textMatrix(r, 2).left(3) == code) {
                regels << code + QStringLiteral("  ") + prog.textMatrix(r, 3);
                break;
            }
    }
    msgbox(regels.join(QLatin1Char('\n')), MsgIcon::None,
           QStringLiteral(" Reeds berekend [ ") + m_grid.textMatrix(rij, Naam).trimmed() + QStringLiteral(" ] "));
}

void Kampioen::Command10_Click()
{
    // The organisation's own: the schema of another does not replace it.
    const QString document = m_org + QStringLiteral("-Schema kampioenschappen");
    if (!afdrukbestemming(this, document))
        return;
    const bool gelukt = printGridOut(m_grid, document, QStringLiteral("Schema kampioenschappen: ") + m_organisatienaam,
                                     1000, true);
    afdrukresultaat(gelukt, document);
    m_view->setFocus();
}

void Kampioen::Command4_Click()
{
    openPrintkamp(this, m_grid, m_org, m_organisatienaam);
    m_view->setFocus();
}

// Nothing is stored by name here: accept() ends in done(), which calls afsluiten(), and that saves
// a table with unsaved work. The backup window is opened before this, while the window and its
// globals are still in use.
void Kampioen::Command8_Click()
{
    if (m_gewijzigd) {
        Globals &g = globals();
        const bool backup = askYesNo(QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee"),
                                     QStringLiteral("Back-up maken"));
        if (!g.wedvluchtcode.isEmpty() && g.losplaatscode.isEmpty())
            g.wedvluchtcode.clear();
        if (backup) {
            const QString p = g.programmapad;
            openArchief(this, kampioenbackup(),
                        paths::join(p, QStringLiteral("\\kampioen\\*.*")));
        }
    }
    accept();
}

// Gives the first ticked row of one of the kinds in `soorten`, or -1 after telling the user that
// there is none. Callers must test for -1 before they use the row, and need no message of their
// own.
int Kampioen::eersteAangevinkt(std::initializer_list<int> soorten)
{
    for (int r = EersteRij; r < m_grid.rows(); ++r)
        if (m_grid.cellChecked(r, Selectie) == CellCheck::Checked
            && std::find(soorten.begin(), soorten.end(), int(m_grid.valueMatrix(r, Soort))) != soorten.end())
            return r;
    msgbox(QStringLiteral("Er is geen kampioenschap van deze soort geselecteerd!"), MsgIcon::Exclamation, kTitel);
    return -1;
}

void Kampioen::Command5_Click()
{
    m_gewijzigd = true;
    const int r = eersteAangevinkt({kampioen::Derby});
    // "Klaar/stoppen" of the register restarts the program: the definitions
    // go to disk first.
    if (r >= 0 && tabelOpslaan()) {
        // The store is found by the number of the championship and not by its row, which shifts
        // when another is removed. The register holds the store open for as long as it lives; a
        // register whose store did not open is not shown.
        DerbyVenster venster(m_org, kampioenbestand(m_org, int(m_grid.valueMatrix(r, No))), this);
        if (venster.geopend())
            venster.exec();
    }
    m_view->setFocus();
}

void Kampioen::Command6_Click()
{
    m_gewijzigd = true;
    const int r = eersteAangevinkt({PloegLeden, PloegDuiven});
    if (r >= 0) {
        // The kind goes along because this one window serves both team kinds, the one with members
        // and the one with pigeons.
        PloegVenster venster(m_org, kampioenbestand(m_org, int(m_grid.valueMatrix(r, No))), int(m_grid.valueMatrix(r, Soort)),
                      this);
        if (venster.geopend())
            venster.exec();
    }
    m_view->setFocus();
}

void Kampioen::Command7_Click()
{
    Globals &g = globals();
    if (g.wedvluchtcode.trimmed().isEmpty() && g.bewaardecode.size() == 3)
        g.wedvluchtcode = g.bewaardecode;
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    // Only the first ticked championship is mailed. Without a tick the number stays 0, and the
    // check below looks for a file ending in "-kamp-00.txt".
    int nummer = 0;
    for (int r = EersteRij; r < m_grid.rows(); ++r)
        if (m_grid.cellChecked(r, Selectie) == CellCheck::Checked) {
            nummer = int(m_grid.valueMatrix(r, No));
            break;
        }
    const QString titel = QStringLiteral(" [ E-mail versturen ]");
    // For race "A25", organisation "ABC" and championship 7 this is "A25-ABC-kamp-07.txt" in the
    // output folder. The number is filled up to two digits, so the name must be made the same way
    // where the standing is written.
    const QString stand = paths::join(g.programmapad, QStringLiteral("\\output\\") + g.wedvluchtcode + QLatin1Char('-')
                                                          + m_org + QStringLiteral("-kamp-")
                                                          + QStringLiteral("%1").arg(nummer, 2, 10, QLatin1Char('0'))
                                                          + QStringLiteral(".txt"));
    if (!QFileInfo::exists(stand)) {
        msgbox(QStringLiteral("De klassering van dit kampioenschap is nog niet gemaakt: ") + QDir::toNativeSeparators(stand),
               MsgIcon::Exclamation, titel);
        m_view->setFocus();
        return;
    }
    // The race name becomes part of a file name.
    if (!paths::isSafeFileNamePart(g.wedvluchtnaam)) {
        msgbox(QStringLiteral("De naam van de wedvlucht kan geen deel van een bestandsnaam zijn: ") + g.wedvluchtnaam,
               MsgIcon::Exclamation, titel);
        m_view->setFocus();
        return;
    }
    const QString kopie = paths::join(g.programmapad, QStringLiteral("\\transmit\\") + m_org + QLatin1Char('-')
                                                          + g.wedvluchtnaam + QStringLiteral("-kamp.txt"));
    QDir().mkpath(QFileInfo(kopie).absolutePath());
    // QFile::copy() does not overwrite, so the copy of an earlier mail has to go first or the copy
    // below would fail.
    QFile::remove(kopie);
    QFile bron(stand);
    if (!bron.copy(kopie)) {
        (void)opslagresultaat(false, QDir::toNativeSeparators(kopie),
                              foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, bron.error(), kopie, bron.errorString()).tekst());
        m_view->setFocus();
        return;
    }
    Uitslagmail mail;
    // The attachment is the standing itself. The copy in the transmit folder is the file the user
    // is pointed to when no mailer is available.
    mail.bijlage = stand;
    mail.onderwerp = QStringLiteral("Klassering kampioenschap t/m wedvlucht: ") + g.wedvluchtnaam;
    QString naam = m_organisatienaam;
    while (naam.endsWith(QLatin1Char(' ')))
        naam.chop(1);
    mail.tekst = QStringLiteral("Klassering kampioenschap\n\nSamenspel/CC   : ") + naam
        + QStringLiteral("\nKassering kampioenschap t/m wedvlucht: ") + g.wedvluchtnaam
        + QStringLiteral("\nLosdatum/tijd  : ") + g.losdatum.toString(QStringLiteral("dd-MM-yyyy hh:mm"))
        + QStringLiteral(" uur\n\nBestand met de klassering in de bijlage");
    g.udpmailmodus = 0;
    if (championships::koppelingen().kampioenmailer)
        championships::koppelingen().kampioenmailer(mail);
    else
        msgbox(QStringLiteral("Het venster \"Bestanden via E-Mail versturen\" is in deze versie niet beschikbaar.\n"
                              "Het bestand staat klaar: ")
                   + QDir::toNativeSeparators(kopie),
               MsgIcon::Exclamation, titel);
    m_view->setFocus();
}

// The work is marked as stored only after a good write. After a failure it stays open, so that
// afsluiten() tries again, and the answer lets a caller stop before a step that restarts the
// program.
bool Kampioen::tabelOpslaan()
{
    if (m_grid.saveGrid(tabelbestand(), GridSave::DataOnly)) {
        werkBewaard();
        return true;
    }
    msgbox(QStringLiteral("Het kampioenschappenschema kon niet worden opgeslagen: ")
               + QDir::toNativeSeparators(tabelbestand()),
           MsgIcon::Exclamation, kTitel);
    return false;
}

void Kampioen::Command9_Click()
{
    // "Klaar /OK" of the log restarts the program: the definitions go to
    // disk first.
    if (!tabelOpslaan())
        return;
    KampioenGeteld venster(m_org, this);
    venster.exec();
    m_view->setFocus();
}

void Kampioen::Command12_Click()
{
    if (m_gewijzigd) {
        // The schema window may restart the program, and the schema takes
        // its championships from the table as saved.
        msgbox(QStringLiteral("Kampioenschappen schema is gewijzigd en moet eerst worden opgeslagen op de harde schijf.\n\n"
                              "Kampioenschappen berekenen s.v.p. opnieuw opstarten."),
               MsgIcon::Information, QStringLiteral("Opnieuw opstarten"));
        // This closes the championship window as well, so the method must return at once and not
        // open the schema window on top of it.
        Command8_Click();
        return;
    }
    // The schema window keeps a reference to m_grid and not a copy, so the table must outlive it.
    KampAutm venster(m_org, m_grid, this);
    venster.exec();
    m_view->setFocus();
}

// Fills `lezing` with what the count of `k` needs, or gives false once the user has been told why.
// The multi-year kinds ask for a file, the others take the prize file of the race. With `gelezen`
// each file is read once per run: five championships on the same file cost one read, and an
// unreadable file is not tried again for the next row.
bool Kampioen::invoerLezen(const Kampioenschap &k, Invoerlezing &lezing, QHash<QString, Prijzenlezing> *gelezen)
{
    QString pad;
    if (k.soortkamp == Asduif || k.soortkamp == GetekendMeerjarig) {
        pad = dialogs().openFile(this, QStringLiteral("Punten bestand openen."), QString(),
                                 QStringLiteral("New bestanden (*.new)"));
        // The untouched pattern "*.new" counts as no choice, just like a cancelled dialog. The
        // message is also left in `lezing`, because Berekenen() hands it on to its caller.
        if (pad.isEmpty() || QFileInfo(pad).fileName() == QLatin1String("*.new")) {
            msgbox(QStringLiteral("Onjuist prijzenbestand gekozen! inlezen is geannuleerd!"), MsgIcon::Critical,
                   QStringLiteral(" Prijzenbestand inlezen. "));
            lezing.melding = QStringLiteral("Geen prijzenbestand gekozen.");
            return false;
        }
    } else {
        pad = prijzenbestandVanRace(m_org);
    }
    if (gelezen) {
        auto it = gelezen->constFind(pad);
        if (it == gelezen->constEnd())
            it = gelezen->insert(pad, prijzenbestandLezen(pad));
        lezing = rekeninvoer(k, *it);
    } else {
        lezing = rekeninvoer(k, pad);
    }
    if (!lezing.gelukt) {
        msgbox(lezing.melding, MsgIcon::Exclamation, kTitel);
        return false;
    }
    // The bar starts again after every 1000 steps, since the total is not used here: step 1234
    // shows as 234, inside the range of 0 to 1001 that Berekenen() sets. The function holds this
    // window, so the input must not be used after the window is gone.
    lezing.invoer.voortgang = [this](int n, int) { m_voortgang->setValue(n % 1000); };
    return true;
}

// Counts a single row. It does not take the race out first and writes no log line, so both are
// left to the caller. A combined championship returns before a prize file is asked for, with an
// outcome nobody has filled.
Rekenuitkomst Kampioen::Berekenen(int rij)
{
    Rekenuitkomst uit;
    const Kampioenschap k = uitRij(m_grid, rij);
    if (k.soortkamp == Samengesteld)
        return uit;
    Invoerlezing lezing;
    if (!invoerLezen(k, lezing)) {
        uit.melding = lezing.melding;
        return uit;
    }
    m_voortgang->setRange(0, 1001);
    uit = berekenKampioenschap(m_org, lezing.invoer);
    m_voortgang->setValue(0);
    if (!uit.gelukt())
        msgbox(uit.melding, MsgIcon::Exclamation, kTitel);
    return uit;
}

void Kampioen::status(const QString &tekst)
{
    m_status->setText(tekst);
}

// Asks again until the code, trimmed and in capitals, is empty or has exactly three characters: "
// a25 " is accepted as "A25", while "a2" comes back as "A2" for another try. A cancel and an empty
// entry both give an empty text, so callers need only one test.
QString Kampioen::vluchtcodeVragen(const QString &voorbeeld)
{
    QString code = globals().wedvluchtcode;
    for (;;) {
        if (!dialogs().input(this,
                             QStringLiteral("Enter de vluchtcode van deze wedvlucht. b.v. ") + voorbeeld
                                 + QStringLiteral(" (Max. 3 posities)"),
                             QStringLiteral(" Vluchtcode wedvlucht invoeren "), code))
            return QString();
        code = code.trimmed().toUpper();
        if (code.isEmpty() || code.size() == 3)
            return code;
    }
}

// Takes the race in the globals out of the championship `k`. A failure is shown here, so callers
// only test gelukt(). The result also carries the `novlucht` that logregel() needs to find the
// right line.
Correctie Kampioen::corrigeren(const Kampioenschap &k, bool verwijderen)
{
    m_voortgang->setValue(0);
    const Correctie uit = korrigeerKampioenschap(m_org, globals().wedvluchtcode, k, verwijderen, [this](int n, int totaal) {
        // The range is ten longer than the work: with a total of 200 it runs to 210, so step 200
        // leaves the bar just short of full until the caller sets it back.
        m_voortgang->setRange(0, totaal + 10);
        m_voortgang->setValue(n);
    });
    if (!uit.gelukt())
        msgbox(uit.melding, MsgIcon::Exclamation, kTitel);
    return uit;
}

// Brings the log in line with the store. When the race was taken out an empty line is handed over,
// otherwise a newly made one. `novlucht` must come from the correction of this same championship,
// as it helps to tell which line is meant.
void Kampioen::logregel(const Kampioenschap &k, int rij, int novlucht, bool verwijderd)
{
    const Globals &g = globals();
    const QString regel = verwijderd ? QString()
                                     : geteldregel(k.kampno, novlucht, g.wedvlucht, g.losdatum.date(),
                                                   m_grid.textMatrix(rij, Naam));
    if (!geteldBijwerken(m_org, k.kampno, novlucht, regel))
        msgbox(QStringLiteral("Het logboek van de getelde wedvluchten kon niet worden bijgewerkt: ")
                   + QDir::toNativeSeparators(geteldlog(m_org)),
               MsgIcon::Exclamation, kTitel);
}

void Kampioen::Command3_Click()
{
    m_gewijzigd = true;
    Globals &g = globals();
    g.ladiesvlucht = m_organisatienaam.contains(QStringLiteral("LADIES"), Qt::CaseInsensitive) ? -1 : 0;
    // Two codes are kept apart: this one is what the globals held on entry, possibly nothing, and
    // `racecode` is the race being counted. If the entry was empty and the user types "a25", the
    // run ends with kampcode "A25" and wedvluchtcode empty again.
    const QString vluchtcodeoud = g.wedvluchtcode;
    if (g.wedvluchtcode.isEmpty()) {
        g.wedvluchtcode = vluchtcodeVragen(QStringLiteral("A25"));
        if (g.wedvluchtcode.isEmpty())
            return;
    }
    const QString racecode = g.wedvluchtcode;
    // A divisor below 1 is refused where it is typed; one stored so in an
    // older table is counted as 1, and the user is told so before the run.
    QStringList delers;
    for (int r = EersteRij; r < m_grid.rows(); ++r)
        if (m_grid.cellChecked(r, Selectie) == CellCheck::Checked && delerOngeldig(uitRij(m_grid, r)))
            delers << QStringLiteral("%1 %2 (deler %3)")
                          .arg(uitRij(m_grid, r).kampno)
                          .arg(m_grid.textMatrix(r, Naam).trimmed(), m_grid.textMatrix(r, DelerAangewezen).trimmed());
    if (!delers.isEmpty())
        msgbox(QStringLiteral("De deler van het aangewezen kampioenschap moet 1 of meer zijn. Bij deze kampioenschappen "
                              "wordt met 1 gerekend:\n")
                   + delers.join(QLatin1Char('\n')),
               MsgIcon::Exclamation, kTitel);
    int geteld = 0, mislukt = 0;
    // The championships with the race's prize records are gathered in row
    // order and then counted side by side (each has a store of its own);
    // their messages and log lines follow in row order.
    struct Rij {
        int rij;
        Kampioenschap k;
    };
    // The two lists run side by side: entry i of `invoer` belongs to entry i of `rijen`, and
    // tellen() reads the results by the same index. They must be filled and cleared together, or a
    // result would be logged under another championship.
    QList<Rij> rijen;
    QList<Rekeninvoer> invoer;
    QHash<QString, Prijzenlezing> prijzen;
    auto tellen = [&] {
        // With nothing gathered this does nothing, so the loop may call it at every break. It also
        // keeps the range below from becoming 0 to 0, which Qt shows as an endless busy bar.
        if (invoer.isEmpty())
            return;
        QString nummers;
        for (const Rij &r : std::as_const(rijen))
            nummers += QStringLiteral(" %1").arg(r.k.kampno);
        status(QStringLiteral("      Bezig met berekenen kampioenschap nummer:") + nummers
               + QString(37, QLatin1Char(' ')) + QStringLiteral("S.V.P. even geduld."));
        m_voortgang->setRange(0, int(invoer.size()));
        m_voortgang->setValue(0);
        const QList<Raceteling> tellingen
            = telRaces(m_org, invoer, [this](int klaar, int) { m_voortgang->setValue(klaar); });
        m_voortgang->setValue(0);
        for (qsizetype i = 0; i < tellingen.size(); ++i) {
            const Raceteling &t = tellingen.at(i);
            // The correction is judged first: when it failed, the outcome of the count is not
            // looked at and the user gets one message instead of two.
            if (!t.correctie.gelukt())
                msgbox(t.correctie.melding, MsgIcon::Exclamation, kTitel);
            else if (!t.uitkomst.gelukt())
                msgbox(t.uitkomst.melding, MsgIcon::Exclamation, kTitel);
            // Only a race counted whole goes into the log.
            if (t.correctie.gelukt() && t.uitkomst.gelukt())
                logregel(rijen.at(i).k, rijen.at(i).rij, t.correctie.novlucht);
            else
                ++mislukt;
        }
        rijen.clear();
        invoer.clear();
    };
    for (int r = EersteRij; r < m_grid.rows(); ++r) {
        if (m_grid.cellChecked(r, Selectie) != CellCheck::Checked)
            continue;
        ++geteld;
        const Kampioenschap k = uitRij(m_grid, r);
        // A multi-year row counts the race asked for it; the rows after it
        // count the run's own race again.
        g.wedvluchtcode = racecode;
        // With the run on "A25" and an ordinary, a multi-year and another ordinary row ticked, the
        // code in the globals goes from "A25" to, say, "J21" and back to "A25".
        if (k.soortkamp == Asduif || k.soortkamp == GetekendMeerjarig) {
            g.wedvluchtcode = vluchtcodeVragen(QStringLiteral("J21"));
            // An empty answer ends the whole run and not just this row: the rows below are not
            // touched. The globals are put back as at the normal end, but no ready message
            // follows.
            if (g.wedvluchtcode.isEmpty()) {
                tellen();   // what was gathered before the run ends is counted, as it would have been
                g.kampcode = racecode;
                g.wedvluchtcode = vluchtcodeoud;
                return;
            }
        }
        const QString nummer = QStringLiteral(" %1").arg(k.kampno);
        status(QStringLiteral("      Bezig met korrigeren kampioenschap nummer:") + nummer + QString(36, QLatin1Char(' '))
               + QStringLiteral("S.V.P. even geduld."));
        // The correction and the count go together, on the store opened
        // once: a race not taken out first would be counted twice. Without
        // its prize records the race is still taken out.
        Invoerlezing lezing;
        // The kind is tested first, so that a combined championship is never asked for a prize
        // file. Whatever fails this test falls through to the steps below, which tell the two
        // reasons apart.
        if (k.soortkamp != Samengesteld && invoerLezen(k, lezing, &prijzen)) {
            rijen.append({r, k});
            invoer.append(lezing.invoer);
            continue;
        }
        // Rows are taken in order: what was gathered is counted first.
        tellen();
        // A combined championship counts nothing of its own: no log line.
        if (k.soortkamp == Samengesteld)
            continue;
        // Without its prize records the race is taken out, not counted.
        if (const Correctie c = corrigeren(k, false); c.gelukt())
            logregel(k, r, c.novlucht, true);
        // Reached whether or not the race could be taken out: the championship was not counted, so
        // it belongs in the number the closing message gives.
        ++mislukt;
    }
    // The last batch. With two ordinary rows, a combined one and another ordinary one, the first
    // two are counted when the combined row is met and the last one here. Without such a break
    // this is the only call, and all rows are counted together.
    tellen();
    // The standings printed next are those of the race the run counted.
    g.kampcode = racecode;
    g.wedvluchtcode = vluchtcodeoud;
    m_voortgang->setValue(0);
    // `geteld` holds all ticked rows, the combined ones included. This message is shown during the
    // results run as well, unlike the ready message below.
    if (geteld == 0) {
        msgbox(QStringLiteral("Er is geen kampioenschap geselecteerd!"), MsgIcon::Critical, kTitel);
        status(QString());
        return;
    }
    if (!m_doorUitslag) {
        // With five rows ticked and one without prize records, the message speaks of 1 of the 5.
        if (mislukt == 0)
            msgbox(QStringLiteral("Berekenen kampioenschappen is klaar!"), MsgIcon::None, kTitel);
        else
            msgbox(QStringLiteral("Berekenen kampioenschappen is klaar, maar %1 van de %2 kampioenschappen zijn niet "
                                  "berekend (zie de meldingen).")
                       .arg(mislukt)
                       .arg(geteld),
                   MsgIcon::Exclamation, kTitel);
        status(QString());
        m_view->setFocus();
    }
}

// Takes the race out of the ticked championships without counting it again. The rows are handled
// one by one and not in a batch, because the user is asked about each. A "no" stops the run there;
// what was removed from the rows before it stays removed.
void Kampioen::Command11_Click()
{
    m_gewijzigd = true;
    Globals &g = globals();
    const QString vluchtcodeoud = g.wedvluchtcode;
    if (g.wedvluchtcode.isEmpty()) {
        g.wedvluchtcode = vluchtcodeVragen(QStringLiteral("A25"));
        if (g.wedvluchtcode.isEmpty())
            return;
    }
    int geteld = 0;
    auto einde = [&] {
        // kampcode must be set before the old code is put back. The other way round it would get
        // the code from before the run, which is empty when the user had to type one.
        g.kampcode = g.wedvluchtcode;
        g.wedvluchtcode = vluchtcodeoud;
        m_voortgang->setValue(0);
        status(QString());
        m_view->setFocus();
    };
    for (int r = EersteRij; r < m_grid.rows(); ++r) {
        if (m_grid.cellChecked(r, Selectie) != CellCheck::Checked)
            continue;
        ++geteld;
        const Kampioenschap k = uitRij(m_grid, r);
        status(QStringLiteral("      Bezig met punten verwijderen voor kampioenschap nummer: %1").arg(k.kampno)
               + QString(36, QLatin1Char(' ')) + QStringLiteral("S.V.P. even geduld."));
        if (!askYesNoDefaultNo(QStringLiteral("Punten van wedvlucht: ") + g.wedvluchtcode
                          + QStringLiteral(" worden definitief verwijderd uit het geselecteerde kampioenschap!\n\nDoorgaan? Klik op Ja of Nee."),
                      QStringLiteral("[ Punten verwijderen ]"))) {
            einde();
            return;
        }
        const Correctie c = corrigeren(k, true);
        if (c.gelukt())
            logregel(k, r, c.novlucht, true);
    }
    einde();
    if (geteld == 0)
        msgbox(QStringLiteral("Er is geen kampioenschap geselecteerd!"), MsgIcon::Critical, kTitel);
    else
        msgbox(QStringLiteral("Punten verwijderen is klaar!"), MsgIcon::None, kTitel);
}

void Kampioen::Command13_Click()
{
    QString keuze = QStringLiteral("1");
    if (!dialogs().input(this,
                         QStringLiteral("  1) Punten uit U-bestand overnemen.\n  2) Punten herberekenen start 1000 punten ---> 0 punten.\n\n  Maak uw keuze!"),
                         QStringLiteral("Puntentelling wedvlucht"), keuze)
        || keuze.trimmed().isEmpty())
        return;
    // Only "2" has the points calculated anew; any other entry, such as "3", takes them over from
    // the file. A cancel or an empty entry has already returned above.
    const Uteling teling = keuze.trimmed() == QLatin1String("2") ? Uteling::Herberekenen : Uteling::Overnemen;
    const Globals &g = globals();
    const QString map = paths::join(g.programmapad, QStringLiteral("\\transmit\\") + g.wedvluchtcode.trimmed());
    m_voortgang->setRange(0, 201);
    status(QStringLiteral("Inlezen UDP-bestand / prijzenbestand vullen"));
    const Uinlezing u = uBestandenLezen(map, m_org, teling);
    m_voortgang->setValue(0);
    // No files at all is told apart from files without a usable prize: this ends at once, while
    // the other case first goes through the messages on what was refused.
    if (u.bestanden == 0) {
        status(QString());
        msgbox(QStringLiteral("Geen U*.UDP bestanden gevonden in: ") + QDir::toNativeSeparators(map),
               MsgIcon::Exclamation, kTitel);
        return;
    }
    if (!u.onleesbaar.isEmpty())
        msgbox(QStringLiteral("Niet te lezen:\n") + u.onleesbaar.join(QLatin1Char('\n')), MsgIcon::Exclamation, kTitel);
    if (!u.afgekeurd.isEmpty())
        msgbox(QStringLiteral("De controlecode van deze regels klopt niet; ze zijn niet geteld:\n")
                   + u.afgekeurd.join(QLatin1Char('\n')),
               MsgIcon::Exclamation, kTitel);
    if (!u.buitenBereik.isEmpty())
        msgbox(QStringLiteral("Een getal van deze regels valt buiten zijn bereik; ze zijn niet geteld:\n")
                   + u.buitenBereik.join(QLatin1Char('\n')),
               MsgIcon::Exclamation, kTitel);
    status(QStringLiteral("Laatste ingelezen bestand: ") + u.laatste);
    // Without a single usable prize the existing prize file is left as it is and no count is
    // started.
    if (u.prijzen.isEmpty())
        return;
    // The club's own result is replaced only when the user says so, and it
    // is kept beside the new file.
    const auto vervangen = [&u](const QString &bestand, const QString &eigen) {
        return askYesNoDefaultNo(QStringLiteral("Deze wedvlucht heeft al een prijzenbestand: ")
                                     + QFileInfo(bestand).fileName()
                                     + QStringLiteral("\n\nVervangen door de uitslag uit het U-bestand (%1 prijzen)?"
                                                      "\nDe eigen uitslag van de vereniging blijft bewaard als: ")
                                           .arg(u.prijzen.size())
                                     + QFileInfo(eigen).fileName(),
                                 kTitel);
    };
    // uPrijzenOvernemen() gets the question as a function. A refusal and a failed write both end
    // below, so the count at the bottom starts only after the prizes have been taken over.
    const Uovername o = uPrijzenOvernemen(uitslagnamen::uitslagnaam(g.wedvluchtcode, g.wedvlucht), m_org, u.prijzen,
                                          vervangen);
    if (o.soort == Uovername::NietVervangen) {
        status(QStringLiteral("Het prijzenbestand is niet vervangen."));
        return;
    }
    if (o.soort == Uovername::Mislukt) {
        (void)opslagresultaat(false, QStringLiteral("Het prijzenbestand"), o.fout);
        return;
    }
    msgbox(QStringLiteral("De uitslag uit het U-bestand (%1 prijzen) staat in: ").arg(u.prijzen.size())
               + QFileInfo(o.bestand).fileName()
               + QStringLiteral("\nDe kampioenschappen en prestaties lezen dit bestand.")
               + (o.eigen.isEmpty() ? QString()
                                    : QStringLiteral("\nDe eigen uitslag van de vereniging staat in: ")
                                          + QFileInfo(o.eigen).fileName()),
           MsgIcon::Information, kTitel);
    // The file just written is counted at once for the ticked championships; with none ticked,
    // Command3_Click() says so itself.
    Command3_Click();
}

// Losing the focus is only noticed here and passed on as usual. Shift+Space and the right mouse
// button are used up by returning true, so the view does not act on them as well.
bool Kampioen::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_view && event->type() == QEvent::FocusOut) {
        vluchtkolomVoorstellen();
    } else if (object == m_view && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Space && (k->modifiers() & Qt::ShiftModifier)) {
            regelsBewerken();
            return true;
        }
    } else if (object == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            const QModelIndex i = m_view->indexAt(m->position().toPoint());
            if (i.isValid()) {
                // A row of the model is not the same as a row of the grid, so it is translated
                // first. The press does not reach the view, so the clicked row is made current by
                // hand; the column stays as it was.
                const int rij = m_view->gridModel()->toGridRow(i.row());
                m_grid.setCurrent(rij, m_grid.col());
                berekendeVluchten(rij);
            }
            return true;
        }
    }
    return QorDialog::eventFilter(object, event);
}

void Kampioen::afsluiten()
{
    // closeEvent() and done() both come here, and closing a shown window passes through both. The
    // flag makes the work run once.
    if (m_afgesloten)
        return;
    // Set before the table is stored: a failure shows a message, and a close that arrives
    // meanwhile must not start all this again.
    m_afgesloten = true;
    Globals &g = globals();
    if (!m_doorUitslag && heeftOnbewaardWerk())
        (void)tabelOpslaan();   // a failure is shown
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
}

void Kampioen::closeEvent(QCloseEvent *event)
{
    // A shown window closes through reject(), which asks first about a cell
    // still being typed; the task is closed only once the window may go.
    QorDialog::closeEvent(event);
    if (event->isAccepted())
        afsluiten();
}

void Kampioen::done(int result)
{
    // Comes before the base class ends the dialog, so the table is stored and the globals are
    // cleared by the time exec() returns to the caller.
    afsluiten();
    QorDialog::done(result);
}

// Runs the window for the organisation of the current race data and returns only once it is
// closed. The window lives on the stack, so no pointer to it may be kept afterwards. An empty
// caption leaves the title the constructor gave.
void openKampioen(QWidget *parent, const QString &caption)
{
    const RaceData &rd = racedata();
    Kampioen venster(rd.org(), rd.organisatie(), parent);
    if (!caption.isEmpty())
        venster.setWindowTitle(caption);
    venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
    venster.exec();
}

void registreerKampioen()
{
    // Only the function is registered here; a window is built each time the task is opened.
    taakvenster::registreer(5, [](const Taakvoorbereiding &v, QWidget *parent) { openKampioen(parent, v.caption); });
}

void openKampioenVanuitUitslag(QWidget *parent)
{
    openKampioen(parent, lopendewedvluchtcaption());
}

// Gives an empty text when the run was made, otherwise the reason why not, starting in lower case
// so that the caller can place it in a sentence. Trouble with a single championship or with
// storing the table is shown by message and does not change the answer.
QString automatischeKampioenschappen(QWidget *uitslagvenster)
{
    Globals &g = globals();
    const RaceData &rd = racedata();
    const QString org = rd.org();
    // A schema without its numbers names its championships by their rows
    // in the table as saved.
    Grid tabel;
    tabelInrichten(tabel);
    const QString tabelpad = seizoen::kampioentabel(globals().programmapad, org.left(3));
    if (QFileInfo::exists(tabelpad))
        (void)tabel.loadGrid(tabelpad, GridSave::DataOnly);   // the window below says when it cannot
    Grid s;
    const QString pad = schema::bestand(org);
    if (!QFileInfo::exists(pad))
        return QStringLiteral("er is geen schema voor het automatisch berekenen van de kampioenschappen van ") + org
               + QStringLiteral(" (") + QDir::toNativeSeparators(pad) + QStringLiteral(").");
    if (!schema::laden(s, pad, tabel))
        return QStringLiteral("het schema ") + QDir::toNativeSeparators(pad) + QStringLiteral(" kan niet worden gelezen.");
    const int rij = schema::raceRij(s, g.wedvluchtcode);
    if (rij < 0)
        return QStringLiteral("de wedvlucht ") + g.wedvluchtcode.trimmed()
               + QStringLiteral(" staat niet in het schema van de kampioenschappen van ") + org + QStringLiteral(".");
    // Kept because the championship window works on these globals: its constructor may fill the
    // race code, and the count changes it along the way. The results run must find both as it left
    // them.
    const QString code = g.wedvluchtcode;
    const QString losplaats = g.losplaatscode;
    // Looked up before the championship window (with bars of the same
    // names) becomes the results window's child.
    QLabel *status = uitslagvenster ? uitslagvenster->findChild<QLabel *>(QStringLiteral("StatusBar")) : nullptr;
    QProgressBar *voortgang =
        uitslagvenster ? uitslagvenster->findChild<QProgressBar *>(QStringLiteral("ProgresBar")) : nullptr;
    {
        // The window lives only inside this block and is not opened with exec(), so afsluiten() is
        // not reached through a close. It is gone before the codes are put back.
        Kampioen venster(org, rd.organisatie(), uitslagvenster);
        venster.setDoorUitslag(true, status, voortgang);
        Grid &t = venster.VSkamp();
        // A tick belongs to its championship by number, wherever the
        // championship stands in the table now.
        for (int r = EersteRij; r < t.rows(); ++r)
            t.setCellChecked(r, Selectie,
                             schema::telt(s, rij, int(t.valueMatrix(r, No))) ? CellCheck::Checked : CellCheck::Unchecked);
        venster.Command3_Click();
        if (g.kampautoprinten && championships::koppelingen().kampioenAutomatischPrinten)
            championships::koppelingen().kampioenAutomatischPrinten(venster);
        // The table is stored here because setDoorUitslag() has switched off the window's own
        // saving. This comes last, so the ticks taken from the schema go to disk with it and show
        // the next time the window opens.
        const QString tabel = venster.tabelbestand();
        (void)opslagresultaat(t.saveGrid(tabel, GridSave::DataOnly),
                              QStringLiteral("Het kampioenschappenschema ") + QDir::toNativeSeparators(tabel));
    }
    g.wedvluchtcode = code;
    g.losplaatscode = losplaats;
    return {};
}

} // namespace qor
