#pragma once
// A station's race file made line by line for the fond-club tests: a header,
// pool sheets, clocks and pigeons, each line sealed with its check code as a
// station writes it.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qortest::udp {

// The header of a race released on `ddmmyy` at 07:15.
QString kop(const QString &ddmmyy);
// A pool sheet of `lidnr` at `station` with `inleg` pigeons in pool 1.
QString poule(const QString &station, const QString &lidnr, int niveau, int inleg);
// A clock of `lidnr`: set, stopped and read at the stop ("ddMM", "hhmmss").
QString klok(const QString &lidnr, int kloknr, const QString &zetDdmm, const QString &zetTijd,
             const QString &stopDdmm, const QString &stopTijd, const QString &leesDdmm, const QString &leesTijd,
             int soort = 1);
// A pigeon of `lidnr` with ring year and number and its number on the sheet;
// clocked when `tijd` ("hhmmss" on `ddmm`) is given.
QString duif(const QString &lidnr, int jaar, int ring, int get1, const QString &ddmm = QString(),
             const QString &tijd = QString(), int kloknr = 1);
// The lines as the file's bytes (Windows-1252, CR LF).
QByteArray bestand(const QStringList &regels);

} // namespace qortest::udp
