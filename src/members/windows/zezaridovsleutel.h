#pragma once
// The Zezaridov access key in the desktop keyring (service "QOR2000",
// entry "zezaridov-apikey"). The key never goes into the settings file.

#include <QString>

namespace qor {

// Makes the keyring the key source of the pigeon upload (members/zezaridov.h);
// when the keyring holds no key, or cannot be reached, the service's standard
// key is used.
void installeerKeyringSleutel();
// The keyring entry of the key; the mail and FTP settings window stores it.
inline constexpr char16_t kZezaridovSleutel[] = u"zezaridov-apikey";
// Reads the key from the keyring; empty when there is none.
QString leesZezaridovSleutel();

} // namespace qor
