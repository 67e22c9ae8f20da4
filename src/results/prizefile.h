#pragma once
// The prize-record file of one race and organisation level: fixed records of
// 127 bytes (`PrRecord`), record n holding the pigeon with list number n.
// Whole numbers are little-endian, floating-point numbers IEEE, texts
// Windows-1252 filled with blanks. The first version of a race's file stays
// beside the current one as "-pr.old", so that the changes after claims can
// be listed.
//
// Every writer and reader finds the file through prijzenbestand(); a reader
// that finds no file says so and creates nothing.

#include <QByteArray>
#include <QList>
#include <QString>

namespace qor {

struct PrRecord {
    static constexpr int Lengte = 127;

    QString Centrum;          // 4: basketing centre
    QString Lliefh;           // 8: member number
    qint16 Getekende = 0;     // designation number on the pool sheet
    qint16 Nogeklokt = 0;     // order among the member's prize pigeons
    qint32 Afstand = 0;       // whole metres
    double Snelheid = 0;      // metres per second
    QString Ztijd;            // 8: corrected clocking time of day
    qint16 Jaar = 0;          // ring year, two digits
    qint32 Ring = 0;
    double Bedrag = 0;        // euros won in pools and gold-ring prizes
    qint16 Aantald = 0;       // pigeons entered by the member
    double Serie = 0;         // euros won in series pools
    QString Afd;              // 3
    QString Zone;             // 2
    float PuntenC = 0, PuntenZ = 0, PuntenV = 0;
    qint16 PrijsC = 0, PrijsZ = 0, PrijsV = 0;
    qint16 AantalC = 0, AantalZ = 0, AantalV = 0;
    qint16 DeelnC = 0, DeelnZ = 0, DeelnV = 0;
    QString Naam;             // 32: printed name of the member

    QByteArray bytes() const;
    // False when `data` is not exactly one record long.
    static bool uitBytes(const QByteArray &data, PrRecord &rec);
    friend bool operator==(const PrRecord &a, const PrRecord &b) { return a.bytes() == b.bytes(); }
};

// The file of a race and organisation: program folder + "\vluchten\" +
// result name + "-" + the first three characters of the organisation +
// "-pr.new" (or "-pr.old"). The result name is the one uitslagnaam() gives.
QString prijzenbestand(const QString &uitslagnaam, const QString &organisatie, bool oud = false);
// The club's own result of a race kept beside its prize file when a result
// computed elsewhere (a federation U-file) takes the prize file's place:
// the same name with "-pr-eigen-uitslag.new".
QString eigenPrijzenbestand(const QString &uitslagnaam, const QString &organisatie);

// Writes the records of a run as the new "-pr.new": when no "-pr.old" exists
// and a "-pr.new" does, that one becomes "-pr.old" first. The new file is
// written whole through a temporary file. False when it could not be written.
bool prijzenbestandSchrijven(const QString &uitslagnaam, const QString &organisatie,
                             const QList<PrRecord> &records, QString *fout = nullptr);

struct Prijzenlezing {
    bool gevonden = false;
    QString melding;          // for the user when the file is missing
    QList<PrRecord> records;
};
// Reads every record of a file (a trailing part shorter than a record is
// left out). A missing file gives gevonden = false and the message
// "Geen prijzenbestand gevonden: " + the file name.
Prijzenlezing prijzenbestandLezen(const QString &pad);

} // namespace qor
