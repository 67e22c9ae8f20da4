#pragma once
// A link to a simulated device for the tests: the fake monotonic clock, the
// port number pointed at the device, and the messages the link gave.

#include "clocks/link.h"
#include "clocks/support_clocksim.h"

#include <QStringList>

namespace clocksim {

struct Linkopstelling {
    explicit Linkopstelling(Apparaat &apparaat, const char *instelling = qor::clocks::instelling::Tipes)
        : test(apparaat.pad()), poort(qor::clocks::maakSeriePoort()), v(*poort)
    {
        v.melder = [this](const qor::clocks::Melding &m) { meldingen << m.tekst; };
        open = v.openen(1, QLatin1String(instelling));
    }
    Testopstelling test;
    std::unique_ptr<qor::clocks::Poort> poort;
    qor::clocks::Verbinding v;
    QStringList meldingen;
    bool open = false;
};

} // namespace clocksim
