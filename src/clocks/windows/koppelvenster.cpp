/*
 * Keeps two grids in step, the member list supplied by the caller and a ring grid owned by the
 * window, and runs clock dialogues and print jobs on the member whose row is current. A derived
 * window constructs the base, makes its own buttons and then calls opbouwen to lay everything out.
 * Leaving the member list fills the ring grid for the current member, and moving to another row
 * empties it again. A dialogue goes through verbinden, where m_bezig and m_afbreken are the state
 * shared by the controls, the focus handling and Escape. In both grids row 0 is the header, so
 * view row n stands for grid row n + 1.
 */
#include "clocks/windows/koppelvenster.h"

#include "clocks/coupling.h"
#include "clocks/link.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/printerinstellen.h"
#include "members/ledentabel.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::clocks {

// The member list of every coupling window is the member table's layout:
// number, name and station in these columns.
static_assert(members::NPOlidnr == 1 && members::Naam == 2 && members::NPOvernr == 24);

void koppelvensterOpenen(Koppelsysteem systeem, const std::function<void(Grid &flexlid)> &tonen)
{
    openbasisbestanden();
    {
        // The inner scope matters: the grid is destroyed before the stores close, and the window
        // shown by tonen must be finished with it by the time that call returns.
        Grid flexlid;
        const QString grd =
            paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\leden.grd")));
        (void)koppelLedenTabel(flexlid, systeem, grd, shared().lid);
        tonen(flexlid);
    }
    (void)basisbestandenSluiten();
}

bool okAnnuleren(const QString &tekst, const QString &titel)
{
    return msgbox(tekst, MsgIcon::None, titel, MsgButtons::OkCancel) == MsgResult::Ok;
}

// The window keeps references to flexlid and poort, so both must outlive it. No layout is made
// here; the widgets get their places in opbouwen.
Koppelvenster::Koppelvenster(const QString &naam, Grid &flexlid, const QStringList &namen, qint16 &poort,
                             const QString &status, QWidget *parent)
    : QorDialog(naam, parent), m_flexlid(flexlid), m_flexhok(std::make_unique<Grid>())
{
    const Globals &g = globals();
    m_filter = new QCheckBox(QStringLiteral("Alleen leden van inkorflokaal: ") + g.inkorflokaal.trimmed()
                                 + QStringLiteral(" tonen!"),
                             this);
    m_filter->setObjectName(QStringLiteral("Check1"));
    m_leden = new GridView(this);
    m_leden->setObjectName(namen.value(0));
    m_leden->setGrid(&m_flexlid);
    m_leden->setRowSelection(true);
    m_flexlid.setEditable(false);

    Grid &h = *m_flexhok;
    h.setCols(koppelkolom::Kolommen);
    h.setRows(1);
    h.setEditable(false);
    // One entry for each column, in the order of koppelkolom: the loop below runs to Kolommen and
    // indexes this array without a check, so a new column needs a new entry here.
    const struct {
        const char *kop;
        int breedte;
    } kolommen[] = {{"Pkey", 0},  {" Key", 500},  {" Jaar", 500},     {"     Alu-ring", 1000},
                    {"M/V", 520}, {" Land", 520}, {"Chipring", 1000}, {"EC-Systeem", 1440}};
    for (int c = 0; c < koppelkolom::Kolommen; ++c) {
        h.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        h.setColWidth(c, kolommen[c].breedte);
    }
    h.setColHidden(koppelkolom::Pkey, true);
    h.setColAlignment(koppelkolom::Chipring, int(Qt::AlignLeft | Qt::AlignVCenter));
    m_ringen = new GridView(this);
    m_ringen->setObjectName(namen.value(1));
    m_ringen->setGrid(&h);
    m_ringen->setRowSelection(true);
    // A ring number, its chip and its system are read whole, beside the members.
    m_ringen->setColumnsWhole(true);

    m_poort = new QLineEdit(QString::number(poort), this);
    m_poort->setObjectName(namen.value(2, QStringLiteral("Text1")));
    m_poort->setMaximumWidth(60);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 750);
    m_voortgang->setValue(0);
    m_status = new QLabel(status, this);
    m_status->setObjectName(QStringLiteral("StatusBar"));

    m_leden->installEventFilter(this);
    connect(m_filter, &QCheckBox::toggled, this, &Koppelvenster::filteren);
    // The box is filled before this connection, so only later edits write to poort. The value is
    // clamped before it is narrowed: 40000 becomes 32767, where a bare cast would wrap it to
    // -25536.
    connect(m_poort, &QLineEdit::textChanged, this, [&poort](const QString &t) {
        poort = qint16(std::clamp<qint64>(values::ValInt(t), -32768, 32767));
    });
    connect(m_leden->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &nu, const QModelIndex &was) {
                // Only the header stays when another member is chosen, so the rings of the
                // previous member never stand beside the new name. A move within the same row
                // keeps them.
                if (nu.row() != was.row())
                    m_flexhok->setRows(1);
            });
    auto naarRingen = [this](const QModelIndex &) {
        // The ring grid may be hidden from a member without rings, and a hidden widget cannot take
        // the focus, so it is shown first. Moving the focus out of the member list then fills it
        // through eventFilter, which hides it again when this member has no rings.
        m_ringen->setEnabled(true);
        m_ringen->show();
        m_ringen->setFocus();
    };
    connect(m_leden, &QAbstractItemView::activated, this, naarRingen);
    connect(m_leden, &QAbstractItemView::doubleClicked, this, naarRingen);
}

