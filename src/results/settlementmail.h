#pragma once
// The mail file of one settlement or payment note (`afrekeningbestand`) and
// its mail: a text file of its own under "\output", sent as the attachment of
// a mail to the recipient with a copy to the sender, and deleted once it has
// gone out. A receiving station reads the attachment into its settlement
// ledger.

#include <QString>
#include <QStringList>

namespace qor::afrekeningmail {

// Program folder + "\output\" + organisation code + "-" + race name + "-" +
// recipient + "-mail-afrekening.txt". Empty when a part cannot be part of a
// file name (a separator, "..", a wildcard).
QString bestand(const QString &programmapad, const QString &org, const QString &wedvluchtnaam,
                const QString &ontvanger);

// Writes the lines (Windows-1252, CR LF) through a temporary file. False
// when the file could not be written; nothing is left then.
bool schrijven(const QString &pad, const QStringList &regels);

// The mail of a settlement: recipients (the recipient, then the sender's
// own address), subject and body. `ccc` is the organisation name, `aan` the
// recipient label (club number, "-", club name; empty for a payment note).
struct Bericht {
    QStringList ontvangers;
    QString onderwerp;
    QString tekst;
};
Bericht bericht(const QString &emailadres, const QString &afzender, const QString &ccc, const QString &aan,
                const QString &wedvluchtnaam);

} // namespace qor::afrekeningmail
