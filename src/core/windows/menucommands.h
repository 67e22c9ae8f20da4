#pragma once
// The commands behind the main window's menu entries, by entry object name.
// Each subsystem registers the commands of the windows it owns (src/app wires
// them at start-up), with a check of what the command needs (a task window, a
// special window) where it needs one. Availability is asked when a menu is
// shown, so the order of registration does not matter; an entry without an
// available command is disabled.

#include <QString>

#include <functional>

namespace qor {

using MenuCommand = std::function<void()>;
using MenuAvailable = std::function<bool()>;

void registreermenucommando(const QString &entryName, MenuCommand command, MenuAvailable available = {});
// The command of an entry; empty when none is registered.
MenuCommand menucommando(const QString &entryName);
bool heeftmenucommando(const QString &entryName);
// Registered, and what it needs is there.
bool menucommandobeschikbaar(const QString &entryName);
void wismenucommandos();   // tests

// The restart rule of the set-up windows: sets herstartnodig to 0, runs the
// window, and when it set herstartnodig to -1 shows the notice and restarts.
void metherstartregel(const std::function<void()> &openWindow);
// The notice and the restart on its own (also used by the programme grid).
void herstartmelding();

} // namespace qor
