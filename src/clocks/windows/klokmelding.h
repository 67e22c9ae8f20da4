#pragma once
// A message of a clock dialogue shown through the dialog service.

#include "clocks/link.h"
#include "platform/windows/dialogs.h"

namespace qor::clocks {

inline MsgIcon meldingIcoon(Melding::Icoon i)
{
    switch (i) {
    case Melding::Icoon::Informatie:
        return MsgIcon::Information;
    case Melding::Icoon::Uitroep:
        return MsgIcon::Exclamation;
    case Melding::Icoon::Kritiek:
        return MsgIcon::Critical;
    case Melding::Icoon::Geen:
        break;
    }
    return MsgIcon::None;
}

inline void toonMelding(const Melding &m)
{
    msgbox(m.tekst, meldingIcoon(m.icoon), m.titel);
}

} // namespace qor::clocks
