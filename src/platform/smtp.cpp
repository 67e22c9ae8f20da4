/*
 * Sends one mail message as a single libcurl transfer. send() first refuses what it can judge
 * without a connection and reads the attachments into memory, then sets up the connection, the
 * envelope and the headers and performs the transfer. While that runs, watchDialogue() notes each
 * refused recipient in a RecipientWatch, and send() uses that list to tell a failure of this
 * message from one of the server. The recipient and header lists, the MIME tree, the error buffer
 * and the watch are used by libcurl through pointers, so they must live until the transfer has
 * returned.
 */
#include "platform/smtp.h"

#include "platform/curlsupport.h"
#include "platform/foutmeldingen.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace qor::smtp {

namespace {

// A header value in RFC 2047 encoded words when it is not plain ASCII.
QByteArray encodeHeaderText(const QString &text)
{
    // The limit of 126 counts DEL as not plain. Control characters pass this test, but send() has
    // refused them by then, the tab excepted.
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() > 126) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLatin1();
    // Encoded words of at most 75 characters: about 40 bytes of UTF-8 each,
    // never splitting a character.
    QByteArray out;
    QString chunk;
    // Closes the collected characters as one encoded word. A following word starts on a folded
    // line (CR LF and a blank); a mail reader drops that white space between two encoded words, so
    // the text joins without a gap.
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch = text.mid(i, 1);
        // A surrogate pair is taken as one character and the extra step of i skips its second
        // half. Converted to UTF-8 apart, neither half would be a valid character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            ch = text.mid(i++, 2);
        // 40 bytes become 56 base64 characters; with the 10 of the opening and the 2 of the
        // closing that makes 68, within the 75 allowed.
        if ((chunk + ch).toUtf8().size() > 40)
            flush();
        chunk += ch;
    }
    flush();
    return out;
}

// The pointer type picks the right release function, so one deleter serves the handle, the MIME
// tree and the lists.
struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// Follows the RCPT commands and the server's answers to them. libcurl sends
// one RCPT at a time and waits for its answer, so each final answer line
// belongs to the last RCPT sent. Nothing else of the dialogue is kept (the
// login passes here too).
struct RecipientWatch {
    QByteArray pending;        // the address of the RCPT awaiting its answer
    QList<Refusal> refused;
};

// Called by libcurl for each piece of the dialogue. The data has no closing zero, so its size is
// what bounds it.
int watchDialogue(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *watch = static_cast<RecipientWatch *>(user);
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        // Any other command clears the address too, so the answer to a later command is never
        // booked on the last recipient.
        watch->pending.clear();
        if (line.left(8).toUpper() == "RCPT TO:") {
            QByteArray address = line.mid(8).trimmed();
            const qsizetype close = address.indexOf('>');
            // From "<a@b>" the closing bracket stands at 4, so the three characters from 1 are
            // kept: "a@b". Anything after the bracket is dropped.
            if (address.startsWith('<') && close > 0)
                address = address.mid(1, close - 1);
            watch->pending = address;
        }
    } else if (type == CURLINFO_HEADER_IN && !watch->pending.isEmpty()) {
        // "250-..." continues an answer; "250 ..." (or a bare code) ends it.
        if (line.size() < 3 || (line.size() > 3 && line.at(3) == '-'))
            return 0;
        // 250 and 251 (the server will forward) both mean the recipient was taken. Of an answer of
        // several lines only the last one is kept as the reply.
        if (!line.startsWith("250") && !line.startsWith("251"))
            watch->refused.append({QString::fromUtf8(watch->pending), QString::fromUtf8(line)});
        watch->pending.clear();
    }
    return 0;
}

// What failed and why, in the words of the table; libcurl's own text goes
// to the log.
QString describe(CURLcode code, const char *errorBuffer, const Server &server)
{
    return foutmelding::curl(int(code), foutmelding::Dienst::Smtp,
                             QStringLiteral("%1 (poort %2)").arg(server.host.trimmed()).arg(server.port),
                             QString::fromUtf8(errorBuffer))
        .tekst();
}

} // namespace

