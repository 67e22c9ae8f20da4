/*
 * Couples a member's loft rings to chip rings on a Tipes antenna and exchanges the coupling table
 * with a clock. Control starts in the member list: a key or double click clears m_lidKiezen, and
 * the focus then leaving the list loads that member's rings into m_flexhok, the table on which the
 * coupling, clearing, printing and sending steps work. Exchanges with the antenna or clock go
 * through dialoog, which refuses to start while m_bezig is set. Couplings go into the shared store
 * first and into the grid only when that succeeded, so the screen does not run ahead of the store.
 */
#include "clocks/windows/tipeskoppelen.h"

#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/legenda.h"
#include "clocks/primitives.h"
#include "clocks/tipeskoppel.h"
#include "clocks/tipesread.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/settingstable.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/storebatch.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "members/ledentabel.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {

const QString kGeenTabel = QStringLiteral("Er is nog geen hoklijst/koppeltabel van de harde schijf geladen!");
const QString kKiesLid = QStringLiteral("Kies lid of voer het NPO-lidnummer in. Druk daarna op Enter!");
const QString kKnopGroen = QStringLiteral("background-color: #00FF00;");
const QString kKnopRood = QStringLiteral("background-color: #FF0000;");

// Ok and Yes count as consent, and each other outcome is a refusal. An Ok/Cancel box is shown
// without an icon, a Yes/No box with the question mark.
bool vraag(const QString &tekst, const QString &titel, MsgButtons knoppen)
{
    const MsgResult r = msgbox(tekst, knoppen == MsgButtons::OkCancel ? MsgIcon::None : MsgIcon::Question, titel, knoppen);
    return r == MsgResult::Ok || r == MsgResult::Yes;
}

} // namespace

void openTipesKoppelen(QWidget *parent)
{
    globals().taak = 0;
    // The window refers to the grid passed in here, so it is created and closed inside this
    // callback. Current row 0 is the heading, meaning that no member has been chosen yet.
    koppelvensterOpenen(Koppelsysteem::Tipes, [parent](Grid &flexlid) {
        flexlid.setCurrent(0, 1);
        TipesKoppelen(flexlid, parent).exec();
    });
}

