/*
 * Turns the rows of a race-programme grid into the byte records of six clock systems and sends
 * them over a serial port, with one sending function per system. Each sender picks its rows by its
 * own rule and returns a Programmazending with the number of races sent, the names that did not
 * get through and the kind of outcome. Where a record carries a race number, its range is checked
 * before the port is opened, because the record builders do not check it themselves. Senders that
 * open the port here close it again on each way out. Prompts and progress run through the optional
 * callbacks of Programmavragen, and a missing callback does not stop a send.
 */
#include "clocks/programmazenden.h"

#include "clocks/frames.h"
#include "clocks/megasys.h"
#include "clocks/primitives.h"
#include "clocks/tipesread.h"
#include "core/raceprogramme.h"
#include "platform/checkednumber.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"

#include <QDate>

#include <cmath>

namespace qor::clocks {

using namespace programma;

namespace {

constexpr char EOT = teken::EOT;
constexpr char TAB = teken::TAB;
constexpr char ACK = teken::ACK;
constexpr char NAK = teken::NAK;

const QString kTitel = QStringLiteral("Versturen wedvluchtenprogramma.");
const QString kGeannuleerd = QStringLiteral("Verzenden van programma is geannuleerd!");
const QString kNietVerzonden = QStringLiteral("Het wedvluchtenprogramma is niet verzonden.");
const QString kKeuzeVerbinding = QStringLiteral("Kies op het bedieningsapparaat de optie < 3=verb->PC >");

// One byte per Latin-1 character, so a width padded in the text is also the width on the wire.
// Characters outside Latin-1 do not survive.
QByteArray latin1(const QString &s)
{
    return s.toLatin1();
}

QString cel(const Grid &p, int r, int c)
{
    return p.textMatrix(r, c);
}

// The race code as most clocks take it: the first three characters of the code cell.
QString code3(const Grid &p, int r)
{
    return cel(p, r, Vluchtcode).left(3);
}

// Never empty: a row with a blank code and a blank name still gives "-". Senders that want to skip
// such rows therefore test the length against a small number instead of testing for empty text.
QString codenaam(const Grid &p, int r)
{
    return code3(p, r) + QLatin1Char('-') + cel(p, r, NaamLosplaats).trimmed();
}

// The senders narrow this to int and put it in fields of fixed width. That loses nothing only
// after nummersPassen has accepted the rows.
qint64 nummer(const Grid &p, int r)
{
    return values::ValInt(cel(p, r, Vluchtnr));
}

// The marked rows from row 1 to the last, at most `max` of them.
QList<int> gemarkeerd(const Grid &p, int max)
{
    // The limit counts marks, before a sender drops rows for a missing name. A marked row that is
    // dropped later has still used one of the places.
    QList<int> rijen;
    for (int r = 1; r < p.rows() && rijen.size() < max; ++r)
        if (naarKlok(p, r))
            rijen << r;
    return rijen;
}

void status(const Programmavragen &vr, const QString &tekst)
{
    if (vr.status)
        vr.status(tekst);
}

// Without a callback the answer counts as OK, so a caller that shows no dialogues can still send.
bool okGekozen(const Programmavragen &vr, const QString &tekst, const QString &titel)
{
    return !vr.okCancel || vr.okCancel(tekst, titel);
}

// A race number the clock cannot hold would arrive as another race: the
// send is refused before anything goes to the clock.
bool nummersPassen(const Grid &p, const QList<int> &rijen, qint64 max, const std::function<void(const Melding &)> &melder)
{
    // All unfit rows are gathered first, so the user gets one message with the complete list
    // instead of one per attempt.
    QStringList fout;
    for (int r : rijen) {
        qint64 n = 0;
        // The text of the cell is tested, not the value nummer() makes of it. With a max of 99, a
        // cell holding 120 is listed with its row and its text.
        if (!values::wholeNumber(cel(p, r, Vluchtnr), 0, max, &n))
            fout << QStringLiteral("rij %1: \"%2\"").arg(r).arg(cel(p, r, Vluchtnr).trimmed());
    }
    if (fout.isEmpty())
        return true;
    if (melder)
        melder({QStringLiteral("Deze klok kan alleen wedvluchtnummers van 0 tot en met %1 bevatten. "
                               "Verbeter deze wedvluchtnummers en zend opnieuw:\r\n")
                        .arg(max)
                    + fout.join(QStringLiteral("\r\n")),
                kTitel, Melding::Icoon::Kritiek});
    return false;
}

// The one message that ends a send: how many races the clock took, the ones
// it did not, and what else it did not confirm.
Melding zendingMelding(const Programmazending &uit, const QStringList &waarschuwingen = {})
{
    QString tekst = QStringLiteral("Er zijn: ") + QString::number(uit.verzonden)
        + QStringLiteral(" losplaatsen naar de klok verstuurd!!");
    if (!uit.geweigerd.isEmpty())
        tekst += QStringLiteral("\r\n\r\nDe klok heeft deze wedvluchten niet aangenomen:\r\n")
            + uit.geweigerd.join(QStringLiteral("\r\n"));
    for (const QString &w : waarschuwingen)
        tekst += QStringLiteral("\r\n\r\n") + w;
    // One warning is enough for the exclamation icon, even when no race was refused.
    const bool alles = uit.geweigerd.isEmpty() && waarschuwingen.isEmpty();
    return {tekst, kTitel, alles ? Melding::Icoon::Informatie : Melding::Icoon::Uitroep};
}

void eindmelding(Verbinding &v, const Programmazending &uit, const QStringList &waarschuwingen = {})
{
    v.meld(zendingMelding(uit, waarschuwingen));
}

const QString kWissenNietBevestigd = QStringLiteral("De klok heeft het wissen van de oude losplaatsen niet bevestigd.");

bool poortOpen(Verbinding &v, int poort, const char *instelling)
{
    return v.openenOfMelden(poort, QLatin1String(instelling));
}

QString voorEot(const QByteArray &antwoord)
{
    // An answer without EOT is kept whole.
    const qsizetype eot = antwoord.indexOf(EOT);
    return QString::fromLatin1(eot < 0 ? antwoord : antwoord.left(eot));
}

double gradenVan(QString tekst)
{
    return values::Val(graden(tekst));
}

// The clock gives its loft position back in the form it was loaded with:
// hundredths of a second without a decimal point ("+005212345"). A text with
// a decimal point or comma is read as it stands.
double loftgraden(const QString &tekst)
{
    QString t = tekst.trimmed();
    // "+005212345" is read as 5212345, divided by 100 and written as "52123.45", the form the same
    // conversion takes from the GPS cells of the grid. Without the division the position would
    // come out a hundred times too large.
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char(',')))
        t = QString::number(values::Val(t) / 100, 'f', 2);
    return gradenVan(t);
}

} // namespace

