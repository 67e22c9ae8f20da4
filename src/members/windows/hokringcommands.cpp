// The commands of the loft-ring register on the pigeon table: the cell edit,
// adding pigeons, ring series, deleting, the bulk operations, the
// vaccination date, the year selection, the member filter and moving the
// pigeons of one member number to another.

#include "members/windows/hokring.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "members/hokringen.h"
#include "members/windows/meldingen.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace qor {

using namespace hokringen;

namespace {

// Row 0 of the grid holds the column headings, so a total is shown by rewriting that one cell. The
// number is whatever the caller counted just before; a heading goes stale if a cell changes
// without a new call.
void zetKop(Grid &g, int kol, const QString &tekst, int aantal)
{
    g.setTextMatrix(0, kol, telKop(tekst, aantal));
}

} // namespace

// With the flag set, a row must be ticked in kBewerken and visible; the selection then plays no
// part. Without it a tick or a selection is enough, and ticked rows count even when hidden. Say
// row 2 is ticked, row 3 selected and row 4 ticked but hidden: false gives 2, 3, 4 and true gives
// 2. Rows come in table order, each once.
QList<int> Hokring::gemarkeerdOfGeselecteerd(bool alleenZichtbaarGemarkeerd) const
{
    QList<int> rijen;
    const QList<int> geselecteerd = alleenZichtbaarGemarkeerd ? QList<int>() : m_hokView->selectedRows();
    // Starts at 1 because row 0 is the heading, which therefore can't end up in the result even
    // when it is selected.
    for (int r = 1; r < m_flexhok.rows(); ++r) {
        const bool gemarkeerd = m_flexhok.cellChecked(r, kBewerken) == CellCheck::Checked;
        if (alleenZichtbaarGemarkeerd ? (gemarkeerd && !m_flexhok.rowHidden(r))
                                      : (gemarkeerd || geselecteerd.contains(r)))
            rijen.append(r);
    }
    return rijen;
}