TipesKoppelen::TipesKoppelen(Grid &flexlid, QWidget *parent)
    : Koppelvenster(QStringLiteral("Tipes_koppelen"), flexlid,
                    {QStringLiteral("Flexlid"), QStringLiteral("Flexhok"), QStringLiteral("Text3")}, globals().tipespoort,
                    QString(), parent)
{
    setWindowTitle(QStringLiteral("Tipes systeem duiven koppelen."));
    const Globals &g = globals();
    m_flexhok->setTextMatrix(0, koppelkolom::Systeem, QStringLiteral("Systeem"));
    // Several rings may be selected, and koppelen then works through them in one connection.
    m_ringen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The ring list stays hidden until a member is chosen; naarRingen shows it.
    m_ringen->hide();
    m_voortgang->setRange(0, 100);
    // Enter and a double click on a member are handled here (the member
    // choice flag goes with them).
    disconnect(m_leden, &QAbstractItemView::activated, this, nullptr);
    disconnect(m_leden, &QAbstractItemView::doubleClicked, this, nullptr);

    m_chip = new QLineEdit(this);
    m_chip->setObjectName(QStringLiteral("Text1"));
    m_chip->setReadOnly(true);
    m_aantal = new QLineEdit(this);
    m_aantal->setObjectName(QStringLiteral("Text2"));
    m_aantal->setReadOnly(true);
    auto *via = new QGroupBox(QStringLiteral(" [ Inlezen/schrijven via ]"), this);
    via->setObjectName(QStringLiteral("Frame2"));
    auto *viaRij = new QVBoxLayout(via);
    m_antenne = new QRadioButton(QStringLiteral("Tipes inkorfantenne "), via);
    m_antenne->setObjectName(QStringLiteral("Option5"));
    m_adapter = new QRadioButton(QStringLiteral("Inleesadapter"), via);
    m_adapter->setObjectName(QStringLiteral("Option6"));
    viaRij->addWidget(m_antenne);
    viaRij->addWidget(m_adapter);
    // A stored value other than 1 or 2 leaves both buttons unchecked. The rest of the window only
    // asks whether m_adapter is checked, so that state is handled as the antenna.
    if (g.tipesadapter == 1)
        m_antenne->setChecked(true);
    else if (g.tipesadapter == 2)
        m_adapter->setChecked(true);
    m_schrijven = new QCheckBox(QStringLiteral("NPO-lidnummer in chipring schrijven "), this);
    m_schrijven->setObjectName(QStringLiteral("Check2"));
    m_schrijven->setChecked(true);
    m_ookUit = {m_antenne, m_adapter, m_schrijven};

    // The coupling button stays on while the antenna is polled: it stops the wait.
    m_koppel = knop(this, "Command3", QStringLiteral("Duiven koppelen"));
    auto *wis = knop(this, "Command6", QStringLiteral("Koppeling wissen"));
    auto *print = knop(this, "Command5", QStringLiteral("Print koppeltabel"));
    auto *lees = knop(this, "Command1", QStringLiteral("Koppeltabel inlezen"));
    auto *zend = knop(this, "Command2", QStringLiteral("Koppeltabel zenden"));
    auto *klaar = knop(this, "Command4", QStringLiteral("Klaar / stoppen"));
    auto *chipRij = new QHBoxLayout;
    chipRij->addWidget(new QLabel(QStringLiteral("Chipringnummer"), this));
    chipRij->addWidget(m_chip);
    chipRij->addWidget(new QLabel(QStringLiteral("Aantal duiven / gekoppeld"), this));
    chipRij->addWidget(m_aantal);
    Indeling indeling;
    indeling.poortkop = QStringLiteral("[ Nummer communicatie-poort ] ");
    indeling.poortlabel.clear();
    indeling.bovenPoort = chipRij;
    indeling.onderPoort = {via, m_schrijven, m_koppel};
    indeling.grootte = QSize(1000, 760);
    opbouwen({wis, print, lees, zend, klaar}, indeling);

    m_ringen->installEventFilter(this);
    // The clicked signal comes from the user and not from setChecked, so restoring the stored
    // choice above neither writes the setting again nor shows the adapter message.
    connect(m_antenne, &QRadioButton::clicked, this, [this] { adapterGekozen(false); });
    connect(m_adapter, &QRadioButton::clicked, this, [this] { adapterGekozen(true); });
    connect(m_leden->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &nu, const QModelIndex &was) {
                // Remembers the member number on arriving at a row, before it can be edited.
                // lidBewerkt needs it, because by then the cell already holds the new number.
                if (nu.row() != was.row())
                    m_oudLidnr = m_flexlid.textMatrix(m_flexlid.row(), members::NPOlidnr);
            });
    connect(m_leden, &GridView::rowDoubleClicked, this, [this](int, int) {
        // Must be cleared before naarRingen moves the focus: the member list's FocusOut loads the
        // rings only while this flag is false.
        m_lidKiezen = false;
        naarRingen();
    });
    connect(m_leden, &GridView::cellEdited, this, &TipesKoppelen::lidBewerkt);
    connect(m_ringen, &GridView::rowDoubleClicked, this, [this](int rij, int) {
        if (rij > 1)
            koppelen();
    });
    connect(m_ringen->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // During coupling the status line belongs to koppelen, which writes its progress there.
        if (!m_bezig)
            m_status->setText(QStringLiteral("Aantal duiven geselecteerd: ")
                              + QString::number(m_ringen->selectedRows().size()));
    });
    connect(m_koppel, &QPushButton::clicked, this, [this] {
        // While the antenna is polled the same button stops the wait.
        if (m_bezig)
            m_afbreken = true;
        else
            koppelen();
    });
    connect(wis, &QPushButton::clicked, this, &TipesKoppelen::wissen);
    connect(print, &QPushButton::clicked, this, &TipesKoppelen::printen);
    connect(lees, &QPushButton::clicked, this, &TipesKoppelen::terugLezen);
    connect(zend, &QPushButton::clicked, this, &TipesKoppelen::zenden);
    connect(klaar, &QPushButton::clicked, this, [this] {
        // Set before closing, so that the member list losing the focus does not load rings, or
        // report that there are none, for a window that is going away.
        m_lidKiezen = true;
        accept();
    });
}

// From here on events of the ring list no longer arrive at eventFilter, while the members it uses
// are being destroyed.
TipesKoppelen::~TipesKoppelen()
{
    m_ringen->removeEventFilter(this);
}

