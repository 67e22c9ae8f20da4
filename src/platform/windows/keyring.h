#pragma once

#include <QString>

// The program's secrets in the desktop keyring (service "QOR2000"), one
// entry per secret. Reading waits for the keyring; a missing entry or an
// unreachable keyring reads as empty.
namespace qor::keyring {

QString read(const QString &entry);
[[nodiscard]] bool write(const QString &entry, const QString &secret);

} // namespace qor::keyring
