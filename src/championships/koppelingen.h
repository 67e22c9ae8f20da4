#pragma once
// The hooks of the championships layer: the mail window and the standings
// print its windows hand their output to. The program wires them at
// start-up; an empty hook means the part is not there.

#include <QString>

#include <functional>

namespace qor {

class Kampioen;
struct Uitslagmail;

// A mail prepared by the running classification for the mail window:
// attachment, subject, text.
struct Klasseringmail {
    QString bijlage, onderwerp, tekst;
};

} // namespace qor

namespace qor::championships {

struct Koppelingen {
    // The mail window that mails a standing ("Klassering E-mailen"); unset:
    // the user is told where the file stands.
    std::function<void(const Uitslagmail &)> kampioenmailer;
    // How the standings of the championships just computed are printed when
    // "Automatisch printen" is on (set by the standings print; unset: nothing
    // is printed).
    std::function<void(Kampioen &)> kampioenAutomatischPrinten;
    // The mail window that takes the running classification's mail over;
    // without one the user is told where the file is.
    std::function<void(const Klasseringmail &)> klasseringmailer;
};
Koppelingen &koppelingen();

} // namespace qor::championships
