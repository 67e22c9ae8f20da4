/*
 * Keeps an organisation's performance store and prints overviews from it. The results run reaches
 * it through the writer that registreren installs: that settles the race kind, then
 * prestatiesMaken opens the store, writes one record per prize record and closes it again.
 * overzicht goes the other way and walks an already open store by the start of the record key.
 * sleutel, selectie and the printed date all rely on the same key layout, so a change to one of
 * them has to be made in the others, and existing stores would no longer match it.
 */
#include "championships/prestaties.h"

#include "championships/history.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/racedata.h"
#include "results/koppelingen.h"
#include "results/resultrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor::prestaties {

namespace {

// The same name is used for the field that holds the key and for the index that lookups and walks
// go through, so the two uses have to stay spelled alike.
const QString kSleutel = QStringLiteral("Sleutel");

// The fields in the order the store is created with.
const QList<KeyedFile::FieldDef> &velden()
{
    // Built once, on the first call; later calls return the same list.
    static const QList<KeyedFile::FieldDef> v = [] {
        QList<KeyedFile::FieldDef> l;
        auto veld = [&l](const char *naam, char soort, int lengte, bool sleutel = false) {
            l.append({QString::fromLatin1(naam), QChar::fromLatin1(soort), lengte, sleutel});
        };
        // The key is normally 28 characters: 8 for the member number, 2 for the year, 8 for the
        // ring and 10 for the date. A ring of ten digits makes it 30 and fills the field exactly.
        veld("Sleutel", '$', 30, true);
        veld("Wedvlucht", '$', 24);
        veld("Spelsoort", '$', 1);
        veld("Niveau", '$', 3);
        veld("Centrum", '$', 4);
        veld("Lliefh", '$', 8);
        veld("Getekende", '%', 2);
        veld("Nogeklokt", '%', 2);
        veld("Afstand", '&', 4);
        veld("Snelheid", '#', 8);
        veld("Ztijd", '$', 8);
        veld("Jaar", '%', 2);
        veld("Ring", '&', 4);
        veld("Bedrag", '#', 8);
        veld("Aantald", '%', 2);
        veld("Serie", '#', 8);
        veld("Afd", '$', 3);
        veld("Zone", '$', 2);
        for (const char *n : {"PuntenC", "PuntenZ", "PuntenV"})
            veld(n, '#', 8);
        for (const char *n : {"PrijsC", "PrijsZ", "PrijsV", "AantalC", "AantalZ", "AantalV", "DeelnC", "DeelnZ",
                              "DeelnV"})
            veld(n, '%', 2);
        for (const char *n : {"Reserve1", "Reserve2", "Reserve3"})
            veld(n, '$', 8);
        return l;
    }();
    return v;
}

// The folder of a store's base path. Backslashes are turned first, because QFileInfo does not take
// them as separators on every platform and would then see the whole path as one file name.
QString map(const QString &pad)
{
    return QFileInfo(QString(pad).replace(QLatin1Char('\\'), QLatin1Char('/'))).absolutePath();
}

} // namespace

QString prestatiebestand(const QString &org)
{
    // Just the first three characters of the code count, so codes that agree in those share one
    // store.
    return paths::join(globals().programmapad, QStringLiteral("\\kampioen\\") + org.left(3)
                                                   + QStringLiteral("-prestaties"));
}

QString overzichtbestand(const QString &selectie)
{
    return paths::join(globals().programmapad, QStringLiteral("\\output\\") + selectie + QStringLiteral("-Prestaties.txt"));
}