namespace programmarecord {

QByteArray tipes(const QString &code, const QString &naam, int nummer, double afstand)
{
    // Up to 14 characters of code and name give a record of 27 bytes: 14, a zero byte, 4 digits, a
    // zero byte, 7 digits. Code ABC, name Parijs, number 12 and distance 345678 become
    // "ABC-Parijs" with four spaces, "0012" and "0345678".
    return latin1(values::padRight(code + QLatin1Char('-') + naam.trimmed(), 14)) + '\0'
        + latin1(values::Format(double(nummer), QStringLiteral("0000"))) + '\0'
        + latin1(values::padLeft(values::Format(afstand, QStringLiteral("0000000")), 7));
}

QByteArray benzing(const QString &code, const QString &naam)
{
    const QString c = code.trimmed();
    // The cut at 28 makes the second name field fit as well: 28 characters, a space and a code of
    // three fill its 32 places exactly. With a code of at most three characters the whole record
    // is 136 bytes, and the fields are found by position, so a change in one width shifts all that
    // follow.
    const QString n = naam.trimmed().left(28);
    QByteArray b;
    b += QByteArray(8, ' ');
    b += latin1(values::padRight(c + QLatin1Char(' '), 4));
    b += latin1(values::padRight(n, 28));
    b += QByteArray("\x04\x04\x12", 3);
    b += QByteArray(3, ' ');
    b += latin1(values::padRight(n + QLatin1Char(' ') + c, 32));
    b += '+';
    b += QByteArray(4, ' ');
    b += QByteArray("\x2B\x2F\x04\x23\x02", 5);
    b += QByteArray(4, ' ');
    b += QByteArray("\x70\x01\x01", 3);
    b += QByteArray(7, '\0');
    b += QByteArray("\x70\x01\x01", 3);
    b += QByteArray(30, '\0');
    b += ' ';
    return b;
}

QByteArray briconSlot(const QString &naam)
{
    const QString n = naam.trimmed();
    // A name of one character counts as no name. The single zero byte marks an empty slot, and the
    // sender recognises a filled one by its size being above 1: a name of 2 to 12 characters gives
    // 14 bytes.
    if (n.size() <= 1)
        return QByteArray(1, '\0');
    return QByteArray(1, '\x01') + latin1(values::padRight(n, 12)) + '\0';
}

QByteArray tauris(int nummer, const QString &code, const QString &naam)
{
    // The number travels in one byte with the high bit set: 5 becomes 133. This works for 0 to 127
    // only; 128 would wrap round to 0, which is why the sender refuses higher numbers first.
    return QByteArray(1, char(quint8(nummer + 128))) + latin1(values::padRight(code + QLatin1Char('-') + naam.trimmed(), 16));
}

QByteArray unikon(int nummer, const QDate &datum, const QString &naam, const QString &station, const QString &code)
{
    // Day and month take four digits, and an invalid date fills them with zeros so that the fields
    // behind it keep their place. Number 7 on 5 June for Parijs, station 1234 and code ABC gives
    // "I0070506Parijs", four spaces and "1234ABC".
    const QString dag = datum.isValid() ? values::Format(double(datum.day()), QStringLiteral("00")) + values::Format(double(datum.month()), QStringLiteral("00"))
                                        : QStringLiteral("0000");
    return "I0" + latin1(values::Format(double(nummer), QStringLiteral("00"))) + latin1(dag)
        + latin1(values::padRight(naam.trimmed().left(8), 8)) + "  " + latin1(values::padRight(station, 4))
        + latin1(values::padRight(code, 3));
}

} // namespace programmarecord

