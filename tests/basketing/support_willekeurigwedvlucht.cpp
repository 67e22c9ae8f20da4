// Basketing, arrivals and the member pool sheet under the random test: one
// race at a basketing centre, members 12340001 and 12340002 with five loft
// rings each, two organisations.

#include "basketing/support_willekeurigvensters.h"

#include "app/support_willekeurigbasis.h"
#include "basketing/support_basketing.h"

#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "basketing/koppelingen.h"
#include "basketing/poolentry.h"
#include "basketing/tasktables.h"
#include "basketing/windows/poulen.h"
#include "basketing/windows/prijzen.h"
#include "basketing/windows/voorinput.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/values.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/taskstart.h"

#include <QApplication>

#include <QCheckBox>
#include <QTest>
#include <QTimer>

namespace qortest::willekeurig {

using namespace qor;

namespace {

const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");

QStringList inkorffouten(bool vensterOpen);
QStringList aankomstfouten();
QStringList aankomsttabelfouten();

class Wedvlucht : public Proefbasis {
public:
    enum class Soort { Inkorven, Aankomsten, Poulstaat };
    explicit Wedvlucht(Soort soort) : m_soort(soort) {}

    QString openen() override;
    void afbreken() override;
    QWidget *venster() const override
    {
        return m_soort == Soort::Aankomsten ? static_cast<QWidget *>(m_aankomsten.get()) : m_inkorven.get();
    }
    QStringList tabellen() const override
    {
        if (m_soort == Soort::Aankomsten)
            return {QStringLiteral("flexklok"), QStringLiteral("flexduif")};
        // The pool sheet's own run checks its own table's keys; basketing's
        // tables are the basketing run's.
        if (m_soort == Soort::Poulstaat)
            return {QStringLiteral("poulstaat")};
        return {QStringLiteral("flexpoul"), QStringLiteral("flexduif"), QStringLiteral("poulstaat")};
    }
    QStringList knoppen() const override
    {
        if (m_soort == Soort::Aankomsten)
            return {QStringLiteral("Doorgaan"), QStringLiteral("Volgende klok")};
        return {QStringLiteral("Volgende deelnemer")};
    }
    QStringList vinkjes() const override
    {
        return m_soort == Soort::Aankomsten ? QStringList{QStringLiteral("Check1")} : QStringList();
    }
    bool deelVenster(const QWidget *w) const override { return qobject_cast<const Poulen *>(w); }
    QStringList winkelfouten(bool open) override;
    void winkelsOpenen() override;
    // A closed window is opened again as the user finds it after the
    // restart its closing makes: the race chosen again, every store read
    // from disk, the member chosen as at the start.
    bool kanHeropenen() const override { return true; }
    QString heropenen() override;

private:
    // Basketing with the member chosen (and his pool sheet opening).
    QString inkorvenOpenen();
    // Arrivals: the sheets and pigeons basketed, then the window.
    QString aankomstenOpenen();
    // The arrivals window with the control data on and the member chosen.
    QString aankomstenTonen();

