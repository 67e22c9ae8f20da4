/*
 * Moves a member's coupling table between clock, stores and screen, and prints it. lezen() goes
 * from the clock to the stores and refills m_flexhok from the stores, not from the data just read,
 * so the grid shows what was really kept. zenden() goes the other way and builds its records from
 * the stores and m_flexhok before the port is opened. Both run their exchange through dialoog(),
 * which supplies the port number and the antenna choice; printen() needs just the two grids.
 */
#include "clocks/windows/unikonkoppel.h"

#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/unikon.h"
#include "clocks/unikonkoppeling.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {
const QString kKiesLid = QStringLiteral("Kies lid / Enter het NPO-lidnummer");
}

void openUnikonKoppel(QWidget *parent)
{
    // The window lives on the stack inside the callback and exec() blocks until it is closed, so
    // it cannot outlive the flexlid reference it was given.
    koppelvensterOpenen(Koppelsysteem::Unikon, [parent](Grid &flexlid) { UnikonKoppel(flexlid, parent).exec(); });
}

UnikonKoppel::UnikonKoppel(Grid &flexlid, QWidget *parent)
    : Koppelvenster(QStringLiteral("Unikon_leeskoppel"), flexlid, {QStringLiteral("Flexlid"), QStringLiteral("Flexhok")},
                    globals().unikonpoort, QStringLiteral("Kies PC verbinding op het Unicon systeem."), parent)
{
    setWindowTitle(QStringLiteral("Unikon koppeltabel inlezen"));
    const Globals &g = globals();
    QFont vet = m_filter->font();
    vet.setBold(true);
    m_filter->setFont(vet);
    for (int c : {koppelkolom::Key, koppelkolom::Jaar, koppelkolom::Sexe, koppelkolom::Land})
        m_flexhok->setColWidth(c, 600);
    m_voortgang->setRange(0, 250);

    auto *via = new QGroupBox(QStringLiteral("[ Inlezen via ] "), this);
    via->setObjectName(QStringLiteral("Frame2"));
    auto *viaRij = new QVBoxLayout(via);
    m_direct = new QRadioButton(QStringLiteral("Unikon inkorfantenne"), via);
    m_direct->setObjectName(QStringLiteral("Option5"));
    m_antenne = new QRadioButton(QStringLiteral("Benzing/Atis inkorfantenne"), via);
    m_antenne->setObjectName(QStringLiteral("Option6"));
    viaRij->addWidget(m_direct);
    viaRij->addWidget(m_antenne);
    (g.unikonadapter == 2 ? m_antenne : m_direct)->setChecked(true);
    m_ookUit = {m_direct, m_antenne};

    auto *lees = knop(this, "Command1", QStringLiteral("Start inlezen koppeltabel"));
    auto *zend = knop(this, "Command3", QStringLiteral("Start koppeltabel zenden"));
    auto *print = knop(this, "Command4", QStringLiteral("Koppeltabel printen"));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"));
    opbouwen({lees, zend, print, klaar}, nummerPoort({via}));

    // The race read-out window starts from this same global, so a reader chosen here is also the
    // one preselected there.
    connect(m_direct, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 1;
    });
    connect(m_antenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 2;
    });
    connect(lees, &QPushButton::clicked, this, &UnikonKoppel::lezen);
    connect(zend, &QPushButton::clicked, this, &UnikonKoppel::zenden);
    connect(print, &QPushButton::clicked, this, &UnikonKoppel::printen);
    connect(klaar, &QPushButton::clicked, this, &UnikonKoppel::accept);
}

bool UnikonKoppel::eventFilter(QObject *o, QEvent *e)
{
    // The base class handles the event first and its verdict is returned unchanged, so the recount
    // on leaving the member list swallows nothing. While m_bezig is set the recount is skipped.
    const bool uit = Koppelvenster::eventFilter(o, e);
    if (o == m_leden && e->type() == QEvent::FocusOut && !m_bezig)
        tellen(QStringLiteral("Aantal duiven in hokringenbestand: "));
    return uit;
}

// Runs stappen inside a connection and returns true only if the exchange succeeded; while m_bezig
// is set it returns false at once, without a message of its own. The port number and the antenna
// choice are read when verbinden() calls the lambda, not earlier. The template can be defined here
// because its callers, lezen() and zenden(), are in this same source file.
template <typename F>
bool UnikonKoppel::dialoog(F &&stappen, const QString &afgebroken)
{
    if (m_bezig)
        return false;
    return verbinden([&](Verbinding &v) { return stappen(v, poortnummer(), m_antenne->isChecked()); }, afgebroken);
}

