#include "basketing/pigeonentry.h"

#include "basketing/poolentry.h"

#include "basketing/ladiesleague.h"
#include "basketing/participants.h"
#include "core/recordstore.h"
#include "core/records.h"
#include "basketing/tasktables.h"
#include "members/hokringen.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::duifinvoer {

namespace {

QString huidigStation(const Inkorftabellen &t, int r)
{
    return inkorfstation(t, r >= 1 && r < t.flexduif.rows() ? t.flexduif.textMatrix(r, Ver) : QString());
}

QString huidigLid(const Inkorftabellen &t)
{
    return t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
}

// Another pigeon of the race whose field `veld` holds `waarde`; its member
// number in `lid`. The record with key `eigen` (the row's own) does not count.
bool andereDuif(RecordStore &duif, const QString &veld, const QString &waarde, const QString &eigen, QString &lid)
{
    if (!duif.isOpen())
        return false;
    duif.setIndex(veld);
    if (duif.seek(waarde) != 0)
        return false;
    const QVariant gezocht = duif.field(veld);
    for (; !duif.eof() && duif.field(veld) == gezocht; duif.moveNext()) {
        if (duif.field(kPkeyVeld).toString().trimmed() != eigen) {
            lid = duif.text(QStringLiteral("Lid")).trimmed();
            return true;
        }
    }
    return false;
}

// The ring-table rows whose search number (column 0) is `zoeknr`.
QList<int> zoeknummerRijen(const Grid &flexhok, const QString &zoeknr)
{
    QList<int> rijen;
    for (int h = 1; h < flexhok.rows(); ++h)
        if (flexhok.textMatrix(h, 0).trimmed() == zoeknr)
            rijen << h;
    return rijen;
}

// A rubber band is a 16-bit field of the pigeon record.
constexpr qint64 kMaxBand = 32767;

// The next band number; empty when there is none within the field.
QString plusEen(const QString &band, int erbij)
{
    qint64 n = 0;
    if (!values::wholeNumber(band, 0, kMaxBand - erbij, &n))
        return QString();
    return QString::number(n + erbij);
}

void bandenVoorinvullen(Grid &fd, int r, int gummibanden)
{
    if (r < 2)
        return;
    const QString boven1 = fd.textMatrix(r - 1, Band1).trimmed();
    const QString boven2 = fd.textMatrix(r - 1, Band2).trimmed();
    if (boven1.isEmpty())
        return;
    switch (gummibanden) {
    case Gelijk:
        fd.setTextMatrix(r, Band1, plusEen(boven1, 1));
        fd.setTextMatrix(r, Band2, fd.textMatrix(r, Band1));
        break;
    case Opeenvolgend:
        fd.setTextMatrix(r, Band1, plusEen(boven1, 2));
        fd.setTextMatrix(r, Band2, plusEen(fd.textMatrix(r, Band1), 1));
        break;
    case Series:
        fd.setTextMatrix(r, Band1, plusEen(boven1, 1));
        if (!boven2.isEmpty())
            fd.setTextMatrix(r, Band2, plusEen(boven2, 1));
        break;
    default:
        fd.setTextMatrix(r, Band1, plusEen(boven1, 1));
        break;
    }
}

void ringInRij(Inkorftabellen &t, int r, int h)
{
    Grid &fd = t.flexduif;
    fd.setTextMatrix(r, Jaar, t.Flexhok.textMatrix(h, 1).trimmed());
    fd.setTextMatrix(r, Ring, t.Flexhok.textMatrix(h, 2).trimmed());
    // A ring stored from a race file's fill "0" has no sex, as its pigeon.
    const QString sexe = t.Flexhok.textMatrix(h, 3).trimmed();
    fd.setTextMatrix(r, Sexe, sexe == QLatin1String("0") ? QString() : sexe);
}

bool sleutelbaar(const QString &jaar, const QString &ring)
{
    // Ring 0 is no ring: no pigeon is stored under it.
    return !jaar.trimmed().isEmpty() && values::ValInt(ring) > 0;
}

} // namespace

int inleg(const Inkorftabellen &t)
{
    // The pigeons are the member's, whatever organisation he plays them in:
    // the largest Inleg of his sheet rows, not the first row's (a member who
    // plays only the second organisation has 0 there and could enter none).
    return int(poulestaatinvoer::grootsteInleg(t.flexpoul));
}

