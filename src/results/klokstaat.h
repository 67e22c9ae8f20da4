#pragma once
// The clock statement ("Klokkenstaat"): a form for setting and stopping the
// clocks by hand, one row per clock of the race, or one row per participant
// of the organisation when the race has no clocks.

#include "results/lijstdocument.h"

namespace qor::klokstaat {

struct Rij {
    QString naam;      // printed name of the owner
    QString systeem;   // the clock's system ("" in participant mode)
    QString lokaal;    // basketing location of the clock or the pool sheet
};

struct Invoer {
    bool klokken = false;   // rows are clocks; otherwise participants
    QList<Rij> rijen;
};

// Pages of 24 rows on the first page and 25 on every later one, each page
// under the full heading with the location of its first row. No rows, no
// pages.
lijsten::Document opmaken(const lijsten::Kop &kop, const Invoer &invoer);

// From the open race stores: every clock in key order; when there are none,
// the pool sheets of the organisation `org3` in key order; otherwise nothing.
Invoer lezen(const QString &org3);

} // namespace qor::klokstaat
