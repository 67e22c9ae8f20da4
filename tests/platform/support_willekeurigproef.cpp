// The seeds of the random test, a run from a fresh window, the shrinking of
// a failure to its shortest sequence and the replay of a shortest sequence
// (support_willekeurig.h).

#include "support_willekeurig.h"
#include "support_willekeurigloper.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace qortest::willekeurig {

namespace {

// The kind of a failure: its text without the numbers and quoted values, so
// that shrinking keeps to the fault found and does not wander to another.
QString soort(QString fout)
{
    // Runs of digits and anything between a pair of quotes go out, and simplified() then closes
    // the gaps they leave: "cel 12 toont 'a'" and "cel 7 toont 'bc'" both become "cel toont" and
    // so count as one kind.
    static const QRegularExpression waarden(QStringLiteral("'[^']*'|\"[^\"]*\"|\\d+"));
    return fout.remove(waarden).simplified();
}

struct Uitkomst {
    QString fout;   // empty: every check held
    // beproeven() uses this as a length, mid(0, mislukt): 0 keeps no step at all, while -1 would
    // keep the whole list.
    int mislukt = -1;
    int gezet = 0;
    int heropend = 0;
    QStringList verslag;
};

// One run of `stappen` on a freshly opened window.
Uitkomst eenmaal(Proefvenster &venster, const QList<Stap> &stappen)
{
    Uitkomst u;
    const QString open = venster.openen();
    if (!open.isEmpty()) {
        // A failed openen() may have set up half of its folder and stores, so it is taken down
        // here as well, before a next run opens the window again.
        venster.afbreken();
        u.fout = QStringLiteral("het venster ging niet open: ") + open;
        // No step was needed to fail, so the shrinking starts from an empty list, its loops do not
        // run, and only the final run for the report follows.
        u.mislukt = 0;
        return u;
    }
    {
        // The inner block ends the Loper before afbreken(), because it holds a reference to the
        // window under test.
        Loper loper(venster, stappen);
        u.fout = loper.draai();
        u.mislukt = loper.mislukt();
        u.gezet = loper.gezet();
        u.heropend = loper.heropend();
        u.verslag = loper.verslag();
    }
    venster.afbreken();
    return u;
}

} // namespace

void zaden(std::initializer_list<quint32> vast, int stappen)
{
    QTest::addColumn<quint32>("zaad");
    QTest::addColumn<int>("aantal");
    if (const QByteArray z = qgetenv("QOR_WILLEKEURIG_ZAAD"); !z.isEmpty()) {
        const int n = qEnvironmentVariableIsSet("QOR_WILLEKEURIG_STAPPEN")
                          ? qEnvironmentVariableIntValue("QOR_WILLEKEURIG_STAPPEN")
                          : 600;
        // The seed's text as given is also the row's name, and the fixed seeds are left out of
        // this run.
        QTest::newRow(z.constData()) << quint32(z.toUInt()) << n;
        return;
    }
    for (const quint32 z : vast)
        QTest::newRow(qPrintable(QStringLiteral("zaad %1").arg(z))) << z << stappen;
}

