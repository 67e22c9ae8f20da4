#include "clocks/megasys.h"

#include "platform/values.h"

namespace qor::clocks {

namespace {

// Linux: there is no vendor library.
class MegasysNiet : public Megasys {
public:
    // This answer makes `niet` replace a step's own message with the one saying that Megasys is
    // not available.
    bool beschikbaar() const override { return false; }
    void regOptionBase(int) override {}
    // 0 counts as a failure, so the sequences below already stop at their opening step.
    int openMegaConnection(const QString &) override { return 0; }
    void closeMegaConnection() override {}
    int readMega(int) override { return 0; }
    int getMegaData(QByteArray &) override { return 0; }
    int getMegaPoulData(QByteArray &, int) override { return 0; }
    int getMegaStockOwnerData(QByteArray &) override { return 0; }
    int getMegaStockData(QByteArray &, int) override { return 0; }
    int setMegaStockOwnerData(const QByteArray &) override { return 0; }
    int setMegaStockData(const QByteArray &, int) override { return 0; }
    int writeMega() override { return 0; }
    int setLiberationPoints(const QString &, int) override { return 0; }
    bool xferTAfiles(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return false;
    }
    int openMegaPPT(int) override { return 0; }
    void closeMegaPPT() override {}
};

// The one shared slot behind `huidig` and `setInstance`. As a function-local static it is made on
// first use, so it does not depend on the initialisation order of other source files.
std::shared_ptr<Megasys> &instantie()
{
    static std::shared_ptr<Megasys> m;
    return m;
}

// A failed outcome. `wat` names the failed step, but it is used only when the library is there;
// otherwise the missing library is the real cause.
Megasysuitkomst niet(Megasys &m, const QString &wat)
{
    return {false, m.beschikbaar() ? wat : QLatin1String(MegasysNietBeschikbaar)};
}

const QString zendfout = QStringLiteral("Koppeltabel verzenden is mislukt");

} // namespace

// Fills an empty slot on demand, so after `setInstance(nullptr)` the next call makes a new
// MegasysNiet. The reference does not own the object: it must not be used after another instance
// has been installed.
Megasys &Megasys::huidig()
{
    auto &m = instantie();
    if (!m)
        m = std::make_shared<MegasysNiet>();
    return *m;
}

void Megasys::setInstance(std::shared_ptr<Megasys> megasys)
{
    instantie() = std::move(megasys);
}

MegasysUitlezing megaUitlezen(Megasys &m, int poort, int wedvlucht)
{
    MegasysUitlezing u;
    // Assigns only the base part (ok and melding) and then empties the lists, so records read
    // before the failure never reach the caller. `race` needs no clearing because it is filled
    // only at the very end.
    auto stop = [&](const QString &wat) {
        static_cast<Megasysuitkomst &>(u) = niet(m, wat);
        u.poules.clear();
        u.duiven.clear();
        return u;
    };
    if (!m.openMegaConnection(QString::number(poort)))
        return stop(QStringLiteral("Communicatie-poort kan niet worden geopend!"));
    m.regOptionBase(1);
    QByteArray race(MegasysRaceRecordLengte, ' ');
    // The race number is passed only here; `getMegaData` and `getMegaPoulData` take none, so this
    // call must come before them.
    if (!m.readMega(wedvlucht))
        return stop(QStringLiteral("Inlezen wedvluchtgegevens mislukt!"));
    if (!m.getMegaData(race) || race.size() != MegasysRaceRecordLengte)
        return stop(QStringLiteral("Inlezen klok-gegevens is mislukt!"));
    for (int niveau = 1; niveau <= 18; ++niveau) {
        // A new blank record for each level, so nothing of the previous level can remain in it.
        // Level 1 ends up at index 0 of `poules`, level 18 at index 17.
        QByteArray poule(MegasysPoolRecordLengte, ' ');
        // A missing pool list stops the read: half the lists are no lists.
        if (!m.getMegaPoulData(poule, niveau) || poule.size() != MegasysPoolRecordLengte)
            return stop(QStringLiteral("Inlezen poullijst nivo:  %1 is mislukt!").arg(niveau));
        u.poules << poule;
    }
    // The pigeons of the race read: the count in the owner record, then
    // each pigeon.
    QByteArray eigenaar(MegasysOwnerRecordLengte, ' ');
    qint64 aantal = 0;
    // The count stands in the four characters from offset 108: " 25 " is trimmed to "25" and gives
    // 25 pigeons. The length is checked first, so those characters exist. A count of 0 skips the
    // loop below and is still a successful read.
    if (!m.getMegaStockOwnerData(eigenaar) || eigenaar.size() != MegasysOwnerRecordLengte
        || !values::wholeNumber(QString::fromLatin1(eigenaar.mid(108, 4)).trimmed(), 0, MegasysMaxDuiven, &aantal))
        return stop(QStringLiteral("Inlezen aantal duiven is mislukt!"));
    for (int i = 1; i <= aantal; ++i) {
        QByteArray duif;
        if (!m.getMegaStockData(duif, i))
            return stop(QStringLiteral("Bezig met inlezen met duif nr:  %1 is mislukt!").arg(i));
        u.duiven << duif;
    }
    m.closeMegaConnection();
    u.race = race;
    u.ok = true;
    return u;
}

MegasysKoppeling megaKoppelingLezen(Megasys &m, int poort)
{
    MegasysKoppeling k;
    auto stop = [&](const QString &wat) {
        static_cast<Megasysuitkomst &>(k) = niet(m, wat);
        k.duiven.clear();
        return k;
    };
    m.regOptionBase(1);
    if (!m.openMegaConnection(QString::number(poort)))
        return stop(QStringLiteral("Communicatiepoort openen is mislukt!"));
    QByteArray eigenaar(MegasysOwnerRecordLengte, ' ');
    if (!m.readMega(999))
        return stop(QStringLiteral("Openen communicatie met megaklok mislukt! (Optie Readmega)"));
    if (!m.getMegaStockOwnerData(eigenaar) || eigenaar.size() != MegasysOwnerRecordLengte)
        return stop(QStringLiteral("Inlezen liefhebbersgegevens is mislukt!"));
    // The count comes from the clock: it must lie within what a transfer holds.
    qint64 aantal = 0;
    if (!values::wholeNumber(QString::fromLatin1(eigenaar.mid(108, 4)).trimmed(), 0, MegasysMaxDuiven, &aantal))
        return stop(QStringLiteral("De klok meldt meer duiven dan een koppeltabel kan bevatten (1000)."));
    for (int i = 1; i <= aantal; ++i) {
        QByteArray duif(MegasysPigeonRecordLengte, ' ');
        if (!m.getMegaStockData(duif, i) || duif.size() != MegasysPigeonRecordLengte)
            return stop(QStringLiteral("Bezig met inlezen met duif nr:  %1 is mislukt!").arg(i));
        k.duiven << duif;
    }
    m.closeMegaConnection();
    k.eigenaar = eigenaar;
    k.ok = true;
    return k;
}

Megasysuitkomst megaKoppelingZenden(Megasys &m, int poort, const QByteArray &eigenaar, const QList<QByteArray> &duiven)
{
    // Checked before the port is opened, so a list that is too long changes nothing on the clock:
    // 1000 pigeons pass, 1001 are refused.
    if (duiven.size() > MegasysMaxDuiven)
        return {false, QStringLiteral("Er kunnen niet meer dan 1000 duiven tegelijk worden verzonden.")};
    m.regOptionBase(1);
    if (!m.openMegaConnection(QString::number(poort)))
        return niet(m, QStringLiteral("Het openen van de communicatiepoort is mislukt!"));
    // The empty record consists of NUL characters, not blanks, and must be answered with exactly
    // 1; for the calls after it any value but 0 will do. The || keeps the real owner from being
    // sent when the empty record was refused.
    if (m.setMegaStockOwnerData(QByteArray(MegasysOwnerRecordLengte, '\0')) != 1
        || !m.setMegaStockOwnerData(eigenaar))
        return niet(m, zendfout);
    // The clock's index starts at 1, as set with `regOptionBase`: `duiven[0]` goes out as pigeon
    // 1.
    for (int i = 0; i < duiven.size(); ++i)
        if (!m.setMegaStockData(duiven[i], i + 1))
            return niet(m, zendfout);
    if (!m.writeMega())
        return niet(m, zendfout);
    m.closeMegaConnection();
    return {true, {}};
}

MegasysProgramma megaProgrammaZenden(Megasys &m, int poort, const QList<MegasysLosplaats> &losplaatsen,
                                     const std::function<void(const MegasysLosplaats &)> &bijElke)
{
    MegasysProgramma u;
    m.regOptionBase(1);
    if (!m.openMegaConnection(QString::number(poort))) {
        static_cast<Megasysuitkomst &>(u) = niet(m, QStringLiteral("communicatiepoort kan niet worden geopend!"));
        return u;
    }
    u.geopend = true;
    const QString mislukt = QStringLiteral("Verzenden van het wedvluchtenprogramma is mislukt!");
    for (const MegasysLosplaats &l : losplaatsen) {
        // Called before the send, so also for the release point that then fails. With three points
        // of which the second is refused, `bijElke` has run twice and `verzonden` is 1.
        if (bijElke)
            bijElke(l);
        if (!m.setLiberationPoints(l.tekst, l.wedvlucht)) {
            // A connection left open would block the next program that talks to the clock.
            m.closeMegaConnection();
            static_cast<Megasysuitkomst &>(u) = niet(m, mislukt);
            return u;
        }
        ++u.verzonden;
    }
    // The closing entry follows the last release point, and is sent for an empty list too. Its
    // result is kept so that the connection is closed before success or failure is decided. When
    // it fails, `verzonden` still holds the full count although `ok` is false.
    const bool afgesloten = m.setLiberationPoints(QStringLiteral("The very end"), 999) != 0;
    m.closeMegaConnection();
    if (!afgesloten) {
        static_cast<Megasysuitkomst &>(u) = niet(m, mislukt);
        return u;
    }
    u.ok = true;
    return u;
}

bool megaPoorttest(Megasys &m, int poort)
{
    if (!m.openMegaConnection(QString::number(poort)))
        return false;
    // The answer is stored first, so that the connection is closed whether or not the clock
    // replied.
    const bool antwoord = m.readMega(999) != 0;
    m.closeMegaConnection();
    return antwoord;
}

} // namespace qor::clocks
