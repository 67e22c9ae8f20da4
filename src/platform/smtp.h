#pragma once
// Sending one mail message over SMTP (libcurl). Every connection is encrypted
// and the server's certificate is checked: STARTTLS is required on a plain
// port, or the connection starts with TLS (the usual port 465). There is no
// fall-back to a clear connection, so the login is never sent in the clear.
// A recipient the server refuses does not stop the message: the others get
// it, and the refused addresses are named in the result.

#include <QList>
#include <QString>
#include <QStringList>

namespace qor::smtp {

enum class Security {
    StartTls,     // connect in the clear, then STARTTLS is required
    ImplicitTls,  // TLS from the first byte ("smtps")
};

struct Server {
    QString host;
    int port = 587;
    Security security = Security::StartTls;
    QString user;              // empty: no login
    QString password;
    // Extra CA certificates to trust (a PEM file), besides the system's. Empty:
    // the environment variable QOR_SMTP_CAFILE when set (tests), else the
    // program's extra CA file (curlsupport.h).
    QString caFile;
    int connectTimeoutSeconds = 30;
};

struct Message {
    QString from;              // address; also Sender and Reply-To
    QStringList to;
    QStringList cc;
    QStringList bcc;           // receive the message, never shown in its headers
    QString subject;
    QString body;              // plain text, sent as is
    QStringList attachments;   // paths of files to attach
};

// A recipient the server did not take, with the server's answer.
struct Refusal {
    QString address;           // the envelope address, as sent
    QString reply;             // "550 5.1.1 Mailbox unavailable"
};

struct Result {
    bool ok = false;           // the server took the message for at least one recipient
    QString error;             // what went wrong, for the user (never the password)
    // The failure lies with the server or the settings, not with this
    // message: no server or sender set, the server not reached, the secure
    // connection or the login refused. A next message will not go either.
    bool serverFailure = false;
    QList<Refusal> refused;    // recipients the server refused, in the order sent
};

// The server's security for a port: 465 is implicit TLS, every other port
// STARTTLS.
Security securityForPort(int port);

// Splits an address list written with ";" or "," between the addresses;
// blanks around them and empty entries are dropped.
QStringList splitAddresses(const QString &list);

// The bare address of "Name <a@b>" or "a@b", as the envelope carries it.
QString envelopeAddress(const QString &address);

// False when a text meant for a header line holds a line break (CR or LF) or
// another control character, which could add header lines of its own.
bool isSafeHeaderValue(const QString &value);

// Sends the message. Refuses, without connecting, a message without sender or
// recipients, with an unsafe header value or with an attachment that cannot
// be read. When the server refuses some recipients the message still goes to
// the others (ok, with `refused` naming them); when it refuses all, nothing
// goes and the error names them.
Result send(const Server &server, const Message &message);

} // namespace qor::smtp