int laatsteInvoerkolom(const Inkorftabellen &t)
{
    int door = Ring;
    for (int c : {Ring, Sexe, Land, GetLL, Mandnr})
        if (!t.flexduif.colHidden(c))
            door = c;
    return door;
}

bool testvoetring(Inkorftabellen &t, Invoerstand &s, RecordStore &duif, int r, const Vragen &v)
{
    Grid &fd = t.flexduif;
    const QString jaar = fd.textMatrix(r, Jaar);
    const QString ring = fd.textMatrix(r, Ring);
    if (sleutelbaar(jaar, ring)) {
        const QString sleutel = ringkey(jaar, ring);
        fd.setTextMatrix(r, Ringkey, sleutel);
        if (const auto ander = andereDuifMetRing(duif, jaar, ring, fd.textMatrix(r, PKey))) {
            // One key, one pigeon of the race: a ring that another pigeon
            // already carries (of this member or another) is refused, never
            // stored beside it.
            if (v.melding)
                v.melding(QStringLiteral("Duif met ringnummer: ") + sleutel + QStringLiteral(" reeds ingevoerd!!\n\nLidnr: ")
                              + ander->lid,
                          QString(), true);
            return false;
        }
    }
    s.ringgetest = true;
    return true;
}

bool opslaan(Inkorftabellen &t, RecordStore &duif, RecordStore &hok, int r)
{
    Grid &fd = t.flexduif;
    if (!duif.isOpen() || r < 1 || r >= fd.rows())
        return false;
    // A row gets its record when it is first stored, filled in one write: a
    // row typed but never stored leaves nothing behind in the race.
    const QString eigen = fd.textMatrix(r, PKey).trimmed();
    const bool nieuw = eigen.isEmpty();
    duif.setIndex(kPkeyVeld);
    if (nieuw)
        duif.addNew();
    else if (duif.seek(eigen) != 0)
        return false;
    fd.setTextMatrix(r, Ver, huidigStation(t, r));
    // A stored pigeon stays the member's it was stored for: the member table's
    // cursor may stand on another member (a click there), and moving the
    // pigeon to him would put it under a sheet that does not pay for it.
    fd.setTextMatrix(r, Lid, nieuw ? huidigLid(t) : duif.text(QStringLiteral("Lid")));
    fd.setTextMatrix(r, Lidget, fd.textMatrix(r, Lid).trimmed()
                                    + values::Format(double(values::ValInt(fd.textMatrix(r, Get1))), QStringLiteral("0000")));
    const QString jaar = fd.textMatrix(r, Jaar);
    const QString ring = fd.textMatrix(r, Ring);
    // The key always follows the year and ring the row holds.
    fd.setTextMatrix(r, Ringkey, sleutelbaar(jaar, ring) ? ringkey(jaar, ring) : QString());
    // The league number is stored as a number: the cell shows the number
    // stored, not a text typed around it.
    fd.setTextMatrix(r, GetLL, QString::number(values::ValInt(fd.textMatrix(r, GetLL))));
    bool gelukt = true;
    for (int c = 1; c < Kolommen; ++c) {
        if (c == GetLL)
            gelukt = duif.setField(c, values::ValInt(fd.textMatrix(r, c))) && gelukt;
        else
            gelukt = duif.setField(c, fd.textMatrix(r, c)) && gelukt;
    }
    QString naam(20, QLatin1Char(' '));
    if (sleutelbaar(jaar, ring) && hok.isOpen()) {
        if (zoekHokring(hok, jaar, ring))
            naam = hok.text(QStringLiteral("Ladies-L"));
    }
    gelukt = duif.setField(QStringLiteral("Ladies-L naam"), naam) && gelukt;
    gelukt = duif.setField(QStringLiteral("Ingekorfd"), Clock::currentDateTime()) && gelukt;
    gelukt = duif.setField(QStringLiteral("Kontrole"), QString(12, QLatin1Char(' '))) && gelukt;
    if (nieuw)
        gelukt = duif.setField(QStringLiteral("vak"), 0) && gelukt;
    const QString sleutel = duif.field(kPkeyVeld).toString();
    if (!gelukt || !duif.update()) {
        duif.cancelUpdate();
        return false;
    }
    if (nieuw)
        fd.setTextMatrix(r, PKey, sleutel);
    return true;
}

