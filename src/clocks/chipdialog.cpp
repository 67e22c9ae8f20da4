/*
 * Holds two dialogues with a ring on the antenna: one shows what the ring contains, the other puts
 * a member number into it. Both open the port first, run the exchanges of chipring.h over the same
 * link, turn the resulting status into a message and close the port at the end. Reading waits for
 * a chip code before it asks for the ring's block. Writing checks the typed number, reads the ring
 * and writes only when that read neither finds the number already there nor rules a write out. The
 * member store serves only to put a name and place to a Dutch code.
 */
#include "clocks/chipdialog.h"

#include "clocks/chipring.h"
#include "core/kix.h"
#include "core/recordstore.h"
#include "platform/values.h"

namespace qor::clocks {

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

bool openen(Verbinding &v, int poort)
{
    if (v.openantenne(poort))
        return true;
    v.storing(QLatin1String(PoortNietOpen) + CR + QStringLiteral("Kontroleer de verbindingen en nummer comm. poort"), {},
              Melding::Icoon::Informatie);
    return false;
}

// The owner of a Dutch code: member number, printed name and place.
void eigenaarMelden(Verbinding &v, const QString &code, RecordStore &lid)
{
    // chipcodeopmaak ends a Dutch code with two blanks, which do not belong in the search key:
    // "0310012345678" becomes "12345678  " and then "12345678".
    const QString lidnr = chipcodeopmaak(code).remove(QLatin1Char(' '));
    // A closed store or an unknown number leaves these blanks, so the message still appears with
    // the bare number.
    QString naam = QStringLiteral(" ");
    QString plaats = QStringLiteral(" ");
    if (lid.isOpen()) {
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        lid.moveFirst();
        if (lid.seek(lidnr) == 0) {
            naam = naamopuitslag(lid).trimmed();
            plaats = lid.text(QStringLiteral("Woonplaats")).trimmed();
        }
    }
    v.meld(QStringLiteral("(ex) Eigenaar chipring:                  ") + CRLF + CRLF + lidnr + CRLF + naam + CRLF
               + plaats,
           {}, Melding::Icoon::Informatie);
}

QString codeRegels(const QByteArray &chipnr, const QString &code)
{
    return QStringLiteral("        Chipringnr:   ") + QString::fromLatin1(chipnr) + CR + CR
        + QStringLiteral("    lidnummer: ") + chipcodeopmaak(code);
}

QString verwachteCode(qint64 nummer)
{
    // Has the shape chipblokTekst gives a decoded block, so the two can be compared: 12345678 is
    // padded to ten digits and gives "0310012345678".
    return QStringLiteral("031%1").arg(nummer, 10, 10, QLatin1Char('0'));
}

} // namespace

Uitkomst chipsLezen(Verbinding &v, int poort, RecordStore &lid)
{
    // Applies to the wait for a ring; leeschipring later puts its own 3 seconds in its place.
    v.timeoutsec = 10;
    if (!openen(v, poort))
        return Uitkomst::Verbroken;
    const Lezing chip = wachtOpChipcode(v);
    if (!chip.ok()) {
        v.sluiten();
        return chip.uitkomst;
    }
    v.wachten(250);
    const Chipringlezing r = leeschipring(v);
    switch (r.status) {
    case Chipstatus::Gelezen:
        // The decoded text starts with the country in three digits, so 31 shows as "031". Other
        // countries are shown with the chip code and without a member lookup.
        if (r.code.startsWith(QLatin1String("031")))
            eigenaarMelden(v, r.code, lid);
        else
            v.meld(QStringLiteral("Chipring bevat de volgende informatie: ") + CR + CR + codeRegels(chip.tekst, r.code),
                   {}, Melding::Icoon::Informatie);
        break;
    case Chipstatus::Leeg:
        v.meld(QStringLiteral("Chipring bevat geen extra informatie") + CR
                   + QStringLiteral("(is nog niet beschreven! c.q. gewist).") + CR + CR + codeRegels(chip.tekst, r.code),
               {}, Melding::Icoon::Informatie);
        break;
    case Chipstatus::Onvolledig:
        v.meld(QStringLiteral("Chipring informatie kan niet compleet worden gelezen! "), QStringLiteral("Chipinfo lezen."),
               Melding::Icoon::Kritiek);
        break;
    case Chipstatus::Beschermd:
        v.meld(QStringLiteral("Deze ring is niet beschrijfbaar."), {}, Melding::Icoon::Informatie);
        break;
    case Chipstatus::GeenAntwoord:
        v.storing(QStringLiteral("Time-out bij het lezen van de informatie in de chipring!") + CR
                      + QStringLiteral("Kontroleer de communicatie met de inkorfantenne."),
                  {}, Melding::Icoon::Uitroep);
        break;
    case Chipstatus::CrcFout:
        // With this status r.code holds the sixteen hexadecimal digits as read, not a decoded
        // number.
        v.meld(QStringLiteral("Chipring bevat foutieve informatie (CRC-Fout: ") + r.code + QStringLiteral(")!"),
               QStringLiteral("Chipinfo lezen"), Melding::Icoon::Kritiek);
        break;
    case Chipstatus::Afgebroken:
        break;
    }
    v.sluiten();
    // A protected ring is read too: what it holds cannot be shown.
    return r.status == Chipstatus::Afgebroken ? Uitkomst::Afgebroken
        : r.status == Chipstatus::Gelezen || r.status == Chipstatus::Leeg || r.status == Chipstatus::Beschermd
        ? Uitkomst::Ok
        : Uitkomst::Fout;
}