bool naarKlok(const Grid &p, int rij)
{
    return p.cellChecked(rij, NaarECKlok) == CellCheck::Checked;
}

QByteArray Tipeslijst::bytes() const
{
    QByteArray b;
    // Each record gets a TAB behind it, and the last TAB is then overwritten by EOT. Two records
    // of 27 bytes thus make 56 bytes, and an empty list is a lone EOT.
    for (const QByteArray &r : records)
        b += r + TAB;
    if (b.isEmpty())
        return QByteArray(1, EOT);
    b[b.size() - 1] = EOT;
    return b;
}

Tipeslijst tipesProgrammalijst(const Grid &p, double loftOost, double loftNoord)
{
    Tipeslijst l;
    const QList<int> rijen = gemarkeerd(p, 75);
    // Counts the marked rows before the loop drops those without enough text, so it can be higher
    // than the number of records.
    l.genomen = int(rijen.size());
    for (int r : rijen) {
        const double siteOost = gradenVan(cel(p, r, GpsOost).trimmed());
        const double siteNoord = gradenVan(cel(p, r, GpsNoord).trimmed());
        double afstand = 0;
        // The distance stays 0 when either northern coordinate is missing or not positive.
        if (siteNoord > 0 && loftNoord > 0)
            afstand = afstandberekenen(siteOost, siteNoord, loftOost, loftNoord);
        // The length includes the hyphen: "AB-" is dropped and "ABC-" is kept, even though its
        // name is blank.
        if (codenaam(p, r).size() <= 3)
            continue;
        l.records << programmarecord::tipes(code3(p, r), cel(p, r, NaamLosplaats), int(nummer(p, r)), std::round(afstand));
        // Added together with the record, so that index i in both lists means the same race. The
        // sender uses this to name the races that were not echoed.
        l.rijen << r;
    }
    return l;
}

// ---- Tipes -------------------------------------------------------------------

