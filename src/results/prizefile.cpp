/*
 * Turns prize records into the fixed-length bytes of the prize file and back, and builds, writes
 * and reads that file. Saving a race checks the name, keeps the first version aside, then joins
 * the bytes of the records and hands them to saveFile. Loading cuts the file into slices of
 * PrRecord::Lengte bytes and decodes them one by one, and a single bad number discards the whole
 * file. No field carries a tag or length, so bytes() and uitBytes() must list the same fields in
 * the same order and widths.
 */
#include "results/prizefile.h"

#include "core/globals.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/checkednumber.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace qor {

namespace {

// Appends to a buffer it does not own, so the buffer must outlive it.
class Schrijver {
public:
    explicit Schrijver(QByteArray &b) : m_b(b) {}
    void tekst(const QString &t, int lengte)
    {
        QByteArray bytes = codec::toCp1252(t.left(lengte));
        // The second cut works on bytes after the conversion, so the padding count below cannot go
        // negative: a text of 3 bytes in a field of 8 gets 5 blanks.
        bytes = bytes.left(lengte);
        bytes.append(QByteArray(lengte - bytes.size(), ' '));
        m_b.append(bytes);
    }
    template <typename T>
    void getal(T v)
    {
        // The width on disk is that of the field's C++ type, so changing a type in PrRecord shifts
        // all fields after it.
        char buf[sizeof(T)];
        qToLittleEndian(v, buf);
        m_b.append(buf, sizeof(T));
    }

private:
    QByteArray &m_b;
};

// Reads fields in sequence from bytes it does not own. getal() has no bounds check of its own;
// uitBytes() checks the length before the first read.
class Lezer {
public:
    explicit Lezer(const QByteArray &b) : m_b(b) {}
    QString tekst(int lengte)
    {
        const QString t = codec::fromCp1252(m_b.mid(m_pos, lengte));
        m_pos += lengte;
        return t;
    }
    template <typename T>
    T getal()
    {
        // The position need not be aligned for T: Snelheid, a double, starts at offset 20.
        const T v = qFromLittleEndian<T>(m_b.constData() + m_pos);
        m_pos += int(sizeof(T));
        return v;
    }

private:
    const QByteArray &m_b;
    int m_pos = 0;
};

} // namespace

// The equality operator compares this result, so two records that differ just in characters cut
// off by a field's width count as equal.
QByteArray PrRecord::bytes() const
{
    QByteArray b;
    b.reserve(Lengte);
    Schrijver s(b);
    s.tekst(Centrum, 4);
    s.tekst(Lliefh, 8);
    s.getal(Getekende);
    s.getal(Nogeklokt);
    s.getal(Afstand);
    s.getal(Snelheid);
    s.tekst(Ztijd, 8);
    s.getal(Jaar);
    s.getal(Ring);
    s.getal(Bedrag);
    s.getal(Aantald);
    s.getal(Serie);
    s.tekst(Afd, 3);
    s.tekst(Zone, 2);
    s.getal(PuntenC);
    s.getal(PuntenZ);
    s.getal(PuntenV);
    for (qint16 v : {PrijsC, PrijsZ, PrijsV, AantalC, AantalZ, AantalV, DeelnC, DeelnZ, DeelnV})
        s.getal(v);
    s.tekst(Naam, 32);
    return b;
}

namespace {

// The field of a record whose number no race gives (not finite, or beyond
// what its field can hold), empty when every number is one.
QString veldfout(const PrRecord &r)
{
    // Amounts are printed with nine whole digits; a speed or points beyond
    // these are no result of a race. Whole-number fields are what they are.
    constexpr double maxBedrag = 999999999.99;
    constexpr double maxSnelheid = 100000.0;
    constexpr double maxPunten = 1e9;
    // Receives the checked value, which is not needed here; the first field that fails is the one
    // named.
    double v = 0;
    if (!values::realNumber(r.Snelheid, 0, maxSnelheid, &v))
        return QStringLiteral("Snelheid");
    if (!values::realNumber(r.Bedrag, -maxBedrag, maxBedrag, &v))
        return QStringLiteral("Bedrag");
    if (!values::realNumber(r.Serie, -maxBedrag, maxBedrag, &v))
        return QStringLiteral("Serie");
    const std::pair<const char *, float> punten[] = {{"PuntenC", r.PuntenC}, {"PuntenZ", r.PuntenZ}, {"PuntenV", r.PuntenV}};
    for (const auto &[naam, p] : punten)
        if (!values::realNumber(double(p), -maxPunten, maxPunten, &v))
            return QString::fromLatin1(naam);
    return QString();
}

} // namespace