int nieuweRij(Inkorftabellen &t, int rij)
{
    Grid &fd = t.flexduif;
    rij = std::clamp(rij, 1, fd.rows());
    fd.addItem(QString(), rij);
    fd.setTextMatrix(rij, Ver, huidigStation(t, -1));
    fd.setTextMatrix(rij, Lid, huidigLid(t));
    fd.setTextMatrix(rij, Get1, QString::number(rij));
    // Every pigeon carries its country, the participant's first and one
    // added with "Duif toevoegen" as much as the next row's.
    fd.setTextMatrix(rij, Land, QStringLiteral("NL"));
    fd.setTextMatrix(rij, GetLL, QStringLiteral("0"));
    return rij;
}

int ringrij(Inkorftabellen &t, int r, bool gekozen, const Vragen &v)
{
    Grid &fd = t.flexduif;
    if (r >= 1 && r < fd.rows() && (gekozen || fd.textMatrix(r, PKey).trimmed().isEmpty()))
        return r;
    for (int vrij = 1; vrij < fd.rows(); ++vrij)
        if (fd.textMatrix(vrij, PKey).trimmed().isEmpty())
            return vrij;
    if (inleg(t) > fd.rows() - 1)
        return nieuweRij(t, fd.rows());
    if (v.melding)
        v.melding(QStringLiteral("Alle ingezette duiven zijn ingevoerd!"), QStringLiteral("Duiven invoeren"), false);
    return -1;
}

Uitkomst ringOvernemen(Inkorftabellen &t, Invoerstand &s, RecordStore &duif, RecordStore &hok, int r, int h,
                       const Omgeving &o, const Vragen &v)
{
    if (r < 1 || r >= t.flexduif.rows() || h < 1 || h >= t.Flexhok.rows())
        return {};
    // A row beyond the sheet's stake takes no pigeon: without a stake the
    // pigeon table said so and gave the focus back to the sheet; without a
    // sheet in hand (a click elsewhere put it away) there is no stake at all.
    if (inleg(t) < r)
        return {};
    ringInRij(t, r, h);
    s.uithoklijst = true;
    s.ringgetest = false;
    t.flexduif.setCurrent(r, Ring);
    return bewerkt(t, s, duif, hok, r, Ring, o, v);
}

