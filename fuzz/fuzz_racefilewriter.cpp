// A race exchange file written from race stores whose records the input
// fills, by both writers (all levels, and one level with an age class), and
// each file written read back into empty stores. Under AddressSanitizer this
// catches what a writer reads that is no longer there. Whatever the stores
// hold, every line a writer makes has its record's length and a check code
// that holds, and the trailer counts the file as written.
//
// Input: lines "<kind><field>|<field>|...", kind L member, P pool sheet,
// K clock, D pigeon, H loft ring; the fields go to that record's fields in
// the order of the tables below.
#include "core/records.h"
#include "core/recordstore.h"
#include "exchange/racefile.h"
#include "exchange/racefilereader.h"
#include "exchange/racefilerecords.h"
#include "platform/codec.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace qor;
using namespace qor::racefile;

// One set of the five race stores. Omgeving keeps two: one that the input fills and the writers
// read, and one that the written file is read back into.
struct Winkels {
    RecordStore vspoule, duif, klok, lid, hok;
    Bron bron() { return Bron{vspoule, duif, klok, lid, hok}; }
    bool maak(const QString &map)
    {
        return createStore(vspoule, map + QStringLiteral("/race_poulen"), PouleRecord())
               && createStore(duif, map + QStringLiteral("/race_duiven"), DuifRecord())
               && createStore(klok, map + QStringLiteral("/race_klokken"), KlokRecord())
               && createStore(lid, map + QStringLiteral("/lid"), LidRecord())
               && createStore(hok, map + QStringLiteral("/hokringen"), HokringRecord());
    }
    // Stops at the first store that can't be emptied, leaving the later ones as they were; both
    // callers abort on false.
    bool leeg()
    {
        return vspoule.deleteAll() && duif.deleteAll() && klok.deleteAll() && lid.deleteAll() && hok.deleteAll();
    }
};

// The folder is declared before the stores, so it is destroyed after them and their files are
// closed before it is removed. Both sets use the same file names, so the read-back set has its own
// subfolder, which must exist before maak runs.
struct Omgeving {
    QTemporaryDir map;
    Winkels bron, terug;
    Omgeving()
    {
        if (!map.isValid() || !QDir().mkpath(map.filePath(QStringLiteral("uit")))
            || !QDir().mkpath(map.filePath(QStringLiteral("terug"))) || !bron.maak(map.path())
            || !terug.maak(map.filePath(QStringLiteral("terug"))))
            std::abort();
    }
};

// The order of each list decides which field an input value lands in, so moving a name changes
// what existing inputs mean. The lists are static because a reference is returned.
const QList<const char *> &velden(char soort)
{
    static const QList<const char *> lid{"NPO-lidnr", "Naam", "Naam op uitslag", "Adres", "Postcode", "Woonplaats",
                                         "Telefoon", "GPS-Noord", "GPS-Oost", "Reserve."};
    static const QList<const char *> poule{"Lid", "Org", "niv", "Lokaal", "Inleg", "Poul 1", "Poul Z", "Uitslag",
                                           "Betaald", "Invlieg", "Zondag", "OrgLid"};
    static const QList<const char *> klok{"Ver", "Lid", "Kloknr", "ZETSLAG", "M_KLOK", "L_KLOK", "Type", "Invoer",
                                          "Serienr"};
    static const QList<const char *> duif{"Ver",      "Lid",        "Get(1)",     "Jaar",    "Alu-ring", "Sexe",
                                          "Const-tijd", "Dag",      "Kloknr-1",   "vak",     "Get(LL)",  "Chipring",
                                          "Vl-merk",  "Kontr-tijd", "Snelheid",   "Land",    "Lidget",   "Kontrole",
                                          "Ornik",    "1e-band",    "Ingekorfd"};
    static const QList<const char *> hok{"Pkey", "Jaar", "Ringnummer", "Vaccin", "Korf", "Ladies-L", "Datum-vaccin"};
    static const QList<const char *> geen;
    switch (soort) {
    case 'L': return lid;
    case 'P': return poule;
    case 'K': return klok;
    case 'D': return duif;
    case 'H': return hok;
    default: return geen;
    }
}

// Null for an unknown kind, which makes vul skip the line. The letters must match those in velden.
RecordStore *winkel(Winkels &w, char soort)
{
    switch (soort) {
    case 'L': return &w.lid;
    case 'P': return &w.vspoule;
    case 'K': return &w.klok;
    case 'D': return &w.duif;
    case 'H': return &w.hok;
    default: return nullptr;
    }
}

// Fills the stores from the input, one record per line. "Dx|y" adds a pigeon with Ver "x" and Lid
// "y"; fields not given stay as addNew left them, and values beyond the last name are dropped.
void vul(Winkels &w, const QByteArray &bytes)
{
    int regels = 0;
    for (const QByteArray &regel : bytes.split('\n')) {
        // Empty lines are not counted, but lines of an unknown kind are. From the 65th counted
        // line on everything is passed over, which bounds the work per input.
        if (regel.isEmpty() || ++regels > 64)
            continue;
        RecordStore *s = winkel(w, regel.at(0));
        if (!s)
            continue;
        const QList<const char *> &namen = velden(regel.at(0));
        s->addNew();
        const QList<QByteArray> waarden = regel.mid(1).split('|');
        // The result is ignored on purpose: a value the field refuses does not keep the other
        // values out of the record.
        for (int i = 0; i < waarden.size() && i < namen.size(); ++i)
            (void)s->setField(QString::fromLatin1(namen.at(i)), codec::fromCp1252(waarden.at(i)));
        // A refused record is dropped here, so that the next line's addNew does not start with
        // this one still pending.
        if (!s->update())
            s->cancelUpdate();
    }
}