Koppelvenster::~Koppelvenster()
{
    // The child widgets are deleted by the base class, after m_flexhok is gone. The views
    // therefore let go of their grids here, and the filter goes first so that no late focus event
    // fills a grid during the teardown.
    m_leden->removeEventFilter(this);
    m_leden->setGrid(nullptr);
    m_ringen->setGrid(nullptr);
}

void Koppelvenster::opbouwen(const QList<QPushButton *> &knoppen, const Indeling &indeling)
{
    // Kept for bezig, which switches exactly these buttons; a button left out of the list stays
    // usable during a dialogue.
    m_knoppen = knoppen;
    auto *frame = new QGroupBox(indeling.poortkop, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *poortRij = new QHBoxLayout(frame);
    if (!indeling.poortlabel.isEmpty()) {
        auto *label = new QLabel(indeling.poortlabel, frame);
        label->setObjectName(QStringLiteral("Label1"));
        poortRij->addWidget(label);
    }
    m_poort->setParent(frame);
    poortRij->addWidget(m_poort);

    auto *links = new QVBoxLayout;
    links->addWidget(m_filter);
    links->addWidget(m_leden, 1);
    auto *rechts = new QVBoxLayout;
    if (indeling.bovenPoort)
        rechts->addLayout(indeling.bovenPoort);
    rechts->addWidget(frame);
    for (QWidget *w : indeling.onderPoort)
        rechts->addWidget(w);
    for (QPushButton *b : knoppen)
        rechts->addWidget(b);
    rechts->addWidget(m_ringen, 1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 3);
    boven->addLayout(rechts, 2);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 1);
    hoofd->addWidget(m_voortgang);
    hoofd->addWidget(m_status);
    resize(indeling.grootte);
    posities_bewaren();
}

// Returns the base result in both cases, so the list still handles its own focus events. The
// m_bezig test is needed because bezig disables the list, which can take its focus away; without
// it the ring table would be refilled while a dialogue is working on it.
bool Koppelvenster::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_leden && e->type() == QEvent::FocusIn) {
        m_status->setText(QStringLiteral("Kies lid / Enter het NPO-lidnummer"));
        if (!m_leden->currentIndex().isValid() && m_flexlid.rows() > 1) {
            // With no current cell the grid's own row is taken, but at least row 1, as row 0 is
            // the header. Grid row 1 is view row 0, hence r - 1.
            const int r = std::max(m_flexlid.row(), 1);
            m_leden->setCurrentIndex(m_leden->gridModel()->index(r - 1, 1));
        }
    } else if (o == m_leden && e->type() == QEvent::FocusOut && !m_bezig) {
        vullen(lidnr(), true);
    }
    return QorDialog::eventFilter(o, e);
}

void Koppelvenster::reject()
{
    // The window must stay while stappen runs, since the connection uses its progress bar and
    // flag. The request is only noted here and the dialogue stops when it next looks at the flag;
    // closing the window then takes another Escape.
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    QorDialog::reject();
}

QString Koppelvenster::lidnr() const
{
    // Empty when the current row is the header or lies outside the grid, so callers must be ready
    // for an empty number.
    const int r = m_flexlid.row();
    return r >= 1 && r < m_flexlid.rows() ? m_flexlid.textMatrix(r, 1).trimmed() : QString();
}

