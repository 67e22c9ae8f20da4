#pragma once
// Reading a mailbox over POP3 or IMAP (libcurl), the reading side beside the
// SMTP sending. Every connection starts with TLS (POP3S on 995, IMAPS on 993
// unless another port is given) and the server's certificate and host name
// are checked; there is no clear variant, so the login never goes out in the
// clear. One object holds one connection for a whole session: list the
// messages, fetch them one by one, mark the handled ones deleted, and close,
// which makes the deletions final.

#include <QByteArray>
#include <QList>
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
    QString caFile;
    int connectTimeoutSeconds = 30;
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
    // The whole message as the server holds it; nothing on failure.
    std::optional<QByteArray> fetch(qint64 message);
    // Marks the message deleted; it goes when close() succeeds.
    [[nodiscard]] bool remove(qint64 message);
    // Makes the deletions final and ends the session.
    [[nodiscard]] bool close();

    QString error() const { return m_error; }

private:
    struct Session;
    bool perform(const QByteArray &path, const QByteArray &command, bool body, QByteArray *out);

    Server m_server;
    std::unique_ptr<Session> m_session;
    QList<qint64> m_messages;
    QString m_error;
    bool m_deleted = false;
};

} // namespace qor::mailbox
