#pragma once
// What every libcurl transfer of the program shares: the one global set-up and
// certificate checking that cannot be switched off.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <functional>

namespace qor::curlsupport {

// curl_global_init, once per process.
void initOnce();

// Where the program's extra CA file comes from: a PEM file that every TLS
// connection (mail, mailbox, FTPS, web requests) trusts besides the system's
// store, for a club whose server has a certificate of its own CA. The core
// layer installs the setting as the source; unset or empty: none.
using CaSource = std::function<QString()>;
void setExtraCaSource(CaSource source);
// The extra CA file of the installed source, read afresh; empty when none.
QString extraCaFile();

// Peer and host name are always verified. `caFile`, when not empty, is the
// CA file to trust besides the system's store (a local test server's own
// certificate); otherwise the program's extra CA file, when one is set.
// libcurl keeps the system's certificate folder next to the file.
void verifiedTls(CURL *c, const QByteArray &caFile);

} // namespace qor::curlsupport