// Steers the window by focus and keys. The focus and key branches do nothing while m_bezig is set,
// so that a running exchange keeps its status line and its rings. Returning true keeps the event
// from the widget itself; what falls through goes to QorDialog.
bool TipesKoppelen::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_leden) {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (m_bezig)
                break;
            // Back in the member list the choice starts again: leaving it now loads nothing until
            // a key or double click clears the flag.
            m_lidKiezen = true;
            m_status->setText(kKiesLid);
            m_chip->clear();
            m_aantal->clear();
            if (!m_leden->currentIndex().isValid() && m_flexlid.rows() > 1) {
                // Grid row 0 is the heading and the view's model does not count it, hence r - 1.
                // With the grid on row 0, as when the window opens, r becomes 1 and model row 0 is
                // chosen; grid row 5 gives model row 4.
                const int r = std::max(m_flexlid.row(), 1);
                m_leden->setCurrentIndex(m_leden->gridModel()->index(r - 1, 1));
            }
            break;
        case QEvent::FocusOut:
            // Rings are loaded here and not in naarRingen, so leaving the list with Tab after a
            // key press works the same as Enter.
            if (!m_bezig && !m_lidKiezen)
                ringenVullen();
            break;
        case QEvent::KeyPress: {
            // In edit mode the keys belong to the cell, and Enter must not jump to the rings.
            if (m_bezig || m_flexlid.editable())
                break;
            // Any key clears the flag, not only Enter, so moving through the list with the arrows
            // also prepares for loading the rings.
            m_lidKiezen = false;
            m_status->setText(QStringLiteral("Enter de laatste 3 cijfers van de vaste voetring en haal een chipring "
                                             "over de inkorfantenne!"));
            const int toets = static_cast<QKeyEvent *>(e)->key();
            if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
                // Moves the focus, which brings the FocusOut above and with it ringenVullen. The
                // event is then consumed, so the list does not act on Enter as well.
                naarRingen();
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: {
            // Edit mode for corrections, search-and-sort mode to find a member.
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("leden_tipes"));
            // Edit mode is set before the menu opens. Choosing the second entry or dismissing the
            // menu therefore both leave the table editable with header sorting off; only the
            // search entry turns this round.
            m_flexlid.setEditable(true);
            m_leden->setSortOnHeaderClick(false);
            QAction *zoek = menu.addAction(QStringLiteral("Zoek en sorteer modus"));
            zoek->setObjectName(QStringLiteral("Zoek_tipes"));
            menu.addAction(QStringLiteral("Gegevens lid wijzigen"))->setObjectName(QStringLiteral("tipes_lid"));
            if (menu.exec(static_cast<QContextMenuEvent *>(e)->globalPos()) == zoek) {
                m_flexlid.setEditable(false);
                m_leden->setSortOnHeaderClick(true);
            }
            return true;
        }
        default:
            break;
        }
    } else if (o == m_ringen && e->type() == QEvent::FocusIn && !m_bezig) {
        // One row is just the heading, so there is nothing to couple and the focus returns to the
        // member list.
        if (m_flexhok->rows() <= 1) {
            m_leden->setFocus();
        } else {
            m_status->setText(QStringLiteral("Koppelen: kies alu-ringnummer(s), klik op Duiven koppelen en plaats "
                                             "daarna chipring op de inkorfantenne."));
        }
    } else if (o == m_ringen && e->type() == QEvent::KeyPress && !m_bezig) {
        const int toets = static_cast<QKeyEvent *>(e)->key();
        if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
            koppelen();
            return true;
        }
    }
    // Not the shared member-list steps: the Tipes member list goes its own way.
    return QorDialog::eventFilter(o, e);
}

// The flag is set for the same reason as at the closing button: the focus lost on closing must not
// load rings. While busy it is left alone, since the window then stays in use.
void TipesKoppelen::reject()
{
    if (!m_bezig)
        m_lidKiezen = true;
    Koppelvenster::reject();   // Escape stops the wait for a chip
}

// A disabled widget cannot take the focus, so enabling comes first. Moving the focus from the
// member list makes eventFilter call ringenVullen, provided m_lidKiezen is false; for a member
// without rings that call hides the list again and puts the focus back.
void TipesKoppelen::naarRingen()
{
    m_ringen->setEnabled(true);
    m_ringen->show();
    m_ringen->setFocus();
}

// Counts from row 1, as row 0 is the heading, and shows the coupled rings before the total. A grid
// of 31 rows with 12 coupled gives 12 and 30.
void TipesKoppelen::aantalTonen()
{
    int gekoppeld = 0;
    for (int r = 1; r < m_flexhok->rows(); ++r)
        if (tipesGekoppeld(m_flexhok->textMatrix(r, koppelkolom::Chipring)))
            ++gekoppeld;
    m_aantal->setText(values::Str(double(gekoppeld)) + QLatin1Char('/') + values::Str(double(m_flexhok->rows() - 1)));
}

// Refills m_flexhok from the loft ring store for the current member and drops what was shown
// before. The count is refreshed before the empty case is tested, so it is also right when there
// are no rings.
void TipesKoppelen::ringenVullen()
{
    const QString lid = lidnr();
    const int n = koppeltabelVullen(*m_flexhok, shared().hok, lid);
    aantalTonen();
    if (n == 0) {
        m_ringen->hide();
        msgbox(QStringLiteral("Geen duiven in de hokringentabel voor liefhebber:") + lid, MsgIcon::Critical,
               QStringLiteral("Duiven inlezen!"));
        // The FocusIn this causes puts the list back in choice mode, so another member can be
        // picked straight away.
        m_leden->setFocus();
        return;
    }
    // Sort first and place the cursor after it, so that row 1 is the first ring in order of year
    // and ring number.
    m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
    m_flexhok->setCurrent(1, koppelkolom::Jaar);
    m_ringen->show();
}

