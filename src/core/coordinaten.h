#pragma once
// Release-site and loft coordinates as the exchange files write them:
// "+DDMMSS.ss" in 10 characters. Every file that writes a coordinate uses
// this one form, and every reader checks a field with the same rule.

#include <QString>

namespace qor {

// The cell's number (a comma or a point as decimal sign; reading stops at the
// first character that cannot belong to the number) with its sign and two
// decimals in 10 characters: "+493400.50", "-012345.67".
QString coordinaatveld(const QString &cel);
// True when a field holds exactly that form, with minutes and seconds below 60
// and at most `maxGraden` degrees.
bool geldigCoordinaatveld(const QString &veld, int maxGraden);

} // namespace qor