void beproeven(Proefvenster &venster, quint32 zaad, int aantal)
{
    // naspelen() must pass the same value for the ticks, or the step numbers printed here would
    // point at other steps.
    const QList<Stap> alle = reeks(zaad, aantal, !venster.vinkjes().isEmpty());
    const Uitkomst eerste = eenmaal(venster, alle);
    qInfo("zaad %u: %d van %d stappen gezet, %d keer opnieuw geopend", zaad, eerste.gezet, aantal, eerste.heropend);
    if (eerste.fout.isEmpty())
        return;
    // Shrinking: the steps up to the failure, then chunks left out as long as
    // it still fails, smaller and smaller, within a bounded number of runs.
    QList<Stap> kortste = alle.mid(0, eerste.mislukt);
    QString laatsteFout = eerste.fout;
    int runs = 0;
    QElapsedTimer klok;
    klok.start();
    // Tries kortste without the steps from `van` on. When the same kind of failure stays, the
    // shorter list is kept and cut at its failing step; the next chunk then stands at `van`, which
    // is why the loops below move on only after a false.
    const auto zonder = [&](qsizetype van, qsizetype stuk) {
        QList<Stap> poging = kortste;
        // The last chunk may be short: with 10 steps, van 8 and stuk 4, only 2 are removed.
        poging.remove(van, qMin(stuk, poging.size() - van));
        ++runs;
        const Uitkomst u = eenmaal(venster, poging);
        if (u.fout.isEmpty() || soort(u.fout) != soort(eerste.fout))
            return false;
        kortste = poging.mid(0, u.mislukt);
        laatsteFout = u.fout;
        return true;
    };
    // Looked at between runs only, so a run under way is always finished.
    const auto binnenTijd = [&] { return klok.elapsed() < 90000 && runs < 400; };
    // Chunks halve down to 2, for example 10, 5, 2 for 20 steps; size 1 is left to the loop below.
    for (qsizetype stuk = qMax<qsizetype>(kortste.size() / 2, 1); stuk > 1 && binnenTijd(); stuk /= 2)
        for (qsizetype van = 0; van < kortste.size() && binnenTijd();)
            if (!zonder(van, stuk))
                van += stuk;
    // Then one step at a time, until no step can go.
    for (bool minder = true; minder && binnenTijd();) {
        // Leaving out a later step can make an earlier one needless, so passes repeat until one
        // removes nothing.
        minder = false;
        for (qsizetype van = 0; van < kortste.size() && binnenTijd();) {
            if (zonder(van, 1))
                minder = true;
            else
                ++van;
        }
    }
    // Run once more for its list of what was done; should it pass this time, the report falls back
    // on laatsteFout.
    const Uitkomst kort = eenmaal(venster, kortste);
    QStringList nummers;
    for (const Stap &st : kortste)
        nummers << QString::number(st.nr);
    QFAIL(qPrintable(QStringLiteral("zaad %1: %2\nkortste reeks (%3 stappen, %4 pogingen), de stappen %5 van het zaad:\n  %6"
                                    "\nfout daarna: %7")
                         .arg(zaad)
                         .arg(eerste.fout)
                         .arg(kortste.size())
                         .arg(runs)
                         .arg(nummers.join(u','), kort.verslag.join(QStringLiteral("\n  ")),
                              kort.fout.isEmpty() ? laatsteFout : kort.fout)));
}

QString naspelen(Proefvenster &venster, quint32 zaad, const QList<int> &nummers, QStringList *verslag)
{
    // ranges::max needs at least one element; an empty list counts as passed without opening the
    // window.
    if (nummers.isEmpty())
        return {};
    // Numbers 3 and 17 need 18 steps, the highest plus one. The replay relies on reeks() giving
    // the same first steps for a seed whatever the count.
    const QList<Stap> alle = reeks(zaad, int(std::ranges::max(nummers)) + 1, !venster.vinkjes().isEmpty());
    QList<Stap> stappen;
    for (const int n : nummers)
        stappen << alle.at(n);
    Uitkomst u = eenmaal(venster, stappen);
    if (verslag)
        *verslag = u.verslag;
    return u.fout;
}

void kortsteReeksKolommen()
{
    QTest::addColumn<QString>("venster");
    QTest::addColumn<quint32>("zaad");
    QTest::addColumn<QList<int>>("nummers");
    QTest::addColumn<QString>("open");
}

Vensters::Vensters(std::initializer_list<std::pair<const char *, Maker>> makers)
{
    for (const auto &[naam, maker] : makers)
        m_makers.insert(QString::fromLatin1(naam), maker);
}

Proefvenster *Vensters::venster(const QString &naam)
{
    // An unknown name gives a null maker and so a null window, which both callers turn into a
    // failure naming it.
    const Maker maker = m_makers.value(naam);
    m_venster = maker ? maker() : nullptr;
    return m_venster.get();
}

void Vensters::proef(const QString &naam)
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    Proefvenster *v = venster(naam);
    QVERIFY2(v, qPrintable(naam));
    beproeven(*v, zaad, aantal);
}

void Vensters::kortsteReeks()
{
    // A table without rows has no current tag, and the fetches below would then fail.
    if (!QTest::currentDataTag())
        QSKIP("geen reeksen in de tabel");
    QFETCH(QString, venster);
    QFETCH(quint32, zaad);
    QFETCH(QList<int>, nummers);
    QFETCH(QString, open);
    // The fetched text `venster` hides the method of that name, hence this->.
    Proefvenster *v = this->venster(venster);
    QVERIFY2(v, qPrintable(venster));
    QStringList verslag;
    const QString f = naspelen(*v, zaad, nummers, &verslag);
    // A row with a text in `open` is expected to fail; once its replay passes, QtTest reports an
    // unexpected pass, so the text must then be emptied.
    if (!open.isEmpty())
        QEXPECT_FAIL("", qPrintable(open), Continue);
    QVERIFY2(f.isEmpty(), qPrintable(f + QStringLiteral("\n  ") + verslag.join(QStringLiteral("\n  "))));
}

} // namespace qortest::willekeurig
