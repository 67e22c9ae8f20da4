/*
 * Keeps the member table and the member store in step: it fills rows from records, writes edited
 * rows back and carries out bulk changes. A row finds its record through the key in its hidden key
 * column, not through its position, so sorting does not break the link. Lookups change the store's
 * index and current record, so callers cannot count on either afterwards. Bulk changes run inside
 * a batch, and returning before the commit undoes them together.
 */
#include "members/ledentabel.h"

#include "core/coordinaten.h"
#include "core/recordstore.h"
#include "platform/safefile.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace qor::members {

namespace {

constexpr int kLinks = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kMidden = Qt::AlignCenter;
constexpr int kRechts = Qt::AlignRight | Qt::AlignVCenter;

// Alignment 0 means that ledentabelOpmaken leaves the column's alignment as the grid has it.
struct Kolom {
    int breedte;
    int uitlijning;
};

// Widths in twips and alignments of columns 0..38; the telephone (6) holds
// the field's 16 characters whole.
constexpr Kolom kKolommen[] = {
    {2500, 0},       {1000, kRechts}, {1900, 0},       {2000, 0},       {900, 0},
    {2000, 0},       {1800, kLinks},  {750, 0},        {900, 0},        {1000, kRechts},
    {1000, kRechts}, {750, kMidden},  {500, kMidden},  {900, kRechts},  {500, kMidden},
    {500, kMidden},  {500, kMidden},  {500, kMidden},  {500, kMidden},  {500, kMidden},
    {800, kMidden},  {500, 0},        {1200, 0},       {1200, 0},       {750, kRechts},
    {1500, 0},       {1000, 0},       {1000, 0},       {2200, 0},       {1200, 0},
    {500, 0},        {1500, 0},       {2200, 0},       {600, kRechts},  {500, kRechts},
    {1000, 0},       {1500, 0},       {1500, 0},       {700, kMidden},
};
// Follows the array, so a column added there counts at once. Columns beyond it get no layout, and
// ledenkolomBreedte reports 0 for them.
constexpr int kAantalKolommen = int(sizeof(kKolommen) / sizeof(kKolommen[0]));

QString sleutelVanRij(const Grid &tabel, int r)
{
    return tabel.textMatrix(r, Pkey).trimmed();
}

bool zoekLid(RecordStore &lid, const QString &key)
{
    // A row without a key has no record to find.
    if (key.isEmpty())
        return false;
    // The index is set before each search, because the searches on member number leave the store
    // on another one.
    lid.setIndex(kPkeyVeld);
    return lid.seek(key) == 0;
}

// A coordinate stored with a blank in place of its decimal point.
bool herstelCoordinaat(QString &tekst)
{
    // Trimming first keeps outer blanks from being taken for the point. "52 123" becomes "52.123";
    // text without an inner blank stays as it is, and the caller then has nothing to save.
    QString t = tekst.trimmed();
    const int spatie = t.indexOf(QLatin1Char(' '));
    if (spatie < 0)
        return false;
    t[spatie] = QLatin1Char('.');
    tekst = t;
    return true;
}

// Row r shows the current record of `lid`.
void rijVullen(Grid &tabel, int r, const RecordStore &lid)
{
    // fieldCount() serves as the highest field number, not as one past it. Fields and columns
    // share their numbering, so the lower of the two limits holds.
    const int hoogste = std::min(lid.fieldCount(), tabel.cols() - 1);
    for (int i = 0; i <= hoogste; ++i) {
        const QVariant v = lid.field(i);
        // The clamp keeps the stored number within the check states 0 to 2 before the cast: a 5
        // becomes 2.
        if (isVinkveld(i))
            tabel.setCellChecked(r, i, CellCheck(std::clamp(v.toInt(), 0, 2)));
        else if (i == GebDatum)
            tabel.setTextMatrix(r, i, datumTekst(v));
        else
            tabel.setTextMatrix(r, i, v.toString());
    }
}

// The club numbers an answer of the clean-up names.
QStringList genoemdeVerenigingen(const QString &antwoord)
{
    // Slashes, commas, semicolons and white space all separate, alone or in a run: "2466/2573,
    // 2580" gives three numbers.
    static const QRegularExpression scheiding(QStringLiteral("[/\\s,;]+"));
    return antwoord.split(scheiding, Qt::SkipEmptyParts);
}

} // namespace

