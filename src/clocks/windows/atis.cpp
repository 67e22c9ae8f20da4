/*
 * Runs a read-out in two steps that share `m_uitlezing`. start() fetches the clock's data over the
 * port and lists its races, but only once the clock's member is found in the store; kiezen() then
 * turns the chosen row into store and table writes without fetching the pigeons again. Task 1 goes
 * through atislezen, preceded by a second port session when pool lists are wanted; any other task
 * goes through atisprijzen. A choice that fails leaves the window and the reading in place, so
 * another row can be chosen.
 */
#include "clocks/windows/atis.h"

#include "basketing/tasktables.h"
#include "clocks/atisreaders.h"
#include "clocks/racestore.h"
#include "clocks/unikonreaders.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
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

QRadioButton *keuze(QWidget *ouder, const char *naam, const QString &tekst, const QRect &plek)
{
    auto *b = new QRadioButton(tekst, ouder);
    b->setObjectName(QLatin1String(naam));
    b->setGeometry(plek);
    return b;
}

// Gives the year that kiezen() hands to atis::systeemtijd. A valid `losdatum` wins over today:
// with a `losdatum` in 2023 the result is 2023, even when the clock is read in 2024.
int racejaar()
{
    const Globals &g = globals();
    return g.losdatum.isValid() ? g.losdatum.date().year() : Clock::currentDate().year();
}

} // namespace

// The buttons get their state from the settings before their signals are connected, so opening the
// window writes nothing back. An `atispoulen` of 0, for example, shows "Wel inlezen" while the
// setting stays 0 until the user switches.
Atis::Atis(int taak, QWidget *parent) : Leesvenster(QStringLiteral("Atis"), taak, parent)
{
    setWindowTitle(QStringLiteral("Atis/Benzing systeem wedvlucht gegevens inlezen"));
    const Globals &g = globals();

    poortvak(globals().atispoort, "Text2", QStringLiteral("Nummer communicatie-poort:"), nullptr, 186, 44)
        ->setGeometry(8, 8, 250, 56);

    auto *via = new QGroupBox(QStringLiteral("Inlezen / zenden via"), this);
    via->setObjectName(QStringLiteral("Frame2"));
    via->setGeometry(266, 8, 250, 56);
    m_atisAntenne = keuze(via, "Option7", QStringLiteral("ATIS/Benzing antenne"), QRect(10, 24, 230, 20));
    // The Tipes node is never offered; it is in force only when the setting
    // holds it.
    m_tipesNode = keuze(via, "Option8", QStringLiteral("TIPES antenne/knoot"), QRect(10, 24, 230, 20));
    // Hiding does not uncheck: with `atisadapter` 2 this button is still the checked one, and
    // isChecked() passes that on to the port calls. Once the user picks the antenna there is no
    // way back to it in this window.
    m_tipesNode->hide();
    m_tipesNode->setEnabled(false);
    (g.atisadapter == 2 ? m_tipesNode : m_atisAntenne)->setChecked(true);

    // Qt makes radio buttons exclusive per parent, so the pool choice needs its own box to stay
    // independent of the antenna choice.
    auto *poulen = new QGroupBox(QStringLiteral("Poullijsten inlezen"), this);
    poulen->setObjectName(QStringLiteral("Frame3"));
    poulen->setGeometry(8, 70, 508, 48);
    m_poulenWel = keuze(poulen, "Option5", QStringLiteral("Wel  inlezen"), QRect(10, 20, 200, 20));
    m_poulenNiet = keuze(poulen, "Option6", QStringLiteral("Niet inlezen"), QRect(258, 20, 200, 20));
    (g.atispoulen == 2 ? m_poulenNiet : m_poulenWel)->setChecked(true);
    m_ookUit << m_poulenWel << m_poulenNiet;

    startknoppen("Command2", "Command1", QRect(8, 126, 250, 28), QRect(266, 126, 250, 28));
    keuzeregel(QStringLiteral("#FFE0C0"), QRect(8, 162, 508, 24));
    vluchtenlijst({{{"Vluchtnr.", 1200}, {"wedvlucht", 3200}, {"Inkorfdatum", 1000}}}, QRect(8, 194, 508, 170));
    m_voortgang->setGeometry(0, 372, 524, 16);

    connect(m_atisAntenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().atisadapter = 1;
    });
    // One connection covers both buttons: checking "Niet inlezen" unchecks this one, which arrives
    // here as false and stores 2.
    connect(m_poulenWel, &QRadioButton::toggled, this, [](bool aan) { globals().atispoulen = aan ? 1 : 2; });
    resize(524, 388);
    posities_bewaren();
}

