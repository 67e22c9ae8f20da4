#pragma once
// The four keyed work files of one result run under "\temp" of the program
// folder: `tempprijzn` (the clocked pigeons of the level with their ranking
// key), `Uitslag-temp` (club totals, ranking positions, prize counts and the
// first prizes per club and per member), `Prijzenn` (prize, series, couple,
// free-prize and sensation records) and `temp-serie2` (the combinations of one
// series pool). They are made afresh for every run and deleted when the
// results window is done with them.
//
// The key texts of every record family are built here and nowhere else.

#include "core/keyedfile.h"

#include <QString>

namespace qor::werkbestanden {

// Pool k (1..36) as its one-character code: "0".."9" then "A".."Z"; pool 1
// ("0") is the stake. The same sequence turns a zone code into its index.
// (Inline: the ranking asks for these for every pigeon and pool.)
inline QChar poulcode(int k)
{
    if (k < 1 || k > 36)
        return QChar(u' ');
    return k <= 10 ? QChar(char16_t(u'0' + k - 1)) : QChar(char16_t(u'A' + k - 11));
}
// The pool of a code character (either case), 0 when it is none.
inline int poulnummer(QChar code)
{
    char16_t c = code.unicode();
    if (c >= u'a' && c <= u'z')
        c = char16_t(c - (u'a' - u'A'));
    else if (c >= 0x80)
        c = code.toUpper().unicode();   // a few letters outside ASCII have an ASCII capital
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 1;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 11;
    return 0;
}
// The zone index of a zone code: the position of its first character in the
// sequence; an empty code is zone "0" (index 1); another character gives 0.
int zoneindex(const QString &zone);

// The ranking key: "-" followed by the speed formatted "000000.000000000000".
QString vitesseindex(double snelheid);

// Key texts of `Uitslag-temp` (Sleutel).
QString centrumsleutel(const QString &club);                     // "Centrum" + club
QString positiesleutel(const QString &lid, int positie);         // member + "00000"
QString maxsleutel(const QString &lid);                          // "Max" + member
QString eersteversleutel(int prijs, const QString &club);        // "Eerstever" + "00000" + club
QString eersteduiflidsleutel(const QString &lid);                // "Eersteduiflid" + member

// Key texts of `Prijzenn` (Prijsk).
QString prijssleutel(const QString &centrum, const QString &lid, int prijs);       // centre + member + "00000"
QString seriesleutel(QChar code, const QString &lid, int nummer);                 // code + member + "0000"
QString tellersleutel(QChar code, const QString &centrum, const QString &lid);    // code + centre + member
QString gratissleutel(const QString &lid, int getekende);                         // "@" + member + "0000"
QString sensatiesleutel(QChar code, const QString &lid, int getekende);           // code + member + "0000"

// Base paths: program folder + "\temp\" + name.
QString tempprijznPad();
QString uitslagtempPad();
QString prijzennPad();
QString serie2Pad();

// The open work files of the results window.
struct Werkbestanden {
    KeyedFile tempprijzn;
    KeyedFile uitslagtemp;
    KeyedFile prijzenn;
    KeyedFile serie2;
    // Record keys of put(): records of equal key text live side by side, so
    // each gets a running number of its own.
    qint64 volgnummer = 0;
    QString nieuwRecordsleutel();
    // Takes the next `aantal` running numbers at once, for records that are
    // written apart (on another thread); returns the first of them.
    qint64 volgnummersNemen(qint64 aantal);
};

Werkbestanden &werkbestanden();

// Creates tempprijzn, Uitslag-temp and Prijzenn empty and leaves them open.
// A file that cannot be made stays closed; the others are made all the same.
// False (the file and why in `fout`) when one could not be made.
[[nodiscard]] bool opentempfile(QString *fout = nullptr);
// Creates temp-serie2 empty and leaves it open; false when it could not be made.
[[nodiscard]] bool maakserie(QString *fout = nullptr);
// Closes and deletes the three files of opentempfile(), closes temp-serie2
// when its files go, and empties "\temp\".
void closetempfile();

// Writes the record buffer of `file` as a new record; false when the file
// refused it (file.lastError() says why).
[[nodiscard]] bool nieuwRecord(KeyedFile &file);
// The same for a record begun with file.startRecord() and set field by
// field, under the running number `nummer` (from volgnummersNemen()).
[[nodiscard]] bool nieuwRecordGezet(KeyedFile &file, qint64 nummer);

} // namespace qor::werkbestanden
