#include "clocks/tipesread.h"

#include "clocks/frames.h"
#include "core/recordstore.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::clocks {

namespace {

constexpr char EOT = 4;

// The text of an answer before its EOT.
QString voorEot(const QByteArray &antwoord)
{
    const qsizetype eot = antwoord.indexOf(EOT);
    return QString::fromLatin1(eot < 0 ? antwoord : antwoord.left(eot));
}

int getal(const QString &record, int positie, int lengte)
{
    return int(values::ValInt(record.mid(positie - 1, lengte).trimmed()));
}

} // namespace

std::optional<TipesDuif> leesTipesDuif(const QString &record)
{
    if (record.size() < 76)
        return std::nullopt;
    TipesDuif d;
    d.chip = record.mid(0, 8);
    d.ornik = record.mid(8, 2);
    d.land = record.mid(10, 2);
    d.jaar = getal(record, 13, 2);
    d.ring = record.mid(15, 7);
    d.sexe = record.mid(22, 1);
    d.inkorftijd = record.mid(23, 6);
    d.inkorfdag = getal(record, 30, 2);
    d.inkorfmaand = getal(record, 32, 2);
    d.aankomsttijd = record.mid(33, 6);
    d.aankomstdag = getal(record, 40, 2);
    d.aankomstmaand = getal(record, 42, 2);
    d.apparaat = getal(record, 44, 3);
    d.vluchtnr = record.mid(49, 4);
    d.vluchtnaam = record.mid(53, 14);
    d.volgnummer = getal(record, 68, 3);
    d.status = record.mid(70, 1);
    d.vak = getal(record, 72, 3);
    d.crc = record.mid(74, 2);
    return d;
}

QStringList tipesRecords(const QByteArray &vlucht)
{
    QStringList uit;
    for (const QString &r : voorEot(vlucht).split(QLatin1Char('\t')))
        if (r.size() > 9)
            uit << r;
    return uit;
}

int tipesAantal(const QByteArray &vlucht, const QString &testtipesnr)
{
    if (testtipesnr.isEmpty())
        return 0;
    const QString tekst = QString::fromLatin1(vlucht);
    int aantal = 0;
    qsizetype vanaf = 4;
    for (;;) {
        const qsizetype hit = tekst.indexOf(testtipesnr, vanaf);
        if (hit < 0)
            return aantal;
        ++aantal;
        vanaf = hit + 5;
    }
}

QList<TipesWedvlucht> tipesWedvluchten(const QByteArray &vlucht, int jaar)
{
    QList<TipesWedvlucht> lijst;
    for (const QString &r : tipesRecords(vlucht)) {
        const auto d = leesTipesDuif(r);
        if (!d || d->vluchtnr == QLatin1String("9999"))
            continue;
        const TipesWedvlucht w{d->vluchtnr, d->vluchtnaam, QDate(jaar, d->inkorfmaand, d->inkorfdag)};
        if (!lijst.contains(w))
            lijst << w;
    }
    std::stable_sort(lijst.begin(), lijst.end(), [](const TipesWedvlucht &a, const TipesWedvlucht &b) {
        if (a.nummer != b.nummer)
            return a.nummer < b.nummer;
        if (a.naam != b.naam)
            return a.naam < b.naam;
        return a.inkorfdatum < b.inkorfdatum;
    });
    return lijst;
}

int tipesMasterSlave(const QByteArray &antwoord, const QString &vluchtnr)
{
    const QString tekst = QString::fromLatin1(antwoord);
    const qsizetype i = vluchtnr.isEmpty() ? -1 : tekst.indexOf(vluchtnr);
    if (i < 0 || i + 5 >= tekst.size())
        return 0;
    const QChar c = tekst.at(i + 5);
    return c.isDigit() ? c.digitValue() : 0;
}

QString tipesApparaatnummer(const QStringList &apparaten, int index)
{
    if (index < 0 || index >= apparaten.size())
        return {};
    return apparaten.at(index).mid(4, 8);
}

