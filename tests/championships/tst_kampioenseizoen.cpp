// A season counted into one championship of every kind, as the run counts it
// (every championship of a race side by side), must leave exactly the records
// kept in data/championships/seizoen-velden.txt: every field of every record
// and the counted races, after a race counted again, after a race removed and
// after the race that follows. The kept records are what the counting gave
// when they were written; a change to how the stores keep or count a race
// that changes any field of any record shows here, with the first line that
// differs. The records it gave are then written to seizoen-velden.txt in the
// temporary folder, to compare and, when the change is meant, to keep.

#include "championships/calculation.h"
#include "championships/correction.h"
#include "championships/participants.h"
#include "championships/store.h"
#include "core/keyedfile.h"
#include "results/prizefile.h"

#include "coresupport.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace qor;
using namespace qor::kampioen;

namespace {

// The championships counted: every kind that stores records, and the kinds
// whose rules change the records with their main variants (best races,
// totalling, point source, count and divisor rules).
QList<Kampioenschap> kampioenschappen()
{
    struct Regel {
        int soort, vluchten, telling, wissel, nogetoond, deelgetoond;
    };
    const QList<Regel> regels = {
        {Duifstandaard, 2, 0, 0, 2, 0}, {Duifstandaard, 75, 1, 1, 2, 0}, {NpoUniverseel, 3, 0, 0, 2, 1},
        {NpoUniverseel, 75, 0, 2, 996, 0}, {Derby, 2, 0, 0, 2, 0}, {PloegLeden, 75, 0, 0, 2, 1},
        {MeestePrijzen, 2, 0, 0, 2, 0}, {PloegDuiven, 75, 0, 0, 2, 0}, {Natour, 2, 0, 0, 2, 0},
        {AfdLimburg, 3, 0, 0, 995, 1}, {Variabel110, 2, 0, 0, 997, 1}, {HoogstePercentage, 2, 0, 0, 2, 0},
        {GoudenRingenDuif, 75, 0, 0, 2, 0}, {GoudenRingenHok, 2, 0, 0, 2, 1}, {Asduif, 2, 0, 0, 2, 0},
        {GetekendMeerjarig, 75, 1, 0, 996, 1}, {Pyreneeen, 2, 0, 0, 2, 1},
    };
    QList<Kampioenschap> l;
    for (const Regel &r : regels) {
        Kampioenschap k;
        k.kampno = int(l.size()) + 1;
        k.soortkamp = r.soort;
        k.aantalvluchten = r.vluchten;
        k.telling = r.telling;
        k.wissel = r.wissel;
        k.nogetoond = r.nogetoond;
        k.deelgetoond = r.deelgetoond;
        k.nogetekend = 2;
        k.uitgetekende = 3;
        k.deelgetekend = 2;
        l << k;
    }
    return l;
}

// Race `nummer`: 20 prize pigeons of 8 members, fastest first; most pigeons
// come back race after race, a few are new, and one ring is raced by two
// members (the same key in the pigeon kinds).
QList<PrRecord> prijzen(int nummer)
{
    QRandomGenerator rnd(quint32(77 + nummer));
    QList<PrRecord> l;
    QHash<QString, int> geklokt;
    for (int i = 0; i < 20; ++i) {
        PrRecord p;
        p.Centrum = QStringLiteral("2034");
        const int lid = int(rnd.bounded(8));
        p.Lliefh = QStringLiteral("201100%1").arg(lid * 7 + 11, 2, 10, QLatin1Char('0'));
        p.Jaar = qint16(21 + rnd.bounded(4));
        p.Ring = i == 3 ? 3000005 : qint32(3000000 + rnd.bounded(24));
        p.PuntenC = float(1000.0 * (20 - i) / 20.0);
        p.PuntenZ = p.PuntenC / 2;
        p.PuntenV = p.PuntenC / 4;
        p.Zone = i % 2 ? QStringLiteral("O") : QStringLiteral("J");
        p.Snelheid = i == 19 ? 0 : 1400.0 - 10.0 * i;
        p.Afd = QStringLiteral("A01");
        p.Nogeklokt = qint16(++geklokt[p.Lliefh]);
        p.Getekende = qint16(rnd.bounded(4));
        p.Aantald = qint16(lid == 5 ? 0 : 6 + lid);
        p.Naam = QStringLiteral("Liefhebber ") + p.Lliefh;
        l << p;
    }
    return l;
}

// Every record of a store, each field as stored (of the race columns those
// that hold something), then its counted races.
QStringList alles(KeyedFile &b)
{
    QStringList l;
    const bool gelezen = b.forEach([&](const QString &pk) {
        const Kamprecord r = uitBuffer(b);
        QStringList v;
        for (int k = 0; k < AantalVluchten; ++k)
            if (r.V[size_t(k)] != 0)
                v << QStringLiteral("%1:%2").arg(k + 1).arg(QString::number(r.V[size_t(k)], 'g', 17));
        l << QStringList{pk,        r.Sleutel, r.Kamppunt, r.Lid, QString::number(r.jaar), r.Aluring,
                         QString::number(r.Score), QString::number(r.Duiven), r.CC,
                         QString::number(r.Prijs), QString::number(r.Prijsget), r.Ver, r.Ploegnr,
                         QString::number(r.Afstand, 'g', 17), v.join(' '), r.Reserve}
                 .join('|');
    });
    if (!gelezen)
        l << QStringLiteral("(niet gelezen: %1)").arg(b.lastError());
    return l << b.readDict(VluchtcodesNaam);
}

} // namespace

