#pragma once
// An organisation's pool system (`PouleProfiel`): a grid file named after the
// organisation with the extension ".pro" in the program folder, 47 rows and
// 14 columns. Rows 1..36 are the pools (row 1 the basic stake), rows 37..46
// the organisation's settings with the value in column 2. Money is in cents.
//
// `PouleSysteemRecord` is what the race set-up keeps in memory per
// organisation of the race (`pooltabel`); basketing, pool sheets, results and
// settlements read it, never the files.

#include <QList>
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

// The headings of the pools a statement shows (`getoond`: pool numbers 1..36
// in the order printed), `breedte` characters at most: the first characters
// of each pool's name, trimmed, where they tell it from every other pool
// shown. Pools whose cut names clash ("POULE 1", "POULE 2" both "POU") are
// headed by the first letter and the number their name ends in ("P1", "P2"),
// or failing that by their pool number, so that the counts printed under
// them can be told apart. Index k holds pool k's heading.
std::array<QString, AantalPoules + 1> poulkoppen(const PouleSysteemRecord &ps, const QList<int> &getoond,
                                                 int breedte);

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

// A pool's name (column 1) and the account number keep this many characters
// in the race's pool system.
constexpr int Tekstlengte = 20;
// The most characters the table's cell at (rij, kol) takes: the length of
// the text it is kept in, 0 for the cells not kept as text.
int tekstlengte(int rij, int kol);
constexpr int Kolommen = 14;
constexpr int Waarde = 2;

// The file of an organisation's pool system: program folder + "\" + name + ".pro".
QString bestand(const QString &organisatie);

// Loads the pool system of an organisation (data only) into `profiel`.
// False, with the reason in `fout`, when the name cannot be a file name, the
// file is missing or unreadable, or it is not a complete pool-system table;
// `profiel` is then left empty, never holding another organisation's table.
bool laden(const QString &organisatie, Grid &profiel, QString *fout = nullptr);
// The same for a file given by its path. A number of the pool rows (columns
// 2 to 13) or of the settings rows (column 2) that does not fit its field
// refuses the file, with its row in `fout`.
bool ladenBestand(const QString &pad, Grid &profiel, QString *fout = nullptr);
// The first such number ("rij <r>, kolom <c>: ..."), or "" when all fit.
QString getalBuitenBereik(const Grid &profiel);
// Whether `tekst`, as the file holds it, fits the field of row `rij`,
// column `kol` (a cell outside the checked ones always fits).
bool getalPast(int rij, int kol, const QString &tekst);

// The whole-number conversions of the pool system: a cell that is no number
// leaves the field as it was (false).
bool geheel(const QString &text, qint16 &veld);

// Pool rows 1..36 into the record: stakes, extra costs, kinds and groups
// (writing "0" into an empty group cell first); with `volledig` also names,
// percentages, payout kinds, reservations and payout steps 1..5.
void poulesOvernemen(PouleSysteemRecord &rec, Grid &profiel, bool volledig);

// The pool kinds of column 5 (and the points rules of row 44, column 5).
enum Soort {
    StandaardPoule = 1, Aangewezen2, Aangewezen3, Aangewezen4, Onaangewezen2, Onaangewezen3, Onaangewezen4,
    Koppel, Trio, Liefhebberswed, VerplichtePoule, SponsorStandaard, GoudenRingen, InlegPer5, InlegPer10,
    InlegAlleDuiven, SensatiePoule, SponsorAangewezen2, AlleenOpInleg, EersteGetekende, NpoPuntentelling,
    Meteraftrek, GoudenCrack
};
// The choice lists of columns 5, 7 and 8.
QString soortkeuzelijst();
QString afgangkeuzelijst();
QString reserveringkeuzelijst();

// A pool row's label names its place: "Poule: 0" .. "Poule: 9", then
// "poule:  10" .. "poule:  35".
QString poollabel(int k);

// Columns of the pool rows.
enum Kolom {
    KolPoule = 0, KolNaam, KolInleg, KolExtraKosten, KolUitbetalen, KolSoort, KolGroep, KolAfgang,
    KolReservering, KolAfgang1
};
// A pool row of kind 12 or 18 keeps a sponsor amount (or the sum of the free
// prizes) with the row. The file keeps it in this hidden column beside the 14
// visible ones, so that it moves with its row and is saved and loaded with it.
constexpr int SponsorKolom = 14;
bool isSponsorSoort(int soort);
double sponsorbedrag(const Grid &profiel, int rij);
void setSponsorbedrag(Grid &profiel, int rij, double bedrag);

// The default pool system: row labels, defaults of the pools and the
// settings rows with their labels and values. Titles, widths and lists are
// left to opmaken().
void standaard(Grid &profiel);
// Titles, widths, lists and the check-box column of the editor; an empty
// points rule (row 44, column 5) becomes "21".
void opmaken(Grid &profiel);
// Saves the table with its layout (through a temporary file).
[[nodiscard]] bool bewaren(const Grid &profiel, const QString &pad);

// The payout steps (columns 9..13 of the pool rows) are kept in the file in
// hundredths (cents for "Bedrag", percent for "Percentage"); the editor shows
// and takes them divided by 100: euros per prize, or the part of the pot
// (0,10 = 10%), with a decimal comma. An empty cell stays empty.
QString afgangGetoond(const QString &opgeslagen);
QString afgangOpgeslagen(const QString &getoond);
// Every payout step of the table from the file's form into the editor's, and back.
void afgangenTonen(Grid &profiel);
void afgangenOpslaan(Grid &profiel);

// The organisation code of a pool system: "A" and the level in two digits.
QString code(const Grid &profiel);
// The name proposed when saving `huidig` ("NPO.pro"): the name before its
// first "." when it already begins with the code, else code + "-" + that name.
QString voorgesteldeNaam(const QString &huidig, const QString &code);
// The file name an answer to the save question gives: cut before its first
// ".", trimmed, blanks turned into "-", with ".pro". Empty when nothing is left.
QString opslagnaam(const QString &antwoord);

// The row commands of the editor, on pool rows 1..36 only. The buffer holds
// the 14 cells of a row and its sponsor amount. Cutting copies a pool row
// into the buffer and leaves the row as it is; pasting writes the pool into a row, which keeps its own label; removing a
// row moves the pools below it up under the labels of their new places and
// adds an empty pool 36.
using Rijbuffer = std::array<QString, Kolommen + 1>;
void regelKnippen(Grid &profiel, int rij, Rijbuffer &buffer);
void regelPlakken(Grid &profiel, int rij, const Rijbuffer &buffer);
void regelVerwijderen(Grid &profiel, int rij);

// The limit a pool kind puts on a count `v` against the base count `b` (the
// pigeons entered), as the pool-sheet recomputation applies it; `laatste` is
// the last pool row (36), which the standard rule does not limit. Returns the
// count to keep (`v` when the rule allows it). Whole-number division
// truncates toward zero, so kinds 14 and 15 allow 1 even when b is 0.
qint64 begrenzen(int soort, qint64 v, qint64 b, bool laatste);

// The check a pool kind makes on a typed count `v` against the base count
// `b`, as the pool-sheet entry shows it: the refusal's message (empty when
// the count is allowed) and, where the rule corrects the cell, the count it
// gets (`corrigeren`); other refusals leave the cell as typed.
struct Poultoets {
    QString melding;
    bool corrigeren = false;
    qint64 waarde = 0;
    bool geweigerd() const { return !melding.isEmpty(); }
};
Poultoets toetsen(int soort, qint64 v, qint64 b, bool laatste);

} // namespace poolsysteem
} // namespace qor
