/*
 * Runs the two dialogs that register competitors in a championship store, one for derby pigeons
 * and one for teams. The shared base opens and closes the store and handles the grid's rows; each
 * derived window fills the grid, connects the buttons and checks and stores what was typed in its
 * naBewerking. Hidden column 0 ties a row to its record by key, and is empty while the row has
 * none. A registration that would lose a counted season is tried first with Weigeren and repeated
 * with Toestaan only after the user agrees. Once afsluiten has closed the store, the grid takes no
 * more edits.
 */
#include "championships/windows/deelnemers.h"

#include "championships/participants.h"
#include "championships/store.h"
#include "core/records.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QRegularExpression>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDir>
#include <QPushButton>

namespace qor {

using namespace kampioen;

namespace {

const QString kOnbekendLid = QStringLiteral("NPO-lidnummer niet in het bestand!");

// Appends below the rows already there, so the heading row stays. The key goes to column 0 and
// `kolommen[c]` to column c + 1, the layout the other methods rely on.
void vullen(Grid &g, const QList<Deelnemerrij> &rijen)
{
    for (const Deelnemerrij &d : rijen) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, 0, d.sleutel);
        for (int c = 0; c < d.kolommen.size(); ++c)
            g.setTextMatrix(r, c + 1, d.kolommen[c]);
    }
}

} // namespace

// A store that does not open is reported, but the window is still built; the derived constructors
// therefore ask geopend() before they read a list from it.
Deelnemersvenster::Deelnemersvenster(const QString &naam, const QString &org, const QString &basis, QWidget *parent)
    : QorDialog(naam, parent)
    , m_org(org.left(3))
{
    setObjectName(naam);
    if (!openbestand(m_bestand, basis))
        msgbox(QStringLiteral("Het kampioenschapsbestand kon niet worden geopend."), MsgIcon::Critical);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(0);
    m_grid.setRows(1);
    m_grid.setEditable(true);
    m_view = new GridView(this);
    m_view->setObjectName(naam == QLatin1String("derby") ? QStringLiteral("VSderby") : QStringLiteral("Vsploeg"));
    // A member number the store does not know never stays in its cell.
    m_view->setWeigeringTerugzetten(true);
}

// Works from the size the window has now, so resize() must come first. The derived constructors
// find the buttons by the object names given here and can connect them only after this call.
// Command4 stands before Command3, which puts printing to the left of closing.
void Deelnemersvenster::knoppen(const QString &toevoegen, const QString &verwijderen, const QString &printen,
                                const QString &klaar)
{
    const int breedte = width() - 16;
    m_view->setGeometry(8, 8, breedte, height() - 60);
    const int y = height() - 46;
    // Four equal buttons with three gaps of 4 between them, hence the 12: a window 393 wide gives
    // `breedte` 377 and buttons of 91.
    const int b = (breedte - 12) / 4;
    knop(this, "Command1", toevoegen, {8, y, b, 36});
    knop(this, "Command2", verwijderen, {8 + (b + 4), y, b, 36});
    knop(this, "Command4", printen, {8 + 2 * (b + 4), y, b, 36});
    knop(this, "Command3", klaar, {8 + 3 * (b + 4), y, b, 36});
    m_view->setGrid(&m_grid);
    posities_bewaren();
}

// The old row count is the index of the new row. Nothing is stored yet: column 0 stays empty until
// a registration returns a key.
void Deelnemersvenster::toevoegen()
{
    const int r = m_grid.rows();
    m_grid.setRows(r + 1);
    m_grid.setCurrent(r, 1);
    m_view->setEnabled(true);
    m_view->setFocus();
    m_view->editSoon(r, 1);
}

// `weg` takes the record of the given row out of the store and returns false when that failed. The
// row leaves the grid only afterwards, so a record that could not be removed stays visible.
void Deelnemersvenster::verwijderen(const QString &vraag, const std::function<bool(int)> &weg)
{
    const int r = m_grid.row();
    // Only the heading is left, or the cursor stands on it: there is no competitor to remove.
    if (m_grid.rows() <= m_grid.fixedRows() || r < m_grid.fixedRows())
        return;
    if (msgbox(vraag, MsgIcon::None, QString(), MsgButtons::OkCancel, MsgDefault::No) != MsgResult::Ok)
        return;
    if (!weg(r)) {
        (void)opslagresultaat(false, QStringLiteral("Het verwijderen uit het kampioenschapsbestand"),
                              m_bestand.lastError());
        return;
    }
    m_grid.removeItem(r);
    m_view->setFocus();
}

