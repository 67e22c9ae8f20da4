#pragma once

namespace qor {

// Program entry: shows the splash window, loads and shows the main window and
// returns when the main window has closed.
int Main(int argc, char *argv[]);

} // namespace qor
