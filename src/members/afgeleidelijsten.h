#pragma once
// The lists the program keeps beside the member and club stores and that
// other windows read instead of the stores: "leden.grd" (the member table:
// basketing, the loft-ring register, the report and coupling windows) and
// "verenigingen.grd" (the club table: the member lists). A restore of one of
// these stores makes its list anew from the restored store, so that nothing
// of the later state remains on screen. A list never lags its store: one
// older than its store's last change (a stop after a stored change, a
// member added by an import or a race file) is made anew at start-up.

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

// Makes "leden.grd" and "verenigingen.grd" in `map` anew from their stores
// where the store changed after the list was written (its data file or its
// log is newer) or the list is missing. A record left wholly empty in either
// store (a new member or club whose form a stop cut off) is removed first,
// and its list made anew. A store that is not there leaves its
// list alone. False with the lists that could not be made in `fout`; the
// others are made all the same.
[[nodiscard]] bool lijstenBijwerken(const QString &map, QString *fout = nullptr);

} // namespace qor::members