// A code of three characters is answered without a question: "V12" gives "V", in the case it was
// written in. Upper-casing is done for a typed answer alone.
QString vluchtsoort(const QString &wedvluchtcode, const Vraag &vragen)
{
    const QString code = wedvluchtcode.trimmed();
    if (code.size() == 3)
        return code.left(1);
    const QString regels[] = {
        QStringLiteral(" V = Vitesse."),          QStringLiteral(" M = Midfond."),
        QStringLiteral(" J = Jonge duiven."),     QStringLiteral(" N = Natour."),
        QStringLiteral(" E = Eendaagse fond."),   QStringLiteral(" G = Grote fond."),
        QStringLiteral(" O = Overnachtings fond."), QStringLiteral(" X = Vluchtsoort onbekend."),
    };
    QString vraag;
    for (const QString &r : regels)
        vraag += r + QStringLiteral("\n\r");
    QString antwoord;
    // A missing question function counts as a cancelled question. The empty result makes the
    // writer in registreren leave the store alone.
    if (!vragen || !vragen(vraag, QStringLiteral("VLUCHTSOORT INVOEREN (verplicht)"), antwoord))
        return QString();
    return antwoord.left(1).toUpper();
}

bool openprestaties(KeyedFile &bestand, const QString &org)
{
    // Whatever the caller had open in this object is closed first; if that fails, nothing on disk
    // is touched.
    if (!bestand.close())
        return false;
    const QString basis = prestatiebestand(org);
    if (KeyedFile::exists(basis))
        return bestand.open(basis);
    QDir().mkpath(map(basis));
    // Each step runs only when the one before it succeeded, so fields are never added to a store
    // that did not open.
    bool ok = KeyedFile::create(basis, Recordgrootte) && bestand.open(basis) && bestand.addFields(velden());
    // close stands on the left of && so that it runs even after a failed step; the files have to
    // be closed before they are deleted below.
    ok = bestand.close() && ok;
    if (!ok) {
        // Half a store would be taken for a whole one next time.
        (void)KeyedFile::deleteFiles(basis);
        return false;
    }
    return bestand.open(basis);
}

// Member "12345678", year 5, ring 1234567 and release date 3 May 2024 give "12345678" + "05" +
// "01234567" + "2024/05/03". The padding with zeros and the date written year first make text
// order the same as ring order and date order, which the overview's walk depends on.
QString sleutel(const PrRecord &p, const QDate &losdatum)
{
    return values::padRight(p.Lliefh, 8) + values::Format(double(p.Jaar), QStringLiteral("00"))
        + values::Format(double(p.Ring), QStringLiteral("##00000000")) + losdatum.toString(QStringLiteral("yyyy/MM/dd"));
}

bool maakrecord(KeyedFile &f, const PrRecord &p, const Race &race)
{
    if (!f.isOpen())
        return false;
    // Made once and used three times: for the lookup, for the key field and for put. These have to
    // agree, or the record would be filed under a key other than the one it carries.
    const QString k = sleutel(p, race.losdatum);
    // A second taking-in of the race replaces the pigeon's record.
    (void)f.beforeFirst(kSleutel);
    (void)f.get(kSleutel, KeyedFile::Exact, k);
    f.store(kSleutel, k);
    // Cut to the 24 characters the field was created with.
    f.store(QStringLiteral("Wedvlucht"), race.wedvlucht.left(24));
    f.store(QStringLiteral("Spelsoort"), race.vlucht);
    // The level arrives as grid text and is stored as three digits: "7" becomes "007", and an
    // empty cell becomes "000".
    f.store(QStringLiteral("Niveau"), values::Format(values::Val(race.niveauEC), QStringLiteral("000")));
    f.store(QStringLiteral("Centrum"), p.Centrum);
    f.store(QStringLiteral("Lliefh"), p.Lliefh);
    f.store(QStringLiteral("Getekende"), p.Getekende);
    f.store(QStringLiteral("Nogeklokt"), p.Nogeklokt);
    f.store(QStringLiteral("Afstand"), p.Afstand);
    f.store(QStringLiteral("Snelheid"), p.Snelheid);
    f.store(QStringLiteral("Ztijd"), p.Ztijd);
    f.store(QStringLiteral("Jaar"), p.Jaar);
    f.store(QStringLiteral("Ring"), p.Ring);
    f.store(QStringLiteral("Bedrag"), p.Bedrag);
    f.store(QStringLiteral("Aantald"), p.Aantald);
    f.store(QStringLiteral("Serie"), p.Serie);
    f.store(QStringLiteral("Afd"), p.Afd);
    f.store(QStringLiteral("Zone"), p.Zone);
    // Points are floats in the prize record and are widened here for the eight-byte number fields.
    f.store(QStringLiteral("PuntenC"), double(p.PuntenC));
    f.store(QStringLiteral("PuntenZ"), double(p.PuntenZ));
    f.store(QStringLiteral("PuntenV"), double(p.PuntenV));
    f.store(QStringLiteral("PrijsC"), p.PrijsC);
    f.store(QStringLiteral("PrijsZ"), p.PrijsZ);
    f.store(QStringLiteral("PrijsV"), p.PrijsV);
    f.store(QStringLiteral("AantalC"), p.AantalC);
    f.store(QStringLiteral("AantalZ"), p.AantalZ);
    f.store(QStringLiteral("AantalV"), p.AantalV);
    f.store(QStringLiteral("DeelnC"), p.DeelnC);
    f.store(QStringLiteral("DeelnZ"), p.DeelnZ);
    f.store(QStringLiteral("DeelnV"), p.DeelnV);
    for (const char *n : {"Reserve1", "Reserve2", "Reserve3"})
        f.store(QString::fromLatin1(n), QString(8, QLatin1Char(' ')));
    // Whether the lookup found an earlier record is not tested: the same stores and the same put
    // serve a new record and a replaced one.
    return f.put(k);
}

