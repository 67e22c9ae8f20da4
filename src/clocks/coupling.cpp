/*
 * Keeps the couplings between pigeon rings and chip codes: it shows them in a grid, prints them,
 * takes them over from a Tipes antenna and stores them. An antenna table goes through three steps,
 * the raw answer, a list of checked couplings and then the store, and a failed read stops before
 * the second. Before a chip code is put on a ring, the storing routines take it off the rings that
 * carry it. The routines share the store's active index and current record, and several of them
 * move both, so a caller has to select its record again before it sets fields.
 */
#include "clocks/coupling.h"

#include "clocks/primitives.h"
#include "clocks/racestore.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QColor>

namespace qor::clocks {

// Only the first two characters count, in either case. An empty code passes, so callers that care
// test for it separately.
bool chipgeldig(const QString &chip)
{
    const QString begin = chip.left(2).toUpper();
    return begin != QLatin1String("7A") && begin != QLatin1String("7F") && begin != QLatin1String("14");
}

namespace {
// Strips blanks at the end only; unlike trimmed(), it leaves leading ones in place.
QString zonderSlotblanco(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
} // namespace

int koppeltabelVullen(Grid &flexhok, RecordStore &hok, const QString &lidnr)
{
    using namespace koppelkolom;
    flexhok.setRedraw(false);
    flexhok.setCols(Kolommen);
    // Row 0 is the heading; the rings start at row 1.
    flexhok.setRows(1);
    hok.setIndex(QStringLiteral("Lid"));
    hok.moveFirst();
    if (hok.seek(lidnr) == 0) {
        // Under this index the rings of one member lie together, so the first other member ends
        // the run. The comparison is exact: `lidnr` must have the same blanks as the stored field.
        while (!hok.eof() && hok.text(QStringLiteral("Lid")) == lidnr) {
            const int r = flexhok.rows();
            flexhok.setRows(r + 1);
            flexhok.setTextMatrix(r, Pkey, zonderSlotblanco(hok.text(QStringLiteral("Pkey"))));
            // Drops the member number in front: the key is stored as member number plus the last
            // three digits of the ring.
            flexhok.setTextMatrix(r, Key, zonderSlotblanco(hok.text(QStringLiteral("Sleutel"))).right(3));
            flexhok.setTextMatrix(r, Jaar, hokringJaar(hok));
            flexhok.setTextMatrix(r, Ring, hok.text(QStringLiteral("Ringnummer")));
            flexhok.setTextMatrix(r, Sexe, hok.text(QStringLiteral("M/V")));
            flexhok.setTextMatrix(r, Land, hok.text(QStringLiteral("Land")));
            const QString chip = hok.text(QStringLiteral("Chipring"));
            flexhok.setTextMatrix(r, Chipring, chip);
            flexhok.setTextMatrix(r, Systeem, hok.text(QStringLiteral("Systeem")));
            // Marks the row in the grid only; the store keeps its own system text.
            if (!chip.trimmed().isEmpty() && !chipgeldig(chip)) {
                flexhok.setCellForeColor(r, Chipring, QColor(255, 0, 0));
                flexhok.setCellForeColor(r, Systeem, QColor(255, 0, 0));
                flexhok.setTextMatrix(r, Systeem, QLatin1String(OngeldigeChip));
            }
            hok.moveNext();
        }
    }
    flexhok.setRedraw(true);
    return flexhok.rows() - 1;
}

Koppelantwoord tipeskoppelingen(const QByteArray &antwoord)
{
    Koppelantwoord uit;
    QByteArray rest = antwoord;
    // A remainder of ten bytes or less, such as a lone closing EOT, is dropped without being
    // counted as invalid.
    while (rest.size() > 10) {
        qsizetype p = rest.indexOf(teken::TAB);
        if (p < 0)
            p = rest.indexOf(teken::EOT);
        if (p < 0)
            p = rest.size();
        const QByteArray record = rest.left(p);
        // Skips the separator as well. When none was found this goes past the end and leaves
        // nothing, which ends the loop.
        rest = rest.mid(p + 1);
        // The fields have fixed widths: chip 8, country 2, year 2, ring 8 and sex 1, together 21.
        if (record.size() != 21) {
            ++uit.ongeldig;
            continue;
        }
        TipesKoppeling k;
        k.chip = QString::fromLatin1(record.left(8)).trimmed().toUpper();
        k.land = QString::fromLatin1(record.mid(8, 2)).trimmed();
        k.jaar = QString::fromLatin1(record.mid(10, 2)).trimmed();
        const QString ring = QString::fromLatin1(record.mid(12, 8)).trimmed();
        k.sexe = QString::fromLatin1(record.mid(20, 1)).trimmed();
        qint64 jaar = 0, nummer = 0;
        bool chipOk = k.chip.size() == 8;
        // Each character must be either a digit or a letter A to F; the code was put in capitals
        // above, so small letters are accepted too.
        for (QChar c : k.chip)
            chipOk = chipOk && c.isDigit() != (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!chipOk || k.jaar.size() != 2 || !values::wholeNumber(k.jaar, 0, 99, &jaar)
            || !values::wholeNumber(ring, -99999999, 99999999, &nummer) || nummer == 0) {
            ++uit.ongeldig;
            continue;
        }
        // A minus sign is accepted but not kept, and leading zeros disappear: "-0012345" is stored
        // as "12345".
        k.ring = QString::number(std::abs(nummer));
        if (k.land.isEmpty())
            k.land = QStringLiteral("  ");
        uit.koppelingen << k;
    }
    return uit;
}

// Works through the couplings one by one and stops at the first store error; the result then still
// counts those stored before it.
Koppelopslag koppelingenOpslaan(RecordStore &hok, const QString &lid, const QList<TipesKoppeling> &koppelingen,
                                const Overnamevraag &vraag)
{
    Koppelopslag uit;
    auto fout = [&uit, &hok](const QString &wat) {
        uit.ok = false;
        uit.fout = wat + QStringLiteral(": ") + hok.lastError();
        return uit;
    };
    for (const TipesKoppeling &k : koppelingen) {
        const QString key = ringkey(k.jaar, k.ring);
        // Fills up to seven digits: ring "12345" becomes "0012345".
        const QString ringnummer = values::Format(double(values::ValInt(k.ring)), QStringLiteral("#0000000"));
        hok.setIndex(kPkeyVeld);
        hok.moveFirst();
        const bool gevonden = zoekHokring(hok, key);
        if (gevonden) {
            const QString ander = hok.text(QStringLiteral("Lid")).trimmed();
            // A ring of another member is taken over only if the question is answered with yes;
            // without a question function it is skipped. A ring with no member, or of this member,
            // needs no question.
            if (!ander.isEmpty() && ander != lid.trimmed() && !(vraag && vraag(key, ander))) {
                ++uit.overgeslagen;
                continue;
            }
        }
        // FFFFFFFF is exempt, so several rings can carry it at once.
        if (k.chip.size() == 8 && k.chip != QLatin1String("FFFFFFFF")) {
            if (!chipVrijgeven(hok, k.chip))
                return fout(key);
            // chipVrijgeven has moved the current record, so the ring is looked up again;
            // otherwise the fields below would land on a different one.
            hok.setIndex(kPkeyVeld);
            hok.moveFirst();
            (void)zoekHokring(hok, key);
        }
        // Only a new ring gets these zeros; an existing one keeps its own values.
        if (!gevonden) {
            hok.addNew();
            hok.setField(QStringLiteral("Vaccin"), 0);
            hok.setField(QStringLiteral("Korf"), 0);
        }
        const bool gezet = hok.setField(QStringLiteral("Pkey"), key) && hok.setField(QStringLiteral("Jaar"), k.jaar)
            && hok.setField(QStringLiteral("Ringnummer"), ringnummer) && hok.setField(QStringLiteral("M/V"), k.sexe)
            && hok.setField(QStringLiteral("Land"), k.land) && hok.setField(QStringLiteral("Chipring"), k.chip)
            && hok.setField(QStringLiteral("Sleutel"), lid + k.ring.right(3))
            && hok.setField(QStringLiteral("Lid"), lid)
            && hok.setField(QStringLiteral("Systeem"), QStringLiteral("Tipes2015"));
        if (!gezet || !hok.update()) {
            hok.cancelUpdate();
            return fout(key);
        }
        ++uit.opgeslagen;
    }
    return uit;
}

Koppeltabellezing tipeskoppeltabellezen(Verbinding &v, RecordStore &hok, const QString &lid,
                                        const Overnamevraag &vraag)
{
    v.timeoutsec = 5;
    Koppeltabellezing uit;
    const Lezing l = tipesLezen(v, tipes::KoppeltabelLezen);
    uit.uitkomst = l.uitkomst;
    if (!l.ok())
        return uit;   // a half-read table stores nothing
    const Koppelantwoord a = tipeskoppelingen(l.tekst);
    uit.opslag = koppelingenOpslaan(hok, lid, a.koppelingen, vraag);
    // Filled in afterwards, because the assignment above replaces the whole result.
    uit.opslag.ongeldig = a.ongeldig;
    return uit;
}

// koppeltabelPrint relies on this order: it inserts a blank line after the second and uses the
// last as closing rule.
QStringList koppelprintkop(const QString &lidnr, const QString &naam, const QDateTime &nu)
{
    return {QStringLiteral("KOPPELTABEL van: ") + lidnr.trimmed() + QStringLiteral("; ") + naam.trimmed(),
            QStringLiteral("Printdatum/tijd: ") + values::Format(nu, QStringLiteral("dd-mm-yyyy hh:nn:ss")),
            QStringLiteral("Nat   Jaar-Voetring   M/V     Chipring     Systeem    "), QString(53, QLatin1Char('='))};
}

// The widths follow the heading: the dash stands at position 10, the chip code at 30 and the
// system at 43. An empty sex is replaced by a blank to keep what follows in place.
QString koppelprintregel(const Grid &t, int r)
{
    using namespace koppelkolom;
    const QString sexe = t.textMatrix(r, Sexe).trimmed();
    return values::padRight(t.textMatrix(r, Land), 8)
        + values::Format(double(values::ValInt(t.textMatrix(r, Jaar))), QStringLiteral("00")) + QLatin1Char('-')
        + values::padLeft(values::Format(double(values::ValInt(t.textMatrix(r, Ring))), QStringLiteral("#0000000")), 8)
        + QString(5, QLatin1Char(' ')) + (sexe.isEmpty() ? QStringLiteral(" ") : sexe.left(1))
        + QString(5, QLatin1Char(' ')) + values::padRight(t.textMatrix(r, Chipring).trimmed(), 8)
        + QString(5, QLatin1Char(' ')) + values::padRight(t.textMatrix(r, Systeem), 18);
}

QList<QStringList> koppeltabelPrint(const Grid &t, const QString &lidnr, const QString &naam, const QDateTime &nu,
                                    int nieuweBladzijde)
{
    QStringList kop = koppelprintkop(lidnr, naam, nu);
    kop.insert(2, QString());
    QList<QStringList> paginas{kop};
    for (int r = 1; r < t.rows(); ++r) {
        // With 50, rows 1 to 49 come on the first page and rows 50 to 99 on the second. The lower
        // limit of 1 prevents a division by zero.
        if (r % std::max(nieuweBladzijde, 1) == 0)
            paginas << kop;
        paginas.last() << koppelprintregel(t, r);
    }
    paginas.last() << kop.last();
    return paginas;
}

// Collects the holders first and clears them afterwards, because changing the chip field while
// walking its own index would disturb the walk. `behalve` names a ring that may keep the code. A
// failure stops it with earlier holders already cleared, so a caller who needs all or nothing has
// to open a batch around it.
bool chipVrijgeven(RecordStore &hok, const QString &chip, const QString &behalve)
{
    const QString gezocht = chip.trimmed();
    if (gezocht.isEmpty())
        return true;
    QStringList houders;
    hok.setIndex(QStringLiteral("Chipring"));
    if (hok.seek(gezocht) == 0)
        for (; !hok.eof() && hok.text(QStringLiteral("Chipring")).trimmed() == gezocht; hok.moveNext())
            if (hok.text(QStringLiteral("Pkey")).trimmed() != behalve.trimmed())
                houders << hok.text(QStringLiteral("Pkey"));
    hok.setIndex(kPkeyVeld);
    for (const QString &houder : std::as_const(houders)) {
        if (hok.seek(houder) != 0)
            continue;
        if (!hok.setField(QStringLiteral("Chipring"), QString(8, QLatin1Char(' ')))
            || !hok.setField(QStringLiteral("Systeem"), QString(9, QLatin1Char(' '))) || !hok.update()) {
            hok.cancelUpdate();
            return false;
        }
    }
    return true;
}

// Besides answering, it moves the member store: if the number exists, its record is the current
// one afterwards.
bool lidOntbreekt(RecordStore &lid, const QString &lidnr)
{
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    return lid.seek(lidnr) != 0;
}

// Takes the store's error text first and then drops the pending edit.
QString koppelweigering(RecordStore &s, const QString &wat)
{
    const QString fout = wat + QStringLiteral(": ") + s.lastError();
    s.cancelUpdate();
    return fout;
}

QString hokringweigering(RecordStore &hok, const QString &pkey)
{
    hok.cancelUpdate();
    return storeFout(hok, QStringLiteral("Hokring ") + pkey);
}

// Writes to the current record, so the right ring must be selected or added first, as
// hokringZoekenOfToevoegen does. It stops at the first refused field and leaves the edit pending
// for the caller to drop. Without a country, the stored one stays.
bool hokringKoppelen(RecordStore &hok, const Hokringkoppeling &k)
{
    return hok.setField(QStringLiteral("Jaar"), k.jaar) && hok.setField(QStringLiteral("Ringnummer"), k.ringnummer)
        && hok.setField(QStringLiteral("M/V"), k.sexe) && (!k.land || hok.setField(QStringLiteral("Land"), *k.land))
        && hok.setField(QStringLiteral("Chipring"), k.chip) && hok.setField(QStringLiteral("Sleutel"), k.sleutel)
        && hok.setField(QStringLiteral("Lid"), k.lidnr) && hok.setField(QStringLiteral("Systeem"), k.systeem)
        && hok.update();
}

bool hokringZoekenOfToevoegen(RecordStore &hok, const QString &pkey)
{
    hok.setIndex(kPkeyVeld);
    if (zoekHokring(hok, pkey))
        return true;
    // The new record stays pending: it is stored only once the caller has set the other fields and
    // calls update.
    hok.addNew();
    // Each field is set even when one before it was refused.
    const bool sleutel = hok.setField(kPkeyVeld, pkey);
    const bool vaccin = hok.setField(QStringLiteral("Vaccin"), 0);
    const bool korf = hok.setField(QStringLiteral("Korf"), 0);
    return sleutel && vaccin && korf;
}

Koppelvastlegging koppelingVastleggen(RecordStore &hok, const QString &pkey, const QString &chip, const QString &systeem)
{
    Koppelvastlegging uit;
    // Opened before the first change, so that freeing the old holders and setting the new one
    // belong together. Each early return leaves it uncommitted.
    StoreBatch batch;
    if (!chipVrijgeven(hok, chip, pkey))
        return {false, hok.lastError()};
    // Needed even after chipVrijgeven, which returns for an empty chip code without selecting an
    // index.
    hok.setIndex(kPkeyVeld);
    if (!zoekHokring(hok, pkey))
        return {false, QStringLiteral("hokring ") + pkey + QStringLiteral(" staat niet in de hokringentabel")};
    if (!hok.setField(QStringLiteral("Chipring"), chip) || !hok.setField(QStringLiteral("Systeem"), systeem)
        || !hok.update()) {
        uit = {false, hok.lastError()};
        hok.cancelUpdate();
        return uit;
    }
    if (!batch.commit())
        uit = {false, batch.error()};
    return uit;
}

} // namespace qor::clocks
