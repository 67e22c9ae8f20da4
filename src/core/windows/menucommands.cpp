#include "core/windows/menucommands.h"

#include "core/globals.h"
#include "core/startup.h"
#include "platform/windows/dialogs.h"

#include <QHash>

namespace qor {

namespace {
QHash<QString, MenuCommand> &commands()
{
    static QHash<QString, MenuCommand> c;
    return c;
}
} // namespace

void registreermenucommando(const QString &entryName, MenuCommand command)
{
    commands().insert(entryName, std::move(command));
}

MenuCommand menucommando(const QString &entryName)
{
    return commands().value(entryName);
}

bool heeftmenucommando(const QString &entryName)
{
    return commands().contains(entryName);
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
    globals().herstartnodig = 0;
    openWindow();
    if (globals().herstartnodig == -1)
        herstartmelding();
}

} // namespace qor
