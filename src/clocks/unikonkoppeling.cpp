/*
 * Moves the chip couplings of a Unikon clock between the port, the member and loft-ring stores and
 * a printed list. Reading only gathers the texts of S1, S2, S3 and the coupling records; a second
 * call decodes them and changes the stores inside one StoreBatch. Sending takes payloads that are
 * already built and stops at the first one not taken. Direct frames are checked by building them
 * again with commando(); antenna frames come through leesFrame.
 */
#include "clocks/unikonkoppeling.h"

#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "clocks/unikon.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::clocks {

namespace unikon {

namespace {
QByteArray veld(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true).toLatin1();
}
QString getal(double v, const char *patroon)
{
    return values::Format(v, QLatin1String(patroon));
}
// A coordinate "DDMMSS.ss" (sign, comma or point) as tenths of a second.
QByteArray positie(const QString &gps)
{
    QString t = gps.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // "521530,25" gives 5215302.5 here and, rounded away from zero, the text "5215303";
    // unikonKoppelingenOpslaan divides by ten again when it reads one back.
    return getal(values::roundHalfAway(values::Val(t) * 10), "0000000").rightJustified(7, QLatin1Char(' ')).toLatin1();
}
// A lookup puts "#" on both sides of the code, so that only a whole entry matches. Two blanks are
// the entry for an empty country.
const QString kTweeLetters = QStringLiteral("#CH#DK#NL#PL#SA#UK#US#  #");
const QString kEenLetter = QStringLiteral("#A#B#D#E#F#H#I#L#N#P#S#T");
} // namespace

QByteArray s1(const QString &vernr, const QString &clubnaam)
{
    // For a number of up to five digits this is 2 + 5 + 5 + 20 + 2 = 34 characters; with five
    // around it, the 39 that lezen counts.
    return "S1" + getal(double(values::ValInt(vernr)), "00000").toLatin1() + QByteArray(5, ' ') + veld(clubnaam, 20) + "00";
}

QByteArray s2(const QString &vernr, const QString &clubnaam)
{
    return "S2" + getal(double(values::ValInt(vernr)), "00000").toLatin1() + QByteArray(5, ' ') + veld(clubnaam, 20)
        + QByteArray(5, ' ');
}

QByteArray s3(const QString &lidnr, const QString &naam, const QString &gpsNoord, const QString &gpsOost)
{
    // Each half of the member number gets its own leading zero: "12345678" becomes "0123405678".
    // Nothing pads a shorter number, so `lidnr` must have eight characters for the name and the
    // coordinates to land on positions 13, 33 and 40.
    return "S3" + ("0" + lidnr.left(4)).toLatin1() + ("0" + lidnr.mid(4, 4)).toLatin1() + veld(naam, 20)
        + positie(gpsNoord) + positie(gpsOost);
}

// The country decides where year and number start. "ZNL2101234567" has the entry "NL", so the year
// is 21 and the number 01234567; "ZB21001234567" finds no "B2" but does find "B", so the number is
// the nine digits from position 5.
Koppeling koppeling(const QString &r)
{
    Koppeling k;
    const QString twee = deel(r, 2, 3).toUpper();
    const QString een = deel(r, 2, 2).toUpper();
    // The two-letter list is asked as well because N and D are also one-letter codes: "NL" would
    // otherwise be read as "N". A country in neither list falls back to the two-letter layout.
    const bool tweeLetters = kTweeLetters.contains(QLatin1Char('#') + twee + QLatin1Char('#'))
        || !kEenLetter.contains(QLatin1Char('#') + een + QLatin1Char('#'));
    if (tweeLetters) {
        k.land = deel(r, 2, 3);
        k.jaar = int(values::ValInt(deel(r, 4, 5)));
        k.ring = values::ValInt(deel(r, 6, 13));
    } else {
        k.land = deel(r, 2, 2);
        k.jaar = int(values::ValInt(deel(r, 3, 4)));
        k.ring = values::ValInt(deel(r, 5, 13));
    }
    k.pop = deel(r, 14, 14).compare(QStringLiteral("W"), Qt::CaseInsensitive) == 0;
    k.chip = deel(r, 15, 22).trimmed();
    if (k.chip == QLatin1String("00000000"))
        k.chip.clear();
    return k;
}

