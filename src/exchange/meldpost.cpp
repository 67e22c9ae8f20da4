/*
 * Keeps the table of reported pigeons: it completes a row once the member number or arrival moment
 * is known, ranks the rows, and turns report mails into rows. meldronde drives a cycle: each
 * message passes a chain of checks, its row is written through the same lidregel and
 * constatageregel that naBewerken uses for a typed cell, and the report may then be forwarded over
 * HTTP. The row rules read their input from the table, so a cell must be filled before its rule is
 * called. Lookups move the current record of the stores in shared(). Sorting and saving the table
 * are left to the caller.
 */
#include "exchange/meldpost.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "exchange/koppelingen.h"
#include "exchange/meldregel.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/gridfile.h"
#include "platform/mailmessage.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/outline.h"

#include <QDir>
#include <QFileInfo>

namespace qor::meldpost {

using meldregel::Veld;

namespace {

const QString kSectie = QStringLiteral("Melden");

const Sleutelbron &sleutelbron()
{
    return exchange::koppelingen().meldsleutelbron;
}

// The member of `lidnr` made current in the member store; false when the
// store is closed or holds no such member.
bool zoekLid(const QString &lidnr)
{
    RecordStore &lid = shared().lid;
    if (!lid.isOpen() || lidnr.trimmed().isEmpty())
        return false;
    // The store is shared, so the index is chosen afresh before each seek. A seek result of 0
    // means found, and the record then stays current: lidregel and meldronde read the member's
    // fields from it straight after this call.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    return lid.seek(lidnr.trimmed()) == 0;
}

// The race's pigeon of a reported ring ("4/1234567", "24-1234567"), made
// current in the pigeon store: its year counts, so a ring ten years apart
// is not taken for it.
bool duifVanMelding(const QString &ring)
{
    int jaar = 0;
    qint64 nummer = 0;
    return leesRingkey(meldregel::ringkey(ring), jaar, nummer) && zoekDuif(shared().duif, jaar, nummer);
}

double afstandVan(const QString &lidnr)
{
    double afstand = 0;
    vl_afstand(lidnr.trimmed(), afstand);
    return afstand;
}

// Whole minutes between two moments, counted as minute boundaries crossed.
qint64 minutengrenzen(const QDateTime &van, const QDateTime &tot)
{
    // Seconds are cut off at both ends before subtracting: from 10:00:59 to 10:01:01 counts as 1
    // minute although two seconds passed, and from 10:00:00 to 10:00:59 counts as 0.
    const auto afgekapt = [](const QDateTime &t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); };
    return afgekapt(van).secsTo(afgekapt(tot)) / 60;
}

// The stored message as lines, the subject decoded: the report line is the
// subject, which a mail program may have encoded or folded.
QStringList berichtregels(const QByteArray &raw, const QString &onderwerp)
{
    QStringList regels;
    const QList<QByteArray> ruw = raw.split('\n');
    bool inOnderwerp = false;
    for (const QByteArray &r : ruw) {
        QByteArray regel = r;
        if (regel.endsWith('\r'))
            regel.chop(1);
        // Continuation lines of a folded subject begin with a blank or a tab. They are dropped,
        // because the decoded subject already put in place of the first line holds their text too.
        if (inOnderwerp && (regel.startsWith(' ') || regel.startsWith('\t')))
            continue;
        inOnderwerp = false;
        if (regel.toLower().startsWith("subject:")) {
            regels << QStringLiteral("Subject: ") + onderwerp;
            inOnderwerp = true;
            continue;
        }
        regels << QString::fromLatin1(regel);
    }
    return regels;
}

} // namespace

// Every number other than 1 and 3 takes the default pattern. snelheidseenheid makes the same
// choice, which keeps figures and heading in step.
QString snelheidspatroon(int welkeSnelheid)
{
    switch (welkeSnelheid) {
    case 1:
        return QStringLiteral("0000.00");
    case 3:
        return QStringLiteral("00000.0");
    default:
        return QStringLiteral("00.0000");
    }
}

QString snelheidseenheid(int welkeSnelheid)
{
    switch (welkeSnelheid) {
    case 1:
        return QStringLiteral(" M/min");
    case 3:
        return QStringLiteral("Mm/sec");
    default:
        return QStringLiteral(" M/sec");
    }
}

QString momenttekst(const QDateTime &t)
{
    // In this pattern mm is the month, so the minutes have to be written as nn.
    return values::Format(t, QStringLiteral("dd-mm-yyyy hh:nn:ss"));
}