namespace {

// One read command. A device that does not echo or falls silent ends the
// read-out: the link has given its message, or `stil` is given here.
struct Lezer {
    Verbinding &v;
    bool ok = true;

    QByteArray lees(quint8 commando)
    {
        if (!ok)
            return {};
        const Lezing l = tipesLezen(v, commando, true);
        if (l.ok())
            return l.tekst;
        ok = false;
        if (l.uitkomst == Uitkomst::GeenEcho)
            v.meld(QString::fromLatin1(tekst::TipesCommunicatie));
        return {};
    }
};

// One read command through a Benzing basketing antenna: the antenna's
// poll is answered with the command byte, then its frames bring the
// answer. At most three tries; an answer longer than `genoeg` characters
// ends them, one shorter than `minimum` after the third is refused with
// `fout`. Empty when the read-out ends here (its message has been given).
struct BenzingLezer {
    Verbinding &v;
    bool ok = true;

    std::optional<QByteArray> lees(quint8 commando, int minimum, int genoeg, const char *fout,
                                   const std::function<QByteArray(const QByteArray &)> &waarde = {},
                                   bool eerstBevestigen = false)
    {
        if (!ok)
            return std::nullopt;
        QByteArray antwoord;
        for (int poging = 1; poging <= 3; ++poging) {
            // A poll left pending from before the command gets its bare
            // acknowledgement first.
            if (eerstBevestigen && antwoordframe(v, 0, 99) == Uitkomst::Timeout)
                return gestopt();
            v.wachten(50);
            if (antwoordframe(v, char(commando), -99) == Uitkomst::Timeout)
                return gestopt();
            v.wachten(50);
            const Lezing l = leesframes(v, 35);
            antwoord = l.ok() ? (waarde ? waarde(l.tekst) : l.tekst) : QByteArray();
            if (voorEot(antwoord).size() > genoeg)
                return antwoord;
        }
        if (voorEot(antwoord).size() < minimum) {
            v.meld(QString::fromLatin1(fout));
            ok = false;
            return std::nullopt;
        }
        return antwoord;
    }

private:
    std::optional<QByteArray> gestopt()
    {
        ok = false;   // the frame routine has reported the time-out
        return std::nullopt;
    }
};

// The race data as the antenna passes them on: a leading control character
// of the frame, and after it one above the text range, are not part of them.
QByteArray benzingVluchtdata(QByteArray a)
{
    if (!a.isEmpty() && uchar(a.at(0)) < 48)
        a.remove(0, 1);
    if (!a.isEmpty() && uchar(a.at(0)) >= 123)
        a.remove(0, 1);
    return a;
}

// The read-out through a Benzing basketing antenna: the race data, the
// member, the pool lists, set and stop times, serial number and master/slave
// flags. The antenna gives no version and no device list.
TipesLeesuitkomst benzingUitlezen(Verbinding &v, const TipesLeesopdracht &o)
{
    TipesLeesuitkomst uit;
    auto status = [&o](const char *tekst) {
        if (o.status)
            o.status(QString::fromLatin1(tekst));
    };
    if (o.verbindingMaken && !o.verbindingMaken()) {
        status(tipestekst::Geannuleerd);
        uit.soort = TipesLeesuitkomst::Geannuleerd;
        return uit;
    }
    // Opened once for the whole read-out: reopening the port between the
    // commands changes nothing for the antenna.
    if (!v.openen(o.poort, QLatin1String(instelling::Atis))) {
        v.meld(QString::fromLatin1(tipestekst::PoortNietOpen), QString(), Melding::Icoon::Kritiek);
        return uit;
    }
    const int timeout = v.timeoutsec;
    v.timeoutsec = 5;
    auto einde = [&]() {
        v.timeoutsec = timeout;
        v.sluiten();
        return uit;
    };
    TipesUitlezing &u = uit.uitlezing;
    BenzingLezer lezer{v};
    const char *geenVlucht = "Geen vluchtgegevens!!! / communicatie fout!!!";
    const char *geenCommunicatie = "Geen communucatie!!! / communicatie fout!!!";

    status("Wedvluchtgegevens worden nu gelezen!");
    if (const auto a = lezer.lees(tipes::WedvluchtdataLezen, 10, 30, geenVlucht, benzingVluchtdata, true))
        u.vlucht = *a;
    status("NPO-lidnummer wordt nu gelezen!");
    if (const auto a = lezer.lees(tipes::LidnrLezen, 8, 7, geenVlucht,
                                  [](const QByteArray &t) { return voorEot(t).trimmed().right(8).toLatin1(); }))
        u.npolidnr = QString::fromLatin1(*a);
    if (!lezer.ok)
        return einde();
    if (o.lidBekend && !o.lidBekend(u.npolidnr)) {
        v.meld(QStringLiteral("Npo-lidnummer: ") + u.npolidnr + QStringLiteral(" niet in ledenbestand"), QString(),
               Melding::Icoon::Kritiek);
        return einde();
    }
    if (o.taak == 1 && o.poulen) {
        status("poullijsten worden nu gelezen!");
        if (const auto a = lezer.lees(tipes::PoulelijstenLezen, 10, 10, geenCommunicatie))
            u.poul = *a;
    }
    status("Aanslag en afslag worden nu gelezen!");
    if (const auto a = lezer.lees(tipes::ZetStoptijdenLezen, 10, 10, geenCommunicatie))
        u.ulz = *a;
    status("serienummer klok wordt gelezen!");
    if (const auto a = lezer.lees(tipes::SerienummerLezen, 10, 5, geenCommunicatie)) {
        const QString t = voorEot(*a);
        const qsizetype m = t.indexOf(QLatin1Char('M'));
        u.serienr = (m >= 0 ? t.mid(m, 10) : QString()).trimmed();
    }
    status("Master - Slave vlag wordt gelezen!");
    if (const auto a = lezer.lees(tipes::MasterSlaveLezen, 10, 5, geenCommunicatie))
        u.masterslave = *a;
    if (!lezer.ok)
        return einde();
    uit.soort = TipesLeesuitkomst::Klaar;
    return einde();
}

} // namespace

