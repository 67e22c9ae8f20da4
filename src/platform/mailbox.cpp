#include "platform/mailbox.h"

#include "platform/curlsupport.h"
#include "platform/foutmeldingen.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>

namespace qor::mailbox {

namespace {

struct Sink {
    QByteArray *buffer = nullptr;
    qint64 limit = 0;
};

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    // A server whose listing understated the size: stopped here (it breaks
    // the connection, which close() then makes up for).
    if (sink->buffer->size() + qint64(n) > sink->limit)
        return 0;
    sink->buffer->append(data, qsizetype(n));
    return n;
}

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

} // namespace

struct Mailbox::Session {
    CURL *curl = nullptr;
    ~Session()
    {
        // Ends the session (POP3 QUIT, IMAP LOGOUT).
        if (curl)
            curl_easy_cleanup(curl);
    }
};

std::optional<Protocol> protocolForServer(const QString &name)
{
    if (name.contains(QLatin1String("imap")))
        return Protocol::Imap;
    if (name.contains(QLatin1String("pop")))
        return Protocol::Pop3;
    return std::nullopt;
}

Mailbox::Mailbox(Server server)
    : m_server(std::move(server))
{
}

Mailbox::~Mailbox() = default;

bool Mailbox::perform(const QByteArray &path, const QByteArray &command, bool body, QByteArray *out)
{
    CURL *c = m_session->curl;
    const bool imap = m_server.protocol == Protocol::Imap;
    const int port = m_server.port > 0 ? m_server.port : (imap ? 993 : 995);
    const QByteArray url = QByteArray(imap ? "imaps://" : "pop3s://") + QUrl::toAce(m_server.host.trimmed()) + ':'
                           + QByteArray::number(port) + '/' + path;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, command.isEmpty() ? nullptr : command.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, body ? 0L : 1L);
    // A listing may be long; a message comes at most at the limit, with some
    // room for a server that counts its line ends otherwise.
    Sink sink{out, std::max<qint64>(m_server.maxMessageBytes, 16 * 1024 * 1024) + 64 * 1024};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, out ? collect : discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, out ? static_cast<void *>(&sink) : nullptr);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    // libcurl logs in again when the previous transfer broke the
    // connection; what that session had marked for deletion is then lost.
    long connects = 0;
    curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &connects);
    if (connects > 0 && m_performs > 0)
        m_reconnected = true;
    ++m_performs;
    if (code == CURLE_OK)
        return true;
    m_error = foutmelding::curl(int(code), foutmelding::Dienst::Postbus,
                                QStringLiteral("%1 (poort %2)").arg(m_server.host.trimmed()).arg(port),
                                QString::fromUtf8(errorBuffer))
                  .tekst();
    return false;
}

