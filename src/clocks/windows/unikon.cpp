/*
 * Gets a race from the clock into the stores in two stages that meet in m_blok. start() replaces
 * the block with what was read and lists its races; kiezen() later looks the picked race up in
 * that block, without opening the port again. A row is tied back to the block by the race number
 * in column 0. kiezen() turns down unusable races before it writes, then updates the coupling
 * table first and the race data second, into the tables that m_taak selects.
 */
#include "clocks/windows/unikon.h"

#include "clocks/racestore.h"
#include "clocks/unikonreaders.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>

namespace qor::clocks {

namespace {
const QString kTitel = QStringLiteral("Wedvluchten inlezen!");
}

Unikon::Unikon(int taak, QWidget *parent) : Leesvenster(QStringLiteral("unikon"), taak, parent)
{
    setWindowTitle(QStringLiteral("UNIKON wedvlucht gegevens inlezen"));
    const Globals &g = globals();

    poortvak(globals().unikonpoort, "Text2", QStringLiteral("Nummer communicatie-poort:"), nullptr, 186, 44)
        ->setGeometry(8, 8, 250, 56);

    auto *via = new QGroupBox(QStringLiteral("[ Inlezen via ] "), this);
    via->setObjectName(QStringLiteral("Frame2"));
    via->setGeometry(266, 8, 250, 56);
    m_direct = new QRadioButton(QStringLiteral("Unikon inkorfantenne"), via);
    m_direct->setObjectName(QStringLiteral("Option5"));
    m_direct->setGeometry(10, 16, 230, 18);
    m_antenne = new QRadioButton(QStringLiteral("Benzing/Atis inkorfantenne "), via);
    m_antenne->setObjectName(QStringLiteral("Option6"));
    m_antenne->setGeometry(10, 34, 230, 18);
    (g.unikonadapter == 2 ? m_antenne : m_direct)->setChecked(true);
    m_ookUit << m_direct << m_antenne;

    startknoppen("Command2", "Command1", QRect(8, 72, 250, 28), QRect(266, 72, 250, 28));
    keuzeregel(QStringLiteral("#FFC080"), QRect(8, 108, 508, 24));
    vluchtenlijst({{{"Vluchtnr.", 1000}, {"Wedvlucht", 3000}, {"Inkorfdatum", 1200}}}, QRect(8, 140, 508, 170));
    m_voortgang->setGeometry(0, 318, 524, 16);

    // Connected after the initial setChecked, so opening the window writes nothing: a
    // unikonadapter of 0 shows as the direct reader but stays 0 until the user switches. A switch
    // fires toggled on both buttons, and the test on aan lets the newly checked one alone write
    // its value.
    connect(m_direct, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 1;
    });
    connect(m_antenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 2;
    });
    posities_bewaren();
}

void Unikon::start()
{
    if (m_bezig)
        return;
    // The block and the list are emptied together, before the port is opened. After a failed read
    // there are then no rows left that point into an older block.
    m_blok = UnikonBlok{};
    vluchtenTonen({});
    UnikonUitlezing u;
    // The lambda fills u by reference and tells by its result whether the read succeeded. m_blok
    // takes the data over only after verbinden() returned true, so a half-read block never gets
    // there.
    if (!verbinden([&](Verbinding &v) {
            u = unikonUitlezen(v, int(values::ValInt(m_poort->text())), m_antenne->isChecked(),
                               Clock::currentDate().year());
            return u.uitkomst == Uitkomst::Ok;
        }))
        return;
    m_blok = u.blok;
    (void)vluchtenGelezen(vluchtrijen());
}

// The order within a row must match the headings given to vluchtenlijst() in the constructor, and
// kiezen() counts on it too: it reads the number from column 0 and the name from column 1.
QList<std::array<QString, 3>> Unikon::vluchtrijen() const
{
    QList<std::array<QString, 3>> rijen;
    for (const UnikonVlucht &v : unikonVluchten(m_blok))
        rijen.append({v.nummer, v.tekst, v.datum});
    return rijen;
}

