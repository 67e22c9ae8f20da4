#pragma once
// The hooks of the clocks layer: where a port number leads and which ports
// the machine has. Empty hooks take the machine's own (tests point them at
// their pseudo-terminals).

#include <QList>
#include <QString>

#include <functional>

namespace qor::clocks {

struct Koppelingen {
    // The device of port `nummer`; empty: the machine's serial ports.
    std::function<QString(int nummer)> poortpad;
    // The port numbers of the machine; empty: its serial ports.
    std::function<QList<int>()> poortnummers;
};
Koppelingen &koppelingen();

} // namespace qor::clocks
