#pragma once
// What every libcurl transfer of the program shares: the one global set-up and
// certificate checking that cannot be switched off.

#include <QByteArray>

#include <curl/curl.h>

namespace qor::curlsupport {

// curl_global_init, once per process.
void initOnce();
// Peer and host name are always verified; `caFile`, when not empty, is the CA
// bundle to trust (a local test server's own certificate).
void verifiedTls(CURL *c, const QByteArray &caFile);

} // namespace qor::curlsupport
