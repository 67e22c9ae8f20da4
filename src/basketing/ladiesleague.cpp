/*
 * Signs pigeons for named ladies and sets the sheet's stake to their number. A ring leads through
 * the ring table to a name; ladiesRingGetypt does this for one row in the tables alone,
 * ladiesMarkeren for all rows and their stored records. Both pass their count to the pool sheet
 * through ladiesInleg. The last functions serve a repair: they list the members, count what is
 * signed and word the result.
 */
#include "basketing/ladiesleague.h"

#include "basketing/poolentry.h"
#include "core/recordstore.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor {

namespace {

constexpr int Ring = 8;
constexpr int Nummer = 26;
constexpr int Naam = 40;

void ladiesInleg(Inkorftabellen &t, int aantal)
{
    Grid &fp = t.flexpoul;
    for (int r = 1; r < fp.rows(); ++r) {
        if (!isLadiesLeague(fp.textMatrix(r, poulestaat::Organisatie)))
            continue;
        // The new stake must be in the cell before the edit handler is called for it.
        fp.setTextMatrix(r, poulestaat::Inleg, QString::number(aantal));
        poulestaatinvoer::bewerkt(t, r, poulestaat::Inleg);
    }
}

} // namespace

int hokringRij(const Grid &flexhok, const QString &ring)
{
    const qint64 n = values::ValInt(ring);
    for (int r = 1; r < flexhok.rows(); ++r)
        if (values::ValInt(flexhok.textMatrix(r, 2)) == n)
            return r;
    return -1;
}

void ladiesRingGetypt(Inkorftabellen &t, int r)
{
    Grid &fd = t.flexduif;
    const int h = hokringRij(t.Flexhok, fd.textMatrix(r, Ring));
    if (h < 0)
        return;
    const QString naam = t.Flexhok.textMatrix(h, 6).trimmed();
    // The name goes into the row before the count, so the row counts itself. With ANNA, BEA and a
    // new ANNA the number becomes 2 and the stake 3.
    fd.setTextMatrix(r, Naam, naam);
    if (naam.isEmpty())
        return;
    int zelfde = 0;
    int aantal = 0;
    for (int i = 1; i < fd.rows(); ++i) {
        const QString n = fd.textMatrix(i, Naam).trimmed();
        zelfde += n == naam;
        aantal += !n.isEmpty();
    }
    fd.setTextMatrix(r, Nummer, QString::number(zelfde));
    ladiesInleg(t, aantal);
    if (t.flexpoul.rows() > 1)
        t.flexpoul.setCurrent(1, std::max(t.flexpoul.col(), 0));
}

bool isLadiesLeague(const QString &organisatie)
{
    return organisatie.toUpper().contains(QStringLiteral("LADIES"));
}

// Needs a plaats inside the list. For ANNA, BEA, ANNA the places 0, 1 and 2 give 1, 1 and 2.
int ladiesnummer(const QStringList &namen, int plaats)
{
    int n = 0;
    for (int i = 0; i <= plaats && i < namen.size(); ++i)
        n += namen.at(i) == namen.at(plaats);
    return n;
}

