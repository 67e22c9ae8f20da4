#pragma once
// A member's clock stopped at home ("thuisafslag"): the clock data come from
// the clock vendor's web service instead of from the clock. This part holds
// what does not need a window: the services' settings, the addresses asked,
// and turning each vendor's answer into what the program reads (a race
// exchange file, or the Unikon clock lines).
//
// The answers are outside input. A Tipes file is checked line by line before
// the program changes anything in it, and every line it changes is sealed
// again, so the race file reader can still tell a damaged file from a good
// one. The service keys come from the keyring and only ever travel inside
// the request.

#include "platform/http.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace qor::clocks::thuisafslag {

// The services of the installation: base addresses in the settings file
// (section "Thuisafslag"), keys in the desktop keyring.
struct Diensten {
    // "Tipes": the race files; the arrival documents come from the same
    // base over plain HTTP.
    QString tipes;
    QString unikon;          // "Unikon"
    QString unikonSleutel;   // keyring "unikon-sleutel" (40 hexadecimal characters)
    QString benzing;         // "Benzing"
    QString benzingSleutel;  // keyring "benzing-sleutel" (32 letters and digits)
    QString megasys;         // "Megasys": host name of the reporting service
};
// The settings section and the keyring entries, for the messages that say
// what is missing.
inline constexpr char kSectie[] = "Thuisafslag";
inline constexpr char kUnikonSleutel[] = "unikon-sleutel";
inline constexpr char kBenzingSleutel[] = "benzing-sleutel";

// The folder downloaded files are kept in: the user's download folder (tests
// choose their own).
QString downloadmap();
void setDownloadmap(const QString &map);

// Time-outs and the certificates trusted for every request to a service
// (tests add their own authority).
http::Opties &dienstopties();

// A member number as the services take it: 8 digits.
bool geldigLidnummer(const QString &lidnr);
// A race code as the services take it: a letter and digits, at most 3.
bool geldigeVluchtcode(const QString &wedvluchtcode);

// ---- Tipes
// The race number in the addresses: the number after the code's first
// character ("A05" gives 5).
int tipesVluchtnummer(const QString &wedvluchtcode);
// base/nl/<year>/<race number>/<code>-<member><extensie>, lower-cased;
// invalid for a member number or race code the address cannot carry. The
// document (".pdf") is asked over plain HTTP.
QUrl tipesAdres(const QString &basis, int jaar, const QString &wedvluchtcode, const QString &lidnr,
                const QString &extensie);
// "<code>-<member><extensie>", lower-cased: the name of the local copy.
QString tipesBestandsnaam(const QString &wedvluchtcode, const QString &lidnr, const QString &extensie);

// A race exchange file made from an answer; `fout` says why there is none.
struct Racebestand {
    QByteArray bytes;
    QString fout;
    bool gelukt() const { return fout.isEmpty(); }
};
// The Tipes answer as the program reads it: every line checked first; the
// lines up to the trailer get the participant's centre in positions 4-7 and
// are sealed again; the trailer's figures are counted again. The race
// header stays (the reader needs it); anything after the trailer goes.
Racebestand tipesOmzetten(const QByteArray &antwoord, const QString &centrum);

// ---- Benzing
// The member token: each character of the member number combined with a
// constant by exclusive or, in hexadecimal, the last character first.
QString benzingToken(const QString &lidnr);
// The calculators address for the ten days before to five days after the
// release.
QUrl benzingAdres(const QString &basis, const QString &sleutel, const QString &token, const QDate &losdag);
// The race file of the member out of the service's answer: the last line
// that holds "W" + race code + member number, split at its escaped line
// breaks.
Racebestand benzingOmzetten(const QByteArray &antwoord, const QString &wedvluchtcode, const QString &lidnr);

// ---- Unikon
// The fancier number: "0" + the club number (first 4 digits) + "0" + the
// member's own number (last 4 digits).
QString unikonLiefhebber(const QString &lidnr);
// The races of the fancier from four days before to five days after the
// release, lower-cased.
QUrl unikonRaceAdres(const QString &basis, const QDate &losdag, const QString &liefhebber, const QString &sleutel);
QUrl unikonPdfAdres(const QString &basis, const QString &raceId, const QString &sleutel);
// The race of the answer ("race.json") whose line holds the race code and a
// blank: its id, the clock's header line and its pigeon lines.
struct UnikonRace {
    bool gevonden = false;
    QString id;
    QString kop;
    QStringList duiven;
};
UnikonRace unikonRace(const QByteArray &json, const QString &wedvluchtcode);

} // namespace qor::clocks::thuisafslag
