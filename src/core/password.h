#pragma once
// The program password. It is never kept in the clear: the settings file holds
// a salted, slow hash (PBKDF2-HMAC-SHA256) under [Instellingen] "QORPaswoord".
// The built-in default password means "no password set"; it is a setting of its
// own ("QORStandaardpaswoord", also stored as a hash) whose default is the
// value the program has always had.

#include <QString>

namespace qor {

// The stored form of a clear password: "pbkdf2-sha256$<rounds>$<salt>$<hash>".
QString paswoordhash(const QString &clear);
// Whether a clear password matches a stored form. A stored value that is not
// a hash (a settings file of an older installation) is compared as clear text.
bool paswoordklopt(const QString &clear, const QString &stored);
bool ishash(const QString &stored);

// The stored form of the built-in default password (from the setting, else the
// hash of the default value).
QString standaardpaswoordhash();
// True when typing `clear` gives the built-in default password.
bool isstandaardpaswoord(const QString &clear);

// True when a program password of the user's own is set (programmapaswoord is
// not empty and is not the built-in default).
bool paswoordingesteld();

// Start-up: the stored password as read from the settings file becomes
// programmapaswoord; empty means no password (the default).
void paswoordinlezen(const QString &stored);
// What shut-down writes under "QORPaswoord": the hash, never the clear text.
QString paswoordvoorbewaren();

// The check of the start-up prompt with what was typed: the program password
// when one of the user's own is set (the built-in default then opens
// nothing), else the built-in default; comparisons are exact.
bool paswoordgeaccepteerd(const QString &typed);

// Sets a new program password (the change window) and writes it at once.
// False when it could not be written: then the password stays as it was.
[[nodiscard]] bool paswoordwijzigen(const QString &clear);

} // namespace qor
