#pragma once
// The program's own text viewer: a text file shown read-only in a window of
// the program, where the program once started a text editor on it (the race
// file, a report list, a teletext copy, a log). Viewing so never depends on
// which application the desktop associates with ".UDP" or ".txt".

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor::tekstviewer {

// Shows the file in a modal read-only window; the window names the file and
// shows its path. False, with a message, when the file cannot be read.
bool tonen(QWidget *parent, const QString &pad, const QString &titel);

// The text of a file as the viewer shows it: UTF-8 when the bytes are UTF-8,
// Windows-1252 otherwise (codec::decodeText). Nothing when it cannot be read.
std::optional<QString> lees(const QString &pad);

// Tests replace the window: `toon` gets what the user would have seen.
using Toon = std::function<void(const QString &pad, const QString &titel, const QString &tekst)>;
Toon &seam();

} // namespace qor::tekstviewer
