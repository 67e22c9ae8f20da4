/*
 * Turns the loft-ring store into a file of sealed, fixed-column lines and brings such a file back
 * into a store. Writing builds each line from the current record, gathers the bytes in memory and
 * saves them in one go. Reading has two stages: lees decodes and checks the lines into an Inlezing
 * without touching a store, and importeer writes that result inside one StoreBatch, pigeons first
 * and names after them. importeerOpnieuw wraps the same import so that the old rings go only when
 * the new ones are in. The clean-up gathers keys and leaves the deleting to its caller.
 */
#include "exchange/whokbestand.h"

#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "exchange/racefilerecords.h"
#include "exchange/udpline.h"
#include "members/hokringen.h"
#include "platform/safefile.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace qor::whok {

namespace {

using values::Format;
using values::padLeft;
using values::padRight;

QString t(const RecordStore &hok, const char *veld)
{
    return hok.text(QString::fromLatin1(veld));
}

// "Jaar-Ringnummer" of an "807" line, in either form, as the store's key.
QString ladiesSleutel(const QString &tekst)
{
    const QString k = tekst.trimmed();
    const qsizetype streep = k.indexOf(QLatin1Char('-'));
    // indexOf gives -1 without a hyphen, so the first test refuses both a missing hyphen and an
    // empty year; the second refuses an empty ring number. "24-1234567" is split into "24" and
    // "1234567".
    if (streep <= 0 || streep == k.size() - 1)
        return QString();
    return ringkey(k.left(streep), k.mid(streep + 1));
}

// The vaccination date of a "407" line (positions 149-154, ddmmyy from 2000 on);
// invalid for blanks or a date that does not exist.
QDate entdatum(const QString &regel, int *dag)
{
    // The day is taken before any check, so it can be above 0 while the date is invalid: "310224"
    // gives day 31 and no date. The import of vaccinated pigeons looks at this day, not at the
    // date.
    const QString tekst = regel.mid(148, 6);
    *dag = int(values::Val(tekst.mid(0, 2)));
    if (tekst.trimmed().size() != 6)
        return QDate();
    for (QChar c : tekst)
        if (!c.isDigit())
            return QDate();
    return QDate(2000 + tekst.mid(4, 2).toInt(), tekst.mid(2, 2).toInt(), tekst.mid(0, 2).toInt());
}

// The first of `velden` of the current ring that holds a control character
// (the file would carry a blank in its place), empty when none does.
QString veldMetStuurteken(const RecordStore &hok, std::initializer_list<const char *> velden)
{
    for (const char *veld : velden)
        if (codec::firstControl(t(hok, veld)) >= 0)
            return QString::fromLatin1(veld);
    return QString();
}

// A stretch of columns to check. kolom counts from 1, like the positions given to zet, so 1 is
// subtracted before the part is taken; naam is the word the refusal message uses.
struct Veld {
    int kolom, breedte;
    const char *naam;
};

// The first field of a line that holds a control character, empty when none.
QString veldMetStuurteken(const QString &regel, std::initializer_list<Veld> velden)
{
    for (const Veld &v : velden)
        if (codec::firstControl(QStringView(regel).mid(v.kolom - 1, v.breedte)) >= 0)
            return QString::fromLatin1(v.naam);
    return QString();
}

// A line as a message shows it: control characters as "?".
QString getoond(QString tekst)
{
    for (QChar &c : tekst)
        if (codec::isControl(c))
            c = u'?';
    return tekst;
}

bool regelGoed(const QString &regel)
{
    QString r = regel;
    // Starting at 1 makes a line good only when the check itself puts fout at 0. A line no longer
    // than the check code carries no content and is refused as well.
    qint16 fout = 1;
    udp::lijncontrolecode(r, 1, fout);
    return fout == 0 && regel.size() > udp::kControlecodeLengte;
}

// A line's text. The line's own check code decides between the two ways a
// file can reach us: the way it says first, the other only when the check
// code holds for that one alone. A Windows-1252 name whose bytes happen to be
// valid UTF-8 ("Ã©") stays what it was.
QString regeltekst(const QByteArray &bytes, bool utf8Eerst)
{
    const QString cp1252 = codec::fromCp1252(bytes);
    const std::optional<QString> utf8 = codec::fromUtf8Strict(bytes);
    if (!utf8 || *utf8 == cp1252)
        return cp1252;
    const QString &eerst = utf8Eerst ? *utf8 : cp1252;
    const QString &anders = utf8Eerst ? cp1252 : *utf8;
    // If both readings hold or both fail, the preferred one wins. When both fail, the caller's own
    // regelGoed test then refuses the line.
    return regelGoed(eerst) || !regelGoed(anders) ? eerst : anders;
}

} // namespace

