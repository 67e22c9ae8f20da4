/*
 * Turns the pool sheets of a race into participants, and those into address labels, list lines and
 * a mailing with a log. The two selecting functions walk the pool store in index order and look
 * each member up in the member store; both stores are left on the index set here and on another
 * record. From then on the code works on the copied participant values and needs the stores no
 * more. The mailing gets its sending function from the caller and reports through counters, which
 * are afterwards put into one sentence.
 */
#include "exchange/deelnemers.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/mailinstellingen.h"
#include "core/recordstore.h"
#include "members/ledentabel.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>

namespace qor::deelnemers {

namespace {

constexpr double kEersteLinks = 8;

// Both callers put leden on the index NPO-lidnr before their loop. A hit leaves leden on the
// member's record, from which the fields are read. On a miss only lidnr is filled: labeldeelnemers
// drops such a sheet, while maildeelnemers keeps it so that the log can name it.
Deelnemer deelnemerVanBlad(const RecordStore &poules, RecordStore &leden)
{
    Deelnemer d;
    d.lidnr = poules.text(QStringLiteral("Lid")).trimmed();
    // Only an exact hit counts: a sheet of a member who left the member store
    // must not pick up the record of whoever sorts next.
    if (!members::lidVinden(leden, d.lidnr))
        return d;
    d.gevonden = true;
    d.naam = naamopuitslag(leden);
    d.zone = leden.text(QStringLiteral("Zone"));
    d.adres = leden.text(QStringLiteral("Adres"));
    d.postcode = leden.text(QStringLiteral("Postcode"));
    d.woonplaats = leden.text(QStringLiteral("Woonplaats"));
    // Trimmed, so that a field holding only spaces counts as no address in the mailing.
    d.email = leden.text(QStringLiteral("E-mail")).trimmed();
    return d;
}

// One log line: each text in double quotes, separated by commas.
QString logregel(const QStringList &teksten)
{
    QStringList velden;
    for (const QString &t : teksten)
        velden << QLatin1Char('"') + t + QLatin1Char('"');
    return velden.join(QLatin1Char(','));
}

} // namespace

QList<Deelnemer> labeldeelnemers(RecordStore &poules, RecordStore &leden, const QString &org, Volgorde volgorde)
{
    QList<Deelnemer> lijst;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    poules.setIndex(volgorde == Volgorde::Postcode ? QStringLiteral("Postcode") : QStringLiteral("Lid"));
    for (poules.moveFirst(); !poules.eof(); poules.moveNext()) {
        // The first three characters must equal org as a whole: "12345" passes for "123" but not
        // for "12". The mailing's selection compares by prefix instead, so there "12" does match.
        if (values::Val(poules.text(QStringLiteral("Uitslag"))) <= 0
            || poules.number(QStringLiteral("Invlieg")) != 0
            || poules.text(QStringLiteral("Org")).left(3) != org)
            continue;
        const Deelnemer d = deelnemerVanBlad(poules, leden);
        if (d.gevonden)
            lijst << d;
    }
    return lijst;
}

QList<Deelnemer> maildeelnemers(RecordStore &poules, RecordStore &leden, const QString &org)
{
    QList<Deelnemer> lijst;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    poules.setIndex(QStringLiteral("Lid"));
    // Neither the fee nor Invlieg is tested here, so a mailing can reach members who get no label.
    // An empty org selects every sheet.
    for (poules.moveFirst(); !poules.eof(); poules.moveNext())
        if (poules.text(QStringLiteral("Org")).startsWith(org))
            lijst << deelnemerVanBlad(poules, leden);
    return lijst;
}

members::LabelTekst labeltekst(const Deelnemer &d, bool metKix)
{
    members::LabelTekst t;
    // Number "12345678" in zone "B" gives "(1234 B)", two spaces and then the name.
    t.regels[0] = QStringLiteral("(") + d.lidnr.left(4) + QLatin1Char(' ') + d.zone.left(1) + QStringLiteral(")  ")
                  + d.naam;
    t.regels[1] = d.adres;
    t.regels[2] = d.postcode + QStringLiteral("  ") + d.woonplaats;
    // Only a postcode that starts with a number can carry a bar code.
    if (metKix && values::Val(d.postcode) > 0)
        t.kix = kixcode(d.adres, d.postcode.trimmed());
    return t;
}

QList<members::Label> labelsPlaatsen(const QList<Deelnemer> &deelnemers, int kolommen, bool metKix)
{
    QList<members::LabelTekst> teksten;
    for (const Deelnemer &d : deelnemers)
        teksten << labeltekst(d, metKix);
    // Qualified because the element type would otherwise bring members::labelsPlaatsen into the
    // overload choice too. The parameter named deelnemers does not interfere, as only namespaces
    // and types are considered before "::".
    return deelnemers::labelsPlaatsen(teksten, kolommen);
}

QList<members::Label> labelsPlaatsen(const QList<members::LabelTekst> &teksten, int kolommen)
{
    QList<members::Label> labels = members::labelsPlaatsen(teksten, kolommen);
    const double steek = kolommen == 2 ? 102.5 : 66.5;
    for (members::Label &l : labels)
        l.plaats.links = kEersteLinks + steek * (l.plaats.kolom - 1);
    return labels;
}

QString labellijstregel(const Deelnemer &d)
{
    return QStringLiteral("(") + d.lidnr.left(4) + QStringLiteral(")  ") + values::padRightWhole(d.naam, 22)
           + values::padRightWhole(d.adres, 32) + values::padRightWhole(d.postcode, 10)
           + values::padRightWhole(d.woonplaats, 22);
}

QString labellijstpad(const QString &org, const QString &race)
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\output\\") + org + QLatin1Char('-') + race + QStringLiteral("-labels.txt"));
}

