#pragma once
// The pool legend a clock shows: for every organisation level the short
// names of the pools by pool line, kept in "tipes-legenda.grd" (row 0 the
// headings, rows 1-32 the lines, column 0 the line label, columns 1-18 the
// levels). A Tipes clock takes levels 1-10 as one record each (command 173),
// a Tauris clock all of them as one packed block; both take lines 1-25.

#include "clocks/link.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace qor {
class Grid;
}

namespace qor::clocks {

namespace legenda {
inline constexpr int Regels = 32, Niveaus = 18;
inline constexpr int ZendRegels = 25, ZendNiveaus = 10;
// Lays out the table (19 columns, headings, widths), labels rows 1-32 and
// fills every blank name with its line's "P00".
void opmaken(Grid &tabel);
// The name sent for line `regel` of level `niveau`: the first 4 characters
// of the cell, blank-filled; a blank cell gives "P" and the line number.
QString naam(const Grid &tabel, int regel, int niveau);
// TipesLegendRecord of a level (128 characters, the last EOT).
QByteArray tipesRecord(const Grid &tabel, int niveau);
// TaurisLegendBlock (753 bytes).
QByteArray taurisBlok(const Grid &tabel);
// Three bytes of a four-character name in the Tauris packing.
QByteArray taurisNaam(const QString &naam);
} // namespace legenda

using Statustekst = std::function<void(const QString &)>;

// Sends levels 1-10 to a Tipes clock on port `nummer`, through the basketing
// antenna or (`adapter`) the read-out adapter with its control unit. Ok only
// when the clock took every level; `geweigerd` lists the levels it did not.
Uitkomst tipeslegendaZenden(Verbinding &v, int nummer, bool adapter, const Grid &tabel, const Statustekst &status,
                            QList<int> *geweigerd = nullptr);
// Sends the packed block to a Tauris clock on port `nummer`.
Uitkomst taurislegendaZenden(Verbinding &v, int nummer, const Grid &tabel, const Statustekst &status);

} // namespace qor::clocks
