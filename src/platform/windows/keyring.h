#pragma once

#include <QString>

// The program's secrets in the desktop keyring (service "QOR2000"), one
// entry per secret. Reading waits for the keyring; a missing entry or an
// unreachable keyring reads as empty.
namespace qor::keyring {

QString read(const QString &entry);
// False when the keyring did not take the secret (none running, no default
// collection, the user cancelled the desktop's question); `fout` then holds
// the keyring's own answer, for the message that says so. A keyring that
// refused once is not asked again in the same session: the desktop puts its
// question ("Choose password for new keyring") once, not once per secret,
// and the program asks for a secret itself when a command needs it.
[[nodiscard]] bool write(const QString &entry, const QString &secret, QString *fout = nullptr);

} // namespace qor::keyring
