/*
 * Edits one member's table of ring and chip couplings and exchanges it with an Atis/Benzing clock.
 * The commands that talk to the clock do so through dialoog(), which runs one port session and
 * returns the clock's answer. Coupling and removing work in a fixed order: the clock first, then
 * the pigeon store, then the grid `m_flexhok`, so a failure at one step leaves the later ones as
 * they were. `m_ringen` is the view of that grid, and its being shown doubles as the sign that a
 * table is loaded. The stores are shared, so an index is set before each direct seek.
 */
#include "clocks/windows/atiskoppel.h"

#include "clocks/atis.h"
#include "clocks/atiskoppeling.h"
#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::clocks {

using namespace koppelkolom;

namespace {

// The pigeons a clock keeps because they are basketed for a race, in the
// words of the single-pigeon message; empty when there are none.
QString ingekorfdTekst(const QStringList &ringen)
{
    if (ringen.isEmpty())
        return {};
    if (ringen.size() == 1)
        return QStringLiteral("duif met ringnummer: ") + ringen.first() + QStringLiteral(" is ingekorfd op een wedvlucht");
    return QStringLiteral("duiven met ringnummer: ") + ringen.join(QStringLiteral(", "))
        + QStringLiteral(" zijn ingekorfd op een wedvlucht");
}
const QString kGeenTabel = QStringLiteral("Er is nog geen koppeltabel geladen!!");
const QString kGeenTabelTitel = QStringLiteral("Koppeltabel zenden.");
// The leading spaces separate this hint from the count it is appended to; eventFilter() compares
// against the whole constant, spaces included.
const QString kKiesDuif = QStringLiteral("       Kies een duif en/of kies een bewerking.");
const QString kSysteem = QStringLiteral("Atis/Benzing");

// Pads the ring number to seven digits, so 12345 becomes "0012345". This form is used in messages
// and as the ring passed to atisChipsWissen.
QString ringnr(const Grid &h, int r)
{
    return values::Format(double(values::ValInt(h.textMatrix(r, Ring))), QStringLiteral("0000000"));
}

// Takes the cells as they stand, without the padding of ringnr(). The values are matched to the
// fields of atis::Ring by position, so the order here must follow that struct.
atis::Ring ring(const Grid &h, int r)
{
    return {h.textMatrix(r, Land), h.textMatrix(r, Jaar), h.textMatrix(r, Ring), h.textMatrix(r, Sexe),
            h.textMatrix(r, Chipring)};
}
} // namespace

// The window lives on the stack inside the callback, so its restart flag is copied out before it
// is destroyed. The restart itself waits until koppelvensterOpenen has returned and the window is
// gone.
void openAtisKoppel(QWidget *parent)
{
    bool herstarten = false;
    koppelvensterOpenen(Koppelsysteem::Atis, [parent, &herstarten](Grid &flexlid) {
        AtisKoppel venster(flexlid, parent);
        venster.setWindowTitle(koppelvensterTitel(Koppelsysteem::Atis));
        venster.setWindowState(Qt::WindowMaximized);
        venster.exec();
        herstarten = venster.herstart();
    });
    // Every part of the program reads the changed stores afresh.
    if (herstarten)
        herstart();
}

