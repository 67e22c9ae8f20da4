#pragma once
// Mailing a file to the addresses ticked in the address book of the mail
// window ("email-adressen.grd"): which rows are ticked, the list of addresses
// the body carries, the cost file and archive of the results service, and
// the sending itself: one message per address, so that every address has its
// own outcome, then the copy to the sender.

#include "core/email.h"
#include "core/mailinstellingen.h"
#include "platform/grid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor::udpmail {

// The columns of the address book.
enum Kolom { Naam = 0, Adres = 1, Versturen = 2 };
inline constexpr int kAdresrijen = 250;   // heading + 249 addresses

QString adresboek();   // "email-adressen.grd" in the program folder
// Headings, widths and check boxes; rows kept up to 249 addresses.
void adresboekOpmaken(Grid &boek);

// The name of the outside results service's row (any case, blanks ignored).
bool isZezaridov(const QString &naam);
// The service's processing mailbox: [FTP] "Zezaridovadres" (the address
// column of its row is not used for it).
QString zezaridovadres();

struct Adresregel {
    int rij = 0;
    QString naam, adres;   // trimmed
};
// The ticked rows 1..249, from the top.
QList<Adresregel> aangevinkt(const Grid &boek);
// Two blanks, the address and a line end per row.
QString adressenlijst(const QList<Adresregel> &regels);

// The results service's cost file of an exchange file, in `map`: "KS", the
// station (characters 5 to 8 of the file name), ".", the race code
// (characters 2 to 4). Empty when the name is not an exchange file's
// 12-character name ("D" or "W", the code, four digits, ".UDP").
QString kostenbestand(const QString &udpbestand, const QString &map);
// The cost file's line: extra cost per pigeon and per member in cents and
// the number of baskets, each "0000", then CR LF.
QByteArray kostenregel(int duif, int lid, int manden);

// A station number above 5000 in the four characters before ".UDP": the copy
// of the file named for the station less 5000 ("0000"), for the stations.
// A file of that name that the program did not write (the station's own
// race file, received) is moved aside, never replaced: `apart` names it.
struct Kopie {
    bool gemaakt = false;
    QString pad, fout;   // fout: the copy was due but failed
    QString apart;
};
Kopie omgenummerdeKopie(const QString &udpbestand);

// The archive named like `bestand` with the extension "ZIP".
QString zipnaam(const QString &bestand);

struct Verzending {
    QString adres;
    bool gelukt = false;
    QString fout;
};

struct Uitkomst {
    QList<Verzending> verzendingen;   // per address, in order
    Verzending kopie;                 // the copy to the sender
    bool alles() const;               // every address and the copy went
    QStringList mislukt() const;      // the addresses (and the copy) that failed
    QStringList gelukt() const;       // the addresses that went
};

// How one message goes out (tests may count).
using Verzender = std::function<MailUitkomst(const QString &aan, const QString &onderwerp, const QString &tekst,
                                             const QString &bijlage)>;
Verzender verzender(const Mailinstellingen &m);

// One message per address, then "Kopie: " + subject to the sender. After a
// failure of the server the rest is not tried and counts as not sent.
[[nodiscard]] Uitkomst versturen(const QStringList &adressen, const QString &afzender, const QString &onderwerp,
                                 const QString &tekst, const QString &bijlage, const Verzender &verstuur);

} // namespace qor::udpmail