Uitkomst bewerkt(Inkorftabellen &t, Invoerstand &s, RecordStore &duif, RecordStore &hok, int r, int c,
                 const Omgeving &o, const Vragen &v)
{
    Uitkomst u;
    Grid &fd = t.flexduif;
    if (r < 1 || r >= fd.rows())
        return u;
    const QString eigen = fd.textMatrix(r, PKey).trimmed();
    auto melding = [&v](const QString &tekst, const QString &titel, bool kritiek) {
        if (v.melding)
            v.melding(tekst, titel, kritiek);
    };
    auto terug = [&u](int kolom) {
        u.terugInBewerking = true;
        u.terugKolom = kolom;
        return u;
    };

    // Rubber bands are numbers, unique in the race.
    if (c == Band1 || c == Band2) {
        const QString band = fd.textMatrix(r, c).trimmed();
        qint64 nummer = 0;
        if (!values::wholeNumber(band, 0, kMaxBand, &nummer)) {
            melding(QStringLiteral("Gummiband-nummer:  ") + band + QStringLiteral(" is geen nummer van 0 tot ")
                        + QString::number(kMaxBand),
                    QString(), true);
            return terug(c);
        }
    }
    // The store keeps "no band" as 0 (a pigeon read back from it shows 0 in a
    // band it never had), so 0 is no band here: it clashes with nothing.
    auto bandDubbel = [&](int kolom) {
        const QString band = fd.textMatrix(r, kolom).trimmed();
        QString lid;
        if (band.isEmpty() || values::ValInt(band) == 0
            || !andereDuif(duif, kolom == Band1 ? QStringLiteral("1e-band") : QStringLiteral("2e-band"), band, eigen,
                           lid))
            return false;
        melding(QStringLiteral("Duif met gummiband-nummer:  ") + band + QStringLiteral(" , reeds ingevoerd bij lidnr: ")
                    + lid,
                QString(), true);
        return true;
    };
    // A refusal ends the key: the band goes back into edit to be corrected.
    if ((c == Band1 || c == Band2) && bandDubbel(c))
        return terug(c);

    // A ring is a number above 0: a letter typed there would be stored as
    // ring 0, and ring 0 is no ring. Refused, it stays refused when another
    // cell of its row is edited: a stored row is stored again with each edit.
    auto ringFout = [&] {
        const QString getypt = fd.textMatrix(r, Ring).trimmed();
        // A stored pigeon keeps its ring: emptied, the row would be stored
        // again under no ring, a pigeon nobody can find or clock.
        if (getypt.isEmpty() && !eigen.isEmpty()) {
            melding(ringBlijftMelding(), QString(), true);
            return true;
        }
        if (!std::all_of(getypt.begin(), getypt.end(), [](QChar ch) { return ch.isDigit(); })) {
            melding(QStringLiteral("Ringnummer:  ") + getypt + QStringLiteral(" is geen nummer!"), QString(), true);
            return true;
        }
        if (!getypt.isEmpty() && values::ValInt(getypt) == 0) {
            melding(QStringLiteral("Ringnummer:  ") + getypt + QStringLiteral(" is geen ringnummer!"), QString(), true);
            return true;
        }
        // However it came into the row (pasted, taken from the loft rings,
        // stored before the cell was bounded), a ring its key cannot hold is
        // never stored under a cut key: that key is another ring's.
        if (ringTeLang(getypt)) {
            melding(ringTeLangMelding(getypt), QString(), true);
            return true;
        }
        return false;
    };
    // The ring completed from the last ring typed, before anything reads it.
    if (c == Ring && ringFout())
        return terug(Ring);
    if (c == Ring) {
        const QString ring = hokringen::vulRingAan(fd.textMatrix(r, Ring), o.laatstering ? *o.laatstering : QString());
        if (!ring.isEmpty()) {
            if (o.laatstering)
                *o.laatstering = ring;
            fd.setTextMatrix(r, Ring, values::Format(double(values::ValInt(ring)), QStringLiteral("###0000000")));
        }
        if (fd.textMatrix(r, Ring).startsWith(QStringLiteral("70")))
            ladiesRingGetypt(t, r);
    }

    bool ringGetoetst = false;   // the ring's key was checked by this edit
    if (c == Jaar && o.ringtabelGetoond) {
        s.uithoklijst = false;
        s.ringgetest = false;
        const QString zoeknr = fd.textMatrix(r, Jaar).trimmed();
        if (zoeknr.size() == 3) {
            const QList<int> rijen = zoeknummerRijen(t.Flexhok, zoeknr);
            if (rijen.isEmpty()) {
                melding(QStringLiteral("Duif met zoeknr: ") + zoeknr + QStringLiteral(" niet in hokringenbestand!!"),
                        QString(), false);
                return terug(Jaar);
            }
            t.Flexhok.setCurrent(rijen.first(), std::max(t.Flexhok.col(), 0));
            if (rijen.size() > 1) {
                melding(QStringLiteral("Ringnummer eindigend op: ") + zoeknr
                            + QStringLiteral(" komt vaker voor. Maak uw keuze!"),
                        QString(), true);
                u.ringkeuze = rijen.first();
                return u;
            }
            ringInRij(t, r, rijen.first());
            s.uithoklijst = true;
            ringGetoetst = true;
            if (!testvoetring(t, s, duif, r, v))
                return terug(Ring);
            s.laatstejaar = fd.textMatrix(r, Jaar);
            fd.setCurrent(r, Land);
            c = Land;
        }
    }

    // A one-figure year makes a key that names another year, a year with a
    // letter in it names none, and a ring without a year makes none: the row
    // is not stored with any of them, whichever cell was edited. A stored
    // pigeon keeps its year as it keeps its ring: emptied, it would be
    // stored again under no key.
    auto jaarFout = [&](bool leegTelt = false) {
        const QString jaar = fd.textMatrix(r, Jaar).trimmed();
        const bool cijfers = std::all_of(jaar.begin(), jaar.end(), [](QChar ch) { return ch.isDigit(); });
        const bool goed =
            jaar.isEmpty() ? !leegTelt && eigen.isEmpty() : cijfers && jaar.size() >= 2 && jaar.size() <= 4;
        if (goed)
            return false;
        if (o.ringtabelGetoond)
            melding(QStringLiteral("jaartal vaste voetring moet uit twee posities bestaan!!"),
                    QStringLiteral(" [jaartal niet juist] "), false);
        else
            melding(QStringLiteral("Jaartal vaste voetring moet uit twee posities bestaan!!"),
                    QStringLiteral(" [ Jaartal niet juist ] "), false);
        return true;
    };

    if (c == Jaar) {
        if (fd.textMatrix(r, Jaar).trimmed().isEmpty())
            fd.setTextMatrix(r, Jaar, s.laatstejaar);
        if (jaarFout())
            return terug(Jaar);
        s.laatstejaar = fd.textMatrix(r, Jaar).trimmed();
        // A year changed under a typed ring changes the ring's key.
        ringGetoetst = true;
        if (!fd.textMatrix(r, Ring).trimmed().isEmpty() && !testvoetring(t, s, duif, r, v))
            return terug(Jaar);
    }

    if (c == Ring) {
        // A ring typed where the year was passed by takes the last year typed,
        // as an empty year cell does: without one the row could not be stored.
        if (fd.textMatrix(r, Jaar).trimmed().isEmpty())
            fd.setTextMatrix(r, Jaar, s.laatstejaar);
        if (jaarFout(true))
            return terug(Jaar);
        ringGetoetst = true;
        if (!testvoetring(t, s, duif, r, v))
            return terug(Ring);
        fd.setCurrent(r, Chipring);
        c = Chipring;
    }

    if (c == Sexe || c == Land)
        fd.setTextMatrix(r, c, fd.textMatrix(r, c).toUpper());
    if (c == Mandnr && !fd.colHidden(Mandnr) && values::Val(fd.textMatrix(r, Mandnr)) > 0)
        s.laatstemand = fd.textMatrix(r, Mandnr).trimmed();
    if (r == 1) {
        if (o.gummibanden == Gelijk)
            fd.setTextMatrix(r, Band2, fd.textMatrix(r, Band1));
        else if (o.gummibanden == Opeenvolgend && !fd.textMatrix(r, Band1).trimmed().isEmpty())
            fd.setTextMatrix(r, Band2, plusEen(fd.textMatrix(r, Band1), 1));
    }

    if (c != Jaar && c != Ring && jaarFout())
        return terug(Jaar);
    if (c != Ring && ringFout())
        return terug(Ring);
    // A refused band stays refused when another cell of its row is edited:
    // the row is stored only once its bands are its own.
    for (int b : {Band1, Band2})
        if (b != c && bandDubbel(b))
            return terug(b);
    // A refused ring stays refused when another cell of its row is edited:
    // the row is stored only with a key no other pigeon of the race has.
    if (!ringGetoetst && sleutelbaar(fd.textMatrix(r, Jaar), fd.textMatrix(r, Ring)) && !testvoetring(t, s, duif, r, v))
        return terug(Ring);
    // A row becomes a pigeon of the race once its ring is known; what is
    // typed before stays in the row and is stored with the ring.
    if (!fd.textMatrix(r, PKey).trimmed().isEmpty() || sleutelbaar(fd.textMatrix(r, Jaar), fd.textMatrix(r, Ring))) {
        // The sheet that pays for the pigeon reaches the store first.
        const bool nieuw = fd.textMatrix(r, PKey).trimmed().isEmpty();
        if (o.dekken && !o.dekken(poulestaatinvoer::ingekorfdeDuiven(fd) + (nieuw ? 1 : 0)))
            return u;
        u.opgeslagen = opslaan(t, duif, hok, r);
        if (!u.opgeslagen) {
            // The row stays as typed; nothing moves on until it is stored.
            if (v.melding)
                v.melding(QStringLiteral("De duif in rij %1 is niet opgeslagen.\n").arg(r) + duif.lastError(),
                          QStringLiteral("Duiven invoeren"), true);
            return u;
        }
    }

    // The next row.
    if (!fd.textMatrix(r, Chipring).trimmed().isEmpty() || fd.rows() <= 1)
        return u;
    const int aantal = inleg(t);
    const int kolom = fd.col();
    if (r < aantal && kolom >= s.door) {
        if (r == fd.rows() - 1) {
            const int n = nieuweRij(t, r + 1);
            fd.setTextMatrix(n, Mandnr, s.laatstemand);
            s.ringgetest = false;
            s.uithoklijst = false;
            bandenVoorinvullen(fd, n, o.gummibanden);
            fd.setCurrent(n, Band1);
            u.nieuweRij = true;
        } else {
            fd.setCurrent(r + 1, Band1);
        }
    } else if (r >= aantal && kolom == s.door) {
        u.alleenLezen = true;
    } else if (r <= aantal && kolom == s.door - 1 && s.uithoklijst) {
        fd.setCurrent(r, s.door);
    }
    return u;
}

