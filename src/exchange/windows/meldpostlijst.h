#pragma once
// "E-Mail  versturen" of the arrival-report window: one of the four report
// lists written as text, shown on the desktop and handed to the mail window.

class QString;
class QWidget;

namespace qor {

class Grid;

// `meldpost` is the report table (sorted as the chosen list needs it),
// `gezet` the station table that the station list fills, `aantal` the box
// "Aantal prijzen op meldlijst:" and `organisatie` the current
// organisation's whole name (its first three characters are its code). The
// race is the one in progress. True when the list was written and handed to
// the mail window.
bool meldpostlijstVersturen(QWidget *parent, Grid &meldpost, Grid &gezet, int aantal, const QString &organisatie);

} // namespace qor
