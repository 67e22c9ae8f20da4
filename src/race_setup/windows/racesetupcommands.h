#pragma once
// The main-window menu entries of the race set-up windows.

namespace qor {

void registreerwedvluchtcommandos();

} // namespace qor