Programmazending tipesprogrammaZenden(Verbinding &v, int poort, bool adapter, const Grid &p, const Programmavragen &vr)
{
    Programmazending uit;
    // Zero coordinates are enough here: which rows enter the list does not depend on the loft
    // position, so these are the same rows that are sent later. The real list has to wait until
    // the clock has given its position.
    if (!nummersPassen(p, tipesProgrammalijst(p, 0, 0).rijen, 9999, [&v](const Melding &m) { v.meld(m); }))
        return uit;
    if (!poortOpen(v, poort, instelling::Tipes))
        return uit;
    // The way out for failures and cancellation up to the erase. It closes the port before the
    // result is returned.
    auto einde = [&v, &uit](Programmazending::Soort soort) {
        v.sluiten();
        uit.soort = soort;
        return uit;
    };
    // With an adapter the program makes the connection itself; without one the user has to choose
    // it on the control unit and confirm with OK.
    if (adapter) {
        status(vr, QStringLiteral("Sluit nu het bedieningsapparaat aan..."));
        if (bedienapparaatverbinden(v) != Uitkomst::Ok) {
            v.meld(QString::fromLatin1(tipestekst::GeenPc), QStringLiteral("Verbinding maken!"), Melding::Icoon::Kritiek);
            status(vr, kNietVerzonden);
            return einde(Programmazending::Mislukt);
        }
    } else if (!okGekozen(vr, QStringLiteral("Kies op het bedieningsapparaat de optie <PC verbinding maken>"),
                          QStringLiteral("Koppeltabel inlezen"))) {
        status(vr, QStringLiteral("Verzenden wedvluchtprogramma is geannuleerd!"));
        return einde(Programmazending::Geannuleerd);
    }
    status(vr, QStringLiteral("Koordinaten worden nu gelezen!"));
    // Read before anything is erased, so a clock that does not give its position keeps its old
    // sites. The distances in the records are measured from it.
    const Lezing positie = tipesLezen(v, tipes::HokpositieLezen, true);
    if (!positie.ok()) {
        // A reading that was aborted gets no error message, only the status text; the outcome is
        // the same as for other failures.
        if (positie.uitkomst != Uitkomst::Afgebroken)
            v.meld(QLatin1String(tekst::TipesCommunicatie));
        status(vr, kNietVerzonden);
        return einde(Programmazending::Mislukt);
    }
    const QString loft = voorEot(positie.tekst);

    status(vr, QStringLiteral("Oude losplaatsen worden nu gewist! Even geduld s.v.p."));
    const Lezing wis = tipesZenden(v, tipes::LosplaatsenWissen, {});
    // Only a lost connection ends the send here. Another failed or odd answer to the erase lets it
    // go on, and it comes back as a warning in the final message.
    if (wis.uitkomst == Uitkomst::Verbroken) {
        status(vr, kNietVerzonden);
        return einde(Programmazending::Mislukt);
    }
    // The clock sorts the new sites in after the old ones it still holds.
    v.wachten(2100);

    // The first ten characters of the answer are the eastern coordinate, the last ten the
    // northern.
    const Tipeslijst lijst = tipesProgrammalijst(p, loftgraden(loft.left(10)), loftgraden(loft.right(10)));
    status(vr, QStringLiteral("Bezig met samenstellen verzendlijst!"));
    status(vr, QStringLiteral("Nieuwe losplaatsen worden nu verzonden! Even geduld s.v.p."));
    const QByteArray bytes = lijst.bytes();
    // The closing EOT is left off the argument but stays in bytes, so the comparison below still
    // expects it at the end of the echo.
    const Lezing z = tipesZenden(v, tipes::ProgrammaZenden, bytes.chopped(1));
    // A race counts once the clock echoed all of it and its separator.
    qsizetype gelijk = 0;
    // Counts how many bytes agree from the start. After the first difference nothing is compared,
    // so a race behind a garbled one is not counted either.
    while (gelijk < z.tekst.size() && gelijk < bytes.size() && z.tekst.at(gelijk) == bytes.at(gelijk))
        ++gelijk;
    qsizetype eind = 0;
    for (int i = 0; i < lijst.records.size(); ++i) {
        // eind is the position just past this record and its separator. With two records of 27
        // bytes it is 28 and then 56; an echo that agrees for 40 bytes counts the first race and
        // lists the second as refused.
        eind += lijst.records.at(i).size() + 1;
        if (gelijk >= eind)
            ++uit.verzonden;
        else
            uit.geweigerd << codenaam(p, lijst.rijen.at(i));
    }
    v.sluiten();
    // No echo of the command byte: the clock did not take the list at all.
    if ((z.uitkomst == Uitkomst::GeenEcho || z.uitkomst == Uitkomst::Timeout) && z.tekst.isEmpty()) {
        status(vr, QStringLiteral("Het wedvluchtenprogramma is niet verzonden."));
        v.meld(QStringLiteral("De klok heeft het wedvluchtenprogramma niet aangenomen. Probeer het nog eens."), kTitel,
               Melding::Icoon::Kritiek);
        uit.soort = Programmazending::Geweigerd;
        return uit;
    }
    // The second test also looks at the final EOT. It decides alone when the list is empty,
    // because then no race can be refused.
    const bool alles = uit.geweigerd.isEmpty() && gelijk == bytes.size();
    status(vr, alles ? QStringLiteral("Klaar! Losplaatsen zijn verzonden!")
                     : QStringLiteral("Het wedvluchtenprogramma is niet geheel verzonden."));
    QStringList waarschuwingen;
    // The erase counts as confirmed only when the answer is exactly one EOT. A missing
    // confirmation adds a warning but leaves the outcome as the echo determined it.
    if (!wis.ok() || wis.tekst != QByteArray(1, EOT))
        waarschuwingen << kWissenNietBevestigd;
    eindmelding(v, uit, waarschuwingen);
    uit.soort = alles ? Programmazending::Verzonden : Programmazending::Geweigerd;
    return uit;
}

// ---- Benzing -----------------------------------------------------------------

namespace {

// The clock's answer frame; a hello it sent just before it heard the PC is skipped.
Framelezing benzingAntwoord(Verbinding &v, char adres)
{
    Framelezing a = leesFrame(v);
    // At most three hellos are skipped, so a clock that keeps greeting cannot hold the loop. A
    // fourth one is returned as if it were the answer.
    for (int i = 0; i < 3 && a.uitkomst == Uitkomst::Ok && a.frame.bytes() == atisKlokHello(adres); ++i)
        a = leesFrame(v);
    return a;
}

} // namespace