int ladiesMarkeren(Inkorftabellen &t, RecordStore &duif, bool automatisch, QString *fout)
{
    // Keeps the reason of the first failure: a later one does not overwrite it, so fout must come
    // in empty.
    const auto bewaar = [&] {
        if (!duif.update() && fout && fout->isEmpty())
            *fout = duif.lastError();
    };
    Grid &fd = t.flexduif;
    QStringList namen;
    int aantal = 0;
    const QString leeg(20, QLatin1Char(' '));
    if (duif.isOpen())
        duif.setIndex(kPkeyVeld);
    for (int i = 1; i < fd.rows(); ++i) {
        const bool gevonden = duif.isOpen() && duif.seek(fd.textMatrix(i, 0).trimmed()) == 0;
        if (!fd.textMatrix(i, Ring).trimmed().startsWith(QStringLiteral("70"))) {
            // Only the store part needs a record; the cells below are cleared for a row without
            // one too.
            if (gevonden) {
                duif.setField(QStringLiteral("Ladies-L naam"), leeg);
                duif.setField(QStringLiteral("Get(LL)"), 0);
                bewaar();
            }
            fd.setTextMatrix(i, Nummer, QStringLiteral("0"));
            fd.setTextMatrix(i, Naam, leeg);
            continue;
        }
        // Without a stored record a "70" row is neither marked nor counted.
        if (!gevonden)
            continue;
        const int h = hokringRij(t.Flexhok, fd.textMatrix(i, Ring));
        if (h < 0) {
            duif.setField(QStringLiteral("Get(LL)"), 0);
            fd.setTextMatrix(i, Nummer, QStringLiteral("0"));
            bewaar();
            continue;
        }
        const QString naam = t.Flexhok.textMatrix(h, 6).trimmed();
        if (naam.isEmpty())
            continue;
        fd.setTextMatrix(i, Naam, naam);
        duif.setField(QStringLiteral("Ladies-L naam"), naam);
        // The name is added before it is numbered, so its place is the last in the list. Rows
        // skipped above are not in it and take no number.
        namen << naam;
        const int n = automatisch ? ladiesnummer(namen, int(namen.size()) - 1)
                                  : int(values::ValInt(fd.textMatrix(i, Nummer)));
        const int nummer = naam.size() > 1 ? n : 0;
        duif.setField(QStringLiteral("Get(LL)"), nummer);
        fd.setTextMatrix(i, Nummer, QString::number(nummer));
        ++aantal;
        bewaar();
    }
    ladiesInleg(t, aantal);
    fd.setTextMatrix(0, Nummer, QStringLiteral("Get (LL)"));
    fd.setTextMatrix(0, Naam, QStringLiteral("Ladies-L naam"));
    return aantal;
}

QStringList ladiesdeelnemers(RecordStore &vspoule, const QString &code)
{
    QStringList leden;
    if (!vspoule.isOpen())
        return leden;
    vspoule.setIndex(kPkeyVeld);
    // The range runs from the code with 0000 behind it to the code with 9999: code 12 spans 120000
    // to 129999.
    vspoule.setFilter(QStringLiteral("field(\"orglok\")>=\"") + code + QStringLiteral("0000\" and field(\"orglok\")<=\"")
                      + code + QStringLiteral("9999\""));
    for (vspoule.findFirst(); !vspoule.eof(); vspoule.findNext()) {
        const QString lid = vspoule.text(QStringLiteral("Lid")).trimmed();
        if (!lid.isEmpty() && !leden.contains(lid))
            leden << lid;
    }
    // The filter is taken off again so that later searches in this store are not limited to one
    // organisation.
    vspoule.setFilter(QString());
    return leden;
}

int ladiesGetekend(RecordStore &duif, const QStringList &leden)
{
    int n = 0;
    if (!duif.isOpen())
        return n;
    duif.setIndex(QStringLiteral("Lid"));
    for (const QString &lid : leden) {
        if (duif.seek(lid) != 0)
            continue;
        // The index keeps a member's pigeons together, so the walk can stop at the first other
        // number. Store text is trimmed before comparing but lid is not, so the list must hold
        // trimmed numbers, as ladiesdeelnemers makes it.
        for (; !duif.eof() && duif.text(QStringLiteral("Lid")).trimmed() == lid; duif.moveNext())
            if (duif.number(QStringLiteral("Get(LL)")) > 0
                && !duif.text(QStringLiteral("Ladies-L naam")).trimmed().isEmpty())
                ++n;
    }
    return n;
}

QString ladiesReparatieMelding(int gedaan, int getekend, const QString &ontbreekt)
{
    QString t = QStringLiteral("Ladies Leaque gerepareerd: %1 deelnemer(s), %2 getekende duif/duiven.")
                    .arg(gedaan)
                    .arg(getekend);
    if (!ontbreekt.isEmpty())
        t += QStringLiteral("\nLidnr %1 staat niet in de ledenlijst; de reparatie is daar gestopt.").arg(ontbreekt);
    return t;
}

} // namespace qor
