/*
 * Builds the inputs of one small settled race, so that the settlement tests share the same
 * figures. The pool system and the sheets come from two local helpers; afrekeninginvoer joins them
 * with clubs, members and prizes. eindinvoer takes the totals of a finished settlement run, so
 * that run has to come first.
 */
#include "results/support_settlements.h"

namespace qortest {

using namespace qor;
using namespace qor::afrekening;

namespace {

// Amounts are in cents. A pigeon in pool 2 costs 100 + 10 extra = 1.10, one in the stake 0.50.
PouleSysteemRecord systeem()
{
    PouleSysteemRecord ps;
    ps.poulenaam[1] = QStringLiteral("INLEG");
    ps.poulenaam[2] = QStringLiteral("POULE 2");
    ps.inlegbedrag[1] = 50;
    ps.inlegbedrag[2] = 100;
    ps.extrakosten[2] = 10;
    ps.uitbetaling[1] = 100;
    ps.uitbetaling[2] = 100;
    ps.vracht = 10;
    ps.uitslagkosten = 25;
    ps.bankrekening = QStringLiteral("NL01BANK0123456789");
    return ps;
}

// Makes one member's sheet; the club in orgver follows from the first four digits of the member
// number. The counts are pigeons, but betaald is in cents.
Blad blad(const QString &lid, const QString &lok, const QString &zone, qint64 inleg, qint64 poul2, qint64 invlieg,
          qint64 uitslag, qint64 betaald)
{
    Blad b;
    b.lid = lid;
    b.orglok = QStringLiteral("A01") + lok;
    b.orgver = QStringLiteral("A01") + lid.left(4);
    b.zone = zone;
    b.telling.poul[1] = inleg;
    b.telling.poul[2] = poul2;
    b.telling.poul[36] = invlieg;
    b.telling.uitslag = uitslag;
    b.telling.betaald = betaald;
    b.telling.bladen = 1;
    return b;
}

} // namespace

Invoer afrekeninginvoer(int soort)
{
    Invoer in;
    in.soort = soort;
    in.organisatie = QStringLiteral("A01-NPO");
    in.ps = systeem();
    in.wedvluchtnaam = QStringLiteral("A24-BOURGES");
    in.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
    // The stakes of the three sheets: 6 + 4 + 5. The fly-in pigeon is not among them.
    in.aantalduiven = 15;
    in.getoond[1] = in.getoond[2] = true;
    in.allelokalen = QStringLiteral("*A011234*A015678*");
    in.teller = 1000;
    in.verenigingen = {{"1234", "DE DUIF", "ASSEN", "NL02BANK1111"}, {"5678", "DE VLUCHT", "EMMEN", ""},
                       {"9999", "ZONDER", "NERGENS", ""}};
    Lid kassier;
    kassier.lidnr = QStringLiteral("12340002");
    kassier.vernr = QStringLiteral("1234");
    kassier.naam = QStringLiteral("PIETERS");
    kassier.email = QStringLiteral(" Kassier@Duif.nl ");
    kassier.penningmeester = true;
    Lid jansen;
    jansen.lidnr = QStringLiteral("12340001");
    jansen.vernr = QStringLiteral("1234");
    jansen.naam = QStringLiteral("JANSEN");
    Lid devries;
    devries.lidnr = QStringLiteral("56780001");
    devries.vernr = QStringLiteral("5678");
    devries.naam = QStringLiteral("DE VRIES");
    devries.email = QStringLiteral("kassier@vlucht.nl");
    devries.penningmeester = true;
    // The treasurer of club 1234 stands after an ordinary member, so taking the club's first
    // member would pick the wrong one.
    in.leden = {jansen, kassier, devries};
    // Sheet costs: 0.60 + 0.25 + 3.00 + 3.30 = 7.15; with the fly-in pigeon
    // 0.50 + 2.00 = 2.50; 0.50 + 2.50 + 2.20 = 5.20.
    in.bladen = {blad("12340001", "1234", "B", 6, 3, 0, 1, 715), blad("12340002", "1234", "A", 4, 0, 1, 0, 200),
                 blad("56780001", "5678", "A", 5, 2, 0, 0, 0)};
    // A prize key is club, member number and a five-digit prize number; the series entry at the
    // end starts with "5" instead of a club and carries no money.
    in.prijzen = {{"12341234000100001", "12340001", "1234", 900}, {"12341234000200002", "12340002", "1234", 300},
                  {"56785678000100003", "56780001", "5678", 550}, {"51234000100001", "12340001", "1234", 0}};
    return in;
}

Eindinvoer eindinvoer(const Uitkomst &run)
{
    Eindinvoer e;
    e.organisatie = QStringLiteral("A01-NPO");
    e.ps = systeem();
    e.aantalduiven = 15;
    e.ingebracht = 9;
    e.deelnemers = 3;
    // Pool 1: 15 x 0.50 = 7.50, of which 6.00 paid; pool 2: 5 x 1.10 with
    // 5.00 paid; the gold rings paid 6.50. Together the 17.50 of the prizes.
    e.poules[1] = {15, 600, 0, 0, 0, true};
    e.poules[2] = {5, 500, 0, 0, 0, true};
    // The single fly-in pigeon, from the sheet of 12340002.
    e.poules[36].aantal = 1;
    e.goud = 650;
    e.runtotaal = run.runtotaal;
    e.runkosten = run.runkosten;
    e.runbalans = run.runbalans;
    return e;
}

} // namespace qortest