// Works in two stages. The branch for the edited column checks the cell and fills the cells that
// depend on it; the common end then writes the whole row to the store and refreshes the count. A
// return inside a branch skips that write, so a new check that must keep a value out of the store
// has to return or empty the cell.
void Hokring::naBewerken(int r, int c)
{
    if (r < 1 || r >= m_flexhok.rows())
        return;
    Globals &g = globals();
    // Only what reaches the store is a change: a refused key, or a row that
    // has no ring yet, asks for no backup and no restart on closing.
    const auto opgeslagen = [&g] {
        g.herstartnodig = -1;
        g.gegevensongewijzigd = 0;
    };
    Grid &t = m_flexhok;
    // The reload is put off to the very end: laadDuiven fills the table from the store, so running
    // it before the row is written would lose what was just typed.
    bool herladen = false;

    if (c == kJaar) {
        // The year is kept in its one form, whether typed with two digits or four.
        if (!t.textMatrix(r, kJaar).trimmed().isEmpty())
            t.setTextMatrix(r, kJaar, values::Format(ringjaar(t.textMatrix(r, kJaar)), QStringLiteral("00")));
    } else if (c == kRing) {
        // A ring is a number above 0, once completed from the last one: a
        // letter would be keyed as ring 0, the key of every pigeon whose ring
        // is not typed yet, and be taken for one of them. Refused, the cell
        // shows what is stored.
        const QString getypt = t.textMatrix(r, kRing).trimmed();
        // The typed text is kept apart in getypt, because the message must quote what was typed
        // and not the completed ring, while the checks apply to the completed one.
        const QString ring = vulRingAan(getypt, g.laatstering);
        // std::all_of is true for an empty string, so a cleared ring counts as digits here; the
        // isEmpty test in the condition below is what lets it through. A ring of zeros passes the
        // digit test but has value 0 and gets the other message.
        const bool cijfers = std::all_of(ring.begin(), ring.end(), [](QChar ch) { return ch.isDigit(); });
        if (!ring.isEmpty() && (!cijfers || values::ValInt(ring) == 0)) {
            msgbox(QStringLiteral("Ringnummer:  ") + getypt
                       + (cijfers ? QStringLiteral(" is geen ringnummer!") : QStringLiteral(" is geen nummer!")),
                   MsgIcon::Exclamation);
            m_hokView->terugInBewerking(r, kRing);
            return;
        }
        t.setTextMatrix(r, kRing, ring);
        // An empty ring is not remembered, so clearing a cell keeps the base from which the next
        // short ring is completed.
        if (!ring.isEmpty())
            g.laatstering = ring.left(10);
        // The member comes from the member table's current row, not from the edited row. Lid and
        // Sleutel are set together here, since the second is built from the first and the ring.
        const QString lid = lidnr();
        t.setTextMatrix(r, kLid, lid);
        t.setTextMatrix(r, kSleutel, sleutel(lid, ring));
        if (!ring.isEmpty()) {
            const QString key = ringkey(t.textMatrix(r, kJaar), ring);
            // Retyping the ring of the row's own pigeon is no duplicate.
            if (key != t.textMatrix(r, kPkey) && zoekHokring(hok(), t.textMatrix(r, kJaar), ring, t.textMatrix(r, kPkey))) {
                // The search leaves the store on the pigeon it found: its member number is read
                // here and deleteRecord below removes that same record without a new search, so
                // nothing in between may move the store. The number is copied first because it is
                // still needed after the record is gone.
                const QString ander = hok().text(QStringLiteral("Lid"));
                const QString vraag = QStringLiteral("Duif met ringnummer: ")
                                      + values::Format(values::Val(t.textMatrix(r, kJaar)), QStringLiteral("00"))
                                      + QLatin1Char('-') + ring + QStringLiteral(" reeds in het bestand bij lidnr:")
                                      + ander + QStringLiteral("\n\n") + QStringLiteral("DUIF VERWIJDEREN bij lid: ")
                                      + ander;
                // No and Cancel act alike: the other pigeon stays, and the row goes on to the
                // write at the end, whose result decides what the row shows.
                if (msgbox(vraag, MsgIcon::None, QString(), MsgButtons::YesNoCancel, MsgDefault::No) == MsgResult::Yes) {
                    if (!hok().deleteRecord()) {
                        opslagresultaat(false, QStringLiteral("Het verwijderen van duif ") + ring, hok().lastError());
                        // The ring is still the other pigeon's: the row shows what it holds.
                        hokringen::rijTonen(t, r, hok());
                        return;
                    }
                    // Deleting the other pigeon is a change of its own, so it is recorded at once
                    // and still counts if the write of the typed row fails later.
                    opgeslagen();
                    // The ring is free now: the row typed is stored as it
                    // shows, below, and the table loaded again after it.
                    herladen = ander.trimmed() == t.textMatrix(r, kLid).trimmed();
                    toonAantal();
                }
            }
            t.setTextMatrix(r, kKey, laatsteDrie(ring));
        }
    } else if (c == kVaccin) {
        // The tick decides the date cell: setting it takes the date from the date field, clearing
        // it blanks the cell with seven spaces. Both cells are settled before the row is written,
        // so they go out as a pair.
        if (t.cellChecked(r, kVaccin) == CellCheck::Checked)
            t.setTextMatrix(r, kDatumVaccin, datumTekst(m_datumkeuze->date()));
        else
            t.setTextMatrix(r, kDatumVaccin, QString(7, QLatin1Char(' ')));
        zetKop(t, kVaccin, QStringLiteral("Vaccin: "), telAangevinkt(t, kVaccin));
    } else if (c == kLadies) {
        m_hokView->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
        // A name is accepted only on a ring that starts with 70: ring 7012345 keeps it, ring
        // 1234567 has its cell emptied. There is no return here, so the emptied cell is what the
        // write below gets.
        if (!t.textMatrix(r, kLadies).trimmed().isEmpty() && !t.textMatrix(r, kRing).startsWith(QLatin1String("70"))) {
            msgbox(QStringLiteral("Aluring, ") + t.textMatrix(r, kRing) + QStringLiteral(" is geen Ladies-L ring!!"),
                   MsgIcon::Critical);
            t.setTextMatrix(r, kLadies, QString());
        }
        // Counted after the check above, so a name that was just refused is not in the total.
        // Hidden rows are counted as well.
        int n = 0;
        for (int i = 1; i < t.rows(); ++i)
            if (!t.textMatrix(i, kLadies).trimmed().isEmpty())
                ++n;
        zetKop(t, kLadies, QStringLiteral("Ladies-L "), n);
    } else if (c == kPloeg) {
        zetKop(t, kPloeg, QStringLiteral("Ploeg: "), telAangevinkt(t, kPloeg));
    } else if (c == kBewerken) {
        zetKop(t, kBewerken, QStringLiteral("Bewerken: "), telAangevinkt(t, kBewerken));
    }

    // Capitals are applied to the edited cell alone, after the branch has run; cells filled in by
    // the branch keep the form they were given there.
    t.setTextMatrix(r, c, t.textMatrix(r, c).toUpper());
    QString fout;
    // Success with an empty kPkey means a row still waiting for its ring, for which no record
    // exists yet; only a row that has its key is recorded as a change.
    if (schrijfRijTerug(t, r, hok(), &fout)) {
        if (!t.textMatrix(r, kPkey).trimmed().isEmpty())
            opgeslagen();
    } else {
        msgbox(QStringLiteral("Duif met ringnummer: ") + t.textMatrix(r, kJaar) + QLatin1Char('-')
                   + t.textMatrix(r, kRing) + QStringLiteral(" kon niet worden opgeslagen (") + fout + QStringLiteral(")."),
               MsgIcon::Critical, windowTitle());
        // What was not stored does not stay on screen as if it were; a row
        // never stored keeps no ring that looks registered.
        if (!hokringen::rijTonen(t, r, hok()) && t.textMatrix(r, kPkey).trimmed().isEmpty())
            t.setTextMatrix(r, kRing, QString());
    }
    toonAantal();
    if (herladen)
        laadDuiven();
    // A cursor in a hidden column can't be seen, so it moves one column to the right; in the last
    // column there is nowhere to go and it stays.
    if (t.colHidden(t.col()) && t.col() + 1 < t.cols())
        t.setCurrent(t.row(), t.col() + 1);
}