Programmazending benzingprogrammaZenden(Verbinding &v, int poort, const Grid &p, const Programmavragen &vr)
{
    Programmazending uit;
    // The clock is identified before the port is opened for the programme. The record of this
    // system carries code and name but no race number, so there is no range check.
    const Klokidentificatie k = zoekklok(v, poort, 0);
    if (k.uitkomst != Uitkomst::Ok)
        return uit;
    if (k.type == -99) {
        v.meld(QStringLiteral("Dit is geen Benzing M1 klok!"), QStringLiteral("Wedvluchtenprogramma zenden"),
               Melding::Icoon::Kritiek);
        return uit;
    }
    if (!poortOpen(v, poort, instelling::Atis))
        return uit;
    constexpr quint8 Functie = 0x69;
    QString resultaat = QStringLiteral("OK");
    // A clock that stops answering takes none of the races after it.
    auto stop = [&](int vanaf) {
        // Closes the port and lists the named rows from the failing one onwards, behind those the
        // clock had already refused.
        v.sluiten();
        for (int r = vanaf; r <= 80 && r < p.rows(); ++r)
            if (!cel(p, r, NaamLosplaats).trimmed().isEmpty())
                uit.geweigerd << cel(p, r, NaamLosplaats).trimmed();
        status(vr, uit.verzonden > 0 ? QStringLiteral("Het wedvluchtenprogramma is niet geheel verzonden.")
                                     : kNietVerzonden);
        // The count is only worth a message when at least one race was taken; otherwise the status
        // text tells that nothing was sent.
        if (uit.verzonden > 0)
            eindmelding(v, uit);
        uit.soort = uit.verzonden > 0 ? Programmazending::Geweigerd : Programmazending::Mislukt;
        return uit;
    };
    // Rows go by position and need only a name; the mark in the grid is not consulted. The row
    // number is sent in the data as well, so a blank row leaves a gap and the rows after it do not
    // move up.
    for (int r = 1; r <= 80 && r < p.rows(); ++r) {
        const QString naam = cel(p, r, NaamLosplaats).trimmed();
        if (!naam.isEmpty()) {
            const Klokhello h = wachtOpAtisKlok(v);   // a silent clock: its message, the port closed
            if (h.uitkomst != Uitkomst::Ok)
                return stop(r);
            // Each race takes three frames: this one, the data frame and a closing one. The
            // explicit length of 2 is needed because the data begins with a zero byte, which would
            // otherwise end the text at once.
            if (!v.zendtekens(Adresframe{'3', h.adres, 'D', QByteArray("\x00\x69", 2)}.bytes()))
                return stop(r);
            const Framelezing a1 = benzingAntwoord(v, h.adres);
            if (a1.uitkomst != Uitkomst::Ok)
                return stop(r);
            // An answer without data counts as 0xFF, so it cannot pass for the 0 that means
            // accepted.
            const int status1 = a1.frame.data.isEmpty() ? 0xFF : quint8(a1.frame.data.at(0));
            QByteArray data(1, '\0');
            data += char(r);
            data += programmarecord::benzing(cel(p, r, Vluchtcode), naam);
            if (!v.zendtekens(Adresframe{'3', h.adres, Functie, data}.bytes()))
                return stop(r);
            v.wachten(100);
            const Framelezing a2 = benzingAntwoord(v, h.adres);
            if (a2.uitkomst != Uitkomst::Ok)
                return stop(r);
            const int status2 = a2.frame.data.isEmpty() ? 0xFF : quint8(a2.frame.data.at(0));
            (void)v.zendtekens(Adresframe{'3', h.adres, Functie, QByteArray("\x63\x00", 2)}.bytes());
            // Both answers must be 0. Otherwise the two codes are shown in hexadecimal, for
            // instance "0 FF" when only the second one failed, and the loop goes on with the next
            // race.
            if (status1 == 0 && status2 == 0) {
                resultaat = QStringLiteral("OK");
                ++uit.verzonden;
            } else {
                resultaat = QString::number(status1, 16).toUpper() + QLatin1Char(' ')
                    + QString::number(status2, 16).toUpper();
                uit.geweigerd << naam;
            }
        }
        // Also reported for a blank row, which then shows the result of the last race before it.
        status(vr, QStringLiteral("bezig met losplaats:  ") + QString::number(r) + QStringLiteral("     code: ")
                       + resultaat);
    }
    v.sluiten();
    status(vr, QStringLiteral("Losplaatsen zijn verzonden"));
    // Only a refusal brings up a message; a complete send ends with the status text.
    if (!uit.geweigerd.isEmpty()) {
        eindmelding(v, uit);
        uit.soort = Programmazending::Geweigerd;
    } else {
        uit.soort = Programmazending::Verzonden;
    }
    return uit;
}

// ---- Bricon ------------------------------------------------------------------

