/*
 * Puts one file on a server with a single blocking libcurl transfer. put refuses bad input before
 * any connection is made, then opens the file, sets up the handle, runs it and turns libcurl's
 * code into an Outcome with a text for the user. The Transfer on put's stack is the state shared
 * with libcurl: the callbacks read the file and report stages through it. Each way out of put goes
 * through finish, so the caller hears Finished last, also after a refusal.
 */
#include "platform/ftp.h"

#include "platform/curlsupport.h"
#include "platform/foutmeldingen.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

namespace qor::upload {

namespace {

// Holds borrowed pointers: put owns the file and its caller owns the progress function. Both must
// outlive curl_easy_perform, during which the callbacks use them.
struct Transfer {
    QFile *file = nullptr;
    const std::function<void(Stage)> *progress = nullptr;
    bool sending = false;

    // progress defaults to an empty std::function, and calling that would throw, hence the second
    // test. The function also runs from inside libcurl's C code, so it must not throw itself.
    void tell(Stage stage) const
    {
        if (progress && *progress)
            (*progress)(stage);
    }
};

// A return of 0 tells libcurl that the file has ended. A read error (-1) must not be cast to
// size_t, where it would become a huge count; the abort value makes the transfer fail instead.
// Sending is told on the first call only.
size_t readChunk(char *buffer, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    if (!t->sending) {
        t->sending = true;
        t->tell(Stage::Sending);
    }
    const qint64 n = t->file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Called once the connection stands and the login succeeded, before the
// upload request goes out.
int connected(void *user, char *, char *, int, int)
{
    static_cast<Transfer *>(user)->tell(Stage::Connected);
    // Another value would make libcurl abandon the transfer here.
    return CURL_PREREQFUNC_OK;
}

// FTP commands end at a line break, so one inside a name would cut a command in two.
bool hasControlCharacter(const QString &text)
{
    for (QChar ch : text)
        if (ch.unicode() < 32 || ch.unicode() == 127)
            return true;
    return false;
}

// The URL path of `remotePath`: every segment percent-encoded, from the root
// when it starts with "/", otherwise from the login folder ("%2F" marks the
// root for FTP, "~" the home folder for SFTP).
QByteArray urlPath(const QString &remotePath, bool sftp)
{
    const bool fromRoot = remotePath.startsWith(u'/');
    QByteArray path;
    // Empty segments drop out: "/a//b c.txt" becomes "/a/b%20c.txt".
    for (const QString &segment : remotePath.split(u'/', Qt::SkipEmptyParts))
        path += '/' + QUrl::toPercentEncoding(segment);
    if (sftp)
        return fromRoot ? path : "/~" + path;
    // mid(1) drops the slash that "/%2F" already brings: "/map/x.pdf" becomes "/%2Fmap/x.pdf",
    // while "map/x.pdf" stays "/map/x.pdf".
    return fromRoot ? "/%2F" + path.mid(1) : path;
}

Outcome failed(int error, const QString &text)
{
    Outcome o;
    o.error = error;
    o.text = text;
    return o;
}

} // namespace

Outcome put(const Server &server, const QString &localFile, const QString &remotePath,
            const std::function<void(Stage)> &progress)
{
    Transfer transfer;
    transfer.progress = &progress;
    const auto finish = [&](Outcome o) {
        transfer.tell(Stage::Finished);
        return o;
    };
    const bool sftp = server.protocol == Protocol::Sftp;
    const QString host = server.host.trimmed();
    if (host.isEmpty())
        return finish(failed(CURLE_URL_MALFORMAT, QStringLiteral("Geen server opgegeven voor het versturen.")));
    if (hasControlCharacter(host + server.user + remotePath))
        return finish(failed(CURLE_URL_MALFORMAT,
                             QStringLiteral("Ongeldig teken in de server, de inlognaam of de map.")));
    // A path that ends in "/" has an empty last part and is refused, since the upload needs a file
    // name at the end of its URL.
    const QString fileName = remotePath.section(u'/', -1);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return finish(failed(CURLE_URL_MALFORMAT, QStringLiteral("Geen bestandsnaam op de server opgegeven.")));
    if (sftp && server.hostKeySha256.trimmed().isEmpty()) {
        // Without a key to compare libcurl would take whatever key the
        // server shows, which is exactly what the check is for.
        if (server.knownHosts.isEmpty())
            return finish(failed(CURLE_PEER_FAILED_VERIFICATION,
                                 QStringLiteral("De sleutel van SFTP-server %1 is niet bekend: geef de "
                                                "vingerafdruk van de server op in de instellingen.")
                                     .arg(host)));
        if (!QFileInfo(server.knownHosts).isReadable())
            return finish(failed(CURLE_PEER_FAILED_VERIFICATION,
                                 QStringLiteral("De sleutel van SFTP-server %1 is niet bekend: het bestand %2 met "
                                                "bekende servers ontbreekt.")
                                     .arg(host, server.knownHosts)));
    }

    // Local to put, so its destructor closes it on each return below.
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return finish(failed(CURLE_READ_ERROR, QStringLiteral("Het bestand %1 kan niet gelezen worden.").arg(localFile)));
    transfer.file = &file;

    curlsupport::initOnce();
    CURL *c = curl_easy_init();
    if (!c)
        return finish(failed(CURLE_FAILED_INIT, foutmelding::curl(CURLE_FAILED_INIT, foutmelding::Dienst::Ftp, host,
                                                                  QString())
                                                    .tekst()));
    const int port = server.port > 0 ? server.port : (sftp ? 22 : 21);
    const QByteArray url = QByteArray(sftp ? "sftp://" : "ftp://") + QUrl::toAce(host) + ':' + QByteArray::number(port)
                           + urlPath(remotePath, sftp);
    // libcurl keeps this pointer, so the buffer must live until curl_easy_cleanup, as must
    // transfer. The zeros leave an empty text when libcurl writes none.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, sftp ? "sftp" : "ftp");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which do not go well with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A 0 would mean libcurl's own default for connecting and no limit at all for the whole
    // transfer, so the values are raised to at least 1 second.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::max(1, server.connectTimeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(std::max(1, server.transferTimeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, server.transferTimeoutSeconds)));
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, connected);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &transfer);

