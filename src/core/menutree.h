#pragma once
// The main window's menu bar as data: every menu and entry in screen order with
// its object name and caption. The main window builds its menus from this
// table; the commands behind the entries are registered separately
// (windows/menucommands.h), and an entry without a command is shown disabled.

#include <QString>
#include <QVector>

namespace qor {

struct MenuEntry {
    QString menu;      // object name of the menu or sub-menu it sits in
    QString name;      // object name of the entry; "" for a separator
    QString caption;   // "-" for a separator
    bool submenu = false;
};

// Top-level menus in screen order (object name, caption).
const QVector<MenuEntry> &hoofdmenus();
// Every entry and sub-menu of the menus, in screen order.
const QVector<MenuEntry> &menuitems();

} // namespace qor
