/*
 * Couples chips to pigeons on the antenna, stores and prints the couplings, and exchanges the
 * coupling table with a Tipes clock. The functions in tipespayload build the byte strings the
 * clock takes, each closed by EOT. Upload and reading back both run one dialogue through a local
 * Sessie, which connects, reports status and checks echoes. After a connection is made, every way
 * out of these two closes the port through their `einde` lambda. Results come back as outcome
 * structs, while messages to the user go through the Verbinding.
 */
#include "clocks/tipeskoppel.h"

#include "clocks/chipring.h"
#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "clocks/programmazenden.h"
#include "core/keyedfile.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"

#include <algorithm>
#include <cmath>

namespace qor::clocks {

namespace {

constexpr char EOT = teken::EOT;
constexpr char TAB = teken::TAB;
const QString CRLF = QStringLiteral("\r\n");

// Cuts an answer at its first EOT; an answer without one is taken whole.
QString voorEot(const QByteArray &antwoord)
{
    const qsizetype eot = antwoord.indexOf(EOT);
    return QString::fromLatin1(eot < 0 ? antwoord : antwoord.left(eot));
}

QByteArray latin1(const QString &s)
{
    return s.toLatin1();
}

// The last TAB of a list becomes its EOT.
QByteArray lijstAfsluiten(QByteArray lijst)
{
    // An empty list stays empty and gets no EOT. tipesKoppeltabelZenden relies on that to see that
    // there is nothing to send.
    if (lijst.endsWith(TAB))
        lijst[lijst.size() - 1] = EOT;
    return lijst;
}

QString blanco(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

// ---- Coupling on the antenna -------------------------------------------

bool tipesGekoppeld(const QString &chip)
{
    // Blank text and any form of zero, such as "00000000", mean not coupled.
    const QString t = chip.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const qulonglong waarde = t.toULongLong(&ok, 16);
    // Text that is no hexadecimal number still names a chip.
    return !ok || waarde != 0;
}

// Waits for a chip other than `vorigeChip` and, when a number is given, makes sure the ring
// carries that number before reporting it coupled. `chip` is filled as soon as a new chip is seen,
// also when a later step fails, so a caller must go by `soort` and not by the chip.
Tipeskoppelpoging tipesChipKoppelen(Verbinding &v, const QString &vorigeChip, std::optional<qint64> npoNummer)
{
    Tipeskoppelpoging uit;
    // A chip that was just coupled may still lie on the antenna: wait for
    // another one.
    for (;;) {
        const Lezing l = wachtOpChipcode(v);
        if (l.uitkomst == Uitkomst::Afgebroken) {
            uit.soort = Tipeskoppelpoging::Afgebroken;
            return uit;
        }
        // Only a missing echo is reported here; the other failures return GeenAntenne without a
        // message from this function.
        if (!l.ok()) {
            if (l.uitkomst == Uitkomst::GeenEcho)
                v.meld(QLatin1String(tekst::TipesCommunicatie));
            uit.soort = Tipeskoppelpoging::GeenAntenne;
            return uit;
        }
        // The first 8 characters, in upper case, are the chip code that is compared and returned.
        const QString chip = QString::fromLatin1(l.tekst).left(8).toUpper();
        if (chip.compare(vorigeChip.trimmed(), Qt::CaseInsensitive) != 0) {
            uit.chip = chip;
            break;
        }
        // Pauses before asking again while the same chip is still lying there.
        v.wachten(300);
    }
    // Without a number the ring's contents are neither read nor written; knowing the chip code is
    // enough.
    if (!npoNummer) {
        uit.soort = Tipeskoppelpoging::Gekoppeld;
        return uit;
    }
    const Chipringlezing ring = leeschipring(v);
    bool schrijven = false;
    switch (ring.status) {
    case Chipstatus::Gelezen:
        // A ring that already holds the right code is not written again. Number 12345678 is
        // compared as "0310012345678": the prefix 031, which matches the 31 given to
        // schrijfchipring, and ten digits.
        schrijven = ring.code != QStringLiteral("031") + values::Format(double(*npoNummer), QStringLiteral("0000000000"));
        break;
    // An empty, incomplete or damaged ring holds nothing worth comparing, so it is written in each
    // of these cases.
    case Chipstatus::Leeg:
    case Chipstatus::Onvolledig:
    case Chipstatus::CrcFout:
        schrijven = true;
        break;
    case Chipstatus::Beschermd:
        break;   // a protected ring keeps what it holds and is coupled as it is
    case Chipstatus::Afgebroken:
        uit.soort = Tipeskoppelpoging::Afgebroken;
        return uit;
    case Chipstatus::GeenAntwoord:
        v.meld(QStringLiteral("Time-out bij het lezen van de informatie in de chipring!\r")
                   + QStringLiteral("Controleer de kabels en de programma instellingen."),
               {}, Melding::Icoon::Uitroep);
        uit.soort = Tipeskoppelpoging::GeenAntwoord;
        return uit;
    }
    if (schrijven) {
        v.wachten(2000);
        // The coupling counts only if the write succeeds; otherwise the caller gets NietGeschreven
        // and should not store the chip as coupled.
        if (!schrijfchipring(v, 31, *npoNummer)) {
            uit.soort = Tipeskoppelpoging::NietGeschreven;
            return uit;
        }
    }
    uit.soort = Tipeskoppelpoging::Gekoppeld;
    return uit;
}

Tipesopslag tipesKoppelingVastleggen(RecordStore &hok, const QString &pkey, const QString &chip)
{
    const Koppelvastlegging k = koppelingVastleggen(hok, pkey, chip, QLatin1String(TipesSysteem));
    return {k.ok, k.fout};
}

Tipesopslag tipesKoppelingWissen(RecordStore &hok, const QString &pkey)
{
    // The index must be set before the seek, since `pkey` is looked up through it. A pigeon
    // without a record is no error.
    Tipesopslag uit;
    hok.setIndex(QStringLiteral("Pkey"));
    hok.moveFirst();
    if (hok.seek(pkey) != 0)
        return uit;   // nothing stored to clear
    // Both fields are overwritten with blanks, 8 and 9 wide. The first step that fails stops the
    // rest, and the pending change is then cancelled so that no half-cleared record stays behind.
    if (!hok.setField(QStringLiteral("Chipring"), blanco(8)) || !hok.setField(QStringLiteral("Systeem"), blanco(9))
        || !hok.update()) {
        hok.cancelUpdate();
        uit.ok = false;
        uit.fout = hok.lastError();
    }
    return uit;
}

// Returns one list of lines for each page. `kop` starts a new page, and the rows are always added
// to the last one, so a table without rows still gives a page with a header.
QList<QStringList> tipesKoppelprint(const Grid &t, const QString &lidnr, const QString &naam, const QDateTime &nu)
{
    using namespace koppelkolom;
    QList<QStringList> paginas;
    const QString streep(53, QLatin1Char('='));
    auto kop = [&] {
        paginas.append({QStringLiteral("KOPPELTABEL van:") + lidnr.trimmed() + QStringLiteral("; ") + naam.trimmed(),
                        QStringLiteral("Printdatum/tijd: ") + values::Format(nu, QStringLiteral("dd-mm-yyyy hh:nn:ss")),
                        QString(), QStringLiteral("Nat   Jaar-Voetring   M/V     Chipring     Systeem    "), streep});
    };
    kop();
    // Row 0 of the grid is skipped. With 120 rings the pages hold rows 1-49, 50-99 and 100-120.
    for (int r = 1; r < t.rows(); ++r) {
        // The first page holds 49 rings, every next one 50.
        if (r % 50 == 0)
            kop();
        const QString sexe = t.textMatrix(r, Sexe).trimmed();
        // Year 5 and ring 123456 are printed as "05- 0123456": the ring gets at least seven digits
        // and is then set right in eight positions, so that longer numbers stay in line.
        paginas.last() << values::padRight(t.textMatrix(r, Land), 8)
                + values::Format(double(values::ValInt(t.textMatrix(r, Jaar))), QStringLiteral("00")) + QLatin1Char('-')
                + values::padLeft(values::Format(double(values::ValInt(t.textMatrix(r, Ring))), QStringLiteral("#0000000")), 8)
                + blanco(5) + (sexe.isEmpty() ? QStringLiteral(" ") : sexe.left(1)) + blanco(5)
                + values::padRight(t.textMatrix(r, Chipring), 8) + blanco(5) + values::padRight(t.textMatrix(r, Systeem), 18);
    }
    paginas.last() << streep;
    return paginas;
}

// ---- The clock's payloads ----------------------------------------------

namespace tipespayload {

QByteArray lidnr(const QString &lidnr)
{
    return latin1(values::padRight(lidnr, 11)) + EOT;
}

// Builds one record of 21 characters: country 2, year 2, ring 8, sex 1, chip 8. "NL", 24, 1234567,
// "M" and chip 1A2B3C4D give "NL241234567 M1A2B3C4D". An empty result means the pigeon has no
// coupling to send.
QByteArray koppelrecord(const QString &land, const QString &jaar, const QString &ring, const QString &sexe,
                        const QString &chip)
{
    QString code = chip.trimmed();
    // A filled-in code that chipgeldig refuses is sent as FFFFFFFF, so the pigeon stays in the
    // list. A code that passes is dropped when it is shorter than five characters or equal to
    // D0D0D0D0.
    if (!code.isEmpty() && !chipgeldig(code))
        code = QStringLiteral("FFFFFFFF");
    else if (code.size() < 5 || code.compare(QLatin1String("D0D0D0D0"), Qt::CaseInsensitive) == 0)
        code.clear();
    if (code.isEmpty())
        return {};
    QString nummer = values::Format(std::abs(double(values::ValInt(ring))), QStringLiteral("#0000000"));
    // A seven-digit ring gets a blank behind it to fill the eight positions; an eight-digit ring
    // fills them by itself.
    if (nummer.size() == 7)
        nummer += QLatin1Char(' ');
    const QString s = sexe.trimmed().left(1).toUpper();
    const QString record = values::padRightWhole(land.trimmed(), 2)
        + values::Format(double(values::ValInt(jaar)), QStringLiteral("00")) + nummer
        + (s == QLatin1String("M") || s == QLatin1String("V") ? s : QStringLiteral(" ")) + code;
    return latin1(values::padLeftWhole(record, 21));
}

// Joins the records of all coupled pigeons, with a TAB between them and EOT at the end: two
// pigeons give 21 + 1 + 21 + 1 = 44 bytes. Rows without a coupling are left out silently; rows
// whose record has the wrong length are named in `passenNiet`, if the caller gave one.
QByteArray koppellijst(const Grid &t, QStringList *passenNiet)
{
    using namespace koppelkolom;
    QList<int> rijen;
    for (int r = 1; r < t.rows(); ++r)
        rijen << r;
    // Sorts row numbers and not the grid itself, first on year and then on ring, both as numbers:
    // 23-900 comes before 24-100. Rows with the same year and ring keep their grid order.
    std::stable_sort(rijen.begin(), rijen.end(), [&t](int a, int b) {
        const auto sleutel = [&t](int r) {
            return std::pair(values::ValInt(t.textMatrix(r, Jaar)), values::ValInt(t.textMatrix(r, Ring)));
        };
        return sleutel(a) < sleutel(b);
    });
    QByteArray lijst;
    for (int r : rijen) {
        const QByteArray rec = koppelrecord(t.textMatrix(r, Land), t.textMatrix(r, Jaar), t.textMatrix(r, Ring),
                                            t.textMatrix(r, Sexe), t.textMatrix(r, Chipring));
        if (rec.isEmpty())
            continue;
        // A longer record would shift every field the clock reads after it.
        if (rec.size() != 21) {
            if (passenNiet)
                *passenNiet << t.textMatrix(r, Land).trimmed() + QLatin1Char(' ') + t.textMatrix(r, Jaar).trimmed()
                        + QLatin1Char('-') + t.textMatrix(r, Ring).trimmed();
            continue;
        }
        lijst += rec + TAB;
    }
    return lijstAfsluiten(lijst);
}

QByteArray naam(const QString &naam)
{
    return latin1(naam.trimmed()) + EOT;
}

// Fields padded to 20, 7, 14 and 15 characters with a TAB between them. tipesKoppeltabelTerugLezen
// cuts the address it reads at these same offsets, so the widths must change in both places.
QByteArray adres(const QString &adres, const QString &postcode, const QString &woonplaats, const QString &telefoon)
{
    return latin1(values::padRight(adres.trimmed(), 20)) + TAB + latin1(values::padRight(postcode.trimmed(), 7)) + TAB
        + latin1(values::padRight(woonplaats.trimmed(), 14)) + TAB + latin1(values::padRight(telefoon.trimmed(), 15))
        + EOT;
}

QByteArray club(const QString &lidnr)
{
    return latin1(values::padRight(lidnr, 4)) + ' ' + EOT;
}

// Sends each coordinate in hundredths, with a sign and nine digits: "52123,45" becomes
// "+005212345". The comma is first turned into a point so that the decimals are read as such.
QByteArray positie(const QString &oost, const QString &noord)
{
    auto veld = [](QString t) {
        const qsizetype komma = t.indexOf(QLatin1Char(','));
        if (komma >= 0)
            t[komma] = QLatin1Char('.');
        return latin1(values::padLeft(
            values::Format(values::Val(t) * 100, QStringLiteral("+000000000;-000000000")), 10));
    };
    return veld(oost) + TAB + veld(noord) + EOT;
}

// An empty result means that the programme has no race for the clock, and the upload tells the
// user so.
QByteArray programmalijst(const Grid &p, const QString &oost, const QString &noord)
{
    QString lo = oost, ln = noord;
    const Tipeslijst lijst = tipesProgrammalijst(p, values::Val(graden(lo)), values::Val(graden(ln)));
    return lijst.records.isEmpty() ? QByteArray() : lijst.bytes();
}

} // namespace tipespayload

// ---- Upload ---------------------------------------------------------------

namespace {

// Holds references to the link and to the caller's status function, so it must not outlive the
// call that made it. The status function may be empty.
struct Sessie {
    Verbinding &v;
    const std::function<void(const QString &)> &statusfn;
    void status(const QString &s) const
    {
        if (statusfn)
            statusfn(s);
    }
    bool openen(int poort)
    {
        return v.openenOfMelden(poort, QLatin1String(instelling::Tipes));
    }
    // A write command with its payload (which ends in EOT); true only when
    // the device echoed the command and every character.
    bool zend(quint8 commando, const QByteArray &payload)
    {
        // The payload must not be empty, as its last byte is taken off before sending. The echo is
        // compared with the whole payload, EOT included; a payload of EOT alone therefore sends no
        // text and expects just EOT back.
        const Lezing l = tipesZenden(v, commando, payload.chopped(1), true);
        return l.ok() && l.tekst == payload;
    }
    // Connects through the adapter or asks for the clock's PC mode. False
    // when that failed or was cancelled (`geannuleerd` then set).
    bool verbinden(int poort, bool adapter, const std::function<bool(const QString &, const QString &)> &vraag,
                   const QString &adapterVraag, const QString &titel, const QString &annuleertekst, bool &geannuleerd)
    {
        // The port is opened once per dialogue: on Linux closing and opening
        // it again between the steps changes nothing for the device.
        v.sluiten();
        // With the adapter the port is opened before the device is attached, because
        // bedienapparaatverbinden works over it. On failure the port is closed here, since the
        // callers return at once without their `einde`.
        if (adapter) {
            if (!openen(poort))
                return false;
            status(QStringLiteral("Sluit nu het bedieningsapparaat aan..."));
            if (bedienapparaatverbinden(v) != Uitkomst::Ok) {
                v.sluiten();
                v.meld(QString::fromLatin1(tipestekst::GeenPc), QStringLiteral("Verbinding maken!"),
                       Melding::Icoon::Kritiek);
                return false;
            }
            // The answer is ignored: this question only gives the user time to choose the right
            // fancier. Reading back passes an empty text and skips it.
            if (!adapterVraag.isEmpty() && vraag)
                (void)vraag(adapterVraag, titel);
            return true;
        }
        // Without the adapter the user first sets the clock to PC mode, and the port is opened
        // only after OK. When no question function is given, this counts as OK.
        if (vraag && !vraag(QStringLiteral("Kies op het bedieningsapparaat de optie <PC verbinding maken>"), titel)) {
            status(annuleertekst);
            geannuleerd = true;
            return false;
        }
        return openen(poort);
    }
};

} // namespace

// The steps up to the coupling table are strict: the first failure ends the upload. After the
// table has been accepted, a refused part is only noted in `geweigerd` and the rest still goes on.
// Klaar therefore means that the table arrived, and the caller must look at `geweigerd` for the
// rest.
Tipesuploaduitkomst tipesKoppeltabelZenden(Verbinding &v, const Tipesupload &o)
{
    Tipesuploaduitkomst uit;
    Sessie s{v, o.status};
    bool geannuleerd = false;
    if (!s.verbinden(o.poort, o.adapter, o.vraagOkCancel,
                     QStringLiteral("Controleer EC-systeem, kies indien nodig juiste liefhebber") + CRLF + CRLF
                         + QStringLiteral("Klik daarna op OK"),
                     QStringLiteral("Koppeltabel verzenden"), QStringLiteral("Verzenden van de koppeltabel is geannuleerd!"),
                     geannuleerd)) {
        if (geannuleerd)
            uit.soort = Tipesuploaduitkomst::Geannuleerd;
        return uit;
    }
    auto einde = [&]() {
        v.sluiten();
        v.toon(0);
        return uit;
    };
    v.timeoutsec = 5;
    s.status(QStringLiteral("Software-versie wordt nu gelezen!"));
    // The version text is not used; the answer shows that the clock is there before anything is
    // written to it.
    const Lezing versie = tipesLezen(v, tipes::VersieLezen, true);
    if (!versie.ok()) {
        if (versie.uitkomst != Uitkomst::Afgebroken)
            v.meld(QLatin1String(tekst::TipesCommunicatie));
        return einde();
    }
    s.status(QStringLiteral("Serienummer wordt nu gelezen!"));
    const Lezing serie = tipesLezen(v, tipes::SerienummerLezen, true);
    // A failed read leaves the number empty, which is handled below just like a blank answer.
    if (serie.ok())
        uit.serienr = voorEot(serie.tekst).trimmed();
    if (uit.serienr.isEmpty()) {
        // Without it the upload cannot be logged against the clock.
        v.meld(QStringLiteral("Het serienummer van de klok kon niet worden gelezen; er is niets verzonden."),
               QStringLiteral("Koppeltabel zenden"), Melding::Icoon::Kritiek);
        return einde();
    }
    s.status(QStringLiteral("NPO-lidnummer liefhebber wordt nu verzonden! Even geduld s.v.p."));
    // The member number goes before the table, and a refusal ends the upload so that no table is
    // sent after it.
    if (!s.zend(tipes::LidnrZenden, tipespayload::lidnr(o.lidnr))) {
        v.meld(QStringLiteral("Het NPO-lidnummer is niet door de klok aangenomen; er is niets meer verzonden."),
               QStringLiteral("Koppeltabel zenden"), Melding::Icoon::Kritiek);
        return einde();
    }
    s.status(QStringLiteral("Koppeltabel wordt nu samengesteld! Even geduld s.v.p."));
    // This test must stay ahead of the send below, which takes the last byte off the list and so
    // needs at least one.
    if (o.koppellijst.isEmpty()) {
        v.meld(QStringLiteral("Geen GEKOPPELDE DUIVEN in het bestand voor lid: ") + o.lidnr,
               QStringLiteral("Koppeltabel zenden"), Melding::Icoon::Uitroep);
        return einde();
    }
    s.status(QStringLiteral("Koppeltabel wordt nu verzonden! Even geduld s.v.p."));
    {
        // Sent without Sessie::zend, because that gives only true or false while here each outcome
        // needs its own message. A missing echo on this command is taken as the clock refusing the
        // table because it still holds races.
        const Lezing l = tipesZenden(v, tipes::KoppeltabelZenden, o.koppellijst.chopped(1), true);
        if (l.uitkomst == Uitkomst::GeenEcho) {
            v.meld(QStringLiteral("LET OP!!! Er staan nog wedvluchten/opleervluchten of training in de klok!") + CRLF
                       + CRLF + QStringLiteral("Wedvluchten etc. eerst wissen!!"),
                   QStringLiteral("Versturen koppeltabel"), Melding::Icoon::Kritiek);
            return einde();
        }
        if (!l.ok() || l.tekst != o.koppellijst) {
            // For the outcome Vol no message is given here; the upload ends all the same.
            if (l.uitkomst != Uitkomst::Vol)
                v.meld(QStringLiteral("De koppeltabel is niet volledig door de klok aangenomen!"),
                       QStringLiteral("Versturen koppeltabel"), Melding::Icoon::Kritiek);
            return einde();
        }
    }
    s.status(QStringLiteral("Datum verzenden koppeltabel wordt nu gekontroleerd! Even geduld s.v.p."));
    {
        // The date is wanted for the log, but a failed read does not stop the upload; `datum` then
        // stays empty.
        const Lezing l = tipesLezen(v, tipes::UploaddatumLezen, true);
        if (l.ok())
            uit.datum = voorEot(l.tekst).left(18);
    }
    // Sends one part of the member's details and records its name when the clock does not confirm
    // it.
    auto deel = [&](const char *status, quint8 commando, const QByteArray &payload, const char *naam) {
        s.status(QString::fromLatin1(status));
        if (!s.zend(commando, payload))
            uit.geweigerd << QString::fromLatin1(naam);
    };
    deel("Naam liefhebber wordt nu verzonden! Even geduld s.v.p.", tipes::NaamZenden, tipespayload::naam(o.naam), "naam");
    deel("N.A.W. gegevens liefhebber worden nu verzonden! Even geduld s.v.p.", tipes::AdresZenden,
         tipespayload::adres(o.adres, o.postcode, o.woonplaats, o.telefoon), "adres");
    deel("NPO-verenigingsnummer liefhebber wordt nu verzonden! Even geduld s.v.p.", tipes::ClubZenden,
         tipespayload::club(o.lidnr), "verenigingsnummer");
    deel("Hok-coordinaten liefhebber wordt nu verzonden! Even geduld s.v.p.", tipes::HokpositieZenden,
         tipespayload::positie(o.oost, o.noord), "hok-coordinaten");

    // Without a question function the programme is not sent, and neither is the legend further on.
    if (o.vraagJaNee && o.vraagJaNee(QStringLiteral("Wedvluchten programma versturen?"),
                                     QStringLiteral("Wedvluchtenprogramma versturen"))) {
        // A null programme means none was entered; an empty one means it was entered but has no
        // race for this clock. Each has its own message.
        if (!o.programma) {
            v.meld(QStringLiteral("Er is nog geen wedvluchten-programma ingevoerd"), QStringLiteral("Koppeltabel zenden"),
                   Melding::Icoon::Uitroep);
        } else if (o.programma->isEmpty()) {
            v.meld(QStringLiteral("Er staan geen wedvluchten voor de EC-klok in het wedvluchten-programma"),
                   QStringLiteral("Koppeltabel zenden"), Melding::Icoon::Uitroep);
        } else {
            s.status(QStringLiteral("Oude losplaatsen worden nu gewist! Even geduld s.v.p."));
            // The old release sites must be gone before the new programme is sent. If the clock
            // does not confirm the erasing, the programme is held back and only the erasing is
            // listed as refused.
            if (!s.zend(tipes::LosplaatsenWissen, QByteArray(1, EOT))) {
                uit.geweigerd << QStringLiteral("wissen oude losplaatsen");
            } else {
                // The clock needs a moment to erase its old release sites.
                v.wachten(3000);
                s.status(QStringLiteral("Wedvluchten programma wordt nu verstuurd! Even geduld s.v.p."));
                if (!s.zend(tipes::ProgrammaZenden, *o.programma))
                    uit.geweigerd << QStringLiteral("wedvluchten programma");
            }
        }
    }
    if (o.vraagJaNee && o.vraagJaNee(QStringLiteral("Poule-legenda versturen?"), QStringLiteral("Poule-legenda versturen"))) {
        s.status(QStringLiteral("Poule-legenda wordt nu verzonden! Even geduld s.v.p."));
        if (!o.legenda) {
            v.meld(QStringLiteral("Er is nog geen poule-legenda ingevoerd"), QStringLiteral("Koppeltabel zenden"),
                   Melding::Icoon::Uitroep);
        } else {
            // Each level is a command of its own, so one refused level does not stop the next.
            // Levels are counted from 1 in the messages, and each entry must already end in EOT.
            for (int i = 0; i < o.legenda->size(); ++i) {
                s.status(QStringLiteral("Poule-legenda nr.: ") + values::Format(double(i + 1), QStringLiteral("00"))
                         + QStringLiteral(" wordt nu verzonden! Even geduld s.v.p."));
                if (!s.zend(tipes::LegendaZenden, o.legenda->at(i)))
                    uit.geweigerd << QStringLiteral("poule-legenda niveau ") + QString::number(i + 1);
            }
        }
    }
    uit.soort = Tipesuploaduitkomst::Klaar;
    return einde();
}

// Keeps one record for each pair of member and clock, holding the date of the latest upload.
// Member 12345678 with serial T100 is stored under "12345678T100". On failure the reason goes to
// `fout`, which may be null.
bool tipesUploadLoggen(const QString &pad, const QString &lidnr, const QString &serienr, const QString &datum,
                       QString *fout)
{
    KeyedFile f;
    // Closes the file on the way out of a failure; the result of that close is ignored because the
    // first error is the one to report.
    auto mislukt = [&](const QString &wat) {
        if (fout)
            *fout = wat;
        (void)f.close();
        return false;
    };
    if (!f.open(pad, 3))
        return mislukt(f.lastError().isEmpty() ? QStringLiteral("het bestand kan niet worden geopend") : f.lastError());
    const QString sleutel = lidnr + serienr;
    const QString veld = QStringLiteral("NPO-lidnr");
    // A record that is found stays in the buffer, so only its date changes. For a new one the
    // buffer is cleared first, or values left from another record could be stored with it.
    if (f.get(veld, KeyedFile::Exact, sleutel) != 0) {
        f.clearBuffer();
        f.store(veld, sleutel);
    }
    f.store(QStringLiteral("Datum"), datum.left(18));
    if (!f.put(sleutel))
        return mislukt(f.lastError());
    // A close that fails makes the whole call fail, even though the record was put.
    if (!f.close()) {
        if (fout)
            *fout = f.lastError();
        return false;
    }
    return true;
}

// ---- Reading back ---------------------------------------------------------

Tipesterugleesuitkomst tipesKoppeltabelTerugLezen(Verbinding &v, const Tipesteruglezing &o)
{
    // Reads the member number first, then the personal details if the member is unknown, and the
    // coupling table last. `nieuwLid` can be filled while the table fails afterwards, so a caller
    // should use the result only when `soort` is Klaar.
    Tipesterugleesuitkomst uit;
    Sessie s{v, o.status};
    bool geannuleerd = false;
    if (!s.verbinden(o.poort, o.adapter, o.vraagOkCancel, {}, QStringLiteral("Koppeltabel inlezen"),
                     QStringLiteral("Inlezen van de koppeltabel is geannuleerd!"), geannuleerd)) {
        if (geannuleerd)
            uit.soort = Tipesterugleesuitkomst::Geannuleerd;
        return uit;
    }
    auto einde = [&]() {
        v.sluiten();
        v.toon(0);
        return uit;
    };
    // A short time-out for the small fields; it is raised to 5 before the much longer coupling
    // table.
    v.timeoutsec = 1;
    s.status(QStringLiteral("gelezen: Bezig met het inlezen van lid-nummer liefhebber.! Even geduld s.v.p."));
    Lezing lid = tipesLezen(v, tipes::LidnrLezen, true);
    // The first command gets one second try after a pause when the clock was silent or gave no
    // echo. A cancel is not tried again.
    if (lid.uitkomst == Uitkomst::Timeout || lid.uitkomst == Uitkomst::GeenEcho) {
        v.wachten(250);
        lid = tipesLezen(v, tipes::LidnrLezen, true);
        if (lid.ok())
            v.hersteld();
    }
    if (!lid.ok()) {
        if (lid.uitkomst != Uitkomst::Afgebroken)
            v.meld(QLatin1String(tekst::TipesCommunicatie));
        return einde();
    }
    const QString antwoord = voorEot(lid.tekst).trimmed();
    const qint64 nummer = values::ValInt(antwoord);
    if (nummer <= 0) {
        // A clock without a member: nothing to read, and no member "00000000".
        v.meld(QString::fromLatin1(tipestekst::GeenNaw));
        return einde();
    }
    // Always eight digits: an answer of 1234567 becomes "01234567".
    uit.lidnr = values::Format(double(nummer), QStringLiteral("00000000"));
    // A field that cannot be read comes back empty and does not stop the reading.
    auto lees = [&](quint8 commando) {
        const Lezing l = tipesLezen(v, commando, true);
        return l.ok() ? voorEot(l.tekst) : QString();
    };
    // Without a `lidBekend` function the member counts as known and no personal details are read.
    if (o.lidBekend && !o.lidBekend(uit.lidnr)) {
        TipesNieuwLid n;
        n.npolidnr = uit.lidnr;
        s.status(QStringLiteral("gelezen:") + antwoord
                 + QStringLiteral(" Bezig met het inlezen van de naam liefhebber.! Even geduld s.v.p."));
        n.naam = lees(tipes::NaamLezen).trimmed();
        s.status(QStringLiteral("gelezen:") + n.naam
                 + QStringLiteral(" Bezig met het inlezen van het adres liefhebber.! Even geduld s.v.p."));
        const QString adres = lees(tipes::AdresLezen);
        s.status(QStringLiteral("gelezen:") + adres
                 + QStringLiteral(" Bezig met het inlezen van koordinaten liefhebber.! Even geduld s.v.p."));
        const QString positie = lees(tipes::HokpositieLezen).trimmed();
        // The fields start at 0, 21 (20 and a TAB) and 29 (21 + 7 and a TAB). An answer of 20
        // characters or fewer cannot hold them all, and the three fields then become a single
        // blank.
        if (adres.size() > 20) {
            n.adres = adres.mid(0, 20).trimmed();
            n.postcode = adres.mid(21, 7).trimmed();
            n.woonplaats = adres.mid(29, 14).trimmed();
        } else {
            n.adres = n.postcode = n.woonplaats = QStringLiteral(" ");
        }
        // The answer is two fields of ten characters around a TAB, as tipespayload::positie sends
        // them, so both ends can be cut off without looking for the TAB.
        n.oost = positie.left(10);
        n.noord = positie.right(10);
        uit.nieuwLid = n;
    }
    s.status(QStringLiteral("gelezen:") + antwoord
             + QStringLiteral(" Bezig met inlezen koppeltabel liefhebber.! Even geduld s.v.p."));
    v.timeoutsec = 5;
    const Lezing tabel = tipesLezen(v, tipes::KoppeltabelLezen, true);
    if (!tabel.ok()) {
        if (tabel.uitkomst != Uitkomst::Afgebroken)
            v.meld(QLatin1String(tekst::TipesCommunicatie));
        return einde();
    }
    // The table is passed on as received, EOT and TABs included, for the caller to take apart.
    uit.koppeltabel = tabel.tekst;
    uit.soort = Tipesterugleesuitkomst::Klaar;
    return einde();
}

} // namespace qor::clocks
