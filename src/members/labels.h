#pragma once
// Address labels on sheets of 2 x 8 or 3 x 8 labels (millimetres, portrait),
// with the postal KIX bar code under the address: the labels of a club's
// members from the member store and the labels of a member group from the
// member table, which also go to the text file "labels.txt".

#include "members/ledenrapport.h"

namespace qor::members {

inline constexpr int kLabelRijen = 8;

// Where label `plaats` (1 to 8 x columns) of a sheet with `kolommen` columns
// sits: its row and column from 1, its top and left edge in millimetres, and
// the width its text has before the next label begins.
struct LabelPlaats {
    int rij = 1, kolom = 1;
    double boven = 0, links = 0;
    double breedte = 0;
};
LabelPlaats labelPlaats(int plaats, int kolommen);

// What one label prints: three lines and, when not empty, the bar code.
struct LabelTekst {
    QString regels[3];
    QString kix;
};
// A label placed on a sheet: `vel` counts the sheets from 0.
struct Label {
    int vel = 0;
    LabelPlaats plaats;
    LabelTekst tekst;
};
// Places the labels of one print job from the first place of a fresh sheet.
QList<Label> labelsPlaatsen(const QList<LabelTekst> &teksten, int kolommen);
// The line tops below a label's top (mm): lines 1 to 3, then the bar code.
inline constexpr double kRegelOffset[3] = {0, 5, 10};
inline constexpr double kKixOffset = 17;

// The labels of the club `club` (4 characters; "9999" every member) from the
// member store in member-number order; members of a combination get none of
// their own, the combination record does. `metKix`: bar codes wanted and
// printable.
QList<LabelTekst> clubLabels(const QString &club, bool metKix);

// The label of row `r` of the member table.
LabelTekst groepLabel(const Grid &leden, int r, bool metKix);
// The line of row `r` in "labels.txt".
QString labelsTxtRegel(const Grid &leden, int r);

} // namespace qor::members