AtisKoppel::AtisKoppel(Grid &flexlid, QWidget *parent)
    : Koppelvenster(QStringLiteral("atis_koppel"), flexlid, {QStringLiteral("Flexlid"), QStringLiteral("Flexhok")},
                    globals().atispoort,
                    QStringLiteral("Kies PC verbinding op het ATIS systeem. Kies daarna het lid waarvan u de "
                                   "koppeltabel wilt bewerken."),
                    parent)
{
    setWindowTitle(QStringLiteral("Atis koppeltabel zenden / lezen"));
    const Globals &g = globals();
    for (int c : {Key, Jaar, Sexe, Land})
        m_flexhok->setColWidth(c, 600);

    auto *via = new QGroupBox(QStringLiteral(" [ Inlezen / zenden via ] "), this);
    via->setObjectName(QStringLiteral("Frame2"));
    auto *viaRij = new QVBoxLayout(via);
    m_antenne = new QRadioButton(QStringLiteral("Atis/Benzing antenne"), via);
    m_antenne->setObjectName(QStringLiteral("Option5"));
    // The Tipes node is never offered; it is in force only when the setting
    // holds it.
    m_node = new QRadioButton(QStringLiteral("TIPES knoot/antenne"), via);
    m_node->setObjectName(QStringLiteral("Option6"));
    // A hidden button can still be checked: with `atisadapter` 2 dialoog() reads the node as
    // chosen from here.
    m_node->hide();
    m_node->setEnabled(false);
    viaRij->addWidget(m_antenne);
    viaRij->addWidget(m_node);
    (g.atisadapter == 2 ? m_node : m_antenne)->setChecked(true);

    // Each row ties an object name and a caption to the method its button runs, so a new command
    // needs only a row here. The two buttons after the loop stand apart because they run lambdas
    // instead of methods of this class.
    const struct {
        const char *naam;
        const char *tekst;
        void (AtisKoppel::*actie)();
    } knoppen[] = {{"Command7", "Duif koppelen", &AtisKoppel::koppelen},
                   {"Command6", " Duif  verwijderen  uit  koppeltabel / terminal", &AtisKoppel::verwijderen},
                   {"Command1", "Koppeltabel inlezen", &AtisKoppel::lezen},
                   {"Command5", "Koppeltabel zenden", &AtisKoppel::zenden},
                   {"Command3", "Nieuwe koppeltabel / koppeltabel wissen", &AtisKoppel::wissen},
                   {"Command4", "Koppeltabel printen", &AtisKoppel::printen}};
    QList<QPushButton *> eigen;
    for (const auto &k : knoppen) {
        QPushButton *b = knop(this, k.naam, QString::fromLatin1(k.tekst));
        connect(b, &QPushButton::clicked, this, k.actie);
        eigen << b;
    }
    QPushButton *programma = knop(this, "Command9", QStringLiteral("Wedvlucht programma zenden"));
    connect(programma, &QPushButton::clicked, this, [this] { openTipesProgramma(this); });
    QPushButton *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"));
    connect(klaar, &QPushButton::clicked, this, [this] {
        // Only this button asks for the restart; closing the window in another way does not pass
        // here.
        m_herstart = true;
        accept();
    });
    opbouwen(eigen << programma << klaar, nummerPoort({via}, QSize(1000, 680)));

    m_ringen->installEventFilter(this);
    // Connected after the initial setChecked, so opening the window does not rewrite the setting.
    connect(m_antenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().atisadapter = 1;
    });
    connect(m_ringen, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { koppelen(); });
}

AtisKoppel::~AtisKoppel()
{
    // Qt destroys child widgets only in the base destructor. Taking the filter off here keeps late
    // events of the table from reaching a window that is already partly destroyed.
    m_ringen->removeEventFilter(this);
}

bool AtisKoppel::eventFilter(QObject *o, QEvent *e)
{
    // The base handles the event first and its answer is returned unchanged, so it alone decides
    // whether the event goes on to the widget. The branches below only adjust the status line, the
    // current row and the focus.
    const bool uit = Koppelvenster::eventFilter(o, e);
    if (o == m_leden && e->type() == QEvent::FocusIn) {
        m_status->setText(QStringLiteral("Kies lid / Voer het NPO-lidnummer in. Druk op Enter."));
    } else if (o == m_leden && e->type() == QEvent::FocusOut && !m_bezig) {
        // Leaving the member list moves the focus on to the pigeon table when the member has
        // coupled pigeons. The `m_bezig` test keeps a running session from having its focus and
        // status line changed.
        markeren();
    } else if (o == m_ringen && e->type() == QEvent::FocusIn && !m_bezig) {
        // Row 0 is the header, so one row means an empty table. A current row below 1 is moved to
        // the first pigeon, since koppelen() and verwijderen() act on the current row and ignore
        // the header.
        if (m_flexhok->rows() > 1) {
            if (m_flexhok->row() < 1)
                m_flexhok->setCurrent(1, Key);
            tellen(QStringLiteral("Aantal duiven: "));
        }
        // For an empty table no new count is made and the old text stays; without this test each
        // return of the focus would append the hint again.
        if (!m_status->text().endsWith(kKiesDuif))
            m_status->setText(m_status->text() + kKiesDuif);
    }
    return uit;
}