bool Mailbox::open()
{
    m_messages.clear();
    m_sizes.clear();
    m_identities.clear();
    m_marked.clear();
    m_removed.clear();
    m_error.clear();
    m_performs = 0;
    m_reconnected = false;
    if (m_server.host.trimmed().isEmpty()) {
        m_error = QStringLiteral("Geen mailserver opgegeven");
        return false;
    }
    for (QChar ch : m_server.host + m_server.user + m_server.folder) {
        if (ch.unicode() < 32 || ch.unicode() == 127) {
            m_error = QStringLiteral("Ongeldig teken in de server, de gebruiker of de map");
            return false;
        }
    }
    curlsupport::initOnce();
    m_session = std::make_unique<Session>();
    m_session->curl = curl_easy_init();
    if (!m_session->curl) {
        m_error = foutmelding::curl(CURLE_FAILED_INIT, foutmelding::Dienst::Postbus, m_server.host, QString()).tekst();
        return false;
    }
    CURL *c = m_session->curl;
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Only the TLS schemes: the session never runs in the clear.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "pop3s,imaps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_server.connectTimeoutSeconds));
    // A server that stops answering half-way must not hang the program.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curlsupport::verifiedTls(c, QFile::encodeName(m_server.caFile));
    const QByteArray user = m_server.user.toUtf8();
    const QByteArray password = m_server.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());

    QByteArray listing;
    if (m_server.protocol == Protocol::Imap) {
        const QByteArray folder = QUrl::toPercentEncoding(m_server.folder);
        if (!perform(folder, "UID SEARCH ALL", true, &listing))
            return false;
        // "* SEARCH 4 7 9"
        static const QRegularExpression search(QStringLiteral("^\\* SEARCH([ 0-9]*)\\r?$"),
                                               QRegularExpression::MultilineOption);
        const auto m = search.match(QString::fromLatin1(listing));
        if (m.hasMatch()) {
            for (const QString &uid : m.captured(1).split(u' ', Qt::SkipEmptyParts))
                m_messages << uid.toLongLong();
        }
        // The sizes, so that a message too large is known before it is fetched:
        // "* 3 FETCH (UID 9 RFC822.SIZE 2048)", the items in either order.
        QByteArray sizes;
        if (!m_messages.isEmpty() && perform(folder, "UID FETCH 1:* (UID RFC822.SIZE)", true, &sizes)) {
            static const QRegularExpression uidItem(QStringLiteral("\\bUID (\\d+)"));
            static const QRegularExpression sizeItem(QStringLiteral("\\bRFC822\\.SIZE (\\d+)"));
            for (const QByteArray &line : sizes.split('\n')) {
                const QString text = QString::fromLatin1(line);
                const auto uid = uidItem.match(text);
                const auto size = sizeItem.match(text);
                if (uid.hasMatch() && size.hasMatch())
                    m_sizes.insert(uid.captured(1).toLongLong(), size.captured(1).toLongLong());
            }
        }
        for (qint64 uid : std::as_const(m_messages))
            m_identities.insert(uid, QString::number(uid));
    } else {
        // LIST: one "number size" line per message.
        if (!perform(QByteArray(), QByteArray(), true, &listing))
            return false;
        for (const QByteArray &line : listing.split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            bool ok = false;
            const qint64 n = parts.value(0).toLongLong(&ok);
            if (!ok || n <= 0)
                continue;
            m_messages << n;
            bool sized = false;
            const qint64 size = parts.value(1).toLongLong(&sized);
            if (sized)
                m_sizes.insert(n, size);
        }
        // A server without UIDL names its messages by number and size only.
        if (!m_messages.isEmpty() && !listPop3Identities(&m_identities))
            m_identities.clear();
    }
    std::sort(m_messages.begin(), m_messages.end());
    return true;
}

bool Mailbox::listPop3Identities(QHash<qint64, QString> *identities)
{
    // UIDL: one "number identity" line per message.
    QByteArray listing;
    if (!perform(QByteArray(), "UIDL", true, &listing))
        return false;
    identities->clear();
    for (const QByteArray &line : listing.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        bool ok = false;
        const qint64 n = parts.value(0).toLongLong(&ok);
        if (ok && n > 0 && parts.size() == 2)
            identities->insert(n, QString::fromLatin1(parts.at(1)));
    }
    return true;
}

QString Mailbox::identity(qint64 message) const
{
    const QString known = m_identities.value(message);
    if (!known.isEmpty())
        return known;
    return QStringLiteral("%1/%2").arg(message).arg(size(message));
}

std::optional<QByteArray> Mailbox::fetch(qint64 message)
{
    if (!m_session)
        return std::nullopt;
    if (tooLarge(message)) {
        m_error = QStringLiteral("het bericht is te groot (%1 bytes)").arg(size(message));
        return std::nullopt;
    }
    QByteArray data;
    const QByteArray path = m_server.protocol == Protocol::Imap
                                ? QUrl::toPercentEncoding(m_server.folder) + "/;UID=" + QByteArray::number(message)
                                : QByteArray::number(message);
    if (!perform(path, QByteArray(), true, &data))
        return std::nullopt;
    return data;
}

