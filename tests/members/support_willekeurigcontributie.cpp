// The fee window and the fee year totals under the random test. The fee
// window keeps its tariff (prices and descriptions) in its file, written
// when the window closes; the year totals keep what each member paid, and a
// payment confirmed is on disk at once.

#include "members/support_willekeurigvensters.h"

#include "app/support_willekeurigbasis.h"

#include "core/shared.h"
#include "core/stores.h"
#include "members/contributie.h"
#include "members/windows/contributie.h"
#include "platform/grid.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QTest>

namespace qortest::willekeurig {

using namespace qor;
using namespace qor::members::contributie;

namespace {

// The tariff as the fee window keeps it: price and description of each line.
QStringList tarief(const Grid &g)
{
    QStringList uit;
    // Row 0 holds no tariff line. The second bound gives a shorter grid fewer lines instead of
    // reading past its end.
    for (int r = 1; r <= kRegels && r < g.rows(); ++r)
        uit << g.textMatrix(r, Bedrag).trimmed() + QLatin1Char('|') + g.textMatrix(r, Omschrijving).trimmed();
    return uit;
}

// Runs the fee window on a club, two members and a tariff file made in openen. schijf reads the
// tariff back from its file and scherm takes it from the open window, both through tarief, so the
// two lists have the same form and can be compared line by line.
class ContributieProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        openbasisbestanden();
        RecordStore &ver = shared().ver;
        ver.addNew();
        ver.setField(QStringLiteral("Vernr"), QStringLiteral("1234"));
        ver.setField(QStringLiteral("Naam-vereniging"), QStringLiteral("DE DUIF"));
        fixture(ver.update(), ver.lastError());
        m_leden.setCols(3);
        m_leden.setRows(3);
        m_leden.setTextMatrix(1, 1, QStringLiteral("12340001"));
        m_leden.setTextMatrix(1, 2, QStringLiteral("JANSEN"));
        m_leden.setTextMatrix(2, 1, QStringLiteral("12340002"));
        m_leden.setTextMatrix(2, 2, QStringLiteral("PIETERS"));
        // Makes JANSEN, 12340001, the current member before the window gets the address of this
        // grid.
        m_leden.setCurrent(1, 1);
        Grid t;
        // The tariff is loaded before it is changed, so the lines not set here keep what
        // tariefLaden gives them. Saving comes before vensterOpenen, as the window must find this
        // tariff on file.
        tariefLaden(t);
        t.setTextMatrix(1, Bedrag, QStringLiteral("27.5"));
        t.setTextMatrix(1, Omschrijving, QStringLiteral("JAAR"));
        t.setTextMatrix(3, Bedrag, QStringLiteral("1.15"));
        t.setTextMatrix(7, Bedrag, QStringLiteral("10"));
        fixture(t.saveGrid(tariefbestand(), GridSave::WithLayout), tariefbestand());
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override
    {
        // The old window goes first. vensterOpenen builds the new one before its assignment would
        // drop the old, so without this reset two fee windows would exist side by side for a
        // moment.
        m_venster.reset();
        return vensterOpenen();
    }
    QString vensterOpenen()
    {
        openbasisbestanden();
        m_venster = std::make_unique<members::FContributie>(&m_leden, &shared().ver);
        m_venster->show();
        m_venster->activateWindow();
        // Keys sent by the test reach a widget only in an active window, so a window that does not
        // become active in time ends the opening with a message; an empty string means it opened.
        if (!QTest::qWaitForWindowActive(m_venster.get()))
            return QStringLiteral("het venster werd niet actief");
        m_venster->findChild<QWidget *>(QStringLiteral("VScontributie"))->setFocus();
        return {};
    }
    void afbreken() override
    {
        // The window was given pointers to m_leden and to the club store, so it is destroyed
        // before the stores close.
        m_venster.reset();
        printer().killDoc();
        (void)sluitbasisbestanden();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList tabellen() const override { return {QStringLiteral("VScontributie")}; }
    QStringList knoppen() const override { return {QStringLiteral("Factuur printen ")}; }
    QStringList schijf() override
    {
        Grid g;
        // An unreadable file gives a line of its own, so it cannot pass for a tariff without
        // lines.
        if (!g.loadGrid(tariefbestand(), GridSave::WithLayout))
            return {QStringLiteral("(onleesbaar)")};
        return tarief(g);
    }
    QStringList scherm() override { return tarief(m_venster->tabel()); }
    // Edits reach the file when the window closes, so until then screen and file may differ.
    bool direct() const override { return false; }

private:
    // Declared before m_venster and therefore destroyed after it: the window is given this grid's
    // address.
    Grid m_leden;
    std::unique_ptr<members::FContributie> m_venster;
};

// A member row of the year totals as the treasurer's work leaves it: the
// tick, the member, the invoice total, what he paid and the balance.
QStringList jaarregels(const Grid &g)
{
    QStringList uit;
    // The heading rows are skipped; an empty table gives an empty list.
    for (int r = kJaarKopRijen; r < g.rows(); ++r)
        uit << QStringList{QString::number(g.cellChecked(r, Aanvinken) == CellCheck::Checked),
                           g.textMatrix(r, Lidnr).trimmed(), g.textMatrix(r, Factuur).trimmed(),
                           g.textMatrix(r, Betaald).trimmed(), g.textMatrix(r, Saldo).trimmed()}
                   .join(QLatin1Char('|'));
    return uit;
}

// Runs the year totals on three invoices that openen books straight into the file. winkelfouten
// and schijf load that file anew on each call, so they see what was saved and not what the window
// holds in memory.
class ContributiesomProef : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        Grid jaar;
        if (!jaartotaalLaden(jaar))
            return QStringLiteral("de jaartotalen zijn onleesbaar");
        // Amounts are whole cents, so the invoices come to 2980, 2750 and 1150. Member 12340001
        // has two of them, which also tries a further invoice for a member already booked.
        const struct {
            const char *lid, *naam;
            qint64 contributie, ringen;
        } facturen[] = {{"12340001", "JANSEN", 2750, 230}, {"12340002", "PIETERS", 2750, 0}, {"12340001", "JANSEN", 0, 1150}};
        for (const auto &f : facturen) {
            Factuurboeking b;
            b.lidnr = QString::fromLatin1(f.lid);
            b.naam = QString::fromLatin1(f.naam);
            b.regels[0] = f.contributie;
            b.regels[2] = f.ringen;
            // The total is worked out here from the two lines filled above; the first invoice
            // gives 2750 + 230 = 2980.
            b.totaal = f.contributie + f.ringen;
            factuurToevoegen(jaar, b);
        }
        // The window is built without arguments and gets no grid from here, so the bookings must
        // be on disk before it opens.
        if (!jaartotaalBewaren(jaar))
            return QStringLiteral("de jaartotalen konden niet worden opgeslagen");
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
        m_venster = std::make_unique<members::Contributiesom>();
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
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override { return {QStringLiteral("Alle kolommen zichtbaar"), QStringLiteral("Print lijst")}; }
    // Every balance is the invoice total less what was paid.
    QStringList winkelfouten(bool) override
    {
        Grid g;
        if (!jaartotaalLaden(g))
            return {QStringLiteral("de jaartotalen zijn onleesbaar")};
        QStringList uit;
        for (int r = kJaarKopRijen; r < g.rows(); ++r) {
            // Compared in whole cents, so a different notation of the same amount is no error and
            // no rounding creeps in. A total of 2980 with 1000 paid must show a balance of 1980.
            const qint64 saldo = centen(g.textMatrix(r, Factuur)) - centen(g.textMatrix(r, Betaald));
            if (centen(g.textMatrix(r, Saldo)) != saldo)
                uit << QStringLiteral("lid %1: saldo \"%2\" bij totaal \"%3\" en betaald \"%4\"")
                           .arg(g.textMatrix(r, Lidnr).trimmed(), g.textMatrix(r, Saldo).trimmed(),
                                g.textMatrix(r, Factuur).trimmed(), g.textMatrix(r, Betaald).trimmed());
        }
        return uit;
    }
    QStringList schijf() override
    {
        Grid g;
        if (!jaartotaalLaden(g))
            return {QStringLiteral("(onleesbaar)")};
        return jaarregels(g);
    }
    QStringList scherm() override { return jaarregels(m_venster->tabel()); }

private:
    std::unique_ptr<members::Contributiesom> m_venster;
};

} // namespace

std::unique_ptr<Proefvenster> contributieProef()
{
    return std::make_unique<ContributieProef>();
}

std::unique_ptr<Proefvenster> contributiesomProef()
{
    return std::make_unique<ContributiesomProef>();
}

} // namespace qortest::willekeurig