bool Deelnemersvenster::seizoenOpgeven(int row, const QString &verlies, const QString &nieuw, const QString &titel)
{
    // The key serves as the name in the question when its record is not found. A `jaar` other than
    // 0 marks the record of a pigeon.
    QString wie = m_grid.textMatrix(row, 0);
    if (const std::optional<Kamprecord> oud = opgeslagen(m_bestand, wie)) {
        // A team of members keeps its team number in `Lid`; a pigeon its ring.
        wie = oud->jaar != 0 ? QStringLiteral("De duif %1 van lid %2").arg(oud->Aluring.trimmed(), oud->Lid.trimmed())
                             : QStringLiteral("Lid %1 van ploeg %2").arg(oud->Sleutel.left(8), oud->Lid.trimmed());
    }
    return askYesNoDefaultNo(QStringLiteral("%1 staat al in de stand: %2.\n\nWordt de regel gewijzigd in %3, dan "
                                            "gaat dat getelde seizoen verloren.\n\nDe regel toch wijzigen?")
                                 .arg(wie, verlies, nieuw),
                             titel, MsgIcon::Exclamation);
}

// Used when the user keeps the counted season: `rij` makes the cells from the stored record and
// they replace what was typed. Column 0 is left alone, since the row still stands for the same
// record. Without a stored record the row stays as typed.
void Deelnemersvenster::rijTerugzetten(int row, const std::function<Deelnemerrij(const Kamprecord &)> &rij)
{
    const std::optional<Kamprecord> oud = opgeslagen(m_bestand, m_grid.textMatrix(row, 0));
    if (!oud)
        return;
    const Deelnemerrij d = rij(*oud);
    for (int c = 0; c < d.kolommen.size() && c + 1 < m_grid.cols(); ++c)
        m_grid.setTextMatrix(row, c + 1, d.kolommen[c]);
    m_view->weigeren();
}

void Deelnemersvenster::printen(const QString &titel)
{
    // The register of one organisation: its list does not replace another's.
    const QString document = m_org.isEmpty() ? titel : m_org + QLatin1Char('-') + titel;
    // Without a destination nothing is printed. The organisation goes into the document name only;
    // the heading on the paper remains `titel`.
    if (!afdrukbestemming(this, document))
        return;
    (void)afdrukresultaat(printGridOut(m_grid, document, titel), document);   // says what it wrote
}

// Steps over one hidden column, and leaves the cursor where it is when the edited column was the
// last.
void Deelnemersvenster::verder(int row, int col)
{
    int c = col + 1;
    if (c < m_grid.cols() - 1 && m_grid.colHidden(c))
        ++c;
    if (c < m_grid.cols())
        m_grid.setCurrent(row, c);
}

// After a registration under `sleutel`, removes the other rows that stand for that key or for one
// in `verhuisd`, so that one record is not shown twice. Returns where the typed row stands
// afterwards; a caller that goes on using its row number must take this one. An empty key changes
// nothing.
int Deelnemersvenster::eenRijPerRecord(int row, const QString &sleutel, const QStringList &verhuisd)
{
    if (sleutel.isEmpty())
        return row;
    int hier = row;
    int huidig = m_grid.row();
    const int kolom = m_grid.col();
    bool weg = false;
    // Goes from the bottom up, so that a removal does not shift rows still to be looked at. With
    // row 5 typed and rows 2 and 7 under the same key, 7 goes first and `hier` stays 5; then 2
    // goes and `hier` becomes 4.
    for (int r = m_grid.rows() - 1; r >= m_grid.fixedRows(); --r) {
        const QString k = m_grid.textMatrix(r, 0);
        // Rows without a key are still being filled in and stand for no record, so they stay.
        if (r == row || k.isEmpty()
            || (k.compare(sleutel, Qt::CaseInsensitive) != 0 && !verhuisd.contains(k, Qt::CaseInsensitive)))
            continue;
        m_grid.removeItem(r);
        weg = true;
        if (r < hier)
            --hier;
        // The cursor stays on the row it was on; on the row that went, it
        // goes to the row typed.
        if (r < huidig)
            --huidig;
        else if (r == huidig)
            huidig = -1;
    }
    // The value -1 means the cursor's own row went; no later row number equals it, so it lasts
    // until here.
    if (weg)
        m_grid.setCurrent(huidig < 0 ? hier : huidig, kolom);
    return hier;
}