// Only prepares an empty row and opens it for typing. The record itself comes from naBewerken,
// which runs after the cell edits and writes the row.
void Hokring::duifToevoegen()
{
    zetKolomLadies();
    // A sort by header click would move the new row away from index r while it is still being
    // filled in.
    m_hokView->setSortOnHeaderClick(false);
    Grid &t = m_flexhok;
    // The row count before growing is the index of the new row: with a heading and four pigeons
    // rows() is 5, and the new row is row 5.
    const int r = t.rows();
    t.setRows(r + 1);
    for (int c : {int(kVaccin), int(kKorf), int(kPloeg), int(kBewerken)})
        t.setCellChecked(r, c, CellCheck::Unchecked);
    // The row is stored as a pigeon once its ring is typed (see
    // schrijfRijTerug): until then a stop leaves nothing behind.
    const QString lid = lidnr();
    t.setTextMatrix(r, kLand, QStringLiteral("NL"));
    t.setTextMatrix(r, kLid, lid);
    // Typing starts at the year because the ring's key is built from the year cell: with the year
    // in place, the duplicate check in naBewerken looks for the right pigeon.
    t.setCurrent(r, kJaar);
    m_hokView->setFocus();
    m_hokView->edit(m_hokView->indexOf(r, kJaar));
    zetKop(t, kRing, QStringLiteral("Ringnummer: "), t.rows() - 1);
    toonAantal();
    m_serieGetypt = false;
    werkBijwerken();
}

