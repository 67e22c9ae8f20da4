#pragma once
// The race files that basketing centres mail to a calculation station, read
// from the station's mailbox without the user's help: one run takes every
// message, reads each race file of the race that it carries (all of them,
// in name order) through the caller's reader, files each one read under the
// race's transmit folder with a copy of the message text, and deletes the
// message once every race file in it was read and filed.
//
// Mail is outside input. A message from an address that is neither a
// station of the address book nor a member's own address is held: it stays
// in the mailbox and nothing of it is read. An attachment whose name could
// reach outside the folder is never saved; its message is held too. The
// files are saved under their checked base name in a private temporary
// folder and removed from there after reading. A file is read once: the
// same content filed before, or read earlier in this session, is not read
// again, while a file resent under the same name with new content is.

#include "exchange/racefilereader.h"
#include "platform/mailbox.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::racefile {

struct MailInleesInvoer {
    QString wedvluchtcode;
    QString tijdelijkeMap;      // the private folder the attachments are saved in
    QString racemap;            // where the files read are filed
    QSet<QString> afzenders;    // the addresses race files are taken from, lower case
};

// What the reading keeps from run to run.
struct MailInleesGeheugen {
    QSet<QByteArray> gelezen;    // content hashes of the files read
    QSet<QByteArray> geweigerd;  // content hashes the reader did not take
    mailbox::FetchMemory ophalen;   // messages that would not come, by identity
};

struct MailrondeUitkomst {
    bool verbonden = false;
    QString fout;                // why the mailbox could not be read
    int berichten = 0;           // messages found
    int gelezen = 0;             // race files read into the stores
    int verwijderd = 0;          // messages deleted after their files were filed (confirmed by the server)
    int vastgehouden = 0;        // messages held (unknown sender, bad attachment name)
    QStringList meldingen;       // what went wrong or was held, one line each
};

// Reads one saved race file for every organisation the user chose; the
// outcome of the whole series (Gelezen only when every organisation read it).
using MailInlezer = std::function<LeesUitkomst::Soort(const QString &pad, const QString &naam)>;

// One run: connects, reads and files what the mailbox holds, closes.
[[nodiscard]] MailrondeUitkomst mailronde(const mailbox::Server &server, const MailInleesInvoer &invoer,
                                          MailInleesGeheugen &geheugen, const MailInlezer &inlezen);

// A race file of the race: the name, in capitals, holds "UDP" and the race code.
bool isRacebestand(const QString &naam, const QString &wedvluchtcode);

// The number of D- and W-files of the race filed in `racemap` (names with
// "D" or "W" and the race code); the filed message texts do not count.
QPair<int, int> telRacebestanden(const QString &racemap, const QString &wedvluchtcode);

// The addresses race files may come from: the address column of the mail
// address book (`adresboek`, the grid of "email-adressen.grd") and the
// address of every member in `lid`; lower case.
QSet<QString> toegestaneAfzenders(const Grid &adresboek, RecordStore &lid);

// Makes the temporary folder, readable by the user only, and empties it.
[[nodiscard]] bool tijdelijkeMapVoorbereiden(const QString &map);

// The mailbox of the report reading and of the automatic reading from the
// settings ([FTP] "pop3server", "Pop3poort", "Accountnaam", the mail
// password): POP3S or IMAPS, chosen by the server's name, on the port the
// settings give (ftp::postbusPoort). Empty host when no mailbox can be read;
// `fout` then says why (ftp::postbusFout), the same words in every window.
// A login whose password nobody keeps asks the user for it.
mailbox::Server mailboxUitInstellingen(QString *fout = nullptr);
// Tests point the reading at their own server through the exchange layer's
// hook `mailboxaanpassing`.

} // namespace qor::racefile