    Soort m_soort;
    std::unique_ptr<Voorinput> m_inkorven;
    std::unique_ptr<Prijzen> m_aankomsten;
    QString m_winkelpad[3];
};

QString Wedvlucht::openen()
{
    beginnen();
    resetRaceData();
    resetTaaktabellen();
    basketing::koppelingen().inkorfstaatprinter = [](int, const QString &) { return true; };
    basketing::koppelingen().lichtstaatprinter = [](int, const QString &, const Lichtstaatlid &) { return true; };
    const bool inkorven = m_soort != Soort::Aankomsten;
    qortest::inkorfwedvlucht(inkorven);
    m_winkelpad[0] = racewinkelpad(QStringLiteral("_poulen"));
    m_winkelpad[1] = racewinkelpad(QStringLiteral("_duiven"));
    m_winkelpad[2] = racewinkelpad(QStringLiteral("_klokken"));
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    for (int i = 1; i <= 5; ++i) {
        qortest::hokring(QStringLiteral("24"), QStringLiteral("12345%1").arg(i, 2, 10, QLatin1Char('0')), Jansen);
        qortest::hokring(QStringLiteral("24"), QStringLiteral("12346%1").arg(i, 2, 10, QLatin1Char('0')), Pieters);
    }
    qortest::tweeOrganisaties();
    racedata().aantalkopieen = QStringLiteral("1");
    if (inkorven)
        return inkorvenOpenen();
    return aankomstenOpenen();
}

QString Wedvlucht::inkorvenOpenen()
{
    {
        qortest::inkorftabellen();
        m_inkorven = std::make_unique<Voorinput>();
        m_inkorven->voorbereiden(taakvoorbereiden(1));
        m_inkorven->show();
        m_inkorven->activateWindow();
        if (!QTest::qWaitForWindowActive(m_inkorven.get()))
            return QStringLiteral("het inkorfvenster werd niet actief");
        // The member chosen by typing his number, as on race day.
        auto *lid = m_inkorven->findChild<GridView *>(QStringLiteral("lid"));
        lid->setFocus();
        if (!QTest::qWaitFor([&] { return m_inkorven->actieveTabel() == lid
                                          && m_inkorven->achtergrond(lid) == m_inkorven->palette().color(QPalette::Window); }))
            return QStringLiteral("de ledentabel kreeg de focus niet");
        QTest::keyClicks(lid, Jansen);
        QTest::keyClick(lid, Qt::Key_Return);
        if (!QTest::qWaitFor([] { return voorinput().flexpoul.rows() > 1; }))
            return QStringLiteral("het lid werd niet gekozen");
        if (m_soort == Soort::Poulstaat) {
            // The pool sheet opens (Space on the pool rows) once the steps run:
            // it is modal, and the steps drive it from within.
            auto *poul = m_inkorven->findChild<GridView *>(QStringLiteral("flexpoul"));
            poul->setFocus();
            if (!QTest::qWaitFor([&] { return m_inkorven->actieveTabel() == poul; }))
                return QStringLiteral("de poulestaten kregen de focus niet");
            QTimer::singleShot(0, poul, [poul] { QTest::keyClick(poul, Qt::Key_Space); });
        }
        return {};
    }
}

QString Wedvlucht::aankomstenOpenen()
{
    // Arrivals: a two-day race released Saturday 07:30, the members' sheets
    // and pigeons basketed, control data on.
    qortest::tweedaagseLossing();
    for (const auto &[lidnr, inleg] : {std::pair{Jansen, 4}, std::pair{Pieters, 2}}) {
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        p.setField(QStringLiteral("Lid"), lidnr);
        p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lidnr);
        p.setField(QStringLiteral("Inleg"), inleg);
        qortest::fixture(p.update(), p.lastError());
        for (int get = 1; get <= inleg; ++get)
            qortest::duif(lidnr, QStringLiteral("24"),
                          QStringLiteral("%1%2").arg(lidnr == Jansen ? "12345" : "12346").arg(get, 2, 10, QLatin1Char('0')),
                          get);
    }
    return aankomstenTonen();
}

QString Wedvlucht::aankomstenTonen()
{
    taaktabellenopmaken(2);
    m_aankomsten = std::make_unique<Prijzen>();
    m_aankomsten->voorbereiden(taakvoorbereiden(2));
    m_aankomsten->show();
    m_aankomsten->activateWindow();
    if (!QTest::qWaitForWindowActive(m_aankomsten.get()))
        return QStringLiteral("het aankomstvenster werd niet actief");
    if (auto *c = m_aankomsten->findChild<QCheckBox *>(QStringLiteral("Check1")); c && !c->isChecked())
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    auto *p = m_aankomsten->findChild<GridView *>(QStringLiteral("flexpoul"));
    p->setFocus();
    if (!QTest::qWaitFor([&] { return m_aankomsten->actieveTabel() == p; }))
        return QStringLiteral("de deelnemers kregen de focus niet");
    QTest::keyClicks(p, Jansen);
    QTest::keyClick(p, Qt::Key_Return);
    if (!QTest::qWaitFor([] { return qor::prijzen().flexklok.rows() > 1; }))
        return QStringLiteral("het lid werd niet gekozen");
    return {};
}

QString Wedvlucht::heropenen()
{
    m_inkorven.reset();
    m_aankomsten.reset();
    // What the closing's restart cleared: the task tables, the race chosen,
    // the stores (opened again on the files the window left).
    resetTaaktabellen();
    const bool inkorven = m_soort != Soort::Aankomsten;
    qortest::inkorfwedvlucht(inkorven);
    if (inkorven)
        return inkorvenOpenen();
    qortest::tweedaagseLossing();
    return aankomstenTonen();
}

void Wedvlucht::afbreken()
{
    m_inkorven.reset();
    m_aankomsten.reset();
    resetRaceData();
    resetTaaktabellen();
    eindigen();
}

void Wedvlucht::winkelsOpenen()
{
    SharedObjects &w = shared();
    RecordStore *winkels[] = {&w.vspoule, &w.duif, &w.klok};
    const RecordDefinition *defs[] = {&PouleRecord(), &DuifRecord(), &KlokRecord()};
    for (int i = 0; i < 3; ++i)
        if (!winkels[i]->isOpen())
            qortest::fixture(openStore(*winkels[i], m_winkelpad[i], *defs[i]), m_winkelpad[i]);
}

// The member pool sheet shows what the sheet in hand holds: a count the
// rules refused is not left on screen as if it were taken.
QStringList poulstaatfouten()
{
    auto *p = qobject_cast<Poulen *>(QApplication::activeModalWidget());
    if (!p || !p->isVisible())
        return {};
    const Grid &fp = voorinput().flexpoul;
    const int s = fp.row();
    if (s < 1 || s >= fp.rows())
        return {};
    Grid &g = p->lijst().poulstaat();
    QStringList uit;
    for (int r = 0; r < PoulstaatTotaal && r < g.rows(); ++r) {
        if (g.rowHidden(r))
            continue;
        const int kolom = r == 0 ? int(poulestaat::Uitslag) : poulestaat::kolom(r);
        const qint64 getoond = values::ValInt(g.textMatrix(r, poulstaatkolom::Aantal));
        const qint64 blad = values::ValInt(fp.textMatrix(s, kolom));
        if (getoond != blad)
            uit << QStringLiteral("poulstaat rij %1 (\"%2\") toont %3, de poulestaat houdt %4")
                       .arg(r)
                       .arg(g.textMatrix(r, poulstaatkolom::Naam).trimmed())
                       .arg(getoond)
                       .arg(blad);
    }
    return uit;
}

QStringList Wedvlucht::winkelfouten(bool open)
{
    if (m_soort == Soort::Aankomsten)
        return aankomstfouten() + (open && m_aankomsten && m_aankomsten->isVisible() ? aankomsttabelfouten() : QStringList());
    QStringList uit = inkorffouten(open && m_inkorven && m_inkorven->isVisible());
    if (m_soort == Soort::Poulstaat)
        uit << poulstaatfouten();
    return uit;
}

// Basketing: one key per pigeon, the key its year and ring make; the member
// in hand has no more pigeons than his sheet's stake (the pigeon table takes
// none without one), and every other member's pigeons stand under a stored
// pool sheet of his with that many stakes.
QStringList inkorffouten(bool vensterOpen)
{
    QStringList uit;
    RecordStore &duif = shared().duif;
    RecordStore &poule = shared().vspoule;
    if (!duif.isOpen() || !poule.isOpen())
        return uit;
    const Grid &fp = voorinput().flexpoul;
    // Nobody is in hand once the window closed.
    const QString inHand = vensterOpen && fp.rows() > 1 ? fp.textMatrix(1, poulestaat::Lid).trimmed() : QString();
    QHash<QString, qint64> inleg;   // member -> largest stake of his stored sheets
    for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
        const QString lid = poule.text(QStringLiteral("Lid")).trimmed();
        inleg[lid] = qMax(inleg.value(lid), values::ValInt(poule.text(QStringLiteral("Inleg"))));
    }
    QHash<QString, QString> sleutels;
    QHash<QString, int> duiven;
    duif.setIndex(kPkeyVeld);
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
        const QString jaar = duif.text(QStringLiteral("Jaar")).trimmed();
        const QString ring = duif.text(QStringLiteral("Alu-ring")).trimmed();
        const QString sleutel = duifRingkey(duif);
        ++duiven[lid];
        if (jaar.isEmpty() || ring.isEmpty() || values::ValInt(ring) <= 0)
            uit << QStringLiteral("duif van lid %1 opgeslagen zonder ring (jaar \"%2\", ring \"%3\")").arg(lid, jaar, ring);
        else if (duif.text(QStringLiteral("Ringkey")).trimmed() != ringkey(jaar, ring))
            uit << QStringLiteral("duif %1 opgeslagen onder sleutel %2").arg(ringkey(jaar, ring),
                                                                         duif.text(QStringLiteral("Ringkey")).trimmed());
        if (!sleutel.isEmpty() && sleutels.contains(sleutel))
            uit << QStringLiteral("twee duiven met sleutel %1 (leden %2 en %3)").arg(sleutel, sleutels.value(sleutel), lid);
        sleutels.insert(sleutel, lid);
    }
    for (auto d = duiven.cbegin(); d != duiven.cend(); ++d) {
        if (d.key() == inHand) {
            const qint64 stake = qint64(poulestaatinvoer::grootsteInleg(fp));
            if (d.value() > stake)
                uit << QStringLiteral("lid %1 in hand: %2 duiven opgeslagen bij inleg %3").arg(d.key()).arg(d.value()).arg(stake);
        } else if (!inleg.contains(d.key())) {
            uit << QStringLiteral("%1 duiven van lid %2 zonder poulestaat").arg(d.value()).arg(d.key());
        } else if (d.value() > inleg.value(d.key())) {
            uit << QStringLiteral("%1 duiven van lid %2 bij een poulestaat met inleg %3")
                       .arg(d.value()).arg(d.key()).arg(inleg.value(d.key()));
        }
    }
    return uit;
}