QByteArray koppelrecord(const QString &landtekst, const QString &jaar, const QString &ring, const QString &sexe,
                        const QString &chiptekst)
{
    // Offsets here count from 0, one less than the positions in koppeling: r[13] is the sex at
    // position 14, offset 14 the chip at 15.
    QByteArray r(25, ' ');
    r[0] = 'Z';
    const QString land = landtekst.trimmed();
    const qint64 nummer = values::ValInt(ring);
    const QByteArray jj = getal(double(values::ValInt(jaar) % 100), "00").toLatin1();
    if (land.size() == 1) {
        const QByteArray n = getal(double(nummer), "000000000").toLatin1();
        if (n.size() > 9)
            return {};
        r.replace(1, 1, land.toLatin1());
        r.replace(2, 2, jj);
        r.replace(4, 9, n);
    } else if (land.size() <= 2) {
        const QByteArray n = getal(double(nummer), "00000000").toLatin1();
        // The pattern pads with zeros but does not cut. A number too long for its layout, such as
        // 123456789 here, gives an empty record instead of shifted fields.
        if (n.size() > 8)
            return {};
        r.replace(1, 2, land.isEmpty() ? QByteArray("  ") : land.toLatin1());
        r.replace(3, 2, jj);
        r.replace(5, 8, n);
    }
    if (sexe.trimmed() == QLatin1String("V"))
        r[13] = 'W';
    QString chip = chiptekst.trimmed();
    if (chip.isEmpty() || !chipgeldig(chip))
        chip = QStringLiteral("00000000");
    r.replace(14, 8, veld(chip, 8));
    r.replace(22, 3, "000");
    return r;
}

} // namespace unikon

