// The championship table, the derby and team participants and the fond-club
// selection under the random test. The participants are stored at once:
// after every step the championship's store, opened anew as after a stop,
// holds the pigeons and members the register shows. The championship table
// and the fond-club list are stored by their window's own save.

#include "championships/support_willekeurigvensters.h"

#include "app/support_willekeurigbasis.h"
#include "race_setup/support_racestores.h"

#include "championships/definitions.h"
#include "championships/participants.h"
#include "championships/store.h"
#include "championships/windows/deelnemers.h"
#include "championships/windows/kampioen.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/stores.h"
#include "core/seizoen.h"
#include "core/shared.h"
#include "exchange/fondclub.h"
#include "exchange/windows/fondclub.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace qortest::willekeurig {

using namespace qor;
using namespace qor::kampioen;

namespace {

// Two members of club 2011 and one of club 3022: the first four digits are the club, from which
// winkelfouten() of the participants builds a key. That check also uses this list to tell who is a
// member.
const char *const kLeden[] = {"20110042", "20110077", "30220001"};

// The organisation A01 as the race set-up leaves it, its members in the
// member store.
QString organisatieEnLeden(const ProgramFolder &map)
{
    RaceData &rd = racedata();
    // One row for the heading and one for the organisation. The size is set before the text, as
    // the cell has to exist first.
    rd.werk.setCols(werkkolom::Kolommen);
    rd.werk.setRows(2);
    rd.werk.setTextMatrix(1, werkkolom::Organisatie, QStringLiteral("A01 AFDELING"));
    rd.werk.setCurrent(1, 0);
    Globals &g = globals();
    g.wedvluchtcode = QStringLiteral("A21");
    g.wedvlucht = QStringLiteral("QUIEVRAIN");
    if (!maakLidStore(map.path()))
        return QStringLiteral("de ledenstore kon niet worden gemaakt");
    for (const char *lid : kLeden)
        voegLidToe(QString::fromLatin1(lid), QStringLiteral("+520000.00"), QStringLiteral("+060000.00"),
                   QStringLiteral("LID %1").arg(QString::fromLatin1(lid)));
    // An empty text means success. Each openen() hands any other text on as its own failure, and
    // tonen() keeps to the same rule.
    return {};
}

QString tonen(QWidget *w, QWidget *tabel)
{
    // The table gets the focus only once the window is active, so that keys typed afterwards
    // arrive there. `tabel` must not be null.
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return QStringLiteral("het venster werd niet actief");
    tabel->setFocus();
    return {};
}

// Turns rows into text that can be compared: cells are trimmed and joined with a bar, so "1 " and
// "DERBY" give "1|DERBY". Rows before `vanaf` are passed over, and a grid with fewer than
// `kolommen` columns gives those it has. Unsorted, a moved row counts as a difference.
QStringList rijen(const Grid &g, int vanaf, int kolommen, bool gesorteerd)
{
    QStringList uit;
    for (int r = vanaf; r < g.rows(); ++r) {
        QStringList cellen;
        for (int c = 0; c < kolommen && c < g.cols(); ++c)
            cellen << g.textMatrix(r, c).trimmed();
        uit << cellen.join(QLatin1Char('|'));
    }
    if (gesorteerd)
        std::sort(uit.begin(), uit.end());
    return uit;
}

// ---------------------------------------------------------------- championships

class KampioenProef : public Proefbasis {
public:
    QString openen() override
    {
        // beginnen() goes first because organisatieEnLeden() writes into m_folder. The scheme is
        // saved before the window is built, so that the window finds the three championships on
        // disk.
        beginnen();
        if (const QString f = organisatieEnLeden(*m_folder); !f.isEmpty())
            return f;
        Grid g;
        tabelInrichten(g);
        const std::pair<const char *, int> kampioenschappen[] = {
            {"DUIFKAMPIOENSCHAP", Duifstandaard}, {"DERBY", Derby}, {"PLOEGEN", PloegLeden}};
        for (const auto &[naam, soort] : kampioenschappen) {
            const int r = nieuweRij(g);
            g.setTextMatrix(r, Naam, QString::fromLatin1(naam));
            g.setTextMatrix(r, kampioen::Soort, QString::number(soort));
        }
        m_bestand = seizoen::kampioentabel(globals().programmapad, QStringLiteral("A01"));
        if (!g.saveGrid(m_bestand, GridSave::DataOnly))
            return QStringLiteral("het schema kon niet worden opgeslagen");
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override
    {
        // The old window is destroyed first. Assigning the new one straight away would build it
        // while the old one still existed, with both on the same file.
        m_venster.reset();
        return vensterOpenen();
    }
    QString vensterOpenen()
    {
        m_venster = std::make_unique<Kampioen>(QStringLiteral("A01"), QStringLiteral("A01 AFDELING"));
        // Drops a maximised or minimised state, so that the window shows at its normal size.
        m_venster->setWindowState(Qt::WindowNoState);
        return tonen(m_venster.get(), m_venster->view());
    }
    void afbreken() override
    {
        // The window goes first, while the surroundings it was opened in still stand; eindigen()
        // comes last.
        m_venster.reset();
        printer().killDoc();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList tabellen() const override { return {QStringLiteral("VSkamp")}; }
    QStringList knoppen() const override
    {
        return {QStringLiteral("Kampioenschap toevoegen"), QStringLiteral("Kampioenschap verwijderen"),
                QStringLiteral("Derby invoeren"), QStringLiteral("Ploegen invoeren")};
    }
    // A designated divisor is 1 or more.
    QStringList winkelfouten(bool) override
    {
        Grid g;
        // A missing file gives no errors, but a file that is there and cannot be loaded is
        // reported.
        if (!QFileInfo::exists(m_bestand))
            return {};
        if (!g.loadGrid(m_bestand, GridSave::DataOnly))
            return {QStringLiteral("het kampioenschappenschema is onleesbaar")};
        QStringList uit;
        for (int r = EersteRij; r < g.rows(); ++r)
            if (!delerToegestaan(g.textMatrix(r, DelerAangewezen)))
                uit << QStringLiteral("kampioenschap %1 opgeslagen met deler \"%2\"")
                           .arg(g.textMatrix(r, No).trimmed(), g.textMatrix(r, DelerAangewezen).trimmed());
        return uit;
    }
    QStringList schijf() override
    {
        Grid g;
        if (!QFileInfo::exists(m_bestand))
            return {};
        // An unreadable file gives a line that no ordinary row looks like, so it is not taken for
        // an empty table.
        if (!g.loadGrid(m_bestand, GridSave::DataOnly))
            return {QStringLiteral("(onleesbaar)")};
        return rijen(g, EersteRij, AantalKolommen, false);
    }
    // Uses the same first row, columns and order as schijf(), so the two lists can be compared
    // line by line.
    QStringList scherm() override { return rijen(m_venster->VSkamp(), EersteRij, AantalKolommen, false); }

private:
    std::unique_ptr<Kampioen> m_venster;
    QString m_bestand;
};

// ---------------------------------------------------------------- participants

// The keys of the participants a register shows as stored (column 0).
QStringList sleutels(const Grid &g)
{
    QStringList uit;
    // Row 0 is the heading. A row without a key counts as not stored and is passed over. The
    // sorting matches that of schijf().
    for (int r = 1; r < g.rows(); ++r)
        if (!g.textMatrix(r, 0).trimmed().isEmpty())
            uit << g.textMatrix(r, 0).trimmed();
    std::sort(uit.begin(), uit.end());
    return uit;
}

// Serves both registers, told apart by m_soort, for which the factories below pass Derby or
// PloegLeden. The kind decides the store, the first records, the window class and the buttons;
// where the code asks for Derby, anything else is handled as a team.
class DeelnemersProef : public Proefbasis {
public:
    explicit DeelnemersProef(int soort) : m_soort(soort) {}

    QString openen() override
    {
        beginnen();
        if (const QString f = organisatieEnLeden(*m_folder); !f.isEmpty())
            return f;
        // Derbies are kept in store 2 of the organisation and teams in store 3.
        m_basis = kampioenbestand(QStringLiteral("A01"), m_soort == Derby ? 2 : 3);
        {
            // The block ends the life of this file object before the window opens the same store.
            // A failed close counts as a failed start.
            KeyedFile f;
            if (!openbestand(f, m_basis))
                return QStringLiteral("het kampioenschapsbestand kon niet worden gemaakt");
            if (m_soort == Derby) {
                // The two pigeons belong to members of different clubs, 2011 and 3022, so the
                // check on club keys meets both.
                for (const auto &[lid, ring] : {std::pair{kLeden[0], 1234501}, std::pair{kLeden[2], 1234577}})
                    if (!derbyRegistreren(f, QStringLiteral("A01"), QString::fromLatin1(lid), 26, ring, QString()).gelukt())
                        return QStringLiteral("de derbyduiven konden niet worden opgeslagen");
            } else {
                Ploegregel r;
                r.soort = m_soort;
                r.ploeg = QStringLiteral("1");
                r.lid = QString::fromLatin1(kLeden[0]);
                if (!ploegRegistreren(f, QStringLiteral("A01"), r, true, QString()).gelukt())
                    return QStringLiteral("de ploeg kon niet worden opgeslagen");
            }
            if (!f.close())
                return QStringLiteral("het kampioenschapsbestand kon niet worden gesloten");
        }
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
        if (m_soort == Derby)
            m_venster = std::make_unique<DerbyVenster>(QStringLiteral("A01"), m_basis);
        else
            m_venster = std::make_unique<PloegVenster>(QStringLiteral("A01"), m_basis, m_soort);
        return tonen(m_venster.get(), m_venster->view());
    }
    void afbreken() override
    {
        m_venster.reset();
        printer().killDoc();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override
    {
        return m_soort == Derby ? QStringList{QStringLiteral("Duif toevoegen"), QStringLiteral("Duif verwijderen")}
                                : QStringList{QStringLiteral("Lid toevoegen"), QStringLiteral("Lid verwijderen")};
    }
    // Every participant stored belongs to a member of the member store; a
    // derby pigeon is stored under the organisation and under his club.
    QStringList winkelfouten(bool) override
    {
        QStringList uit;
        lezen([&](KeyedFile &f) {
            // The records are collected before any is judged, because the derby check looks up a
            // second key that forEach() may reach later.
            QHash<QString, QString> records;   // key -> member
            (void)f.forEach([&](const QString &sleutel) { records.insert(sleutel, f.fetchText(QStringLiteral("Lid")).trimmed()); });
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                const QString lid = it.value();
                const bool isLid = std::any_of(std::begin(kLeden), std::end(kLeden),
                                               [&](const char *l) { return lid == QLatin1String(l); });
                if (m_soort == Derby && !isLid)
                    uit << QStringLiteral("derbyduif %1 opgeslagen voor \"%2\", geen lid").arg(it.key(), lid);
                if (m_soort == PloegLeden && !isLid && !it.key().endsWith(QLatin1String("A01")))
                    continue;
                // A derby key ending in A01 needs a twin that ends in the club instead. For member
                // 20110042 the last three characters are cut off and 2011 is put in their place;
                // for 30220001 it is 3022. The twin does not end in A01 and so asks for no further
                // key.
                if (m_soort == Derby && it.key().endsWith(QLatin1String("A01"))) {
                    const QString club = it.key().chopped(3) + lid.left(4);
                    if (!records.contains(club))
                        uit << QStringLiteral("derbyduif %1 zonder de sleutel van de vereniging %2").arg(it.key(), club);
                }
            }
        });
        return uit;
    }
    QStringList schijf() override
    {
        QStringList uit;
        lezen([&](KeyedFile &f) {
            // The keys are sorted as in sleutels(), so the order in the store or on the screen
            // makes no difference.
            const QList<Deelnemerrij> lijst = m_soort == Derby ? derbyLijst(f, QStringLiteral("A01")) : ploegLijst(f, m_soort);
            for (const Deelnemerrij &d : lijst)
                uit << d.sleutel.trimmed();
        });
        std::sort(uit.begin(), uit.end());
        return uit;
    }
    // A closed register keeps the list it showed last.
    QStringList scherm() override { return m_venster ? sleutels(m_venster->grid()) : QStringList(); }

private:
    // The store opened anew beside the window's, as another program would.
    void lezen(const std::function<void(KeyedFile &)> &lees)
    {
        KeyedFile f;
        // openen() relies on openbestand() to make the store, so exists() is asked first to keep a
        // read from creating one. If the store is missing or does not open, `lees` is not called
        // and the caller's list stays empty.
        if (!KeyedFile::exists(m_basis) || !openbestand(f, m_basis))
            return;
        lees(f);
        (void)f.close();
    }

    int m_soort;
    QString m_basis;
    std::unique_ptr<Deelnemersvenster> m_venster;
};

// ---------------------------------------------------------------- fond club

// The members of the list (the rows holding a member number), in order of
// their numbers: the list sorts on a click on a heading.
QStringList fondleden(const Grid &g)
{
    QStringList uit;
    // The first member stored by openen() has no telephone number and gives "20110042|LID
    // 20110042|".
    for (int r = 1; r < g.rows(); ++r)
        if (!g.textMatrix(r, fondclub::Lidnummer).trimmed().isEmpty())
            uit << QStringList{g.textMatrix(r, fondclub::Lidnummer).trimmed(), g.textMatrix(r, fondclub::Naam).trimmed(),
                               g.textMatrix(r, fondclub::Telefoon).trimmed()}
                       .join(QLatin1Char('|'));
    std::sort(uit.begin(), uit.end());
    return uit;
}

class FondclubProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        if (const QString f = organisatieEnLeden(*m_folder); !f.isEmpty())
            return f;
        Grid lijst;
        fondclub::inrichten(lijst);
        // Rows 1 and 2 are filled without being added, so inrichten() must leave at least three
        // rows, heading included. The third member, 30220001, is not on the list at the start.
        lijst.setTextMatrix(1, fondclub::Lidnummer, QString::fromLatin1(kLeden[0]));
        lijst.setTextMatrix(1, fondclub::Naam, QStringLiteral("LID %1").arg(QString::fromLatin1(kLeden[0])));
        lijst.setTextMatrix(2, fondclub::Lidnummer, QString::fromLatin1(kLeden[1]));
        lijst.setTextMatrix(2, fondclub::Naam, QStringLiteral("LID %1").arg(QString::fromLatin1(kLeden[1])));
        m_bestand = fondclub::lijstpad(QStringLiteral("A01"));
        // Saved with its layout, unlike the championship table, so winkelfouten() and schijf()
        // load it in the same mode.
        if (!lijst.saveGrid(m_bestand, GridSave::WithLayout))
            return QStringLiteral("de fondclublijst kon niet worden opgeslagen");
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
        // The window is not told its organisation, unlike Kampioen, so A01 can reach it only
        // through shared state such as that set in organisatieEnLeden().
        m_venster = std::make_unique<Fondclub>();
        // The table is found by its object name, the one tabellen() also gives. findChild()
        // returns null for an unknown name, so a renamed table must be renamed here too.
        return tonen(m_venster.get(), m_venster->findChild<GridView *>(QStringLiteral("Flexfondclub")));
    }
    void afbreken() override
    {
        m_venster.reset();
        printer().killDoc();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList tabellen() const override { return {QStringLiteral("Flexfondclub")}; }
    QStringList knoppen() const override { return {QStringLiteral("Klaar / OK")}; }
    // A member number on the list is one of the member store.
    QStringList winkelfouten(bool) override
    {
        Grid g;
        // openen() has saved the list, so no exception is made for a missing file as in
        // KampioenProef.
        if (!g.loadGrid(m_bestand, GridSave::WithLayout))
            return {QStringLiteral("de fondclublijst is onleesbaar")};
        QSet<QString> leden;
        // Members are read from the member store rather than from kLeden, so one stored during the
        // trial counts too. If nothing is read, every number on the list is reported.
        winkelLezen(lidPad(), LidRecord(), [&](RecordStore &w) {
            for (w.moveFirst(); !w.eof(); w.moveNext())
                leden.insert(w.text(QStringLiteral("NPO-lidnr")).trimmed());
        });
        QStringList uit;
        for (int r = 1; r < g.rows(); ++r) {
            const QString nr = g.textMatrix(r, fondclub::Lidnummer).trimmed();
            if (!nr.isEmpty() && !leden.contains(nr))
                uit << QStringLiteral("\"%1\" op de fondclublijst is geen lid").arg(nr);
        }
        return uit;
    }
    QStringList schijf() override
    {
        Grid g;
        if (!g.loadGrid(m_bestand, GridSave::WithLayout))
            return {QStringLiteral("(onleesbaar)")};
        // File and screen are both reduced by fondleden(), so a new sort order, or a change
        // outside number, name and telephone, is not a difference.
        return fondleden(g);
    }
    QStringList scherm() override { return fondleden(m_venster->lijst()); }
    bool direct() const override { return false; }

private:
    std::unique_ptr<Fondclub> m_venster;
    QString m_bestand;
};

} // namespace

// The factories return the base type, so the trial classes can stay in the unnamed namespace.
std::unique_ptr<Proefvenster> kampioenProef()
{
    return std::make_unique<KampioenProef>();
}

std::unique_ptr<Proefvenster> derbyProef()
{
    return std::make_unique<DeelnemersProef>(Derby);
}

std::unique_ptr<Proefvenster> ploegProef()
{
    return std::make_unique<DeelnemersProef>(PloegLeden);
}

std::unique_ptr<Proefvenster> fondclubProef()
{
    return std::make_unique<FondclubProef>();
}

} // namespace qortest::willekeurig