// On success the accepted text is in m_serieJaar, which is what serieToevoegen reads afterwards.
// On failure m_serieJaar keeps its old value, so it always holds either nothing or a text that
// passed this test.
bool Hokring::serieJaarNemen()
{
    const QString getypt = m_text2->text().trimmed();
    // Accepts one to four digits, so 26 and 2026 pass and 26a or 20261 do not. The isEmpty test is
    // needed because std::all_of is true for an empty string.
    const bool jaar = !getypt.isEmpty() && getypt.size() <= 4
                      && std::all_of(getypt.begin(), getypt.end(), [](QChar ch) { return ch.isDigit(); });
    if (jaar) {
        m_serieJaar = getypt;
        return true;
    }
    // A series is never stored under a year that was not typed: the field
    // goes back to the last year it took.
    msgbox((getypt.isEmpty() ? QStringLiteral("Jaar: er is geen jaar ingevoerd.")
                             : QStringLiteral("Jaar: \"") + getypt + QStringLiteral("\" is geen jaar."))
               + QStringLiteral(" Typ het jaar van de ringen, bijvoorbeeld 26 of 2026.\n\nHet veld blijft ")
               + (m_serieJaar.isEmpty() ? QStringLiteral("leeg.") : m_serieJaar + QLatin1Char('.')),
           MsgIcon::Exclamation, QStringLiteral("Ringenserie invoeren"));
    m_text2->setText(m_serieJaar);
    m_text2->setFocus();
    m_text2->selectAll();
    return false;
}

