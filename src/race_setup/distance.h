#pragma once
// Loft distances: coordinate texts to decimal degrees, the distance between two
// positions on the WGS84 ellipsoid, and the distance from the current race's
// release site to a member's loft. Every loft distance of the program comes
// from vl_afstand; windows that list distances for other release sites call
// afstandberekenen and graden themselves.
//
// Coordinate text: DDMMSS.ss with an optional sign ("-" is south or west), the
// decimal separator "." or ","; +515530.12 is 51 deg 55' 30.12".

#include <QString>

namespace qor {

// A loft position in decimal degrees (north and east positive).
struct LidPositie {
    double lidbreedte = 0;
    double lidlengte = 0;
};

// Reads a coordinate text and returns its decimal degrees as text "00.00000000"
// (a leading "-" when negative, "." as separator), e.g. "51.92503333".
// `tekst` is normalised in place (decimal comma made a point, reformatted
// "000000.00" without its sign); pass a working copy. Unreadable text is 0 deg.
QString graden(QString &tekst);

// Distance in metres, unrounded, between (breedte1, lengte1) and
// (breedte2, lengte2), all in decimal degrees. Closed form on the WGS84
// ellipsoid; equal positions give 0.
double afstandberekenen(double lengte1, double breedte1, double lengte2, double breedte2);

// Distance in metres from the current release site (losplaatslengte,
// losplaatsbreedte, rounded to 0.1" first) to the loft of member `lidnummer`
// ("NPO-lidnr"); 0 when the member is not in the member store or has no east
// coordinate. Leaves the member store on its "NPO-lidnr" index with the member
// current when found, and gives the loft position in `positie` (untouched
// when the member has no position). When the member store cannot be used at
// all, `afstand` keeps its value.
void vl_afstand(const QString &lidnummer, double &afstand, LidPositie *positie = nullptr);
// The same from the release site at `losplaatsbreedte`, `losplaatslengte`
// (DDMMSS.ss texts) instead of the current race's.
void vl_afstand(const QString &lidnummer, double &afstand, const QString &losplaatsbreedte,
                const QString &losplaatslengte, LidPositie *positie = nullptr);

} // namespace qor