bool hernummeren(Inkorftabellen &t, RecordStore &duif)
{
    Grid &fd = t.flexduif;
    if (!duif.isOpen())
        return true;
    duif.setIndex(kPkeyVeld);
    for (int r = 1; r < fd.rows(); ++r) {
        fd.setTextMatrix(r, Get1, QString::number(r));
        if (duif.seek(fd.textMatrix(r, PKey).trimmed()) != 0)
            continue;
        fd.setTextMatrix(r, Lidget, fd.textMatrix(r, Lid).trimmed() + values::Format(double(r), QStringLiteral("0000")));
        for (int c = duifveld("Ver"); c <= duifveld("Zone"); ++c)
            duif.setField(c, fd.textMatrix(r, c));
        duif.setField(Lidget, fd.textMatrix(r, Lidget));
        if (!duif.update())
            return false;
    }
    return true;
}

namespace {

void opslagfoutMelden(const RecordStore &duif, const Vragen &v)
{
    if (v.melding)
        v.melding(QStringLiteral("De volgorde van de duiven is niet opgeslagen.\n") + duif.lastError(),
                  QStringLiteral("Duiven invoeren"), true);
}

} // namespace

namespace {

bool beveiligdMelden(const Inkorftabellen &t, bool basketingCentre, const Vragen &v)
{
    const Grid &fp = t.flexpoul;
    if (!basketingCentre || fp.row() < 1 || values::ValInt(fp.textMatrix(fp.row(), poulestaat::Status)) <= 0)
        return false;
    if (v.melding)
        v.melding(QStringLiteral("Er is al een UDP-bestand gemaakt, records mogen niet meer worden gewijzigd!"),
                  QStringLiteral("Beveiliging UDP-bestanden"), true);
    return true;
}

} // namespace