namespace {

void beschadigd(Verbinding &v)
{
    v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
}

// One UnivesFrame of `n` characters; its payload when it is whole and its
// check is right.
Lezing leesUnivesframe(Verbinding &v, int n)
{
    QByteArray f;
    while (f.size() < n) {
        const Lezing l = v.leesteken();
        if (!l.ok())
            return l;
        if (l.tekst.at(0) == teken::EOT)
            return {Uitkomst::Fout, {}};
        f += l.tekst;
    }
    // The payload lies between two leading and three closing characters. Building the frame anew
    // compares everything around it in one go, and a read that ran past `n` fails too.
    const QByteArray payload = f.mid(2, n - 5);
    if (commando(payload) != f) {
        beschadigd(v);
        return {Uitkomst::Fout, {}};
    }
    return {Uitkomst::Ok, payload};
}

struct Antenne {
    char adres = 0;
    QByteArray ack, einde;
};

// Leaves the port open on every return; unikonKoppeltabelLezen closes it. On failure `t` may be
// partly filled.
Uitkomst lezen(Verbinding &v, int nummer, bool antenne, const Statustekst &status, Unikonkoppeltabel &t)
{
    Antenne a;
    if (antenne) {
        status(QStringLiteral("Bezig met testen communicatie!"));
        const Apparaatzoek z = zoekapparaat(v, nummer, QLatin1String(instelling::Unikon));
        if (z.uitkomst != Uitkomst::Ok)
            return z.uitkomst;
        a = {z.adres, z.frame1, z.frame2};
        (void)v.leesbuffer();
        // Through the antenna the request goes out once. The frame that answers it is acknowledged
        // but not stored; S1 is the first one after it.
        if (!v.zendtekens(tunnelframe('3', a.adres, 'X')))
            return Uitkomst::Verbroken;
        v.wachten(25);
        const Framelezing f = leesFrame(v);
        if (f.uitkomst != Uitkomst::Ok)
            return f.uitkomst;
        v.wachten(25);
        if (!v.zendtekens(a.ack))
            return Uitkomst::Verbroken;
    } else if (!v.openen(nummer, QLatin1String(instelling::Unikon))) {
        v.timeoutMelden();
        return Uitkomst::Verbroken;
    }
    v.toon(0);
    int teller = 0;
    const QByteArray ack(1, teken::ACK);

    // The three master records.
    const struct {
        const char *status;
        int lengte;
        QString *doel;
    } stam[] = {{"Stamgegevens S1 worden nu ingelezen!", 39, &t.s1},
                {"Stamgegevens S2 worden nu ingelezen!", 42, &t.s2},
                {"Stamgegevens S3 worden nu ingelezen!", 51, &t.s3}};
    for (int i = 0; i < 3; ++i) {
        status(QLatin1String(stam[i].status));
        if (antenne) {
            const Framelezing f = leesFrame(v);
            if (f.uitkomst != Uitkomst::Ok)
                return f.uitkomst;
            if (!v.zendtekens(a.ack))
                return Uitkomst::Verbroken;
            *stam[i].doel = QString::fromLatin1(f.frame.data.mid(1));
            continue;
        }
        // The direct path asks for the table once, before S1, and repeats that request one time
        // after a NAK.
        if (i == 0) {
            if (!v.zendtekens(commando("X")))
                return Uitkomst::Verbroken;
            Lezing l = v.leesteken();
            if (l.ok() && l.tekst.at(0) == teken::NAK) {
                if (!v.zendtekens(commando("X")))
                    return Uitkomst::Verbroken;
                l = v.leesteken();
            }
            if (!l.ok())
                return l.uitkomst;
            // Sent whatever the answer was, before it is judged: after ACK the next frame read is
            // S1, after something else S2.
            if (!v.zendcom(ack))
                return Uitkomst::Verbroken;
            if (l.tekst.at(0) != teken::ACK)
                continue;   // no S1: the clock goes on with S2
        }
        const Lezing l = leesUnivesframe(v, stam[i].lengte);
        if (!l.ok())
            return l.uitkomst;
        teller += stam[i].lengte;
        v.toon(teller % 250);
        *stam[i].doel = QString::fromLatin1(l.tekst);
        if (!v.zendcom(ack))
            return Uitkomst::Verbroken;
    }

    status(QStringLiteral("Koppeltabel wordt nu ingelezen!"));
    for (int n = 0; n < 20000; ++n) {
        if (antenne) {
            const Framelezing f = leesFrame(v);
            if (f.uitkomst != Uitkomst::Ok)
                return f.uitkomst;
            // This comparison has to come before the acknowledgement and the append, or the
            // closing frame would be kept as a record.
            if (f.frame.bytes() == a.einde)
                return Uitkomst::Ok;
            if (!v.zendtekens(a.ack))
                return Uitkomst::Verbroken;
            // Dropping the first character puts the record on the positions that koppeling also
            // uses for a directly read payload.
            t.records << QString::fromLatin1(f.frame.data.mid(1));
            status(QStringLiteral("Gegevens van duif nr.: ") + values::Str(double(t.records.size()))
                   + QStringLiteral(", zijn ingelezen!"));
            teller += int(f.frame.bytes().size());
            v.toon(teller % 250);
            continue;
        }
        // The first read stands apart because EOT at this point is the normal end of the table,
        // while inside leesUnivesframe it is a failure.
        const Lezing eerste = v.leesteken();
        if (!eerste.ok())
            return eerste.uitkomst;
        if (eerste.tekst.at(0) == teken::EOT)
            return Uitkomst::Ok;
        QByteArray f = eerste.tekst;
        while (f.size() < 35 && !f.endsWith(teken::ETX)) {
            const Lezing l = v.leesteken();
            if (!l.ok())
                return l.uitkomst;
            f += l.tekst;
        }
        const QByteArray payload = f.mid(2, f.size() - 5);
        // The length is tested as well because a frame can pass the comparison and still not be a
        // coupling record.
        if (commando(payload) != f || payload.size() != 25) {
            beschadigd(v);
            return Uitkomst::Fout;
        }
        if (!v.zendcom(ack))
            return Uitkomst::Verbroken;
        t.records << QString::fromLatin1(payload);
        teller += int(f.size());
        v.toon(teller % 250);
    }
    return Uitkomst::Fout;   // a clock that never ends its table
}

} // namespace

