/*
 * Moves loft-ring records between the store and the grids of the register window. Loading fills
 * the rows from the store and keeps each record's key in a hidden column; writing back finds the
 * record through that key and may replace it, because the key is built from year and ring. Lookups
 * switch the store's index and current record, which all functions here share, so a walk that has
 * to change records first gathers their keys.
 */
#include "members/hokringen.h"

#include "core/records.h"
#include "members/ledentabel.h"
#include "platform/values.h"

#include <QFileInfo>

#include <cmath>

namespace qor::hokringen {

namespace {

// The tick-box columns. The first three are stored fields; kBewerken exists on screen only.
bool isCheckKolom(int kolom)
{
    return kolom == kVaccin || kolom == kKorf || kolom == kPloeg || kolom == kBewerken;
}

// One width for each column; the closing -1 is skipped by the layout, so that column keeps the
// grid's own width.
const int kBreedtes[kKolommen] = {2600, 800, 2000, 800, 800, 1500, 800, 1800, 1500,
                                  1500, 1500, 1400, 1500, 1300, 1300, 1600, -1};

} // namespace

// Member 1234 with ring 3456721 gives "1234721". Rings with the same last three characters share
// this value, so it does not identify one pigeon.
QString sleutel(const QString &lidnr, const QString &ringnummer)
{
    return lidnr.trimmed() + laatsteDrie(ringnummer);
}

QString laatsteDrie(const QString &ringnummer)
{
    return ringnummer.trimmed().right(3);
}

QString vulRingAan(const QString &getypt, const QString &laatstering)
{
    const QString t = getypt.trimmed();
    if (t.isEmpty() || t.size() >= 6)
        return t;
    const QString laatst = laatstering.trimmed();
    // Without a longer last ring there is no front to borrow. The test also keeps the length
    // passed to left() from going negative, which would return the whole last ring and glue the
    // two texts together.
    if (laatst.size() <= t.size())
        return t;
    return laatst.left(laatst.size() - t.size()) + t;
}

// Case does not matter, and an empty code counts as valid, so laadDuiven tests for an empty chip
// itself.
bool chipgeldig(const QString &chip)
{
    const QString c = chip.trimmed().toUpper();
    return !(c.startsWith(QLatin1String("7A")) || c.startsWith(QLatin1String("7F"))
             || c.startsWith(QLatin1String("14")));
}

QString telKop(const QString &tekst, int aantal)
{
    return tekst + QLatin1Char('(') + values::Str(aantal) + QLatin1Char(')');
}

QString datumTekst(const QDate &d)
{
    return d.isValid() ? values::Format(d, QStringLiteral("dd-mm-yyyy")) : QString();
}

int aantalDuiven(RecordStore &hok)
{
    if (!hok.isOpen())
        return 0;
    // The marker can only be looked up by key, so the caller's index is set aside and put back
    // afterwards. The current record is not restored.
    const QString index = hok.index();
    hok.setIndex(QStringLiteral("Pkey"));
    const bool marker = hok.seek(QString::fromUtf16(kMarkerSleutel)) == 0;
    hok.setIndex(index);
    return hok.recordCount() - (marker ? 1 : 0);
}

// Leaves the store on the Pkey index even when nothing is found, so a walk in another index order
// cannot call this halfway. A blank key counts as not found.
bool zoek(RecordStore &hok, const QString &key)
{
    hok.setIndex(QStringLiteral("Pkey"));
    return !key.trimmed().isEmpty() && hok.seek(key.trimmed()) == 0;
}

QStringList converteerSleutels(RecordStore &hok, const QString &inkorflokaal)
{
    const QString marker = QString::fromUtf16(kMarkerSleutel);
    if (!hok.isOpen())
        return {};
    hok.setIndex(QStringLiteral("Pkey"));
    // The marker makes the conversion a one-time step: once it is stored, later calls return here
    // before touching a record.
    if (hok.seek(marker) == 0)
        return {};
    hok.addNew();
    hok.setField(kPkeyVeld, marker);
    hok.setField(QStringLiteral("Lid"), inkorflokaal.trimmed());
    // Without the marker the conversion simply runs again at the next start.
    (void)hok.update();

    // Keys are gathered first: rewriting a key moves the record within the
    // walk's own order.
    struct Oud {
        QString key, jaar, ring;
    };
    QList<Oud> oude;
    for (hok.moveFirst(); !hok.eof(); hok.moveNext())
        oude.append({hok.text(QStringLiteral("Pkey")), hokringJaar(hok),
                     hok.text(QStringLiteral("Ringnummer"))});
    for (const Oud &o : oude) {
        // The marker was added before the walk and so is among the gathered keys. A record without
        // a year gives nothing to build a key from and keeps the one it has.
        if (o.key == marker || o.jaar.trimmed().isEmpty())
            continue;
        const QString nieuw = ringkey(o.jaar, o.ring);
        // The seek does double duty: it skips a record that can no longer be found and makes the
        // found one current for the writes below.
        if (nieuw == o.key || hok.seek(o.key) != 0)
            continue;
        hok.setField(kPkeyVeld, nieuw);
        // A year typed with four digits lived in the key alone: the year
        // field takes it in its one form with the key.
        if (hok.text(QStringLiteral("Jaar")).trimmed() != o.jaar)
            hok.setField(QStringLiteral("Jaar"), o.jaar);
        // A key another record holds already is refused, as is any write the
        // store cannot make: the record keeps its old key and is listed below.
        (void)hok.update();
    }

    QStringList over;
    // The second walk reads the keys as they are now stored, so it reports what was refused or
    // skipped as well. The marker is 13 characters long and would pass the length test, hence its
    // exception.
    hok.setIndex(QStringLiteral("Pkey"));
    for (hok.moveFirst(); !hok.eof(); hok.moveNext()) {
        const QString k = hok.text(QStringLiteral("Pkey")).trimmed();
        if (k.size() > 12 && k != marker)
            over.append(k);
    }
    return over;
}

// Keys that are no longer there are skipped and not counted. After a failed delete the earlier
// deletions stand, but their number is lost in the -1.
int verwijderSleutels(RecordStore &hok, const QStringList &sleutels)
{
    int n = 0;
    for (const QString &k : sleutels) {
        if (!zoek(hok, k))
            continue;
        if (!hok.deleteRecord())
            return -1;
        ++n;
    }
    return n;
}

void vulLedenTabel(Grid &flexLID, RecordStore &lid, const QString &ledenGrd)
{
    // A closed store cannot tell its field count, so 37 stands in for it; one more column is added
    // for the fixed column in front.
    const int velden = lid.isOpen() ? lid.fieldCount() : 37;
    flexLID.setRedraw(false);
    const bool uitBestand = !ledenGrd.isEmpty() && QFileInfo::exists(ledenGrd)
                            && flexLID.loadGrid(ledenGrd, GridSave::DataOnly);
    flexLID.setFixedRows(1);
    flexLID.setFixedCols(1);
    if (uitBestand) {
        // The saved table may hold another number of rows than the store now has. The row count
        // follows the store: one heading plus one row for each member, so 200 members give 201
        // rows.
        if (lid.isOpen())
            flexLID.setRows(lid.recordCount() + 1);
        flexLID.setCols(velden + 1);
    } else {
        flexLID.clear();
        flexLID.setRows(lid.recordCount() + 1);
        flexLID.setCols(velden + 1);
        int rij = 1;
        lid.setIndex(QStringLiteral("Pkey"));
        // The row test keeps the walk inside the table, whose size was set from the record count
        // beforehand.
        for (lid.moveFirst(); !lid.eof() && rij < flexLID.rows(); lid.moveNext(), ++rij)
            members::adreskolommenVullen(flexLID, rij, lid);
    }
    for (int c = 7; c < flexLID.cols(); ++c)
        flexLID.setColHidden(c, true);
    flexLID.setColHidden(0, true);
    // The member's fields as wide as in the member table, the telephone
    // (16 characters) too.
    for (int c = members::Pkey; c <= members::Telefoon; ++c)
        flexLID.setColWidth(c, members::ledenkolomBreedte(c));
    flexLID.setColAlignment(5, Qt::AlignLeft | Qt::AlignVCenter);
    flexLID.setColAlignment(6, Qt::AlignLeft | Qt::AlignVCenter);
    members::adreskoppenVullen(flexLID, lid);
    // Sorting comes after filling, since the rows are filled in store order.
    flexLID.sort(1, SortOrder::Ascending);
    flexLID.setRedraw(true);
}

void maakDuivenTabel(Grid &flexhok, RecordStore &hok, bool verbergSysteem)
{
    flexhok.setRedraw(false);
    flexhok.setFixedRows(1);
    flexhok.setFixedCols(1);
    flexhok.setCols(kKolommen);
    // Only the heading row is left; any pigeons shown before are dropped and laadDuiven adds the
    // new ones.
    flexhok.setRows(1);
    for (int c = 0; c < kKolommen; ++c) {
        if (kBreedtes[c] > 0)
            flexhok.setColWidth(c, kBreedtes[c]);
        flexhok.setColAlignment(c, Qt::AlignCenter);
        if (isCheckKolom(c))
            flexhok.setColDataType(c, ColType::Boolean);
        // A cell takes no more than its field keeps: the screen shows what
        // is stored.
        else if (c <= kPloeg && hok.isOpen())
            flexhok.setColMaxLength(c, hok.fieldWidth(c));
    }
    // Headings come from the store, or from the record definition when it is closed. laadDuiven
    // later replaces five of the headings with texts that carry a count.
    for (int c = 0; c <= kPloeg; ++c)
        flexhok.setTextMatrix(0, c, hok.isOpen() ? hok.fieldName(c) : HokringRecord().fieldNames.value(c));
    flexhok.setTextMatrix(0, kKey, QStringLiteral("Key"));
    flexhok.setTextMatrix(0, kBewerken, QStringLiteral("Bewerken"));
    // Hidden but needed: rijTonen and schrijfRijTerug find a row's record through the key in this
    // column.
    flexhok.setColHidden(kPkey, true);
    flexhok.setColHidden(kSleutel, true);
    flexhok.setColHidden(kLid, true);
    flexhok.setColHidden(kSysteem, verbergSysteem);
    flexhok.setEditable(true);
    flexhok.setRedraw(true);
}

int telAangevinkt(const Grid &flexhok, int kolom)
{
    int n = 0;
    for (int r = flexhok.fixedRows(); r < flexhok.rows(); ++r)
        if (flexhok.cellChecked(r, kolom) == CellCheck::Checked)
            ++n;
    return n;
}

namespace {

// Row r shows the current record of `hok`, as the register loads it.
void rijVullen(Grid &flexhok, int r, const RecordStore &hok)
{
    for (int i = 0; i <= kPloeg; ++i) {
        const QVariant v = hok.field(i);
        // Any non-zero value counts as ticked, so 1 and -1 both show a tick.
        if (isCheckKolom(i))
            flexhok.setCellChecked(r, i, std::abs(v.toDouble()) != 0 ? CellCheck::Checked : CellCheck::Unchecked);
        else if (i == kDatumVaccin)
            flexhok.setTextMatrix(r, i, datumTekst(v.toDate()));
        else
            flexhok.setTextMatrix(r, i, v.toString().trimmed());
    }
    flexhok.setCellChecked(r, kBewerken, CellCheck::Unchecked);
    // Replaces the plain year field the loop has just put there, so that a year held only in the
    // key shows too. The short key after it reads the ring cell and therefore also has to follow
    // the loop.
    flexhok.setTextMatrix(r, kJaar, hokringJaar(hok));
    flexhok.setTextMatrix(r, kKey, laatsteDrie(flexhok.textMatrix(r, kRing)));
}

} // namespace

// Row 0 is the heading and is refused. The record is found by the key in the row itself, so after
// a failed write that cell must hold the old key again, which schrijfRijTerug sees to.
bool rijTonen(Grid &flexhok, int rij, RecordStore &hok)
{
    if (rij < 1 || rij >= flexhok.rows() || !zoek(hok, flexhok.textMatrix(rij, kPkey)))
        return false;
    rijVullen(flexhok, rij, hok);
    return true;
}

Tellers laadDuiven(Grid &flexhok, RecordStore &hok, const QString &lidnr)
{
    Tellers t;
    const QString lid = lidnr.trimmed();
    flexhok.setRedraw(false);
    flexhok.setRows(1);
    if (hok.isOpen()) {
        hok.setIndex(QStringLiteral("Lid"));
        // The Lid index keeps a member's pigeons together: the seek finds the first and the walk
        // stops at the first other number. An unknown member leaves an empty table with zero
        // counts.
        if (hok.seek(lid) == 0) {
            for (; !hok.eof() && hok.text(QStringLiteral("Lid")).trimmed() == lid; hok.moveNext()) {
                // The marker carries the basketing centre's number: it is no pigeon.
                if (hok.text(QStringLiteral("Pkey")) == QString::fromUtf16(kMarkerSleutel))
                    continue;
                const int r = flexhok.rows();
                flexhok.setRows(r + 1);
                rijVullen(flexhok, r, hok);
                // The absolute value lets a tick stored as -1 add one, just like a tick stored as
                // 1.
                t.vaccin += int(std::abs(hok.number(QStringLiteral("Vaccin"))));
                const QString chip = flexhok.textMatrix(r, kChip).trimmed();
                // Counts by length alone: a chip of eight characters starting with "7A" adds to
                // this count and to the invalid ones.
                if (chip.size() == 8)
                    ++t.chip;
                if (!flexhok.textMatrix(r, kLadies).isEmpty())
                    ++t.ladies;
                if (!chip.isEmpty() && !chipgeldig(chip)) {
                    flexhok.setCellBackColor(r, kChip, QColor(255, 0, 0));
                    flexhok.setCellChecked(r, kBewerken, CellCheck::Checked);
                    ++t.ongeldigeChips;
                }
            }
        }
    }
    flexhok.sort(kRing, SortOrder::Ascending);
    flexhok.setTextMatrix(0, kVaccin, telKop(QStringLiteral("Vaccin: "), t.vaccin));
    flexhok.setTextMatrix(0, kChip, telKop(QStringLiteral("Chipring: "), t.chip));
    flexhok.setTextMatrix(0, kLadies, telKop(QStringLiteral("Ladies-L: "), t.ladies));
    // The heading row is not a pigeon, hence one less than the row count.
    flexhok.setTextMatrix(0, kRing, telKop(QStringLiteral("Ringnummer: "), flexhok.rows() - 1));
    flexhok.setTextMatrix(0, kBewerken, telKop(QStringLiteral("Bewerken: "), 0));
    flexhok.setRedraw(true);
    return t;
}

// Order matters here: the old key is read before the cell is overwritten, a clash is looked for
// before the record is made current, and the fields are set last. True can also mean that there
// was nothing to store yet.
bool schrijfRijTerug(Grid &flexhok, int rij, RecordStore &hok, QString *fout)
{
    const auto mislukt = [fout](const QString &waarom) {
        if (fout)
            *fout = waarom;
        return false;
    };
    const QString oudeSleutel = flexhok.textMatrix(rij, kPkey);
    // A row added by hand becomes a pigeon once it has a ring: before that
    // it lives on screen only, so a stop or a refused ring leaves no empty
    // or half pigeon in the register.
    const bool nieuw = oudeSleutel.trimmed().isEmpty();
    if (nieuw && values::ValInt(flexhok.textMatrix(rij, kRing).trimmed()) <= 0)
        return true;
    const QString nieuweSleutel = ringkey(flexhok.textMatrix(rij, kJaar), flexhok.textMatrix(rij, kRing));
    // An unchanged key needs no check. On a clash the store stands on the other record, which is
    // why its member number can go into the message.
    if (nieuweSleutel != oudeSleutel
        && zoekHokring(hok, flexhok.textMatrix(rij, kJaar), flexhok.textMatrix(rij, kRing), oudeSleutel))
        return mislukt(QStringLiteral("de ring staat al in het bestand bij lidnr: ") + hok.text(QStringLiteral("Lid")).trimmed());
    // The search above may have moved the store, so the row's own record is looked up again before
    // any field is set.
    if (nieuw)
        hok.addNew();
    else if (!zoek(hok, oudeSleutel))
        return mislukt(QStringLiteral("de duif staat niet meer in het bestand"));
    // Starts at 1 because field 0, the key, is written when the loop reaches the ring.
    for (int j = 1; j <= kPloeg; ++j) {
        if (j == kRing) {
            const QString key = ringkey(flexhok.textMatrix(rij, kJaar), flexhok.textMatrix(rij, kRing));
            flexhok.setTextMatrix(rij, kPkey, key);
            hok.setField(kPkeyVeld, key);
        }
        if (isCheckKolom(j)) {
            hok.setField(j, flexhok.cellChecked(rij, j) == CellCheck::Checked ? 1 : 0);
            continue;
        }
        // The blanks stay in the grid only; the trimmed text goes to the store, so the field
        // itself becomes empty.
        if (flexhok.textMatrix(rij, j).isEmpty())
            flexhok.setTextMatrix(rij, j, QString(10, QLatin1Char(' ')));
        const QString tekst = flexhok.textMatrix(rij, j).trimmed();
        if (j == kDatumVaccin) {
            // What is no date is not stored: the cell shows what is.
            const QDate d = values::parseDate(tekst);
            // An empty value clears the stored date, and the cell is emptied along with it.
            hok.setField(j, d.isValid() ? QVariant(d) : QVariant());
            flexhok.setTextMatrix(rij, j, datumTekst(d));
        } else {
            hok.setField(j, tekst);
        }
    }
    if (hok.update())
        return true;
    // The row keeps pointing at its record.
    flexhok.setTextMatrix(rij, kPkey, oudeSleutel);
    return mislukt(hok.lastError());
}

int lidnummerWijzigen(RecordStore &hok, const QString &oud, const QString &nieuw)
{
    if (!hok.isOpen())
        return 0;
    // Two reasons to gather the keys first: a new Lid moves the record within the index being
    // walked, and zoek switches to another index. The keys themselves stay valid, since they are
    // built from year and ring and not from the member number.
    QStringList keys;
    hok.setIndex(QStringLiteral("Lid"));
    if (hok.seek(oud.trimmed()) == 0)
        for (; !hok.eof() && hok.text(QStringLiteral("Lid")).trimmed() == oud.trimmed(); hok.moveNext())
            keys.append(hok.text(QStringLiteral("Pkey")));
    int n = 0;
    for (const QString &k : keys) {
        if (!zoek(hok, k))
            continue;
        // Sleutel contains the member number and has to change with Lid: ring 3456721 moved to
        // member 0456 gets "0456721".
        hok.setField(QStringLiteral("Sleutel"), sleutel(nieuw, hok.text(QStringLiteral("Ringnummer"))));
        hok.setField(QStringLiteral("Lid"), nieuw.trimmed());
        // A refused write is left out of the count and the loop goes on, so the result can be
        // lower than the number of pigeons found.
        if (hok.update())
            ++n;
    }
    return n;
}

} // namespace qor::hokringen