bool chipsSchrijven(Verbinding &v, int poort, const QString &invoer, RecordStore &lid)
{
    if (!openen(v, poort))
        return false;
    // Has to come before the length check below, which would refuse this six-letter word.
    if (invoer.trimmed() == QLatin1String("Wissen")) {
        const Chipringlezing r = leeschipring(v);
        if (r.status == Chipstatus::Gelezen)
            eigenaarMelden(v, r.code, lid);
        wekantenne(v);
        // chipsLezen opens the port itself, so it is closed here first.
        v.sluiten();
        (void)chipsLezen(v, poort, lid);
        return false;
    }
    const QString t = invoer.trimmed();
    // The port is already open while the input is checked, so each refusal has to close it as well
    // as report.
    auto weiger = [&v](const QString &tekst) {
        v.storing(tekst, {}, Melding::Icoon::Informatie);
        v.sluiten();
        return false;
    };
    if (t.size() != 8)
        return weiger(QStringLiteral("Npo-lidnummer moet precies acht posities lang zijn!"));
    qint64 vereniging = 0, nummer = 0;
    // The first four digits may not be zero: "00001234" is refused here although it is eight long.
    if (!values::wholeNumber(t.left(4), 0, 9999, &vereniging) || vereniging == 0)
        return weiger(QStringLiteral("Er is geen geldig NPO-verenigingsnummer ingevoerd!"));
    // Takes in all eight positions, so letters in the last four, as in "1234abcd", are caught
    // here.
    if (!values::wholeNumber(t, 0, 99999999, &nummer) || nummer == 0)
        return weiger(QStringLiteral("Er is geen NPO-verenigingsnummer ingevoerd!"));

    const Chipringlezing r = leeschipring(v);
    bool ok = false;
    switch (r.status) {
    case Chipstatus::Gelezen:
        // A ring that holds the number is not written again; one with a different number falls
        // through and is overwritten.
        if (r.code == verwachteCode(nummer)) {
            ok = true;   // the ring holds it already
            break;
        }
        [[fallthrough]];
    case Chipstatus::Leeg:
    case Chipstatus::Onvolledig:
    case Chipstatus::CrcFout:
        // An incomplete or damaged block is no obstacle: it is overwritten just like an empty one.
        v.wachten(2000);
        ok = schrijfchipring(v, 31, nummer);
        break;
    case Chipstatus::Beschermd:
        v.storing(QStringLiteral("Deze ring kan niet worden beschreven!"), {}, Melding::Icoon::Uitroep);
        break;
    case Chipstatus::GeenAntwoord:
        v.storing(QStringLiteral("Time-out bij het lezen van de informatie in de chipring!") + CR
                      + QStringLiteral("Controleer de kabels en de programma instellingen."),
                  {}, Melding::Icoon::Uitroep);
        break;
    case Chipstatus::Afgebroken:
        break;
    }
    // Every status comes past here. The result is still false unless the ring held the number or
    // schrijfchipring confirmed it.
    v.sluiten();
    return ok;
}

} // namespace qor::clocks
