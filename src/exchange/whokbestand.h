#pragma once
// The loft-ring exchange file "Whok<club>.UDP": one "407" line per pigeon of
// the loft-ring store and one "807" line per Ladies-L name, each sealed with
// its line check code; Windows-1252 with CR LF. Writing, reading into the
// store and the clean-up of old rings and other clubs' pigeons.
//
// The "807" line carries the pigeon's loft-ring key in the one form the store
// uses (ringkey); the reader also accepts the year written with a leading
// zero, as files of older versions have it.

#include "core/recordstore.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace qor::whok {

inline constexpr int kDuifLengte = 165;
inline constexpr int kLadiesLengte = 100;

// The file name for a basketing centre: "Whok" + its first four characters + ".UDP".
// Empty when those characters cannot be part of a file name.
QString bestandsnaam(const QString &inkorflokaal);

// The lines of the pigeon at the current record of `hok` (HokringRecord).
QString duifregel(const RecordStore &hok);
// Its "807" line; empty when the trimmed name has three characters or fewer.
QString ladiesregel(const RecordStore &hok);

struct ExportResultaat {
    bool gelukt = false;
    int duiven = 0;
    int namen = 0;
    // Rings not written: a field holds a control character, which the file
    // cannot carry as it stands and the reader refuses ("<key>: <field>").
    QStringList overgeslagen;
    QString fout;
};
// Writes the whole store to `pad` (a temporary file renamed into place).
// Never changes the store.
[[nodiscard]] ExportResultaat exporteer(RecordStore &hok, const QString &pad);

// How an import adds pigeons that are not in the store yet.
struct ImportKeuze {
    int soort = 2;          // 1 vaccinated only, 2 all, 3 one member (any other number: 3 without member)
    QString lidnr;          // answer 3: the member whose pigeons are read
};

// A file read and checked before anything is stored.
struct Inlezing {
    struct Duif {
        int regel = 0;
        QString lid, sexe, land, jaar, ring, chip, key;
        QDate datum;
        int dag = 0;
    };
    struct Naam {
        QString key, naam;
    };
    QList<Duif> duiven;
    QList<Naam> namen;
    int regels = 0;                 // lines read
    QStringList afgekeurdeRegels;   // check code failed: "regel <n>: <first characters>"
    // Sealed, but no ring this register can hold, or a field with a control
    // character (it would be stored as another text than was meant).
    QStringList ongeldigeRegels;
    // True when at least one line can be stored.
    bool bruikbaar() const { return !duiven.isEmpty() || !namen.isEmpty(); }
};
// Reads every line as Windows-1252, as the file is written, whatever its
// bytes happen to look like; a line whose check code holds only when it is
// read as UTF-8 (an editor saved the file again so) is read as UTF-8, and a
// file with a UTF-8 byte-order mark is read as UTF-8 first. Checks every line. A pigeon or Ladies-L line whose check code fails is
// listed and logged; so is a pigeon line whose year or ring number is not a
// number (a letter would make it another ring). The register's marker line
// (blank year and ring) is no pigeon and is passed over.
Inlezing lees(const QByteArray &bestand);

struct ImportResultaat {
    int regels = 0;         // lines read
    int ringen = 0;         // sound pigeon lines: the rings the file brings
    int toegevoegd = 0;
    int bijgewerkt = 0;
    // Rings of the file not stored: outside the choice (vaccinated only, one
    // member) or a ring of another country with the same key.
    int overgeslagen() const { return ringen - toegevoegd - bijgewerkt; }
    int namen = 0;          // Ladies-L names set
    int afgekeurd = 0;      // lines refused for their check code
    QStringList afgekeurdeRegels;   // "regel <n>: <first characters>"
    QStringList ongeldigeRegels;    // lines refused for their year, ring number or a control character
    // Lines refused because a ring of another country with the same year and
    // number is in the store (the key holds no country): two pigeons are
    // never merged into one record.
    QStringList dubbeleRingen;
    QString fout;           // not empty: the store refused a write; nothing was stored
};
// Stores the checked lines. `vandaag` decides which vaccination dates count.
ImportResultaat importeer(RecordStore &hok, const Inlezing &inlezing, const ImportKeuze &keuze,
                          const QDate &vandaag = Clock::currentDate());
// `lees` and `importeer` in one.
ImportResultaat importeer(RecordStore &hok, const QByteArray &bestand, const ImportKeuze &keuze,
                          const QDate &vandaag = Clock::currentDate());

// "Hokringenbestand opnieuw aanmaken": the import into an empty loft-ring
// store (shared().hok) that replaces the old one only when the import
// succeeded; after a failure (`fout` set) the old store is there as it was.
// A store of the current layout is emptied in the import's own commit; a
// store of another layout (or none) is made anew beside the old one and put
// in its place once it holds the import.
// The number of fields of a loft-ring store of the current layout.
constexpr int kHokringVelden = 13;
ImportResultaat importeerOpnieuw(const Inlezing &inlezing, const ImportKeuze &keuze,
                                 const QDate &vandaag = Clock::currentDate());

// What the clean-up would delete, as "key  member" lines, in key order: rings
// whose key year is below `jaar` - 2012, and pigeons of known members whose
// club (first four characters of "Lid") does not occur in `verenigingen`.
// The marker record of the register is not listed (it goes with the old rings).
struct Opschoning {
    QStringList sleutels;       // every key to delete (the marker included)
    QStringList omschrijving;   // the pigeons, for the user
};
Opschoning opschoonKandidaten(RecordStore &hok, RecordStore &lid, const QString &verenigingen, int jaar);

} // namespace qor::whok