Unikonkoppeltabel unikonKoppeltabelLezen(Verbinding &v, int nummer, bool antenne, const Statustekst &status)
{
    Unikonkoppeltabel t;
    const Statustekst s = status ? status : [](const QString &) {};
    t.uitkomst = lezen(v, nummer, antenne, s, t);
    v.sluiten();
    return koppeltabelGelezen(std::move(t));
}

// `tabel.uitkomst` is not looked at here, so the caller must pass a table that was read to its
// end. Every early return passes by koppelbatchSluiten, on which the all-or-nothing rule depends.
Unikonkoppelopslag unikonKoppelingenOpslaan(RecordStore &lid, RecordStore &hok, const Unikonkoppeltabel &tabel)
{
    Unikonkoppelopslag uit;
    QString s3 = tabel.s3;
    if (!s3.isEmpty() && s3.at(0) == QChar(0x81))
        s3.remove(0, 1);
    // Undoes the split of unikon::s3: positions 4-7 of "S30123405678" are 1234, positions 8-12 are
    // 05678, and the pattern brings both back to four digits, "12345678".
    uit.lidnr = values::Format(double(values::ValInt(unikon::deel(s3, 4, 7))), QStringLiteral("0000"))
        + values::Format(double(values::ValInt(unikon::deel(s3, 8, 12))), QStringLiteral("0000"));
    uit.naam = unikon::deel(s3, 13, 32).trimmed();
    StoreBatch batch;
    // A member already in the store keeps his own name, address and coordinates; the clock's
    // values serve only a new one.
    if (lidOntbreekt(lid, uit.lidnr)) {
        auto gps = [&s3](int van) {
            QString t = values::Format(values::Val(unikon::deel(s3, van, van + 6)) / 10, QStringLiteral("000000.0"));
            return t.replace(QLatin1Char(','), QLatin1Char('.'));
        };
        const QString drie = QStringLiteral("   ");
        lid.addNew();
        bool ok = lid.setField(QStringLiteral("NPO-lidnr"), uit.lidnr) && lid.setField(QStringLiteral("Naam"), uit.naam);
        for (const char *veld : {"Adres", "Postcode", "Woonplaats", "Telefoon", "Kombinatie", "Zone", "Naam/plaats"})
            ok = ok && lid.setField(QLatin1String(veld), drie);
        ok = ok && lid.setField(QStringLiteral("GPS-Noord"), gps(33)) && lid.setField(QStringLiteral("GPS-Oost"), gps(40));
        if (!ok || !lid.update())
            return koppelingGeweigerd(uit, koppelweigering(lid, QStringLiteral("Lid ") + uit.lidnr));
        uit.lidToegevoegd = true;
    }

    // Every ring of the member starts without chip: rings the clock no
    // longer lists end up uncoupled.
    hok.setIndex(QStringLiteral("Lid"));
    // The walk needs the index "Lid" and the changes need the Pkey index, so the keys are
    // collected first. The walk also counts on the member's rings lying together: it stops at the
    // first ring of another member.
    QStringList eigen;
    if (hok.seek(uit.lidnr) == 0)
        for (; !hok.eof() && hok.text(QStringLiteral("Lid")) == uit.lidnr; hok.moveNext())
            eigen << hok.text(QStringLiteral("Pkey"));
    hok.setIndex(kPkeyVeld);
    for (const QString &pkey : eigen) {
        if (hok.seek(pkey) != 0)
            continue;
        if (!hok.setField(QStringLiteral("Chipring"), QStringLiteral(" "))
            || !hok.setField(QStringLiteral("Systeem"), QStringLiteral(" ")) || !hok.update())
            return koppelingGeweigerd(uit, koppelweigering(hok, pkey));
    }

    for (const QString &r : tabel.records) {
        const unikon::Koppeling k = unikon::koppeling(r);
        if (k.ring <= 0)
            continue;
        if (!k.chip.isEmpty()) {
            hok.setIndex(QStringLiteral("Chipring"));
            // Each update takes the chip off one ring, so the next seek finds another holder until
            // none is left. This must precede the coupling below, which would otherwise lose its
            // chip again. The limit prevents an endless loop.
            for (int keer = 0; keer < 100000 && hok.seek(k.chip) == 0; ++keer)
                if (!hok.setField(QStringLiteral("Chipring"), QStringLiteral(" "))
                    || !hok.setField(QStringLiteral("Systeem"), QStringLiteral(" ")) || !hok.update())
                    return koppelingGeweigerd(uit, koppelweigering(hok, k.chip));
        }
        const QString ring = values::Format(double(k.ring), QStringLiteral("#0000000"));
        const QString pkey = ringkey(k.jaar, k.ring);
        // The index may still be "Chipring" from the step above. A ring not found starts as a new
        // row with its key.
        hok.setIndex(kPkeyVeld);
        if (!zoekHokring(hok, pkey)) {
            hok.addNew();
            (void)hok.setField(kPkeyVeld, pkey);
        }
        // No chip is stored as eight blanks, not as the zeros of the clock. `sleutel` is the
        // member number with the last three digits of the ring: 12345678 and 1234567 give
        // "12345678567".
        if (!hokringKoppelen(hok, {.jaar = values::Format(double(k.jaar), QStringLiteral("00")),
                                   .ringnummer = ring,
                                   .sexe = k.pop ? QStringLiteral("V") : QStringLiteral(" "),
                                   .land = k.land.trimmed(),
                                   .chip = k.chip.isEmpty() ? QString(8, QLatin1Char(' ')) : k.chip,
                                   .sleutel = uit.lidnr + ring.right(3),
                                   .lidnr = uit.lidnr,
                                   .systeem = QLatin1String(UnikonSysteem)}))
            return koppelingGeweigerd(uit, koppelweigering(hok, pkey));
        ++uit.ringen;
    }
    return koppelbatchSluiten(batch, uit);
}