bool Mailbox::remove(qint64 message)
{
    if (!m_session || !m_messages.contains(message))
        return false;
    if (m_marked.contains(message))
        return true;
    if (m_server.protocol == Protocol::Imap) {
        // The flag stays on the server whatever happens to the connection.
        if (!perform(QUrl::toPercentEncoding(m_server.folder),
                     "UID STORE " + QByteArray::number(message) + " +FLAGS.SILENT (\\Deleted)", true, nullptr))
            return false;
    }
    // POP3 forgets a DELE when its connection breaks, and a transfer that
    // fails breaks it: the deletions are sent together when closing.
    m_marked << message;
    return true;
}

bool Mailbox::closePop3()
{
    // A live session first: the transfer before may have broken the
    // connection, and then libcurl logs in anew here.
    if (!perform(QByteArray(), "NOOP", false, nullptr))
        return false;
    // Message numbers belong to a session: after a new login they are found
    // again by their identity.
    QHash<qint64, qint64> numbers;
    for (qint64 m : std::as_const(m_marked))
        numbers.insert(m, m);
    if (m_reconnected && !m_identities.isEmpty()) {
        QHash<qint64, QString> now;
        if (!listPop3Identities(&now))
            return false;
        QHash<QString, qint64> byIdentity;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            byIdentity.insert(it.value(), it.key());
        for (qint64 m : std::as_const(m_marked))
            numbers.insert(m, byIdentity.value(m_identities.value(m), 0));
    }
    // From here on one session must carry every DELE to the QUIT: a new
    // login would have forgotten them.
    m_reconnected = false;
    QList<qint64> sent;
    bool all = true;
    for (qint64 m : std::as_const(m_marked)) {
        const qint64 n = numbers.value(m);
        if (n > 0 && perform(QByteArray::number(n), "DELE", false, nullptr))
            sent << m;
        else
            all = false;
        if (m_reconnected)
            return false;
    }
    // The server removes the messages when it confirms the end of the session.
    if (!perform(QByteArray(), "QUIT", false, nullptr) || m_reconnected)
        return false;
    m_removed = sent;
    return all;
}

bool Mailbox::close()
{
    if (!m_session)
        return true;
    bool ok = true;
    if (!m_marked.isEmpty()) {
        m_error.clear();
        if (m_server.protocol == Protocol::Imap) {
            ok = perform(QUrl::toPercentEncoding(m_server.folder), "EXPUNGE", true, nullptr);
            if (ok)
                m_removed = m_marked;
        } else {
            ok = closePop3();
        }
        if (!ok && m_error.isEmpty())
            m_error = QStringLiteral("de server heeft het verwijderen niet bevestigd");
    }
    // Ends the session (POP3 QUIT, IMAP LOGOUT) where that did not happen yet.
    m_session.reset();
    m_marked.clear();
    return ok;
}

Fetched fetchRemembered(Mailbox &box, qint64 message, FetchMemory &memory)
{
    Fetched f;
    const QString id = box.identity(message);
    if (memory.givenUp.contains(id)) {
        f.givenUp = true;
        return f;
    }
    if (!box.tooLarge(message)) {
        f.data = box.fetch(message);
        if (f.data) {
            memory.failures.remove(id);
            return f;
        }
    }
    const int failures = box.tooLarge(message) ? kFetchAttempts : ++memory.failures[id];
    if (failures < kFetchAttempts)
        return f;
    memory.failures.remove(id);
    memory.givenUp.insert(id);
    f.givenUp = true;
    f.notice = box.tooLarge(message)
                   ? QStringLiteral("Een e-mail van %1 kB is te groot om op te halen; hij blijft in de postbus staan "
                                    "en wordt niet opnieuw opgehaald.")
                         .arg((box.size(message) + 1023) / 1024)
                   : QStringLiteral("Een e-mail kon %1 keer niet worden opgehaald (%2); hij blijft in de postbus "
                                    "staan en wordt niet opnieuw opgehaald.")
                         .arg(kFetchAttempts)
                         .arg(box.error());
    return f;
}

} // namespace qor::mailbox
