#pragma once
// Sunrise and sunset for the night neutralisation of a race. The times are
// those of a fixed reference position of the race's rule family and already
// carry the neutralisation margin: the race day opens half an hour before
// sunrise and closes half an hour (NPO) or an hour (ZLU) after sunset.
// Local time is UT + 2 hours all season.

#include <QDate>
#include <QString>

namespace qor {

enum class Regelfamilie { NPO, ZLU };

// ZLU when rekenmethode is 8 or more or the trimmed race name contains "ZLU".
Regelfamilie regelfamilie(int rekenmethode, const QString &wedvlucht);
// The family of the current race (the program-wide method and race name).
Regelfamilie regelfamilie();

// Seconds after midnight of `datum` of the sunrise (modus 0) or sunset (1) of
// the family, margin applied, whole minutes.
int zonsopondergangSeconden(const QDate &datum, int modus, Regelfamilie familie);

// modus 0 = sunrise minus the margin, 1 = sunset plus the margin. `tijd`
// receives "hh:mm:00". `breedte` and `lengte` are overwritten with the
// reference position of the family, which is what the times are computed for.
// Sets wedvluchtnaam to the trimmed race name, as the routine always has.
void zonsopondergang(double &breedte, double &lengte, const QDate &datum, QString &tijd, int modus);

// The same time as seconds after midnight of `datum` for the current race's
// family; changes no program-wide value.
int zonsopondergangSeconden(const QDate &datum, int modus);

} // namespace qor