// Arrivals: an arrival counts by a clock the member has, after its set time
// and the release and before its stop; a control clock is one he has too.
QStringList aankomstfouten()
{
    QStringList uit;
    RecordStore &duif = shared().duif;
    RecordStore &klok = shared().klok;
    if (!duif.isOpen() || !klok.isOpen())
        return uit;
    struct Klok {
        QDateTime zetslag, mklok;
    };
    QHash<QString, Klok> klokken;
    for (klok.moveFirst(); !klok.eof(); klok.moveNext())
        klokken.insert(klok.text(QStringLiteral("SLEUTEL")).trimmed(),
                       {klok.field(QStringLiteral("ZETSLAG")).toDateTime(), klok.field(QStringLiteral("M_KLOK")).toDateTime()});
    const QDateTime los = globals().losdatum;
    QHash<QString, QString> sleutels;
    duif.setIndex(kPkeyVeld);
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
        const QString sleutel = duifRingkey(duif);
        if (!sleutel.isEmpty() && sleutels.contains(sleutel))
            uit << QStringLiteral("twee duiven met sleutel %1").arg(sleutel);
        sleutels.insert(sleutel, lid);
        const QString tijd = duif.text(QStringLiteral("Const-tijd")).trimmed();
        const qint64 k1 = values::ValInt(duif.text(QStringLiteral("Kloknr-1")));
        const qint64 k2 = values::ValInt(duif.text(QStringLiteral("Kloknr-2")));
        if (k2 != 0 && !klokken.contains(klokSleutel(lid, int(k2))))
            uit << QStringLiteral("duif %1: kontroleklok %2 opgeslagen, het lid heeft die klok niet").arg(sleutel).arg(k2);
        if (tijd.isEmpty() || values::ValInt(tijd) == 0)
            continue;
        const auto k = klokken.constFind(klokSleutel(lid, int(k1)));
        if (k1 <= 0 || k == klokken.cend()) {
            uit << QStringLiteral("duif %1: aankomst %2 met klok %3, het lid heeft die klok niet").arg(sleutel, tijd).arg(k1);
            continue;
        }
        const QTime t = QTime::fromString(tijd.rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
        const QDateTime aankomst(dagdatum(los.date(), int(values::ValInt(duif.text(QStringLiteral("Dag"))))), t);
        if (!t.isValid())
            uit << QStringLiteral("duif %1: aankomsttijd \"%2\" is geen tijd").arg(sleutel, tijd);
        else if (aankomst < los || (k->zetslag.isValid() && aankomst < k->zetslag)
                 || (k->mklok.isValid() && aankomst > k->mklok))
            uit << QStringLiteral("duif %1: aankomst %2 buiten los %3, zetslag %4 en afslag %5")
                       .arg(sleutel, aankomst.toString(Qt::ISODate), los.toString(Qt::ISODate),
                            k->zetslag.toString(Qt::ISODate), k->mklok.toString(Qt::ISODate));
    }
    return uit;
}