// Reached from closeEvent(), done() and the derby window's closing button, often more than one of
// them for the same window; the flag lets only the first call close the store.
void Deelnemersvenster::afsluiten()
{
    if (m_afgesloten)
        return;
    // Set before the close is tried, so that a failure is reported once and not again by the next
    // call.
    m_afgesloten = true;
    if (!m_bestand.close())
        (void)opslagresultaat(false, QStringLiteral("Het kampioenschapsbestand"), m_bestand.lastError());
    // The list stays as it was last shown, with what the last edit stored
    // (a button's click confirms the typed cell as the window closes); the
    // store is closed, so nothing more is typed into it.
    m_view->setEnabled(false);
}

void Deelnemersvenster::closeEvent(QCloseEvent *event)
{
    // A shown window closes through reject(), which asks first about a cell
    // still being typed; the task is closed only once the window may go.
    QorDialog::closeEvent(event);
    // When the user chooses to stay, the event is not accepted and the store has to remain open
    // for further edits.
    if (event->isAccepted())
        afsluiten();
}

// QDialog brings both accept() and reject() here, so the store is closed on those ways out too.
void Deelnemersvenster::done(int result)
{
    afsluiten();
    QorDialog::done(result);
}

DerbyVenster::DerbyVenster(const QString &org, const QString &basis, QWidget *parent)
    : Deelnemersvenster(QStringLiteral("derby"), org, basis, parent)
{
    setWindowTitle(QStringLiteral("Derby duiven"));
    resize(393, 308);
    m_grid.setCols(5);
    m_grid.setColHidden(0, true);
    const char *koppen[] = {"", "NPO-lidnr", "Jaar", "Alu-ringnummer", "Naam deelnemer"};
    for (int c = 0; c < 5; ++c)
        m_grid.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
    m_grid.setColWidth(2, 500);
    m_grid.setColWidth(3, 1200);
    m_grid.setColWidth(4, 2000);
    if (geopend())
        vullen(m_grid, derbyLijst(m_bestand, m_org));
    knoppen(QStringLiteral("Duif toevoegen"), QStringLiteral("Duif verwijderen"), QStringLiteral("Printen"),
            QStringLiteral("Klaar/stoppen"));
    connect(findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, this, &DerbyVenster::Command1_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command2")), &QPushButton::clicked, this, &DerbyVenster::Command2_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command3")), &QPushButton::clicked, this, &DerbyVenster::Command3_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command4")), &QPushButton::clicked, this, &DerbyVenster::Command4_Click);
    connect(m_view, &GridView::cellEdited, this, &DerbyVenster::naBewerking);
    // Lets eventFilter() see the Enter key before the view does.
    m_view->installEventFilter(this);
}

bool DerbyVenster::eventFilter(QObject *object, QEvent *event)
{
    // After afsluiten() the store is closed, and jaarGewijzigd() would look a record up in it.
    if (object == m_view && event->type() == QEvent::KeyPress && !m_afgesloten) {
        const auto *toets = static_cast<QKeyEvent *>(event);
        // Qt has separate codes for the main Return and the keypad's Enter, and the latter comes
        // with KeypadModifier. That modifier is therefore allowed below, while Enter with Shift,
        // Ctrl or Alt goes on to the view.
        const bool enter = toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter;
        const int row = m_grid.row();
        // The ring shown is the ring the user confirms: with a new year on
        // the row, Enter on it is the confirmation the year waits for, as
        // typing the same ring again would be.
        if (enter && !(toets->modifiers() & ~Qt::KeypadModifier) && !m_view->bezigMetBewerken()
            && !m_view->stapOnderweg() && m_grid.col() == 3 && row >= m_grid.fixedRows() && jaarGewijzigd(row)) {
            // The ring column is handled as if it had just been typed; returning true keeps the
            // view from acting on the same key as well.
            naBewerking(row, 3);
            return true;
        }
    }
    return Deelnemersvenster::eventFilter(object, event);
}

// A typed year is not stored until the ring is confirmed, and this comparison with the store finds
// the rows where that is still to come. A row without a key, or whose record is not found, gives
// false.
bool DerbyVenster::jaarGewijzigd(int row)
{
    const QString sleutel = m_grid.textMatrix(row, 0);
    if (sleutel.isEmpty())
        return false;
    const std::optional<Kamprecord> oud = opgeslagen(m_bestand, sleutel);
    return oud && oud->jaar != int(values::ValInt(m_grid.textMatrix(row, 2)));
}

