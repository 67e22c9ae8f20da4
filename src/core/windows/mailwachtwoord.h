#pragma once
// The mail password in the desktop keyring (service "QOR2000", entry
// "mail-paswoord"), the source of the mail settings' password.

#include <QString>

namespace qor {

QString leesMailwachtwoord();
// Makes the keyring the password source of the mail settings.
void installeerMailwachtwoord();

} // namespace qor