bool prestatiesMaken(const QString &org, const QList<PrRecord> &prijzen, const Race &race, QString *fout)
{
    KeyedFile f;
    if (!openprestaties(f, org)) {
        // When the store gives no error text of its own, the caller at least gets the path that
        // could not be opened.
        if (fout)
            *fout = f.lastError().isEmpty() ? QDir::toNativeSeparators(prestatiebestand(org)) : f.lastError();
        return false;
    }
    bool ok = true;
    for (const PrRecord &p : prijzen)
        if (!maakrecord(f, p, race)) {
            // The first refusal ends the run. Records written before it stay in the store; taking
            // the race in again replaces them, since their keys come out the same.
            ok = false;
            break;
        }
    if (!ok && fout)
        *fout = f.lastError();
    // The store is closed after a failure too. An error from closing is passed on only when
    // writing went well, so the first cause is not overwritten.
    const bool gesloten = f.close();
    if (!gesloten && ok && fout)
        *fout = f.lastError();
    return ok && gesloten;
}

void registreren()
{
    // The function captures nothing and reads the race from the globals and the race set-up when
    // it is called, so it can be installed before a race is chosen. It returns nothing to the
    // results run; a failure goes to the user through opslagfout.
    results::koppelingen().prestatieschrijver = [](const QList<PrRecord> &prijzen, const QString &organisatie,
                                                   const Uitslagvragen &vragen) {
        const Globals &g = globals();
        Race race;
        race.vlucht = vluchtsoort(g.wedvluchtcode, vragen.invoer);
        if (race.vlucht.isEmpty())
            return;   // no race kind given: the store stays as it is
        race.wedvlucht = g.wedvlucht.trimmed();
        const RaceData &rd = racedata();
        race.niveauEC = rd.werk.textMatrix(rd.organisatierij(), werkkolom::NiveauEC);
        race.losdatum = g.losdatum.date();
        QString fout;
        if (!prestatiesMaken(organisatie, prijzen, race, &fout) && vragen.opslagfout)
            vragen.opslagfout(QStringLiteral("De prestaties van ") + race.wedvlucht, fout);
    };
}

QString geteldregel(const QString &wedvlucht, const QDate &losdatum)
{
    // "Orleans" released on 3 May 2024 gives "Orleans", 13 blanks and "|03-05-24".
    return values::padRightWhole(wedvlucht, 20) + QLatin1Char('|') + losdatum.toString(QStringLiteral("dd-MM-yy"));
}

