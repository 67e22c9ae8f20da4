#pragma once
// The basket list ("Mandenlijst"): the basketed pigeons of the race by
// transport basket, each basket on a page of its own, for one basket or all.

#include "results/lijstdocument.h"

namespace qor::mandenlijst {

struct Duif {
    int mand = 0;        // basket number
    QString naam;        // printed name of the owner
    QString lidnr;       // member number
    QString ring;        // the pigeon's ring key
    QString chip;        // chip ring, or the rubber bands "first/second"
};

// A basket number from 1 to 9998 chooses that basket; any other number all.
bool alleManden(int mand);

// The pages of the list from the pigeons in basket order. `voorPrinter`
// gives the printed heading (release date without time, the printed column
// spacing); otherwise the text file's. No pigeons in the chosen basket: no
// pages.
lijsten::Document opmaken(const lijsten::Kop &kop, const QList<Duif> &duiven, int mand, bool voorPrinter);

// Every pigeon of the open pigeon store in basket order.
QList<Duif> lezen();

// "er zijn geen gegevens voor mandnr: " ... for a basket without pigeons.
QString geenGegevens(int mand);

} // namespace qor::mandenlijst