// The global takes effect at once: 2 for the adapter, 1 for the antenna. The result of writing the
// setting is not acted on here, so the choice holds for this session even when it could not be
// stored.
void TipesKoppelen::adapterGekozen(bool adapter)
{
    Globals &g = globals();
    g.tipesadapter = adapter ? 2 : 1;
    if (const Instelling *i = qor::instelling(QStringLiteral("TipesAdapter")))
        (void)opslagresultaat(instellingSchrijven(*i, g), QStringLiteral("De keuze van het Tipes-apparaat"));
    if (adapter)
        msgbox(QStringLiteral("Koppeltabel inlezen/zenden met inleesadapter.\r\n\r\nEerst op <Koppeltabel inlezen> of "
                              "<koppeltabel zenden> klikken.\r\n\r\nDan pas klok aansluiten!"),
               MsgIcon::Information, QStringLiteral("Koppeltabel inlezen/zenden"));
}

template <typename F>
bool TipesKoppelen::dialoog(F &&stappen, const QString &afgebroken)
{
    // A second exchange must not start while one is running. The steps are then not run at all,
    // and the false returned is the same as for a failed exchange.
    if (m_bezig)
        return false;
    return verbinden([&](Verbinding &v) { return stappen(v); }, afgebroken);
}

// Couples the selected rings one by one, each to the next chip laid on the antenna. The checks
// come before the connection is opened, so a refusal leaves the port and the button as they were.
void TipesKoppelen::koppelen()
{
    globals().timeoutsec = 10;
    if (m_adapter->isChecked()) {
        msgbox(QStringLiteral("Chipringen koppelen kan alleen via een inkorfantenne!!"), MsgIcon::Critical,
               QStringLiteral("Chipringen koppelen"));
        return;
    }
    if (m_flexhok->rows() <= 1) {
        msgbox(kGeenTabel, MsgIcon::Critical, QStringLiteral("Duiven koppelen"));
        return;
    }
    const QString lid = lidnr();
    // Stays without a value when the number need not be written into the chip; tipesChipKoppelen
    // receives it in that form. With the box checked, only the first eight characters count, and a
    // result of zero or less ends the coupling before it begins.
    std::optional<qint64> nummer;
    if (m_schrijven->isChecked()) {
        nummer = values::ValInt(lid.left(8));
        if (*nummer <= 0) {
            msgbox(QStringLiteral("Er is geen NPO-nummer ingevoerd!"), MsgIcon::Information);
            return;
        }
    }
    // Without a selection the current row is used, but never row 0, the heading. The view's row
    // numbers serve directly as grid rows below.
    QList<int> gekozen = m_ringen->selectedRows();
    if (gekozen.isEmpty() && m_flexhok->row() >= 1)
        gekozen << m_flexhok->row();
    m_status->setText(QStringLiteral("Plaats chipring op de inkorfantenne/Chipring wordt nu gekoppeld!"));
    // behandeld counts the rings for which a chip was awaited, vastgelegd only those whose
    // coupling was stored. With 5 chosen and 2 handled, 3 remain, even if just one of the two was
    // stored.
    int behandeld = 0;
    int vastgelegd = 0;
    bool gestopt = false;
    // What a chip not read (a time-out) leaves, said as the other makes say it.
    QString nietGekoppeld = QStringLiteral("Er is geen chipring gelezen; er is niets gekoppeld.");
    dialoog([&](Verbinding &v) {
        v.timeoutsec = 10;
        // One opening for all rings: the antenna keeps waiting for the next chip.
        if (!v.openenOfMelden(globals().tipespoort, QLatin1String(instelling::Tipes))) {
            gestopt = true;
            return false;
        }
        for (int i : gekozen) {
            m_koppel->setStyleSheet(kKnopGroen);
            m_koppel->setText(QStringLiteral("Plaats chipring op inkorfantenne"));
            // The button has to accept clicks during the wait, as a click while m_bezig is set is
            // what raises m_afbreken.
            m_koppel->setEnabled(true);
            ++behandeld;
            // m_vorigeChip is kept between runs, so the last chip of an earlier series is also
            // passed along with the first ring of this one.
            const Tipeskoppelpoging p = tipesChipKoppelen(v, m_vorigeChip, nummer);
            // These three outcomes end the whole series. Of the others only Gekoppeld stores
            // anything; the loop then goes on with the next chosen ring.
            if (p.soort == Tipeskoppelpoging::Afgebroken || p.soort == Tipeskoppelpoging::GeenAntenne
                || p.soort == Tipeskoppelpoging::GeenAntwoord) {
                gestopt = true;
                break;
            }
            m_koppel->setStyleSheet(kKnopRood);
            m_koppel->setText(QStringLiteral("Even wachten Chipring niet verwijderen"));
            m_vorigeChip = p.chip;
            m_chip->setText(p.chip);
            if (p.soort == Tipeskoppelpoging::Gekoppeld) {
                const QString pkey = m_flexhok->textMatrix(i, koppelkolom::Pkey);
                // Stored before the grid is touched: if it fails, the grid still shows the old
                // state and the series ends.
                const Tipesopslag o = tipesKoppelingVastleggen(shared().hok, pkey, p.chip);
                if (!opslagresultaat(o.ok, QStringLiteral("De koppeling van ring ") + pkey, o.fout)) {
                    gestopt = true;
                    break;
                }
                // A chip belongs to one ring, so the rows that showed it are blanked first. This
                // must precede filling row i, which would otherwise be wiped too when it already
                // held the chip. If the chip was on row 3 and i is 7, row 3 becomes blank and row
                // 7 gets it.
                for (int r = 1; r < m_flexhok->rows(); ++r)
                    if (m_flexhok->textMatrix(r, koppelkolom::Chipring).compare(p.chip, Qt::CaseInsensitive) == 0) {
                        m_flexhok->setTextMatrix(r, koppelkolom::Chipring, QString(8, QLatin1Char(' ')));
                        m_flexhok->setTextMatrix(r, koppelkolom::Systeem, QString(8, QLatin1Char(' ')));
                    }
                m_flexhok->setTextMatrix(i, koppelkolom::Chipring, p.chip);
                m_flexhok->setTextMatrix(i, koppelkolom::Systeem, QLatin1String(TipesSysteem));
                ++vastgelegd;
                // From the first stored coupling on, the text for an unread chip must give the
                // count and no longer say that nothing was coupled.
                nietGekoppeld = QStringLiteral("De volgende chipring is niet gelezen; aantal gekoppeld: %1.").arg(vastgelegd);
            }
            aantalTonen();
            m_status->setText(QStringLiteral("Aantal duiven geselecteerd: ") + QString::number(gekozen.size() - behandeld)
                              + QStringLiteral(" Aantal gekoppeld: ") + QString::number(behandeld)
                              + QStringLiteral(" Plaats volgende chipring op de inkorfantenne."));
        }
        return !gestopt;
    }, nietGekoppeld);
    // The button gets its own colour and text back after each ending, stopped or complete.
    m_koppel->setStyleSheet(QString());
    m_koppel->setText(QStringLiteral("Duiven koppelen"));
    // Clearing the selection fires the selection handler, and the focus fires eventFilter; both
    // can write the status line. The closing text is therefore set after them.
    m_ringen->clearSelection();
    m_ringen->setFocus();
    // After a stop the line says how far the coupling came.
    if (gestopt)
        m_status->setText(QStringLiteral("Koppelen is gestopt; aantal gekoppeld: ") + QString::number(vastgelegd)
                          + QStringLiteral(". Kies volgende duif of kies een ander lid of kies koppeltabel zenden."));
    else
        m_status->setText(QStringLiteral("Selecteer volgende duiven of kies een ander lid of kies koppeltabel zenden."));
    globals().timeoutsec = 10;
}

