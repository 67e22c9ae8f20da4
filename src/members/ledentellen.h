#pragma once
// The member count of the print desk: per club (the first four characters of
// the member number) the seniors, juniors, members, combinations, playing
// lofts and the fees due, with a total line. Lines only: the overview has no
// page breaks of its own.

#include "members/ledenrapport.h"

#include <QDateTime>

namespace qor::members {

// `leden` is the member table sorted on the member number; `senior` and
// `junior` the fees of the print desk. Junior: born after 1 January of the
// year of `nu` minus 18; a birth date that cannot be read counts as a senior.
QStringList ledentellen(const Grid &leden, double senior, double junior, const QDateTime &nu);

// "Aantal-leden-dd-mm-yyyy.pdf".
QString ledentellenDocument(const QDate &vandaag);

} // namespace qor::members