QString Koppelvenster::lidnaam() const
{
    const int r = m_flexlid.row();
    return r >= 1 && r < m_flexlid.rows() ? m_flexlid.textMatrix(r, 2).trimmed() : QString();
}

void Koppelvenster::tellen(const QString &voor)
{
    // The header is not a ring: a grid of 13 rows of which 5 have a chip ring is reported as 12
    // and 5.
    m_status->setText(voor + values::Str(double(m_flexhok->rows() - 1)) + QStringLiteral(", gekoppeld: ")
                      + values::Str(double(gekoppeld())));
}

int Koppelvenster::gekoppeld() const
{
    int n = 0;
    for (int r = 1; r < m_flexhok->rows(); ++r)
        if (!m_flexhok->textMatrix(r, koppelkolom::Chipring).trimmed().isEmpty())
            ++n;
    return n;
}

int Koppelvenster::vullen(const QString &lid, bool markeren)
{
    // Gives the number of rings, coupled or not, and hides the grid when there are none. Without
    // markeren the status line and the row order stay untouched, so the caller can write its own
    // text.
    const int n = koppeltabelVullen(*m_flexhok, shared().hok, lid);
    m_ringen->setVisible(n > 0);
    if (!markeren)
        return n;
    m_status->setText(QStringLiteral("Aantal duiven gekoppeld: ") + values::Str(double(gekoppeld())));
    if (gekoppeld() > 0) {
        // By year and then by ring number. When nothing is coupled the rows keep the order in
        // which they were filled.
        m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
        m_flexhok->setCurrent(1, koppelkolom::Key);
    }
    return n;
}

void Koppelvenster::kiesLid(const QString &lid)
{
    // A number that is not in the list leaves the current row as it was.
    const int r = m_flexlid.findRow(lid, 1);
    if (r >= 1) {
        m_flexlid.setCurrent(r, 1);
        m_leden->scrollTo(m_leden->gridModel()->index(r - 1, 1));
    }
}

void Koppelvenster::lidIngelezen(const QString &lid, bool toegevoegd)
{
    // The row has to exist before kiesLid can find it.
    if (toegevoegd)
        members::adresrijToevoegen(m_flexlid, shared().lid);
    kiesLid(lid);
}

void Koppelvenster::toonRingen(const QString &lid)
{
    // Chosen before the filling, because a change of member row empties the ring grid and would
    // throw the new rows away.
    kiesLid(lid);
    m_status->setText(QStringLiteral("S.v.p. even wachten tabel wordt gevuld!"));
    const int n = vullen(lid, false);
    if (n < 1)
        return;
    m_status->setText(QStringLiteral("Aantal duiven: ") + values::Str(double(n)) + QStringLiteral(", gekoppeld: ")
                      + values::Str(double(gekoppeld())));
    m_ringen->setFocus();
    m_flexhok->setCurrent(1, koppelkolom::Key);
}

void Koppelvenster::filteren(bool aan)
{
    // Ticking hides the members of other stations and leaves the rest as
    // they are; clearing shows every member again.
    const QString lokaal = globals().inkorflokaal.trimmed();
    for (int r = 1; r < m_flexlid.rows(); ++r) {
        if (!aan)
            m_flexlid.setRowHidden(r, false);
        else if (m_flexlid.textMatrix(r, 24).trimmed() != lokaal)
            m_flexlid.setRowHidden(r, true);
    }
}

void Koppelvenster::bezig(bool aan)
{
    // Set before the controls go off, because eventFilter reads it when the member list loses its
    // focus. Calls come in pairs: each true pushes a wait cursor and each false pops one.
    m_bezig = aan;
    bezigTonen({QList<QWidget *>(m_knoppen.begin(), m_knoppen.end()), {m_poort, m_leden, m_ringen, m_filter}, m_ookUit},
               aan);
}

bool Koppelvenster::lidZoeken(const QString &lid, const QString &titel)
{
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    // A seek result of 0 means found, and the store is then left on that member for the caller to
    // read. An empty number is refused without a search.
    if (!lid.isEmpty() && leden.seek(lid) == 0)
        return true;
    // Without the member record there is no name or loft position to send.
    msgbox(QStringLiteral("Lid ") + lid + QStringLiteral(" staat niet in het ledenbestand; er is niets verzonden."),
           MsgIcon::Critical, titel);
    return false;
}

