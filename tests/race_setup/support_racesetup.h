#pragma once
// Pool-system files, a race programme and a release-site table for the race
// set-up tests, written into the test's program folder.

#include <QDate>
#include <QString>

namespace qortest {

struct Poolsysteem {
    int niveau = 1;
    int extraduif = 5;
    int extralid = 10;
    int uitslag = 250;
    QString verplicht;        // row 40, column 3
    int poulebrief = 15;
    int klok = 20;
    int prijzen1op = 4;
    int startpunten = 1000;
    int minpunten = 100;
    int puntenregel = 21;
    int rekengeld = 3;
    QString bank = QStringLiteral("NL12BANK0123456789");
    int inleg = 50;           // stake of every named pool
};

// Writes program folder + "\" + naam + ".pro": pools 1..3 named "POULE k"
// with stake `inleg`*k, extra costs k, payout steps 1..5 of 1000*j cents,
// and the settings rows 37..46.
bool maakPoolsysteem(const QString &map, const QString &naam, const Poolsysteem &p = Poolsysteem());

// One programme row in shared().flexprog (the table is laid out first when
// it has no columns). Returns the row.
int programmaRij(const QDate &datum, const QString &code, const QString &naam, const QString &noord,
                 const QString &oost, const QString &losplcode, int soort = 1);

// One release site in the release-site table (loaded first).
int losplaatsRij(const QString &naam, const QString &code, const QString &vracht, const QString &basisafstand,
                 const QString &noord = QStringLiteral("+505000.00"),
                 const QString &oost = QStringLiteral("+045000.00"));

} // namespace qortest