// Runs all checks and the question before touching the table. After that each ring is stored by
// itself, without a batch, so a series that stops halfway keeps the pigeons added up to then.
void Hokring::serieToevoegen()
{
    const qint64 start = values::ValInt(m_text3->text());
    const qint64 eind = values::ValInt(m_text4->text());
    // The last number must be above the first: 1000001 to 1000001, or a reversed range, ends here
    // without a message and before the year is looked at.
    if (eind - start < 1)
        return;
    if (!serieJaarNemen())
        return;
    const int jaar = ringjaar(m_serieJaar);
    if (eind - start > 250) {
        msgbox(m_text3->text() + QStringLiteral(" tot ") + m_text4->text()
                   + QStringLiteral(" , dit zijn meer dan 250 ringnummers\n\nS.v.p. serie opnieuw invoeren!"),
               MsgIcon::Critical, QStringLiteral(" [ Ringenserie invoeren. ] "));
        return;
    }
    if (msgbox(QStringLiteral("Weet u zeker dat u de serie: ") + m_text3->text() + QStringLiteral(" tot ")
                   + m_text4->text() + QStringLiteral("\nwilt toevoegen aan de hoklijst van: ") + lidnaam(),
               MsgIcon::Question, QStringLiteral("Serie toevoegen"), MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    Grid &t = m_flexhok;
    const QString lid = lidnr();
    // Both ends are included: 1000001 to 1000005 adds five rings.
    for (qint64 n = start; n <= eind; ++n) {
        m_hokView->setSortOnHeaderClick(false);
        const int r = t.rows();
        t.setRows(r + 1);
        // Pads the number with zeros to seven digits, so 1234 becomes 0001234; a longer number
        // keeps all its digits.
        const QString ring = values::Format(double(n), QStringLiteral("#0000000"));
        t.setTextMatrix(r, kJaar, values::Format(jaar, QStringLiteral("00")));
        t.setTextMatrix(r, kRing, ring);
        t.setTextMatrix(r, kMV, QStringLiteral(" "));
        t.setTextMatrix(r, kLand, QStringLiteral("NL"));
        t.setTextMatrix(r, kSleutel, sleutel(lid, ring));
        t.setTextMatrix(r, kLid, lid);
        t.setTextMatrix(r, kKey, laatsteDrie(ring));
        for (int c : {int(kVaccin), int(kKorf), int(kPloeg), int(kBewerken)})
            t.setCellChecked(r, c, CellCheck::Unchecked);
        const QString key = ringkey(jaar, n);
        // Looked up before addNew, so no record is begun for a ring that is already registered,
        // with this member or another. When found, the store stands on that pigeon, which is why
        // its Lid can be read for the message.
        if (zoekHokring(hok(), jaar, n)) {
            msgbox(QStringLiteral("Duif met ringnummer: ") + QString::number(jaar) + QLatin1Char('/') + QString::number(n)
                       + QStringLiteral("  reeds in het bestand bij lidnr: ") + hok().text(QStringLiteral("Lid")),
                   MsgIcon::Critical, QStringLiteral("Ringenserie invoeren"));
            // Taking the row out brings the row count back, so the next number uses the same
            // index. The series goes on after a duplicate instead of stopping.
            t.removeItem(r);
            continue;
        }
        // Comes after the duplicate test, so a series in which every ring was already registered
        // does not count as a change.
        gewijzigd();
        hok().addNew();
        hok().setField(kPkeyVeld, key);
        // Grid columns and store fields share their numbers from 1 to kPloeg, so moving a column
        // in the grid also changes the field written here. The tick fields start at 0, and the
        // vaccination date is skipped because a new pigeon has none.
        for (int j = 1; j <= kPloeg; ++j) {
            if (j == kVaccin || j == kKorf || j == kPloeg)
                hok().setField(j, 0);
            else if (j != kDatumVaccin)
                hok().setField(j, t.textMatrix(r, j).trimmed());
        }
        // A failed write removes the row that was not stored and ends the series; a failure is not
        // passed over the way a duplicate is.
        if (!hok().update()) {
            t.removeItem(r);
            showError(0, hok().lastError(), QStringLiteral("hokring/command6"));
            break;
        }
        // The key goes into the row only once the record exists. Deleting and the bulk operations
        // find the pigeon through this cell.
        t.setTextMatrix(r, kPkey, key);
    }
    zetKop(t, kRing, QStringLiteral("Ringnummer: "), t.rows() - 1);
    toonAantal();
    m_serieGetypt = false;
    werkBijwerken();
}

// The count is the full number, but at most ten rings are named, which keeps the question
// readable. Twelve rows give "12 duif/duiven: ", ten rings and "..."; exactly ten rows give no
// dots.
QString Hokring::duivenLijst(const QList<int> &rijen) const
{
    QStringList ringen;
    for (int r : rijen.mid(0, 10))
        ringen << m_flexhok.textMatrix(r, kJaar) + QLatin1Char('-') + m_flexhok.textMatrix(r, kRing);
    if (rijen.size() > ringen.size())
        ringen << QStringLiteral("...");
    return QString::number(rijen.size()) + QStringLiteral(" duif/duiven: ") + ringen.join(QStringLiteral(", "));
}

// Changes nothing in the table or the store; it only asks, so callers must run it before their
// first change and stop when it returns false.
bool Hokring::duivenBevestigen(const QList<int> &rijen, const QString &vraag, const QString &titel)
{
    // An answer that selects nothing is refused; more than one pigeon is
    // offered the backup first.
    if (rijen.isEmpty()) {
        msgbox(QStringLiteral("Er zijn geen duiven gemarkeerd of geselecteerd."), MsgIcon::Exclamation, titel);
        return false;
    }
    const QString tekst = vraag + QStringLiteral("\n\n") + duivenLijst(rijen);
    if (rijen.size() == 1)
        return msgbox(tekst, MsgIcon::Question, titel, MsgButtons::YesNo, MsgDefault::No) == MsgResult::Yes;
    return members::bulkBevestigen(this, tekst, titel, members::hokringenBackup());
}

// Takes the selected rows and ignores the ticks in kBewerken, unlike the first choice of bewerken,
// which takes both.
void Hokring::duivenVerwijderen()
{
    QList<int> rijen = m_hokView->selectedRows();
    // The selection can include the heading row; it is dropped before the question so that it is
    // neither counted nor named there.
    rijen.removeIf([](int r) { return r < 1; });
    if (duivenBevestigen(rijen, QStringLiteral("Weet u zeker dat u deze duiven wilt verwijderen"),
                         QStringLiteral("Duif verwijderen"))) {
        gewijzigd();
        for (int r : std::as_const(rijen)) {
            // zoek puts the store on the pigeon of this row, and deleteRecord acts on that
            // position. A row without a stored pigeon is not found and is passed over. The first
            // failure ends the loop; pigeons deleted before it stay deleted.
            if (zoek(hok(), m_flexhok.textMatrix(r, kPkey)) && !hok().deleteRecord()) {
                opslagresultaat(false, QStringLiteral("Het verwijderen van duif ") + m_flexhok.textMatrix(r, kRing),
                                hok().lastError());
                break;
            }
        }
    }
    // Reloaded after the loop and not inside it, because the indexes in rijen fit only the table
    // as it was when they were gathered. It also runs when the question is answered with No.
    laadDuiven();
}

// Goes from choice to rows, then the value where one is needed, the confirmation, and last one
// loop that changes table and store together. Up to that loop every return leaves the store as it
// was.
void Hokring::bewerken()
{
    QString antwoord = QStringLiteral("1");
    if (!dialogs().input(this,
                         QStringLiteral("Kies een bewerking voor de gemarkeerde duiven\n\n"
                                        "1 ) Duiven verwijderen\n"
                                        "2 ) Geslacht duiven wijzigen\n"
                                        "3 ) Entdatum duiven invoeren/wijzigen\n"
                                        "4 ) Chipringnr. FFFFFFFF t.b.v. noodkoppeling invoeren\n"
                                        "5 ) Chipring toewijzing verwijderen\n"
                                        "6 ) Entdatum verwijderen\n"
                                        "7 ) Naam toewijzen Ladies-L"),
                         QStringLiteral("Gemarkeerde duiven in koppeltabel bewerken"), antwoord)
        || antwoord.trimmed().isEmpty())
        return;
    bool ok = false;
    // Text that is not a whole number, such as "3)", fails the conversion and ends the command
    // without a message, as does a number outside 1 to 7.
    const int keuze = antwoord.trimmed().toInt(&ok);
    if (!ok || keuze < 1 || keuze > 7)
        return;
    Grid &t = m_flexhok;
    // Choices 6 and 7 take ticked, visible rows only; 1 to 5 also take selected rows and ticked
    // rows that are hidden. With nothing ticked and row 3 selected, choice 5 works on row 3 and
    // choice 6 finds nothing.
    const QList<int> rijen = gemarkeerdOfGeselecteerd(keuze >= 6);
    const QString titel = QStringLiteral("Gemarkeerde duiven in koppeltabel bewerken");
    // duivenBevestigen makes the same test, but it runs after the input boxes; testing here avoids
    // asking for a value that no row would get.
    if (rijen.isEmpty()) {
        msgbox(QStringLiteral("Er zijn geen duiven gemarkeerd of geselecteerd."), MsgIcon::Exclamation, titel);
        return;
    }
    QString waarde;
    if (keuze == 1) {
        if (!duivenBevestigen(rijen, QStringLiteral("Weet u zeker dat u de gemarkeerde duiven wilt verwijderen"),
                              QStringLiteral("Duif verwijderen"))) {
            laadDuiven();
            return;
        }
    } else if (keuze == 2) {
        waarde = QStringLiteral("V");
        if (!dialogs().input(this, QStringLiteral("Voer het geslacht van de duiven in."),
                             QStringLiteral("Geslacht duiven wijzigen"), waarde)
            || waarde.isEmpty())
            return;
        // Capitals come before the comparison, so a typed m or v is accepted and stored as M or V.
        waarde = waarde.toUpper();
        if (waarde != QLatin1String("M") && waarde != QLatin1String("V")) {
            msgbox(QStringLiteral("Geslacht moet M (doffer) of V (duivin) zijn!"), MsgIcon::Critical);
            return;
        }
    } else if (keuze == 7) {
        // Cancel leaves every name as it is; an empty answer given with OK
        // is the way to clear the names of the marked pigeons.
        if (!dialogs().input(this, QStringLiteral("Enter de naam van de dame voor de Ladies-Leaque."),
                             QStringLiteral("Naam toewijzen Ladies Leaque."), waarde))
            return;
        waarde = waarde.toUpper();
    }
    // Deleting was already confirmed above, so it is left out here. The texts are indexed by the
    // choice, which is why entries 0 and 1 are empty; a new choice needs its text at its own
    // number as well as a higher limit in the range test above.
    if (keuze != 1) {
        static const char *const wat[] = {"",
                                          "",
                                          "Het geslacht wordt ",
                                          "De entdatum wordt ",
                                          "De chipring wordt FFFFFFFF (noodkoppeling)",
                                          "De chipring wordt verwijderd",
                                          "De entdatum wordt verwijderd",
                                          "De Ladies-L naam wordt "};
        QString tekst = QString::fromLatin1(wat[keuze]);
        if (keuze == 2 || keuze == 7)
            tekst += waarde.isEmpty() ? QStringLiteral("gewist") : waarde;
        else if (keuze == 3)
            tekst += datumTekst(m_datumkeuze->date());
        if (!duivenBevestigen(rijen, tekst + QStringLiteral(". Doorgaan?"), titel))
            return;
    }
    StoreBatch batch;   // the marked rows: one commit at the end
    QString fout;
    gewijzigd();
    for (int r : rijen) {
        // Also sets the position for the setField, update and deleteRecord calls below. A row
        // without a stored pigeon is skipped before its cells are touched.
        if (!zoek(hok(), t.textMatrix(r, kPkey)))
            continue;
        switch (keuze) {
        case 1:
            if (!hok().deleteRecord())
                fout = hok().lastError();
            break;
        case 2:
            t.setTextMatrix(r, kMV, waarde);
            hok().setField(QStringLiteral("M/V"), waarde);
            break;
        case 3:
            t.setCellChecked(r, kVaccin, CellCheck::Checked);
            t.setTextMatrix(r, kDatumVaccin, datumTekst(m_datumkeuze->date()));
            // The tick and the date are set as a pair, as in naBewerken. The store gets the date
            // itself, while the cell shows it as text.
            hok().setField(QStringLiteral("Vaccin"), 1);
            hok().setField(QStringLiteral("Datum-vaccin"), m_datumkeuze->date());
            break;
        case 4:
            t.setTextMatrix(r, kChip, QStringLiteral("FFFFFFFF"));
            hok().setField(QStringLiteral("Chipring"), QStringLiteral("FFFFFFFF"));
            break;
        case 5:
            t.setTextMatrix(r, kChip, QStringLiteral(" "));
            hok().setField(QStringLiteral("Chipring"), QStringLiteral(" "));
            break;
        case 6:
            t.setCellChecked(r, kVaccin, CellCheck::Unchecked);
            t.setTextMatrix(r, kDatumVaccin, QString());
            hok().setField(QStringLiteral("Vaccin"), 0);
            // An invalid QVariant carries no value, which clears the date instead of storing some
            // text or day in its place.
            hok().setField(QStringLiteral("Datum-vaccin"), QVariant());
            break;
        case 7:
            t.setTextMatrix(r, kLadies, waarde);
            hok().setField(QStringLiteral("Ladies-L"), waarde);
            break;
        }
        // The fields set above are written by update; a deleted record has nothing left to write,
        // so choice 1 skips it.
        if (keuze != 1 && !hok().update())
            fout = hok().lastError();
        if (!fout.isEmpty())
            break;   // the batch is rolled back
    }
    // After an error commit is not called, because the test on fout comes first. A failing commit
    // puts its own error in fout, so the message below covers both cases.
    if (fout.isEmpty() && !batch.commit())
        fout = batch.error();
    opslagresultaat(fout.isEmpty(), QStringLiteral("De bewerking van de gemarkeerde duiven"), fout);
    laadDuiven();
}

// Does the same as choice 3 of bewerken, but without a question and without a batch: each pigeon
// is stored by itself, and those done before a failure keep the new date.
void Hokring::entdatumInvoeren()
{
    Grid &t = m_flexhok;
    const QDate d = m_datumkeuze->date();
    for (int r : gemarkeerdOfGeselecteerd(false)) {
        t.setCellChecked(r, kVaccin, CellCheck::Checked);
        t.setTextMatrix(r, kDatumVaccin, datumTekst(d));
        // The cells are filled in before this search, so a row without a stored pigeon shows the
        // tick and the date too, while nothing is written for it.
        if (!zoek(hok(), t.textMatrix(r, kPkey)))
            continue;
        hok().setField(QStringLiteral("Vaccin"), 1);
        hok().setField(QStringLiteral("Datum-vaccin"), d);
        gewijzigd();
        if (!hok().update()) {
            opslagresultaat(false, QStringLiteral("De entdatum van duif ") + t.textMatrix(r, kRing), hok().lastError());
            laadDuiven();   // the table shows what is stored
            return;
        }
    }
}

void Hokring::jaarSelecteren()
{
    m_command10->setText(QStringLiteral("Klik hier!! Duiven selecteren van jaar: ") + m_text6->text());
    // The year cells hold two digits, so the last two characters are compared: 2026 and 26 both
    // select 26.
    const QString jaar = m_text6->text().right(2);
    Grid &t = m_flexhok;
    for (int r = 1; r < t.rows(); ++r)
        if (t.textMatrix(r, kJaar) != jaar)
            t.setRowHidden(r, true);
    // Ticks every row still visible, which hands the chosen year to bewerken:
    // gemarkeerdOfGeselecteerd picks up these ticks for each of its choices.
    for (int r = 1; r < t.rows(); ++r)
        if (!t.rowHidden(r))
            t.setCellChecked(r, kBewerken, CellCheck::Checked);
}

void Hokring::ledenFilter()
{
    const QString lokaal = globals().inkorflokaal.trimmed();
    // With the box off the condition is false for every row, so the same loop also brings the
    // hidden members back. With it on, a row stays when column 24 equals inkorflokaal, spaces at
    // the ends ignored.
    for (int r = 1; r < m_flexLID.rows(); ++r)
        m_flexLID.setRowHidden(r, m_check1->isChecked() && m_flexLID.textMatrix(r, 24).trimmed() != lokaal);
}

// Both numbers must exist in the member store before anything is counted or asked, so pigeons
// can't be moved to a number that has no member.
void Hokring::lidnummerWijzigen()
{
    const QString oud = m_text1->text();
    const QString nieuw = m_text5->text();
    RecordStore &lid = shared().lid;
    // seek searches by the index set last, so this has to come first; it returns 0 when the number
    // is found.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    for (const QString &nr : {oud, nieuw}) {
        if (lid.seek(nr.trimmed()) != 0) {
            msgbox(nr + QStringLiteral(" niet in ledenbestand!!") + QStringLiteral(" S.v.p. Lid toevoegen in ledenbestand"));
            return;
        }
    }
    // Every pigeon of the old number is rewritten: the question names how
    // many, and a number without pigeons moves nothing.
    int aantal = 0;
    hok().setIndex(QStringLiteral("Lid"));
    // Under the Lid index the pigeons of one member lie next to each other, so counting can stop
    // at the first record with another number or at the end of the store.
    if (hok().seek(oud.trimmed()) == 0)
        for (; !hok().eof() && hok().text(QStringLiteral("Lid")).trimmed() == oud.trimmed(); hok().moveNext())
            ++aantal;
    const QString titel = QStringLiteral("[ NPO-lidnr. wijzigen ]");
    if (aantal == 0) {
        msgbox(QStringLiteral("Lidnr. ") + oud + QStringLiteral(" heeft geen duiven; er is niets overgeschreven."),
               MsgIcon::Exclamation, titel);
        return;
    }
    if (!members::bulkBevestigen(this,
                                 QStringLiteral("De %1 duiven van lidnr. %2 worden overgeschreven naar lidnr. %3. "
                                                "Doorgaan?")
                                     .arg(aantal)
                                     .arg(oud, nieuw),
                                 titel, members::hokringenBackup()))
        return;
    gewijzigd();
    // The namespace must be written out: inside the class the bare name finds this method itself,
    // in spite of the using directive at the top.
    const int gedaan = hokringen::lidnummerWijzigen(hok(), oud, nieuw);
    // Cleared only once the move has run; the returns above leave it set, so numbers typed but not
    // carried out still count for the question on Escape.
    m_lidGetypt = false;
    werkBijwerken();
    // Reports the number the move returned, not the count named in the question.
    msgbox(QStringLiteral("Duiven overschrijven naar lidnr. ") + nieuw + QStringLiteral(" is klaar.")
           + QStringLiteral("\n%1 duiven overgeschreven.").arg(gedaan));
}

} // namespace qor
