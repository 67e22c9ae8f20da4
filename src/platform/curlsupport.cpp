#include "platform/curlsupport.h"

#include <mutex>

namespace qor::curlsupport {

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void verifiedTls(CURL *c, const QByteArray &caFile)
{
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl copies the text, so the caller's buffer may go.
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
}

} // namespace qor::curlsupport