// Shows the table only when at least one pigeon is coupled. lezen() therefore shows it itself for
// a member whose pigeons have no chips yet.
void AtisKoppel::markeren()
{
    tellen(QStringLiteral("Aantal duiven: "));
    if (gekoppeld() > 0) {
        m_ringen->show();
        m_ringen->setFocus();
    }
}

bool AtisKoppel::tabelGeladen()
{
    // isHidden() reports only whether the table itself was hidden, whereas isVisible() would also
    // be false while a parent window is not shown.
    if (!m_ringen->isHidden())
        return true;
    msgbox(kGeenTabel, MsgIcon::Critical, kGeenTabelTitel);
    return false;
}

// Runs `stappen` inside one port session and returns whatever type it yields; that type needs an
// `uitkomst` member, which tells verbinden whether the session succeeded. If the steps are not
// reached, the caller gets the value-initialised result, so callers test `uitkomst` before using
// the rest.
template <typename F>
auto AtisKoppel::dialoog(F &&stappen, const QString &afgebroken)
{
    // The port and the antenna choice are read once, before the session, so all its steps use the
    // same ones.
    const Atispoort p{poortnummer(), m_node->isChecked()};
    decltype(stappen(std::declval<Verbinding &>(), p)) uit{};
    (void)verbinden(
        [&](Verbinding &v) {
            uit = stappen(v, p);
            return uit.uitkomst == Uitkomst::Ok;
        },
        afgebroken);
    return uit;
}