QString tabelbestand(const QString &org, const QString &wedvlucht)
{
    return QDir(globals().programmapad).filePath(QStringLiteral("vluchten/") + org + QLatin1Char('-') + wedvlucht.trimmed()
                                                 + QStringLiteral("-meldpost.grd"));
}

bool tabelOpslaan(const Grid &tabel, const QString &pad)
{
    // A table without reports makes no file; one whose last report was
    // removed is written, or the report would come back.
    if (tabel.rows() <= kEersteRij && !QFileInfo::exists(pad))
        return true;
    return QDir().mkpath(QFileInfo(pad).absolutePath()) && GridFile::save(tabel, pad, GridSave::DataOnly);
}

Instellingen leesInstellingen()
{
    const auto lees = [](const char *sleutel) { return leesini(inipad(), kSectie, QString::fromLatin1(sleutel)); };
    Instellingen s;
    s.tonen = lees("Tonen").trimmed();
    if (s.tonen.isEmpty())
        s.tonen = QStringLiteral("9999");
    s.teLaat = QString::number(teLaatMinuten(lees("Te laat gemeld")));
    s.sector = lees("Sector");
    s.meldlijst = lees("Meldlijst").trimmed();
    if (s.meldlijst.size() < 4)
        s.meldlijst = QStringLiteral("meldpost.txt");
    return s;
}

bool schrijfInstelling(const QString &sleutel, const QString &waarde)
{
    return schrijfini(inipad(), kSectie, sleutel, waarde);
}

int teLaatMinuten(const QString &tekst)
{
    double v = 0;
    // The upper bound keeps the conversion to int in range. 100000 itself is accepted, 100001
    // falls back to 20, and a fraction is cut off, so 12.9 becomes 12.
    if (!values::IsNumeric(tekst.trimmed(), &v) || v <= 0 || v > 100000)
        return 20;
    return int(v);
}

void nummeren(Grid &tabel)
{
    // Row 2 is the first data row and gets 1, row 3 gets 2. The number is the row's position
    // alone, so it is a place by speed only after the table was sorted.
    for (int r = kEersteRij; r < tabel.rows(); ++r)
        tabel.setTextMatrix(r, Klassering, QString::number(r - 1));
}

void sorteren(Grid &tabel)
{
    if (tabel.rows() <= kEersteRij)
        return;
    tabel.sort(Snelheid, SortOrder::Descending);
    nummeren(tabel);
}

// Reads the member number from the row itself, so that cell must be filled before the call. Both
// refusals come before the first write: a rejected row keeps its old name, place and distance.
bool lidregel(Grid &tabel, int rij, const Melder &melder)
{
    const QString lidnr = tabel.textMatrix(rij, Lidnr).trimmed();
    if (!zoekLid(lidnr)) {
        melder(QStringLiteral("NPO-lidnummer niet in het ledenbestand!"), QStringLiteral("NPO-lidnummer"), true);
        return false;
    }
    RecordStore &lid = shared().lid;
    if (values::Val(lid.text(QStringLiteral("GPS-Noord"))) + values::Val(lid.text(QStringLiteral("GPS-Oost"))) == 0) {
        melder(QStringLiteral("Deelnemer zonder coordinaten!"), QStringLiteral("Geen koordinaten"), true);
        return false;
    }
    // Name and place are taken from the current member before afstandVan is called, so they do not
    // depend on which record that call leaves current.
    const QString naam = naamopuitslag(lid);
    const QString woonplaats = lid.text(QStringLiteral("Woonplaats"));
    const double afstand = afstandVan(lidnr);
    tabel.setTextMatrix(rij, Afstand, values::Format(afstand, QStringLiteral("#######0")));
    tabel.setTextMatrix(rij, Naam, naam);
    tabel.setTextMatrix(rij, Woonplaats, woonplaats);
    return true;
}

