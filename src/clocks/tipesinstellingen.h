#pragma once
// Settings of the Tipes basketing antenna: a new PIN, the release of a race,
// and the registration of the three transponder cards. Each exchange reports
// success only after the antenna confirmed it: the command's echo and the
// echo of every character sent.

#include "clocks/link.h"

#include <QString>

#include <functional>

namespace qor::clocks {

// True for a PIN the antenna takes: exactly six digits.
bool tipesPincodeGeldig(const QString &pincode);
// True for a race number the antenna takes: four characters after trimming.
bool tipesWedvluchtnummerGeldig(const QString &nummer);

// Sends the PIN (command 168) on the open port; true only when the antenna
// echoed the command and every character. What went wrong is held as the
// link's cause (`Verbinding::storing`) for the caller's message.
[[nodiscard]] bool tipesPincodeZenden(Verbinding &v, const QString &pincode);
// Releases race `nummer` (command 174) on the open port; true only when the
// antenna echoed the command and every character.
[[nodiscard]] bool tipesWedvluchtVrijgeven(Verbinding &v, const QString &nummer);

// The registration of the transponder cards on the open port. `kaart` asks
// the user to pass card n over the antenna (false: stop); `geregistreerd`
// is called once the antenna answered for card n. Returns the number of
// cards registered; -1 when the antenna did not take the registration mode.
int tipesTransponderRegistreren(Verbinding &v, const std::function<bool(int kaart)> &kaart,
                                const std::function<void(int kaart)> &geregistreerd);

} // namespace qor::clocks
