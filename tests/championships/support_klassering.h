#pragma once
// The race stores of a running classification for the window tests: a pool
// sheet of organisation A01 and the clocking of the pigeon stored last.

#include <QString>

namespace qortest {

// A pool sheet of organisation "A01" for the member, with `inleg` pigeons.
void klasseringBlad(const QString &lidnr, int inleg);
// A pool sheet of organisation `org` for the member at centre `lokaal`, in
// the result, with `inleg` pigeons: a sheet as the control lists read it.
void kontroleBlad(const QString &lidnr, const QString &lokaal, int inleg, const QString &org = QStringLiteral("A01"));
// Clocks the last pigeon of duif at 12:<minuut> on 18-05-2024 with the
// speed in metres per second.
void klasseringGeklokt(int minuut, double snelheid);

} // namespace qortest
