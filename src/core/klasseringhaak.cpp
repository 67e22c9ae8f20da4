#include "core/klasseringhaak.h"

#include "platform/grid.h"

namespace qor {

namespace {

Klasseringvenster &klasseringvenster()
{
    static Klasseringvenster v;
    return v;
}

Klasseringlader &klasseringlader()
{
    static Klasseringlader l;
    return l;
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

void setKlasseringlader(Klasseringlader lader)
{
    klasseringlader() = std::move(lader);
}

void klasseringPubliceren(const Klasseringaanroep &aanroep)
{
    if (!klasseringlader())
        return;
    Grid tabel;
    klasseringlader()(aanroep, tabel);
}

} // namespace qor