    // libcurl wants the bare base64 text: "SHA256:abc" becomes "abc".
    const QByteArray fingerprint =
        server.hostKeySha256.trimmed().remove(QStringLiteral("SHA256:"), Qt::CaseInsensitive).toLatin1();
    const QByteArray knownHosts = QFile::encodeName(server.knownHosts);
    const QByteArray keyFile = QFile::encodeName(server.privateKeyFile);
    if (sftp) {
        // Keyboard-interactive stands beside password because some servers ask for the password
        // only that way.
        long auth = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
        if (!keyFile.isEmpty()) {
            auth |= CURLSSH_AUTH_PUBLICKEY;
            curl_easy_setopt(c, CURLOPT_SSH_PRIVATE_KEYFILE, keyFile.constData());
            // Empty: the public half is derived from the private key.
            curl_easy_setopt(c, CURLOPT_SSH_PUBLIC_KEYFILE, "");
            curl_easy_setopt(c, CURLOPT_KEYPASSWD, password.constData());
        }
        curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, auth);
        if (!fingerprint.isEmpty())
            curl_easy_setopt(c, CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256, fingerprint.constData());
        else
            curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
    } else {
        curl_easy_setopt(c, CURLOPT_USE_SSL,
                         long(server.protocol == Protocol::Ftp ? CURLUSESSL_NONE : CURLUSESSL_ALL));
        if (server.protocol == Protocol::Ftps) {
            QByteArray caFile = server.caFile.toLocal8Bit();
            if (caFile.isEmpty())
                caFile = qgetenv("QOR_FTP_CAFILE");
            curlsupport::verifiedTls(c, caFile);
        }
    }

    // Told after the checks and the setup, so a caller that hears Finished without Connecting
    // knows that no connection was tried.
    transfer.tell(Stage::Connecting);
    const CURLcode code = curl_easy_perform(c);
    // errorBuffer belongs to put, so its text is still there for the message below once the handle
    // is gone.
    curl_easy_cleanup(c);
    if (code == CURLE_OK) {
        Outcome o;
        o.ok = true;
        return finish(o);
    }

    // What failed and why, in the words of the table; libcurl's own text goes
    // to the log.
    const foutmelding::Dienst dienst = sftp ? foutmelding::Dienst::Sftp
                                            : server.protocol == Protocol::Ftp ? foutmelding::Dienst::Ftp
                                                                               : foutmelding::Dienst::Ftps;
    const QString text = foutmelding::curl(int(code), dienst, host, QString::fromUtf8(errorBuffer)).tekst();
    return finish(failed(int(code), text));
}

} // namespace qor::upload
