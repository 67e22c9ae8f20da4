#include "platform/mailbox.h"

#include "platform/curlsupport.h"

#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

namespace qor::mailbox {

namespace {

// A message larger than this is not a race file's mail; it is not fetched
// whole into memory.
constexpr qsizetype kMaxMessage = 64 * 1024 * 1024;

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *buffer = static_cast<QByteArray *>(user);
    const size_t n = size * count;
    if (buffer->size() + qsizetype(n) > kMaxMessage)
        return 0;
    buffer->append(data, qsizetype(n));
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
    QByteArray sink;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, out ? collect : discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, out ? out : &sink);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (code == CURLE_OK)
        return true;
    // libcurl's own text names the server at most, never the password.
    QString text = QString::fromUtf8(errorBuffer).trimmed();
    const QString general = QString::fromUtf8(curl_easy_strerror(code));
    m_error = text.isEmpty() || text.contains(general, Qt::CaseInsensitive) ? (text.isEmpty() ? general : text)
                                                                             : general + QStringLiteral(": ") + text;
    return false;
}

bool Mailbox::open()
{
    m_messages.clear();
    m_error.clear();
    m_deleted = false;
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
        m_error = QStringLiteral("De mailbox kan niet gelezen worden (libcurl start niet)");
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
    curlsupport::verifiedTls(c, m_server.caFile.toLocal8Bit());
    const QByteArray user = m_server.user.toUtf8();
    const QByteArray password = m_server.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());

    QByteArray listing;
    if (m_server.protocol == Protocol::Imap) {
        if (!perform(QUrl::toPercentEncoding(m_server.folder), "UID SEARCH ALL", true, &listing))
            return false;
        // "* SEARCH 4 7 9"
        static const QRegularExpression search(QStringLiteral("^\\* SEARCH([ 0-9]*)\\r?$"),
                                               QRegularExpression::MultilineOption);
        const auto m = search.match(QString::fromLatin1(listing));
        if (m.hasMatch()) {
            for (const QString &uid : m.captured(1).split(u' ', Qt::SkipEmptyParts))
                m_messages << uid.toLongLong();
        }
    } else {
        // LIST: one "number size" line per message.
        if (!perform(QByteArray(), QByteArray(), true, &listing))
            return false;
        for (const QByteArray &line : listing.split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            bool ok = false;
            const qint64 n = parts.value(0).toLongLong(&ok);
            if (ok && n > 0)
                m_messages << n;
        }
    }
    std::sort(m_messages.begin(), m_messages.end());
    return true;
}

std::optional<QByteArray> Mailbox::fetch(qint64 message)
{
    if (!m_session)
        return std::nullopt;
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
    if (!m_session)
        return false;
    bool ok;
    if (m_server.protocol == Protocol::Imap) {
        ok = perform(QUrl::toPercentEncoding(m_server.folder),
                     "UID STORE " + QByteArray::number(message) + " +FLAGS.SILENT (\\Deleted)", true, nullptr);
    } else {
        ok = perform(QByteArray::number(message), "DELE", false, nullptr);
    }
    m_deleted = m_deleted || ok;
    return ok;
}

bool Mailbox::close()
{
    if (!m_session)
        return true;
    bool ok = true;
    if (m_server.protocol == Protocol::Imap && m_deleted)
        ok = perform(QUrl::toPercentEncoding(m_server.folder), "EXPUNGE", true, nullptr);
    // POP3 removes the deleted messages when the session ends (QUIT).
    m_session.reset();
    m_deleted = false;
    return ok;
}

} // namespace qor::mailbox
