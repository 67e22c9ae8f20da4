#pragma once
// The Zezaridov access key in the desktop keyring (service "QOR2000",
// entry "zezaridov-apikey"). The key never goes into the settings file.

#include <QString>

namespace qor {

// Makes the keyring the key source of the pigeon upload (members/zezaridov.h);
// when the keyring holds no key, or cannot be reached, the service's standard
// key is used.
void installeerKeyringSleutel();
// Reads the key from the keyring; empty when there is none.
QString leesZezaridovSleutel();
// Stores a key in the keyring (for the settings window); false on failure.
bool bewaarZezaridovSleutel(const QString &sleutel);

} // namespace qor