class TestKampioenseizoen : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

    // What every championship's store holds, under a heading per championship.
    QStringList stand(const QString &stap)
    {
        QStringList l;
        for (const Kampioenschap &k : kampioenschappen()) {
            l << QStringLiteral("== %1: kampioenschap %2 soort %3").arg(stap).arg(k.kampno).arg(k.soortkamp);
            KeyedFile f;
            if (!openbestand(f, kampioenbestand("A01", k.kampno))) {
                l << QStringLiteral("(niet geopend)");
                continue;
            }
            l << alles(f);
            if (!f.close())
                l << QStringLiteral("(niet gesloten: %1)").arg(f.lastError());
        }
        return l;
    }

    // Race `code` counted into every championship as the run counts it.
    static bool tel(const QString &code, int nummer)
    {
        const QList<PrRecord> recs = prijzen(nummer);
        if (!prijzenbestandSchrijven(code, "A01", recs))
            return false;
        const QList<PrRecord> gelezen = prijzenbestandLezen(prijzenbestand(code, "A01")).records;
        QList<Rekeninvoer> invoer;
        for (const Kampioenschap &k : kampioenschappen()) {
            Rekeninvoer in;
            in.prijzen = gelezen;
            in.regels = k;
            in.org = "A01";
            in.organisatienaam = "A01 Afdeling";
            in.wedvluchtcode = code;
            in.seizoensjaar = 2024;
            in.goudenReeksen = {{{23, 3000000}, {23, 3000020}}, {{24, 3000010}, {24, 3000030}}};
            in.hokring = [](qint32 ring) {
                return ring % 5 == 0 ? std::optional<Hokringstand>() : std::optional<Hokringstand>(Hokringstand{ring % 7 == 0});
            };
            in.poulebrieven = {{"20110011", 9}, {"20110025", 12}, {"20110060", 4}};
            invoer << in;
        }
        bool ok = true;
        for (const Raceteling &t : telRaces("A01", invoer))
            ok = ok && t.correctie.gelukt() && t.geteld && t.uitkomst.gelukt();
        return ok;
    }

    static bool verwijder(const QString &code)
    {
        bool ok = true;
        for (const Kampioenschap &k : kampioenschappen())
            ok = ok && korrigeerKampioenschap("A01", code, k, true).gelukt();
        return ok;
    }

    // The kinds that count only competitors registered beforehand get a
    // few: derby pigeons, a team of members, a team of pigeons.
    static QString registreren()
    {
        for (const Kampioenschap &k : kampioenschappen()) {
            if (k.soortkamp != Derby && k.soortkamp != PloegLeden && k.soortkamp != PloegDuiven)
                continue;
            KeyedFile f;
            if (!openbestand(f, kampioenbestand("A01", k.kampno)))
                return QStringLiteral("niet geopend");
            QString fout;
            if (k.soortkamp == Derby) {
                for (const auto &[lid, jaar, ring] : {std::tuple{"20110025", 23, 3000002}, std::tuple{"20110011", 24, 3000005},
                                                      std::tuple{"20110032", 21, 3000014}}) {
                    const Registratie r = derbyRegistreren(f, "A01", lid, jaar, ring, QString());
                    if (!r.gelukt())
                        fout += r.melding;
                }
            } else {
                const QList<Ploegregel> regels = {{k.soortkamp, "1", "20110011", 24, 3000005},
                                                   {k.soortkamp, "1", "20110025", 23, 3000002},
                                                   {k.soortkamp, "2", "20110032", 21, 3000014}};
                for (const Ploegregel &regel : regels) {
                    const Registratie r = ploegRegistreren(f, "A01", regel, true, QString());
                    if (!r.gelukt())
                        fout += r.melding;
                }
            }
            if (!f.close())
                fout += f.lastError();
            if (!fout.isEmpty())
                return fout;
        }
        return {};
    }

private slots:
    void init() { qortest::freshProgram(m_folder); }

    // Races counted, one counted again with other prizes, one removed and
    // one after it: every record after every step as kept.
    void everyFieldOfEveryRecordAsKept()
    {
        const QString fout = registreren();
        QVERIFY2(fout.isEmpty(), qPrintable(fout));
        QStringList uitkomst;
        const QList<std::pair<QString, int>> races = {{"A21", 1}, {"A22", 2}, {"A21", 3}, {"A25", 4}};
        for (const auto &[code, nummer] : races) {
            QVERIFY2(tel(code, nummer), qPrintable(code));
            if (nummer == 3)
                uitkomst << stand(QStringLiteral("A21 opnieuw"));
        }
        QVERIFY(verwijder("A22"));
        uitkomst << stand(QStringLiteral("A22 verwijderd"));
        QVERIFY(tel("A26", 5));
        uitkomst << stand(QStringLiteral("A26 (5)"));

        uitkomst.removeAll(QString());
        QFile kept(QStringLiteral(QOR_TEST_DATA "/championships/seizoen-velden.txt"));
        const QStringList verwacht = kept.open(QIODevice::ReadOnly | QIODevice::Text)
                                         ? QString::fromUtf8(kept.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                         : QStringList();
        if (uitkomst != verwacht) {
            QFile nu(QDir::temp().filePath(QStringLiteral("seizoen-velden.txt")));
            if (nu.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                nu.write((uitkomst.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            qWarning("the records as counted now: %s", qPrintable(nu.fileName()));
        }
        QCOMPARE(uitkomst, verwacht);
    }
};

QTEST_GUILESS_MAIN(TestKampioenseizoen)
#include "tst_kampioenseizoen.moc"
