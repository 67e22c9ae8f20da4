#pragma once
// The hooks of the core layer: what the main window and the core routines
// reach in parts of the program above them (the running classification, the
// backup window, the password prompt, the mail password). The program wires
// them at start-up; an empty hook means the part is not there.

#include "core/klasseringhaak.h"
#include "core/mailinstellingen.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qor::core {

struct Koppelingen {
    Klasseringvenster klasseringvenster;
    Klasseringpublicist klasseringpublicist;
    // The password prompt start-up shows when a password is set; returns
    // true when the password was accepted.
    std::function<bool()> paswoordprompt;
    // The backup of the files the new season deletes, into one archive
    // (archive path, the files); says how it went and returns true when it
    // was made. Without it the season window offers no backup.
    std::function<bool(QWidget *parent, const QString &archief, const QStringList &bestanden)> seizoenbackup;
    // Makes the lists kept beside the stores of the program folder anew where
    // a store changed after its list (start-up, after a stop); false with
    // the lists that could not be made.
    std::function<bool(const QString &programmapad, QString *fout)> afgeleidelijsten;
    // Where the mail password comes from; unset leaves no password.
    Mailwachtwoordbron mailwachtwoordbron;
    // Asks the user for a password that a command needs and nobody keeps
    // (a masked input box in the program); unset asks nobody.
    Geheimvrager geheimvrager;
};
Koppelingen &koppelingen();

} // namespace qor::core