bool Koppelvenster::pcVerbindingGekozen(const QString &geannuleerd)
{
    if (okAnnuleren(kPcVerbinding, kVerzenden))
        return true;
    m_status->setText(geannuleerd);
    return false;
}

bool Koppelvenster::zendenBevestigd(const QString &lid, const QString &naam, bool metIcoon)
{
    return askYesNo(QStringLiteral("Weet u zeker dat u de gegevens van:\r\n\r\n") + lid + QStringLiteral("\r\n") + naam
                        + QStringLiteral("\r\n\r\nNaar de klok wilt zenden?"),
                    QStringLiteral(" [ Gegevens sturen J/N ] "), metIcoon ? MsgIcon::Question : MsgIcon::None);
}

int Koppelvenster::poortnummer() const
{
    return int(values::ValInt(m_poort->text()));
}

bool Koppelvenster::verbinden(const std::function<bool(Verbinding &)> &stappen, const QString &afgebroken)
{
    auto poort = maakSeriePoort();
    // Declared after poort, so it is destroyed first and never refers to a port that is gone.
    Verbinding v(*poort);
    v.timeoutsec = 5;
    // Also clears m_afbreken, so a cancel of an earlier dialogue does not stop this one.
    inVenster(v, m_voortgang, m_afbreken);
    bezig(true);
    const bool gelukt = stappen(v);
    v.sluiten();
    // The user's own cancel needs no message.
    (void)v.opdrachtKlaar(gelukt, {m_afbreken ? QString() : afgebroken, windowTitle(), Melding::Icoon::Kritiek});
    bezig(false);
    m_voortgang->setValue(0);
    // A cancelled dialogue gets this line too, although it showed no message.
    if (!gelukt && !afgebroken.isEmpty())
        m_status->setText(afgebroken);
    return gelukt;
}

void Koppelvenster::printen(const QString &document, int nieuweBladzijde)
{
    const int lr = m_flexlid.row();
    const bool rij = lr >= 1 && lr < m_flexlid.rows();
    (void)printen(document, [&](int) {
        return koppeltabelPrint(*m_flexhok, rij ? m_flexlid.textMatrix(lr, 1) : QString(),
                                rij ? m_flexlid.textMatrix(lr, 2) : QString(), Clock::currentDateTime(),
                                nieuweBladzijde);
    });
}

bool Koppelvenster::printen(const QString &soort, const std::function<QList<QStringList>(int perPagina)> &maken)
{
    const int lr = m_flexlid.row();
    const QString lid = lr >= 1 && lr < m_flexlid.rows() ? m_flexlid.textMatrix(lr, 1).trimmed() : QString();
    // For example, soort "Tabel" and member 1234 give "Tabel-1234"; without a current member the
    // name is soort alone.
    const QString document = lid.isEmpty() ? soort : soort + QLatin1Char('-') + lid;
    if (!afdrukbestemming(this, document))
        return false;
    const Globals &g = globals();
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString proef(90, QLatin1Char('='));
    printerinstellen(g.fontnaam, 10, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 5, 5, proef);
    // The pages can be made only after printerinstellen has worked out perPagina. The fraction is
    // dropped, so 62.7 gives 62 whole lines.
    const QList<QStringList> paginas = maken(int(perPagina));
    PagePrinter &p = printer();
    // The bar belongs to the clock dialogues, so their maximum is remembered and put back once the
    // lines are printed.
    const int bereik = m_voortgang->maximum();
    m_voortgang->setRange(0, 50);
    int regels = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        // Only between pages, so no blank sheet comes before the first or after the last.
        if (i > 0)
            p.newPage();
        p.setCurrentY(boven);
        for (const QString &regel : paginas[i]) {
            p.setCurrentX(links);
            p.print(regel);
            m_voortgang->setValue(++regels % 50);
        }
    }
    m_voortgang->setValue(0);
    m_voortgang->setRange(0, bereik);
    if (!afdrukresultaat(p.endDoc(), document))
        return false;
    m_status->setText(QStringLiteral("Koppeltabel afgedrukt: ") + QDir::toNativeSeparators(p.laatsteAfdruk().pdf));
    return true;
}

} // namespace qor::clocks
