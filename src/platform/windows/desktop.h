#pragma once
// Handing files, folders and web pages to the desktop's default applications,
// and starting the few desktop programs the menus offer. Programs are started
// with an argument list and found on the system path, never in the (writable)
// program folder. Tests replace both actions to record them.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace qor {
class Grid;
}

namespace qor::desktop {

// Opens a file, folder or http(s) page with the default application.
// Other URL schemes are refused. Returns false when nothing could open it.
bool openUrl(const QUrl &url);
bool openFile(const QString &path);
// Opens a web page for the user and, when no web browser could be started,
// says so in a message (title `titel`) that shows the address to copy.
// Returns whether the page was opened.
bool webpaginaTonen(const QUrl &url, const QString &titel);

// A workbook the program has just written (`bestondAl`: it replaced an
// earlier one of that name) is opened in the desktop's spreadsheet program,
// and the command's line names it; when no program opens it, a message
// (title `titel`) says where it stands and what opens it.
void werkmapTonen(const QString &pad, bool bestondAl, const QString &titel);
// The year totals of a window saved as the grid shows them (the way without
// a spreadsheet program): "Jaartotaal gegevens zijn opgeslagen in
// Excel-bestand:" and where, or what failed, in a message titled `titel`.
void jaartotaalTabelBewaren(const Grid &tabel, const QString &pad, const QString &titel);

// Starts the first of `candidates` found on the system path, detached.
// Returns false when none is installed.
bool startEersteVan(const QStringList &candidates, const QStringList &arguments = {});

// Runs `program` found on the system path with `arguments`, waits for it
// (a few seconds at most) and returns what it wrote; nothing when it is not
// installed, could not run or failed.
std::optional<QString> uitvoerVan(const QString &program, const QStringList &arguments);

struct Seam {
    std::function<bool(const QUrl &)> open;
    std::function<bool(const QString &program, const QStringList &arguments)> start;
    std::function<std::optional<QString>(const QString &program, const QStringList &arguments)> run;
};
// The actions in use; tests assign their own and reset with resetSeam().
Seam &seam();
void resetSeam();

} // namespace qor::desktop
