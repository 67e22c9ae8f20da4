#include "results/windows/afrekeningen.h"

#include "results/naming.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/mailinstellingen.h"
#include "core/shared.h"
#include "core/windows/emailmelding.h"
#include "core/windows/printerinstellen.h"
#include "platform/codec.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/outline.h"
#include "race_setup/racedata.h"
#include "results/settlement.h"
#include "results/statementcopies.h"
#include "race_setup/distance.h"
#include "platform/clock.h"
#include "results/settlementmail.h"
#include "platform/uitkomst.h"
#include "results/windows/lichtkopieen.h"
#include "results/windows/lijstprinter.h"
#include "results/windows/uitslag.h"

#include <QFile>

#include <algorithm>

namespace qor {

namespace {

void schrijf(Lijstcontext &ctx, const QStringList &regels)
{
    if (!ctx.bestand || !ctx.bestand->isOpen())
        return;
    for (const QString &r : regels)
        ctx.bestand->write(codec::toCp1252(r) + "\r\n");
}

// Prints lines from the top margin down; a form-feed line starts a new page.
void drukRegels(PagePrinter &p, const QStringList &regels, double links, double boven)
{
    p.setCurrentY(boven);
    for (const QString &r : regels) {
        if (r == QLatin1String("\f")) {
            p.newPage();
            p.setCurrentY(boven);
            continue;
        }
        p.setCurrentX(links);
        p.print(r);
    }
}

// Each block starts on a page of its own; a form-feed line starts a new page.
// The settlements are the document of the run's step (its own PDF), never
// pages added to the list printed before them.
void afdrukken(const QList<QStringList> &blokken)
{
    if (!lijstbestemming(nullptr))
        return;
    Globals &g = globals();
    PagePrinter &p = printer();
    for (const QStringList &blok : blokken) {
        double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
        QString proef(123, u'*');
        printerinstellen(g.fontnaam, g.Lettersize, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 10,
                         15, proef);
        drukRegels(p, blok, links, boven);
    }
    lijstAfsluiten();
}

afrekening::Invoer invoer(const Lijstcontext &ctx, int soort)
{
    using namespace afrekening;
    const Globals &g = globals();
    SharedObjects &s = shared();
    const RaceData &race = racedata();
    Invoer in;
    in.soort = soort;
    in.organisatie = race.organisatie(ctx.organisatierij);
    in.ps = ctx.keuzes ? ctx.keuzes->poolsysteem : race.pooltabel[size_t(std::clamp(ctx.organisatierij, 0, MaxOrganisaties))];
    in.wedvluchtnaam = ctx.wedvluchtnaam;
    in.losdatum = g.losdatum;
    in.teller = ctx.afrekeningteller;
    in.incassant = g.incassantid;
    in.incassodatum = values::Format(g.incassodatum, QStringLiteral("dd-mm-yyyy"));
    in.getoond[1] = true;
    if (ctx.samenstelling) {
        in.aantalduiven = ctx.samenstelling->aantalduiven;
        in.allelokalen = ctx.samenstelling->allelokalen;
        for (int k = 1; k <= AantalPoules; ++k)
            in.getoond[size_t(k)] = in.getoond[size_t(k)] || ctx.samenstelling->poules[size_t(k)].potStart > 0;
    }
    if (ctx.keuzes && ctx.keuzes->filter.trimmed().size() == 1)
        in.zonefilter = ctx.keuzes->filter.trimmed().toUpper();

    if (s.ver.isOpen()) {
        s.ver.setIndex(QStringLiteral("Vernr"));
        for (s.ver.moveFirst(); !s.ver.eof(); s.ver.moveNext())
            in.verenigingen.append({s.ver.text(QStringLiteral("Vernr")).trimmed(),
                                    s.ver.text(QStringLiteral("Naam-vereniging")),
                                    s.ver.text(QStringLiteral("Plaatsnaam")), s.ver.text(QStringLiteral("Bank/Gironr"))});
    }
    if (s.lid.isOpen()) {
        s.lid.setIndex(QStringLiteral("NPO-lidnr"));
        for (s.lid.moveFirst(); !s.lid.eof(); s.lid.moveNext()) {
            Lid l;
            l.lidnr = s.lid.text(QStringLiteral("NPO-lidnr")).trimmed();
            l.vernr = s.lid.text(QStringLiteral("NPO-vernr")).trimmed();
            l.naam = naamopuitslag(s.lid);
            l.adres = s.lid.text(QStringLiteral("Adres"));
            l.postcode = s.lid.text(QStringLiteral("Postcode"));
            l.woonplaats = s.lid.text(QStringLiteral("Woonplaats"));
            l.email = s.lid.text(QStringLiteral("E-mail"));
            l.penningmeester = values::ValInt(s.lid.text(QStringLiteral("Pe"))) == 1;
            l.incasso = values::ValInt(s.lid.text(QStringLiteral("Incasso"))) == 1;
            in.leden << l;
        }
    }
    if (s.vspoule.isOpen()) {
        s.vspoule.setIndex(QStringLiteral("OrgLid"));
        for (s.vspoule.moveFirst(); !s.vspoule.eof(); s.vspoule.moveNext())
            in.bladen.append({s.vspoule.text(QStringLiteral("Lid")).trimmed(), s.vspoule.text(QStringLiteral("orglok")).trimmed(),
                              s.vspoule.text(QStringLiteral("orgver")).trimmed(), s.vspoule.text(QStringLiteral("Zone")),
                              leesPoulestaat(s.vspoule)});
    }
    if (ctx.resultaat) {
        QHash<qint64, qint64> geld;
        for (const uitslag::Prijsduif &d : ctx.resultaat->prijsduiven)
            geld.insert(d.p, d.bedrag + values::CLng(d.record.Serie * 100.0));
        for (const uitslag::PrijzennRecord &p : ctx.resultaat->prijzenn)
            in.prijzen.append({p.prijsk, p.lid, p.ver, geld.value(p.prijsn)});
    }
    return in;
}

// Mails one settlement's file, as one message of the run `reeks` (which
// names failures and refused addresses once, at the end). True when the
// club's address took it.
bool verstuur_e_mail(Mailreeks &reeks, const QString &emailadres, const QString &ccc, const QString &aan,
                     const QString &bijlage, const QString &wedvluchtnaam)
{
    if (emailadres.trimmed().isEmpty())
        return false;
    const Mailinstellingen m = leesMailinstellingen();
    const afrekeningmail::Bericht b =
        afrekeningmail::bericht(emailadres, m.afzender, ccc, aan, wedvluchtnaam);
    // The recipient must be a valid address; the sender's copy alone is no mail.
    if (!geldigMailadres(emailadres.trimmed())) {
        (void)reeks.neem({false, QStringLiteral("\"%1\" is geen geldig e-mail adres").arg(emailadres.trimmed()), {}},
                         aan);
        return false;
    }
    const MailUitkomst u = mailversturen(b.ontvangers.join(u';'), m.afzender, b.onderwerp, b.tekst, m.server,
                                         m.poort, m.account, m.wachtwoord, bijlage, m.authorisatie, m.ssl, QString(),
                                         QString());
    (void)reeks.neem(u, aan);
    // Sent means the club got it; the sender's own copy alone does not count.
    return u.bereikt(emailadres);
}

// Whether an earlier list of the run met a failure of the mail server: its
// message said so, and this list's mails are not tried.
bool eerderGestopt(const Lijstcontext &ctx)
{
    return ctx.mailserverfout && !ctx.mailserverfout->isEmpty();
}

// What a list says of its `teVersturen` mails (`soort`, plural) when not all
// went. The list that meets a failure of the mail server names it and says
// that the run mails no more; a later list names only the count.
QString mailverslag(Lijstcontext &ctx, const Mailreeks &reeks, int teVersturen, const QString &soort, bool eerder)
{
    if (eerder)
        return teVersturen > 0 ? QStringLiteral("%1 %2 niet verstuurd: de mailserver gaf eerder in deze uitslag een fout.")
                                     .arg(teVersturen)
                                     .arg(soort)
                               : QString();
    QString tekst = reeks.verslag(teVersturen, soort);
    if (reeks.gestopt() && ctx.mailserverfout) {
        *ctx.mailserverfout = reeks.serverfout;
        tekst += QStringLiteral("\nDe andere mails van deze uitslag worden niet verstuurd.");
    }
    if (!reeks.geweigerd.isEmpty())
        tekst += (tekst.isEmpty() ? QString() : QStringLiteral("\n\n")) + geweigerdtekst(reeks.geweigerd);
    return tekst;
}

} // namespace

void afrekeningenMaken(Lijstcontext &ctx, int soort)
{
    const afrekening::Invoer in = invoer(ctx, soort);
    const afrekening::Uitkomst u = afrekening::afrekenen(in);
    ctx.afrekeningteller = u.teller;
    ctx.afrekeningen = {u.runtotaal, u.runkosten, u.runbalans};

    QList<QStringList> blokken;
    int mails = 0;
    // The mails are one run: a failure of the server ends it (the next mail
    // would fail the same way) and the user hears it once, with the counts.
    Mailreeks reeks;
    const bool eerder = eerderGestopt(ctx);
    int teVersturen = 0;
    QStringList zonderAdres;   // asked to mail, but no address to mail to
    for (const afrekening::Afrekening &a : u.afrekeningen) {
        schrijf(ctx, a.tekst);
        blokken << a.tekst;
        // The mail file: written for every settlement, sent when asked, and
        // kept only when a send that was due did not go out.
        const QString pad = afrekeningmail::bestand(globals().programmapad, in.organisatie.left(3), in.wedvluchtnaam,
                                                    a.vernr);
        if (!afrekeningmail::schrijven(pad, a.mail))
            continue;
        const bool versturen = ctx.mailen && a.ledenregels > 0 && !a.email.isEmpty();
        if (ctx.mailen && a.ledenregels > 0 && a.email.trimmed().isEmpty())
            zonderAdres << a.vernr;
        if (versturen)
            ++teVersturen;
        const bool verstuurd = versturen && !eerder && !reeks.gestopt()
            && verstuur_e_mail(reeks, a.email, in.organisatie.trimmed(), a.vernr + QLatin1Char('-') + a.naam.trimmed(),
                               pad, in.wedvluchtnaam);
        if (verstuurd)
            ++mails;
        if (verstuurd || !versturen)
            QFile::remove(pad);
    }
    if (ctx.printen && !blokken.isEmpty())
        afdrukken(blokken);
    QString tekst = QStringLiteral("Aantal afrekeningen: ") + values::Str(double(u.afrekeningen.size())) + u'\n'
                    + QStringLiteral("Aantal mails verstuurd: ") + values::Str(double(mails));
    if (!u.ontbrekend.isEmpty())
        tekst += QStringLiteral("\n\nNiet in het verenigingenbestand (afgerekend onder hun nummer, zonder naam): ")
                 + u.ontbrekend.join(QStringLiteral(", "));
    if (!zonderAdres.isEmpty())
        tekst += QStringLiteral("\n\nNiet gemaild, want zonder e-mail adres van de penningmeester: ")
                 + zonderAdres.join(QStringLiteral(", "));
    if (const QString verslag = mailverslag(ctx, reeks, teVersturen, QStringLiteral("afrekeningen"), eerder);
        !verslag.isEmpty())
        tekst += QStringLiteral("\n\n") + verslag;
    msgbox(tekst,
           mails == teVersturen && u.ontbrekend.isEmpty() && zonderAdres.isEmpty() ? MsgIcon::Information
                                                                                   : MsgIcon::Exclamation,
           QStringLiteral("Aantal afrekeningen/mails"));
}

void strookjesMaken(Lijstcontext &ctx)
{
    const afrekening::Invoer basis = invoer(ctx, 1);
    afrekening::Strookjesinvoer in;
    in.organisatie = basis.organisatie;
    in.ps = basis.ps;
    in.wedvluchtnaam = basis.wedvluchtnaam;
    in.losdatum = basis.losdatum;
    in.aantalduiven = basis.aantalduiven;
    in.getoond = basis.getoond;
    in.welkeSnelheid = globals().Welke_snelheid;
    in.bladen = basis.bladen;
    in.leden = basis.leden;
    if (ctx.resultaat) {
        QHash<qint64, const uitslag::Prijsduif *> duiven;
        for (const uitslag::Prijsduif &d : ctx.resultaat->prijsduiven)
            duiven.insert(d.p, &d);
        for (const uitslag::PrijzennRecord &p : ctx.resultaat->prijzenn) {
            const uitslag::Prijsduif *d = duiven.value(p.prijsn);
            if (!d)
                continue;
            afrekening::Strookprijs sp;
            sp.prijsk = p.prijsk;
            sp.prijs = int(p.prijsn);
            sp.getekende = d->record.Getekende;
            sp.jaar = d->record.Jaar;
            sp.ring = d->record.Ring;
            sp.ztijd = d->record.Ztijd;
            sp.snelheid = snelheidineenheid(d->record.Snelheid, in.welkeSnelheid);
            sp.puntenC = d->record.PuntenC;
            sp.puntenV = d->record.PuntenV;
            sp.bedrag = d->bedrag;
            sp.serie = values::CLng(d->record.Serie * 100.0);
            in.prijzen << sp;
        }
    }
    // The notes' own page: the font at 8 points on A4, the line height and
    // the left margin taken from the widest line of a note. Without a printer
    // the text file breaks its pages as the settlement's text does.
    afrekening::Strookpagina pagina;
    double links = 0, y = 0;
    int regelsPerPagina = 60;
    if (ctx.printen) {
        PagePrinter &p = printer();
        if (p.currentY() > 0)
            p.newPage();
        p.setFontName(globals().fontnaam);
        p.setFontSize(8);
        p.setPaperSize(PagePrinter::kPaperA4);
        p.setOrientation(PagePrinter::Portrait);
        const QString proef = QStringLiteral("#PRYZEN   BETAALD - (INLEG BEDRAG + OVERIGE KOSTEN) = VERSCHIL    "
                                             "UITGEKEERD  TE-ONTVANGEN  TE-BETALEN   ");
        pagina = afrekening::strookpagina(p.pageHeight(), p.textHeight(proef));
        links = (p.pageWidth() - p.textWidth(proef)) / 2;
        y = pagina.boven;
        regelsPerPagina = pagina.regelsPerPagina;
    }
    QList<afrekening::Strookregel> afdruk;
    // The notes' mails are one run, told once when something did not go.
    Mailreeks reeks;
    const bool eerder = eerderGestopt(ctx);
    int teVersturen = 0;
    QStringList zonderAdres;   // members whose note could not be mailed: no address
    for (const afrekening::Strookje &n : afrekening::strookjes(in)) {
        schrijf(ctx, afrekening::strookjeTekst(n, regelsPerPagina));
        if (ctx.printen)
            afdruk << afrekening::plaatsStrookje(pagina, n, y);
        const QString pad = afrekeningmail::bestand(globals().programmapad, in.organisatie.left(3), in.wedvluchtnaam,
                                                    n.lidnr.isEmpty() ? QStringLiteral("onbekend") : n.lidnr);
        if (!afrekeningmail::schrijven(pad, n.regels))
            continue;
        const bool versturen = ctx.mailen && !n.email.isEmpty();
        if (ctx.mailen && n.email.trimmed().isEmpty())
            zonderAdres << (n.lidnr.isEmpty() ? QStringLiteral("onbekend") : n.lidnr);
        if (versturen)
            ++teVersturen;
        const bool verstuurd = versturen && !eerder && !reeks.gestopt()
            && verstuur_e_mail(reeks, n.email, in.organisatie.trimmed(), QString(), pad, in.wedvluchtnaam);
        if (verstuurd || !versturen)
            QFile::remove(pad);
    }
    // After a failure of the mail server that an earlier list said, the
    // notes' mails were not tried: that message stands for them too.
    const QString verslag = mailverslag(ctx, reeks, teVersturen, QStringLiteral("betaalstrookjes"), eerder);
    if (!eerder && !verslag.isEmpty())
        msgbox(verslag, MsgIcon::Exclamation, QString::fromUtf16(mailmisluktTitel));
    // A note asked to go by mail that could not: said with what the run wrote.
    if (!zonderAdres.isEmpty())
        uitkomst::regel(QStringLiteral("Betaalstrookjes niet gemaild, want zonder e-mail adres in het ledenbestand: ")
                        + zonderAdres.join(QStringLiteral(", ")));
    if (ctx.printen && !afdruk.isEmpty() && lijstbestemming(nullptr)) {
        PagePrinter &p = printer();
        for (const afrekening::Strookregel &r : afdruk) {
            if (r.nieuwePagina)
                p.newPage();
            p.setCurrentX(links);
            p.setCurrentY(r.y);
            p.print(r.tekst);
        }
        lijstAfsluiten();
    }
}

void kopieInkorfstaten(Lijstcontext &ctx)
{
    Globals &g = globals();
    SharedObjects &s = shared();
    const RaceData &race = racedata();
    // The race name of the run by the results window's one rule, not cut.
    g.wedvluchtnaam = uitslagnamen::uitslagnaam(g.wedvluchtcode, g.wedvlucht);

    // The copies are a printed document only.
    if (!ctx.printen || !lijstbestemming(nullptr))
        return;
    const int rij = std::clamp(ctx.organisatierij, 0, MaxOrganisaties);
    const QString organisatie = race.organisatie(rij);
    const QString org = organisatie.left(3);
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString proef(124, u'*');
    printerinstellen(g.fontnaam, g.Lettersize, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 10, 4,
                     proef);
    QList<QStringList> kopieen;
    if (s.vspoule.isOpen()) {
        // The records to print first: the walk below moves the other stores.
        QList<std::pair<QString, Poulestaattelling>> bladen;
        QStringList lokalen;
        s.vspoule.setIndex(QStringLiteral("orglok"));
        for (s.vspoule.moveFirst(); !s.vspoule.eof(); s.vspoule.moveNext()) {
            const QString orglok = s.vspoule.text(QStringLiteral("orglok")).trimmed();
            if (orglok < org + QStringLiteral("0000") || orglok > org + QStringLiteral("9999"))
                continue;
            bladen.append({s.vspoule.text(QStringLiteral("Lid")).trimmed(), leesPoulestaat(s.vspoule)});
            lokalen << s.vspoule.text(QStringLiteral("Lokaal")).trimmed();
        }
        for (qsizetype i = 0; i < bladen.size(); ++i) {
            kopiestaat::Kopie k;
            k.nu = Clock::currentDateTime();
            k.wedvluchtnaam = g.wedvluchtnaam;
            k.losdatum = g.losdatum;
            k.lidnr = bladen.at(i).first;
            k.organisatie = organisatie;
            k.ps = race.pooltabel[size_t(rij)];
            k.telling = bladen.at(i).second;
            k.lokaal = lokalen.at(i);
            double afstand = 0;
            vl_afstand(k.lidnr, afstand);
            k.afstand = afstand;
            if (s.lid.isOpen()) {
                s.lid.setIndex(QStringLiteral("NPO-lidnr"));
                if (s.lid.seek(k.lidnr) == 0)
                    k.naam = naamopuitslag(s.lid);
            }
            if (s.ver.isOpen()) {
                s.ver.setIndex(QStringLiteral("Vernr"));
                if (s.ver.seek(k.lokaal) == 0) {
                    k.clubnaam = s.ver.text(QStringLiteral("Naam-vereniging"));
                    k.plaats = s.ver.text(QStringLiteral("Plaatsnaam"));
                }
            }
            k.duiven = kopiestaat::leesDuiven(s.duif, s.hok, k.lidnr, k.telling.poul[1], Clock::currentDate());
            kopieen << kopiestaat::opmaken(k, int(perPagina));
        }
    }
    PagePrinter &p = printer();
    for (const QStringList &k : kopieen) {
        drukRegels(p, k, links, boven);
        p.newPage();
    }
    lijstAfsluiten();
}

void eindafrekeningMaken(Lijstcontext &ctx)
{
    afrekening::Eindinvoer in;
    const RaceData &race = racedata();
    in.organisatie = race.organisatie(ctx.organisatierij);
    in.ps = ctx.keuzes ? ctx.keuzes->poolsysteem : race.pooltabel[size_t(std::clamp(ctx.organisatierij, 0, MaxOrganisaties))];
    if (ctx.samenstelling) {
        in.aantalduiven = ctx.samenstelling->aantalduiven;
        in.ingebracht = ctx.samenstelling->duiven.size();
        in.deelnemers = ctx.samenstelling->deelnmr;
        for (int k = 1; k <= AantalPoules; ++k) {
            const uitbetaling::Poulstand &st = ctx.resultaat ? ctx.resultaat->poules[size_t(k)]
                                                             : ctx.samenstelling->poules[size_t(k)];
            afrekening::Poulafloop &f = in.poules[size_t(k)];
            f.aantal = ctx.samenstelling->poulaantal[size_t(k)];
            f.uitbetaald = st.uitbetaald;
            f.gereserveerd = st.gereserveerd;
            f.reserveringen = st.reserveringen;
            f.stap1 = st.stap[1];
            f.pot = st.potStart != 0;
        }
    }
    if (ctx.resultaat)
        for (const auto &[prijs, centen] : ctx.resultaat->goud.gegeven)
            in.goud += centen;
    in.runtotaal = ctx.afrekeningen.runtotaal;
    in.runkosten = ctx.afrekeningen.runkosten;
    in.runbalans = ctx.afrekeningen.runbalans;
    const afrekening::Eindafrekening e = afrekening::eindafrekening(in, ctx.wedvluchtnaam, globals().losdatum);
    schrijf(ctx, e.tekst);
    if (ctx.printen)
        afdrukken({e.tekst});
}

void registreerAfrekeningen()
{
    registreerLijst(QStringLiteral("2a"), [](Lijstcontext &ctx) { kopieInkorfstaten(ctx); });
    registreerLijst(QStringLiteral("2b"), [](Lijstcontext &ctx) { kopieLichtstaten(ctx); });
    registreerLijst(QStringLiteral("11"), [](Lijstcontext &ctx) { afrekeningenMaken(ctx, 1); });
    registreerLijst(QStringLiteral("12"), [](Lijstcontext &ctx) { afrekeningenMaken(ctx, 2); });
    registreerLijst(QStringLiteral("13"), [](Lijstcontext &ctx) { strookjesMaken(ctx); });
    registreerLijst(QStringLiteral("14"), [](Lijstcontext &ctx) { eindafrekeningMaken(ctx); });
}

} // namespace qor
