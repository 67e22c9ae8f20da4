#pragma once
// The main settings that start-up reads from the settings file into the
// program-wide values, and that shut-down writes back.

namespace qor {

// Reads the keys of [Instellingen], [Communicatie] and [Incasso] into
// globals(), in their fixed order and with their conversions: numbers are the
// leading numeric part of the text, yes/no values "True"/"False" or a number
// (a text that is neither leaves the value as it was), dates leave the value
// as it was when they do not read; the port numbers replace 0 by 1 (the
// Mega-PPT port by 2). While reading "Extra gegevens afstand" it applies
// instellingenstandaarden(), as loading the options window does.
// The program password ("QORPaswoord") is taken as it is stored: the password
// module owns its form; an empty value means that no password is set.
void leesinstellingen();

// The options window's rules on loading: the station role (Rekenaar and
// inkorfcentrum both 0 -> a basketing centre; Rekenaar 99 -> calculation
// station with inkorfcentrum 0; otherwise inkorfcentrum 99 -> Rekenaar 0; a
// basketing centre exports all levels) and the defaults (speed unit 0 -> 2,
// print size 0 -> 8, no font -> "Letter Gothic").
void instellingenstandaarden();

// Writes the shut-down keys back in their fixed order ([Instellingen], then
// [Communicatie]): numbers in decimal, yes/no as "True"/"False", the distance
// box as "0"/"1", texts as they stand, the password as it is held. Each key is
// tried on its own; false when any of them could not be written.
[[nodiscard]] bool schrijfinstellingen();

} // namespace qor