// Computes the speed of one row, but renumbers and looks up the pigeon numbers for the whole
// table. A moment that cannot be read or lies before the release ends the call with the row
// unchanged; one equal to the release is let through.
void constatageregel(Grid &tabel, int rij, const Melder &melder)
{
    const Globals &g = globals();
    const QDateTime constatering = meldregel::tijdstip(tabel.textMatrix(rij, Constatage));
    if (!constatering.isValid())
        return;
    if (constatering < g.losdatum) {
        melder(QStringLiteral("Constatage tijd moet na lostijd liggen!!"), QString(), false);
        return;
    }
    const QString lidnr = tabel.textMatrix(rij, Lidnr).trimmed();
    if (zoekLid(lidnr)) {
        const double afstand = afstandVan(lidnr);
        ClockedArrival a;
        a.zetslag = g.losdatum;
        a.mklok = constatering;
        a.lklok = constatering;
        a.constatering = constatering;
        a.afstand = afstand;
        a.kloktype = 0;
        const double v = berekenVliegtijd(RaceContext::huidig(), a).snelheid;
        // A negative speed (minimum-speed rule) stays unscaled: the lists
        // turn it into a clock time.
        tabel.setTextMatrix(rij, Snelheid,
                            values::Format(v > 0 ? snelheidineenheid(v, g.Welke_snelheid) : v,
                                           snelheidspatroon(g.Welke_snelheid)));
        tabel.setTextMatrix(rij, Afstand, QString::number(qint64(values::roundHalfAway(afstand))));
    }
    nummeren(tabel);
    // Each ring found makes another pigeon current in the shared store, so a caller must copy what
    // it needs from that store beforehand. A ring that is not found keeps the number already in
    // its cell.
    for (int r = kEersteRij; r < tabel.rows(); ++r)
        if (duifVanMelding(tabel.textMatrix(r, Aluring)))
            tabel.setTextMatrix(r, Gett, shared().duif.text(QStringLiteral("Get(1)")));
    // Filled only while blank: correcting an arrival later keeps the report time and station
    // entered first.
    if (tabel.textMatrix(rij, Meldtijd).trimmed().isEmpty())
        tabel.setTextMatrix(rij, Meldtijd, momenttekst(Clock::currentDateTime()));
    if (tabel.textMatrix(rij, Lokaal).trimmed().isEmpty())
        tabel.setTextMatrix(rij, Lokaal, g.inkorflokaal.trimmed());
}

bool naBewerken(Grid &tabel, int rij, int kolom, const Melder &melder)
{
    if (rij < kEersteRij || rij >= tabel.rows())
        return true;
    const QString tekst = tabel.textMatrix(rij, kolom);
    if (tekst.trimmed().isEmpty())
        return true;
    // The capitals go into the cell first, because the rules below read the cell again and not
    // tekst.
    if (tekst.toUpper() != tekst)
        tabel.setTextMatrix(rij, kolom, tekst.toUpper());
    if (kolom == Lidnr)
        // A member without coordinates is kept (said); a number no member has is refused.
        return lidregel(tabel, rij, melder) || zoekLid(tabel.textMatrix(rij, Lidnr).trimmed());
    if (kolom == Constatage)
        constatageregel(tabel, rij, melder);
    return true;
}

QString meldstring(const QString &regel)
{
    // The line as the service knows it: from the marker to the end of the
    // line, every blank a "-".
    const QString s = QString(regel).trimmed().replace(QLatin1Char(' '), QLatin1Char('-'));
    // The marker is matched with its exact capitals. "x @Melden@12 3" has become "x-@Melden@12-3"
    // by now and gives "@Melden@12-3"; a line without the marker gives an empty string, which
    // meldronde takes as nothing to forward.
    const qsizetype p = s.indexOf(QLatin1String("@Melden@"));
    return p < 0 ? QString() : s.mid(p);
}

QUrl meldadres(const QString &server, const QString &sleutel, const QString &ms)
{
    // Only a bare host, with a port if needed, is taken. A "/" would start the path and a "@"
    // would end a user part, so either would change which part of the address names the host. The
    // empty QUrl tells the caller there is nowhere to send to.
    if (server.trimmed().isEmpty() || server.contains(QLatin1Char('/')) || server.contains(QLatin1Char('@')))
        return {};
    return http::bouwUrl(QStringLiteral("https://") + server.trimmed() + QStringLiteral("/api/melden/v1/"),
                         {{QStringLiteral("apikey"), sleutel}, {QStringLiteral("meldstring"), ms}});
}

QString meldserver()
{
    return leesini(inipad(), kSectie, QStringLiteral("Meldserver")).trimmed();
}

QString meldsleutel()
{
    // The hook is tested first because calling an empty std::function throws. No hook, or one that
    // yields only blanks, leads to the built-in key.
    const QString k = sleutelbron() ? sleutelbron()().trimmed() : QString();
    return k.isEmpty() ? QString::fromLatin1(kStandaardMeldsleutel) : k;
}

http::Opties &doorstuuropties()
{
    static http::Opties o;
    return o;
}