QString logpad(Mailsoort soort)
{
    return paths::join(globals().programmapad, soort == Mailsoort::UdpBestand
                                                   ? QStringLiteral("\\transmit\\UDP-mail.log")
                                                   : QStringLiteral("\\output\\Uitslag-mail.log"));
}

Mailverslag deelnemersMailen(Mailsoort soort, const QList<Deelnemer> &deelnemers, const QString &bijlage,
                             const QString &race, const Verzender &verzender,
                             const std::function<void(int)> &voortgang)
{
    const bool udp = soort == Mailsoort::UdpBestand;
    const QString pad = logpad(soort);
    QStringList log{
        logregel({(udp ? QStringLiteral("Logbestand UDP-bestanden versturen wedvlucht: ")
                       : QStringLiteral("Logbestand e-mail versturen wedvlucht: "))
                  + race.trimmed()}),
        logregel({QString(udp ? 60 : 53, QLatin1Char('*'))}),
        QString(),
    };
    Mailverslag verslag;
    // After one failed save no other is tried: the mailing goes on, and the report keeps
    // logOpgeslagen false with the first error.
    auto bewaren = [&] {
        // The log is rewritten after every member, so that it tells how far
        // a mailing got even when the program is stopped half-way.
        if (!verslag.logOpgeslagen)
            return;
        QDir().mkpath(QFileInfo(pad).absolutePath());
        verslag.logOpgeslagen = saveLines(pad, log, &verslag.logfout);
    };
    // Writes the heading before the first message goes out, so a mailing without participants
    // leaves a log too.
    bewaren();
    const QString wat = udp ? QStringLiteral(" UDP-bestand ( ") + bijlage + QStringLiteral(" )")
                            : QStringLiteral(" Uitslag");
    verslag.deelnemers = int(deelnemers.size());
    int n = 0;
    for (const Deelnemer &d : deelnemers) {
        // Each participant ends in exactly one counter, so the five together equal deelnemers. The
        // order matters: a member not found has an empty address as well and would otherwise count
        // as zonderAdres. Both tests precede the server test, so these members keep their own
        // reason after the server has failed.
        if (!d.gevonden) {
            ++verslag.nietGevonden;
            log << logregel({d.lidnr, QStringLiteral(" Niet gevonden in het ledenbestand")});
        } else if (d.email.isEmpty()) {
            ++verslag.zonderAdres;
            log << logregel({d.lidnr, QStringLiteral(" Geen e-mail adres in het ledenbestand")});
        } else if (!verslag.serverfout.isEmpty()) {
            ++verslag.nietGeprobeerd;
            log << logregel({d.lidnr, wat + QStringLiteral(" is NIET verstuurd naar ") + d.email
                                          + QStringLiteral(": de mailserver gaf een fout")});
        } else {
            const MailUitkomst u = verzender(d.email, bijlage, race);
            if (u.gelukt) {
                ++verslag.verstuurd;
                // A result mailing logs no line for a message sent; it shows only in verstuurd.
                if (udp)
                    log << logregel({d.lidnr, wat + QStringLiteral(" is verstuurd")});
            } else {
                if (u.serverfout) {
                    // This text is also the mark that stops further sending, so it relies on a
                    // server failure coming with a non-empty fout. The message that met the
                    // failure counts with those left over: of five addresses with the failure at
                    // the third, two are verstuurd and three nietGeprobeerd.
                    verslag.serverfout = u.fout;
                    ++verslag.nietGeprobeerd;
                } else {
                    ++verslag.mislukt;
                }
                // simplified() turns line breaks in the error into spaces, which keeps the entry
                // on one log line.
                log << logregel({d.lidnr, wat + QStringLiteral(" is NIET verstuurd naar ") + d.email
                                              + QStringLiteral(": ") + u.fout.simplified()});
            }
        }
        bewaren();
        if (voortgang)
            voortgang(++n);
    }
    return verslag;
}

