#pragma once
// A race in basketing on real stores in the test's program folder: the
// master stores with members, clubs and loft rings, the three race stores of
// race "BOURGES" (code A24, released 18-05-2024), two organisations with
// their pool systems, and the basketing tables laid out from the stores.

#include <QString>

namespace qortest {

// The race context, the master and race stores (opened), at a basketing
// centre of station "1234" unless `centrum` is false (calculation station).
void inkorfwedvlucht(bool centrum = true);
// The three race stores of the race the program values name, opened; those
// not there yet are made empty. True when one was made.
bool racewinkelsOpenen();
// The arrivals of that race as a two-day race, released Saturday 18-05-2024
// at 07:30 from a site at +470500.00 / +022400.00, speeds in metres per
// second (task 2).
void tweedaagseLossing();

void lid(const QString &lidnr, const QString &naam, const QString &station,
         const QString &noord = QStringLiteral("+520000.00"), const QString &oost = QStringLiteral("+060000.00"));
void club(const QString &vernr, const QString &naam, const QString &plaats);
void hokring(const QString &jaar, const QString &ring, const QString &lidnr, const QString &ladies = QString());
// A pigeon record of the race.
void duif(const QString &lidnr, const QString &jaar, const QString &ring, int get);

// Organisation 1 "A01-NPO" (level 1, freight 10 cents, result-list fee 25
// cents; pools INLEG 50 cents and POULE 2 of kind 2 at 100 cents) and
// organisation 2 "A02-AFDELING" (level 2, freight 5 cents; INLEG 20 cents,
// pool 2 "KOPPEL" of kind 8 at 30 cents).
void tweeOrganisaties();

// Lays out the basketing tables from the stores (race opening for task 1).
void inkorftabellen();

} // namespace qortest
