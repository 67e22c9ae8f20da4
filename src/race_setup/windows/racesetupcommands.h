#pragma once
// The main-window menu entries of the race set-up windows (release sites and
// the neutralisation tables); each restarts the program when it changed data.

namespace qor {

void registreerwedvluchtinstelcommandos();

} // namespace qor
