#pragma once
// The mail and FTP settings saved, by keyboard in the settings window, on a
// desktop whose keyring takes no password, and the commands that need the
// passwords afterwards. Run by one test program per keyring state (a keyring
// that refuses, none running): a program's D-Bus connection is made once.

#include "platform/support_keyring.h"

namespace qortest {

// Every setting that is no secret is saved with the provider table, no
// password is written anywhere, the window says which passwords were not kept
// and why; after a restart a mail and an upload each ask for their password
// once and keep it for the session.
void instellingenZonderSleutelbos(Sleutelbosdaemon::Soort soort);

} // namespace qortest
