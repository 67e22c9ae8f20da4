/*
 * Holds the process-wide libcurl set-up and the certificate settings for a transfer. Call
 * initOnce() before the first handle is made, and verifiedTls() on a handle before it connects.
 */
#include "platform/curlsupport.h"

#include <QFile>

#include <mutex>

namespace qor::curlsupport {

namespace {

CaSource &caSource()
{
    static CaSource source;
    return source;
}

} // namespace

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void setExtraCaSource(CaSource source)
{
    caSource() = std::move(source);
}

QString extraCaFile()
{
    // The first call gives the stored source, the second runs it.
    return caSource() ? caSource()().trimmed() : QString();
}

void verifiedTls(CURL *c, const QByteArray &caFile)
{
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands a certificate that names the host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray file = caFile.isEmpty() ? QFile::encodeName(extraCaFile()) : caFile;
    // libcurl copies the text, so the caller's buffer may go.
    if (!file.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, file.constData());
}

} // namespace qor::curlsupport
