// The member, club and loft-ring tables under the random test. Each writes
// through to its store: after every step the store, opened anew as after a
// restart, holds what the table shows.

#include "members/support_willekeurigvensters.h"

#include "app/support_willekeurigbasis.h"
#include "hokringsupport.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/stores.h"
#include "members/hokringen.h"
#include "members/ledentabel.h"
#include "members/verenigingentabel.h"
#include "members/windows/clubs.h"
#include "members/windows/hokring.h"
#include "members/windows/leden.h"
#include "platform/grid.h"

#include <QTest>

#include <algorithm>

namespace qortest::willekeurig {

using namespace qor;

namespace {

void lid(const QString &nummer, const QString &naam, const QString &plaats)
{
    RecordStore &l = shared().lid;
    l.addNew();
    l.setField(QStringLiteral("NPO-lidnr"), nummer);
    l.setField(QStringLiteral("Naam"), naam);
    l.setField(QStringLiteral("Woonplaats"), plaats);
    // The first four characters of the member number are the club number: 12340001 belongs to club
    // 1234.
    l.setField(QStringLiteral("NPO-vernr"), nummer.left(4));
    // Members made here share one position; a test that needs distances between lofts cannot use
    // them.
    l.setField(QStringLiteral("GPS-Noord"), QStringLiteral("+520000.00"));
    l.setField(QStringLiteral("GPS-Oost"), QStringLiteral("+060000.00"));
    fixture(l.update(), l.lastError());
}

void club(const QString &nummer, const QString &naam, const QString &plaats)
{
    RecordStore &v = shared().ver;
    v.addNew();
    v.setField(QStringLiteral("Vernr"), nummer);
    v.setField(QStringLiteral("Naam-vereniging"), naam);
    v.setField(QStringLiteral("Plaatsnaam"), plaats);
    fixture(v.update(), v.lastError());
}

// Two members of club 1234 with five loft rings each, a third without.
void ledenEnRingen()
{
    // Set before the stores open and the windows are built, so that they find the club already
    // chosen.
    globals().inkorflokaal = QStringLiteral("1234");
    openbasisbestanden();
    club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    club(QStringLiteral("2100"), QStringLiteral("SNELLE DUIF"), QStringLiteral("EMMEN"));
    lid(QStringLiteral("12340001"), QStringLiteral("JANSEN"), QStringLiteral("ASSEN"));
    lid(QStringLiteral("12340002"), QStringLiteral("PIETERS"), QStringLiteral("ASSEN"));
    // The number puts this member in club 2100, so the tables hold more than one club.
    lid(QStringLiteral("21000003"), QStringLiteral("DE VRIES"), QStringLiteral("EMMEN"));
    // The loft-ring keys are converted already.
    fixture(voegDuifToe(shared().hok, duif(QString(), QString(), QStringLiteral("1234")),
                        QString::fromUtf16(hokringen::kMarkerSleutel)),
            shared().hok.lastError());
    // The counter is padded to two digits: 1234501 to 1234505 of year 24 for the first member,
    // 1234601 to 1234605 of year 25 for the second. Year and ring make the key, so no two of these
    // pigeons share one.
    for (int i = 1; i <= 5; ++i) {
        fixture(voegDuifToe(shared().hok, duif(QStringLiteral("24"), QStringLiteral("12345%1").arg(i, 2, 10, QLatin1Char('0')),
                                                QStringLiteral("12340001"))),
                shared().hok.lastError());
        fixture(voegDuifToe(shared().hok, duif(QStringLiteral("25"), QStringLiteral("12346%1").arg(i, 2, 10, QLatin1Char('0')),
                                                QStringLiteral("12340002"))),
                shared().hok.lastError());
    }
}

// A table whose column i is field i of its store, row by row, in the order
// of their keys (column 0): the cells as `tekst` reads them.
QStringList tabelregels(const Grid &g, int velden, const std::function<QString(const Grid &, int, int)> &tekst)
{
    QStringList uit;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList cellen;
        // `velden` is the last column and not a count, hence the "<=". The bound on cols keeps a
        // narrower table from being read past its edge.
        for (int c = 0; c <= velden && c < g.cols(); ++c)
            cellen << tekst(g, r, c).trimmed();
        uit << cellen.join(QLatin1Char('|'));
    }
    // The user may have sorted the table on another column. Sorting the finished lines here and in
    // winkelregels in the same way makes the lists comparable whatever the row order.
    std::sort(uit.begin(), uit.end());
    return uit;
}

QStringList winkelregels(RecordStore &w, int velden, const std::function<QString(const RecordStore &, int)> &tekst)
{
    QStringList uit;
    // Walking the store moves its current record and changes its index, so pass a store whose
    // position nobody needs afterwards; the callers here pass the one winkelLezen hands them.
    w.setIndex(kPkeyVeld);
    for (w.moveFirst(); !w.eof(); w.moveNext()) {
        QStringList cellen;
        // Takes the same range as tabelregels, 0 up to and including `velden`, so that both give
        // lines with equally many parts.
        for (int i = 0; i <= velden; ++i)
            cellen << tekst(w, i).trimmed();
        uit << cellen.join(QLatin1Char('|'));
    }
    std::sort(uit.begin(), uit.end());
    return uit;
}

// ---------------------------------------------------------------- members

QString lidcel(const Grid &g, int r, int c)
{
    // A tick has no text to compare, so the number of its state stands for it; lidveldtekst gives
    // the matching number for the stored field.
    return members::isVinkveld(c) ? QString::number(int(g.cellChecked(r, c))) : g.textMatrix(r, c);
}

QString lidveldtekst(const RecordStore &w, int i)
{
    const QVariant v = w.field(i);
    if (members::isVinkveld(i))
        return QString::number(std::clamp(v.toInt(), 0, 2));
    if (i == members::GebDatum)
        return members::datumTekst(v);
    return v.toString();
}

// Runs the member window on the members of ledenEnRingen. scherm and schijf turn the table and the
// reopened store into sorted lines through lidcel and lidveldtekst; these two must treat a field
// alike, or equal data would show up as a difference.
class LedenProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        ledenEnRingen();
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override
    {
        // Dropped first, so that the old window is gone before the stores are opened again and the
        // new one loads from them.
        m_venster.reset();
        return vensterOpenen();
    }
    // As the menu opens it: the master stores first.
    QString vensterOpenen()
    {
        openbasisbestanden();
        m_venster = std::make_unique<members::Leden>();
        m_venster->laden();
        // Worked out after laden, when the table has its columns. It is the last column to
        // compare, counted from 0: a table of 31 columns gives at most 30. scherm and schijf both
        // depend on it.
        m_velden = std::min(shared().lid.fieldCount(), m_venster->tabel().cols() - 1);
        m_venster->show();
        m_venster->activateWindow();
        if (!QTest::qWaitForWindowActive(m_venster.get()))
            return QStringLiteral("het venster werd niet actief");
        m_venster->view()->setFocus();
        return {};
    }
    void afbreken() override
    {
        // The window works on the shared stores, so it goes before they close; eindigen comes
        // last.
        m_venster.reset();
        (void)sluitbasisbestanden();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override { return {QStringLiteral("Lid toevoegen"), QStringLiteral("Lid verwijderen")}; }
    QStringList vinkjes() const override { return {QStringLiteral("Check1")}; }
    // A stored member number has eight characters and no other member has it.
    QStringList winkelfouten(bool) override
    {
        QStringList uit;
        QHash<QString, int> nummers;
        winkelLezen(lidPad(), LidRecord(), [&](RecordStore &w) {
            for (w.moveFirst(); !w.eof(); w.moveNext()) {
                const QString nr = w.text(QStringLiteral("NPO-lidnr")).trimmed();
                // Members without a number are passed over; otherwise two of them would be
                // reported as a double number.
                if (nr.isEmpty())
                    continue;
                if (!members::geldigLidnummer(nr))
                    uit << QStringLiteral("lid \"%1\" opgeslagen met een nummer van de verkeerde lengte").arg(nr);
                // Reports at the second occurrence only, so a number held by three members gives
                // one line and not two.
                if (++nummers[nr] == 2)
                    uit << QStringLiteral("twee leden met nummer \"%1\"").arg(nr);
            }
        });
        return uit;
    }
    QStringList schijf() override
    {
        QStringList uit;
        winkelLezen(lidPad(), LidRecord(), [&](RecordStore &w) { uit = winkelregels(w, m_velden, lidveldtekst); });
        return uit;
    }
    QStringList scherm() override { return tabelregels(m_venster->tabel(), m_velden, lidcel); }

private:
    std::unique_ptr<members::Leden> m_venster;
    // Set by vensterOpenen; until then only column 0 would be compared.
    int m_velden = 0;
};

// ---------------------------------------------------------------- clubs

class ClubsProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        ledenEnRingen();
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override
    {
        // As with the member window, the old one is destroyed before the stores reopen and a new
        // one is built.
        m_venster.reset();
        return vensterOpenen();
    }
    QString vensterOpenen()
    {
        openbasisbestanden();
        m_venster = std::make_unique<members::Clubs>();
        m_venster->laden();
        // The last column to compare, limited by both the club store and the table, and known only
        // after laden has filled the table.
        m_velden = std::min(shared().ver.fieldCount(), m_venster->tabel().cols() - 1);
        m_venster->show();
        m_venster->activateWindow();
        if (!QTest::qWaitForWindowActive(m_venster.get()))
            return QStringLiteral("het venster werd niet actief");
        m_venster->view()->setFocus();
        return {};
    }
    void afbreken() override
    {
        m_venster.reset();
        (void)sluitbasisbestanden();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override
    {
        return {QStringLiteral("Vereniging toevoegen"), QStringLiteral("Vereniging verwijderen")};
    }
    QStringList schijf() override
    {
        QStringList uit;
        // Club fields are compared as plain text, without the tick and date conversions the member
        // table needs; scherm reads its cells as text in the same way.
        winkelLezen(verenigingenPad(), VerenigingRecord(), [&](RecordStore &w) {
            uit = winkelregels(w, m_velden, [](const RecordStore &s, int i) { return s.field(i).toString(); });
        });
        return uit;
    }
    QStringList scherm() override
    {
        return tabelregels(m_venster->tabel(), m_velden, [](const Grid &g, int r, int c) { return g.textMatrix(r, c); });
    }

private:
    std::unique_ptr<members::Clubs> m_venster;
    int m_velden = 0;
};

// ---------------------------------------------------------------- loft rings

// The pigeons of a member as the register shows them, row by row in the
// order of their keys: the stored columns, not the headings or the ticks
// that only select rows for a command.
QStringList duivenregels(const Grid &g)
{
    QStringList uit;
    // Row 0 is the heading.
    for (int r = 1; r < g.rows(); ++r) {
        // A row added by hand is no pigeon until its ring is stored.
        if (g.textMatrix(r, hokringen::kPkey).trimmed().isEmpty())
            continue;
        QStringList cellen;
        // A cell with a tick box gives 1 or 0, one without gives its text. Both sides of the
        // comparison pass through here, so the form is the same for window and store.
        for (int c = hokringen::kPkey; c <= hokringen::kPloeg; ++c)
            cellen << (g.cellChecked(r, c) != CellCheck::None ? QString::number(g.cellChecked(r, c) == CellCheck::Checked)
                                                              : g.textMatrix(r, c).trimmed());
        uit << cellen.join(QLatin1Char('|'));
    }
    std::sort(uit.begin(), uit.end());
    return uit;
}

// Runs the loft-ring register for one member at a time. openen selects 12340001, but the random
// steps may move to another member, so schijf looks up the current one at each call instead of
// keeping a number.
class HokringProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        ledenEnRingen();
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override
    {
        m_venster.reset();
        return vensterOpenen();
    }
    QString vensterOpenen()
    {
        openbasisbestanden();
        m_venster = std::make_unique<qor::Hokring>();
        m_venster->show();
        m_venster->activateWindow();
        if (!QTest::qWaitForWindowActive(m_venster.get()))
            return QStringLiteral("het venster werd niet actief");
        const int r = m_venster->flexLID().findRow(QStringLiteral("12340001"), 1);
        // Row 0 is the heading, so a result below 1 means the member was not found. The set-up
        // stops here with a message, as there would be no pigeons to work on.
        if (r < 1)
            return QStringLiteral("lid 12340001 staat niet in de ledentabel");
        // The member is made current before laadDuiven, which is given no number of its own.
        m_venster->flexLID().setCurrent(r, 1);
        m_venster->laadDuiven();
        m_venster->findChild<QWidget *>(QStringLiteral("flexhok"))->setFocus();
        return {};
    }
    void afbreken() override
    {
        m_venster.reset();
        (void)sluitbasisbestanden();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override
    {
        return {QStringLiteral("Duiven handmatig toevoegen"), QStringLiteral("Duiven verwijderen")};
    }
    QStringList vinkjes() const override { return {QStringLiteral("Check1")}; }
    // A ring is stored under its one key.
    QStringList winkelfouten(bool) override
    {
        QStringList uit;
        winkelLezen(hokringenPad(), HokringRecord(), [&](RecordStore &w) {
            for (w.moveFirst(); !w.eof(); w.moveNext()) {
                const QString key = w.field(kPkeyVeld).toString().trimmed();
                const QString jaar = w.text(QStringLiteral("Jaar")).trimmed();
                const QString ring = w.text(QStringLiteral("Ringnummer")).trimmed();
                // The marker record that ledenEnRingen adds is no pigeon, and a record without a
                // ring number has nothing to build a key from.
                if (key == QString::fromUtf16(hokringen::kMarkerSleutel) || ring.isEmpty())
                    continue;
                // The key is built again from the stored year and ring, so a change to either that
                // leaves the record under its old key shows up here.
                if (key != ringkey(jaar, ring))
                    uit << QStringLiteral("duif %1-%2 opgeslagen onder sleutel \"%3\"").arg(jaar, ring, key);
            }
        });
        return uit;
    }
    // The pigeons of the member the register shows, as it would load them.
    QStringList schijf() override
    {
        QStringList uit;
        // With the heading or no row current, row is 0 or -1 and the first member, row 1, is
        // taken.
        const QString lidnr = m_venster->flexLID().textMatrix(qMax(m_venster->flexLID().row(), 1), 1).trimmed();
        winkelLezen(hokringenPad(), HokringRecord(), [&](RecordStore &w) {
            Grid g;
            // The stored pigeons are laid out in a grid by the loft-ring functions and then read
            // by duivenregels, so both sides are compared as table cells and not as raw fields
            // against cells.
            hokringen::maakDuivenTabel(g, w, globals().inkorfcentrum == 99);
            (void)hokringen::laadDuiven(g, w, lidnr);
            uit = duivenregels(g);
        });
        return uit;
    }
    QStringList scherm() override { return duivenregels(m_venster->flexhok()); }

private:
    std::unique_ptr<qor::Hokring> m_venster;
};

} // namespace

std::unique_ptr<Proefvenster> ledenProef()
{
    return std::make_unique<LedenProef>();
}

std::unique_ptr<Proefvenster> clubsProef()
{
    return std::make_unique<ClubsProef>();
}

std::unique_ptr<Proefvenster> hokringProef()
{
    return std::make_unique<HokringProef>();
}

} // namespace qortest::willekeurig
