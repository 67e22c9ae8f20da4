#pragma once

#include <functional>

class QWidget;

namespace qor {

// The password prompt of start-up. The splash window stays on top of every
// window, so it makes way before the prompt shows.
std::function<bool()> paswoordvraag(QWidget *splash, QWidget *hoofd);

// Program entry: shows the splash window, loads and shows the main window and
// returns when the main window has closed.
int Main(int argc, char *argv[]);

} // namespace qor
