#pragma once
// The participants of a race for one organisation, taken from the race's pool
// sheets: their address labels with the list file beside them, and the
// mailing of a result or race file to every participant with its log. The
// labels window and the mail window both run the mailing through here; what
// they show the user stays in the windows.

#include "core/email.h"
#include "members/labels.h"

#include <QList>
#include <QString>

#include <functional>

namespace qor {

class RecordStore;

namespace deelnemers {

// One pool sheet's member as the label and the mailing need it.
struct Deelnemer {
    QString lidnr;        // the sheet's field "Lid"
    bool gevonden = false; // the member is in the member store
    QString naam;         // naamopuitslag, as stored
    QString zone, adres, postcode, woonplaats, email;
};

enum class Volgorde { Vereniging, Postcode };

// The sheets of the race's pool store that get a label: the result fee paid
// ("Uitslag" above 0), not flown in ("Invlieg" 0) and of the organisation
// `org` (the first three characters of "Org"); in club or postcode order. A
// member with two such sheets gets two labels. A sheet whose member is not
// in the member store gets none: a label never shows another member.
QList<Deelnemer> labeldeelnemers(RecordStore &poules, RecordStore &leden, const QString &org, Volgorde volgorde);
// The sheets whose "Org" begins with `org`, in club order: one message each.
QList<Deelnemer> maildeelnemers(RecordStore &poules, RecordStore &leden, const QString &org);

// The label of a participant; the bar code only when wanted, printable and
// the postcode starts with a number above 0.
members::LabelTekst labeltekst(const Deelnemer &d, bool metKix);
// The labels placed on sheets of `kolommen` (2 or 3) columns; the columns'
// left edges are 8 mm plus the column pitch (102.5 or 66.5 mm) as they are.
QList<members::Label> labelsPlaatsen(const QList<Deelnemer> &deelnemers, int kolommen, bool metKix);
// The same for labels whose texts are made already.
QList<members::Label> labelsPlaatsen(const QList<members::LabelTekst> &teksten, int kolommen);
// The line of a participant in the label list file.
QString labellijstregel(const Deelnemer &d);
// The label list file: program folder, "\output\", org, "-", race, "-labels.txt".
QString labellijstpad(const QString &org, const QString &race);

enum class Mailsoort {
    UdpBestand,   // a race exchange file; the log names every member sent to
    Uitslag,      // a result list; the log lists the members without address
};
// The log of a mailing: "\transmit\UDP-mail.log" or "\output\Uitslag-mail.log".
QString logpad(Mailsoort soort);

// Sends `bijlage` to one address for race `race`; tests put their own in.
using Verzender = std::function<MailUitkomst(const QString &adres, const QString &bijlage, const QString &race)>;

// What a mailing did, member by member as it went into the log.
struct Mailverslag {
    int deelnemers = 0;    // the participants the mailing was for
    int verstuurd = 0;
    int mislukt = 0;       // messages the server did not take
    int zonderAdres = 0;   // members without an address in the member store
    int nietGevonden = 0;  // sheets whose member is not in the member store
    int nietGeprobeerd = 0;   // left after the mail server failed
    QString serverfout;    // why the mailing stopped; empty when it went through
    bool logOpgeslagen = true;
    QString logfout;       // why the log could not be written

    // "2 van 4 verstuurd: 1 geen e-mail adres, 1 verzenden mislukt", or with
    // one reason only "0 van 4 verstuurd: geen e-mail adres".
    QString telling() const;
};

// Mails `bijlage` to every participant with an address, one message each,
// and writes the log anew: a heading, a rule, an empty line, then a line per
// member. A message that fails on its own is logged as not sent, with the
// reason, and the mailing goes on; a failure of the mail server ends it
// (the next message would fail the same way), and the members left are
// logged as not sent. `voortgang` is told after each sheet.
Mailverslag deelnemersMailen(Mailsoort soort, const QList<Deelnemer> &deelnemers, const QString &bijlage,
                             const QString &race, const Verzender &verzender,
                             const std::function<void(int)> &voortgang = {});

// One participant message: the mail settings of [FTP], subject and body
// "Uitslag/UDP-bestand wedvlucht: " and the race name `maak`, the file
// attached. An address that is not one plain address is refused unsent, so a
// member's field never sends the file to anyone else.
MailUitkomst deelnemerbericht(const QString &mailnaar, const QString &bijlage, const QString &maak);

} // namespace deelnemers
} // namespace qor