// Looks for the last brackets, so one in the display name does no harm: "Name <a@b>" has them at 5
// and 9 and gives "a@b". Without a pair in the right order the whole text counts as the address,
// and "<>" gives an empty one.
QString envelopeAddress(const QString &address)
{
    const qsizetype open = address.lastIndexOf(u'<');
    const qsizetype close = address.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return address.mid(open + 1, close - open - 1).trimmed();
    return address.trimmed();
}

Security securityForPort(int port)
{
    return port == 465 ? Security::ImplicitTls : Security::StartTls;
}

// The order and any duplicates are kept: "a@b; c@d," splits into three parts, of which the empty
// last one is dropped.
QStringList splitAddresses(const QString &list)
{
    QStringList result;
    for (const QString &part : list.split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            result << address;
    }
    return result;
}

// CR and LF fall under the test for codes below 32; the tab is allowed. An empty text passes, so
// whether a value is required is checked by the caller.
bool isSafeHeaderValue(const QString &value)
{
    for (QChar c : value) {
        if (c.unicode() < 32 && c != u'\t')
            return false;
        if (c.unicode() == 127)
            return false;
    }
    return true;
}

Result send(const Server &server, const Message &message)
{
    Result result;
    // Leaves ok false. A failure that would also stop the next message must set serverFailure
    // before coming here.
    auto refuse = [&](const QString &why) {
        result.error = why;
        return result;
    };

    // Everything that ends up in a header line or an SMTP command.
    const QStringList headerTexts = QStringList{message.from, message.subject, server.host,
                                                server.user}
        + message.to + message.cc + message.bcc;
    for (const QString &text : headerTexts) {
        if (!isSafeHeaderValue(text))
            return refuse(QStringLiteral("Ongeldig teken (regelovergang) in een adres, het onderwerp of de server"));
    }
    if (server.host.trimmed().isEmpty() || envelopeAddress(message.from).isEmpty()) {
        result.serverFailure = true;
        return refuse(server.host.trimmed().isEmpty() ? QStringLiteral("Geen SMTP-server opgegeven")
                                                      : QStringLiteral("Geen afzenderadres opgegeven"));
    }
    // Only this message lacks something, so serverFailure stays false and a next one may still go.
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
        return refuse(QStringLiteral("Geen ontvanger opgegeven"));

    // Attachments are read before connecting: a file that cannot be read
    // stops the sending instead of leaving an empty part.
    struct Attachment {
        QString name;
        QByteArray data;
    };
    QList<Attachment> attachments;
    for (const QString &path : message.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("Bijlage kan niet gelezen worden: %1").arg(path));
        // Only the file name is sent, not its folder. It ends up in a part's header, hence the
        // same check as for the header texts above.
        const QString name = QFileInfo(path).fileName();
        if (!isSafeHeaderValue(name))
            return refuse(QStringLiteral("Ongeldige naam van de bijlage: %1").arg(path));
        attachments.append({name, file.readAll()});
    }

    curlsupport::initOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.serverFailure = true;
        return refuse(foutmelding::curl(CURLE_FAILED_INIT, foutmelding::Dienst::Smtp, server.host, QString()).tekst());
    }
    CURL *c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    const QByteArray scheme = server.security == Security::ImplicitTls ? "smtps" : "smtp";
    // A host name with letters outside ASCII goes into the URL in its ASCII form.
    const QByteArray url = scheme + "://" + QUrl::toAce(server.host.trimmed())
        + ':' + QByteArray::number(server.port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which do not go together with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The option is read as a long from a variable argument list, so an int has to be converted
    // explicitly.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    // A server that stops answering half-way must not hang the program.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Less than one byte per second during 60 seconds ends the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // Makes the transfer fail when the server offers no STARTTLS, instead of going on unencrypted.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    QByteArray caFile = server.caFile.toLocal8Bit();
    if (caFile.isEmpty())
        caFile = qgetenv("QOR_SMTP_CAFILE");
    curlsupport::verifiedTls(c, caFile);

    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    // Without a user name no login is set, whatever the password holds.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray mailFrom = '<' + envelopeAddress(message.from).toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    std::unique_ptr<curl_slist, CurlDeleter> recipients;
    qsizetype recipientCount = 0;
    for (const QStringList *list : {&message.to, &message.cc, &message.bcc}) {
        for (const QString &address : *list) {
            // Counts entries, not different addresses, because every entry gets its own RCPT and
            // its own answer. The comparison with the refusals below relies on that.
            ++recipientCount;
            const QByteArray rcpt = '<' + envelopeAddress(address).toUtf8() + '>';
            // The append returns the head of the same list. Without the release first, reset()
            // would free the list it has just been given.
            recipients.reset(curl_slist_append(recipients.release(), rcpt.constData()));
        }
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // A refused recipient does not stop the message for the others.
#if LIBCURL_VERSION_NUM >= 0x080200
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLOWFAILS, 1L);
#else
    // Before 8.2.0 libcurl knows this option only under the name with three L's.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
#endif
    RecipientWatch watch;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, watchDialogue);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &watch);
    // libcurl calls the debug function only when verbose is on; without this line no refusal would
    // be noticed.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    // Headers of the message; Bcc is deliberately absent.
    const QByteArray domain = envelopeAddress(message.from).section(u'@', 1).toUtf8();
    QList<QByteArray> headers;
    headers << "Date: " + Clock::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    headers << "From: " + message.from.toUtf8();
    headers << "Sender: " + message.from.toUtf8();
    headers << "Reply-To: " + message.from.toUtf8();
    if (!message.to.isEmpty())
        headers << "To: " + message.to.join(u", ").toUtf8();
    if (!message.cc.isEmpty())
        headers << "Cc: " + message.cc.join(u", ").toUtf8();
    headers << "Subject: " + encodeHeaderText(message.subject);
    // The domain is what follows the @ in the sender's address; a sender without one gets
    // "localhost".
    headers << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
            + (domain.isEmpty() ? QByteArray("localhost") : domain) + '>';
    headers << "MIME-Version: 1.0";
    std::unique_ptr<curl_slist, CurlDeleter> headerList;
    for (const QByteArray &h : headers)
        headerList.reset(curl_slist_append(headerList.release(), h.constData()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    // Declared after the handle, so it is freed before it, as are the two lists.
    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = message.body.toUtf8();
    // libcurl makes its own copy of the data, here and for the attachments.
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // Keeps long lines and letters outside ASCII within what mail servers accept.
    curl_mime_encoder(text, "quoted-printable");
    for (const Attachment &a : attachments) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        curl_mime_data(part, a.data.constData(), size_t(a.data.size()));
        curl_mime_filename(part, a.name.toUtf8().constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(c);
    // Copied before the result code is looked at, as a message that went may have refusals too.
    result.refused = watch.refused;
    if (code != CURLE_OK) {
        QString error = describe(code, errorBuffer, server);
        // Three refusals for three recipients are the message's own failure and are named one by
        // one. One refusal of three followed by a lost connection counts as a server failure.
        // There is at least one recipient here, so an empty list of refusals never matches.
        if (result.refused.size() == recipientCount) {
            QStringList names;
            for (const Refusal &r : std::as_const(result.refused))
                names << r.address + QStringLiteral(" (") + r.reply + u')';
            error = QStringLiteral("De server weigert de ontvanger(s): ") + names.join(QStringLiteral(", "));
        } else {
            result.serverFailure = true;
        }
        return refuse(error);
    }
    result.ok = true;
    return result;
}

} // namespace qor::smtp