namespace {

// One frame to the clock, judged: ACK (after at most one repeat on NAK), or
// through the antenna its answer frame.
Uitkomst zend(Verbinding &v, const Antenne *a, const QByteArray &payload)
{
    // An answer frame that leesFrame accepts counts as taken; what it holds is not examined.
    if (a) {
        v.wachten(10);
        if (!v.zendtekens(Adresframe{'3', a->adres, 0x80, "\x81" + payload}.bytes()))
            return Uitkomst::Verbroken;
        v.wachten(50);
        return leesFrame(v).uitkomst;
    }
    const QByteArray frame = commando(payload);
    for (int keer = 0; keer < 2; ++keer) {
        if (!v.zendtekens(frame))
            return Uitkomst::Verbroken;
        const Lezing l = v.leesteken();
        if (!l.ok())
            return l.uitkomst;
        if (l.tekst.at(0) == teken::ACK)
            return Uitkomst::Ok;
        // Only NAK earns a second try; a second NAK leaves the loop and ends as Fout.
        if (l.tekst.at(0) != teken::NAK)
            break;
    }
    return Uitkomst::Fout;
}

} // namespace

Uitkomst unikonKoppeltabelZenden(Verbinding &v, int nummer, bool antenne, const QList<QByteArray> &stamgegevens,
                                 const QList<QByteArray> &records, const Statustekst &status)
{
    const Statustekst s = status ? status : [](const QString &) {};
    Antenne a;
    Uitkomst u = Uitkomst::Ok;
    auto geweigerd = [&v](const QString &wat) {
        v.meld(wat + QStringLiteral(" is door de klok niet aangenomen; het zenden is gestopt."),
               QStringLiteral(" [ Gegevens sturen J/N ] "), Melding::Icoon::Kritiek);
    };
    if (antenne) {
        s(QStringLiteral("Bezig met testen communicatie!"));
        const Apparaatzoek z = zoekapparaat(v, nummer, QLatin1String(instelling::Unikon));
        if (z.uitkomst != Uitkomst::Ok)
            return z.uitkomst;
        a = {z.adres, z.frame1, z.frame2};
        (void)v.leesbuffer();
    } else if (!v.openen(nummer, QLatin1String(instelling::Unikon))) {
        v.timeoutMelden();
        return Uitkomst::Verbroken;
    }
    const Antenne *via = antenne ? &a : nullptr;
    int teller = 0;
    v.toon(0);
    s(QStringLiteral("Terugzetten zuordnungsflag!"));
    u = zend(v, via, "R");
    if (u == Uitkomst::Fout)
        geweigerd(QStringLiteral("Het terugzetten van de koppeltabel"));
    // The test of `u` in both loops keeps anything from being sent after a refusal. The messages
    // number by index, so the list must run S1, S2, S3.
    for (int i = 0; u == Uitkomst::Ok && i < stamgegevens.size(); ++i) {
        const QString naam = QStringLiteral("S%1").arg(i + 1);
        s(QStringLiteral("Stamgegevens ") + naam + QStringLiteral(" worden nu verstuurd!"));
        u = zend(v, via, stamgegevens[i]);
        if (u == Uitkomst::Fout) {
            geweigerd(QStringLiteral("Stamgegevens ") + naam);
            break;
        }
        if (u != Uitkomst::Ok)
            break;
        teller += int(stamgegevens[i].size()) + 5;
        v.toon(teller % 250);
        s(QStringLiteral("Stamgegevens ") + naam + QStringLiteral(" zijn verstuurd!"));
        if (i < 2)
            v.wachten(250);
    }
    // An empty payload from koppelrecord is not filtered here; the caller must leave such rings
    // out of `records`.
    for (int i = 0; u == Uitkomst::Ok && i < records.size(); ++i) {
        v.wachten(100);
        u = zend(v, via, records[i]);
        if (u == Uitkomst::Fout) {
            geweigerd(QStringLiteral("Duif nr.") + values::Str(double(i + 1)));
            break;
        }
        if (u != Uitkomst::Ok)
            break;
        teller += 30;
        v.toon(teller % 250);
        s(QStringLiteral("Gegevens van duifnr: ") + values::Str(double(i + 1)) + QStringLiteral(" zijn verstuurd!"));
    }
    (void)v.leesbuffer();
    v.sluiten();
    v.toon(0);
    return u;
}

} // namespace qor::clocks

