/*
 * Forwards both calls to whatever the core hooks hold at that moment; with an empty hook the first
 * returns false and the second does nothing.
 */
#include "core/klasseringhaak.h"

#include "core/koppelingen.h"

namespace qor {

bool klasseringTonen(QWidget *parent, const Klasseringaanroep &aanroep)
{
    const auto &venster = core::koppelingen().klasseringvenster;
    if (!venster)
        return false;
    venster(parent, aanroep);
    return true;
}

void klasseringPubliceren(const Klasseringaanroep &aanroep, const Klasseringpublicatie &p)
{
    if (const auto &publicist = core::koppelingen().klasseringpublicist)
        publicist(aanroep, p);
}

} // namespace qor