// Works on the current row only, not on the whole selection.
void TipesKoppelen::wissen()
{
    if (m_flexhok->rows() <= 1) {
        msgbox(kGeenTabel, MsgIcon::Critical, QStringLiteral("Duiven koppelen"));
        return;
    }
    const int r = m_flexhok->row();
    if (r < 1)
        return;
    const QString pkey = m_flexhok->textMatrix(r, koppelkolom::Pkey);
    // Trimmed, because a cleared cell holds eight spaces and would not count as empty otherwise.
    if (m_flexhok->textMatrix(r, koppelkolom::Chipring).trimmed().isEmpty()) {
        const QString tekst = QStringLiteral("Ring %1 is niet aan een chip gekoppeld: er is geen koppeling gewist.")
                                  .arg(m_flexhok->textMatrix(r, koppelkolom::Ring).trimmed());
        m_status->setText(tekst);
        msgbox(tekst, MsgIcon::Information, QStringLiteral("Duiven koppelen"));
        return;
    }
    // The store goes first; when it fails, the coupling stays visible in the grid.
    const Tipesopslag o = tipesKoppelingWissen(shared().hok, pkey);
    if (!opslagresultaat(o.ok, QStringLiteral("Het wissen van de koppeling van ring ") + pkey, o.fout))
        return;
    m_flexhok->setTextMatrix(r, koppelkolom::Chipring, QString(8, QLatin1Char(' ')));
    m_flexhok->setTextMatrix(r, koppelkolom::Systeem, QString(8, QLatin1Char(' ')));
    aantalTonen();
    m_flexhok->setCurrent(r, koppelkolom::Key);
    m_ringen->setFocus();
    // Set after setFocus, since the ring list writes its own instruction when it gets the focus.
    m_status->setText(QStringLiteral("Koppeling van ring %1 gewist. Kies volgende duif of kies een ander lid.")
                          .arg(m_flexhok->textMatrix(r, koppelkolom::Ring).trimmed()));
}

