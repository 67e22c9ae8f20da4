#pragma once
// The club file "Wclubsbk.txt": one club a line, the club fields 1 to 16 in
// field order, comma-separated, text values between double quotes (a quote in
// a value is written twice), the number of baskets as a plain number.
// Windows-1252, CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::members {

constexpr int kClubVelden = 16;
inline const QString kClubBestand = QStringLiteral("Wclubsbk.txt");

// One line for the current club record.
QString clubRegel(const RecordStore &ver);
// Every club in club-number order; false when the file cannot be written.
[[nodiscard]] bool clubsExporteren(RecordStore &ver, const QString &pad, int *aantal = nullptr);

// The values of the file in order, whatever the line breaks. `ok` is false
// when a quoted value is not closed or the count is no multiple of 16. The
// file is decoded as the member file is (UTF-8 or Windows-1252). `regels`
// (optional) receives the line number on which each value starts.
QStringList clubWaarden(const QByteArray &bytes, bool *ok, QList<int> *regels = nullptr);

struct ClubImport {
    bool gelukt = false;
    int nieuw = 0;
    int bijgewerkt = 0;
    QStringList fouten;     // "Regel <n>: ..." for each club that cannot be stored
    QString opslagfout;     // not empty: the store refused the clubs (nothing stored)
};
// Reads and checks the whole file first; a damaged file, or one with a club
// whose number of baskets does not fit its field, changes nothing (the clubs
// at fault are listed in `fouten`). Each club is added or overwritten by club
// number, and its row in `tabel` (the club table) is found by column 1 or
// appended.
ClubImport clubsImporteren(const QByteArray &bytes, RecordStore &ver, Grid *tabel);

} // namespace qor::members
