/*
 * Keeps a grid of chips laid on the antenna and checks it against the race's pigeon store. An
 * antenna answer passes through leesControleantwoord to controleLoggen, which files it under a key
 * of chip plus security byte; the basket count, search and merge work on those same rows.
 * controleren joins the store's records to the table by chip and writes its verdicts there, and
 * controleprint lists them. The columns must be laid out first, and sorting moves rows, so a row
 * number does not outlive mandstatus or controleren.
 */
#include "clocks/racecontrole.h"

#include "clocks/primitives.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QColor>

#include <cmath>

namespace qor::clocks {

using namespace controlekolom;

namespace {
QByteArray hexbytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

bool isHex(const QString &t)
{
    for (QChar c : t)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return false;
    return true;
}

// Compares by value, so "0A", "a" and "A" are equal. A text that does not parse as hexadecimal,
// the empty one included, equals nothing.
bool hexGelijk(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const qulonglong x = a.toULongLong(&okA, 16), y = b.toULongLong(&okB, 16);
    return okA && okB && x == y;
}
} // namespace

QByteArray controleProbe()
{
    return hexbytes("6C00A00200000E");
}

QByteArray controleProbeAntwoord()
{
    return hexbytes("3300A0020000D5");
}

QByteArray controleVerzoek()
{
    return hexbytes("6C00B70200052A");
}

// The 13 bytes become 26 hexadecimal digits, two per byte, so digit 14 starts byte 7 counted from
// 0. Bytes 7 to 10 are the chip, byte 11 is the security byte, and the key is both in one piece.
std::optional<Controlelezing> leesControleantwoord(const QByteArray &antwoord)
{
    if (antwoord.size() != 13)
        return std::nullopt;
    const QString hex = QString::fromLatin1(antwoord.toHex().toUpper());
    Controlelezing l;
    l.chip = hex.mid(14, 8);
    l.security = hex.mid(22, 2);
    l.sleutel = hex.mid(14, 10);
    return l;
}

void controletabelOpmaken(Grid &t)
{
    const struct {
        const char *kop;
        int breedte;
    } kolommen[] = {{"NPO-lidnr", 1300}, {"Naam", 2400},    {"Chipring", 1200}, {"Datum / tijd", 1800},
                    {"Mandnr.", 1000},   {"Security", 1000}, {"Zoeken", 1900},   {"Alu. ring", 1300},
                    {"Match", 900},      {"Opmerking", 2100}, {"Snelheid", 1300}, {"IFC", 700},
                    {"Antenne", 1200},   {"Ornik-UDP", 1200}};
    t.setCols(Kolommen);
    if (t.rows() < 1)
        t.setRows(1);
    t.setFixedRows(1);
    t.setFixedCols(0);
    for (int c = 0; c < Kolommen; ++c) {
        t.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        t.setColWidth(c, kolommen[c].breedte);
        t.setColAlignment(c, int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    // Hidden columns still hold data: rows are found by the key, and controleren compares the
    // security byte.
    t.setColHidden(Security, true);
    t.setColHidden(Sleutel, true);
}

QString controlebestand(const QString &programmapad, const QString &code)
{
    return paths::join(programmapad, QStringLiteral("\\vluchten\\") + code + QStringLiteral("_security.grd"));
}

// The key includes the security byte, so the same chip with another one gets a second row. Laid
// down again unchanged, it just takes the new time and basket.
int controleLoggen(Grid &t, const Controlelezing &l, const QString &tijd, const QString &mand)
{
    int r = t.findRow(l.sleutel, Sleutel);
    if (r < 0) {
        r = t.rows();
        t.setRows(r + 1);
    }
    t.setTextMatrix(r, Chip, l.chip);
    t.setTextMatrix(r, Tijd, tijd);
    t.setTextMatrix(r, Mand, mand);
    t.setTextMatrix(r, Security, l.security);
    t.setTextMatrix(r, Sleutel, l.sleutel);
    return r;
}

Mandstatus mandstatus(Grid &t, const QString &mand, int maxduif)
{
    Mandstatus s;
    // Sorting brings one basket's pigeons together, so the count starts at the first match and
    // looks at no more than maxduif rows. With maxduif 30 and 33 pigeons, aantal stops at 30 and
    // vol is true.
    t.sort(Mand);
    int r = -1;
    for (int i = 1; i < t.rows() && r < 0; ++i)
        if (t.textMatrix(i, Mand).compare(mand, Qt::CaseInsensitive) == 0)
            r = i;
    if (r < 0)
        return s;
    for (int j = 0; j < maxduif && r + j < t.rows(); ++j)
        if (t.textMatrix(r + j, Mand).trimmed() == mand.trimmed())
            ++s.aantal;
    s.vol = maxduif > 0 && s.aantal >= maxduif;
    return s;
}

int controleZoeken(const Grid &t, const QString &tekst, QString *gezocht)
{
    QString zoek = tekst.trimmed();
    // Digits alone are read as a decimal chip number and converted. One letter is enough to have
    // the text taken as it stands, and so it is when the conversion yields nothing.
    bool cijfers = !zoek.isEmpty();
    for (QChar c : zoek)
        cijfers = cijfers && c.isDigit();
    if (cijfers) {
        if (const auto hex = grondtal(zoek, 10, 16))
            zoek = *hex;
    }
    if (gezocht)
        *gezocht = zoek;
    if (zoek.isEmpty())
        return -1;
    for (int r = 1; r < t.rows(); ++r) {
        // Ten characters are a whole key. With another length, the first row in table order whose
        // key begins with the text wins.
        const QString sleutel = t.textMatrix(r, Sleutel);
        if (zoek.size() == 10 ? sleutel.compare(zoek, Qt::CaseInsensitive) == 0
                              : sleutel.startsWith(zoek, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

int controleSamenvoegen(Grid &t, const Grid &ander)
{
    int n = 0;
    for (int i = 1; i < ander.rows(); ++i) {
        const QString sleutel = ander.textMatrix(i, Sleutel);
        // Rows without a key have nothing to match on, such as those controleren adds for pigeons
        // that were not basketed.
        if (sleutel.trimmed().isEmpty())
            continue;
        int r = t.findRow(sleutel, Sleutel);
        if (r < 0) {
            r = t.rows();
            t.setRows(r + 1);
        }
        // The check results in the columns after Ring stay those of this table. Up to Ring the
        // other station's cell wins, even when it is empty.
        for (int c = 0; c <= Ring && c < ander.cols(); ++c)
            t.setTextMatrix(r, c, ander.textMatrix(i, c));
        ++n;
    }
    return n;
}

// Old verdicts are wiped first, then each pigeon record is looked up by chip. A row that cannot be
// compared keeps an empty Match. The store's current record moves and ends past the last one.
Controleuitkomst controleren(Grid &t, RecordStore &duif, const std::function<QString(const QString &)> &naam)
{
    Controleuitkomst u;
    const QColor groen(0, 255, 0), rood(255, 0, 0), wit(255, 255, 255);
    t.sort(Chip);
    for (int r = 1; r < t.rows(); ++r) {
        t.setTextMatrix(r, Match, QString());
        t.setTextMatrix(r, Opmerking, QString());
        t.setCellBackColor(r, Match, wit);
    }
    duif.moveFirst();
    for (; !duif.eof(); duif.moveNext()) {
        const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
        const QString chip = duif.text(QStringLiteral("Chipring")).trimmed();
        const QString ornik = duif.text(QStringLiteral("Ornik")).trimmed();
        const QString code = ornik.isEmpty() ? QStringLiteral("XX") : ornik;
        // Rounded before the tests on zero: 0.0004 becomes 0 and counts as not clocked.
        const double snelheid = std::round(duif.field(QStringLiteral("Snelheid")).toDouble() * 1000) / 1000;
        // A chip of zeros, such as "0000", does not count. A text that is not hexadecimal does,
        // but isHex keeps it from getting a row of its own.
        bool geldig = false;
        if (!chip.isEmpty()) {
            bool ok = false;
            const qulonglong w = chip.toULongLong(&ok, 16);
            geldig = !ok || w != 0;
        }
        QString lidnaam = naam ? naam(lid) : QString();
        if (lidnaam.isEmpty())
            lidnaam = QStringLiteral("Niet in ledenbestand");
        int r = geldig ? t.findRow(chip, Chip) : -1;
        if (r < 0 && geldig) {
            for (int i = 1; i < t.rows() && r < 0; ++i)
                if (t.textMatrix(i, Chip).compare(chip, Qt::CaseInsensitive) == 0)
                    r = i;
        }
        const QString snelheidTekst = values::Format(snelheid, QStringLiteral("##0000.000"));
        auto lidgegevens = [&](int rij) {
            t.setTextMatrix(rij, Lidnr, lid);
            t.setTextMatrix(rij, Naam, lidnaam);
            t.setTextMatrix(rij, Ring, duifRingkey(duif));
        };
        if (r < 0) {
            // A clocked pigeon whose chip was never laid on the antenna at
            // basketing is exactly what the control is kept for.
            if (!geldig || snelheid == 0 || !isHex(chip))
                continue;
            // Key and security byte stay unfilled here, as no antenna reading supplied them.
            r = t.rows();
            t.setRows(r + 1);
            t.setTextMatrix(r, Chip, chip.toUpper());
            lidgegevens(r);
            t.setTextMatrix(r, Match, QStringLiteral("Niet OK"));
            t.setTextMatrix(r, Opmerking, QStringLiteral("Niet ingekorfd"));
            t.setTextMatrix(r, Snelheid, snelheidTekst);
            t.setTextMatrix(r, Ifc, duif.text(QStringLiteral("Ver")).trimmed());
            t.setTextMatrix(r, Antenne, duif.text(QStringLiteral("ESA")).trimmed());
            t.setTextMatrix(r, OrnikUdp, ornik);
            t.setCellBackColor(r, Match, rood);
            ++u.nietIngekorfd;
            continue;
        }
        if (geldig) {
            lidgegevens(r);
            t.setTextMatrix(r, Opmerking, QStringLiteral("In UDP bestand"));
            if (snelheid != 0)
                t.setTextMatrix(r, Snelheid, snelheidTekst);
            t.setTextMatrix(r, Ifc, duif.text(QStringLiteral("Ver")).trimmed());
            t.setTextMatrix(r, Antenne, duif.text(QStringLiteral("ESA")).trimmed());
        }
        t.setTextMatrix(r, OrnikUdp, ornik);
        // Without a speed, or with an Ornik code that is empty, XX or 00, the pigeon is not judged
        // and keeps the remark set above. Code "0a" against security byte "0A" gives OK, "0B"
        // gives Niet OK.
        if (geldig && snelheid != 0 && code != QLatin1String("XX") && code != QLatin1String("00")) {
            ++u.gecontroleerd;
            const bool gelijk = hexGelijk(code, t.textMatrix(r, Security));
            lidgegevens(r);
            t.setTextMatrix(r, Match, gelijk ? QStringLiteral("OK") : QStringLiteral("Niet OK"));
            t.setTextMatrix(r, Opmerking, gelijk ? QStringLiteral("Test OK") : QStringLiteral("Ornik-code onjuist"));
            t.setTextMatrix(r, Snelheid, snelheidTekst);
            t.setCellBackColor(r, Match, gelijk ? groen : rood);
            ++(gelijk ? u.ok : u.nietOk);
        }
    }
    return u;
}

QList<QStringList> controleprint(const Grid &t, const QString &code)
{
    QList<QStringList> paginas;
    for (int i = 1; i < t.rows(); ++i) {
        // Rows 1, 61, 121 and so on open a page. Row 1 opens the first, so paginas.last() exists
        // for each row; a table with just its header gives no pages.
        if (i % 60 == 1)
            paginas.append({QString(), QString(), QStringLiteral("wedvlucht: ") + code,
                            QStringLiteral("NPOlidnr  Naam                    chipring  Alu. ring  datum/tijd          "
                                           "mandnr.  Match    Opmerking"),
                            QString(102, QLatin1Char('-')), QString()});
        // The widths equal those of the titles in the heading line with their trailing blanks, 24
        // for Naam for instance, so both must change together.
        const int kolommen[] = {Lidnr, Naam, Chip, Ring, Tijd, Mand, Match, Opmerking};
        const int breedtes[] = {10, 24, 10, 11, 20, 9, 9, 30};
        QString regel;
        for (int k = 0; k < 8; ++k)
            regel += values::padRight(t.textMatrix(i, kolommen[k]), breedtes[k]);
        paginas.last() << regel;
        if (i % 10 == 0)
            paginas.last() << QString();
    }
    return paginas;
}

} // namespace qor::clocks