void TipesKoppelen::printen()
{
    if (m_flexhok->rows() < 2) {
        msgbox(kGeenTabel, MsgIcon::Critical, QStringLiteral("Duiven koppelen"));
        return;
    }
    // The table on disk is printed at once; no clock holds it up.
    const int lr = m_flexlid.row();
    // The base class has a method of the same name, hidden by this one, so it must be named in
    // full. The callback builds the document from the grid as it stands.
    const bool geprint = Koppelvenster::printen(QStringLiteral("koppeltabel-tipes"), [&](int) {
        return tipesKoppelprint(*m_flexhok, m_flexlid.textMatrix(lr, members::NPOlidnr),
                                m_flexlid.textMatrix(lr, members::Naam), Clock::currentDateTime());
    });
    if (!geprint)
        return;
    // Then the date of the clock's last upload, when a clock is connected:
    // without one the status line says so, and no message is due.
    QString laatste;
    (void)dialoog([&](Verbinding &v) {
        // The clock is optional here, so the wait is kept to one second.
        v.timeoutsec = 1;
        if (v.openantenne(globals().tipespoort)) {
            const Lezing l = tipesLezen(v, tipes::UploaddatumLezen, true);
            // Only the part before EOT counts, cut to 18 characters and trimmed. When the antenna
            // does not open or the reading fails, laatste stays empty and the status line picks
            // its other text.
            if (l.ok())
                laatste = QString::fromLatin1(l.tekst.left(l.tekst.indexOf(teken::EOT))).left(18).trimmed();
        }
        // Also true when no clock answered, so that its absence does not count as a failed
        // exchange.
        return true;
    });
    const QString gedrukt = QStringLiteral("Koppeltabel geprint (%1). ")
                                .arg(QDir::toNativeSeparators(printer().laatsteAfdruk().pdf));
    m_status->setText(gedrukt
                      + (laatste.isEmpty() ? QStringLiteral("De klok gaf geen datum van de laatste update.")
                                           : QStringLiteral("Datum laatste update koppeltabel: ") + laatste));
}

