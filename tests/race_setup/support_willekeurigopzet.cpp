// The race set-up windows under the random test: the pool-system editor,
// the special options' tables, the race programme editor and the release
// sites. Each stores its tables by its own save; the files only ever change
// to what the window shows, and what they hold the program reads back.

#include "race_setup/support_willekeurigvensters.h"

#include "app/support_willekeurigbasis.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"
#include "race_setup/releasesites.h"
#include "race_setup/special.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/profiel.h"
#include "race_setup/windows/special.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace qortest::willekeurig {

using namespace qor;

namespace {

// The rows of a table from `vanaf` on, cells trimmed and joined; `gesorteerd`
// for a table whose rows the user may sort.
QStringList rijen(const Grid &g, int vanaf, int kolommen, bool gesorteerd = false)
{
    QStringList uit;
    // Callers pass 1 for `vanaf`, which keeps the heading row out of the comparison.
    for (int r = vanaf; r < g.rows(); ++r) {
        QStringList cellen;
        // Both limits count: a table narrower than `kolommen` gives shorter lines instead of a
        // read past its last column.
        for (int c = 0; c < kolommen && c < g.cols(); ++c)
            cellen << g.textMatrix(r, c).trimmed();
        uit << cellen.join(QLatin1Char('|'));
    }
    // The joined lines are sorted, not the table, so two tables with the same rows in another
    // order give the same list.
    if (gesorteerd)
        std::sort(uit.begin(), uit.end());
    return uit;
}

// A message the window shows as it opens takes the activation: it is asked
// for again once that is answered.
QString tonen(QWidget *w)
{
    w->show();
    // At most ten tries of a second each. An empty string means the window became active; any
    // other text is the error that openen passes on.
    for (int i = 0; i < 10; ++i) {
        w->activateWindow();
        if (QTest::qWaitForWindowActive(w, 1000))
            return {};
    }
    return QStringLiteral("het venster werd niet actief");
}

// ---------------------------------------------------------------- pool systems

// A pool system as the editor shows it when the file is chosen.
bool poolsysteemLaden(const QString &pad, Grid &g)
{
    if (!g.loadGrid(pad, GridSave::WithLayout))
        return false;
    // A file with fewer rows is extended before the display steps run on it; one with more rows
    // keeps them.
    if (g.rows() < poolsysteem::Rijen)
        g.setRows(poolsysteem::Rijen);
    poolsysteem::afgangenTonen(g);
    poolsysteem::opmaken(g);
    return true;
}

// Holds the pool-system editor against the *.pro files in the program folder. openen stores one
// system and heropenen picks the one last worked on; both then go through vensterOpenen. schijf
// and scherm share systemen, which reads every system from file unless it is given the window's
// save name: that one system then comes from the grid on screen.
class ProfielProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        Grid g;
        poolsysteem::standaard(g);
        // Only these four pools are filled in; the other cells keep what standaard gave them.
        // KOPPEL, for one, gets row 4, stake 20 and kind 8.
        const struct {
            int rij;
            const char *naam, *inleg, *soort;
        } poules[] = {{1, "INLEG", "50", "1"}, {2, "POULE 1", "100", "1"}, {3, "P3", "30", "2"}, {4, "KOPPEL", "20", "8"}};
        for (const auto &p : poules) {
            g.setTextMatrix(p.rij, poolsysteem::KolNaam, QString::fromLatin1(p.naam));
            g.setTextMatrix(p.rij, poolsysteem::KolInleg, QString::fromLatin1(p.inleg));
            g.setTextMatrix(p.rij, poolsysteem::KolSoort, QString::fromLatin1(p.soort));
        }
        if (!poolsysteem::bewaren(g, poolsysteem::bestand(QStringLiteral("A01-CLUB"))))
            return QStringLiteral("het poulesysteem kon niet worden opgeslagen");
        m_naam = QStringLiteral("A01-CLUB.pro");
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    // The user chooses the system he worked on again.
    QString heropenen() override
    {
        // The name has to be read before the reset below destroys the window. When it is empty, or
        // no such file exists in whatever case, m_naam stays as it was and the previous system is
        // opened again.
        const QString naam = m_venster->bewaarnaam();
        if (!naam.isEmpty() && QFileInfo::exists(paths::existingNoCase(paths::join(globals().programmapad, naam))))
            m_naam = naam;
        m_venster.reset();
        return vensterOpenen();
    }
    QString vensterOpenen()
    {
        m_venster = std::make_unique<Profiel>();
        m_venster->setWindowState(Qt::WindowNoState);
        // The default system is set first and the file chosen after it, so that the window ends up
        // on m_naam.
        m_venster->standaardSysteem();
        m_venster->bestandKiezen(m_naam);
        // Taken before the window is shown, so before any input can change a file. scherm falls
        // back on this list once the window reports that its opening state was put back.
        m_opOpenen = systemen(QString());
        const QString fout = tonen(m_venster.get());
        m_venster->view()->setFocus();
        return fout;
    }
    void afbreken() override
    {
        // The window goes first, while the surroundings set up by beginnen are still there;
        // eindigen closes them last.
        m_venster.reset();
        printer().killDoc();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override
    {
        return {QStringLiteral("Nieuw poulesysteem"), QStringLiteral("Poule-systeem printen"),
                QStringLiteral("Klaar/stoppen")};
    }
    // Every pool system on file is one the race set-up reads: its numbers fit
    // their fields, stakes and extra costs are whole cents, the level is not 0.
    QStringList winkelfouten(bool) override
    {
        QStringList uit;
        for (const QString &naam : QDir(globals().programmapad).entryList({QStringLiteral("*.pro")}, QDir::Files)) {
            Grid g;
            QString fout;
            // A file that cannot be read is reported with its reason and skipped, since the checks
            // below would otherwise run on a grid that was not properly filled.
            if (!poolsysteem::ladenBestand(QDir(globals().programmapad).filePath(naam), g, &fout)) {
                uit << QStringLiteral("poulesysteem %1 wordt niet gelezen: %2").arg(naam, fout);
                continue;
            }
            for (int k = 1; k <= AantalPoules; ++k)
                for (int c : {int(poolsysteem::KolInleg), int(poolsysteem::KolExtraKosten)}) {
                    // An empty cell counts as whole. "50" converts and passes; "12,50" or "abc"
                    // makes toLongLong clear the flag and is reported with pool number and text.
                    const QString t = g.textMatrix(k, c).trimmed();
                    bool heel = t.isEmpty();
                    if (!heel)
                        (void)t.toLongLong(&heel);
                    if (!heel)
                        uit << QStringLiteral("poulesysteem %1 poule %2: \"%3\" is geen bedrag in centen").arg(naam).arg(k).arg(t);
                }
            if (values::Val(g.textMatrix(poolsysteem::Niveau, poolsysteem::Waarde)) == 0)
                uit << QStringLiteral("poulesysteem %1 met niveau 0").arg(naam);
        }
        return uit;
    }
    // Every pool system on file, as the editor shows it when it is chosen.
    QStringList schijf() override { return systemen(QString()); }
    // ... with the one in the window as the window shows it: every accepted
    // change is stored at once; a save writes it under the name answered and
    // may remove the old file; "Nee" on closing puts back the opening.
    QStringList scherm() override
    {
        // After the opening was put back the grid in the window no longer counts, and the list
        // taken at opening is what the files should hold.
        return m_venster->openingTeruggezet() ? m_opOpenen : systemen(m_venster->bewaarnaam());
    }

private:
    QStringList systemen(const QString &inVenster)
    {
        QStringList uit;
        const QDir map(globals().programmapad);
        QStringList namen = map.entryList({QStringLiteral("*.pro")}, QDir::Files);
        // A system in the window without a file yet is still listed here, so it shows up as a
        // difference from schijf. The test ignores case: "a01-club.pro" is not added beside
        // "A01-CLUB.pro".
        if (!inVenster.isEmpty() && !namen.contains(inVenster, Qt::CaseInsensitive))
            namen << inVenster;
        // The name added above stands at the end of the list, so sorting is needed to give the
        // disk list and the screen list the same order. Ignoring case, here and in the lower-case
        // prefix of each line, keeps a mere change of case in a file name from counting as a
        // difference.
        std::sort(namen.begin(), namen.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        for (const QString &naam : std::as_const(namen)) {
            Grid g;
            // With an empty `inVenster`, as schijf passes it, no file name matches and every
            // system is read from disk. The window's grid is copied, so nothing done here touches
            // what the user sees.
            if (naam.compare(inVenster, Qt::CaseInsensitive) == 0)
                g.copyFrom(m_venster->flexprof());
            else if (!poolsysteemLaden(map.filePath(naam), g)) {
                // An unreadable file leaves a line of its own, so it cannot pass for a file that
                // is absent.
                uit << naam.toLower() + QStringLiteral(": (onleesbaar)");
                continue;
            }
            for (const QString &r : rijen(g, 1, poolsysteem::Kolommen))
                uit << naam.toLower() + QStringLiteral(": ") + r;
        }
        return uit;
    }

    std::unique_ptr<Profiel> m_venster;
    // File name with extension that vensterOpenen chooses; it must be set before that call.
    QString m_naam;
    QStringList m_opOpenen;   // every system on file when the window opened
};

// ---------------------------------------------------------------- special prizes

class SpecialProef : public Proefbasis {
public:
    // Writes the three files before the window is made: two prizes, one ring series running from
    // 1234500 to 1234599, and one row in the third table.
    QString openen() override
    {
        beginnen();
        Grid prijzen, ringen, gratis;
        special::opmaken(prijzen, ringen, gratis);
        // Row 0 is the heading, so three rows hold two prizes; prijs[r - 1] brings grid row 1 to
        // array entry 0.
        prijzen.setRows(3);
        const char *prijs[][3] = {{"1", "2", "25"}, {"2", "1", "10"}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 3; ++c)
                prijzen.setTextMatrix(r, c, QString::fromLatin1(prijs[r - 1][c]));
        ringen.setRows(2);
        ringen.setTextMatrix(1, 0, QStringLiteral("24"));
        ringen.setTextMatrix(1, 1, QStringLiteral("1234500"));
        ringen.setTextMatrix(1, 2, QStringLiteral("1234599"));
        special::seriesleutelsZetten(ringen);
        gratis.setRows(2);
        gratis.setTextMatrix(1, 0, QStringLiteral("1"));
        for (int r = 1; r < prijzen.rows(); ++r)
            special::prijsbewerkt(prijzen, r, 1);
        // The saves run in this order and stop at the first failure, in which case no window is
        // opened and the caller gets the message.
        if (!prijzen.saveGrid(special::prijzenbestand(), GridSave::WithLayout)
            || !ringen.saveGrid(special::ringenbestand(), GridSave::WithLayout)
            || !gratis.saveGrid(special::gratisbestand(), GridSave::WithLayout))
            return QStringLiteral("de speciale prijzen konden niet worden opgeslagen");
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
        m_venster = std::make_unique<Special>();
        const QString fout = tonen(m_venster.get());
        // The table is looked up by its object name. When it is not found the focus stays where it
        // is, and opening still succeeds.
        if (auto *v = m_venster->findChild<QWidget *>(QStringLiteral("VsQXprijs")))
            v->setFocus();
        return fout;
    }
    void afbreken() override
    {
        m_venster.reset();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList tabellen() const override
    {
        return {QStringLiteral("VsQXprijs"), QStringLiteral("VsQxring"), QStringLiteral("VSqxgratis")};
    }
    QStringList knoppen() const override
    {
        return {QStringLiteral("Prijs toevoegen"), QStringLiteral("Prijs verwijderen"), QStringLiteral("Serie toevoegen"),
                QStringLiteral("Serie verwijderen"), QStringLiteral("Instellingen opslaan")};
    }
    QStringList schijf() override
    {
        QStringList uit;
        for (const QString &pad : {special::prijzenbestand(), special::ringenbestand(), special::gratisbestand()}) {
            Grid g;
            // A missing file gives no lines, just as a table with only its heading does in scherm,
            // so the two compare as equal.
            if (!QFileInfo::exists(pad))
                continue;
            // The full width of the loaded grid is used, so a file with a different number of
            // columns gives lines that differ from those on screen.
            if (!g.loadGrid(pad, GridSave::WithLayout))
                uit << QFileInfo(pad).fileName() + QStringLiteral(" (onleesbaar)");
            else
                for (const QString &r : rijen(g, 1, g.cols()))
                    uit << QFileInfo(pad).fileName() + QLatin1Char(':') + r;
        }
        return uit;
    }
    QStringList scherm() override
    {
        QStringList uit;
        // The order of the tables and the file-name prefix must stay the same as in schijf, or
        // equal contents would give unequal lists.
        const std::pair<Grid *, QString> tabellen[] = {{&m_venster->prijzen(), special::prijzenbestand()},
                                                       {&m_venster->ringen(), special::ringenbestand()},
                                                       {&m_venster->gratis(), special::gratisbestand()}};
        for (const auto &[g, pad] : tabellen)
            for (const QString &r : rijen(*g, 1, g->cols()))
                uit << QFileInfo(pad).fileName() + QLatin1Char(':') + r;
        return uit;
    }
    bool direct() const override { return false; }

private:
    std::unique_ptr<Special> m_venster;
};

// ---------------------------------------------------------------- race programme

void losplaatsenOpBestand()
{
    // Works on the shared site table, not on a local grid, because losplaats::bewaren takes no
    // grid and stores that table.
    Grid &los = losplaats::tabel();
    losplaats::opmaken(los);
    los.setRows(4);
    const char *sites[][4] = {{"NOYON", "+493500.00", "+025900.00", "471"},
                              {"QUIEVRAIN", "+502400.00", "+034100.00", "522"},
                              {"BOURGES", "+470500.00", "+022400.00", "318"}};
    for (int r = 1; r <= 3; ++r) {
        los.setTextMatrix(r, losplaats::Naam, QString::fromLatin1(sites[r - 1][0]));
        los.setTextMatrix(r, losplaats::GpsNoord, QString::fromLatin1(sites[r - 1][1]));
        los.setTextMatrix(r, losplaats::GpsOost, QString::fromLatin1(sites[r - 1][2]));
        los.setTextMatrix(r, losplaats::NpoCode, QString::fromLatin1(sites[r - 1][3]));
    }
    // A failed save goes to fixture with the file's path, so callers get no result to check.
    fixture(losplaats::bewaren(), losplaats::bestand());
    // Drops the table from memory, so that the window under test starts from the file and not from
    // the rows filled in above.
    losplaats::ontladen();
}

// Holds the programme editor against the stored programme. The sites are written first, then two
// races that refer to them; after that schijf reads the file and scherm works out, from the table
// in the window, what that file should contain.
class ProgrammaProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        // The races below carry the codes of two of these sites: 471 is NOYON and 522 is
        // QUIEVRAIN. BOURGES, 318, has no race.
        losplaatsenOpBestand();
        Grid prog;
        programma::editoropmaken(prog);
        // Names as the editor stores them: with their codes.
        const char *races[][5] = {{"0001", "18/05/2024", "V01", "V01-NOYON", "471"}, {"0002", "25/05/2024", "V02", "V02-QUIEVRAIN", "522"}};
        for (int r = 1; r <= 2; ++r) {
            prog.setTextMatrix(r, programma::Vluchtnr, QString::fromLatin1(races[r - 1][0]));
            prog.setTextMatrix(r, programma::Datum, QString::fromLatin1(races[r - 1][1]));
            prog.setTextMatrix(r, programma::Vluchtcode, QString::fromLatin1(races[r - 1][2]));
            prog.setTextMatrix(r, programma::NaamLosplaats, QString::fromLatin1(races[r - 1][3]));
            prog.setTextMatrix(r, programma::LosplCode, QString::fromLatin1(races[r - 1][4]));
        }
        if (!programma::editorbewaren(prog))
            return QStringLiteral("het programma kon niet worden opgeslagen");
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
        m_venster = std::make_unique<TipesProgramma>();
        const QString fout = tonen(m_venster.get());
        m_venster->programmaview()->setFocus();
        return fout;
    }
    void afbreken() override
    {
        m_venster.reset();
        printer().killDoc();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList tabellen() const override { return {QStringLiteral("flexprog")}; }
    QStringList knoppen() const override { return {QStringLiteral(" ----->"), QStringLiteral("Klaar / OK")}; }
    QStringList schijf() override
    {
        // The file is found whatever the case of its name. No file gives an empty list, an
        // unreadable one gives a single line, so the two can be told apart.
        const QString pad = paths::existingNoCase(programma::bestand());
        if (!QFileInfo::exists(pad))
            return {};
        Grid g;
        if (!g.loadGrid(pad, GridSave::WithLayout))
            return {QStringLiteral("(onleesbaar)")};
        return rijen(g, 1, programma::Kolommen);
    }
    // The file holds the table on screen with the race names completed by
    // their codes, as "Klaar / OK" stores them (no race here has files).
    QStringList scherm() override
    {
        // The names are completed in a copy. Doing it in the window's own table would change what
        // the user is editing and hide a name that the editor failed to complete itself.
        Grid g;
        g.copyFrom(m_venster->programma());
        (void)programma::namenaanvullen(g);
        return rijen(g, 1, programma::Kolommen);
    }
    bool direct() const override { return true; }

private:
    std::unique_ptr<TipesProgramma> m_venster;
};

// ---------------------------------------------------------------- release sites

class LosplaatsProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        losplaatsenOpBestand();
        // This global outlives a single test, so it is set before the window is built; a value
        // left by earlier work then has no influence.
        globals().taak = 0;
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
        m_venster = std::make_unique<Losplaats>();
        m_venster->setWindowState(Qt::WindowNoState);
        const QString fout = tonen(m_venster.get());
        m_venster->view()->setFocus();
        return fout;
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
        return {QStringLiteral("Losplaats toevoegen"), QStringLiteral("Losplaats verwijderen"),
                QStringLiteral("OK / Doorgaan")};
    }
    QStringList schijf() override
    {
        // Read with DataOnly, unlike the other tables here, which are read with their layout; the
        // mode belongs to how this file is stored.
        const QString pad = paths::existingNoCase(losplaats::bestand());
        if (!QFileInfo::exists(pad))
            return {};
        Grid g;
        if (!g.loadGrid(pad, GridSave::DataOnly))
            return {QStringLiteral("(onleesbaar)")};
        // Sorted here and in scherm alike: if the user sorts the table after the last save, the
        // order on disk and on screen may differ while the sites are the same.
        return rijen(g, 1, losplaats::Kolommen, true);
    }
    // Reads the shared site table and not a grid of the window, so it reflects the screen only as
    // long as the window works on that same table.
    QStringList scherm() override { return rijen(losplaats::tabel(), 1, losplaats::Kolommen, true); }
    // Each site is stored as it is confirmed, but "OK / Doorgaan" confirms
    // an open cell and closes in one step: the stop is checked when the disk
    // changes (tst_gui_losplaats drops the window after confirmed values).
    bool direct() const override { return false; }

private:
    std::unique_ptr<Losplaats> m_venster;
};

} // namespace

// The caller sees only the Proefvenster interface; the class itself stays private to this source.
std::unique_ptr<Proefvenster> profielProef()
{
    return std::make_unique<ProfielProef>();
}

std::unique_ptr<Proefvenster> specialProef()
{
    return std::make_unique<SpecialProef>();
}

std::unique_ptr<Proefvenster> programmaProef()
{
    return std::make_unique<ProgrammaProef>();
}

// As with the other three, the object starts without a window: openen must have run before venster
// gives anything but null.
std::unique_ptr<Proefvenster> losplaatsProef()
{
    return std::make_unique<LosplaatsProef>();
}

} // namespace qortest::willekeurig