TipesLeesuitkomst tipesUitlezen(Verbinding &v, const TipesLeesopdracht &o)
{
    if (o.apparaat == Tipesapparaat::Benzing)
        return benzingUitlezen(v, o);
    TipesLeesuitkomst uit;
    auto status = [&o](const char *tekst) {
        if (o.status)
            o.status(QString::fromLatin1(tekst));
    };
    const QString instelling = QLatin1String(instelling::Tipes);
    auto openen = [&]() {
        if (v.openen(o.poort, instelling))
            return true;
        v.meld(QString::fromLatin1(tipestekst::PoortNietOpen), QString(), Melding::Icoon::Kritiek);
        return false;
    };

    if (o.apparaat == Tipesapparaat::Adapter) {
        if (!openen())
            return uit;
        status("Sluit nu het bedieningsapparaat aan...");
        if (bedienapparaatverbinden(v) != Uitkomst::Ok) {
            v.sluiten();
            v.meld(QString::fromLatin1(tipestekst::GeenPc), QStringLiteral("Verbinding maken!"),
                   Melding::Icoon::Kritiek);
            return uit;
        }
    } else if (o.verbindingMaken && !o.verbindingMaken()) {
        status(tipestekst::Geannuleerd);
        v.sluiten();
        uit.soort = TipesLeesuitkomst::Geannuleerd;
        return uit;
    }

    if (!openen())
        return uit;
    v.timeoutsec = 1;
    TipesUitlezing &u = uit.uitlezing;
    Lezer lezer{v};
    auto einde = [&]() {
        v.sluiten();
        return uit;
    };

    status("NPO-lidnummer en NAW wordt nu gelezen!");
    Lezing lid = tipesLezen(v, tipes::LidnrLezen, true);
    if (lid.uitkomst == Uitkomst::GeenEcho || lid.uitkomst == Uitkomst::Timeout) {
        // The antenna often misses the first byte after it was plugged in:
        // once more, with whatever it sent meanwhile thrown away.
        v.wachten(250);
        lid = tipesLezen(v, tipes::LidnrLezen, true);
    }
    if (!lid.ok()) {
        if (lid.uitkomst == Uitkomst::GeenEcho || lid.uitkomst == Uitkomst::Timeout)
            v.meld(QString::fromLatin1(tekst::TipesCommunicatie));
        return einde();
    }
    u.npolidnr = voorEot(lid.tekst).trimmed();
    if (u.npolidnr.size() != 8) {
        v.meld(QString::fromLatin1(tipestekst::GeenNaw));
        return einde();
    }
    {
        // The version is followed by one character of its own before the EOT.
        const QString versie = voorEot(lezer.lees(tipes::VersieLezen));
        u.versie = versie.left(std::max<qsizetype>(versie.size() - 1, 0)).trimmed();
    }
    if (!lezer.ok)
        return einde();

    if (o.lidBekend && !o.lidBekend(u.npolidnr)) {
        TipesNieuwLid &n = uit.nieuwLid;
        n.npolidnr = u.npolidnr;
        n.naam = voorEot(lezer.lees(tipes::NaamLezen)).trimmed();
        const QString adres = voorEot(lezer.lees(tipes::AdresLezen)).trimmed();
        const QString positie = voorEot(lezer.lees(tipes::HokpositieLezen)).trimmed();
        if (!lezer.ok)
            return einde();
        if (adres.size() > 20) {
            n.adres = adres.mid(0, 20);
            n.postcode = adres.mid(21, 7);
            n.woonplaats = adres.mid(29, 14);
        } else {
            n.adres = n.postcode = n.woonplaats = QStringLiteral(" ");
        }
        n.oost = positie.left(10);
        n.noord = positie.right(10);
        uit.soort = TipesLeesuitkomst::LidOnbekend;
        return einde();
    }

    status("Master-Slave vlag wordt nu gelezen!");
    u.masterslave = lezer.lees(tipes::MasterSlaveLezen);
    status("Serienr. klok wordt nu gelezen!");
    u.serienr = voorEot(lezer.lees(tipes::SerienummerLezen)).trimmed().left(10);
    if (o.taak == 1 && o.poulen) {
        status("Poule-lijsten worden nu gelezen!");
        u.poul = lezer.lees(tipes::PoulelijstenLezen);
    }
    u.ulz = lezer.lees(tipes::ZetStoptijdenLezen);
    status("Wedvluchtgegevens worden nu gelezen!");
    u.vlucht = lezer.lees(tipes::WedvluchtdataLezen);
    if (!lezer.ok)
        return einde();
    if (voorEot(u.vlucht).isEmpty()) {
        v.meld(QString::fromLatin1(tipestekst::GeenVluchtgegevens));
        return einde();
    }
    status("Serie-nummers worden nu gelezen!");
    const QString apparaten = voorEot(lezer.lees(tipes::ApparatenLezen));
    if (!lezer.ok)
        return einde();
    for (const QString &a : apparaten.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
        u.apparaten << a;
    uit.soort = TipesLeesuitkomst::Klaar;
    return einde();
}

bool tipesLidToevoegen(RecordStore &lid, const TipesNieuwLid &n, QString *fout)
{
    lid.addNew();
    bool ok = true;
    auto zet = [&lid, &ok](const char *veld, const QString &waarde) {
        ok = lid.setField(QLatin1String(veld), waarde) && ok;
    };
    const QString drie = QStringLiteral("   ");
    zet("NPO-lidnr", n.npolidnr);
    zet("Naam", n.naam);
    zet("Adres", n.adres);
    zet("Postcode", n.postcode);
    zet("Woonplaats", n.woonplaats);
    zet("Telefoon", drie);
    zet("Kombinatie", drie);
    zet("Zone", drie);
    zet("Naam/plaats", n.naam.left(3) + n.woonplaats.left(3));
    zet("GPS-Noord", n.noord);
    zet("GPS-Oost", n.oost);
    if (!ok || !lid.update()) {
        if (fout)
            *fout = lid.lastError();
        lid.cancelUpdate();
        return false;
    }
    return true;
}

} // namespace qor::clocks