QString Mailverslag::telling() const
{
    const std::pair<int, QString> redenen[] = {
        {zonderAdres, QStringLiteral("geen e-mail adres")},
        {nietGevonden, QStringLiteral("niet in het ledenbestand")},
        {mislukt, QStringLiteral("verzenden mislukt")},
        {nietGeprobeerd, QStringLiteral("niet verstuurd na een fout van de mailserver")},
    };
    QStringList delen;
    for (const auto &[aantal, reden] : redenen)
        if (aantal > 0)
            delen << QString::number(aantal) + u' ' + reden;
    QString tekst = QStringLiteral("%1 van %2 verstuurd").arg(verstuurd).arg(deelnemers);
    // A single reason is given without its number, so it is looked up again in redenen, because
    // delen holds it with the number in front. Two sent out of five and three nietGeprobeerd gives
    // "2 van 5 verstuurd: niet verstuurd na een fout van de mailserver". Without any reason the
    // text ends after "verstuurd".
    if (delen.size() == 1) {
        for (const auto &[aantal, reden] : redenen)
            if (aantal > 0)
                tekst += QStringLiteral(": ") + reden;
    } else if (!delen.isEmpty()) {
        tekst += QStringLiteral(": ") + delen.join(QStringLiteral(", "));
    }
    return tekst;
}

// Takes address, attachment and race in the order of Verzender, so it can be handed to
// deelnemersMailen directly.
MailUitkomst deelnemerbericht(const QString &mailnaar, const QString &bijlage, const QString &maak)
{
    if (!geldigMailadres(mailnaar))
        return {false, QStringLiteral("\"%1\" is geen geldig e-mail adres").arg(mailnaar), {}};
    const Mailinstellingen m = leesMailinstellingen();
    const QString tekst = QStringLiteral("Uitslag/UDP-bestand wedvlucht: ") + maak;
    return mailversturen(mailnaar, m.afzender, tekst, tekst, m.server, m.poort, m.account, m.wachtwoord, bijlage,
                         m.authorisatie, m.ssl, QStringLiteral(" "), QStringLiteral(" "));
}

} // namespace qor::deelnemers
