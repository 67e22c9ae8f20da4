#pragma once
// The hooks of the exchange layer: where its secrets come from (the desktop
// keyring in the program), the progress bars of the open exchange windows,
// and the windows of other subsystems it opens. The program and the windows
// fill them; an empty hook means the part is not there.

#include <QString>

#include <functional>

class QWidget;

namespace qor::mailbox {
struct Server;
}

namespace qor::udp {
class UdpVoortgangsbalk;
}

namespace qor::exchange {

struct Koppelingen {
    // The progress bars of the open diskette and mail windows that the race
    // file's writing moves (nullptr: the window is not open).
    udp::UdpVoortgangsbalk *diskettevoortgang = nullptr;
    udp::UdpVoortgangsbalk *udpmailvoortgang = nullptr;
    // Adjusts the mailbox the race files are read from (tests point the
    // reading at their own server).
    std::function<void(mailbox::Server &)> mailboxaanpassing;
    // The reporting service's key, the web export's token and the FTP
    // password.
    std::function<QString()> meldsleutelbron;
    std::function<QString()> webexporttoken;
    std::function<QString()> ftpwachtwoordbron;
    // The member-mail window that sends an exported loft-ring file (the file
    // is already in the "transmit" folder).
    std::function<void(QWidget *parent, const QString &bijlage)> ledenmailMetBijlage;
};
Koppelingen &koppelingen();

} // namespace qor::exchange