// Arrivals on screen: the clocks and pigeons shown are those of the
// participant the participants table shows chosen, whatever chose him.
QStringList aankomsttabelfouten()
{
    QStringList uit;
    const Lichttabellen &t = qor::prijzen();
    const Grid &p = t.flexpoul;
    const QString gekozen = p.row() >= 1 && p.row() < p.rows() ? p.textMatrix(p.row(), 1).trimmed() : QString();
    for (const Grid *g : {&t.flexklok, &t.flexduif}) {
        for (int r = 1; r < g->rows(); ++r) {
            const QString lid = g->textMatrix(r, 2).trimmed();
            if (!lid.isEmpty() && lid != gekozen)
                uit << QStringLiteral("%1 rij %2 toont lid %3 terwijl deelnemer %4 gekozen is")
                           .arg(g == &t.flexklok ? QStringLiteral("klokken") : QStringLiteral("duiven"))
                           .arg(r)
                           .arg(lid, gekozen);
        }
    }
    return uit;
}

} // namespace

std::unique_ptr<Proefvenster> inkorvenProef()
{
    return std::make_unique<Wedvlucht>(Wedvlucht::Soort::Inkorven);
}

std::unique_ptr<Proefvenster> aankomstenProef()
{
    return std::make_unique<Wedvlucht>(Wedvlucht::Soort::Aankomsten);
}

std::unique_ptr<Proefvenster> poulstaatProef()
{
    return std::make_unique<Wedvlucht>(Wedvlucht::Soort::Poulstaat);
}

} // namespace qortest::willekeurig