Ronde meldronde(Grid &tabel, const Rondeinvoer &in, const Melder &melder, const Afwijzer &afwijzer,
                mailbox::FetchMemory &ophalen)
{
    Ronde u;
    mailbox::Mailbox postbus(in.server);
    if (!postbus.open()) {
        u.fout = postbus.error();
        return u;
    }
    u.verbonden = true;
    u.berichten = int(postbus.messages().size());
    const Globals &g = globals();

    // Oldest first, so that a later report of the same pigeon is the one kept.
    for (const qint64 id : postbus.messages()) {
        // Not read, so not handled: it is tried again in a later cycle, a few
        // times at most; the user hears once when it is left.
        const mailbox::Fetched opgehaald = mailbox::fetchRemembered(postbus, id, ophalen);
        if (!opgehaald.notice.isEmpty())
            u.meldingen << opgehaald.notice;
        if (!opgehaald.data) {
            ++u.blijven;
            continue;
        }
        const std::optional<QByteArray> &raw = opgehaald.data;
        const mailbox::Message m = mailbox::parseMessage(*raw);
        const QDateTime nu = Clock::currentDateTime();
        const std::optional<meldregel::Gelezen> gelezen = meldregel::lees(berichtregels(*raw, m.subject), nu);
        if (!gelezen) {
            // The mailbox may serve other mail too: it stays for its reader.
            ++u.blijven;
            continue;
        }
        // Tested only after a report line was found, so ordinary mail gives no notice about an
        // unknown sender. The lookup is exact, and the set holds lower-case addresses.
        if (!in.afzenders.contains(m.from)) {
            ++u.blijven;
            u.meldingen << QStringLiteral("Melding van onbekende afzender %1 niet verwerkt.")
                               .arg(m.from.isEmpty() ? QStringLiteral("(geen afzender)") : m.from);
            continue;
        }
        const meldregel::Gelezen &l = *gelezen;
        if (!meldregel::vanWedvlucht(l, in.npoLoscode, in.wedvluchtcode)) {
            ++u.blijven;   // it may belong to another race
            continue;
        }
        const QString lidnr = l.veld(Veld::Lidnr).trimmed();
        // Shared by the three endings that count as handled: a Turven row, a rejection and an
        // entered report. A removal that fails is noted and does not undo the row.
        const auto verwijder = [&] {
            if (!postbus.remove(id))
                u.meldingen << QStringLiteral("Een verwerkte e-mail kon niet worden verwijderd: ") + postbus.error();
        };

        // This kind is taken before the member lookup, so it is not rejected for an unknown
        // number, and it skips the forwarding. No existing row is searched for: each such report
        // adds a new one, with fixed texts for ring, distance and speed.
        if (l.soort == meldregel::Gelezen::Turven) {
            const int r = tabel.rows();
            tabel.setRows(r + 1);
            const QList<QPair<int, QString>> cellen = {{Lidnr, lidnr},
                                                        {Naam, QStringLiteral("Turven")},
                                                        {Afstand, QStringLiteral("0")},
                                                        {Aluring, QStringLiteral("0/0000000")},
                                                        {Snelheid, QStringLiteral("-999999")},
                                                        {Meldtijd, l.meldtijd},
                                                        {Lokaal, lidnr.left(4)}};
            for (const auto &[kolom, tekst] : cellen)
                tabel.setTextMatrix(r, kolom, tekst);
            tabel.setCellChecked(r, Turven, CellCheck::Checked);
            ++u.ingevoerd;
            verwijder();
            continue;
        }

        // The member and his coordinates.
        bool bekend = zoekLid(lidnr);
        const bool zonderCoordinaten = bekend && values::Val(shared().lid.text(QStringLiteral("GPS-Noord"))) == 0;
        if (!bekend || zonderCoordinaten) {
            const QString onderwerp = meldregel::afwijzingOnderwerp(l, in.wedvlucht);
            if (!afwijzer(m.from, onderwerp, meldregel::afwijzingTekst(onderwerp, l, zonderCoordinaten)))
                u.meldingen << QStringLiteral("Het antwoord aan %1 kon niet worden verstuurd.").arg(m.from);
            ++u.afgewezen;
            verwijder();
            continue;
        }

        // (a) the pigeon's row, (b) the member.
        QString ringkey = l.ringkey;
        // A row that already holds this ring is written over, so a second report of a pigeon
        // replaces the first instead of adding a row.
        int r = tabel.findRow(ringkey, Aluring, kEersteRij);
        if (r < 0) {
            r = tabel.rows();
            tabel.setRows(r + 1);
        }
        // Must come before lidregel here and constatageregel below, since both take the member
        // number from this cell.
        tabel.setTextMatrix(r, Lidnr, lidnr);
        (void)lidregel(tabel, r, melder);
        // (c) an arrival dated before the release is taken as today's.
        QString aankomst = l.veld(Veld::Aankomst);
        const QDateTime a = meldregel::tijdstip(aankomst);
        // constatageregel would refuse an arrival before the release. The first ten characters,
        // the day as dd-mm-yyyy, are exchanged and the time behind them is kept.
        if (a.isValid() && g.losdatum > a)
            aankomst = values::Format(Clock::currentDate(), QStringLiteral("dd-mm-yyyy")) + aankomst.mid(10);
        // (d) the basketed pigeon.
        QString get = QStringLiteral("0");
        if (duifVanMelding(ringkey)) {
            RecordStore &duif = shared().duif;
            // Ring and number are copied now: constatageregel, called further on, can move the
            // pigeon store to other records.
            ringkey = duifRingkey(duif);
            get = duif.text(QStringLiteral("Get(1)"));
        }
        // (e) the member's pool sheet.
        QString inleg = QStringLiteral("0");
        QString station = l.veld(Veld::Station);
        RecordStore &vspoule = shared().vspoule;
        if (vspoule.isOpen()) {
            vspoule.setIndex(QStringLiteral("OrgLid"));
            vspoule.moveFirst();
            // A sheet found under organisation plus member number outranks the mail: its station
            // replaces the reported one. Without a sheet inleg stays "0" and the reported station
            // stands.
            if (vspoule.seek(in.org + lidnr) == 0) {
                inleg = vspoule.field(pouleveld("Inleg")).toString();
                station = vspoule.field(pouleveld("Lokaal")).toString();
            }
        }
        // (f) the arrival and its speed, (g) the ring and the report time.
        const QDateTime aankomstmoment = meldregel::tijdstip(aankomst);
        if (aankomstmoment.isValid()) {
            tabel.setTextMatrix(r, Constatage, momenttekst(aankomstmoment));
            // This also fills a blank report time and station with defaults, so the mail's own
            // values are written after it. The ring of a new row is not in the table yet, which is
            // why its pigeon number is set separately below.
            constatageregel(tabel, r, melder);
        }
        tabel.setTextMatrix(r, Aluring, ringkey);
        tabel.setTextMatrix(r, Gummiband, l.veld(Veld::Gummiband));
        tabel.setTextMatrix(r, Vleugelmerk, l.veld(Veld::Vleugelmerk));
        const QDateTime gemeld = meldregel::tijdstip(l.meldtijd);
        if (gemeld.isValid())
            tabel.setTextMatrix(r, Meldtijd, momenttekst(gemeld));
        // (h) a late report is marked, a timely one (again) not.
        const bool telaat = aankomstmoment.isValid() && gemeld.isValid()
                            && minutengrenzen(meldregel::tijdstip(l.veld(Veld::Aankomst)), gemeld) > in.teLaat;
        tabel.setCellBackColor(r, Meldtijd, telaat ? QColor(Qt::red) : QColor());
        // (i) the remaining cells.
        tabel.setTextMatrix(r, MV, l.veld(Veld::Sexe));
        tabel.setTextMatrix(r, Lokaal, station);
        tabel.setTextMatrix(r, Mee, inleg);
        tabel.setTextMatrix(r, Gett, get);
        ++u.ingevoerd;
        verwijder();

        // Forwarding to the reporting service.
        const QString ms = meldstring(l.velden.join(QLatin1Char('@')));
        if (in.doorsturen && !ms.isEmpty()) {
            const QUrl adres = meldadres(in.meldserver, in.meldsleutel, ms);
            const http::Antwoord antwoord = adres.isValid() ? http::get(adres, in.httpOpties) : http::Antwoord();
            // Each forwarding overwrites the status, so after the cycle it tells of the last one
            // only, while failures add up in meldingen.
            u.status = QStringLiteral("Melden naar Zezaridov = ") + (antwoord.gelukt() ? QStringLiteral("OK")
                                                                                      : QStringLiteral("NOK"));
            if (!antwoord.gelukt())
                u.meldingen << QStringLiteral("Doorsturen van de melding van %1 mislukt: %2")
                                   .arg(ringkey,
                                        !adres.isValid() ? QStringLiteral("geen meldserver ingesteld")
                                        : antwoord.verbonden ? QStringLiteral("status %1").arg(antwoord.status)
                                                             : antwoord.fout);
        }
    }
    // Only what the server confirmed is gone; the rest is met again.
    if (!postbus.close())
        u.meldingen << QStringLiteral("Niet alle verwerkte e-mails konden uit de postbus worden verwijderd: ")
                           + postbus.error();
    u.verwijderd = int(postbus.removed().size());
    return u;
}

} // namespace qor::meldpost
