// The one reset of the program state: whatever hooks and registries tests
// (or the wiring) filled in any layer, none of them survives it.

#include "coresupport.h"

#include "app/programstate.h"
#include "basketing/koppelingen.h"
#include "basketing/windows/klokinlezen.h"
#include "championships/koppelingen.h"
#include "clocks/koppelingen.h"
#include "core/koppelingen.h"
#include "core/windows/menucommands.h"
#include "exchange/koppelingen.h"
#include "exchange/udpline.h"
#include "members/koppelingen.h"
#include "race_setup/koppelingen.h"
#include "race_setup/windows/taakcommandos.h"
#include "race_setup/windows/taakvenster.h"
#include "results/koppelingen.h"

#include <QTest>

using namespace qor;

namespace {

// Does nothing with the value it gets, because the test needs only the address of a progress
// object to register.
struct Balk : udp::UdpVoortgangsbalk {
    void zetVoortgang(int) override {}
};

// A hook of one layer: how a test fills it and how to see that it is set.
struct Haak {
    // Printed by QVERIFY2 when a check fails, so the report tells which row of the table broke.
    const char *naam;
    // Fills the hook through the same registry or struct that the program reads, not through a
    // copy.
    std::function<void()> zetten;
    // Reads the registry afresh at each call, so one function serves both before the reset (must
    // be true) and after it (must be false).
    std::function<bool()> gezet;
};

// Each row pairs a setter with a probe for the same hook, and a new hook is covered only once it
// has a row here. The lambdas put in as hooks are never called by this test; a std::function
// converts to true as soon as it holds one, whatever its body does. The progress row captures balk
// by reference and registers its address, so balk has to outlive the returned list.
QList<Haak> haken(Balk &balk)
{
    return {
        {"core", [] { core::koppelingen().paswoordprompt = [] { return true; }; },
         [] { return bool(core::koppelingen().paswoordprompt); }},
        {"core mail", [] { core::koppelingen().mailwachtwoordbron = [] { return QString(); }; },
         [] { return bool(core::koppelingen().mailwachtwoordbron); }},
        {"members", [] { members::koppelingen().ledenprint = [](QWidget *) {}; },
         [] { return bool(members::koppelingen().ledenprint); }},
        {"members distances",
         [] { members::koppelingen().afstanden.losplaatsen = [] { return QList<members::Losplaats>(); }; },
         [] { return bool(members::koppelingen().afstanden.losplaatsen); }},
        {"race set-up", [] { race_setup::koppelingen().taaktabellenopmaker = [](int) {}; },
         [] { return bool(race_setup::koppelingen().taaktabellenopmaker); }},
        {"exchange", [] { exchange::koppelingen().ftpwachtwoordbron = [] { return QString(); }; },
         [] { return bool(exchange::koppelingen().ftpwachtwoordbron); }},
        {"exchange progress", [&balk] { udp::registreerVoortgang(udp::VoortgangVenster::Udpmail, &balk); },
         [] { return exchange::koppelingen().udpmailvoortgang != nullptr; }},
        {"basketing", [] { basketing::koppelingen().inkorfstaatprinter = [](int, const QString &) { return true; }; },
         [] { return bool(basketing::koppelingen().inkorfstaatprinter); }},
        {"basketing readers",
         [] { registreerLeesvenster(QStringLiteral("tipes"), [](QWidget *, const Leesopdracht &) {}); },
         [] { return bool(leesvenster(QStringLiteral("tipes"))); }},
        {"results", [] { registreerLijst(QStringLiteral("6"), [](Lijstcontext &) {}); },
         [] { return !results::koppelingen().lijsten.isEmpty(); }},
        {"championships", [] { championships::koppelingen().kampioenAutomatischPrinten = [](Kampioen &) {}; },
         [] { return bool(championships::koppelingen().kampioenAutomatischPrinten); }},
        {"clocks", [] { clocks::koppelingen().poortpad = [](int) { return QString(); }; },
         [] { return bool(clocks::koppelingen().poortpad); }},
        {"menu commands", [] { registreermenucommando(QStringLiteral("mnuTest"), [] {}); },
         [] { return heeftmenucommando(QStringLiteral("mnuTest")); }},
        {"task windows", [] { taakvenster::registreer(1, [](const Taakvoorbereiding &, QWidget *) {}); },
         [] { return taakvenster::geregistreerd(1); }},
        {"special windows", [] { speciaalvenster::registreer(QStringLiteral("Splitsen"), [](QWidget *) {}); },
         [] { return speciaalvenster::geregistreerd(QStringLiteral("Splitsen")); }},
    };
}

} // namespace

class TestProgramstate : public QObject {
    Q_OBJECT
private slots:
    // Works in two passes: every hook is filled before the single reset, so the second pass sees
    // what one call does to all layers together. Resetting inside the first loop would hide a
    // layer that is cleared only when it is filled alone.
    void resetLeavesNoHookSet()
    {
        // Declared before the table, so it is destroyed after the lambdas that refer to it.
        Balk balk;
        const QList<Haak> tabel = haken(balk);
        for (const Haak &h : tabel) {
            h.zetten();
            // Without this check a setter that had no effect would make the check after the reset
            // pass for nothing.
            QVERIFY2(h.gezet(), h.naam);
        }
        qor::resetProgramState();
        for (const Haak &h : tabel)
            QVERIFY2(!h.gezet(), h.naam);
    }
};

// Runs without a GUI application, so no widget may be created here; QWidget occurs only as a
// pointer type in hook signatures.
QTEST_GUILESS_MAIN(TestProgramstate)
#include "tst_programstate.moc"
