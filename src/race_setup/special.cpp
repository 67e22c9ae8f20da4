#include "race_setup/special.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "race_setup/distance.h"

#include <QDir>
#include <QRegularExpression>

namespace qor::special {

namespace {

constexpr int kRayon = 7;
constexpr int kSamenspel = 8;
constexpr int kZone = 21;

QString pad(const char *naam)
{
    return paths::join(globals().programmapad, QString::fromLatin1(naam));
}

void koppen(Grid &g, const QStringList &koppen, const QList<int> &breedtes, int uitlijning)
{
    if (g.rows() < 1)
        g.setRows(1);
    g.setCols(std::max(g.cols(), int(koppen.size())));
    g.setFixedRows(1);
    g.setFixedCols(0);
    for (int c = 0; c < koppen.size(); ++c) {
        g.setTextMatrix(0, c, koppen.at(c));
        if (c < breedtes.size())
            g.setColWidth(c, breedtes.at(c));
        g.setColAlignment(c, uitlijning);
    }
    g.setEditable(true);
}

} // namespace

QString prijzenbestand() { return pad("\\QXprijzen.grd"); }
QString ringenbestand() { return pad("\\QXringen.grd"); }
QString gratisbestand() { return pad("\\QXgratis.grd"); }

void opmaken(Grid &prijzen, Grid &ringen, Grid &gratis)
{
    const int rechts = Qt::AlignRight | Qt::AlignVCenter;
    koppen(prijzen, {QStringLiteral("Aantal"), QStringLiteral("Bedrag"), QStringLiteral("Aantal X bedrag")},
           {800, 1000, 2000}, rechts);
    // A prize is read as a secretary types it ("1.250,00" is 1250.00).
    prijzen.setColDataType(1, ColType::Money);
    prijzen.setColDataType(2, ColType::Money);
    koppen(ringen, {QStringLiteral("Jaar"), QStringLiteral("start serie"), QStringLiteral("einde serie"), QString(),
                    QString()},
           {800, 1500, 1500}, rechts);
    ringen.setColHidden(3, true);
    ringen.setColHidden(4, true);
    // A year cell takes a year (two digits, or four), not a ring number.
    ringen.setColEditMask(0, QStringLiteral("9999"));
    koppen(gratis, {QStringLiteral("Gratis Midfond prijs")}, {3800}, Qt::AlignLeft | Qt::AlignVCenter);
}

void prijsbewerkt(Grid &prijzen, int row, int col)
{
    // A changed count changes the product as much as a changed amount.
    if (col < 0 || col > 1 || row < 1 || row >= prijzen.rows())
        return;
    if (prijzen.textMatrix(row, 0).trimmed().isEmpty() && prijzen.textMatrix(row, 1).trimmed().isEmpty())
        return;
    const qint64 aantal = values::ValInt(prijzen.textMatrix(row, 0));
    prijzen.setTextMatrix(row, 2, values::CStr(double(aantal * values::centen(prijzen.textMatrix(row, 1))) / 100.0));
}

void seriebewerkt(Grid &ringen, int row, int col)
{
    if (col < 0 || col > 2 || row < 1 || row >= ringen.rows())
        return;
    // Both keys follow the row's visible cells: a year typed after the
    // numbers, or changed later, changes the keys too.
    if (ringen.cols() < 5)
        ringen.setCols(5);
    // A series typed from its high end is the same series: it is kept low
    // to high, as the results compare it.
    const QString van = ringen.textMatrix(row, 1).trimmed(), tot = ringen.textMatrix(row, 2).trimmed();
    if (!van.isEmpty() && !tot.isEmpty() && values::IsNumeric(van) && values::IsNumeric(tot)
        && values::Val(van) > values::Val(tot)) {
        ringen.setTextMatrix(row, 1, tot);
        ringen.setTextMatrix(row, 2, van);
    }
    const QString jaar = ringen.textMatrix(row, 0);
    for (int c : {1, 2})
        ringen.setTextMatrix(row, c + 2, goudenRingsleutel(jaar, ringen.textMatrix(row, c)));
}

void seriesleutelsZetten(Grid &ringen)
{
    for (int r = 1; r < ringen.rows(); ++r)
        seriebewerkt(ringen, r, 0);
}

QString goudenRingsleutel(const QString &jaar, const QString &nummer)
{
    static const QRegularExpression getal(QStringLiteral("^\\d{1,9}$"));
    const QString j = jaar.trimmed(), n = nummer.trimmed();
    if (!getal.match(j).hasMatch() || !getal.match(n).hasMatch())
        return QString();
    return ringkey(int(j.toLongLong() % 100), n.toLongLong());
}

bool goudenRing(const QString &sleutel, int &jaar, qint64 &nummer)
{
    return leesRingkey(sleutel, jaar, nummer);
}

QString zonecode(const QString &tekst)
{
    QString c = tekst.trimmed().toUpper();
    if (c.isEmpty())
        return QStringLiteral("  ");
    if (c.size() == 1)
        return QLatin1Char(' ') + c;
    return c;
}

Uitkomst zonewijzigen(const QString &vereniging, const QString &code)
{
    const QString nummer = vereniging.trimmed();
    const QString zone = zonecode(code);
    RecordStore &lid = shared().lid;
    StoreBatch batch;   // bulk work: one commit at the end
    if (nummer.size() > 3) {
        if (nummer.size() != 4)
            return Uitkomst::NummerFout;
        lid.setIndex(QStringLiteral("NPO-vernr"));
        if (lid.seek(nummer) == 0) {
            for (; !lid.eof() && lid.text(QStringLiteral("NPO-vernr")) == nummer; lid.moveNext()) {
                lid.setField(kZone, zone);
                if (!lid.update())
                    return Uitkomst::OpslaanMislukt;   // the batch is rolled back
            }
        }
        return batch.commit() ? Uitkomst::Klaar : Uitkomst::OpslaanMislukt;
    }
    if (nummer.size() == 3) {
        lid.setIndex(lidveld("NPO-lidnr"));
        for (lid.moveFirst(); !lid.eof(); lid.moveNext()) {
            if (lid.text(QStringLiteral("Afd")).trimmed() == nummer) {
                lid.setField(kZone, zone);
                if (!lid.update())
                    return Uitkomst::OpslaanMislukt;   // the batch is rolled back
            }
        }
        return batch.commit() ? Uitkomst::Klaar : Uitkomst::OpslaanMislukt;
    }
    return Uitkomst::Niets;
}

Uitkomst rayonwijzigen(const QString &vereniging, const QString &code)
{
    const QString nummer = vereniging.trimmed();
    if (nummer.size() != 4)
        return Uitkomst::NummerFout;
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return Uitkomst::Niets;
    if (c.size() != 3)
        return Uitkomst::CodeLengte;
    if (!c.startsWith(QLatin1Char('R')) && !c.startsWith(QLatin1Char('S')))
        return Uitkomst::CodeLetter;
    const int veld = c.startsWith(QLatin1Char('R')) ? kRayon : kSamenspel;
    RecordStore &lid = shared().lid;
    StoreBatch batch;   // bulk work: one commit at the end
    lid.setIndex(QStringLiteral("NPO-vernr"));
    if (lid.seek(nummer) == 0) {
        for (; !lid.eof() && lid.text(QStringLiteral("NPO-vernr")) == nummer; lid.moveNext()) {
            lid.setField(veld, c);
            if (!lid.update())
                return Uitkomst::OpslaanMislukt;   // the batch is rolled back
        }
    }
    return batch.commit() ? Uitkomst::Klaar : Uitkomst::OpslaanMislukt;
}

Zoneindeling zoneindeling(double grensMeters)
{
    Zoneindeling uit;
    if (grensMeters <= 0)
        return uit;
    RecordStore &lid = shared().lid;
    if (!lid.isOpen())
        return uit;
    // Every member first, then the distances: vl_afstand moves the store.
    QStringList leden;
    lid.setIndex(lidveld("NPO-lidnr"));
    for (lid.moveFirst(); !lid.eof(); lid.moveNext())
        leden << lid.text(QStringLiteral("NPO-lidnr"));
    QStringList regels;
    StoreBatch batch;   // bulk work: one commit at the end
    for (const QString &nr : leden) {
        lid.setIndex(lidveld("NPO-lidnr"));
        if (lid.seek(nr) != 0)
            continue;
        const bool positie = values::ValComma(lid.text(QStringLiteral("GPS-Noord")))
                                 + values::ValComma(lid.text(QStringLiteral("GPS-Oost")))
                             > 0;
        QString zone;
        if (positie) {
            const QString naam = lid.text(QStringLiteral("Naam")).trimmed();
            const QString plaats = lid.text(QStringLiteral("Woonplaats")).trimmed();
            double afstand = 0;
            vl_afstand(nr, afstand);
            zone = afstand < grensMeters ? QStringLiteral("Z") : QStringLiteral("N");
            regels << values::padRight(nr.trimmed(), 10) + values::padRight(naam, 22) + values::padRight(plaats, 24)
                          + values::padLeft(values::Format(afstand, QStringLiteral("########")), 10)
                          + values::padLeft(zone, 4);
            ++uit.leden;
            lid.setIndex(lidveld("NPO-lidnr"));
            if (lid.seek(nr) != 0)
                continue;
        }
        lid.setField(kZone, zone);
        if (!lid.update()) {
            uit.fout = lid.lastError();
            return uit;   // the batch is rolled back
        }
    }
    if (!batch.commit()) {
        uit.fout = batch.error();
        return uit;
    }
    const QString map = pad("\\output");
    QDir().mkpath(map);
    const QString bestand = paths::join(map, QStringLiteral("Zone-indeling.txt"));
    QString fout;
    if (saveLines(bestand, regels, &fout))
        uit.bestand = bestand;
    else
        uit.fout = bestand + QStringLiteral(": ") + fout;
    return uit;
}

} // namespace qor::special