Programmazending briconprogrammaZenden(Verbinding &v, int poort, const Grid &p, const Programmavragen &vr)
{
    Programmazending uit;
    if (!poortOpen(v, poort, instelling::BriconProgramma))
        return uit;
    status(vr, QStringLiteral("Systeem gegevens worden nu ingelezen!"));
    if (!v.zendcom(briconCommando('a'))) {
        v.sluiten();
        status(vr, kNietVerzonden);
        return uit;
    }
    const Lezing terminal = v.leesteken();
    if (!terminal.ok()) {
        // No terminal answers: nothing is sent to it.
        v.sluiten();
        status(vr, kNietVerzonden);
        return uit;
    }
    if (terminal.tekst == "O") {
        // Two more characters follow an "O". The second is read and dropped so that it is not
        // taken for the answer to the next command. A "G" as the first means that the terminal
        // still holds race data, and nothing is written to it.
        const Lezing a = v.leesteken();
        (void)v.leesteken();
        if (a.tekst == "G") {
            v.meld(QStringLiteral("Er zijn nog wedvluchgegevens in de terminal!!"), QStringLiteral("Wedvluchten inlezen"),
                   Melding::Icoon::Kritiek);
            v.sluiten();
            uit.soort = Programmazending::Geweigerd;
            return uit;
        }
    }
    (void)v.zendcom(briconCommando('b'));
    int vakken = 0;
    if (v.leesteken().tekst == "O") {
        QByteArray systeem;
        // Reading stops at the first character that does not come, so a short answer costs one
        // time-out instead of one for each character still expected.
        for (int i = 0; i < 40; ++i) {
            const Lezing l = v.leesteken();
            if (!l.ok())
                break;
            systeem += l.tekst;
        }
        // The number of slots is in characters 35 to 37, counted from 0. It sets how many slots
        // are written below, whatever the number of rows with a name.
        vakken = int(values::wholeVal(QString::fromLatin1(systeem.mid(35, 3)), 0, 999, 0));
    }
    status(vr, QStringLiteral("wedvluchtenprogramma wordt nu verstuurd!"));
    // Keeps a copy of what is sent, because the check byte covers the header and all slots. The
    // header adds up to 290, which is 34 modulo 256, and empty slots leave that unchanged. A byte
    // sent but not added here would make the sum wrong.
    QByteArray alles("ADGV");
    bool geschreven = v.zendcom(alles);
    v.wachten(200);
    int namen = 0;
    QStringList gezonden;
    for (int i = 1; i <= vakken && geschreven; ++i) {
        v.wachten(60);
        // Slots past 50 are sent empty and are not looked up in the grid.
        const QByteArray vak = i > 50 ? QByteArray(1, '\0') : programmarecord::briconSlot(cel(p, i, NaamLosplaats));
        if (vak.size() > 1) {
            // The leading byte goes out by itself and the name follows after a short pause. The
            // flag keeps the result of both writes, and a false one ends the loop.
            geschreven = v.zendcom(vak.left(1));
            v.wachten(10);
            geschreven = geschreven && v.zendtekens(vak.mid(1));
            ++namen;
            gezonden << cel(p, i, NaamLosplaats).trimmed();
        } else {
            geschreven = v.zendcom(vak);
        }
        alles += vak;
    }
    geschreven = geschreven && v.zendcom(QByteArray(1, checksom8(alles)));
    // A failed write is turned into a lost connection, so that it ends in the same failure branch
    // as a missing or wrong answer.
    const Lezing eind = geschreven ? v.leesteken() : Lezing{Uitkomst::Verbroken, {}};
    if (eind.ok() && eind.tekst == "O") {
        (void)v.leesteken();
        v.sluiten();
        status(vr, QStringLiteral("Wedvluchten programma met succes verstuurd!"));
        v.meld(QStringLiteral("Wedvluchten programma is verstuurd!!"), kTitel, Melding::Icoon::Informatie);
        // The terminal confirms the programme as a whole: the names count only after its "O", and
        // without it all names written so far are listed as refused.
        uit.verzonden = namen;
        uit.soort = Programmazending::Verzonden;
        return uit;
    }
    v.sluiten();
    status(vr, QStringLiteral("Versturen wedvluchten programma is mislukt!"));
    v.meld(QStringLiteral("Versturen wedvluchten programma is mislukt!"), kTitel, Melding::Icoon::Kritiek);
    uit.geweigerd = gezonden;
    uit.soort = Programmazending::Mislukt;
    return uit;
}

// ---- Tauris ------------------------------------------------------------------