// Only the ring column stores. On a new row the member number fills in the name and moves the
// cursor to the year, the year is checked and moves it to the ring, and the ring registers the
// pigeon with all three. A changed member number or year on an existing row is likewise written
// when its ring is confirmed.
void DerbyVenster::naBewerking(int row, int col)
{
    const QString lid = m_grid.textMatrix(row, 1).trimmed();
    // The ring year is a number: a text that is none would register the
    // pigeon under year 0 in place of its registration.
    const QString jaartekst = m_grid.textMatrix(row, 2).trimmed();
    // One to four digits: "2024" and "24" pass, an empty cell and "20a" do not.
    static const QRegularExpression jaarvorm(QStringLiteral("^[0-9]{1,4}$"));
    // Checked again when a ring is about to be stored, because the ring can be typed while the
    // year cell is still empty.
    if ((col == 2 || (col == 3 && values::ValInt(m_grid.textMatrix(row, 3)) > 0))
        && !jaarvorm.match(jaartekst).hasMatch()) {
        msgbox(QStringLiteral("\"%1\" is geen jaartal: typ het jaar van de ring als getal, bijvoorbeeld 2024.")
                   .arg(jaartekst),
               MsgIcon::Exclamation);
        // The cell shows what is stored again, the editor open on it.
        const std::optional<Kamprecord> oud = opgeslagen(m_bestand, m_grid.textMatrix(row, 0));
        m_grid.setTextMatrix(row, 2, oud ? QString::number(oud->jaar) : QString());
        m_view->terugInBewerking(row, 2);
        return;
    }
    if (col == 1) {
        const Lidinfo l = lidOpzoeken(lid);
        if (!l.gevonden) {
            msgbox(kOnbekendLid, MsgIcon::Critical);
            m_view->terugInBewerking(row, col);
            return;
        }
        m_grid.setTextMatrix(row, 4, l.naam);
    }
    const qint64 ring = values::ValInt(m_grid.textMatrix(row, 3));
    // A ring that gives 0 or less stores nothing, and the cursor stays in its column.
    if (col == 3 && ring > 0) {
        // A pigeon is registered to a member of the member store only.
        if (!lidOpzoeken(lid).gevonden) {
            msgbox(kOnbekendLid, MsgIcon::Critical);
            m_view->weigeren();   // the key in hand goes no further
            return;
        }
        const int jaar = int(values::ValInt(m_grid.textMatrix(row, 2)));
        // The pigeon's key is passed in two forms, one with the organisation and one with the
        // first four characters of the member number; Command2_Click works with both as well. An
        // empty answer lets the ring through.
        const QString weigering = ringWeigering(jaar, ring, {derbySleutel(jaar, ring, m_org.left(3)),
                                                             derbySleutel(jaar, ring, lid.left(4))});
        if (!weigering.isEmpty()) {
            msgbox(weigering, MsgIcon::Critical);
            m_view->terugInBewerking(row, col);
            return;
        }
        // Both attempts go through this one call and differ only in `verlies`. Column 0 is passed
        // along as the key the row had until now.
        const auto registreren = [&](Seizoenverlies verlies) {
            return derbyRegistreren(m_bestand, m_org, lid, jaar, ring, m_grid.textMatrix(row, 0), verlies);
        };
        Registratie reg = registreren(Seizoenverlies::Weigeren);
        // A text in `verlies` tells what would be lost and is shown in the question. After a no,
        // the row gets its stored values back and the second attempt is not made.
        if (!reg.verlies.isEmpty()) {
            if (!seizoenOpgeven(row, reg.verlies, ringkey(jaar, ring), QStringLiteral("Derby duiven"))) {
                rijTerugzetten(row, [](const Kamprecord &r) { return derbyRij(r); });
                return;
            }
            reg = registreren(Seizoenverlies::Toestaan);
        }
        // Column 0 keeps its former key here, so the row still points to the record it had.
        if (!reg.gelukt()) {
            (void)opslagresultaat(false, QStringLiteral("De derbyduif"), reg.melding);
            m_view->weigeren();
            return;
        }
        // The new key must be in place before jaarWijzigingenVolgen(), which finds each row's
        // record through column 0. The row number from eenRijPerRecord() is not needed, as nothing
        // below uses it.
        m_grid.setTextMatrix(row, 0, reg.sleutel);
        (void)eenRijPerRecord(row, reg.sleutel, reg.verhuisd);
        jaarWijzigingenVolgen();
        return;
    }
    if (col == 2)
        jaarWijzigingenVolgen();
    if (col == 1 || col == 2)
        verder(row, col);
}

