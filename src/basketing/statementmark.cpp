/*
 * Boils a member's records down to a short text that can be compared later. `regels` turns the
 * records into normalised, sorted lines and `digest` hashes them; `merkSchrijven` puts the result
 * on his sheets and `merken` reads it back. Each check computes the digest anew and holds it
 * against his marks. The functions walk the caller's own stores and may move their current record,
 * so a caller in the middle of a walk can lose its place.
 */
#include "basketing/statementmark.h"

#include "basketing/basketingcycle.h"
#include "core/recordstore.h"
#include "core/storebatch.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace qor {

namespace {

// Neither field is in the field lists below, so writing a mark does not change the digest it
// holds.
const QString kInkorfveld = QStringLiteral("Inkorfstaat");
const QString kAankomstveld = QStringLiteral("Aankomststaat");

// A field as the digest reads it: a number without its leading zeros or
// blanks, so that a ring stored "0001232503" by one window and "1232503" by
// another is the same ring; any other text trimmed.
QString waarde(const RecordStore &store, const QString &veld)
{
    // "0007" and "7" both become "7"; "1.50", an empty field and digits beyond the 64-bit range
    // stay text. An empty field therefore differs from one that holds 0.
    const QString tekst = store.field(veld).toString().trimmed();
    bool getal = false;
    const qlonglong n = tekst.toLongLong(&getal);
    return getal ? QString::number(n) : tekst;
}

QString regel(const RecordStore &store, std::initializer_list<const char *> velden)
{
    QStringList delen;
    for (const char *veld : velden)
        delen << waarde(store, QString::fromLatin1(veld));
    // The separator keeps the fields apart: without it "1","23" and "12","3" would give the same
    // line.
    return delen.join(QChar(0x1f));
}

// The records of the member in `store` (index "Lid"), each as one line of
// `velden`, sorted: the digest does not depend on the order of the store.
QStringList regels(RecordStore &store, const QString &lid, std::initializer_list<const char *> velden)
{
    QStringList uit;
    if (!store.isOpen() || lid.isEmpty())
        return uit;
    elkRecordVanLid(store, lid, [&] {
        uit << regel(store, velden);
        return true;
    });
    uit.sort();
    return uit;
}

QString digest(const QStringList &delen)
{
    // Sixteen hex digits are the first 64 bits of the hash. An empty list is hashed too, so a
    // digest is never empty and cannot pass for a missing mark.
    return QString::fromLatin1(
        QCryptographicHash::hash(delen.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The marks on the member's sheets in field `veld`, one per sheet (empty
// for a sheet without one).
QStringList merken(RecordStore &vspoule, const QString &lid, const QString &veld)
{
    QStringList uit;
    if (!vspoule.isOpen() || lid.isEmpty())
        return uit;
    elkRecordVanLid(vspoule, lid, [&] {
        uit << vspoule.text(veld).trimmed();
        return true;
    });
    return uit;
}

bool heeftMerk(const QStringList &m)
{
    return std::any_of(m.begin(), m.end(), [](const QString &s) { return !s.isEmpty(); });
}

bool allemaal(const QStringList &m, const QString &kenmerk)
{
    // all_of is true for an empty list, so without the first test a member without sheets would
    // count as fully marked.
    return !m.isEmpty() && std::all_of(m.begin(), m.end(), [&](const QString &s) { return s == kenmerk; });
}

bool merkSchrijven(RecordStore &vspoule, const QString &lidnr, const QString &veld, const QString &kenmerk,
                   QString *fout)
{
    const QString lid = lidnr.trimmed();
    const auto mislukt = [&](const QString &reden) {
        if (fout)
            *fout = reden;
        return false;
    };
    if (!vspoule.isOpen() || lid.isEmpty())
        return mislukt(QStringLiteral("Het poulestatenbestand is niet open."));
    StoreBatch batch;   // every sheet of his, or none
    QString reden;
    const bool geschreven = elkRecordVanLid(vspoule, lid, [&] {
        if (vspoule.text(veld) == kenmerk)
            return true;
        if (vspoule.setField(veld, kenmerk) && vspoule.update())
            return true;
        reden = vspoule.lastError();
        vspoule.cancelUpdate();
        return false;
    });
    if (!geschreven)
        return mislukt(reden);   // the batch is rolled back
    if (!batch.commit())
        return mislukt(batch.error());
    return true;
}

} // namespace

// The choice and order of the fields are part of the digest: adding, dropping or moving one makes
// the marks already stored differ, and those statements then count as changed.
QString inkorfstaatKenmerk(RecordStore &vspoule, RecordStore &duif, const QString &lidnr, bool duiven)
{
    const QString lid = lidnr.trimmed();
    QStringList delen = regels(vspoule, lid,
                               {"Org", "niv", "Inleg", "Poul 1", "Poul 2", "Poul 3", "Poul 4", "Poul 5", "Poul 6",
                                "Poul 7", "Poul 8", "Poul 9", "Poul A", "Poul B", "Poul C", "Poul D", "Poul E",
                                "Poul F", "Poul G", "Poul H", "Poul I", "Poul J", "Poul K", "Poul L", "Poul M",
                                "Poul N", "Poul O", "Poul P", "Poul Q", "Poul R", "Poul S", "Poul T", "Poul U",
                                "Poul V", "Poul W", "Poul X", "Poul Y", "Poul Z", "Extra-lid", "Extra-duif",
                                "Uitslag", "Brief", "Klok"});
    if (!duiven)
        return digest(delen);
    // With this word a member without pigeons gets another digest than with `duiven` false, so the
    // flag must be the same when marking and when checking.
    delen << QStringLiteral("duiven");
    delen << regels(duif, lid,
                    {"Pkey", "Get(1)", "1e-band", "2e-band", "Jaar", "Alu-ring", "Chipring", "Sexe", "Get(LL)",
                     "Mandnr", "ESA", "Ladies-L naam"});
    return digest(delen);
}

bool inkorfstaatMerken(RecordStore &vspoule, RecordStore &duif, const QString &lidnr, bool duiven, QString *fout)
{
    return merkSchrijven(vspoule, lidnr, kInkorfveld, inkorfstaatKenmerk(vspoule, duif, lidnr, duiven), fout);
}

bool inkorfstaatVerouderd(RecordStore &vspoule, RecordStore &duif, const QString &lidnr, bool duiven)
{
    const QStringList m = merken(vspoule, lidnr.trimmed(), kInkorfveld);
    // Without any mark, or without sheets, the answer is false. With one sheet marked and another
    // added later, the empty mark equals no digest and the answer is true.
    return heeftMerk(m) && !allemaal(m, inkorfstaatKenmerk(vspoule, duif, lidnr, duiven));
}

QString aankomststaatKenmerk(RecordStore &duif, RecordStore &klok, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    QStringList delen = regels(duif, lid,
                               {"Pkey", "Get(1)", "Kloknr-1", "Jaar", "Alu-ring", "Dag", "Const-tijd", "Vl-merk",
                                "Kloknr-2", "Kontr-tijd", "Get(LL)"});
    delen << QStringLiteral("klokken");
    delen << regels(klok, lid, {"Pkey", "Kloknr", "ZETSLAG", "M_KLOK", "VERLOOP", "L_KLOK", "Type"});
    return digest(delen);
}

bool aankomststaatMerken(RecordStore &vspoule, const QString &lidnr, const QString &kenmerk, QString *fout)
{
    return merkSchrijven(vspoule, lidnr, kAankomstveld, kenmerk, fout);
}

bool aankomststaatGedekt(RecordStore &vspoule, RecordStore &duif, RecordStore &klok, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    if (!vspoule.isOpen() || lid.isEmpty())
        return false;
    vspoule.setIndex(QStringLiteral("Lid"));
    QStringList m;
    bool klaar = true;
    // Index "Lid" keeps the member's sheets together, so the first sheet of another member ends
    // the walk; on another index sheets could be missed.
    for (int rc = vspoule.seek(lid); rc == 0 && !vspoule.eof() && vspoule.text(QStringLiteral("Lid")).trimmed() == lid;
         vspoule.moveNext()) {
        m << vspoule.text(kAankomstveld).trimmed();
        klaar = klaar && vspoule.text(QStringLiteral("Klaar")) == QLatin1String("klaar");
    }
    if (m.isEmpty())
        return false;
    // "klaar" decides only while no sheet has a mark. One mark is enough to go on to the
    // comparison, where an unmarked sheet fails.
    if (!heeftMerk(m))
        return klaar;
    return allemaal(m, aankomststaatKenmerk(duif, klok, lid));
}

bool heeftAankomsten(RecordStore &duif, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    if (!duif.isOpen() || lid.isEmpty())
        return false;
    duif.setIndex(QStringLiteral("Lid"));
    // The walk stops at the first pigeon with a time above 0; an empty or unreadable time counts
    // as 0.
    for (int rc = duif.seek(lid); rc == 0 && !duif.eof() && duif.text(QStringLiteral("Lid")).trimmed() == lid;
         duif.moveNext())
        if (duif.text(QStringLiteral("Const-tijd")).trimmed().toLongLong() > 0)
            return true;
    return false;
}

bool aankomststaatOpen(RecordStore &vspoule, RecordStore &duif, RecordStore &klok, const QString &lidnr)
{
    // Without arrivals the answer is false at once, whatever the marks say, and no digest is
    // computed.
    return heeftAankomsten(duif, lidnr) && !aankomststaatGedekt(vspoule, duif, klok, lidnr);
}

namespace {

// The members with a pool sheet in the race, in the order of their number.
QStringList deelnemers(RecordStore &vspoule)
{
    QStringList leden;
    if (!vspoule.isOpen())
        return leden;
    QSet<QString> gezien;
    // The set drops repeats while the list keeps the index order: three sheets of one member give
    // one entry. A failed read gives an empty list, not the members found so far.
    if (!vspoule.readAll(QStringLiteral("Lid"), {QStringLiteral("Lid")}, [&](const RecordStore::Row &r) {
            const QString lid = r.text(0).trimmed();
            if (!lid.isEmpty() && !gezien.contains(lid)) {
                gezien.insert(lid);
                leden << lid;
            }
        }))
        return {};
    return leden;
}

} // namespace

QStringList aankomststatenOpen(RecordStore &vspoule, RecordStore &duif, RecordStore &klok)
{
    QStringList open;
    // The member list is complete before the loop starts, because the check inside moves `vspoule`
    // itself.
    for (const QString &lid : deelnemers(vspoule))
        if (aankomststaatOpen(vspoule, duif, klok, lid))
            open << lid;
    return open;
}

QStringList inkorfstatenVerouderd(RecordStore &vspoule, RecordStore &duif, bool duiven)
{
    QStringList open;
    for (const QString &lid : deelnemers(vspoule))
        if (inkorfstaatVerouderd(vspoule, duif, lid, duiven))
            open << lid;
    return open;
}

} // namespace qor