Programmazending taurisprogrammaZenden(Verbinding &v, int poort, const Grid &p, const Programmavragen &vr)
{
    Programmazending uit;
    QList<int> rijen;
    for (int r : gemarkeerd(p, 50))
        if (codenaam(p, r).size() > 1)
            rijen << r;
    // 127 is the highest number that fits in the record's first byte once 128 has been added.
    if (!nummersPassen(p, rijen, 127, [&v](const Melding &m) { v.meld(m); }))
        return uit;
    if (!okGekozen(vr, kKeuzeVerbinding, QStringLiteral("Koppeltabel verzenden"))) {
        status(vr, kGeannuleerd);
        uit.soort = Programmazending::Geannuleerd;
        return uit;
    }
    status(vr, QStringLiteral("Bezig met verzenden wedvluchten-programma!"));
    if (!poortOpen(v, poort, instelling::Tauris))
        return uit;
    (void)v.leesbuffer();
    // The records go between this opening and a closing ">". Both writes count towards success.
    bool geschreven = v.zendtekens(">7");
    // The clock acknowledges nothing of the programme: what was written whole counts.
    for (int r : rijen) {
        if (!geschreven)
            break;
        geschreven = v.zendtekens(programmarecord::tauris(int(nummer(p, r)), code3(p, r), cel(p, r, NaamLosplaats)));
        if (geschreven)
            ++uit.verzonden;
    }
    geschreven = geschreven && v.zendtekens(">");
    v.sluiten();
    if (!geschreven) {
        // The rows are written in order and the loop stops at the first failure, so verzonden is
        // also the index of the first row that was not written. When only the closing ">" fails
        // the list stays empty, but the outcome is still a failure.
        for (qsizetype i = uit.verzonden; i < rijen.size(); ++i)
            uit.geweigerd << codenaam(p, rijen.at(i));
        status(vr, QStringLiteral("Het wedvluchtenprogramma is niet geheel verzonden."));
        v.meld(QStringLiteral("Het wedvluchtenprogramma is niet geheel verzonden: ") + QString::number(uit.verzonden)
                   + QStringLiteral(" losplaatsen zijn geschreven, deze niet:\r\n") + uit.geweigerd.join(QStringLiteral("\r\n")),
               kTitel, Melding::Icoon::Kritiek);
        uit.soort = Programmazending::Mislukt;
        return uit;
    }
    // The clock confirms nothing: what was written is all that is known.
    status(vr, QStringLiteral("Wedvluchten programma is gezonden; de klok bevestigt de ontvangst niet."));
    v.meld(QStringLiteral("Er zijn: ") + QString::number(uit.verzonden)
               + QStringLiteral(" losplaatsen naar de klok gezonden.\r\n\r\nDe Tauris-klok bevestigt de ontvangst "
                                "niet: kijk op de klok of het wedvluchtenprogramma is aangekomen."),
           kTitel, Melding::Icoon::Informatie);
    uit.soort = Programmazending::Verzonden;
    return uit;
}

// ---- Unikon ------------------------------------------------------------------

Programmazending unikonprogrammaZenden(Verbinding &v, int poort, const Grid &p, const QString &inkorflokaal,
                                       const Programmavragen &vr)
{
    Programmazending uit;
    QList<int> rijen;
    for (int r : gemarkeerd(p, 47))
        if (cel(p, r, NaamLosplaats).trimmed().size() >= 3)
            rijen << r;
    // The record has two digits for the number.
    if (!nummersPassen(p, rijen, 99, [&v](const Melding &m) { v.meld(m); }))
        return uit;
    // The first four characters serve as the proposal for the prompt. Without a prompt callback
    // they are used as they are.
    QString station = inkorflokaal.left(4);
    if (vr.invoer
        && !vr.invoer(QStringLiteral("Enter het NPO.nr. inkorflokaal."), QStringLiteral(" NPO-nr inkorflokaal invoeren. "),
                      station)) {
        status(vr, kGeannuleerd);
        uit.soort = Programmazending::Geannuleerd;
        return uit;
    }
    // Trimmed and cut once more after the prompt, since the record has four places for the station
    // and a longer text would push the code behind it out of position.
    station = station.trimmed().left(4);
    if (!poortOpen(v, poort, instelling::Unikon))
        return uit;
    (void)v.leesbuffer();
    status(vr, QStringLiteral("Oude losplaatsen worden nu gewist! Even geduld s.v.p."));
    const QByteArray wis = commando(QByteArray("IC0"));
    (void)v.zendcom(wis);
    Lezing a = v.leesteken();
    // A refused erase is repeated once; the second answer stands, whatever it is.
    if (a.ok() && a.tekst == QByteArray(1, NAK)) {
        (void)v.zendcom(wis);
        a = v.leesteken();
    }
    if (!a.ok()) {
        // A clock that does not answer the erase takes no race either.
        v.sluiten();
        status(vr, kNietVerzonden);
        return uit;
    }
    // Any other answer, a second NAK included, does not stop the send. The races are still offered
    // and the final message warns that the erase was not confirmed.
    const bool gewist = a.tekst == QByteArray(1, ACK);
    if (gewist)
        status(vr, QStringLiteral("Nieuw wedvluchten programma wordt nu verstuurd! Even geduld s.v.p."));
    bool stil = false;
    for (int r : rijen) {
        const QString naam = cel(p, r, NaamLosplaats).trimmed();
        // Once the clock has fallen silent the remaining races are only listed, which saves a
        // time-out for each of them.
        if (stil) {
            uit.geweigerd << naam;
            continue;
        }
        const QByteArray record = programmarecord::unikon(int(nummer(p, r)), datum(p, r), naam, station,
                                                          cel(p, r, Vluchtcode).trimmed().left(3));
        const bool geschreven = v.zendcom(commando(record));
        const Lezing b = geschreven ? v.leesteken() : Lezing{Uitkomst::Verbroken, {}};
        // The status text appears after an ACK and after a NAK, as both show that the record
        // arrived. Only an ACK counts the race as taken.
        if (b.ok() && (b.tekst == QByteArray(1, ACK) || b.tekst == QByteArray(1, NAK)))
            status(vr, QStringLiteral("Gegevens van: ") + values::padRight(naam, 8) + QStringLiteral(" zijn verstuurd!"));
        if (b.ok() && b.tekst == QByteArray(1, ACK)) {
            ++uit.verzonden;
        } else {
            uit.geweigerd << naam;
            // A clock that stopped answering takes none of the rest.
            stil = !b.ok();
        }
    }
    v.sluiten();
    status(vr, uit.geweigerd.isEmpty() ? QStringLiteral("Wedvluchten programma is verstuurd!")
                                       : QStringLiteral("Het wedvluchtenprogramma is niet geheel verzonden."));
    QStringList waarschuwingen;
    if (!gewist)
        waarschuwingen << kWissenNietBevestigd;
    eindmelding(v, uit, waarschuwingen);
    // An unconfirmed erase does not weigh here: with all races taken the outcome is still
    // Verzonden, next to the warning.
    uit.soort = uit.geweigerd.isEmpty() ? Programmazending::Verzonden : Programmazending::Geweigerd;
    return uit;
}

