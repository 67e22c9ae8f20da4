/*
 * Keeps a table from menu entry name to a command with an optional availability check, and runs
 * set-up windows under the restart rule. Registration fills the table and the lookups read it by
 * name. The global herstartnodig carries a window's answer back to metherstartregel.
 */
#include "core/windows/menucommands.h"

#include "core/globals.h"
#include "core/startup.h"
#include "platform/windows/dialogs.h"

#include <QHash>

namespace qor {

namespace {
struct Registered {
    MenuCommand command;
    MenuAvailable available;
};

QHash<QString, Registered> &commands()
{
    static QHash<QString, Registered> c;
    return c;
}
} // namespace

void registreermenucommando(const QString &entryName, MenuCommand command, MenuAvailable available)
{
    // Registering a name again replaces both its command and its check.
    commands().insert(entryName, {std::move(command), std::move(available)});
}

MenuCommand menucommando(const QString &entryName)
{
    // An unknown name yields an empty function, and calling that throws.
    return commands().value(entryName).command;
}

bool heeftmenucommando(const QString &entryName)
{
    return commands().contains(entryName);
}

bool menucommandobeschikbaar(const QString &entryName)
{
    const auto it = commands().constFind(entryName);
    if (it == commands().constEnd() || !it->command)
        return false;
    return !it->available || it->available();
}

void wismenucommandos()
{
    commands().clear();
}

void herstartmelding()
{
    msgbox(QStringLiteral("Gegevens zijn gewijzigd en worden opgeslagen op de harde schijf.\n\n"
                          "Programma wordt automatisch opnieuw opgestart."),
           MsgIcon::Information, QStringLiteral("programma sluiten"));
    herstart();
}

void metherstartregel(const std::function<void()> &openWindow)
{
    // Cleared first, or a -1 left by an earlier window would restart the program after this one.
    globals().herstartnodig = 0;
    openWindow();
    if (globals().herstartnodig == -1)
        herstartmelding();
}

} // namespace qor