void adreskolommenVullen(Grid &g, int rij, const RecordStore &lid)
{
    // Relies on the grid's columns from Pkey to Woonplaats having the same numbers as the store's
    // fields.
    for (int c = Pkey; c <= Woonplaats; ++c)
        g.setTextMatrix(rij, c, lid.field(c).toString());
}

int adresrijToevoegen(Grid &g, const RecordStore &lid)
{
    const int r = g.rows();
    g.setRows(r + 1);
    adreskolommenVullen(g, r, lid);
    return r;
}

void adreskoppenVullen(Grid &g, const RecordStore &lid)
{
    for (int c = Pkey; c <= Woonplaats; ++c)
        g.setTextMatrix(0, c, lid.fieldName(c));
}

bool isVinkveld(int veld)
{
    // Layout, reading and writing all ask this function, so a tick field added here is handled
    // alike in all three.
    return veld == Incasso || veld == Fond || (veld >= Vo && veld <= Selectie) || veld == Midfond;
}

bool geldigLidnummer(const QString &nummer)
{
    return nummer.trimmed().size() == 8;
}

bool lidVinden(RecordStore &lid, const QString &nummer)
{
    const QString nr = nummer.trimmed();
    if (!lid.isOpen() || nr.isEmpty())
        return false;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    // The number found is compared once more, so a match counts only when the trimmed texts are
    // equal.
    return lid.seek(nr) == 0 && lid.text(QStringLiteral("NPO-lidnr")).trimmed() == nr;
}

QString verenigingVanLid(const QString &nummer)
{
    return nummer.trimmed().left(4);
}

QString naamPlaats(const QString &naam, const QString &woonplaats)
{
    // The name "abcde" in Utrecht gives "ABCUTR". Shorter texts contribute what they have.
    return (naam.trimmed().left(3) + woonplaats.trimmed().left(3)).toUpper();
}

QString datumTekst(const QVariant &waarde)
{
    // Both an invalid date and 30 December 1899, the zero day of the date type, count as no birth
    // date.
    const QDateTime dt = waarde.toDateTime();
    // A member without a birth date shows nothing, not a time of day.
    if (!dt.isValid() || dt.date() == QDate(1899, 12, 30))
        return QString();
    return values::Format(dt.date(), QStringLiteral("dd/mm/yyyy"));
}

int ledenkolomBreedte(int veld)
{
    return veld >= 0 && veld < kAantalKolommen ? kKolommen[veld].breedte : 0;
}

void ledentabelOpmaken(Grid &tabel, const RecordStore &lid)
{
    const int hoogste = lid.fieldCount();
    tabel.setFixedRows(1);
    tabel.setFixedCols(1);
    // One row more than there are records, for the heading.
    tabel.setRows(lid.recordCount() + 1);
    // At least 26 columns exist, even when the store has fewer fields. Reserve gets its own test
    // below before its heading is written.
    tabel.setCols(std::max(hoogste + 1, 26));
    tabel.setEditable(true);
    for (int c = 0; c < tabel.cols() && c < kAantalKolommen; ++c) {
        tabel.setColWidth(c, kKolommen[c].breedte);
        if (kKolommen[c].uitlijning)
            tabel.setColAlignment(c, kKolommen[c].uitlijning);
        if (isVinkveld(c))
            tabel.setColDataType(c, ColType::Boolean);
    }
    tabel.setColHidden(Pkey, true);
    tabel.setColHidden(Rayon, false);
    tabel.setColHidden(LadiesL, false);
    for (int i = 0; i <= hoogste && i < tabel.cols(); ++i)
        tabel.setTextMatrix(0, i, lid.fieldName(i));
    // A cell takes no more than its field keeps: the screen shows what is stored.
    for (int i = 0; i <= hoogste && i < tabel.cols(); ++i)
        tabel.setColMaxLength(i, lid.fieldWidth(i));
    // Four columns carry a heading of their own; the store keeps its names.
    tabel.setTextMatrix(0, Rayon, QStringLiteral("Rayon"));
    tabel.setTextMatrix(0, LadiesL, QStringLiteral("Samenspel"));
    tabel.setTextMatrix(0, Selectie, QStringLiteral("Selectie"));
    if (tabel.cols() > Reserve)
        tabel.setTextMatrix(0, Reserve, QStringLiteral("Ladies-L max 20 pos."));
}

