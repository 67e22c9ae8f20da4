#include "core/klasseringhaak.h"

namespace qor {

namespace {

Klasseringvenster &klasseringvenster()
{
    static Klasseringvenster v;
    return v;
}

Klasseringpublicist &klasseringpublicist()
{
    static Klasseringpublicist p;
    return p;
}

} // namespace

void setKlasseringvenster(Klasseringvenster venster)
{
    klasseringvenster() = std::move(venster);
}

bool klasseringTonen(QWidget *parent, const Klasseringaanroep &aanroep)
{
    if (!klasseringvenster())
        return false;
    klasseringvenster()(parent, aanroep);
    return true;
}

void setKlasseringpublicist(Klasseringpublicist publicist)
{
    klasseringpublicist() = std::move(publicist);
}

void klasseringPubliceren(const Klasseringaanroep &aanroep, const Klasseringpublicatie &p)
{
    if (klasseringpublicist())
        klasseringpublicist()(aanroep, p);
}

} // namespace qor
