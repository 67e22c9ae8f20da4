#pragma once
// The folders the program writes its exchange files into ("transmit" above
// all) also receive files from outside under the same names: a race file
// mailed in by another station, a D file copied there by hand. The program
// replaces only what it wrote itself there. Each folder keeps a register of
// the files the program wrote into it (name and checksum of what was
// written); a file of the same name that the register does not vouch for is
// moved aside under a name that says it was received, never written over.

#include <QDateTime>
#include <QString>

namespace qor::eigenbestand {

// The name a received file is kept under: its own name with "-ONTVANGEN-"
// and the moment before the extension ("WV012201-NOYON.UDP" becomes
// "WV012201-NOYON-ONTVANGEN-20261217-150000.UDP"), so that the first
// characters, which readers take the race and station from, stay the same.
QString ontvangennaam(const QString &pad, const QDateTime &moment);

struct Vrijgemaakt {
    bool gelukt = false;
    QString apart;   // where a file the program did not write was moved; empty when none was
    QString fout;    // when not gelukt: the file could not be moved aside, and must not be replaced
};
// Makes way for a write of the program to `pad`: a file there that the
// program did not write is moved aside.
[[nodiscard]] Vrijgemaakt vrijmaken(const QString &pad, const QDateTime &moment);

// What the user is told of a file kept aside: which name, and where it is.
QString apartTekst(const QString &pad, const QString &apart);

// Records the file now at `pad` as written by the program. False with `fout`
// when the register could not be saved (the file then counts as received
// the next time, and is kept: the safe side).
[[nodiscard]] bool vastleggen(const QString &pad, QString *fout = nullptr);

} // namespace qor::eigenbestand