int toevoegen(Inkorftabellen &t, RecordStore &duif, bool basketingCentre, const Vragen &v)
{
    if (beveiligdMelden(t, basketingCentre, v))
        return -1;
    Grid &fd = t.flexduif;
    if (inleg(t) <= fd.rows() - 1) {
        if (v.melding)
            v.melding(QStringLiteral("Alle ingezette duiven zijn ingevoerd!"), QStringLiteral("Duiven invoeren"), false);
        return -1;
    }
    int p = std::clamp(fd.row(), 0, fd.rows() - 1);
    for (int r = fd.rows() - 1; r >= 1; --r) {
        if (!fd.textMatrix(r, Chipring).trimmed().isEmpty()) {
            p = r;
            break;
        }
    }
    const int n = nieuweRij(t, p + 1);
    if (!hernummeren(t, duif))
        opslagfoutMelden(duif, v);
    fd.setCurrent(n, Band1);
    return n;
}

bool verwijderen(Inkorftabellen &t, RecordStore &duif, bool basketingCentre, const Vragen &v)
{
    if (beveiligdMelden(t, basketingCentre, v))
        return false;
    Grid &fd = t.flexduif;
    const int r = fd.row();
    if (r < 1 || r >= fd.rows() || !duif.isOpen())
        return false;
    const QString eigen = fd.textMatrix(r, PKey).trimmed();
    if (!eigen.isEmpty()) {
        duif.setIndex(kPkeyVeld);
        if (duif.seek(eigen) != 0)
            return false;
        if (!duif.deleteRecord()) {
            if (v.melding)
                v.melding(QStringLiteral("De duif in rij %1 is niet verwijderd.\n").arg(r) + duif.lastError(),
                          QStringLiteral("Duiven invoeren"), true);
            return false;
        }
    }
    fd.removeItem(r);
    if (!hernummeren(t, duif))
        opslagfoutMelden(duif, v);
    if (fd.rows() > 1)
        fd.setCurrent(fd.rows() - 1, Band1);
    return true;
}

} // namespace qor::duifinvoer