// On a wrong length r stays untouched. On a bad number r is already filled in completely, and the
// file reader relies on that to name the field.
bool PrRecord::uitBytes(const QByteArray &data, PrRecord &r)
{
    if (data.size() != Lengte)
        return false;
    Lezer l(data);
    r.Centrum = l.tekst(4);
    r.Lliefh = l.tekst(8);
    // The types are spelled out here and must match those of the struct, which bytes() uses
    // implicitly.
    r.Getekende = l.getal<qint16>();
    r.Nogeklokt = l.getal<qint16>();
    r.Afstand = l.getal<qint32>();
    r.Snelheid = l.getal<double>();
    r.Ztijd = l.tekst(8);
    r.Jaar = l.getal<qint16>();
    r.Ring = l.getal<qint32>();
    r.Bedrag = l.getal<double>();
    r.Aantald = l.getal<qint16>();
    r.Serie = l.getal<double>();
    r.Afd = l.tekst(3);
    r.Zone = l.tekst(2);
    r.PuntenC = l.getal<float>();
    r.PuntenZ = l.getal<float>();
    r.PuntenV = l.getal<float>();
    for (qint16 *v : {&r.PrijsC, &r.PrijsZ, &r.PrijsV, &r.AantalC, &r.AantalZ, &r.AantalV, &r.DeelnC, &r.DeelnZ,
                      &r.DeelnV})
        *v = l.getal<qint16>();
    r.Naam = l.tekst(32);
    // A record with a number no race gives is not taken (the reader says which).
    return veldfout(r).isEmpty();
}

QString prijzenbestand(const QString &uitslagnaam, const QString &organisatie, bool oud)
{
    // Result name "A12" and organisation "Noord" give the file name "A12-Noo-pr.new".
    return paths::join(globals().programmapad, QStringLiteral("\\vluchten\\") + uitslagnaam + QLatin1Char('-')
                                                   + organisatie.left(3)
                                                   + (oud ? QStringLiteral("-pr.old") : QStringLiteral("-pr.new")));
}

QString eigenPrijzenbestand(const QString &uitslagnaam, const QString &organisatie)
{
    QString pad = prijzenbestand(uitslagnaam, organisatie);
    // Takes off the four characters of the extension, so the name ends in "-pr" before the new
    // ending is added.
    pad.chop(int(QStringLiteral(".new").size()));
    return pad + QStringLiteral("-eigen-uitslag.new");
}

bool prijzenbestandSchrijven(const QString &uitslagnaam, const QString &organisatie, const QList<PrRecord> &records,
                             QString *fout)
{
    // Checked before a folder is made or a file renamed, so a refused name leaves the disk as it
    // was.
    if (!paths::isSafeFileNamePart(uitslagnaam + QLatin1Char('-') + organisatie.left(3))) {
        if (fout)
            *fout = QStringLiteral("Ongeldige naam voor het prijzenbestand: ") + uitslagnaam;
        return false;
    }
    const QString nieuw = prijzenbestand(uitslagnaam, organisatie);
    const QString oud = prijzenbestand(uitslagnaam, organisatie, true);
    QDir().mkpath(QFileInfo(nieuw).absolutePath());
    // The first run finds neither file, the second moves the first result to "-pr.old", and from
    // the third on "-pr.old" exists and stays, so later runs replace just "-pr.new".
    if (!QFileInfo::exists(oud) && QFileInfo::exists(nieuw))
        QFile::rename(nieuw, oud);
    QByteArray inhoud;
    inhoud.reserve(records.size() * PrRecord::Lengte);
    for (const PrRecord &r : records)
        inhoud.append(r.bytes());
    return saveFile(nieuw, inhoud, fout);
}

Prijzenlezing prijzenbestandLezen(const QString &pad)
{
    Prijzenlezing uit;
    QFile f(paths::existingNoCase(pad));
    if (!f.open(QIODevice::ReadOnly)) {
        uit.melding = QStringLiteral("Geen prijzenbestand gevonden: ") + QFileInfo(pad).fileName();
        return uit;
    }
    uit.gevonden = true;
    const QByteArray data = f.readAll();
    // With 300 bytes, records are read at 0 and 127; a third would end at 381, so the last 46
    // bytes are skipped. An empty file gives gevonden = true and no records.
    for (qsizetype pos = 0; pos + PrRecord::Lengte <= data.size(); pos += PrRecord::Lengte) {
        PrRecord r;
        // The slice has exactly the right length, so false here means a bad number and veldfout()
        // has a field to name. A failure at position 254 is reported as record 3.
        if (!PrRecord::uitBytes(data.mid(pos, PrRecord::Lengte), r)) {
            // A record with a number no race gives: the file is not used at all.
            uit.melding = QStringLiteral("Het prijzenbestand %1 is beschadigd: record %2, veld %3 heeft geen geldige waarde.")
                              .arg(QFileInfo(pad).fileName())
                              .arg(pos / PrRecord::Lengte + 1)
                              .arg(veldfout(r));
            // The good records before the bad one go too, while gevonden stays true: a caller
            // recognises a damaged file by its melding.
            uit.records.clear();
            return uit;
        }
        uit.records.append(r);
    }
    return uit;
}

} // namespace qor