void AtisKoppel::koppelen()
{
    if (m_bezig || !tabelGeladen())
        return;
    Grid &h = *m_flexhok;
    const int r = h.row();
    if (r < 1 || r >= h.rows())
        return;
    const QString nr = lidnr(), naam = lidnaam(), ringtekst = ringnr(h, r);
    // A row with a chip number is refused, because its coupling must be removed first. The single
    // space that verwijderen() leaves in the cell trims to nothing and counts as uncoupled.
    if (values::ValInt(h.textMatrix(r, Chipring).trimmed()) > 0) {
        msgbox(QStringLiteral("Duif met ringnummer:  ") + ringtekst + QStringLiteral("  Is reeds gekoppeld!!\r\n\r\n")
                   + QStringLiteral("Koppeling eerst uit koppeltabel en Atis-top verwijderen!"),
               MsgIcon::None, QStringLiteral("Duiven koppelen"));
        m_ringen->setFocus();
        return;
    }
    m_status->setText(QStringLiteral("Haal duif / chipring over de inkorfantenne als het groene lampje brandt!"));
    const QByteArray record = atis::ringrecord(ring(h, r), nr, false);
    const Atiskoppeling k = dialoog([&](Verbinding &v, const Atispoort &p) { return atisKoppelen(v, p, record); },
                                    QStringLiteral("Duif met ringnummer: ") + ringtekst
                                        + QStringLiteral(" is niet gekoppeld."));
    // This covers a session that failed; a clock that answered but refused comes through here with
    // Ok and is sorted out by `status` below.
    if (k.uitkomst != Uitkomst::Ok)
        return;
    if (k.status != atis::Gekoppeld)
        m_status->setText(QStringLiteral("Duif met ringnummer: ") + ringtekst + QStringLiteral(" is niet gekoppeld."));
    if (k.status == atis::Gekoppeld) {
        RecordStore &hok = shared().hok;
        hok.setIndex(QStringLiteral("Pkey"));
        if (hok.seek(h.textMatrix(r, Pkey).trimmed()) == 0) {
            // Both fields and the update must succeed. The chain stops at the first failure, and
            // cancelUpdate() then drops a record that may be half filled.
            const bool ok = hok.setField(QStringLiteral("Chipring"), k.chip)
                && hok.setField(QStringLiteral("Systeem"), kSysteem) && hok.update();
            if (!ok)
                hok.cancelUpdate();
            if (!opslagresultaat(ok, QStringLiteral("De koppeling van duif ") + ringtekst, hok.lastError()))
                return;
            // The grid follows only after the store has accepted the coupling, so it does not show
            // one that would be gone at the next fill.
            h.setTextMatrix(r, Chipring, k.chip);
            h.setTextMatrix(r, Systeem, kSysteem);
        }
        m_status->setText(QStringLiteral("Duif met ringnummer: ") + ringtekst
                          + QStringLiteral(", is gekoppeld aan chipring: ") + k.chip);
        return;
    }
    if (k.status != atis::RingAlGekoppeld && k.status != atis::ChipAlGekoppeld) {
        msgbox(atis::koppelmelding(k.status, naam), MsgIcon::Critical, QLatin1String(tekst::AtisKoppelTitel));
        return;
    }
    // The clock names the ring or chip already coupled: the user may remove
    // that coupling first.
    RecordStore &hok = shared().hok;
    const QString pkey = ringkey(k.genoemdJaar, k.genoemdRing);
    QString tekst, titel, zoekring;
    // The two cases search in opposite directions: a ring already in use is looked up by its key
    // to find the member, a chip already in use by its chip number to find the ring and the
    // member. A miss still gives a message, built from what the clock named.
    if (k.status == atis::RingAlGekoppeld) {
        hok.setIndex(QStringLiteral("Pkey"));
        tekst = QStringLiteral("Alu-ring: ") + pkey + QStringLiteral("\r\n");
        tekst += !zoekHokring(hok, pkey)
            ? QStringLiteral(" reeds gekoppeld aan chipring: ") + k.genoemdChip + QStringLiteral(" ( niet in hokringen-bestand )")
            : QStringLiteral(" reeds gekoppeld aan Chipring: ") + k.genoemdChip + QStringLiteral("\r\nlidnummer; ")
                + hok.text(QStringLiteral("Lid"));
        titel = QStringLiteral("Alu-ring reeds gekoppeld aan een chipring!");
    } else {
        hok.setIndex(QStringLiteral("Chipring"));
        tekst = QStringLiteral("Chipring: ") + k.genoemdChip + QStringLiteral("\r\nreeds gekoppeld aan alu-ring: ");
        tekst += hok.seek(k.genoemdChip) != 0
            ? k.genoemdJaar + QLatin1Char('-') + k.genoemdRing + QStringLiteral(" ( niet in hokringen-bestand )")
            : hok.text(QStringLiteral("Pkey")) + QStringLiteral("\r\nlidnummer; ") + hok.text(QStringLiteral("Lid"));
        titel = QStringLiteral("Chipring reeds gekoppeld aan een alu-ring!");
    }
    if (msgbox(tekst + QStringLiteral("\r\n\r\nKoppeling en/of duif verwijderen uit klok en hokringentabel!!!"),
               MsgIcon::None, titel, MsgButtons::YesNo, MsgDefault::No)
        != MsgResult::Yes)
        return;
    // The rings are compared as numbers, so "0012345" matches "12345". An empty ring from the
    // clock is excluded, because it has no number to match on. When the ring is not in this
    // member's table, nothing is removed.
    for (int i = 1; i < h.rows(); ++i)
        if (values::ValInt(h.textMatrix(i, Ring)) == values::ValInt(k.genoemdRing)
            && !k.genoemdRing.trimmed().isEmpty()) {
            // verwijderen() works on the current row, so the row is selected first. It asks for
            // its own confirmation, and afterwards the user has to start the coupling again.
            h.setCurrent(i, Key);
            verwijderen();
            return;
        }
}

