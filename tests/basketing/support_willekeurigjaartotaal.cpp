// The season ledger under the random test: the bookings of two races for
// three members; payments typed into "Lid betaald" and "Lid ontvangt".

#include "basketing/support_willekeurigvensters.h"

#include "app/support_willekeurigbasis.h"

#include "basketing/jaartotaal.h"
#include "basketing/poolsheet.h"
#include "basketing/windows/jaartotaal.h"
#include "platform/grid.h"
#include "platform/windows/gridview.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>

namespace qortest::willekeurig {

using namespace qor;
namespace jt = qor::jaartotaal;

namespace {

// A row of the ledger as the treasurer's work leaves it: the key, what was
// paid and received, and the saldo.
QString regel(const Grid &g, int r)
{
    return QStringList{g.textMatrix(r, jt::Sleutel).trimmed(), g.textMatrix(r, jt::LidBetaald).trimmed(),
                       g.textMatrix(r, jt::LidOntvangt).trimmed(), g.textMatrix(r, jt::Saldo).trimmed()}
        .join(QLatin1Char('|'));
}

// The rows by their key (a sort on a column moves them, not their content).
QStringList regels(const Grid &g)
{
    QStringList uit;
    for (int r = jt::KopRijen; r < g.rows(); ++r)
        if (!g.textMatrix(r, jt::Sleutel).trimmed().isEmpty())
            uit << regel(g, r);
    std::sort(uit.begin(), uit.end());
    return uit;
}

class Jaartotaal : public Proefbasis {
public:
    QString openen() override
    {
        beginnen();
        const struct {
            const char *code, *lid, *naam;
            qint64 vracht, poules, uitbetaald;
        } boekingen[] = {{"V01", "12340001", "JANSEN", 120, 730, 0},
                         {"V01", "12340002", "PIETERS", 60, 250, 1200},
                         {"V02", "12340001", "JANSEN", 130, 500, 0},
                         {"V02", "12340003", "DE VRIES", 40, 0, 0}};
        for (const auto &b : boekingen) {
            jt::Boeking boeking;
            boeking.wedvluchtcode = QString::fromLatin1(b.code);
            boeking.lidnr = QString::fromLatin1(b.lid);
            boeking.naam = QString::fromLatin1(b.naam);
            boeking.gezet = 4;
            boeking.kosten.vracht = b.vracht;
            boeking.kosten.poules = b.poules;
            boeking.kosten.uitbetaald = b.uitbetaald;
            if (!jt::boekenInBestand(boeking))
                return QStringLiteral("de boekingen konden niet worden opgeslagen");
        }
        m_laatste.clear();
        return vensterOpenen();
    }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override
    {
        m_venster.reset();
        return vensterOpenen();
    }

private:
    QString vensterOpenen()
    {
        m_venster = std::make_unique<JaartotaalVenster>();
        m_venster->setWindowState(Qt::WindowNoState);
        m_venster->show();
        m_venster->activateWindow();
        if (!QTest::qWaitForWindowActive(m_venster.get()))
            return QStringLiteral("het venster werd niet actief");
        m_venster->view()->setFocus();
        // The ledger as it stood when it turned into totals: a payment the
        // press on the button confirmed is in it.
        if (auto *totalen = m_venster->findChild<QAbstractButton *>(QStringLiteral("Command4")))
            QObject::connect(totalen, &QAbstractButton::pressed, m_venster.get(), [this] { (void)scherm(); });
        return {};
    }

public:
    void afbreken() override
    {
        m_venster.reset();
        eindigen();
    }
    QWidget *venster() const override { return m_venster.get(); }
    QStringList knoppen() const override
    {
        return {QStringLiteral("Alle kolommen zichtbaar"), QStringLiteral("Totalen per wedvlucht"),
                QStringLiteral("Print lijst")};
    }
    // Every row's saldo follows the saldo rule.
    QStringList winkelfouten(bool) override
    {
        Grid g;
        if (!jt::laden(g))
            return {QStringLiteral("het grootboek is onleesbaar")};
        QStringList uit;
        for (int r = jt::KopRijen; r < g.rows(); ++r) {
            if (g.textMatrix(r, jt::Sleutel).trimmed().isEmpty())
                continue;
            const QString verwacht = geld::euro(jt::saldo(g, r));
            if (g.textMatrix(r, jt::Saldo).trimmed() != verwacht.trimmed())
                uit << QStringLiteral("%1: saldo \"%2\", volgens de regel %3")
                           .arg(g.textMatrix(r, jt::Sleutel).trimmed(), g.textMatrix(r, jt::Saldo).trimmed(), verwacht);
        }
        return uit;
    }
    QStringList schijf() override
    {
        Grid g;
        if (!jt::laden(g))
            return {QStringLiteral("(onleesbaar)")};
        return regels(g);
    }
    // The totals per race are no ledger: the screen then still stands for
    // the ledger it was made from.
    QStringList scherm() override
    {
        if (m_venster && !m_venster->nietBewaren())
            m_laatste = regels(m_venster->tabel());
        return m_laatste;
    }

private:
    std::unique_ptr<JaartotaalVenster> m_venster;
    QStringList m_laatste;
};

} // namespace

std::unique_ptr<Proefvenster> jaartotaalProef()
{
    return std::make_unique<Jaartotaal>();
}

} // namespace qortest::willekeurig