namespace qor::clocks {

Koppelprint unikonKoppelprint(const Grid &t, const QString &lidnr, const QString &naam, const QDateTime &nu,
                              int regelsPerPagina)
{
    using namespace koppelkolom;
    Koppelprint p;
    const QString streep(53, QLatin1Char('='));
    // At least one line per page, because the remainder by zero below is undefined.
    const int perPagina = std::max(regelsPerPagina, 1);
    for (int r = 1; r < t.rows(); ++r) {
        if (t.textMatrix(r, Systeem).trimmed() != QLatin1String(UnikonSysteem))
            continue;
        if (p.aantal % perPagina == 0)
            p.paginas.append(koppelprintkop(lidnr, naam, nu));
        const QString chip = t.textMatrix(r, Chipring).trimmed();
        if (chip.size() == 8)
            ++p.gekoppeld;
        ++p.aantal;
        p.paginas.last() << koppelprintregel(t, r);
    }
    // A member without Unikon couplings still gets his heading: whose table
    // it is and when it was printed.
    if (p.paginas.isEmpty())
        p.paginas.append(koppelprintkop(lidnr, naam, nu));
    p.paginas.last() << streep << QStringLiteral("aantal duiven  in  klok: ") + values::Str(double(p.aantal))
                     << QStringLiteral("aantal duiven gekoppeld: ") + values::Str(double(p.gekoppeld));
    return p;
}

} // namespace qor::clocks