QString bestandsnaam(const QString &inkorflokaal)
{
    const QString club = inkorflokaal.left(4).trimmed();
    if (!paths::isSafeFileNamePart(club))
        return QString();
    return QStringLiteral("Whok") + club + QStringLiteral(".UDP");
}

QString duifregel(const RecordStore &hok)
{
    const QString lid = t(hok, "Lid");
    // Positions given to zet count from 1, while lees takes the same fields with mid, which counts
    // from 0: position 21 here is mid(20, 2) there. A field that moves has to move in both places,
    // and in the column lists that are checked for control characters.
    udp::UdpRegel r(QString::fromUtf16(udp::kDuifCode), kDuifLengte, QLatin1Char(' '));
    r.zet(4, 4, lid.left(4));
    r.zet(8, 8, lid);
    r.zet(16, 1, t(hok, "M/V"));
    r.zet(17, 3, padRight(t(hok, "Land").trimmed(), 3));
    r.zet(21, 2, padRight(hokringJaar(hok), 2));
    r.zet(23, 10, padRight(t(hok, "Ringnummer"), 10));
    const QString chip = t(hok, "Chipring").trimmed();
    if (!chip.isEmpty())
        r.zet(80, 8, padLeft(chip, 8));
    // The line has room for two year digits and the reader adds 2000, so a date in 2000 or earlier
    // is left out. 5 March 2024 is written as "050324".
    const QDate d = hok.field(QStringLiteral("Datum-vaccin")).toDate();
    if (d.isValid() && d.year() > 2000)
        r.zet(149, 6, Format(d, QStringLiteral("ddmm")) + Format(d.year() - 2000, QStringLiteral("00")));
    return r.verzegeld();
}

QString ladiesregel(const RecordStore &hok)
{
    const QString naam = t(hok, "Ladies-L").trimmed();
    if (naam.size() <= 3)
        return QString();
    const QString lid = t(hok, "Lid");
    udp::UdpRegel r(QString::fromUtf16(udp::kLadiesCode), kLadiesLengte, QLatin1Char(' '));
    r.zet(4, 4, lid.left(4));
    r.zet(8, 8, lid);
    // The key as the store holds it, so that the reader finds the pigeon
    // again also for the years 00 to 09.
    r.zet(20, 12, padRight(ringkey(hokringJaar(hok), t(hok, "Ringnummer")), 12));
    r.zet(32, 20, padRight(t(hok, "Ladies-L"), 20));
    return r.verzegeld();
}

ExportResultaat exporteer(RecordStore &hok, const QString &pad)
{
    ExportResultaat res;
    QByteArray bytes;
    hok.setIndex(QStringLiteral("Pkey"));
    const QString marker = QString::fromUtf16(hokringen::kMarkerSleutel);
    // A field with a control character would reach the other station as
    // another text (a chip ring as another chip): that ring is left out and
    // named, never written changed.
    const auto overslaan = [&res, &hok](const QString &veld) {
        res.overgeslagen.append(getoond(hok.text(QStringLiteral("Pkey")).trimmed()) + QStringLiteral(": ") + veld);
    };
    for (hok.moveFirst(); !hok.eof(); hok.moveNext()) {
        if (hok.text(QStringLiteral("Pkey")) == marker)
            continue;   // says the keys are converted; it is no pigeon
        if (const QString veld = veldMetStuurteken(hok, {"Lid", "Land", "Jaar", "Ringnummer", "Chipring"});
            !veld.isEmpty()) {
            overslaan(veld);
            continue;
        }
        bytes += udp::udpregelbytes(duifregel(hok));
        ++res.duiven;
    }
    for (hok.moveFirst(); !hok.eof(); hok.moveNext()) {
        const QString regel = ladiesregel(hok);
        if (regel.isEmpty())
            continue;
        // The name line is judged by its own fields. A ring whose Ladies-L alone holds a control
        // character already has its pigeon line from the first pass and loses just the name. One
        // with such a character in Lid can be listed in both passes, so overgeslagen is no count
        // of rings.
        if (const QString veld = veldMetStuurteken(hok, {"Lid", "Jaar", "Ringnummer", "Ladies-L"}); !veld.isEmpty()) {
            overslaan(veld);
            continue;
        }
        bytes += udp::udpregelbytes(regel);
        ++res.namen;
    }
    if (!saveFile(pad, bytes, &res.fout))
        return res;
    res.gelukt = true;
    return res;
}

