#pragma once
// The lists the program keeps beside the member and club stores and that
// other windows read instead of the stores: "leden.grd" (the member table:
// basketing, the loft-ring register, the report and coupling windows) and
// "verenigingen.grd" (the club table: the member lists). A restore of one of
// these stores makes its list anew from the restored store, so that nothing
// of the later state remains on screen.

#include "core/restorejournal.h"

#include <QList>
#include <QString>

namespace qor::members {

// For every unpacked member or club store among `uitgepakt` (a data file
// "lid.ISD" or "verenigingen.ISD" with the target it will replace), makes
// the store's list from the unpacked copy into a copy beside the list's
// target (the list beside the store) and adds that move to `erbij`. False
// with the reason in `fout` when a list could not be made; the copies made
// so far are in `erbij`.
[[nodiscard]] bool lijstenVanTerugzetten(const QList<terugzetjournaal::Verplaatsing> &uitgepakt,
                                         QList<terugzetjournaal::Verplaatsing> &erbij, QString *fout);

} // namespace qor::members
