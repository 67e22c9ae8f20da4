#pragma once
// A basketing centre's race file fetched from the web export of the results
// service: the D-file after basketing or the W-file after the clocks were
// read, for one basketing centre and one race. The program fetches it itself
// over HTTPS (verified certificate, status code checked) and keeps it in the
// race's transmit folder, where the import window reads it by hand.
//
// The answer is outside input: only a file whose lines and trailer check out
// as a race file is kept. The export's application token is a secret: it
// comes from a token source (the desktop keyring in the program, a fixed text
// in tests), falls back to the token delivered with the program, and is never
// shown or logged; nor is the request address, which carries it.

#include "platform/http.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace qor::webexport {

// The token the service gave out with the program.
inline constexpr char kStandaardToken[] = "7391b802kzwmxqtrvnbplhyc";
// The export host: [Communicatie] "Webexport host" (a host name, optionally
// with ":port").
inline constexpr char kSectie[] = "Communicatie";
inline constexpr char kHostSleutel[] = "Webexport host";

// "D" or "W" in any case, exactly as typed (a blank makes it wrong).
bool geldigBestandtype(const QString &antwoord);
// An NPO number of a basketing centre: digits only (blanks around allowed),
// 100 to 2620. The digits without the blanks, empty when it is no such number.
QString basketingcentrum(const QString &antwoord);
// A race code of three letters or digits, in capitals after trimming; empty
// when it is not one.
QString wedvluchtcode(const QString &antwoord);
// "A24" gives "A-24".
QString exportRacecode(const QString &code);
// An application token as the export accepts it: 24 lower-case letters and digits.
bool geldigToken(const QString &token);

struct Verzoek {
    QString bestandtype;    // "D" or "W" as typed
    QString npo;            // basketingcentrum()
    QString code;           // wedvluchtcode()
};

// The request address, every value percent-encoded; invalid when the host
// does not give an https address.
QUrl exportadres(const QString &host, const Verzoek &v, const QString &token);
// The name the file is kept under: the type, the race code, the NPO number
// in four digits and ".UDP" ("WA241234.UDP"), as the stations name them.
QString bestandsnaam(const Verzoek &v);

// The host from the settings file, trimmed ("" when not set).
QString host();

// The token's source is the exchange layer's hook `webexporttoken`.
using TokenBron = std::function<QString()>;
bool heeftTokenBron();
// The token of the source, or kStandaardToken when it has none.
QString token();

// Time-outs and the CA file of the request (tests point them at their server).
http::Opties &opties();

struct Uitkomst {
    bool gelukt = false;
    QString pad;            // the file kept
    QString fout;           // why not, for the user
};
// Fetches the file and keeps it in `map` (made when missing).
[[nodiscard]] Uitkomst ophalen(const Verzoek &v, const QString &map);

} // namespace qor::webexport