bool ledentabelVullen(Grid &tabel, RecordStore &lid, QString *fout)
{
    StoreBatch batch;   // bulk work: one commit at the end
    bool opgeslagen = true;
    ledentabelOpmaken(tabel, lid);
    tabel.setRedraw(false);
    // The walk follows the key, which the repairs below leave alone, so an update does not shift a
    // record within the walk.
    lid.setIndex(kPkeyVeld);
    lid.moveFirst();
    int r = 1;
    while (!lid.eof()) {
        // The row count came from recordCount(); the table grows if the walk yields more records
        // than that.
        if (r >= tabel.rows())
            tabel.setRows(r + 1);
        QString noord = lid.text(QStringLiteral("GPS-Noord"));
        QString oost = lid.text(QStringLiteral("GPS-Oost"));
        const bool n = herstelCoordinaat(noord);
        const bool o = herstelCoordinaat(oost);
        if (n)
            lid.setField(GPSNoord, noord);
        if (o)
            lid.setField(GPSOost, oost);
        // The update is tried for each repaired record, but only the first error is reported.
        // Filling goes on after a failure, so the table is complete even when the function returns
        // false.
        if ((n || o) && !lid.update() && opgeslagen) {
            opgeslagen = false;
            if (fout)
                *fout = lid.lastError();
        }
        // Filled after the repair, so the row shows the coordinate with its point.
        rijVullen(tabel, r, lid);
        ++r;
        lid.moveNext();
    }
    // Removes the rows that the walk did not need.
    tabel.setRows(r);
    tabel.setRedraw(true);
    tabel.setCurrent(tabel.rows() > 1 ? 1 : 0, NPOlidnr);
    tabel.sort(NPOlidnr, SortOrder::Ascending);
    if (!opgeslagen)
        return false;   // the batch is rolled back
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return false;
    }
    return true;
}

bool heeftHokringen(RecordStore &hok, const QString &nummer)
{
    if (nummer.trimmed().isEmpty() || !hok.isOpen())
        return false;
    hok.setIndex(QStringLiteral("Lid"));
    return hok.seek(nummer.trimmed()) == 0;
}

int hokringenVerhuizen(RecordStore &hok, const QString &oud, const QString &nieuw, QString *fout)
{
    StoreBatch batch;   // bulk work: one commit at the end
    const QString van = oud.trimmed();
    // With nothing to move, the empty batch is still closed, and 0 means no rings moved rather
    // than a failure.
    if (van.isEmpty() || !hok.isOpen())
        return batch.commit() ? 0 : -1;
    hok.setIndex(QStringLiteral("Lid"));
    int verhuisd = 0;
    // Each update takes the ring out of the old number's range; the bound
    // stops a store that refuses the update from looping for ever.
    const int grens = hok.recordCount() + 1;
    // Searches anew instead of moving on, since the update has taken the current record away from
    // the old number.
    while (verhuisd < grens && hok.seek(van) == 0) {
        const QString ring = hok.text(QStringLiteral("Ringnummer")).trimmed();
        // The ring's key is the new member number plus the last three characters of the ring:
        // 25630012 and a ring ending in 417 give 25630012417.
        hok.setField(QStringLiteral("Sleutel"), nieuw + ring.right(3));
        hok.setField(QStringLiteral("Lid"), nieuw);
        if (!hok.update()) {
            if (fout)
                *fout = hok.lastError();
            return -1;   // the batch is rolled back
        }
        ++verhuisd;
    }
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return -1;
    }
    return verhuisd;
}

