/*
 * Copies the club store into an editable grid and back, and builds the text of the club details
 * print. Grid columns follow the field numbers of the record, and column 0 keeps the record key,
 * by which a row finds its record again after sorting. Changing or adding a row ends by reading
 * the stored fields back into it. The details text joins the current club record with two walks
 * over the shared member store, so both stores must be open and the right club current.
 */
#include "members/verenigingentabel.h"

#include "core/kix.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::members {

namespace {

// Widths from column 0 on; a column past the end of this list is not given a width.
constexpr int kBreedtes[] = {2500, 1000, 2200, 2000, 2000, 2200, 2200, 1200, 2000,
                             1200, 900,  1200, 2000, 900,  2000, 1000, 2000};

QString links(const QString &s, int n)
{
    return values::padRightWhole(s, n);
}

QString rechts(const QString &s, int n)
{
    return values::padLeftWhole(s, n);
}

QString veld(const RecordStore &r, int i)
{
    return r.field(i).toString().trimmed();
}

// Makes the record with this key current and leaves `ver` on the key index, so the caller loses
// its own index and position. An empty key is refused before the seek; seek() gives 0 for a hit.
bool zoekClub(RecordStore &ver, const QString &key)
{
    if (key.isEmpty())
        return false;
    ver.setIndex(kPkeyVeld);
    return ver.seek(key) == 0;
}

struct Officier {
    bool gevonden = false;
    QString nummer, naam, adres, postcode, woonplaats, telefoon;
};

} // namespace

void verenigingentabelOpmaken(Grid &tabel, const RecordStore &ver)
{
    const int hoogste = ver.fieldCount();
    tabel.setFixedRows(1);
    tabel.setFixedCols(1);
    tabel.setRows(ver.recordCount() + 1);
    // Field numbers run from 0 up to and including fieldCount(), hence one column more than the
    // count. A store with fewer fields still gets 17 columns, one for each width in kBreedtes.
    tabel.setCols(std::max(hoogste + 1, 17));
    tabel.setEditable(true);
    for (int c = 0; c < tabel.cols() && c < int(std::size(kBreedtes)); ++c)
        tabel.setColWidth(c, kBreedtes[c]);
    tabel.setColHidden(VerPkey, true);
    for (int i = 0; i <= hoogste && i < tabel.cols(); ++i) {
        tabel.setTextMatrix(0, i, ver.fieldName(i));
        // A cell takes no more than its field keeps: the screen shows what is stored.
        tabel.setColMaxLength(i, ver.fieldWidth(i));
    }
}

void verenigingentabelVullen(Grid &tabel, RecordStore &ver)
{
    verenigingentabelOpmaken(tabel, ver);
    const int hoogste = std::min(ver.fieldCount(), tabel.cols() - 1);
    ver.setIndex(kPkeyVeld);
    ver.moveFirst();
    // Row 0 is the heading. The walk adds rows when the store yields more records than
    // recordCount() gave, and the setRows(r) after it drops any surplus. With no records r stays
    // 1, and the current row becomes the heading.
    int r = 1;
    while (!ver.eof()) {
        if (r >= tabel.rows())
            tabel.setRows(r + 1);
        for (int i = 0; i <= hoogste; ++i)
            tabel.setTextMatrix(r, i, ver.field(i).toString());
        ++r;
        ver.moveNext();
    }
    tabel.setRows(r);
    tabel.setCurrent(tabel.rows() > 1 ? 1 : 0, Vernr);
    tabel.sort(Vernr, SortOrder::Ascending);
}

bool clubRijSchrijven(Grid &tabel, int r, int c, RecordStore &ver)
{
    tabel.setTextMatrix(r, c, tabel.textMatrix(r, c).toUpper());
    if (!zoekClub(ver, tabel.textMatrix(r, VerPkey).trimmed()))
        return true;
    const int hoogste = std::min(ver.fieldCount(), tabel.cols() - 1);
    // Starts at 1: column 0 holds the key, which ties the row to its record and is not written
    // back.
    for (int i = 1; i <= hoogste; ++i) {
        if (i == Manden)
            ver.setField(i, int(values::Val(tabel.textMatrix(r, i))));
        else
            ver.setField(i, tabel.textMatrix(r, i));
    }
    // After a refused update the cells keep what was typed, because the read-back below is not
    // reached.
    if (!ver.update())
        return false;
    // The row shows what was stored (a number of baskets read as a number,
    // a text cut to its field), not what was typed.
    for (int i = 1; i <= hoogste; ++i)
        tabel.setTextMatrix(r, i, ver.field(i).toString());
    return true;
}

int verenigingToevoegen(Grid &tabel, RecordStore &ver)
{
    // The old row count is the index of the new last row, and also the count to return to when the
    // store refuses the record.
    const int r = tabel.rows();
    tabel.setRows(r + 1);
    ver.addNew();
    // The key comes from the record that addNew() began. Without it in column 0, later edits and a
    // delete of this row would not find their record.
    tabel.setTextMatrix(r, VerPkey, ver.field(kPkeyVeld).toString());
    const int hoogste = std::min(ver.fieldCount(), tabel.cols() - 1);
    for (int i = 1; i <= hoogste; ++i) {
        if (i == Manden)
            ver.setField(i, 0);
        else
            ver.setField(i, tabel.textMatrix(r, i));
    }
    if (!ver.update()) {
        tabel.setRows(r);
        return -1;
    }
    // The new row shows the record as stored (no baskets: 0).
    for (int i = 1; i <= hoogste; ++i)
        tabel.setTextMatrix(r, i, ver.field(i).toString());
    tabel.setCurrent(r, Vernr);
    return r;
}

