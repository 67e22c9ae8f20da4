#pragma once
// The mail password in the desktop keyring (service "QOR2000", entry
// "mail-paswoord"), the source of the mail settings' password, and the
// question a command asks when it needs a password that nobody keeps.

#include <QString>

namespace qor {

QString leesMailwachtwoord();
// Makes the keyring the password source of the mail settings, and a masked
// input box the way a command asks for a password it needs.
void installeerMailwachtwoord();

} // namespace qor