// Looks at all rows, because confirming one ring does not settle another: with two years changed
// and one confirmed, the work must stay marked as changed so that closing still asks. The first
// such row is enough.
void DerbyVenster::jaarWijzigingenVolgen()
{
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r) {
        if (jaarGewijzigd(r)) {
            werkGewijzigd();
            return;
        }
    }
    werkBewaard();
}

void DerbyVenster::Command1_Click()
{
    toevoegen();
}

void DerbyVenster::Command2_Click()
{
    verwijderen(QStringLiteral("Weet u zeker dat u deze duif wilt verwijderen?"), [this](int r) {
        const int jaar = int(values::ValInt(m_grid.textMatrix(r, 2)));
        const qint64 ring = values::ValInt(m_grid.textMatrix(r, 3));
        // Column 0 names the record the row stands for; only a row without a key has one worked
        // out from its cells.
        QString sleutel = m_grid.textMatrix(r, 0);
        if (sleutel.isEmpty())
            sleutel = derbySleutel(jaar, ring, m_org);
        return derbyVerwijderen(m_bestand, sleutel,
                                derbySleutel(jaar, ring, m_grid.textMatrix(r, 1).trimmed().left(4)));
    });
}

void DerbyVenster::Command3_Click()
{
    // The registrations are stored already; a year typed without its ring
    // is asked about first. The program starts afresh.
    if (!sluitenVragen())
        return;
    // The store is closed before the restart is called for. accept() then comes to afsluiten()
    // again through done(), where the flag makes it do nothing.
    afsluiten();
    herstart();
    accept();
}

void DerbyVenster::Command4_Click()
{
    printen(QStringLiteral("Derby duiven"));
}

PloegVenster::PloegVenster(const QString &org, const QString &basis, int soort, QWidget *parent)
    : Deelnemersvenster(QStringLiteral("ploeg"), org, basis, parent)
    , m_soort(soort)
{
    setWindowTitle(QStringLiteral("Deelnemers koppel/ploegenkampioenschap"));
    resize(361, 288);
    // A `breedte` of -1 means that no width is set, not that the column is hidden; hiding is done
    // separately, for column 0 only.
    struct Kolom {
        const char *kop;
        int breedte;
        bool rechts;
    };
    // naBewerking() addresses these columns by number: the member number is column 4 for pigeons
    // and 2 for members. A column put in or moved here must be changed there too.
    const QList<Kolom> kolommen = soort == 6
        ? QList<Kolom>{{"Pkey", -1, false}, {"Ploegnr", 750, true}, {"jaar", 750, true}, {"ALU-ring", 1000, true},
                       {"NPO-nr", 1000, true}, {"Naam", 2000, false}}
        : QList<Kolom>{{"Pkey", -1, false}, {"Ploeg", 750, true}, {"NPO-nr", 1250, true}, {"Naam", 2000, false},
                       {"Woonplaats", -1, false}};
    m_grid.setCols(int(kolommen.size()));
    for (int c = 0; c < kolommen.size(); ++c) {
        m_grid.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        if (kolommen[c].breedte > 0)
            m_grid.setColWidth(c, kolommen[c].breedte);
        if (kolommen[c].rechts)
            m_grid.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_grid.setColHidden(0, true);
    if (geopend())
        vullen(m_grid, ploegLijst(m_bestand, soort));
    const bool duiven = soort == 6;
    knoppen(duiven ? QStringLiteral("Duif toevoegen") : QStringLiteral("Lid toevoegen"),
            duiven ? QStringLiteral("Duif verwijderen") : QStringLiteral("Lid verwijderen"), QStringLiteral("Print"),
            QStringLiteral("Klaar / OK"));
    connect(findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, this, &PloegVenster::Command1_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command2")), &QPushButton::clicked, this, &PloegVenster::Command2_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command3")), &QPushButton::clicked, this, &PloegVenster::Command3_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command4")), &QPushButton::clicked, this, &PloegVenster::Command4_Click);
    connect(m_view, &GridView::cellEdited, this, &PloegVenster::naBewerking);
}

