#pragma once
// An organisation's pool system (`PouleProfiel`): a grid file named after the
// organisation with the extension ".pro" in the program folder, 47 rows and
// 14 columns. Rows 1..36 are the pools (row 1 the basic stake), rows 37..46
// the organisation's settings with the value in column 2. Money is in cents.
//
// `PouleSysteemRecord` is what the race set-up keeps in memory per
// organisation of the race (`pooltabel`); basketing, pool sheets, results and
// settlements read it, never the files.

#include <QString>

#include <array>

namespace qor {

class Grid;

// Money with four decimals, kept exactly as ten-thousandths.
struct Currency {
    qint64 raw = 0;
    static Currency fromDouble(double v);   // rounds halves to even at the 4th decimal
    double toDouble() const { return double(raw) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.raw == b.raw; }
};

constexpr int AantalPoules = 36;      // pool rows 1..36
constexpr int AantalBedragen = 12;    // payout steps 1..5, working amounts 6..12

struct PouleSysteemRecord {
    // Indexed 1..36 (pool) and 1..12 (step); index 0 is unused.
    std::array<QString, AantalPoules + 1> poulenaam{};      // 20 characters, left-justified
    std::array<qint32, AantalPoules + 1> inlegbedrag{};
    std::array<qint32, AantalPoules + 1> extrakosten{};
    std::array<qint16, AantalPoules + 1> uitbetaling{};
    std::array<qint16, AantalPoules + 1> soortpoule{};
    std::array<qint16, AantalPoules + 1> groep{};
    std::array<qint16, AantalPoules + 1> soortafgang{};
    std::array<qint16, AantalPoules + 1> reservering{};
    std::array<std::array<Currency, AantalBedragen + 1>, AantalPoules + 1> bedragen{};
    qint16 niveau = 0;
    double extraduif = 0;
    qint16 extralid = 0;
    qint16 uitslagkosten = 0;
    qint16 vracht = 0;
    qint16 briefkosten = 0;
    qint16 klokkosten = 0;
    qint16 prijzen1op = 0;
    double startpunten = 0;
    double minpunten = 0;
    qint16 rekengeld = 0;
    QString bankrekening;    // 20 characters
};

namespace poolsysteem {

// Rows of the settings part of the table (value in column 2).
enum Rij {
    Niveau = 37,           // "Poule niveau EC systeem:"
    ExtraDuif = 38,        // "Extra kosten per duif:"
    ExtraLid = 39,         // "Extra kosten deelnemer:"
    Uitslag = 40,          // "Kosten van de uitslag:"; column 3 "VERPLICHT"
    PouleBrief = 41,       // "Kosten van de poulebrief:"
    KostenKlok = 42,       // "Kosten klokken zetten:"
    Prijzen1Op = 43,       // "Verdeling van de prijzen 1:"
    Punten = 44,           // "Punten kampioenschap:"; column 3 lowest, column 5 rule
    Rekengeld = 45,        // "Rekengeld per duif:"
    Bankrekening = 46,     // "Bank/girorekening:"
    Rijen = 47
};
constexpr int Kolommen = 14;
constexpr int Waarde = 2;

// The file of an organisation's pool system: program folder + "\" + name + ".pro".
QString bestand(const QString &organisatie);

// Loads the pool system of an organisation (data only) into `profiel`.
// False, with the reason in `fout`, when the name cannot be a file name, the
// file is missing or unreadable, or it is not a complete pool-system table;
// `profiel` is then left empty, never holding another organisation's table.
bool laden(const QString &organisatie, Grid &profiel, QString *fout = nullptr);
// The same for a file given by its path.
bool ladenBestand(const QString &pad, Grid &profiel, QString *fout = nullptr);

// The whole-number conversions of the pool system: a cell that is no number
// leaves the field as it was (false).
bool geheel(const QString &text, qint16 &veld);

// Pool rows 1..36 into the record: stakes, extra costs, kinds and groups
// (writing "0" into an empty group cell first); with `volledig` also names,
// percentages, payout kinds, reservations and payout steps 1..5.
void poulesOvernemen(PouleSysteemRecord &rec, Grid &profiel, bool volledig);

} // namespace poolsysteem
} // namespace qor