bool geteldToevoegen(const QString &org, const QString &regel)
{
    const QString pad = QString(kampioen::prestatiesgeteldlog(org)).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(QFileInfo(pad).absolutePath());
    // This has to come before the file is opened: appending would create a missing log without its
    // heading lines.
    if (!kampioen::logMaken(pad, kampioen::prestatiesKop()))
        return false;
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = codec::toCp1252(QLatin1Char('"') + regel + QStringLiteral("\"\r\n"));
    // A short write counts as a failure. The error state is read after close, because buffered
    // bytes may reach the disk only then and a full disk would not show earlier.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

QString selectie(const QString &club, const QString &lid, const QString &jaar, const QString &ring, bool *geenLid)
{
    if (geenLid)
        *geenLid = false;
    // A ring cannot be selected by itself, because the key starts with the member number and the
    // walk can match only the beginning of a key.
    if (lid.isEmpty() && !ring.isEmpty()) {
        if (geenLid)
            *geenLid = true;
        return QString();
    }
    QString s = club.trimmed();
    if (!lid.trimmed().isEmpty())
        s = lid.trimmed();
    // Builds the start of a key as sleutel does: member "12345678", year "05" and ring "1234567"
    // give "123456780501234567", which leaves out just the release date. Without a ring the year
    // is ignored, and a member takes the place of the club.
    if (!lid.trimmed().isEmpty() && !ring.isEmpty())
        s += values::Format(values::Val(jaar), QStringLiteral("00"))
            + values::Format(values::Val(ring), QStringLiteral("00000000"));
    // Less than the four characters of a club is refused; so short a prefix would run across
    // several clubs.
    return s.size() <= 3 ? QString() : s;
}

lijsten::Document overzicht(KeyedFile &f, const QString &selectie, int regelsPerPagina,
                            const std::function<QString(const QString &lidnr)> &naam)
{
    using lijsten::links;
    using lijsten::rechts;
    auto getal = [](double v, const char *patroon, int n) {
        return lijsten::getal(v, QString::fromLatin1(patroon), n);
    };
    lijsten::Document doc;
    if (!f.isOpen() || selectie.isEmpty())
        return doc;
    // Four characters mean a club, whose walk passes through several members; the page break on a
    // change of member is needed only then.
    const bool club = selectie.size() == 4;
    int teller = 0;
    QString vorigLid;
    // Per pigeon: the sums and counts of its races.
    double snelheden = 0, puntenC = 0, puntenV = 0;
    int races = 0, prijzenC = 0, prijzenV = 0;
    // Adds to the last page, so a page must exist already. The walk below opens one before its
    // first line.
    auto regel = [&doc, &teller](const QString &r) {
        doc.last() << r;
        ++teller;
    };
    // Closes a pigeon's block and clears the sums for the next. Races of 1200 and 1300 give an
    // average speed of 1250. Its three lines do not check for a full page; that happens at the
    // next race line, so a page can run a few lines past regelsPerPagina.
    auto pigeonSlot = [&] {
        regel(QStringLiteral("                                                           -----------"
                             "                                              ----- -----  --------  --------"));
        regel(QStringLiteral("                                     Gemiddelde snelheid =")
              + getal(races ? snelheden / races : 0, "######0.0000", 12)
              + QStringLiteral("                       Totaal aantal prijzen: ") + getal(prijzenC, "####0", 5)
              + getal(prijzenV, "#####0", 6) + getal(puntenC, "#######0.0", 10) + getal(puntenV, "#######0.0", 10));
        regel(QStringLiteral(" "));
        snelheden = puntenC = puntenV = 0;
        races = prijzenC = prijzenV = 0;
    };

    (void)f.beforeFirst(kSleutel);
    // From before the first key, the next key with this prefix is the first one of the selection;
    // zero means a record was found.
    bool meer = f.get(kSleutel, KeyedFile::NextSamePrefix, selectie) == 0;
    while (meer) {
        // Kept in locals because the get at the end of the loop moves to the next record, and
        // these two are then compared with it.
        const QString lid = f.fetchText(QStringLiteral("Lliefh"));
        const qint64 ring = f.fetch(QStringLiteral("Ring")).toLongLong();
        if (doc.isEmpty() || teller >= regelsPerPagina || (club && lid != vorigLid)) {
            doc.append(lijsten::Pagina{});
            teller = 0;
            regel(QStringLiteral("PRESTATIE-OVERZICHT,  NPO-LIDNUMMER: ") + lid + QStringLiteral("  NAAM: ")
                  + (naam ? naam(lid).trimmed() : QString()));
            regel(QStringLiteral("JR-ALURING  TOUR  LOSPLAATS               DATUM   AFSTAND         SNEL  DEELN  "
                                 "DEELN  DUIVEN  DUIVEN  MEE  GET  GTO  PRYS  PRYS    PUNTEN    PUNTEN"));
            regel(QStringLiteral("                                                                  HEID     CC    "
                                 "VER      CC     VER                   CC   VER        CC       VER"));
            regel(QString(147, QLatin1Char('-')));
            // The heading is charged as five lines: with regelsPerPagina at 60, 55 more fit before
            // a race line opens a new page.
            teller = 5;
        }
        vorigLid = lid;
        // The key is usually shorter than its field. Trimmed, its last ten characters are the
        // release date printed below.
        const QString k = f.fetchText(kSleutel).trimmed();
        const double snelheid = f.fetch(QStringLiteral("Snelheid")).toDouble();
        const double pC = f.fetch(QStringLiteral("PuntenC")).toDouble();
        const double pV = f.fetch(QStringLiteral("PuntenV")).toDouble();
        const int prC = f.fetch(QStringLiteral("PrijsC")).toInt();
        const int prV = f.fetch(QStringLiteral("PrijsV")).toInt();
        auto veld = [&f](const char *n) { return f.fetch(QString::fromLatin1(n)).toDouble(); };
        regel(links(values::Format(veld("Jaar"), QStringLiteral("#0")), 2) + QLatin1Char('-')
              + links(values::Format(double(ring), QStringLiteral("#0000000")), 7)
              + rechts(f.fetchText(QStringLiteral("Spelsoort")), 6) + QStringLiteral("  ")
              + links(f.fetchText(QStringLiteral("Wedvlucht")).trimmed(), 15) + QStringLiteral("    ") + k.right(10)
              + getal(veld("Afstand"), "#########0", 10) + getal(snelheid, "#######0.0000", 13)
              + getal(veld("DeelnC"), "######0", 7) + getal(veld("DeelnV"), "######0", 7)
              + getal(veld("AantalC"), "######0", 8) + getal(veld("AantalV"), "######0", 8)
              + getal(veld("Aantald"), "####0", 5) + getal(veld("Getekende"), "####0", 5)
              + getal(veld("Nogeklokt"), "####0", 5) + getal(prC, "#####0", 6) + getal(prV, "#####0", 6)
              + getal(pC, "#######0.0", 10) + getal(pV, "#######0.0", 10));
        snelheden += snelheid;
        puntenC += pC;
        puntenV += pV;
        ++races;
        // The comparison adds 1 or 0, so a race with prize number 0 counts for the average speed
        // but not as a prize.
        prijzenC += prC > 0;
        prijzenV += prV > 0;
        // From here on the fetches read the next record, while lid and ring still belong to the
        // line just printed. At the end of the walk the first test alone closes the last block.
        meer = f.get(kSleutel, KeyedFile::NextSamePrefix, selectie) == 0;
        // The last race of a pigeon closes its block.
        if (!meer || f.fetchText(QStringLiteral("Lliefh")) != lid || f.fetch(QStringLiteral("Ring")).toLongLong() != ring)
            pigeonSlot();
    }
    return doc;
}

} // namespace qor::prestaties
