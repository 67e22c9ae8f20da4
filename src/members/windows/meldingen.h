#pragma once
// Questions and messages the member table and the member entry form share.

#include <QString>

namespace qor::members {

// "NPO-lidnummer is gewijzigd. Hokringentabel bijwerken?" (Yes/No).
bool vraagHokringen();
// The length rule of the member number.
void meldLengteFout();
// A member number another member already has is refused.
void meldNummerBezet(const QString &nummer);

} // namespace qor::members
