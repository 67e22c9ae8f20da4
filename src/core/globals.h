#pragma once
// The program-wide values: the one place where the settings read at start-up,
// the station role, the task state and the current race context live. Every
// subsystem reads them from here.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace qor {

struct Globals {
    // Program folder and start-up (start-up and shut-down).
    QString programmapad;          // folder of all data, no closing separator
    int aantalorganisaties = 0;
    qint16 timeoutsec = 5;         // seconds a serial reply may take

    // Station role: -99 basketing centre, 99 calculation station.
    qint16 stationmodus = 99;
    qint16 Rekenaar = 0;
    qint16 inkorfcentrum = 0;

    // Settings of [Instellingen] read at start-up (settings file).
    qint16 Welke_snelheid = 0;     // 1 "M/min", 2 "M/sec", 3 "Mm/sec"
    qint16 Lettersize = 0;
    QString fontnaam;
    qint16 Nkopie = 0;
    bool Bold = false;
    bool duivennietprinten = false;
    bool poulenniettesten = false;
    QString inkorflokaal;          // "NPO nr. inkorfcentrum"
    QString Inkorfleider;
    QString mededeling;            // "Mededeling inkorfstaat"
    bool Training = false;
    qint16 vastinzetlokaal = 0;
    qint16 udpzippen = 0;
    qint16 udppoulenlezen = 0;
    qint16 Witregel = 0;
    qint16 Decimalen = 0;
    double Zonegrens = 0;
    bool maakprestatie = false;
    double nietopzondag = 0;
    qint16 klasseringpubliceren = 0;
    QString organisatie;           // "Organisatie", shown on the main window
    qint16 Leespoulen = 0;
    qint32 ECsysteem = 0;
    bool aantalgezetauto = false;
    bool alleslezen = false;       // "Alles lezen": do not read pigeons that were not clocked
    // Held by the options window's controls; kept here until it exists.
    qint16 extragegevensafstand = 0;         // "Extra gegevens afstand", box 0/1
    bool alleniveausexporteren = false;      // "Alle niveaus exporteren"
    bool geselecteerdniveauexporteren = true; // "Geselecteerd niveau exporteren" (the default choice)
    QString programmapaswoord;     // the stored password hash (never the clear text)
    bool paswoordgeaccepteerd = false;

    // [Communicatie]: serial ports and adapters of the clocking systems.
    qint16 tipespoort = 1, tipesadapter = 1, unikonpoort = 1, unikonadapter = 1;
    qint16 leestipespoort = 1, atisadapter = 1, atispoulen = 1, atispoort = 1;
    qint16 megapoort = 1, megapptpoort = 2, taurispoort = 1, briconpoort = 1;

    // [Incasso] (direct debit).
    QString incassantid;
    QString machtigingskenmerk;
    QDate machtigingsdatum;
    QDate incassodatum;
    qint32 incassoprinten = 0;

    // Task state of the race commands.
    int taak = 0;
    int taakgesloten = 0;          // 0 / -1
    int herstartnodig = 0;         // 0 / -1
    int concourklaar = 0;          // -1 once the race set-up dialog was confirmed
    bool autokampioenschap = false;

    // Current race context (race choice and race set-up dialog).
    int programmarij = 0;          // the chosen row of the race programme, 0 = none
    QString wedvlucht;             // race name, 30 characters, left-justified
    QString wedvluchtnaam;         // the same, trimmed
    QString wedvluchtcode;         // 3 characters
    QString bewaardecode;          // copy of wedvluchtcode
    QString programmabreedte;      // release-site north as written in the programme
    QString programmalengte;       // release-site east as written in the programme
    qint32 npo_loscode = 0;        // numeric NPO release-site code
    QString losplaatscode;         // NPO release-site code as text
    QDateTime losdatum;
    int losdag = 0;                // weekday, Friday = 1
    int overnachtingen = 0;
    int rekenmethode = 5;          // 5..9
    QString losplaatslengte;       // release-site east, DDMMSS.ss text
    QString losplaatsbreedte;      // release-site north, DDMMSS.ss text
    double afstreepsnelheid = 0;   // cut-off speed of the release table
    double basisafstand = 0;       // base distance of the release site
    double vrachtcenten = 0;       // freight cost of the release site, cents
    int overduivenvlucht = 0;      // race kind flags (0 / -1) from "Soort uitslag"
    int jaarlingenvlucht = 0;
    int jongeduivenvlucht = 0;
    int onbevlogenvlucht = 0;
    int ladiescorrectie = 0;       // 7 while a Ladies League correction runs
    int udpmailmodus = 0;          // -1: the mail window builds the race file itself
    bool kampautomatisch = false;  // championships computed by the results run
    bool kampautoprinten = false;
    QString kampcode;              // race code up to which championships are computed
    int keuzeafgebroken = 0;       // -1 when the race choice failed
    int ladiesvlucht = 0;          // -1 when an organisation of the race is a Ladies League
    int uitslagkeuze = 0;          // age class of the results: 1 combined, 2 the young, 3 the others (0: none chosen)

    QString laatstering;           // the last ring number typed (10 characters)
    int klokingelezen = 0;         // 99: a clock read-out filled the task window's tables, 0: typed
    int megavluchtnr = 1;          // race number in the Megasys clocks
    int taurisvluchtnr = 1;        // race number in the Tauris clocks, kept between read-outs
    bool thuisafslag = false;      // a home-stop import runs: a clock not yet stopped is accepted
    QString klokversie;            // software version of the clock read last
    QString tipesvluchtnr;         // race number of the race last chosen from a Tipes clock
    bool kixfont = false;
    int gegevensongewijzigd = -1;
};

// The one instance.
Globals &globals();
// Back to a fresh start (tests).
void resetGlobals();

} // namespace qor