// Removes the coupling of the current row. The clock has the last word: the store and the grid are
// cleared only after it confirms, so a refusal or a broken session leaves the coupling intact on
// the PC.
void AtisKoppel::verwijderen()
{
    if (m_bezig || !tabelGeladen())
        return;
    Grid &h = *m_flexhok;
    const int r = h.row();
    if (r < 1 || r >= h.rows())
        return;
    const QString nr = lidnr(), ringtekst = ringnr(h, r);
    if (msgbox(QStringLiteral("Weet u zeker dat u de koppelgegevens van duif: ") + ringtekst
                   + QStringLiteral(" wilt verwijderen?"),
               MsgIcon::None, QStringLiteral("Koppelgegevens verwijderen."), MsgButtons::OkCancel, MsgDefault::No)
        != MsgResult::Ok) {
        m_ringen->setFocus();
        return;
    }
    const QByteArray record = atis::ringrecord(ring(h, r), nr, true);
    const QString nietVerwijderd =
        QStringLiteral("De koppeling van duif met ringnummer: ") + ringtekst + QStringLiteral(" is niet verwijderd.");
    const Atisverwijdering w =
        dialoog([&](Verbinding &v, const Atispoort &p) { return atisVerwijderen(v, p, record); }, nietVerwijderd);
    m_ringen->setFocus();
    if (w.uitkomst != Uitkomst::Ok) {
        m_status->setText(nietVerwijderd);   // the message said why; nothing changed here
        return;
    }
    // A basketed pigeon is told apart from other refusals, because here the clock keeps the
    // coupling for a race; the user gets that reason instead of the general message.
    if (w.status == atis::Ingekorfd) {
        msgbox(ingekorfdTekst({ringtekst}),
               MsgIcon::None, QStringLiteral("Duiven verwijderen!"));
        return;
    }
    if (!w.verwijderd()) {
        msgbox(QStringLiteral("De klok heeft de koppeling van duif met ringnummer: ") + ringtekst
                   + QStringLiteral(" niet verwijderd; de koppeling blijft staan."),
               MsgIcon::Critical, QStringLiteral("Duiven verwijderen!"));
        return;
    }
    QString fout;
    if (!opslagresultaat(atisChipsWissen(shared().hok, nr, {ringtekst}, &fout),
                         QStringLiteral("De koppeling van duif ") + ringtekst, fout))
        return;
    // A space marks the cell as empty; koppelen() trims it and accepts the pigeon again.
    h.setTextMatrix(r, Chipring, QStringLiteral(" "));
    h.setTextMatrix(r, Systeem, QStringLiteral(" "));
}

// Works without a loaded table, since reading is what fills it. The member comes from the clock's
// table, not from the one selected in the window.
void AtisKoppel::lezen()
{
    if (m_bezig)
        return;
    m_status->setText(QStringLiteral("S.v.p. even wachten! Koppeltabel wordt nu ingelezen!"));
    const Atistabel t = dialoog([](Verbinding &v, const Atispoort &p) { return atisTabelLezen(v, p); }, kLezenAfgebroken);
    if (t.uitkomst != Uitkomst::Ok)
        return;
    m_status->setText(QStringLiteral("Koppeltabel PC wordt nu bijgewerkt!"));
    const Atistabelopslag o = atisTabelOpslaan(shared().lid, shared().hok, t);
    // Returning here leaves the grid as it was when the store did not take the table.
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + o.lidnr, o.fout))
        return;
    // The clock's member is handed over before vullen() and markeren() run, because the fill below
    // asks lidnr() again.
    lidIngelezen(o.lidnr, o.lidToegevoegd);
    m_status->setText(QStringLiteral("S.v.p. even wachten tabel wordt gevuld!"));
    vullen(lidnr(), true);
    markeren();
    // markeren() skips a table without couplings. With 40 pigeons and no chips gekoppeld() is 0
    // but there are 41 rows, so the table is still shown and coupling can begin.
    if (m_flexhok->rows() > 1) {
        m_ringen->show();
        m_ringen->setFocus();
    }
}

