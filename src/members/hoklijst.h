#pragma once
// The loft list of one member: the printed line of each pigeon and the
// heading lines, as text. members/windows/hoklijstprinten.h prints them.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qor::hoklijst {

inline constexpr int kDuivenPerPagina = 50;

struct Duif {
    QString land, jaar, ring, geslacht, chip, systeem, datum, ladies;
    bool vaccin = false;
};

// The pigeon's line; a value longer than its width is printed whole.
QString regel(const Duif &d);
// The heading above the pigeons of a page.
QStringList kop(const QString &lidnr, const QString &naam, const QDateTime &nu);
// The closing lines.
QStringList slot(int aantal);
// "<lidnr>-Hokringenlijst.pdf".
QString documentnaam(const QString &lidnr);

} // namespace qor::hoklijst
