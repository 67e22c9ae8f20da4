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

} // namespace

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

QList<TipesWedvlucht> tipesWedvluchten(const QList<TipesDuif> &duiven, int jaar)
{
    QList<TipesWedvlucht> lijst;
    for (const TipesDuif &d : duiven) {
        if (d.vluchtnr == QLatin1String("9999"))
            continue;
        const TipesWedvlucht w{d.vluchtnr, d.vluchtnaam, QDate(jaar, d.inkorfmaand, d.inkorfdag)};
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

TipesControle tipesControleren(const TipesUitlezing &u)
{
    TipesControle c;
    auto weiger = [&c](quint8 commando, const Antwoordfout &f) {
        c = {};
        c.melding = tipesAntwoordMelding(commando, f);
        return c;
    };
    TipesVluchtdata vlucht = tipesVluchtdata(u.vlucht);
    if (vlucht.fout)
        return weiger(tipes::WedvluchtdataLezen, *vlucht.fout);
    c.duiven = std::move(vlucht.duiven);
    for (qsizetype i = 0; i < u.apparaten.size(); ++i)
        if (const auto a = tipesApparaatRecord(u.apparaten.at(i).toLatin1()); !a)
            return weiger(tipes::ApparatenLezen, {QStringLiteral("record %1").arg(i + 1), a.reden});
    const TipesKloktijdenAntwoord tijden = tipesKloktijden(u.ulz);
    if (tijden.fout)
        return weiger(tipes::ZetStoptijdenLezen, *tijden.fout);
    c.tijden = tijden.tijden;
    // No pool count of a race can be larger than its number of pigeons.
    const QList<TipesDuif> &duiven = c.duiven;
    const TipesPoullijsten poul = tipesPoullijsten(u.poul, tipesOudeVersie(u.versie), [&duiven](const QString &nr) {
        return int(std::count_if(duiven.begin(), duiven.end(), [&nr](const TipesDuif &d) { return d.vluchtnr == nr; }));
    });
    if (poul.fout)
        return weiger(tipes::PoulelijstenLezen, *poul.fout);
    c.blokken = poul.blokken;
    return c;
}

namespace {

// Every answer of the read-out in form; otherwise the message naming the
// command and the record, and nothing of the read-out is kept.
bool gecontroleerd(Verbinding &v, TipesLeesuitkomst &uit)
{
    const TipesControle c = tipesControleren(uit.uitlezing);
    if (c.melding.isEmpty())
        return true;
    v.meld(c.melding, QLatin1String(TipesAntwoordTitel), Melding::Icoon::Kritiek);
    return false;
}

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
        // No echo, or silence: the read-out stops with its one message.
        if (l.uitkomst != Uitkomst::Afgebroken)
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
    if (!v.openenOfMelden(o.poort, QLatin1String(instelling::Atis)))
        return uit;
    const int timeout = v.timeoutsec;
    v.timeoutsec = 5;
    auto einde = [&]() {
        v.timeoutsec = timeout;
        v.sluiten();
        if (uit.soort != TipesLeesuitkomst::Klaar)
            uit.uitlezing = {};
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
    if (!lezer.ok || !gecontroleerd(v, uit))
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
    auto openen = [&]() { return v.openenOfMelden(o.poort, instelling); };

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
        // A read-out that did not finish keeps none of its answers.
        if (uit.soort != TipesLeesuitkomst::Klaar)
            uit.uitlezing = {};
        return uit;
    };

    status("NPO-lidnummer en NAW wordt nu gelezen!");
    Lezing lid = tipesLezen(v, tipes::LidnrLezen, true);
    if (lid.uitkomst == Uitkomst::GeenEcho || lid.uitkomst == Uitkomst::Timeout) {
        // The antenna often misses the first byte after it was plugged in:
        // once more, with whatever it sent meanwhile thrown away.
        v.wachten(250);
        lid = tipesLezen(v, tipes::LidnrLezen, true);
        if (lid.ok())
            v.hersteld();
    }
    if (!lid.ok()) {
        if (lid.uitkomst != Uitkomst::Afgebroken)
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
    const QByteArray apparaten = lezer.lees(tipes::ApparatenLezen);
    if (!lezer.ok)
        return einde();
    const TipesApparatenlijst lijst = tipesApparatenlijst(apparaten);
    if (lijst.fout) {
        v.meld(tipesAntwoordMelding(tipes::ApparatenLezen, *lijst.fout), QLatin1String(TipesAntwoordTitel),
               Melding::Icoon::Kritiek);
        return einde();
    }
    u.apparaten = lijst.apparaten;
    if (!gecontroleerd(v, uit))
        return einde();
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