// Returns the key of another member with this number, or an empty text when the number is free.
QString lidnummerInGebruik(RecordStore &lid, const QString &nummer, const QString &eigenKey)
{
    const QString nr = nummer.trimmed();
    if (nr.isEmpty())
        return QString();
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(nr) != 0)
        return QString();
    // Several records may carry the number, so the walk passes over the member's own record and
    // looks at the next one.
    while (!lid.eof() && lid.text(QStringLiteral("NPO-lidnr")).trimmed() == nr) {
        const QString key = lid.field(kPkeyVeld).toString().trimmed();
        if (key != eigenKey.trimmed())
            return key;
        lid.moveNext();
    }
    return QString();
}

bool rijTonen(Grid &tabel, int r, RecordStore &lid)
{
    if (!zoekLid(lid, sleutelVanRij(tabel, r)))
        return false;
    // Overwrites the whole row, so typed text that was not yet written is lost.
    rijVullen(tabel, r, lid);
    return true;
}

bool geldigeLidcoordinaat(const QString &tekst, int kolom)
{
    return getypteCoordinaat(tekst, kolom == GPSNoord ? 90 : 99, true).has_value();
}

bool rijSchrijven(Grid &tabel, int r, RecordStore &lid)
{
    if (!zoekLid(lid, sleutelVanRij(tabel, r)))
        return false;
    const int hoogste = std::min(lid.fieldCount(), tabel.cols() - 1);
    // Starts at 1 so that the key, by which the record was just found, is not written.
    for (int i = 1; i <= hoogste; ++i) {
        const QString cel = tabel.textMatrix(r, i);
        if (i == NPOlidnr) {
            // A number of the wrong length stays in its cell until corrected,
            // but the record keeps the number it had.
            if (geldigLidnummer(cel))
                lid.setField(i, cel.trimmed());
        } else if (i == GPSNoord || i == GPSOost || i == Kombinatie) {
            // Zero, empty and unreadable text all become one blank. The cell is changed first and
            // then stored, so screen and record agree.
            if (values::Val(cel) == 0)
                tabel.setTextMatrix(r, i, QStringLiteral(" "));
            lid.setField(i, tabel.textMatrix(r, i));
        } else if (isVinkveld(i)) {
            lid.setField(i, int(tabel.cellChecked(r, i)));
        } else if (i == GebDatum) {
            const QDate d = values::parseDate(cel.trimmed());
            // Text that cannot be read as a date leaves the stored birth date alone.
            if (d.isValid())
                lid.setField(i, QDateTime(d, QTime(0, 0)));
        } else if (i == NPOvernr) {
            // The club follows from the member number, 25630012 giving 2563, and replaces whatever
            // was typed in this column.
            const QString nr = lid.text(QStringLiteral("NPO-lidnr")).trimmed();
            if (nr.size() == 8) {
                lid.setField(i, verenigingVanLid(nr));
                tabel.setTextMatrix(r, i, verenigingVanLid(nr));
            }
        } else {
            const QString t = cel.trimmed();
            // An empty cell is stored as a single blank.
            lid.setField(i, t.isEmpty() ? QStringLiteral(" ") : t);
        }
    }
    return lid.update();
}

