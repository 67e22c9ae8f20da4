#pragma once
// Release-site and loft coordinates as the exchange files write them:
// "+DDMMSS.ss" in 10 characters. Every file that writes a coordinate uses
// this one form, and every reader checks a field with the same rule.

#include <QString>

#include <optional>

namespace qor {

// The cell's number (a comma or a point as decimal sign; reading stops at the
// first character that cannot belong to the number) with its sign and two
// decimals in 10 characters: "+493400.50", "-012345.67".
QString coordinaatveld(const QString &cel);
// True when a field holds exactly that form, with minutes and seconds below 60
// and at most `maxGraden` degrees.
bool geldigCoordinaatveld(const QString &veld, int maxGraden);
// A coordinate as a user types it: degrees, minutes and seconds run together
// (DDMMSS.ss), an optional sign, "." or "," before at most two decimals; an
// empty text is the empty coordinate. Gives the stored form, which holds
// every typed digit, or nothing when the text is no such coordinate of at
// most `maxGraden` degrees (so "50.4040", decimal degrees, is refused rather
// than rounded to 50.40 seconds). A loft's coordinate is kept as typed, so it
// may carry more decimals: `alleDecimalen` takes any number. Fewer than five
// digits before the decimal sign with decimals after it ("52.0907") is 0
// degrees in this notation and is what a GPS shows in decimal degrees: such a
// text is refused, while "000052.09", typed with its zeros, is taken.
std::optional<QString> getypteCoordinaat(const QString &tekst, int maxGraden, bool alleDecimalen = false);
// For a text refused as decimal degrees: the message that says so and shows
// the value in the notation ("52.0907 lijkt op decimale graden; ...
// bijvoorbeeld 520526.52"); nothing for another text, or when the value is
// no coordinate of at most `maxGraden` degrees either way.
std::optional<QString> decimaleGradenTekst(const QString &getypt, int maxGraden);
// The one refusal of a typed coordinate, naming the notation.
QString geenCoordinaatTekst(const QString &getypt, int maxGraden);

} // namespace qor
