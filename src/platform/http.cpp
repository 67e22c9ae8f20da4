/*
 * Performs one blocking libcurl request per call and hands back its outcome as a value. bouwUrl
 * makes an address and isHttpUrl judges it; get and post both end in voerUit, which checks the
 * address again before libcurl is touched. During the transfer schrijfInhoud appends the body to
 * the answer piece by piece, and afterwards the result code decides between an answer and an error
 * text. Each request has its own handle, so no connection or cookie carries over to the next.
 */
#include "platform/http.h"

#include "platform/curlsupport.h"
#include "platform/foutmeldingen.h"

namespace qor::http {

namespace {

// Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes
// libcurl abort the transfer with a write error, so a body over the limit fails as a whole and is
// not passed off as a complete, shortened one.
size_t schrijfInhoud(char *data, size_t size, size_t count, void *user)
{
    auto *buffer = static_cast<QByteArray *>(user);
    // An answer larger than this is not what a web service of ours sends.
    constexpr qsizetype kMax = 16 * 1024 * 1024;
    const size_t n = size * count;
    if (buffer->size() + qsizetype(n) > kMax)
        return 0;
    buffer->append(data, qsizetype(n));
    return n;
}

// Owns the handle and its header list, so that every return frees both. libcurl does not copy the
// list: it has to live until the transfer is over.
struct CurlHandle {
    CURL *c = curl_easy_init();
    curl_slist *headers = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(headers);
        if (c)
            curl_easy_cleanup(c);
    }
};

// A null postInhoud means GET; a pointer to an empty array is still a POST.
Antwoord voerUit(const QUrl &url, const QByteArray *postInhoud, const QString &contentType, const Opties &opties)
{
    Antwoord a;
    if (!isHttpUrl(url)) {
        a.fout = QStringLiteral("geen geldig http- of https-adres");
        return a;
    }
    curlsupport::initOnce();
    CurlHandle h;
    if (!h.c) {
        a.fout = foutmelding::curl(CURLE_FAILED_INIT, foutmelding::Dienst::Web, QString(), QString()).tekst();
        return a;
    }
    const QByteArray adres = url.toEncoded();
    curl_easy_setopt(h.c, CURLOPT_URL, adres.constData());
    curl_easy_setopt(h.c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that went out over https stays there: a redirect to plain
    // http would carry the address (with its key) and the answer in the clear.
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    curl_easy_setopt(h.c, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // With following off, a 302 is itself the answer: verbonden is true and gelukt() false.
    curl_easy_setopt(h.c, CURLOPT_FOLLOWLOCATION, opties.volgDoorverwijzing ? 1L : 0L);
    curl_easy_setopt(h.c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h.c, CURLOPT_CONNECTTIMEOUT, long(opties.verbindTimeoutSec));
    curl_easy_setopt(h.c, CURLOPT_TIMEOUT, long(opties.totaalTimeoutSec));
    curl_easy_setopt(h.c, CURLOPT_NOSIGNAL, 1L);
    curlsupport::verifiedTls(h.c, opties.caBestand.toLocal8Bit());
    curl_easy_setopt(h.c, CURLOPT_WRITEFUNCTION, schrijfInhoud);
    curl_easy_setopt(h.c, CURLOPT_WRITEDATA, &a.inhoud);
    curl_easy_setopt(h.c, CURLOPT_USERAGENT, "QOR2000");
    QByteArray type;
    if (postInhoud) {
        curl_easy_setopt(h.c, CURLOPT_POST, 1L);
        // libcurl keeps only this pointer, so the caller's bytes must stay unchanged until the
        // transfer ends. The explicit size lets a body hold zero bytes.
        curl_easy_setopt(h.c, CURLOPT_POSTFIELDS, postInhoud->constData());
        curl_easy_setopt(h.c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postInhoud->size()));
        type = "Content-Type: " + contentType.toLatin1();
        h.headers = curl_slist_append(h.headers, type.constData());
        curl_easy_setopt(h.c, CURLOPT_HTTPHEADER, h.headers);
    }
    const CURLcode rc = curl_easy_perform(h.c);
    long status = 0;
    // A transfer that breaks off halfway can already have status 200 and part of a body; only
    // verbonden tells that the answer is complete.
    curl_easy_getinfo(h.c, CURLINFO_RESPONSE_CODE, &status);
    a.status = status;
    if (rc == CURLE_OK) {
        // A 404 or 500 also lands here, as HTTP errors are not made transfer failures.
        a.verbonden = true;
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
        a.fout = https ? QStringLiteral("de server verwijst door naar een onbeveiligd adres (geen https); dat wordt "
                                        "niet gevolgd")
                       : QStringLiteral("de server verwijst door naar een adres dat geen http of https is; dat "
                                        "wordt niet gevolgd");
    } else {
        // The address may carry a key: neither the message nor the log
        // quotes it (libcurl's own text might), only the failure's kind.
        a.fout = foutmelding::curl(int(rc), foutmelding::Dienst::Web, QString(), QString()).tekst();
    }
    return a;
}

} // namespace

bool isHttpUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl bouwUrl(const QString &basis, const QList<QPair<QString, QString>> &parameters)
{
    QUrl base(basis.trimmed(), QUrl::StrictMode);
    if (!isHttpUrl(base))
        return QUrl();
    QByteArray query;
    for (const auto &p : parameters) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(p.first) + '=' + QUrl::toPercentEncoding(p.second);
    }
    base.setQuery(QString(), QUrl::StrictMode);
    QByteArray encoded = base.toEncoded();
    if (encoded.endsWith('?'))
        encoded.chop(1);
    if (!query.isEmpty())
        encoded += '?' + query;
    QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    return isHttpUrl(url) ? url : QUrl();
}

Antwoord get(const QUrl &url, const Opties &opties)
{
    return voerUit(url, nullptr, QString(), opties);
}

Antwoord post(const QUrl &url, const QByteArray &inhoud, const QString &contentType, const Opties &opties)
{
    return voerUit(url, &inhoud, contentType, opties);
}

} // namespace qor::http