bool geheelGetal(const QString &tekst)
{
    // Tells "0" or "000" from text such as "abc", since all of these have the value 0. Empty text
    // is not a number here.
    const QString t = tekst.trimmed();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// Handles a cell after editing: the column's own checks come first, then the whole row is written.
// `bewerklidnr` is the member number from before the edit. A rejected value returns before the row
// is written, so the caller can act on the result while the record keeps its old content.
Bewerking naBewerking(Grid &tabel, int r, int c, const QString &bewerklidnr, RecordStore &lid,
                      RecordStore &hok, const LidVragen &vragen, QString *fout)
{
    const QString tekst = tabel.textMatrix(r, c).trimmed();
    if (c == NPOlidnr) {
        if (tekst.isEmpty())
            return Bewerking::NietGeschreven;
        if (!geldigLidnummer(tekst))
            return Bewerking::LengteFout;
        const QString oud = bewerklidnr.trimmed();
        // Confirming the same number skips both the search for a double and the move of the rings.
        if (tekst != oud) {
            // Two members with one number would mix their rings and results:
            // the change is refused and the cell shows the old number again.
            if (!lidnummerInGebruik(lid, tekst, sleutelVanRij(tabel, r)).isEmpty()) {
                tabel.setTextMatrix(r, c, bewerklidnr);
                return Bewerking::NummerBezet;
            }
            // The question is put only when the old number has rings and a callback was supplied.
            // Answering no leaves the rings where they are, and the new number is still written.
            if (heeftHokringen(hok, oud) && vragen.hokringenBijwerken && vragen.hokringenBijwerken()
                && hokringenVerhuizen(hok, oud, tekst, fout) < 0)
                return Bewerking::Mislukt;
        }
    } else if (c == Naam || c == Woonplaats) {
        if (tekst.isEmpty())
            return Bewerking::NietGeschreven;
        // The short code depends on both cells, so it is rebuilt when either changes, provided
        // that both are filled.
        const QString naam = tabel.textMatrix(r, Naam).trimmed();
        const QString plaats = tabel.textMatrix(r, Woonplaats).trimmed();
        if (!naam.isEmpty() && !plaats.isEmpty())
            tabel.setTextMatrix(r, NaamPlaats, naamPlaats(naam, plaats));
    } else if (c == GPSNoord || c == GPSOost) {
        if (!geldigeLidcoordinaat(tekst, c))
            return Bewerking::GeenCoordinaat;
        QString t = tekst;
        const int komma = t.indexOf(QLatin1Char(','));
        if (komma >= 0)
            t[komma] = QLatin1Char('.');
        // "5,25" is kept as "5.25", and an emptied cell becomes a blank, the form rijSchrijven
        // stores for no coordinate.
        tabel.setTextMatrix(r, c, t.isEmpty() ? QStringLiteral(" ") : t);
    } else if (c == Kombinatie) {
        // 0 stands for no combination and is kept as a blank; text that is
        // no number at all would go the same way without a word.
        if (!tekst.isEmpty() && values::Val(tekst) == 0 && !geheelGetal(tekst))
            return Bewerking::GeenNummer;
    }
    // Done before the row is written, so the store receives the capitals that the cell shows.
    tabel.setTextMatrix(r, c, tabel.textMatrix(r, c).toUpper());
    // rijSchrijven returns false both for a missing record and for a failed update. Searching here
    // first keeps the two apart: without a record nothing is written, and Mislukt is left for a
    // real failure.
    if (!zoekLid(lid, sleutelVanRij(tabel, r)))
        return Bewerking::NietGeschreven;
    if (!rijSchrijven(tabel, r, lid)) {
        if (fout)
            *fout = lid.lastError();
        return Bewerking::Mislukt;
    }
    return Bewerking::Geschreven;
}

int volgendeKolom(const Grid &tabel, int c)
{
    const int laatste = tabel.cols() - 1;
    // In the last column the cursor stays where it is.
    if (c >= laatste)
        return c;
    int n = c + 1;
    // Steps over one hidden column, unless that is the last one.
    if (tabel.colHidden(n) && n < laatste)
        ++n;
    return n;
}

int lidToevoegen(Grid &tabel, RecordStore &lid)
{
    const int r = tabel.rows();
    tabel.setRows(r + 1);
    lid.addNew();
    // The row was added before the record; when the store refuses, it is taken away again so that
    // no row without a record remains.
    if (!lid.update()) {
        tabel.setRows(r);
        return -1;
    }
    // The key must be in the row at once, because later edits find the new record through it.
    tabel.setTextMatrix(r, Pkey, lid.field(kPkeyVeld).toString());
    tabel.setCurrent(r, NPOlidnr);
    return r;
}

bool lidVerwijderen(Grid &tabel, int r, RecordStore &lid)
{
    // A row without a record is removed from the table alone. When the store refuses the deletion,
    // the row stays.
    if (zoekLid(lid, sleutelVanRij(tabel, r)) && !lid.deleteRecord())
        return false;
    if (r >= tabel.fixedRows() && tabel.rows() > 1)
        tabel.removeItem(r);
    return true;
}

void alleenVereniging(Grid &tabel, bool aan, const QString &club)
{
    const QString eigen = club.trimmed();
    // Hides rows without removing them, so with `aan` false they all come back.
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r)
        tabel.setRowHidden(r, aan && tabel.textMatrix(r, NPOvernr).trimmed() != eigen);
}

