#pragma once
// The HTTP(S) side of the transfer layer: one GET or POST at a time, with the
// server's status code, time-outs and verified certificates. Only http and
// https addresses are accepted, also when the server redirects, and a request
// made over https follows a redirect only to another https address. Web services
// are outside input: callers look at the status code before they trust an
// answer, and nothing here writes an address (which may carry a service key)
// to a log.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace qor::http {

struct Opties {
    int verbindTimeoutSec = 10;   // connecting
    int totaalTimeoutSec = 30;    // the whole request
    bool volgDoorverwijzing = true;
    QString caBestand;            // extra CA file (tests); empty = the program's extra CA file, if any
};

struct Antwoord {
    bool verbonden = false;       // a complete HTTP answer came back
    long status = 0;              // HTTP status code; 0 without an answer
    QByteArray inhoud;            // the answer's body
    QString fout;                 // why there is no answer (never holds the address)

    // The request got an answer and the server accepted it (2xx).
    bool gelukt() const { return verbonden && status >= 200 && status < 300; }
};

// An address from a base address and query parameters in the given order;
// every name and value is percent-encoded (RFC 3986 unreserved characters
// stay as they are). An invalid base, or one that is not http or https, gives
// an invalid QUrl.
QUrl bouwUrl(const QString &basis, const QList<QPair<QString, QString>> &parameters);

// True for a valid http or https address with a host.
bool isHttpUrl(const QUrl &url);

Antwoord get(const QUrl &url, const Opties &opties = Opties());
// Posts `inhoud` with the given content type.
Antwoord post(const QUrl &url, const QByteArray &inhoud, const QString &contentType,
              const Opties &opties = Opties());

} // namespace qor::http
