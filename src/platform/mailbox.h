#pragma once
// Reading a mailbox over POP3 or IMAP (libcurl), the reading side beside the
// SMTP sending. Every connection starts with TLS (POP3S on 995, IMAPS on 993
// unless another port is given) and the server's certificate and host name
// are checked; there is no clear variant, so the login never goes out in the
// clear. One object holds one connection for a whole session: list the
// messages, fetch them one by one, mark the handled ones deleted, and close,
// which makes the deletions final.
//
// A message larger than the limit is not fetched: its listed size says so
// before any byte of it travels, and the session goes on. A deletion counts
// only when the server confirmed it: POP3 deletes at the end of a session,
// so the deletions are sent at close() and count when the server confirms
// the QUIT that makes them final; IMAP counts them when the EXPUNGE succeeds.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace qor::mailbox {

enum class Protocol { Pop3, Imap };

struct Server {
    Protocol protocol = Protocol::Pop3;
    QString host;
    int port = 0;              // 0: 995 for POP3, 993 for IMAP
    QString user;
    QString password;
    QString folder = QStringLiteral("INBOX");   // IMAP only
    // Extra CA certificates to trust (a PEM file), besides the system's.
    // Empty: the program's extra CA file (curlsupport.h).
    QString caFile;
    int connectTimeoutSeconds = 30;
    // A message larger than this is not a race file's or a report's mail; it
    // is not fetched into memory.
    qint64 maxMessageBytes = 64 * 1024 * 1024;
};

// The protocol a server name asks for: a name with "imap" in it is read over
// IMAP, one with "pop" over POP3 (the exact lower-case letters; "imap" wins
// when both occur); any other name names no mailbox.
std::optional<Protocol> protocolForServer(const QString &name);

class Mailbox {
public:
    explicit Mailbox(Server server);
    ~Mailbox();
    Mailbox(const Mailbox &) = delete;
    Mailbox &operator=(const Mailbox &) = delete;

    // Connects, logs in and lists the messages. False, with error() saying
    // why (never the password), when the mailbox could not be read.
    [[nodiscard]] bool open();
    // The messages found by open(), oldest first: POP3 message numbers or
    // IMAP UIDs, to be handed back to fetch() and remove().
    QList<qint64> messages() const { return m_messages; }
    // What names the message across sessions: its POP3 UIDL or its IMAP UID
    // (a server without UIDL: its number and size).
    QString identity(qint64 message) const;
    // The size the server listed; -1 when it gave none.
    qint64 size(qint64 message) const { return m_sizes.value(message, -1); }
    // True when the listed size is over the limit: fetch() refuses it.
    bool tooLarge(qint64 message) const { return size(message) > m_server.maxMessageBytes; }
    // The whole message as the server holds it; nothing on failure, and
    // nothing, without a transfer, for a message that is too large.
    std::optional<QByteArray> fetch(qint64 message);
    // Marks the message for deletion; false when the server refused it
    // (IMAP) or the message is not one of this session (POP3).
    [[nodiscard]] bool remove(qint64 message);
    // Makes the deletions final and ends the session. False when any marked
    // message was not deleted; removed() names those that were.
    [[nodiscard]] bool close();
    // The messages whose deletion the server confirmed, after close().
    QList<qint64> removed() const { return m_removed; }

    QString error() const { return m_error; }

private:
    struct Session;
    bool perform(const QByteArray &path, const QByteArray &command, bool body, QByteArray *out);
    bool listPop3Identities(QHash<qint64, QString> *identities);
    bool closePop3();

    Server m_server;
    std::unique_ptr<Session> m_session;
    QList<qint64> m_messages;
    QHash<qint64, qint64> m_sizes;
    QHash<qint64, QString> m_identities;
    QList<qint64> m_marked;     // asked to be deleted (IMAP: flagged by the server)
    QList<qint64> m_removed;
    QString m_error;
    int m_performs = 0;
    bool m_reconnected = false;   // a broken connection was replaced during the session
};

// What a mail reading remembers between its sessions about messages that
// could not be fetched, by their identity.
struct FetchMemory {
    QHash<QString, int> failures;   // failed fetches so far
    QSet<QString> givenUp;          // never fetched again
};

// How often a message is tried in separate sessions before it is given up.
inline constexpr int kFetchAttempts = 3;

struct Fetched {
    std::optional<QByteArray> data;
    bool givenUp = false;   // not fetched: given up, now or in an earlier session
    QString notice;         // set once, in the session the message is given up
};

// Fetches the message unless the memory gave it up. A message too large is
// given up at once, one that fails to come kFetchAttempts times then; it
// stays in the mailbox and is never fetched again while the memory lives.
Fetched fetchRemembered(Mailbox &box, qint64 message, FetchMemory &memory);

} // namespace qor::mailbox