// Works out what a clean-up would remove and changes nothing.
Opschoning ledenOpschonenPlannen(const Grid &tabel, const QString &teBewaren)
{
    Opschoning o;
    o.verenigingen = genoemdeVerenigingen(teBewaren);
    QSet<QString> bekend;
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r)
        bekend.insert(tabel.textMatrix(r, NPOvernr).trimmed());
    for (const QString &v : std::as_const(o.verenigingen))
        if (!bekend.contains(v))
            o.onbekend.append(v);
    // One club number that is not in the table stops the plan with no rows, so a typing error
    // cannot lead to deletions.
    if (!o.onbekend.isEmpty() || o.verenigingen.isEmpty())
        return o;
    const QString bewaren = teBewaren.trimmed();
    // Uses the same substring test as ledenOpschonen, so the plan names the rows that the clean-up
    // goes for.
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r)
        if (!bewaren.contains(tabel.textMatrix(r, NPOvernr).trimmed()) && !sleutelVanRij(tabel, r).isEmpty())
            o.rijen.append(r);
    return o;
}

int ledenOpschonen(Grid &tabel, RecordStore &lid, const QString &teBewaren, QString *fout)
{
    StoreBatch batch;   // bulk work: one commit at the end
    const QString bewaren = teBewaren.trimmed();
    // Without this stop an empty answer would keep no club at all.
    if (bewaren.isEmpty())
        return batch.commit() ? 0 : -1;
    int weg = 0;
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r) {
        // A plain substring test: "2466/2573" keeps 2466, 2573 and any club
        // whose number occurs in that text; a member without club stays.
        if (bewaren.contains(tabel.textMatrix(r, NPOvernr).trimmed()))
            continue;
        // Rows without a record are not counted. The table itself keeps its rows; this function
        // deletes from the store alone.
        if (!zoekLid(lid, sleutelVanRij(tabel, r)))
            continue;
        if (!lid.deleteRecord()) {
            if (fout)
                *fout = lid.lastError();
            return -1;   // the batch is rolled back
        }
        ++weg;
    }
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return -1;
    }
    return weg;
}

QList<Naamwijziging> naamNotatiePlannen(const Grid &tabel, int keuze, int *zonderAchternaam)
{
    QList<Naamwijziging> w;
    int zonder = 0;
    // Choice 1 puts the surname first, choice 2 the first name. Any other choice gives an empty
    // plan.
    if (keuze == 1 || keuze == 2) {
        for (int r = tabel.fixedRows(); r < tabel.rows(); ++r) {
            const QString voor = tabel.textMatrix(r, Voornaam).trimmed();
            const QString tussen = tabel.textMatrix(r, Tussenv).trimmed();
            const QString achter = tabel.textMatrix(r, Achternaam).trimmed();
            // Without the surname the parts say less than the name does.
            if (achter.isEmpty()) {
                ++zonder;
                continue;
            }
            QString naam = keuze == 1 ? achter + ' ' + voor + ' ' + tussen : voor + ' ' + tussen + ' ' + achter;
            // An empty middle part leaves two blanks between the names, or one at the end with the
            // surname first. Both are cleared here.
            naam = naam.trimmed().replace(QStringLiteral("  "), QStringLiteral(" "));
            // Names that already read this way stay out of the plan, so their records are not
            // updated.
            if (naam != tabel.textMatrix(r, Naam).trimmed())
                w.append({r, naam});
        }
    }
    if (zonderAchternaam)
        *zonderAchternaam = zonder;
    return w;
}