void UnikonKoppel::lezen()
{
    // Declared outside the lambda because the table is still needed after the connection has
    // ended.
    Unikonkoppeltabel t;
    if (!dialoog(
            [&](Verbinding &v, int poort, bool antenne) {
                t = unikonKoppeltabelLezen(v, poort, antenne, [this](const QString &s) { m_status->setText(s); });
                return t.uitkomst == Uitkomst::Ok;
            },
            kLezenAfgebroken))
        return;
    m_status->setText(QStringLiteral("Koppeltabel PC wordt nu bijgewerkt!"));
    // Storing starts only once the read ended with Uitkomst::Ok; a read that breaks off returns
    // above and never gets here.
    const Unikonkoppelopslag o = unikonKoppelingenOpslaan(shared().lid, shared().hok, t);
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + o.lidnr, o.fout))
        return;
    // From here on the member number is the one the storing step returned, not the row selected in
    // the list: the clock may belong to another member than the selected one.
    lidIngelezen(o.lidnr, o.lidToegevoegd);
    (void)koppeltabelVullen(*m_flexhok, shared().hok, o.lidnr);
    // rows() counts the heading row too, so 1 means there are no pigeons to show. Without this
    // return setCurrent(1, ...) below would point at a row that does not exist.
    if (m_flexhok->rows() <= 1) {
        m_status->setText(QStringLiteral("Inlezen is klaar!!"));
        return;
    }
    m_ringen->show();
    tellen(QStringLiteral("Aantal duiven:"));
    m_flexhok->setCurrent(1, koppelkolom::Key);
    m_ringen->setFocus();
}

void UnikonKoppel::zenden()
{
    const QString lid = lidnr();
    const int lr = m_flexlid.row();
    if (!zendenBevestigd(lid, m_flexlid.textMatrix(lr, 2)))
        return;
    // This must precede the reads below: naamopuitslag() and leden.text() work on the member
    // record that is current in the store, and take no member number themselves.
    if (!lidZoeken(lid, QStringLiteral(" [ Gegevens sturen J/N ] ")))
        return;
    RecordStore &leden = shared().lid;
    const QString naam = naamopuitslag(leden).left(20);
    const QString noord = leden.text(QStringLiteral("GPS-Noord")), oost = leden.text(QStringLiteral("GPS-Oost"));
    QString clubnaam;
    RecordStore &ver = shared().ver;
    ver.setIndex(QStringLiteral("Vernr"));
    // The association number is the first four characters of the member number: "12345678" looks
    // up "1234". When it is not found, clubnaam stays empty and sending goes on without a name.
    if (ver.seek(lid.left(4)) == 0)
        clubnaam = ver.text(QStringLiteral("Naam-vereniging")).left(20);
    const QList<QByteArray> stam{unikon::s1(lid.left(4), clubnaam), unikon::s2(lid.left(4), clubnaam),
                                 unikon::s3(lid, naam, noord, oost)};
    Grid &h = *m_flexhok;
    // h refers to the window's own grid, so this sort by year and ring sets the order of the
    // records sent and also reorders the rows the user sees.
    h.sort({koppelkolom::Jaar, koppelkolom::Ring});
    QList<QByteArray> records;
    QStringList passenNiet;
    for (int r = 1; r < h.rows(); ++r) {
        const QByteArray rec = unikon::koppelrecord(h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Jaar),
                                                    h.textMatrix(r, koppelkolom::Ring), h.textMatrix(r, koppelkolom::Sexe),
                                                    h.textMatrix(r, koppelkolom::Chipring));
        // An empty record means that the ring cannot be written in the clock's form. It is left
        // out and noted as year-ring, for instance "24-1234567", while the other rings still go;
        // one such ring does not hold up the whole table.
        if (rec.isEmpty())
            passenNiet << h.textMatrix(r, koppelkolom::Jaar) + QLatin1Char('-') + h.textMatrix(r, koppelkolom::Ring);
        else
            records << rec;
    }
    if (!dialoog(
            [&](Verbinding &v, int poort, bool antenne) {
                return unikonKoppeltabelZenden(v, poort, antenne, stam, records,
                                               [this](const QString &s) { m_status->setText(s); })
                    == Uitkomst::Ok;
            },
            kZendenMislukt))
        return;
    // Reached only after a successful send. When dialoog() fails, the return above also skips the
    // list of left-out rings, since nothing was completed that it could qualify.
    m_status->setText(kKiesLid);
    if (!passenNiet.isEmpty())
        msgbox(QStringLiteral("Deze ringen passen niet in de koppeltabel van de klok en zijn niet verzonden:\r\n")
                   + passenNiet.join(QStringLiteral(", ")),
               MsgIcon::Exclamation, QStringLiteral(" [ Gegevens sturen J/N ] "));
}

void UnikonKoppel::printen()
{
    const int lr = m_flexlid.row();
    (void)Koppelvenster::printen(QStringLiteral("koppeltabel-unikon"), [&](int perPagina) {
        // std::max() raises a count of 0 or less to 1, so the print routine is never asked for
        // pages that hold no rows.
        return unikonKoppelprint(*m_flexhok, m_flexlid.textMatrix(lr, 1), m_flexlid.textMatrix(lr, 2),
                                 Clock::currentDateTime(), std::max(1, perPagina))
            .paginas;
    });
}

} // namespace qor::clocks