Inlezing lees(const QByteArray &bestand)
{
    Inlezing in;
    const bool utf8 = codec::hasUtf8Bom(bestand);
    auto alleenCijfers = [](const QString &t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // The three bytes of the byte-order mark are cut off first; otherwise the first line would not
    // begin with its line code and would be passed over.
    for (const QByteArray &bytes : udp::udpregels(utf8 ? bestand.mid(3) : bestand)) {
        // Lines of other kinds are counted too, so the number in a message is the place among all
        // lines, not among the pigeons.
        ++in.regels;
        const bool duif = bytes.startsWith(udp::kFamilieDuif);
        const bool ladies = bytes.startsWith(udp::kFamilieLadies);
        if (!duif && !ladies)
            continue;
        const QString regel = regeltekst(bytes, utf8);
        const QString melding = QStringLiteral("regel %1: %2").arg(in.regels).arg(getoond(regel.left(32).trimmed()));
        const auto ongeldig = [&in, &melding](const QString &waarom) {
            in.ongeldigeRegels.append(melding + QStringLiteral(" (") + waarom + QLatin1Char(')'));
            qWarning().noquote() << "Hokringenbestand:" << waarom << melding;
        };
        if (!regelGoed(regel)) {
            in.afgekeurdeRegels.append(melding);
            qWarning().noquote() << "Hokringenbestand: controlecode onjuist," << melding;
            continue;
        }
        if (duif) {
            const QString jaarTekst = regel.mid(20, 2).trimmed();
            const QString ringTekst = regel.mid(22, 10).trimmed();
            if (jaarTekst.isEmpty() && ringTekst.isEmpty())
                continue;   // the register's marker: no pigeon
            // An empty text does not count as digits either, so a line with just one of the two
            // filled in is refused here. The comparison is with '0' to '9' because QChar::isDigit
            // also accepts digits of other scripts.
            if (!alleenCijfers(jaarTekst) || !alleenCijfers(ringTekst)) {
                ongeldig(QStringLiteral("ongeldig jaar of ringnummer"));
                continue;
            }
            if (const QString veld = veldMetStuurteken(regel, {{8, 8, "lidnummer"}, {17, 4, "land"}, {80, 8, "chipring"}});
                !veld.isEmpty()) {
                ongeldig(QStringLiteral("stuurteken in ") + veld);
                continue;
            }
            Inlezing::Duif d;
            d.regel = in.regels;
            // The member number keeps its blanks here: importeer trims it to compare and to store,
            // but gives it untrimmed to hokringen::sleutel.
            d.lid = regel.mid(7, 8);
            d.sexe = regel.mid(15, 1);
            // "X", a control character and the race files' fill "0" are no sex.
            if (d.sexe.isEmpty() || d.sexe == QLatin1String("X") || d.sexe.at(0).unicode() < 32)
                d.sexe = QStringLiteral(" ");
            d.sexe = racefile::sexeUitUdp(d.sexe);
            d.land = regel.mid(16, 4).left(3);
            // Year and ring are brought to one form before the key is made, so that leading zeros
            // make no difference: year "4" becomes "04" and ring "12345" becomes "0012345".
            d.jaar = Format(values::Val(jaarTekst), QStringLiteral("00"));
            d.ring = Format(values::Val(ringTekst), QStringLiteral("###0000000"));
            d.chip = regel.mid(79, 8).trimmed();
            d.datum = entdatum(regel, &d.dag);
            d.key = ringkey(d.jaar, d.ring);
            in.duiven.append(d);
        } else {
            const QString naam = regel.mid(31, 20);
            // "00:00:00" at the start of the name columns is treated like a blank name. The
            // writer's minimum of four characters is not applied here.
            if (naam.trimmed().isEmpty() || regel.mid(31, 8) == QLatin1String("00:00:00"))
                continue;
            if (const QString veld = veldMetStuurteken(regel, {{20, 12, "ringsleutel"}, {32, 20, "Ladies-L naam"}});
                !veld.isEmpty()) {
                ongeldig(QStringLiteral("stuurteken in ") + veld);
                continue;
            }
            const QString key = ladiesSleutel(regel.mid(19, 12));
            if (key.isEmpty())
                continue;
            in.namen.append({key, naam});
        }
    }
    return in;
}

ImportResultaat importeer(RecordStore &hok, const Inlezing &in, const ImportKeuze &keuze, const QDate &vandaag)
{
    StoreBatch batch;   // bulk work: one commit at the end
    ImportResultaat res;
    // The first refused write stops the import; the batch is then rolled back.
    const auto mislukt = [&res, &hok] {
        res.fout = hok.lastError();
        res.toegevoegd = res.bijgewerkt = res.namen = 0;
        return res;
    };
    res.regels = in.regels;
    res.ringen = int(in.duiven.size());
    res.afgekeurd = int(in.afgekeurdeRegels.size());
    res.afgekeurdeRegels = in.afgekeurdeRegels;
    res.ongeldigeRegels = in.ongeldigeRegels;
    // Any number outside 1 to 3 becomes 3. lidnr counts for 3 alone; if it is blank then, no ring
    // is added, but rings already in the store are still updated, whoever their member is.
    const int soort = (keuze.soort >= 1 && keuze.soort <= 3) ? keuze.soort : 3;
    const QString gekozenLid = soort == 3 ? keuze.lidnr.trimmed() : QString();
    for (const Inlezing::Duif &d : in.duiven) {
        const bool bestaat = zoekHokring(hok, d.jaar, d.ring);
        if (bestaat) {
            const QString land = hok.text(QStringLiteral("Land")).trimmed();
            // A blank country on either side gives no conflict and case does not matter: "nl" and
            // "NL" are one ring, "NL" and "BE" are two.
            if (!land.isEmpty() && !d.land.trimmed().isEmpty() && land.compare(d.land.trimmed(), Qt::CaseInsensitive) != 0) {
                res.dubbeleRingen.append(QStringLiteral("regel %1: %2 %3 van lid %4; in het bestand staat %5 %3 van lid %6")
                                             .arg(d.regel)
                                             .arg(d.land.trimmed(), d.key, d.lid.trimmed(), land,
                                                  hok.text(QStringLiteral("Lid")).trimmed()));
                continue;
            }
        }
        // The choice limits new rings; a ring already stored can still be updated under choice 1
        // without a vaccination day.
        if (!bestaat) {
            const bool nieuw = (soort == 1 && d.dag > 0) || soort == 2 || (soort == 3 && !gekozenLid.isEmpty());
            if (!nieuw)
                continue;
        }
        if (!gekozenLid.isEmpty() && d.lid.trimmed() != gekozenLid)
            continue;   // not this member's pigeon: nothing is written
        if (!bestaat) {
            hok.addNew();
            hok.setField(kPkeyVeld, d.key);
        }
        hok.setField(QStringLiteral("Jaar"), d.jaar);
        hok.setField(QStringLiteral("Ringnummer"), d.ring);
        hok.setField(QStringLiteral("M/V"), d.sexe);
        hok.setField(QStringLiteral("Land"), d.land);
        // The file replaces what was stored, blanks included: an empty chip field in the line
        // clears the stored chip ring.
        hok.setField(QStringLiteral("Chipring"), d.chip);
        hok.setField(QStringLiteral("Sleutel"), hokringen::sleutel(d.lid, d.ring));
        hok.setField(QStringLiteral("Lid"), d.lid.trimmed());
        hok.setField(QStringLiteral("Systeem"), QString());
        // The old name is emptied here and comes back only if the file has a name line for this
        // ring.
        hok.setField(QStringLiteral("Ladies-L"), QString());
        // Without a valid date both vaccination fields are left alone, so an update keeps the date
        // stored earlier.
        if (d.datum.isValid()) {
            if (vandaag.daysTo(d.datum) < 400) {
                hok.setField(QStringLiteral("Datum-vaccin"), d.datum);
                hok.setField(QStringLiteral("Vaccin"), 1);
            } else {
                hok.setField(QStringLiteral("Datum-vaccin"), QVariant());
                hok.setField(QStringLiteral("Vaccin"), 0);
            }
        }
        if (!hok.update())
            return mislukt();
        ++(bestaat ? res.bijgewerkt : res.toegevoegd);
    }
    // Names come after the pigeons, so that a ring added above can be found and a name emptied
    // above is filled last. A name for a ring the store does not hold is passed over.
    for (const Inlezing::Naam &n : in.namen) {
        if (!zoekHokring(hok, n.key))
            continue;
        hok.setField(QStringLiteral("Ladies-L"), n.naam);
        if (!hok.update())
            return mislukt();
        ++res.namen;
    }
    if (!batch.commit()) {
        // Called to put the counts back to zero. It also sets fout from the store, so the batch's
        // own error has to be filled in after it.
        mislukt();
        res.fout = batch.error();
    }
    return res;
}

ImportResultaat importeer(RecordStore &hok, const QByteArray &bestand, const ImportKeuze &keuze,
                          const QDate &vandaag)
{
    return importeer(hok, lees(bestand), keuze, vandaag);
}

ImportResultaat importeerOpnieuw(const Inlezing &inlezing, const ImportKeuze &keuze, const QDate &vandaag)
{
    RecordStore &hok = shared().hok;
    const auto mislukt = [](ImportResultaat res, const QString &fout) {
        res.fout = fout;
        res.toegevoegd = res.bijgewerkt = res.namen = 0;
        return res;
    };
    if (hok.isOpen() && hok.fieldCount() >= kHokringVelden) {
        // The old rings go in the same commit as the new ones.
        StoreBatch batch;
        if (!hok.deleteAll())
            return mislukt({}, hok.lastError());
        ImportResultaat res = importeer(hok, inlezing, keuze, vandaag);
        if (!res.fout.isEmpty())
            return res;   // the batch is dropped: the old rings stay
        if (!batch.commit())
            return mislukt(res, batch.error());
        return res;
    }
    // Another layout: the new store is made whole beside the old one first.
    const QString nieuw = hokringenPad() + QStringLiteral("_nieuw");
    if (!RecordStore::removeFiles(nieuw))
        return mislukt({}, nieuw + QStringLiteral(": kan niet worden verwijderd"));
    ImportResultaat res;
    {
        RecordStore n;
        if (!createStore(n, nieuw, HokringRecord()))
            return mislukt({}, nieuw + QStringLiteral(": ") + n.lastError());
        res = importeer(n, inlezing, keuze, vandaag);
        // The new store has to be closed before its files change place. An error on closing counts
        // when the import itself succeeded, so that the first error is the one shown.
        if (!n.close() && res.fout.isEmpty())
            res = mislukt(res, n.lastError());
    }
    if (!res.fout.isEmpty()) {
        (void)RecordStore::removeFiles(nieuw);   // what is left of it is never used
        return res;
    }
    // The swap is not tried unless the old store closes. Reopening follows in either case, because
    // hok was closed for the swap; after a failure the new file is kept and named in the message.
    const bool gewisseld = hok.close() && vervangStore(nieuw, hokringenPad());
    openbasisbestanden();
    if (!gewisseld)
        return mislukt(res, hokringenPad() + QStringLiteral(": kan niet worden vervangen; het nieuwe bestand staat in ")
                                + nieuw);
    return res;
}

Opschoning opschoonKandidaten(RecordStore &hok, RecordStore &lid, const QString &verenigingen, int jaar)
{
    Opschoning o;
    const QString marker = QString::fromUtf16(hokringen::kMarkerSleutel);
    // The limit is compared with the two year digits of the key: for 2025 it is 13, so key year 12
    // goes and 13 stays.
    const int grens = jaar - 2012;
    hok.setIndex(QStringLiteral("Pkey"));
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    for (hok.moveFirst(); !hok.eof(); hok.moveNext()) {
        const QString key = hok.text(QStringLiteral("Pkey"));
        const QString eigenaar = hok.text(QStringLiteral("Lid")).trimmed();
        bool weg = values::Val(key.left(2)) < grens;
        // A pigeon goes for its club only when its owner is found in the member store; with that
        // store closed, a blank owner or an unknown number, it stays. The club is looked for as
        // four characters anywhere in verenigingen.
        if (!weg && lid.isOpen() && !eigenaar.isEmpty() && lid.seek(eigenaar) == 0)
            weg = !verenigingen.contains(eigenaar.left(4));
        if (!weg)
            continue;
        o.sleutels.append(key);
        // With the marker in one list and not in the other, the two can differ in length and must
        // not be matched by index.
        if (key != marker)
            o.omschrijving.append(key + QStringLiteral("  ") + eigenaar);
    }
    return o;
}

} // namespace qor::whok