void AtisKoppel::zenden()
{
    if (m_bezig)
        return;
    const QString nr = lidnr(), naam = lidnaam();
    if (!zendenBevestigd(nr, naam, false))
        return;
    if (!tabelGeladen())
        return;
    Grid &h = *m_flexhok;
    // Sorted before the records are collected, so they go to the clock by year and then ring. The
    // grid keeps this order afterwards.
    h.sort({Jaar, Ring});
    // These stay empty when the member is not found, and the position record is then built from
    // empty coordinates.
    QString noord, oost;
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    if (leden.seek(nr) == 0) {
        noord = leden.text(QStringLiteral("GPS-Noord"));
        oost = leden.text(QStringLiteral("GPS-Oost"));
    }
    QList<QByteArray> records;
    // Only rows with a valid chip become records: a table of 40 pigeons of which 25 have one sends
    // 25. All records are ready before the port opens.
    for (int r = 1; r < h.rows(); ++r)
        if (chipgeldig(h.textMatrix(r, Chipring).trimmed()))
            records << atis::koppelrecord(ring(h, r), nr);
    const QByteArray liefhebber = atis::liefhebberrecord(naam, nr);
    const QByteArray positie = atis::positierecord(noord, oost);
    const Atiszending z = dialoog([&](Verbinding &v, const Atispoort &p) {
        // The clock is identified first, because its type decides how the table is sent. If that
        // fails, its outcome is wrapped in an empty Atiszending so that dialoog() sees the session
        // as failed.
        const Klokidentificatie id = zoekklok(v, p.nummer, 0);
        if (id.uitkomst != Uitkomst::Ok)
            return Atiszending{id.uitkomst, {}, {}};
        const bool top = id.type == atis::TopType;
        // This box appears while the session is open, so sending waits until the user closes it.
        if (top)
            msgbox(QStringLiteral("Naar de Atis Top klok worden alleen de liefhebbers gegevens gestuurd geen "
                                  "duiven-gegevens"),
                   MsgIcon::None, QStringLiteral("Atis Top liefhebbers-gegevens laden"));
        m_status->setText(QStringLiteral("S.v.p. even wachten! Bezig met het zenden van de koppeltabel naar klok!"));
        return atisTabelZenden(v, p, records, top, liefhebber, positie, [this](const QString &s) { m_status->setText(s); });
    }, kZendenMislukt);
    m_ringen->setFocus();
    // A broken session ends here with only the status line and the focus changed. The block below
    // is for a session that went well but in which the clock refused rings or a record.
    if (z.uitkomst != Uitkomst::Ok) {
        m_status->setText(kZendenMislukt);
        return;
    }
    if (!z.gelukt()) {
        QString tekst;
        if (!z.geweigerd.isEmpty())
            tekst = QStringLiteral("De klok heeft deze ringen niet aangenomen:\r\n") + z.geweigerd.join(QStringLiteral(", "));
        // Refused rings and a record that stopped the sending can occur together; the blank line
        // is added only when both are present.
        if (!z.fout.isEmpty())
            tekst += (tekst.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + z.fout
                + QStringLiteral(" is door de klok niet aangenomen; het zenden is gestopt.");
        msgbox(tekst, MsgIcon::Critical, QStringLiteral("Koppeltabel en/of NAW verzenden"));
        m_status->setText(QStringLiteral("Zenden koppeltabel is niet gelukt!"));
        return;
    }
    msgbox(QStringLiteral("koppeltabel en/of NAW-gegevens succesvol verzonden"), MsgIcon::None,
           QStringLiteral("Koppeltabel en/of NAW verzenden"));
    m_status->setText(QStringLiteral("S.v.p. kies volgend lid / bewerking."));
}

void AtisKoppel::wissen()
{
    if (m_bezig)
        return;
    if (msgbox(QStringLiteral("Koppeltabel wordt gewist! Weet u zeker dat u wilt doorgaan? "), MsgIcon::None,
               QStringLiteral("Nieuwe koppeltabel aanmaken / koppeltabel wissen."), MsgButtons::OkCancel,
               MsgDefault::No)
        != MsgResult::Ok) {
        m_ringen->setFocus();
        return;
    }
    m_status->setText(QStringLiteral("S.v.p. even wachten! Nieuwe koppeltabel wordt nu aangemaakt!"));
    const QString nr = lidnr();
    QString noord, oost;
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    if (leden.seek(nr) == 0) {
        noord = leden.text(QStringLiteral("GPS-Noord"));
        oost = leden.text(QStringLiteral("GPS-Oost"));
    }
    const QByteArray liefhebber = atis::liefhebberrecord(lidnaam(), nr);
    const QByteArray positie = atis::positierecord(noord, oost);
    // The result can hold erased rings even when the session broke off, so the store is updated
    // before `uitkomst` is tested. If the clock erased 10 of 40 pigeons before the line dropped,
    // those 10 lose their chip here too.
    const Atiswissing w = dialoog(
        [&](Verbinding &v, const Atispoort &p) {
            return atisTabelWissen(v, p, liefhebber, positie, [this](const QString &s) { m_status->setText(s); });
        },
        QStringLiteral("De koppeltabel is niet gewist."));
    // Only the chips the clock erased are cleared here.
    QString fout;
    // With nothing erased the store is left alone and the step counts as successful.
    const bool opgeslagen = w.gewist.isEmpty() || atisChipsWissen(shared().hok, nr, w.gewist, &fout);
    (void)opslagresultaat(opgeslagen, QStringLiteral("Het wissen van de koppelingen"), fout);
    // Refilled after the store update, also after a partial erase or a broken session, so the grid
    // matches what is stored.
    vullen(lidnr(), true);
    markeren();
    // The pigeons the clock kept are named together, in the one message
    // that ends the command: a clock full of basketed pigeons is one box,
    // not one per ring.
    const QString ingekorfd = ingekorfdTekst(w.ingekorfd);
    if (w.uitkomst != Uitkomst::Ok) {
        // The failure itself has been said; the status line keeps what the
        // clock had already refused.
        m_status->setText((w.gewist.isEmpty() ? QStringLiteral("De koppeltabel is niet gewist.")
                                              : QStringLiteral("De koppeltabel is niet geheel gewist."))
                          + (ingekorfd.isEmpty() ? QString() : QLatin1Char(' ') + ingekorfd));
        return;
    }
    // Any one of the three makes the erase incomplete. One basketed pigeon plus a stopped erase
    // gives three paragraphs: the pigeon, the stop, and the closing line that the other couplings
    // remain.
    if (w.gestopt || !w.geweigerd.isEmpty() || !w.ingekorfd.isEmpty()) {
        QStringList delen;
        if (!ingekorfd.isEmpty())
            delen << ingekorfd;
        if (!w.geweigerd.isEmpty())
            delen << QStringLiteral("De klok heeft deze duiven niet gewist: ") + w.geweigerd.join(QStringLiteral(", "));
        if (w.gestopt)
            delen << QStringLiteral("De klok heeft het wissen gestopt.");
        delen << QStringLiteral("De klok heeft niet alle duiven gewist; de koppelingen van de overige duiven blijven "
                                "staan.");
        msgbox(delen.join(QStringLiteral("\r\n\r\n")), MsgIcon::Exclamation,
               QStringLiteral("Koppeltabel aanmaken / wissen"));
        return;
    }
    msgbox(QStringLiteral("koppeltabel is gewist s.v.p. doorgaan met duiven koppelen"), MsgIcon::None,
           QStringLiteral("Koppeltabel aanmaken / wissen"));
}

void AtisKoppel::printen()
{
    if (m_bezig || !tabelGeladen())
        return;
    const bool geprint = Koppelvenster::printen(QStringLiteral("koppeltabel-atis"), [this](int perPagina) {
        m_status->setText(QStringLiteral("S.v.p. even wachten! Koppeltabel wordt nu geprint!"));
        // The page gets at least three lines: a `perPagina` of 1 becomes 3, while 50 stays 50.
        return atisKoppelprint(*m_flexhok, lidnr(), lidnaam(), Clock::currentDateTime(), std::max(3, perPagina));
    });
    if (geprint) {
        // Back in the table, whose focus line would replace the line that
        // names the file just printed.
        const QString gedrukt = m_status->text();
        m_ringen->setFocus();
        m_status->setText(gedrukt);
    }
}

} // namespace qor::clocks