void Atis::start()
{
    if (m_bezig)
        return;
    // The old reading and its rows go first, so a session that fails or a member who is unknown
    // leaves no races of the previous clock to choose from.
    m_uitlezing = AtisUitlezing{};
    vluchtenTonen({});
    m_status->setText(QStringLiteral("Bezig met duiven inlezen"));
    // The session fills a local; `m_uitlezing` receives it only after the member check below, so
    // kiezen() never works from a refused reading.
    AtisUitlezing u;
    if (!verbinden([&](Verbinding &v) {
            u = atisUitlezen(v, int(values::ValInt(m_poort->text())), m_tipesNode->isChecked());
            return u.ok();
        }))
        return;
    // Nothing of a clock whose member the program does not know is listed.
    const QString lidnr = atis::lidnummer(u.basisdata);
    // The store is shared and seek() looks in the index set last, so the index is chosen right
    // before the seek.
    RecordStore &lid = shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(lidnr) != 0) {
        msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + lidnr + QStringLiteral(" niet in het ledenbestand!!\r\n")
                   + QStringLiteral("gegevens van deelnemer eerst invoeren!"),
               MsgIcon::Critical, QLatin1String(tekst::OnbekendLidTitel));
        afgebrokenTonen(QStringLiteral("Lid ") + lidnr + QStringLiteral(" staat niet in het ledenbestand; er is niets ingelezen."));
        return;
    }
    // This must come before vluchtrijen(), which builds its rows from `m_uitlezing`.
    m_uitlezing = std::move(u);
    (void)vluchtenGelezen(vluchtrijen());
}

QList<std::array<QString, 3>> Atis::vluchtrijen() const
{
    QList<std::array<QString, 3>> rijen;
    // The race number goes into column 0 because kiezen() parses it back from there. A race
    // without a valid date keeps its row, with an empty date column.
    for (const AtisVlucht &v : atisVluchten(m_uitlezing.duiven, m_uitlezing.atistype, shared().flexprog))
        rijen.append({v.nummer, v.tekst, v.datum.isValid() ? values::Format(v.datum, QStringLiteral(" ddd, dd/mm")) : QString()});
    return rijen;
}

void Atis::kiezen(int rij)
{
    // An empty row chooses nothing.
    if (m_bezig || rij < 1 || rij >= m_vluchten->rows() || m_vluchten->textMatrix(rij, 0).trimmed().isEmpty())
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    Atisvlucht vlucht;
    vlucht.atisnr = int(values::ValInt(m_vluchten->textMatrix(rij, 0)));
    vlucht.basisdata = m_uitlezing.basisdata;
    vlucht.atistype = m_uitlezing.atistype;
    // The pigeons are copied, not moved, so that `m_uitlezing` can serve a second choice after a
    // failed one.
    vlucht.duiven = m_uitlezing.duiven;
    const int jaar = racejaar();
    const QDateTime zetdatum = atis::systeemtijd(vlucht.basisdata, 47, jaar);
    const Atisopslag opslag{s.lid, s.klok, s.duif};
    const QString lidnr = atis::lidnummer(vlucht.basisdata);
    bool gelukt = false;
    if (m_taak == 1) {
        if (m_poulenWel->isChecked()) {
            // The pool lists come first: a read that breaks off stores nothing.
            m_status->setText(QStringLiteral("Inlezen poulegegevens!"));
            AtisPoulelijsten p;
            if (!verbinden(
                    [&](Verbinding &v) {
                        p = atisPoulelijsten(v, int(values::ValInt(m_poort->text())), m_tipesNode->isChecked(),
                                             vlucht.atistype, vlucht.atisnr);
                        return p.uitkomst == Uitkomst::Ok;
                    },
                    QStringLiteral("Inlezen poulegegevens is afgebroken; er is niets opgeslagen. Kies opnieuw een "
                                   "wedvlucht of klik op Annuleren.")))
                return;
            // Reached only when the second session ended Ok; when pool lists are not wanted the
            // list simply stays empty.
            vlucht.poulelijsten = p.lijsten;
        }
        Inkorftabellen &t = inkorftabellen(lidnr);
        // Qt stacks override cursors, so each set needs its own restore; a return placed between
        // the two would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Atisuitkomst u = atislezen(vlucht, zetdatum, t, opslag, toonMelding);
        QApplication::restoreOverrideCursor();
        // With nothing read and no store error there is no result to report: `gelukt` stays false
        // and the window stays open.
        if (u.gelezen || !u.fout.isEmpty())
            gelukt = opslagresultaat(u.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), u.fout);
        // The short circuit keeps the pool state untouched unless the race itself was stored.
        gelukt = gelukt && poulestaatBijwerken(lidnr);
    } else {
        Lichttabellen &t = prijzen();
        const QDateTime klokStop = atis::systeemtijd(vlucht.basisdata, 59, jaar);
        const QDateTime stoptijd = atis::systeemtijd(vlucht.basisdata, 71, jaar);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Atisuitkomst u = atisprijzen(vlucht, zetdatum, klokStop, stoptijd, t, opslag, toonMelding);
        QApplication::restoreOverrideCursor();
        if (u.gelezen || !u.fout.isEmpty())
            gelukt = opslagresultaat(u.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), u.fout);
        if (!u.lid.isEmpty())
            klokkenTonen(t, u.lid);
        // A member who is not in this race gives nothing to read: the
        // window closes as after a read.
        gelukt = gelukt || u.lid.isEmpty();
    }
    if (!gelukt)
        return;   // the message said why; the user may choose again or cancel
    // Cleared only after success; a failed choice returns above and keeps the code.
    g.wedvluchtcode.clear();
    gelezen();
}

} // namespace qor::clocks