// The row numbers come from naamNotatiePlannen, so the table must not be sorted or shortened
// between planning and changing.
bool naamNotatieWijzigen(Grid &tabel, RecordStore &lid, const QList<Naamwijziging> &wijzigingen, QString *fout)
{
    StoreBatch batch;   // bulk work: one commit at the end
    bool gelukt = true;
    for (const Naamwijziging &w : wijzigingen) {
        if (!zoekLid(lid, sleutelVanRij(tabel, w.rij)))
            continue;
        lid.setField(Naam, w.naam);
        if (!lid.update()) {
            if (fout)
                *fout = lid.lastError();
            gelukt = false;
            break;   // the batch is rolled back
        }
    }
    if (gelukt && !batch.commit()) {
        if (fout)
            *fout = batch.error();
        gelukt = false;
    }
    if (!gelukt)
        return false;
    // The cells follow after the commit, so a batch that is rolled back leaves the table showing
    // the stored names. Rows without a record are passed over, as in the first round.
    for (const Naamwijziging &w : wijzigingen)
        if (zoekLid(lid, sleutelVanRij(tabel, w.rij)))
            tabel.setTextMatrix(w.rij, Naam, w.naam);
    return true;
}

int fondAanvinken(RecordStore &lid, QString *fout)
{
    StoreBatch batch;   // bulk work: one commit at the end
    int n = 0;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    // The highest field number is tested first, because a store may have fewer fields than Midfond
    // needs.
    const bool midfond = lid.fieldCount() >= Midfond;
    while (!lid.eof()) {
        lid.setField(Fond, 1);
        if (midfond)
            lid.setField(Midfond, 1);
        if (!lid.update()) {
            if (fout)
                *fout = lid.lastError();
            return -1;   // the batch is rolled back
        }
        ++n;
        lid.moveNext();
    }
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return -1;
    }
    return n;
}

bool ledenmailSchrijven(const Grid &tabel, const QString &pad)
{
    QStringList regels;
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r) {
        const QString mail = tabel.textMatrix(r, Email).trimmed();
        if (mail.isEmpty())
            continue;
        regels << mail + QStringLiteral(", ") + tabel.textMatrix(r, Naam).trimmed()
                      + QStringLiteral(", ") + tabel.textMatrix(r, NPOlidnr).trimmed();
    }
    // Creates the folder first, since writing needs it to exist.
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return saveLines(pad, regels);
}

// Saves the table with the stored member numbers. A typed number that differs from its record, for
// example one of the wrong length, is set aside, replaced during saving and put back afterwards.
bool ledenlijstOpslaan(Grid &tabel, RecordStore &lid, const QString &pad)
{
    QList<QPair<int, QString>> getypt;
    for (int r = tabel.fixedRows(); r < tabel.rows(); ++r) {
        const QString cel = tabel.textMatrix(r, NPOlidnr);
        if (!zoekLid(lid, sleutelVanRij(tabel, r)))
            continue;
        const QString opgeslagen = lid.field(NPOlidnr).toString().trimmed();
        if (cel.trimmed() == opgeslagen)
            continue;
        getypt.append({r, cel});
        tabel.setTextMatrix(r, NPOlidnr, opgeslagen);
    }
    const bool gelukt = tabel.saveGrid(pad, GridSave::WithLayout);
    // Runs after a failed save as well, so the typed text is not lost.
    for (const auto &[r, cel] : std::as_const(getypt))
        tabel.setTextMatrix(r, NPOlidnr, cel);
    return gelukt;
}

bool ledenlijstMaken(RecordStore &lid, const QString &pad, QString *fout)
{
    // Read only: the list shows the store as it is.
    Grid tabel;
    // Builds a table of its own, so the one on screen keeps its order and its unsaved text.
    ledentabelOpmaken(tabel, lid);
    lid.setIndex(kPkeyVeld);
    int r = 1;
    for (lid.moveFirst(); !lid.eof(); lid.moveNext()) {
        if (r >= tabel.rows())
            tabel.setRows(r + 1);
        rijVullen(tabel, r++, lid);
    }
    tabel.setRows(r);
    // The walk went in key order; the saved list is in order of member number.
    tabel.sort(NPOlidnr, SortOrder::Ascending);
    if (tabel.saveGrid(pad, GridSave::WithLayout))
        return true;
    if (fout)
        *fout = QDir::toNativeSeparators(pad) + QStringLiteral(": het bestand kan niet worden geschreven.");
    return false;
}

} // namespace qor::members
