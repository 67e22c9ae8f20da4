/*
 * Builds the clock's answers as fixed-width text and loads them into a simulated device.
 * TipesRecord::tekst makes one pigeon and tipesVlucht joins them into a race; tipesNiveau makes
 * one level and tipesPoulblok wraps levels into a block. tipesKlokInstellen takes the finished
 * answers and ties each to its read command.
 */
#include "clocks/support_tipesklok.h"

#include "clocks/link.h"
#include "clocks/support_clocksim.h"

namespace clocksim {

namespace {
QString n(int waarde, int breedte)
{
    // The width is a minimum: 7 in 3 places gives "007", but 1234 stays four digits and shifts all
    // that follows.
    return QStringLiteral("%1").arg(waarde, breedte, 10, QLatin1Char('0'));
}
} // namespace

QByteArray TipesRecord::tekst() const
{
    // Both times and the race number go in as given, so they must be 6, 6 and 4 characters long
    // for the record to reach its 76. The other texts are padded or cut to their width.
    const QString t = chip.leftJustified(8, QLatin1Char(' '), true) + ornik.leftJustified(2, QLatin1Char(' '), true)
        + land.leftJustified(2, QLatin1Char(' '), true) + n(jaar, 2) + QStringLiteral("-")
        + ring.rightJustified(7, QLatin1Char('0'), true) + sexe.leftJustified(1, QLatin1Char(' '), true)
        + inkorftijd + n(inkorfdag, 2) + n(inkorfmaand, 2) + aankomsttijd + n(aankomstdag, 2)
        + n(aankomstmaand, 2) + n(apparaat, 3) + QStringLiteral("   ") + vluchtnr
        + vluchtnaam.leftJustified(14, QLatin1Char(' '), true) + n(volgnummer, 3)
        + status.leftJustified(1, QLatin1Char(' '), true) + n(vak, 3) + crc.leftJustified(2, QLatin1Char(' '), true);
    return t.toLatin1();
}

QByteArray tipesVlucht(const QList<TipesRecord> &records)
{
    QByteArrayList delen;
    for (const TipesRecord &r : records)
        delen << r.tekst();
    return delen.join('\t');
}

QByteArray tipesNiveau(int niveau, const QList<int> &poulen, int inleg, int uitslag, bool oud)
{
    const int velden = oud ? 25 : 30;
    QString t = n(niveau, 2) + QStringLiteral(" ");
    for (int i = 0; i < velden; ++i)
        t += n(i < poulen.size() ? poulen.at(i) : 0, 3);
    // The old layout is already full at 3+25*3 = 78, while the new one has 3+30*3 = 93 and gets 6
    // spaces. The stake count thus starts at offset 78 or 99, the result value 3 further on.
    t = t.leftJustified(oud ? 78 : 99, QLatin1Char(' '));
    t += n(inleg, 3) + n(uitslag, 3);
    return t.toLatin1() + "\x01\x01";
}

QByteArray tipesPoulblok(const QString &vluchtnr, const QString &naam, const QList<QByteArray> &niveaus)
{
    // Levels need no separator, as each brings its own two closing bytes. The number and the
    // 14-character name are laid out as in the pigeon records.
    return (vluchtnr + naam.leftJustified(14, QLatin1Char(' '), true)).toLatin1() + "\x01\t" + niveaus.join(QByteArray())
        + "\t";
}

QByteArray tipesUlz(const QString &zetdatum, const QString &zettijd, const QString &klokdatum, const QString &kloktijd,
                    const QString &refdatum, const QString &reftijd)
{
    // Nothing is padded here, so each of the six parts must already be 6 digits for the check code
    // to land at offset 36.
    return (zetdatum + zettijd + klokdatum + kloktijd + refdatum + reftijd + QStringLiteral("C0DE")).toLatin1();
}

void tipesKlokInstellen(TipesApparaat &klok, const QString &npolidnr, const QByteArray &vlucht, const QByteArray &poul,
                        const QByteArray &ulz, const QByteArray &masterslave)
{
    using namespace qor::clocks::tipes;
    klok.setAntwoord(LidnrLezen, npolidnr.toLatin1());
    klok.setAntwoord(VersieLezen, "V3.10NL*");
    klok.setAntwoord(MasterSlaveLezen, masterslave);
    klok.setAntwoord(SerienummerLezen, "MC21004711");
    klok.setAntwoord(PoulelijstenLezen, poul);
    klok.setAntwoord(ZetStoptijdenLezen, ulz);
    klok.setAntwoord(WedvluchtdataLezen, vlucht);
    // The first device carries the same digits as the serial number answered above, so change the
    // two together.
    klok.setAntwoord(ApparatenLezen, "005-21004711\t001-00088123");
    klok.setAntwoord(NaamLezen, "KLAASSEN");
    klok.setAntwoord(AdresLezen, "DORPSSTRAAT 1        9401 AB ASSEN");
    klok.setAntwoord(HokpositieLezen, "+006333.00+525959.00");
}

} // namespace clocksim