// Works in three stages: read everything from the clock, store it in one batch, then rebuild the
// grid from the store. Nothing is stored while the clock is being read, so a broken connection
// leaves the stores unchanged.
void TipesKoppelen::terugLezen()
{
    const qint64 start = Clock::currentDateTime().toSecsSinceEpoch();
    m_status->setText(QStringLiteral("Bezig met het inlezen van de koppeltabel!"));
    Tipesterugleesuitkomst uit;
    const bool gelezen = dialoog(
        [&](Verbinding &v) {
        Tipesteruglezing o;
        o.poort = globals().tipespoort;
        o.adapter = m_adapter->isChecked();
        o.status = [this](const QString &s) { m_status->setText(s); };
        o.vraagOkCancel = [](const QString &t, const QString &titel) { return vraag(t, titel, MsgButtons::OkCancel); };
        // Tells the reader whether the clock's member exists. The index has to be set before seek,
        // which returns 0 when the number is found.
        o.lidBekend = [](const QString &nr) {
            RecordStore &lid = shared().lid;
            lid.setIndex(QStringLiteral("NPO-lidnr"));
            lid.moveFirst();
            return lid.seek(nr) == 0;
        };
        uit = tipesKoppeltabelTerugLezen(v, o);
        // A cancel before the connection is no failure: its status stands.
        return uit.soort != Tipesterugleesuitkomst::Mislukt;
        },
        kLezenAfgebroken);
    globals().timeoutsec = 5;
    // Both tests are needed: a cancel makes the steps return true, yet its outcome is not Klaar
    // and there is no table to store.
    if (!gelezen || uit.soort != Tipesterugleesuitkomst::Klaar)
        return;
    // The clock's member and its couplings are stored together or not at all.
    const Koppelantwoord antwoord = tipeskoppelingen(uit.koppeltabel);
    Koppelopslag opslag;
    QString fout;
    bool ok = true;
    {
        // The batch ends with this block, before the result is reported and the stores are read
        // again. The member goes in before his couplings; if that fails, both the couplings and
        // the commit are skipped.
        StoreBatch batch;
        if (uit.nieuwLid)
            ok = tipesLidToevoegen(shared().lid, *uit.nieuwLid, &fout);
        if (ok) {
            opslag = koppelingenOpslaan(shared().hok, uit.lidnr, antwoord.koppelingen,
                                        [](const QString &pkey, const QString &ander) {
                                            // Asked for a ring that stands in another member's
                                            // name, with No as the default, so a hasty Enter does
                                            // not take it over.
                                            return askYesNoDefaultNo(QStringLiteral("Hokring ") + pkey
                                                                + QStringLiteral(" staat op naam van lid ") + ander
                                                                + QStringLiteral(". Overnemen?"),
                                                            QStringLiteral("Koppeltabel inlezen"));
                                        });
            ok = opslag.ok;
            fout = opslag.fout;
        }
        if (ok && !batch.commit()) {
            ok = false;
            fout = batch.error();
        }
    }
    if (!opslagresultaat(ok, QStringLiteral("De koppeltabel van ") + uit.lidnr, fout))
        return;
    // Looked up again after the commit, so the member is reported as added only when he can be
    // found in the store.
    bool toegevoegd = false;
    if (uit.nieuwLid) {
        RecordStore &lid = shared().lid;
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        lid.moveFirst();
        toegevoegd = lid.seek(uit.lidnr) == 0;
    }
    // Unreadable couplings do not hold back the good ones; they are only counted and reported once
    // the rest is stored.
    if (antwoord.ongeldig > 0)
        msgbox(QString::number(antwoord.ongeldig)
                   + QStringLiteral(" koppelingen uit de klok waren onleesbaar en zijn niet opgeslagen."),
               MsgIcon::Exclamation, QStringLiteral("Koppeltabel inlezen"));
    lidIngelezen(uit.lidnr, toegevoegd);
    (void)koppeltabelVullen(*m_flexhok, shared().hok, uit.lidnr);
    aantalTonen();
    if (m_flexhok->rows() > 1) {
        m_flexhok->setCurrent(1, koppelkolom::Key);
        m_ringen->show();
        m_ringen->setFocus();
    }
    // Comes last because giving the ring list the focus puts another text in the status line.
    m_status->setText(QStringLiteral("tijd inlezen: ")
                      + QString::number(Clock::currentDateTime().toSecsSinceEpoch() - start)
                      + QStringLiteral(" sec. Kies volgende bewerking of kies een ander lid."));
}