bool verenigingVerwijderen(Grid &tabel, int r, RecordStore &ver)
{
    // The record goes before the row, so a refused delete leaves the row standing. A row without a
    // record skips the delete and is just taken out of the table.
    if (zoekClub(ver, tabel.textMatrix(r, VerPkey).trimmed()) && !ver.deleteRecord())
        return false;
    if (r >= tabel.fixedRows() && r < tabel.rows())
        tabel.removeItem(r);
    return true;
}

// Walks the whole member store and leaves it at its end, on the member-number index. The first
// four characters are the club, the next four the member part: for club 0123, "01230045" counts as
// a member (45) and "01239001" as a combination (9001).
ClubTelling clubTellen(RecordStore &lid, const QString &vernr)
{
    ClubTelling t;
    const QString club = vernr.trimmed();
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    while (!lid.eof()) {
        const QString nr = lid.field(NPOlidnr).toString().trimmed();
        // A number of four characters or fewer has no member part and is not counted.
        if (nr.left(4) == club && nr.size() >= 5) {
            if (values::Val(nr.mid(4, 4)) < 9000)
                ++t.leden;
            else
                ++t.combinaties;
            // Members and combinations both count here; a coordinate that reads as 0 leaves the
            // loft out.
            if (values::ValComma(lid.field(GPSNoord).toString()) > 0
                && values::ValComma(lid.field(GPSOost).toString()) > 0)
                ++t.spelendeHokken;
        }
        lid.moveNext();
    }
    return t;
}

// Moves the shared member store. The `omlaag` values add up to 15 line heights: 7 for the club, 4
// for the officers and 4 for the counts and the closing lines. The details print puts a fixed
// number of blocks on a page, so an extra line here changes what fits.
QVector<DetailRegel> clubBlok(const RecordStore &ver)
{
    RecordStore &lid = shared().lid;
    QVector<DetailRegel> blok;
    const QString club = veld(ver, Vernr);
    blok.append({1, QStringLiteral("   NPO-NUMMER: ") + links(club, 20) + veld(ver, NaamVereniging)
                        + QStringLiteral("  ") + links(veld(ver, Plaatsnaam), 33)});
    blok.append({2, QStringLiteral("  INZETLOKAAL: ") + links(veld(ver, NaamLokaal), 34)
                        + links(veld(ver, AdresLokaal), 26) + rechts(veld(ver, PostcodeLok), 12)
                        + QStringLiteral("  ") + links(veld(ver, PlaatsnaamLokaal), 27)});
    blok.append({1, QStringLiteral("  BANK/GIRONR: ") + links(veld(ver, BankGironr), 30)
                        + QStringLiteral("       Tel: ") + links(veld(ver, TelLokaal), 27)
                        + QStringLiteral("AANTAL VERZENDMANDEN: ")
                        + links(QString::number(ver.field(Manden).toInt()), 30)});
    blok.append({2, QStringLiteral("KLEUR LOSSING: ") + links(veld(ver, Loskleur), 30)
                        + QStringLiteral("  DISTRICT: ") + links(veld(ver, District), 37)
                        + QStringLiteral(" SAMENSPEL: ") + links(veld(ver, VerSamenspel), 30)});
    // The line above ends with a line feed of its own.
    blok.append({1, QString()});

    // Officers: the last member in number order holding the office wins.
    Officier voorzitter, secretaris, penningmeester, ringenadm;
    const ClubTelling telling = clubTellen(lid, club);
    // clubTellen() left the store at its end, so this walk has to start again at the first member.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    while (!lid.eof()) {
        const QString nr = veld(lid, NPOlidnr);
        if (nr.left(4) == club) {
            Officier o{true, nr, naamopuitslag().trimmed(), veld(lid, Adres), veld(lid, Postcode),
                       veld(lid, Woonplaats), veld(lid, Telefoon)};
            // Four separate tests, since one member can hold several offices.
            if (lid.field(Vo).toInt() == 1)
                voorzitter = o;
            if (lid.field(Se).toInt() == 1)
                secretaris = o;
            if (lid.field(Pe).toInt() == 1)
                penningmeester = o;
            if (lid.field(Ri).toInt() == 1)
                ringenadm = o;
        }
        lid.moveNext();
    }
    const std::pair<QString, const Officier *> officieren[] = {
        {QStringLiteral("    VOORZITTER: "), &voorzitter},
        {QStringLiteral("    SECRETARIS: "), &secretaris},
        {QStringLiteral("PENNINGMEESTER: "), &penningmeester},
        {QStringLiteral("  RINGENADMIN.: "), &ringenadm},
    };
    for (const auto &[label, o] : officieren) {
        QString regel = label;
        // An office nobody holds still prints its label, which keeps the block the same height for
        // every club.
        if (o->gevonden)
            regel += links(o->nummer, 26) + links(o->naam, 20) + links(o->adres, 22)
                     + rechts(o->postcode, 8) + QStringLiteral("  ") + links(o->woonplaats, 21)
                     + rechts(o->telefoon, 12);
        blok.append({1, regel});
    }
    blok.append({2, QStringLiteral("  AANTAL LEDEN: ") + QString::number(telling.leden)
                        + QStringLiteral("                    AANTAL COMBINATIES: ")
                        + QString::number(telling.combinaties)
                        + QStringLiteral("                    AANTAL SPELENDE HOKKEN: ")
                        + QString::number(telling.spelendeHokken)});
    blok.append({1, QString(110, QLatin1Char('-'))});
    blok.append({1, QString()});
    return blok;
}

QString printdatumRegel(const QDateTime &nu)
{
    // In this format `mmm` is the month and `nn` the minutes.
    return QStringLiteral("PRINTDATUM/TIJD: ")
           + values::Format(nu, QStringLiteral("dd-mmm-yyyy hh:nn:ss")) + QStringLiteral(" uur");
}

} // namespace qor::members
