#pragma once
// The commands behind the main window's menu entries, by entry object name.
// Each subsystem registers the commands of the windows it owns (src/app wires
// them at start-up); an entry without a command stays disabled.

#include <QString>

#include <functional>

namespace qor {

using MenuCommand = std::function<void()>;

void registreermenucommando(const QString &entryName, MenuCommand command);
// The command of an entry; empty when none is registered.
MenuCommand menucommando(const QString &entryName);
bool heeftmenucommando(const QString &entryName);
void wismenucommandos();   // tests

// The restart rule of the set-up windows: sets herstartnodig to 0, runs the
// window, and when it set herstartnodig to -1 shows the notice and restarts.
void metherstartregel(const std::function<void()> &openWindow);
// The notice and the restart on its own (also used by the programme grid).
void herstartmelding();

} // namespace qor