// Sends the rings from the grid on screen, but the member's name, address and position from the
// member store. All checks come before the connection, so a refusal sends nothing.
void TipesKoppelen::zenden()
{
    const QString lid = lidnr();
    const int lr = m_flexlid.row();
    if (!zendenBevestigd(lid, m_flexlid.textMatrix(lr, members::Naam)))
        return;
    if (m_flexhok->rows() <= 1) {
        msgbox(kGeenTabel, MsgIcon::Critical, QStringLiteral("Duiven koppeltabel verzenden"));
        return;
    }
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    leden.moveFirst();
    if (lid.isEmpty() || leden.seek(lid) != 0) {
        // Another member's name and loft position must never reach his clock.
        msgbox(QStringLiteral("Lid ") + lid + QStringLiteral(" staat niet in het ledenbestand; er is niets verzonden."),
               MsgIcon::Critical, QStringLiteral("Duiven koppeltabel verzenden"));
        return;
    }
    // The fields below are read from the record on which seek has just placed the store; moving
    // the store before they are all copied would mix two members.
    Tipesupload o;
    o.poort = globals().tipespoort;
    o.adapter = m_adapter->isChecked();
    o.lidnr = lid;
    o.naam = naamopuitslag(leden);
    o.adres = leden.text(QStringLiteral("Adres"));
    o.postcode = leden.text(QStringLiteral("Postcode"));
    o.woonplaats = leden.text(QStringLiteral("Woonplaats"));
    o.telefoon = leden.text(QStringLiteral("Telefoon"));
    o.oost = leden.text(QStringLiteral("GPS-Oost"));
    o.noord = leden.text(QStringLiteral("GPS-Noord"));
    // The list is built in grid order, so sorting has to come first. Rings that do not fit are
    // gathered in passenNiet and reported after sending.
    m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
    QStringList passenNiet;
    o.koppellijst = tipespayload::koppellijst(*m_flexhok, &passenNiet);
    const QString pad = globals().programmapad;
    const QString programma = paths::existingNoCase(paths::join(pad, QStringLiteral("\\wedvluchtenprogramma.grd")));
    // The race programme and the legend are extras: when a file is missing or does not load, its
    // field is left as it was and the sending goes on.
    if (QFileInfo::exists(programma)) {
        Grid flexprog;
        if (flexprog.loadGrid(programma))
            o.programma = tipespayload::programmalijst(flexprog, o.oost, o.noord);
    }
    const QString legendapad = paths::existingNoCase(paths::join(pad, QStringLiteral("\\tipes-legenda.grd")));
    if (QFileInfo::exists(legendapad)) {
        Grid legenda;
        if (legenda.loadGrid(legendapad)) {
            QList<QByteArray> records;
            // Makes ten records, for levels 1 to 10 in that order.
            for (int niveau = 1; niveau <= 10; ++niveau)
                records << legenda::tipesRecord(legenda, niveau);
            o.legenda = records;
        }
    }
    o.status = [this](const QString &s) { m_status->setText(s); };
    o.vraagOkCancel = [](const QString &t, const QString &titel) { return vraag(t, titel, MsgButtons::OkCancel); };
    o.vraagJaNee = [](const QString &t, const QString &titel) { return vraag(t, titel, MsgButtons::YesNo); };
    m_status->setText(QStringLiteral("Bezig met het verzenden gegevens!"));
    Tipesuploaduitkomst uit;
    (void)dialoog(
        [&](Verbinding &v) {
            uit = tipesKoppeltabelZenden(v, o);
            return uit.soort != Tipesuploaduitkomst::Mislukt;
        },
        kZendenMislukt);
    globals().timeoutsec = 5;
    // Logged before the outcome is tested, so a date received from the clock is recorded even when
    // the sending did not end as Klaar.
    if (!uit.datum.isEmpty()) {
        QString fout;
        (void)opslagresultaat(tipesUploadLoggen(tipesUpdatePad(), lid, uit.serienr, uit.datum, &fout),
                              QStringLiteral("De datum van het zenden naar klok ") + uit.serienr, fout);
    }
    if (uit.soort != Tipesuploaduitkomst::Klaar)
        return;
    // Joins what the clock refused with the rings that did not fit. One refused item X and
    // unfitting rings A and B give "X, ringen A, B".
    QStringList niet = uit.geweigerd;
    if (!passenNiet.isEmpty())
        niet << QStringLiteral("ringen ") + passenNiet.join(QStringLiteral(", "));
    if (!niet.isEmpty())
        msgbox(QStringLiteral("Niet door de klok aangenomen: ") + niet.join(QStringLiteral(", ")), MsgIcon::Exclamation,
               QStringLiteral("Koppeltabel zenden"));
    m_chip->clear();
    m_aantal->clear();
    // Only the heading remains. Coupling, clearing, printing and sending all refuse a table in
    // this state, so a member must be chosen again first.
    m_flexhok->setRows(1);
    m_leden->setFocus();
    // Set after the focus change, as the member list writes its own prompt on FocusIn.
    m_status->setText(QStringLiteral("Kies volgende bewerking of kies een ander lid."));
}

// Handles a changed cell in the member list through naBewerking, which gets the number from before
// the edit along with both stores. The failing cases return early, so m_oudLidnr keeps the earlier
// number for a next attempt.
void TipesKoppelen::lidBewerkt(int rij, int kolom)
{
    using namespace members;
    // Read before naBewerking receives the table, so the message can name what was typed.
    const QString getypt = m_flexlid.textMatrix(rij, kolom).trimmed();
    const LidVragen vragen{[] {
        return askYesNo(QStringLiteral("NPO-lidnummer is gewijzigd. Hokringentabel bijwerken?"),
                        QStringLiteral("Hokringentabel bijweken!"));
    }};
    QString fout;
    switch (naBewerking(m_flexlid, rij, kolom, m_oudLidnr, shared().lid, shared().hok, vragen, &fout)) {
    case Bewerking::Mislukt:
        (void)opslagresultaat(false, QStringLiteral("Het lid in rij ") + QString::number(rij), fout);
        return;
    case Bewerking::LengteFout:
        msgbox(QStringLiteral("NPO-lidnummer moet precies acht posities lang zijn"));
        return;
    case Bewerking::NummerBezet:
        msgbox(QStringLiteral("NPO-lidnummer: ") + getypt + QStringLiteral(" is al in het bestand!!"));
        return;
    default:
        break;
    }
    // The cursor may stay on this row, and then no row change refreshes the number. After 11111111
    // has become 22222222, a second edit must be compared with 22222222.
    m_oudLidnr = m_flexlid.textMatrix(rij, NPOlidnr);
}

} // namespace qor::clocks