void Unikon::kiezen(int rij)
{
    // Races start at row 1, so row 0 or a negative row chooses nothing.
    if (m_bezig || rij < 1)
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    const int vluchtnr = int(values::ValInt(m_vluchten->textMatrix(rij, 0)));
    const UnikonVluchtkeuze k = unikonKeuze(m_blok, vluchtnr);
    // Applies to a race that was found but has no printed basketing list yet. A race that was not
    // found passes this test and is left to the check on duiven below.
    if (k.gevonden() && !k.afgedrukt()) {
        const QString vlucht = (m_vluchten->textMatrix(rij, 0) + QLatin1Char(' ') + m_vluchten->textMatrix(rij, 1)).trimmed();
        msgbox(QStringLiteral("Inkorfstaat van wedvlucht: ") + vlucht + QStringLiteral(" is nog niet afgedrukt\r\n\r\n")
                   + QStringLiteral("S.V.P. Eerst een inkorfstaat afdrukken!"),
               MsgIcon::Critical, QStringLiteral("Inkorfstaat afdrukken"));
        return;
    }
    if (k.duiven.isEmpty()) {
        msgbox(QStringLiteral("Er zijn geen duiven voor wedvlucht: ") + QLatin1Char(' ') + QString::number(vluchtnr)
                   + QStringLiteral(" in de module"),
               MsgIcon::Critical, kTitel);
        return;
    }
    g.klokingelezen = 99;
    // Nothing of the clock is stored for a member the program does not know.
    s.lid.setIndex(QStringLiteral("NPO-lidnr"));
    // seek() returns 0 on a match and searches the index chosen just above, so setIndex() has to
    // come first.
    if (s.lid.seek(k.lidnr) != 0) {
        msgbox(tekst::unikonOnbekendLid(k.lidnr), MsgIcon::Critical, QLatin1String(tekst::OnbekendLidTitel));
        return;
    }
    // Qt stacks override cursors, so each path from here must reach restoreOverrideCursor(). That
    // is why the branches below record their result in gelukt and do not return early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Unikonopslag opslag{s.lid, s.klok, s.duif};
    // True unless the race code starts with N or n; an empty code therefore also gives true.
    const bool korf = !g.wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
    bool gelukt = false;
    if (m_taak == 1) {
        Inkorftabellen &t = inkorftabellen(k.lidnr);
        // The coupling table goes first, and the race is stored only when that succeeded.
        // Otherwise the race data would be written beside couplings that were not updated.
        const Koppelbijwerking kb = koppeltabel_bijwerken(s.hok, k.lidnr, k.duiven, korf);
        if (opslagresultaat(kb.ok, QStringLiteral("De koppeltabel van de klok"), kb.fout)) {
            const Unikonuitkomst u = UNIKONlezen(k.lidnr, k.kop, k.poulelijsten, k.duiven, t, opslag, toonMelding);
            // The order of these tests matters: poulestaatBijwerken() runs only after the read
            // returned 0 and the storing was reported as good.
            gelukt = u.retc == 0 && opslagresultaat(u.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), u.fout)
                && poulestaatBijwerken(k.lidnr);
        }
    } else {
        Lichttabellen &t = prijzen();
        const Koppelbijwerking kb = koppeltabel_bijwerken(s.hok, k.lidnr, k.duiven, korf);
        if (opslagresultaat(kb.ok, QStringLiteral("De koppeltabel van de klok"), kb.fout)) {
            // Unlike in the basketing branch, gelukt follows from gelezen alone. The storing
            // result is still handed to opslagresultaat(), but does not decide whether gelezen()
            // is called at the end.
            const Unikonprijzen p = unikonprijzen(k.lidnr, k.kop, k.duiven, false, t, opslag, toonMelding);
            gelukt = p.uitkomst.gelezen;
            (void)opslagresultaat(p.uitkomst.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), p.uitkomst.fout);
            // Depends on the member being filled in, not on gelukt, so the clocks can be shown
            // after an unsuccessful read as well.
            if (!p.lid.isEmpty())
                klokkenTonen(t, p.lid);
        }
    }
    QApplication::restoreOverrideCursor();
    if (!gelukt)
        return;   // the message said why; the user may choose again or cancel
    gelezen();
}

} // namespace qor::clocks