// ---- Megasys -----------------------------------------------------------------

Programmazending megaprogrammaZenden(Megasys &m, int poort, const Grid &p, const Programmavragen &vr,
                                     const std::function<void(const Melding &)> &melder)
{
    Programmazending uit;
    const QList<int> rijen = gemarkeerd(p, 75);
    if (!nummersPassen(p, rijen, 9999, melder))
        return uit;
    if (!okGekozen(vr, kKeuzeVerbinding, QStringLiteral("Koppeltabel verzenden"))) {
        status(vr, kGeannuleerd);
        uit.soort = Programmazending::Geannuleerd;
        return uit;
    }
    QList<MegasysLosplaats> losplaatsen;
    for (int r : rijen) {
        const int n = int(nummer(p, r));
        // Number 0 passes the range check above but is not sent. The text uses the whole trimmed
        // code cell, where codenaam would keep three characters.
        if (n > 0)
            losplaatsen << MegasysLosplaats{cel(p, r, Vluchtcode).trimmed() + QLatin1Char('-')
                                                + cel(p, r, NaamLosplaats).trimmed(),
                                            n, r};
    }
    // The port is handled inside this call, which gets only its number. The callback passes
    // progress on to the status line.
    const MegasysProgramma z = megaProgrammaZenden(m, poort, losplaatsen, [&vr](const MegasysLosplaats &l) {
        status(vr, QStringLiteral("Bezig met verzenden wedvlucht nr: ") + QString::number(l.rij));
    });
    uit.verzonden = z.verzonden;
    auto meld = [&melder](const Melding &md) {
        if (melder)
            melder(md);
    };
    const Melding telling{QStringLiteral("Er zijn: ") + QString::number(z.verzonden)
                              + QStringLiteral(" losplaatsen naar de klok verstuurd!!"),
                          kTitel, Melding::Icoon::Informatie};
    if (!z.ok) {
        // One message: what failed, and how far the send came.
        for (qsizetype i = z.verzonden; i < losplaatsen.size(); ++i)
            uit.geweigerd << losplaatsen.at(i).tekst;
        // The count is added only when some races were sent, so a send that failed at the start
        // shows just the reason.
        meld({z.melding + (z.verzonden > 0 ? QStringLiteral("\r\n\r\n") + telling.tekst : QString()),
              z.geopend ? QStringLiteral("Wedvluchtenprogramma laden.") : QStringLiteral("wedvluchtenprogramma laden."),
              Melding::Icoon::Kritiek});
        status(vr, z.verzonden > 0 ? QStringLiteral("Het wedvluchtenprogramma is niet geheel verzonden.") : kNietVerzonden);
        // Whether the port had been opened separates a send that broke off from one that never
        // began.
        uit.soort = z.geopend ? Programmazending::Geweigerd : Programmazending::Mislukt;
        return uit;
    }
    status(vr, QStringLiteral("Wedvluchten programma is verstuurd!"));
    meld(telling);
    uit.soort = Programmazending::Verzonden;
    return uit;
}

} // namespace qor::clocks
