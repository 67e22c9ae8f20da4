/*
 * Computes the layout in one pass: orientation first, since landscape swaps width and height, then
 * margins, lines per page and the line height that fits them. The limits come last and each stands
 * alone, so one that applies does not recompute the other sizes.
 */
#include "core/pagesetup.h"

#include "platform/values.h"

#include <utility>

namespace qor {

namespace {

// Nearest whole number, halves to the even one.
double rond(double v)
{
    return values::roundHalfEven(v, 0);
}

} // namespace

Paginamaten berekenpagina(const Paginameting &meting, qint16 blokgrootte, qint16 kopregels)
{
    Paginamaten maten;
    maten.orientatie = meting.orientatie;
    maten.tekstbreedte = meting.tekstbreedte;
    maten.regelhoogte = meting.teksthoogte;

    double breedte = meting.paginabreedte, hoogte = meting.paginahoogte;
    if (meting.orientatie >= 1) {
        maten.orientatie = meting.tekstbreedte > meting.paginabreedte ? 2 : 1;
        if (maten.orientatie == 2)
            std::swap(breedte, hoogte);
    }

    // A printer that measured nothing gives no lines; the limits below still
    // give a usable page.
    const double bruikbaar = hoogte - 800;
    const double r = maten.regelhoogte != 0 ? bruikbaar / maten.regelhoogte : 0;

    if (maten.orientatie >= 1) {
        maten.linkermarge = (breedte - maten.tekstbreedte) / 2;
        maten.bovenmarge = 400;
    } else {
        maten.linkermarge = 400;
        maten.bovenmarge = 400;
    }

    // With r 63.4 and kopregels 5 this is 10 * rond(5.84) = 60.
    const double m = 10 * rond((r - kopregels) / 10);
    double deler = 0;
    if (blokgrootte < 2) {
        maten.regelsperpagina = m;
        deler = m + kopregels + 1;
    } else {
        // With r 65, kopregels 5 and blokgrootte 5, n is 60 and s 12; n drops to 48, s becomes
        // rond(9.6) = 10, giving 50 lines and a deler of 66.
        double n = r - kopregels;
        double s = rond(n / blokgrootte);
        n = n - s;
        s = rond(n / blokgrootte);  // blocks, and as many separator lines
        maten.regelsperpagina = blokgrootte * s;
        if (maten.regelsperpagina > m)
            maten.regelsperpagina = m;
        deler = s + maten.regelsperpagina + kopregels + 1;
    }
    if (deler != 0)
        maten.regelhoogte = bruikbaar / deler;

    if (maten.regelsperpagina < 30)
        maten.regelsperpagina = 30;
    if (maten.regelhoogte <= 150)
        maten.regelhoogte = 175;
    if (maten.bovenmarge <= 200)
        maten.bovenmarge = 200;
    // Text wider than the page makes the centred margin negative, which ends here as 100.
    if (maten.linkermarge <= 100)
        maten.linkermarge = 100;
    if (maten.linkermarge > 2000)
        maten.linkermarge = 2000;
    return maten;
}

} // namespace qor