Organisatie organisatie(const QString &naam, const QString &niveau)
{
    Organisatie o;
    o.naam = naam;
    o.niveau = niveau;
    o.poulenamen[1] = QStringLiteral("INLEG");
    o.poulenamen[2] = QStringLiteral("POULE");
    o.poulenamen[36] = QStringLiteral("Z");
    return o;
}

// The writer's file read back with the reader's checks, then into stores.
void leesTerug(Omgeving &o, const Uitkomst &u, const Invoer &in)
{
    QFile f(u.pad);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = f.readAll();
    f.close();
    // The input may put anything in the fields, yet the file's own checks must hold: no file error
    // and no check marked false. Unreadable lines are tolerated unless the message is about their
    // length.
    const Bestandscontrole c = controleerBestand(bytes);
    if (!c.fout.isEmpty() || c.goed.contains(false))
        std::abort();
    for (const QString &gebrek : c.onleesbaar)
        if (gebrek.contains(QStringLiteral(" tekens")))
            std::abort();   // a line of another length than its record's
    // One input can be read back twice, once per writer, so the first file's records must go
    // before the second is read.
    if (!o.terug.leeg())
        std::abort();
    LeesInvoer li;
    li.bestand = u.pad;
    li.bestandsnaam = u.bestandsnaam;
    // The reader takes the part of the first organisation, whose level is also 1; the list must
    // not be empty.
    li.organisatie = in.organisaties.first().naam;
    li.niveau = 1;
    li.poulesysteem.poulenaam[1] = QStringLiteral("INLEG");
    li.poulesysteem.poulenaam[2] = QStringLiteral("POULE");
    li.wedvlucht = in.wedvlucht;
    li.wedvluchtcode = in.wedvluchtcode;
    li.losdatum = in.losdatum;
    li.race.losdatum = in.losdatum;
    li.afstand = [](const QString &) { return 500000.0; };
    li.stil = true;
    li.taak = 1;
    li.werkmap = o.map.filePath(QStringLiteral("werk"));
    li.transmitmap = o.map.filePath(QStringLiteral("transmit"));
    // Fresh lists for each reading. The outcome is not looked at, since the reader may refuse what
    // the fields hold; only a crash counts.
    Leeslijsten lijsten;
    (void)udpinlezen(o.terug.bron(), li, lijsten, {});
    // Removed after each reading, so written files do not pile up over the many inputs of one run.
    QFile::remove(u.pad);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made once and kept for all inputs, because creating ten stores each time would be slow; that
    // is why the source stores are emptied first.
    static Omgeving o;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!o.bron.leeg())
        std::abort();
    vul(o.bron, bytes);

    Invoer in;
    in.wedvlucht = QStringLiteral("Vrt-Fuzz");
    in.wedvluchtcode = QStringLiteral("A25");
    in.losdatum = QDateTime(QDate(2025, 5, 17), QTime(7, 15));
    in.losdag = 2;
    in.npoLoscode = 471;
    // One coordinate has a decimal comma and the other a point, so the writers are given both
    // spellings.
    in.breedte = QStringLiteral("47,9");
    in.lengte = QStringLiteral("1.9");
    in.inkorflokaal = QStringLiteral("2466");
    in.organisaties = {organisatie(QStringLiteral("A01-NPO"), QStringLiteral("1")),
                       organisatie(QStringLiteral("A02-AFD"), QStringLiteral("2"))};
    in.map = o.map.filePath(QStringLiteral("uit"));
    in.nu = QDateTime(QDate(2025, 5, 17), QTime(21, 30, 5));
    in.versie = QStringLiteral("1.0.0");
    // The input's length picks the age class, from 0 to 6: 20 bytes give 6.
    in.leeftijd = static_cast<Leeftijd>(size % 7);
    Koppeling k;
    // Answers the writers' questions without a window, by title: the race code gets the same A25
    // as wedvluchtcode, anything else a name starting with the 2466 of inkorflokaal.
    k.vraag = [](const QString &, const QString &titel, QString &antwoord) {
        antwoord = titel.contains(QStringLiteral("Vluchtcode")) ? QStringLiteral("A25") : QStringLiteral("2466-Fuzz");
        return true;
    };
    // Both writers run on the same filled stores, all levels first. One that makes no file is no
    // failure; there is just nothing to read back.
    for (const bool selectie : {false, true}) {
        const Uitkomst u = selectie ? udpmakenselectie(o.bron.bron(), in, k) : udpmaken(o.bron.bron(), in, k);
        if (u.gelukt())
            leesTerug(o, u, in);
    }
    return 0;
}