// Unlike the derby window, this one offers the row to ploegRegistreren() after an edit in
// whichever column, once the checks for that column have passed.
void PloegVenster::naBewerking(int row, int col)
{
    if (m_soort != 4 && m_soort != 6)
        return;
    const bool duiven = m_soort == 6;
    const int lidkolom = duiven ? 4 : 2;
    // True only when this very edit was the member number and it was found; after an edit in
    // another column the number goes along unconfirmed.
    bool bevestigd = false;
    if (col == lidkolom) {
        const Lidinfo l = lidOpzoeken(m_grid.textMatrix(row, lidkolom));
        if (!l.gevonden) {
            msgbox(kOnbekendLid, MsgIcon::Critical);
            m_view->terugInBewerking(row, col);
            return;
        }
        bevestigd = true;
        if (duiven) {
            m_grid.setTextMatrix(row, 5, l.naam);
        } else {
            m_grid.setTextMatrix(row, 3, l.naam);
            m_grid.setTextMatrix(row, 4, l.woonplaats);
        }
    }
    Ploegregel regel;
    regel.soort = m_soort;
    regel.ploeg = m_grid.textMatrix(row, 1);
    regel.lid = m_grid.textMatrix(row, lidkolom);
    if (duiven) {
        regel.jaar = int(values::ValInt(m_grid.textMatrix(row, 2)));
        regel.ring = values::ValInt(m_grid.textMatrix(row, 3));
    }
    // On a new row one of the two is typed before the other, so the check can be made while the
    // ring or the year is still 0.
    if (duiven && (col == 2 || col == 3)) {
        const QString weigering = ringWeigering(regel.jaar, regel.ring, {ploegSleutel(regel, m_org)});
        if (!weigering.isEmpty()) {
            msgbox(weigering, MsgIcon::Critical);
            m_view->terugInBewerking(row, col);
            return;
        }
    }
    const auto registreren = [&](Seizoenverlies verlies) {
        return ploegRegistreren(m_bestand, m_org, regel, bevestigd, m_grid.textMatrix(row, 0), verlies);
    };
    Registratie reg = registreren(Seizoenverlies::Weigeren);
    if (!reg.verlies.isEmpty()) {
        const QString nieuw = duiven ? ringkey(regel.jaar, regel.ring) : QStringLiteral("lid ") + regel.lid.trimmed();
        if (!seizoenOpgeven(row, reg.verlies, nieuw, windowTitle())) {
            rijTerugzetten(row, [this](const Kamprecord &r) { return ploegRij(r, m_soort); });
            return;
        }
        reg = registreren(Seizoenverlies::Toestaan);
    }
    if (!reg.gelukt()) {
        msgbox(reg.melding, MsgIcon::Exclamation);
        return;
    }
    // A registration can succeed without returning a key. Column 0 then keeps what it had, and
    // eenRijPerRecord() returns the row unchanged.
    if (!reg.sleutel.isEmpty())
        m_grid.setTextMatrix(row, 0, reg.sleutel);
    // Rows above this one may have been removed, so the cursor step below needs the new row
    // number.
    row = eenRijPerRecord(row, reg.sleutel);
    // With the 6 columns for pigeons the cursor moves on from columns 1 to 3 and stays on the
    // member number in 4; with the 5 for members it moves on from 1 and 2.
    if (col < m_grid.cols() - 2)
        verder(row, col);
}

void PloegVenster::Command1_Click()
{
    toevoegen();
}

void PloegVenster::Command2_Click()
{
    verwijderen(QStringLiteral("Weet u zeker dat u deze deelnemer wilt verwijderen?"), [this](int r) {
        const QString sleutel = m_grid.textMatrix(r, 0);
        // True also when there is nothing to take out, with no key or no record found under it, so
        // that a row never stored simply leaves the grid. Only for a record that is found does the
        // result of remove() decide.
        return sleutel.isEmpty() || m_bestand.get(QStringLiteral("Sleutel"), KeyedFile::Exact, sleutel) != 0
            || m_bestand.remove(sleutel);
    });
}

void PloegVenster::Command3_Click()
{
    // The edits were offered to the store as they were made, so nothing is saved here; done()
    // closes the store. Unlike the derby window, this does not restart the program.
    accept();
}

void PloegVenster::Command4_Click()
{
    printen(QStringLiteral("Ploegen kampioenschap"));
}

} // namespace qor
