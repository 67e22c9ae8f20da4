#include "basketing/koppelingen.h"
#include "basketing/windows/voorinput.h"
#include "basketing/windows/tabelfocus.h"

#include "basketing/arrivalcycle.h"
#include "basketing/basketingcycle.h"
#include "basketing/ladiesleague.h"
#include "basketing/participants.h"
#include "basketing/poolentry.h"
#include "basketing/statementmark.h"
#include "basketing/windows/klokinlezen.h"
#include "basketing/windows/kostenoverzichtprinter.h"
#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "basketing/tasktables.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/invoerview.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "basketing/windows/poulen.h"
#include "race_setup/windows/taakvenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <utility>

namespace qor {

namespace {

const QColor lichtgeel(255, 255, 192);
const QString instellingen = QStringLiteral("Instellingen");

QString lees(const QString &sleutel)
{
    return leesini(inipad(), instellingen, sleutel);
}

// A window setting; a failure is shown (the setting keeps its old value).
void schrijf(const QString &sleutel, const QString &waarde)
{
    opslagresultaat(schrijfini(inipad(), instellingen, sleutel, waarde),
                    QStringLiteral("De instelling ") + sleutel + QStringLiteral(" (") + inipad() + QLatin1Char(')'));
}

bool leesJaNee(const QString &sleutel, bool standaard)
{
    bool waarde = standaard;
    leesjanee(lees(sleutel), waarde);
    return waarde;
}

// A setting is written only when it differs from what the window reads back
// (a missing key reads as its default): a window that changed nothing leaves
// the settings file as it was.
void schrijfJaNee(const QString &sleutel, bool aan, bool standaard, const QString &ja, const QString &nee)
{
    if (leesJaNee(sleutel, standaard) != aan)
        schrijf(sleutel, aan ? ja : nee);
}

// The cells of the pool-sheet table that take no key. The organisation of a
// row names its sheet, and its level follows from it: no text to type (the
// sheet's focus step leaves the cursor on the level); only a level the race
// does not know is typed over, as Enter asks. The amount due is the row's own
// sum, written over whatever is typed there, and the status is the exchange
// file's mark, which the sheet's store never takes from the table. The
// column after the last pool belongs to no pool: a count there would stand
// on the sheet without a stake or a prize. At a basketing centre a sheet
// that went into an exchange file is not changed.
bool geenPoulinvoer(const Grid &fp, int r, int c)
{
    if (c == poulestaat::Organisatie || c == poulestaat::TeBetalen || c == poulestaat::Status
        || c == poulestaat::LaatstePoule + 1 || (c == poulestaat::Niveau && poulestaatinvoer::niveauBekend(fp, r)))
        return true;
    return globals().stationmodus == -99 && poulestaatinvoer::beveiligd(fp, r);
}

// A key typed on one of them opens no cell; the grid view refuses it at the
// cell, and Enter and Tab pass them by.
class PoulestaatView : public GridView {
public:
    using GridView::GridView;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid() && geenPoulinvoer(*grid(), gridModel()->toGridRow(index.row()), index.column()))
            return false;
        return GridView::edit(index, trigger, event);
    }
};

// Why a cell of the pigeon table is never typed, empty for a cell that is:
// the sequence number is the row's own, the chip ring the clock's (a ring to
// correct is typed in its own cell), the ESA number the clock's, and the
// lady's name the loft ring's in the register; a pigeon that came with a
// chip ring keeps the ring the clock read.
QString nietGetypt(const Grid &g, int r, int c)
{
    const bool chip = r >= 1 && r < g.rows() && !g.textMatrix(r, duifinvoer::Chipring).trimmed().isEmpty();
    switch (c) {
    case duifinvoer::Get1:
        return QStringLiteral("Het volgnummer van de duif wordt niet getypt: het is het nummer van de regel.");
    case duifinvoer::Chipring:
        return QStringLiteral("De chipring wordt niet getypt: die komt uit de klok.\n"
                              "Een ringnummer verbeteren: klik op de cel Alu-ring en typ het daar.");
    case duifinvoer::Esa:
        return QStringLiteral("Het ESA-nummer wordt niet getypt: dat komt uit de klok.");
    case duifinvoer::LadiesNaam:
        return QStringLiteral("De Ladies-L naam wordt niet getypt: die komt uit de hokringen van het lid.");
    case duifinvoer::Jaar:
    case duifinvoer::Ring:
        return chip ? QStringLiteral("Deze duif is met haar chipring uit de klok gelezen: haar ring blijft zoals "
                                     "de klok die gaf.")
                    : QString();
    default:
        return QString();
    }
}

// The pigeon table: the cells nietGetypt() names never open, and a key typed
// on one is refused there with the reason.
class DuivenView : public InvoerView {
public:
    using InvoerView::InvoerView;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid() && !nietGetypt(*grid(), gridModel()->toGridRow(index.row()), index.column()).isEmpty())
            return false;
        return InvoerView::edit(index, trigger, event);
    }

    // Qt searches with a key that opened no cell.
    void keyboardSearch(const QString &search) override
    {
        const QModelIndex cel = currentIndex();
        const QString reden =
            cel.isValid() && grid()->editable() && !search.trimmed().isEmpty() && search.at(0).isPrint()
                ? nietGetypt(*grid(), gridModel()->toGridRow(cel.row()), cel.column())
                : QString();
        if (reden.isEmpty()) {
            InvoerView::keyboardSearch(search);
            return;
        }
        QApplication::beep();
        const QRect plek = visualRect(cel);
        if (plek.isValid() && isVisible())
            QToolTip::showText(viewport()->mapToGlobal(plek.bottomLeft()), reden, viewport(), plek);
    }
};

QPushButton *knop(const QString &naam, const QString &tekst, QWidget *ouder)
{
    auto *b = new QPushButton(tekst, ouder);
    b->setObjectName(naam);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

Voorinput::Voorinput(QWidget *parent)
    : QorDialog(QStringLiteral("Voorinput"), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    Inkorftabellen &t = voorinput();

    const char *const namen[Tabellen] = {"ver", "lid", "flexpoul", "flexduif", "flexhok"};
    Grid *grids[Tabellen] = {&t.ver, &t.lid, &t.flexpoul, &t.flexduif, &t.Flexhok};
    for (int i = 0; i < Tabellen; ++i) {
        m_tabel[i] = i == Poul ? new PoulestaatView(this) : i == Duif ? new DuivenView(this) : new GridView(this);
        m_tabel[i]->setObjectName(QString::fromLatin1(namen[i]));
        m_tabel[i]->setGrid(grids[i]);
        m_tabel[i]->installEventFilter(this);
        m_tabel[i]->setAutoFillBackground(true);
    }
    m_tabel[Poul]->viewport()->installEventFilter(this);
    m_tabel[Lid]->viewport()->installEventFilter(this);
    m_tabel[Lid]->setSortOnHeaderClick(true);
    m_tabel[Poul]->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    m_tabel[Poul]->setGeenInvoer([](int r, int c) { return geenPoulinvoer(voorinput().flexpoul, r, c); });
    // A pigeon row is stored from its cells: a refused entry goes back at
    // once, so that the cell shows what is stored. The pool sheet's own
    // step puts into a refused cell what it is to hold.
    m_tabel[Duif]->setWeigeringTerugzetten(true);
    connect(m_tabel[Poul], &GridView::cellEdited, this, &Voorinput::poulestaatBewerkt);
    connect(m_tabel[Poul], &GridView::rowDoubleClicked, this, [this] { pouleformulier(); });
    connect(m_tabel[Lid], &GridView::rowDoubleClicked, this, [this] { lidDubbelklik(); });
    m_tabel[Duif]->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    // Enter and Tab pass the cells that are never typed by, and a key typed
    // on one is refused there with the reason.
    m_tabel[Duif]->setGeenInvoer([](int r, int c) { return !nietGetypt(voorinput().flexduif, r, c).isEmpty(); });
    connect(m_tabel[Duif], &GridView::cellEdited, this, &Voorinput::duifBewerkt);
    connect(m_tabel[Duif], &GridView::rowDoubleClicked, this, [this](int, int col) { duifDubbelklik(col); });
    connect(&t.flexduif, &Grid::currentChanged, this, &Voorinput::duifCelGewijzigd);
    connect(&t.lid, &Grid::currentChanged, this, [this](int, int col) {
        if (col != m_lidkolom) {
            m_startzoeklid.clear();
            m_zoektijd[Lid].invalidate();
        }
        m_lidkolom = col;
    });
    connect(&t.flexpoul, &Grid::currentChanged, this, [this](int row, int) {
        Grid &fp = voorinput().flexpoul;
        if (row == m_poulrij || row < 1 || row >= fp.rows())
            return;
        m_poulrij = row;
        // A new row reached by the keyboard: the cursor to its organisation,
        // then its first pool (a clicked cell stays where it was clicked);
        // the headers follow the row's organisation.
        if (!m_tabel[Poul]->doorKlik()) {
            fp.setCurrent(row, poulestaat::Organisatie);
            fp.setCurrent(row, poulestaat::Inleg);
        }
        poulestaatinvoer::koppenVolgen(fp, row, m_wissel, 700, true);
    });

    m_label1 = new QLabel(QStringLiteral("Druk op de spatiebalk of dubbelklikken in de pouletabel voor het verticale "
                                         "invoerscherm van de poules."),
                          this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);

    m_knop[KnopPoulestaatVerwijderen] =
        knop(QStringLiteral("Command5"), QStringLiteral("Poulelijst verwijderen"), this);
    m_knop[KnopDuifToevoegen] = knop(QStringLiteral("Command3"), QStringLiteral("Duif toevoegen"), this);
    m_knop[KnopDuifVerwijderen] = knop(QStringLiteral("Command2"), QStringLiteral("Duif verwijderen"), this);
    m_knop[KnopVolgendeDeelnemer] = knop(QStringLiteral("Command7"), QStringLiteral("Volgende deelnemer"), this);
    m_knop[KnopMandenlijst] = knop(QStringLiteral("Command6"), QStringLiteral("Print mandenlijst"), this);
    m_knop[KnopMededeling] = knop(QStringLiteral("Command10"), QStringLiteral("Mededeling op inkorfstaat"), this);
    m_knop[KnopKostenoverzicht] = knop(QStringLiteral("Command4"), QStringLiteral("Kostenoverzicht"), this);
    m_knop[KnopKlaar] = knop(QStringLiteral("Command8"), QStringLiteral("Klaar / OK"), this);
    m_knop[KnopTotstaat] =
        knop(QStringLiteral("Command1"), QStringLiteral("Totstaat / recap        op display /  repair ll"), this);
    m_knop[KnopInlezen] = knop(QStringLiteral("Command11"), QStringLiteral("Inlezen"), this);
    // A button that deletes never becomes the one Enter presses, however
    // the focus passed over it.
    for (QPushButton *b : {m_knop[KnopPoulestaatVerwijderen], m_knop[KnopDuifVerwijderen]})
        b->setAutoDefault(false);
    m_knop[KnopVolgendeDeelnemer]->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0);"));
    m_knop[KnopKlaar]->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
    connect(m_knop[KnopVolgendeDeelnemer], &QPushButton::clicked, this, [this] {
        // A participant who stays in hand keeps the keys: the table he was
        // typed in has the focus again, not the button (a stray Enter would
        // click it once more).
        if (!volgendeDeelnemer() && !m_actief && m_vorigeTabel)
            m_vorigeTabel->setFocus(Qt::OtherFocusReason);
    });
    connect(m_knop[KnopKostenoverzicht], &QPushButton::clicked, this, [] { kostenoverzichtMaken(); });
    connect(m_knop[KnopKlaar], &QPushButton::clicked, this, [this] { klaar(); });
    connect(m_knop[KnopMededeling], &QPushButton::clicked, this, [this] { mededelingWijzigen(); });
    connect(m_knop[KnopPoulestaatVerwijderen], &QPushButton::clicked, this, [this] { poulestaatVerwijderen(); });
    connect(m_knop[KnopTotstaat], &QPushButton::clicked, this, [this] { totstaatKnop(); });
    connect(m_knop[KnopDuifToevoegen], &QPushButton::clicked, this, [this] { duifToevoegen(); });
    connect(m_knop[KnopDuifVerwijderen], &QPushButton::clicked, this, [this] { duifVerwijderen(); });
    connect(m_knop[KnopInlezen], &QPushButton::clicked, this, [this] { inlezen(); });
    connect(m_knop[KnopMandenlijst], &QPushButton::clicked, this, [this] {
        if (const auto &printer = basketing::koppelingen().mandenlijstprinter)
            printer(this);
    });
    // The Ladies League button repairs in correction mode and otherwise
    // shows the total statement.
    m_knop[KnopMandenlijst]->setEnabled(bool(basketing::koppelingen().mandenlijstprinter));
    m_knop[KnopTotstaat]->setEnabled(globals().ladiescorrectie == 7 || basketing::koppelingen().totaalstaatvenster);

    m_check4 = new QCheckBox(QStringLiteral("Inkorfstaat naar deelnemer mailen"), this);
    m_check4->setObjectName(QStringLiteral("Check4"));
    m_check1 = new QCheckBox(QStringLiteral("Alleen leden van inkorflokaal xxxx tonen!"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    connect(m_check1, &QCheckBox::clicked, this, [this] { filterGeklikt(); });
    m_check2 = new QCheckBox(this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->hide();

    auto *llFrame = new QGroupBox(this);
    llFrame->setObjectName(QStringLiteral("Frame3"));
    m_option1 = new QRadioButton(QStringLiteral("Get. LL handmatige invoer "), llFrame);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2 = new QRadioButton(QStringLiteral("Get. LL  automatisch invoer."), llFrame);
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option2->setChecked(true);
    auto *llLayout = new QVBoxLayout(llFrame);
    llLayout->addWidget(m_option1);
    llLayout->addWidget(m_option2);

    auto *orgFrame = new QGroupBox(this);
    orgFrame->setObjectName(QStringLiteral("Frame1"));
    m_progress = new QProgressBar(orgFrame);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_combo1 = new QComboBox(orgFrame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    auto *orgLayout = new QVBoxLayout(orgFrame);
    orgLayout->addWidget(m_progress);
    orgLayout->addWidget(m_combo1);
    orgLayout->addWidget(m_knop[KnopTotstaat]);

    auto *klokFrame = new QGroupBox(this);
    klokFrame->setObjectName(QStringLiteral("Frame2"));
    m_combo = new QComboBox(klokFrame);
    m_combo->setObjectName(QStringLiteral("Combo"));
    auto *klokLayout = new QVBoxLayout(klokFrame);
    klokLayout->addWidget(m_combo);
    klokLayout->addWidget(m_knop[KnopInlezen]);

    m_progress1 = new QProgressBar(this);
    m_progress1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress1->setOrientation(Qt::Vertical);

    auto *links = new QVBoxLayout;
    links->addWidget(m_tabel[Ver], 1);
    links->addWidget(m_tabel[Lid], 3);
    links->addWidget(m_check1);
    auto *pouleknoppen = new QHBoxLayout;
    pouleknoppen->addWidget(m_text1);
    pouleknoppen->addWidget(m_knop[KnopPoulestaatVerwijderen]);
    pouleknoppen->addWidget(m_check4);
    auto *duiven = new QHBoxLayout;
    duiven->addWidget(m_tabel[Duif], 3);
    duiven->addWidget(m_tabel[Hok], 2);
    auto *knoppen = new QHBoxLayout;
    for (int i : {KnopDuifToevoegen, KnopDuifVerwijderen, KnopVolgendeDeelnemer, KnopMandenlijst, KnopMededeling,
                  KnopKostenoverzicht, KnopKlaar})
        knoppen->addWidget(m_knop[i]);
    auto *rechtsonder = new QHBoxLayout;
    rechtsonder->addWidget(llFrame);
    rechtsonder->addWidget(orgFrame);
    rechtsonder->addWidget(klokFrame);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(m_label1);
    rechts->addWidget(m_tabel[Poul], 2);
    rechts->addLayout(pouleknoppen);
    rechts->addLayout(duiven, 3);
    rechts->addLayout(rechtsonder);
    rechts->addLayout(knoppen);
    auto *hoofd = new QHBoxLayout(this);
    hoofd->addLayout(links, 2);
    hoofd->addLayout(rechts, 5);
    hoofd->addWidget(m_progress1);

    connect(qApp, &QApplication::focusChanged, this, &Voorinput::focusGewijzigd);
    ladenA();
}

Voorinput::~Voorinput()
{
    // Hiding the window while it is destroyed moves the focus once more.
    disconnect(qApp, &QApplication::focusChanged, this, &Voorinput::focusGewijzigd);
    // ... and finishes a cell still open: not into a window half gone.
    for (GridView *v : m_tabel)
        v->disconnect(this);
}

void Voorinput::ladenA()
{
    Globals &g = globals();
    posities_bewaren();
    m_wissel = poulestaatinvoer::Poulenamen;
    g.klokingelezen = 0;
    g.megavluchtnr = 1;
    m_invoer.door = 27;
    g.ECsysteem = qint32(values::ValInt(lees(QStringLiteral("ECsysteem"))));

    m_progress1->hide();
    m_combo->addItems({QStringLiteral("Benzing"), QStringLiteral("Bricon"), QStringLiteral("Mega"),
                       QStringLiteral("Tauris"), QStringLiteral("Tipes klok"), QStringLiteral("Tipes vluchtservice"),
                       QStringLiteral("Unikon")});
    if (g.ECsysteem >= 0 && g.ECsysteem < m_combo->count())
        m_combo->setCurrentIndex(int(g.ECsysteem));

    if (g.Rekenaar > 0) {
        m_tabel[Ver]->setEnabled(true);
        for (QWidget *w : {static_cast<QWidget *>(m_tabel[Duif]), static_cast<QWidget *>(m_tabel[Hok]),
                           static_cast<QWidget *>(m_knop[KnopDuifVerwijderen]),
                           static_cast<QWidget *>(m_knop[KnopDuifToevoegen]),
                           static_cast<QWidget *>(m_knop[KnopPoulestaatVerwijderen]),
                           static_cast<QWidget *>(m_knop[KnopInlezen]),
                           static_cast<QWidget *>(m_combo), m_combo->parentWidget()}) {
            w->setEnabled(false);
            w->hide();
        }
    }
    if (g.inkorfcentrum > 0) {
        m_tabel[Ver]->setEnabled(!vasteStation());
        for (QWidget *w : {static_cast<QWidget *>(m_tabel[Duif]), static_cast<QWidget *>(m_tabel[Hok]),
                           static_cast<QWidget *>(m_knop[KnopPoulestaatVerwijderen])}) {
            w->setEnabled(true);
            w->show();
        }
    }
    caption(QStringLiteral("Bezig met: ") + g.wedvluchtcode + QStringLiteral(", ") + g.wedvlucht.trimmed()
            + QStringLiteral(", QOR2015"));

    if (g.stationmodus == -99) {
        m_check1->setText(QStringLiteral("Alleen leden van inkorflokaal: ") + g.inkorflokaal.trimmed()
                          + QStringLiteral(" tonen!"));
        m_check1->setChecked(values::ValInt(lees(QStringLiteral("leden-selecteren"))) != 0);
        m_check4->setChecked(values::ValInt(lees(QStringLiteral("inkorfstaat-mailen"))) != 0);
        m_option2->setChecked(leesJaNee(QStringLiteral("LL-get-automatisch"), m_option2->isChecked()));
        m_option1->setChecked(leesJaNee(QStringLiteral("LL-get-handmatig"), m_option1->isChecked()));
    } else {
        for (QCheckBox *c : {m_check1, m_check4}) {
            c->setEnabled(false);
            c->hide();
        }
    }
    for (GridView *v : m_tabel)
        v->setPalette(palette());
}

void Voorinput::voorbereiden(const Taakvoorbereiding &v)
{
    const Globals &g = globals();
    if (!v.caption.isEmpty())
        caption(v.caption);
    Grid &fd = voorinput().flexduif;
    fd.setColHidden(5, !v.tweedegummiband);
    if (g.Rekenaar <= 0 && v.ladiesvlucht && (m_option1->isChecked() || m_option2->isChecked())) {
        for (int c : {17, 26, 40})
            fd.setColHidden(c, false);
        fd.setColWidth(40, 2500);
        for (int c : {21, 25, 27, 37, 38, 39})
            fd.setColHidden(c, true);
    }
    m_combo1->clear();
    m_combo1->addItems(v.organisatiekeuze);
    m_combo1->setEditText(v.organisatiekeuzetekst);
    if (g.stationmodus == -99)
        ledenFilteren(voorinput().lid, m_check1->isChecked(), g.inkorflokaal);
    if (v.ladiesautomatisch)
        m_option2->setChecked(true);
    m_invoer.door = duifinvoer::laatsteInvoerkolom(voorinput());
    m_schrijfmerk = schrijfmerk();
}

// ---------------------------------------------------------------- focus

Voorinput::Tabel Voorinput::tabelVan(QWidget *w) const
{
    return Tabel(tabelIndex(w, m_tabel));
}

void Voorinput::focusGewijzigd(QWidget *, QWidget *nu)
{
    if (nu && nu->window() == this && tabelVan(nu) == Lid && m_actief != m_tabel[Lid])
        m_lidStapWacht = true;
    if (m_actief)
        m_vorigeTabel = m_actief;
    tabelFocusVolgen(this, nu, m_tabel, m_actief, [this](int van, int naar) {
        m_lidGeweigerd = false;
        if (van != Tabellen)
            buiten(Tabel(van));
        // A member refused on leaving the member table has the focus back
        // there: the table the Enter was heading for does not load him again
        // (a second box for the one Enter).
        if (van == Lid && m_lidGeweigerd)
            return;
        if (naar != Tabellen)
            binnen(Tabel(naar));
    });
}

void Voorinput::binnen(Tabel t)
{
    switch (t) {
    case Ver: stationFocus(); break;
    case Lid: lidFocus(); break;
    case Poul: poulestaatFocus(); break;
    case Duif: duifFocus(); break;
    case Hok: hokFocus(); break;
    default: kleur(t, true); break;
    }
}

void Voorinput::buiten(Tabel t)
{
    kleur(t, false);
    if (t == Lid && m_bingokey)
        lidVerlaten();
    if (t == Duif)
        globals().klokingelezen = 0;
    if (t == Hok) {
        voorinput().flexduif.setEditable(true);
        m_ringkeuzeRij = -1;
    }
}

void Voorinput::kleur(Tabel t, bool focus)
{
    QPalette p = m_tabel[t]->palette();
    p.setColor(QPalette::Base, focus ? palette().color(QPalette::Window) : lichtgeel);
    m_tabel[t]->setPalette(p);
}

QColor Voorinput::achtergrond(const GridView *tabel) const
{
    return tabel ? tabel->palette().color(QPalette::Base) : QColor();
}

void Voorinput::geefFocus(Tabel t)
{
    m_tabel[t]->setEnabled(true);
    m_tabel[t]->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- keys

bool Voorinput::eventFilter(QObject *watched, QEvent *event)
{
    // The cell clicked in the pool sheet is the one the user chose: the
    // sheet's focus step keeps it current.
    if (watched == m_tabel[Poul]->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex i = m_tabel[Poul]->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_poulklik = i.isValid() ? std::optional<QPoint>(QPoint(i.column(), m_tabel[Poul]->gridModel()->toGridRow(i.row()))) : std::nullopt;
    }
    if (watched == m_tabel[Lid]->viewport() && lidklikVasthouden(event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const Tabel t = tabelVan(qobject_cast<QWidget *>(watched));
        if (t != Tabellen && watched == m_tabel[t] && toets(t, static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QorDialog::eventFilter(watched, event);
}

bool Voorinput::lidklikVasthouden(QEvent *event)
{
    // A click on another member while a sheet is in hand does not move the
    // work to him: the cursor stays on the member in hand until the member
    // table's focus step has finished him or let him go (its question), and
    // only then goes to the row clicked.
    if (voorinput().flexpoul.rows() <= 1 && !m_lidklik)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        GridView *lid = m_tabel[Lid];
        const QModelIndex i = lid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (i.isValid())
            m_lidklik = QPoint(i.column(), lid->gridModel()->toGridRow(i.row()));
        if (!m_lidStapWacht) {
            if (m_actief != lid) {
                geefFocus(Lid);
            } else {
                m_lidStapWacht = true;
                Focusstappen::van(this)->later([this] { lidFocus(); });
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

bool Voorinput::toets(Tabel t, QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QString tekst = key->text();
    switch (t) {
    case Ver:
        if (enter) {
            stationEnter();
            return true;
        }
        if (tekst.size() == 1 && tekst.at(0).isPrint()) {
            zoeken(Ver, tekst.at(0), 2000);
            return true;
        }
        return false;
    case Lid:
        if (enter) {
            lidEnter();
            return true;
        }
        if (tekst.size() == 1 && tekst.at(0).isPrint()) {
            lidTypen(tekst.at(0));
            return true;
        }
        return false;
    case Poul:
        switch (key->key()) {
        case Qt::Key_Space:
            pouleformulier();
            return true;
        case Qt::Key_End:
            if (globals().inkorfcentrum != 0)
                return false;
            poulestaatEinde();
            return true;
        case Qt::Key_F11:
            poulestaatKoppen(poulestaatinvoer::Poulenamen);
            return true;
        case Qt::Key_F12:
            poulestaatKoppen(poulestaatinvoer::Nummers);
            return true;
        default:
            if (enter) {
                poulestaatEnter();
                return true;
            }
            return false;
        }
    case Hok:
        if (enter) {
            hokEnter();
            return true;
        }
        return false;
    case Duif:
        // Enter on the row's last column typed confirms it as it stands and
        // goes on to the next pigeon, as the basket column's does.
        if (enter && !m_tabel[Duif]->bezigMetBewerken()) {
            const Grid &fd = voorinput().flexduif;
            if (fd.editable() && fd.row() >= 1 && fd.col() == m_invoer.door && fd.col() != duifinvoer::Mandnr) {
                duifBewerkt(fd.row(), fd.col());
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void Voorinput::zoeken(Tabel t, QChar teken, int wachttijd)
{
    QElapsedTimer &tijd = m_zoektijd[t];
    const bool nieuw = !tijd.isValid() || tijd.elapsed() > wachttijd;
    m_zoektekst[t] = nieuw ? QString(teken) : m_zoektekst[t] + teken;
    tijd.start();
    Grid *g = m_tabel[t]->grid();
    const int col = std::max(g->col(), 0);
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        if (!g->rowHidden(r) && g->textMatrix(r, col).startsWith(m_zoektekst[t], Qt::CaseInsensitive)) {
            g->setCurrent(r, col);
            break;
        }
    }
}

// ---------------------------------------------------------------- captions

void Voorinput::caption(const QString &tekst)
{
    setWindowTitle(tekst);
}

void Voorinput::totaalTonen()
{
    m_text1->setText(poulestaatinvoer::totaaltekst(voorinput().flexpoul));
    voorinput().totaaltekst = m_text1->text();
}

void Voorinput::zondagTonen(int waarde)
{
    m_zondag = waarde;
    m_check2->setChecked(waarde != 0);
    m_check2->setStyleSheet(waarde == 0 ? QStringLiteral("background-color: red;")
                                        : QStringLiteral("background-color: green;"));
}

bool Voorinput::vasteStation() const
{
    const Globals &g = globals();
    return g.vastinzetlokaal == 1 && !g.inkorflokaal.left(4).trimmed().isEmpty();
}

// ---------------------------------------------------------------- station and member

void Voorinput::stationFocus()
{
    Globals &g = globals();
    Inkorftabellen &t = voorinput();
    // The pigeons keep their centre unless the user chooses another: a stray
    // Enter on the question answers "Nee".
    if (t.flexpoul.rows() > 1 && g.stationmodus == 99
        && askYesNoDefaultNo(QStringLiteral("Wilt u het NPO-nummer van het inkorflokaal wijzigen?"),
                             QStringLiteral("Nummer inkorflokaal wijzigen"))) {
        // The member of the current row: the member number column, whichever
        // column the cursor is in.
        const QString lid = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1).trimmed() : QString();
        const QString station = t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
        if (duivenstationWijzigen(shared().duif, lid, station) < 0)
            opslagresultaat(false, QStringLiteral("Het nummer van het inkorflokaal bij de duiven van lid ") + lid,
                            shared().duif.lastError());
        return;
    }
    kleur(Ver, true);
    m_tabel[Duif]->setEnabled(true);
    if (g.klokingelezen == 0) {
        if (onopgeslagenVragen())
            return;
        t.flexpoul.setRows(1);
        t.flexduif.setRows(1);
        t.Flexhok.setRows(1);
        // The total goes with the sheet it was the total of.
        totaalTonen();
    } else if (g.klokingelezen == 99) {
        geefFocus(Poul);
    }
}

void Voorinput::stationEnter()
{
    geefFocus(Lid);
}

void Voorinput::lidFocus()
{
    Inkorftabellen &t = voorinput();
    m_lidStapWacht = false;
    // Back to the member list drops the sheet in hand: not before it is
    // stored or the user let it go.
    if (onopgeslagenVragen()) {
        // Stored: the member table's step ran again and took the click; a
        // store that failed keeps the member in hand, and the cursor on him.
        m_lidklik.reset();
        return;
    }
    t.flexpoul.setRows(1);
    // The member let go takes his pigeons and rings along: left on screen
    // under the next member, a key in them would store his pigeon as the
    // next member's. A clock's read-out stays, as it does for the station.
    if (globals().klokingelezen == 0) {
        t.flexduif.setRows(1);
        t.Flexhok.setRows(1);
    }
    if (const auto klik = std::exchange(m_lidklik, std::nullopt); klik && klik->y() >= 1 && klik->y() < t.lid.rows())
        t.lid.setCurrent(klik->y(), klik->x());
    m_poulrij = -1;
    t.flexpoul.setCurrent(0, poulestaat::Organisatie);
    totaalTonen();
    m_startzoeklid.clear();
    // The next member's number is a new search, however fast it is typed.
    m_zoektijd[Lid].invalidate();
    zondagTonen(1);
    if (t.lid.row() < 1 && t.lid.rows() > 1)
        t.lid.setCurrent(1, std::max(t.lid.col(), 1));
    if (t.lid.row() >= 1)
        m_tabel[Lid]->scrollTo(m_tabel[Lid]->indexOf(t.lid.row(), std::max(t.lid.col(), 0)));
    kleur(Lid, true);
    m_bingokey = false;
}

void Voorinput::lidTypen(QChar teken)
{
    const bool nieuw = !m_zoektijd[Lid].isValid() || m_zoektijd[Lid].elapsed() > 5000;
    if (teken.isDigit()) {
        m_startzoeklid += teken;
        if (nieuw)
            m_startzoeklid = QString(teken);
    } else if (nieuw) {
        m_startzoeklid.clear();
    }
    zoeken(Lid, teken, 5000);
    lidnummerTonen();
}

void Voorinput::lidnummerTonen()
{
    // The digits typed are the number Enter checks: the secretary sees them
    // at the member table, and hears when no member begins with them.
    GridView *v = m_tabel[Lid];
    const Grid &leden = voorinput().lid;
    const int col = std::max(leden.col(), 0);
    const bool gevonden = leden.row() >= 1 && leden.textMatrix(leden.row(), col).startsWith(m_zoektekst[Lid], Qt::CaseInsensitive);
    QString tekst = QStringLiteral("Getypt: ") + m_zoektekst[Lid];
    if (!gevonden) {
        QApplication::beep();
        tekst += QStringLiteral("\nGeen lid begint met ") + m_zoektekst[Lid] + QStringLiteral(".");
    }
    const QRect cel = v->visualRect(v->currentIndex());
    if (v->isVisible())
        QToolTip::showText(v->viewport()->mapToGlobal(cel.isValid() ? cel.bottomLeft() : QPoint()), tekst, v->viewport());
}

void Voorinput::lidEnter()
{
    m_bingokey = true;
    // Chosen by Enter: his sheet opens on its stake, never in the column a
    // click in the last participant's sheet left behind (a count typed for
    // his stake would go into that column: a payout, a pool).
    m_poulklik.reset();
    geefFocus(Poul);
}

void Voorinput::lidVerlaten()
{
    Globals &g = globals();
    Inkorftabellen &t = voorinput();
    m_bingokey = false;
    t.onvoltooid = m_duivenBewerkt = false;
    kleur(Lid, false);
    const int r = t.lid.row();
    if (r < 1)
        return;
    if (const auto fout = lidkeuzeToetsen(t.lid, r, m_startzoeklid, shared().lid)) {
        msgbox(fout->tekst, MsgIcon::Critical, fout->titel);
        m_lidGeweigerd = true;
        geefFocus(Lid);
        return;
    }
    const QString m = t.lid.textMatrix(r, 1).trimmed();
    // Another participant: the line of the last one's statement is not his.
    dialogs().uitkomstWissen();
    if (g.klokingelezen == 0) {
        int zondag = 1;
        poulestatenLaden(t, shared().vspoule, m, zondag);
        // Stored in hand and never finished (a stop came between): he is
        // in hand again, and leaving him asks for his statement as before.
        t.onvoltooid = poulestaatInHand(shared().vspoule, m);
        zondagTonen(zondag);
        totaalTonen();
    }
    if (t.flexpoul.rows() > 1) {
        m_poulrij = 1;
        t.flexpoul.setCurrent(1, poulestaat::Organisatie);
        t.flexpoul.setCurrent(1, poulestaat::Inleg);
    }
    if (g.inkorfcentrum >= 1) {
        if (lidringenLaden(t.Flexhok, shared().hok, m) > 0) {
            t.Flexhok.setColHidden(4, true);
            t.Flexhok.setColHidden(5, true);
            m_tabel[Hok]->show();
            kleur(Hok, false);
        }
        if (duivenLaden(t.flexduif, shared().duif, m) > 0) {
            t.flexduif.setCurrent(t.flexduif.row() >= 1 ? t.flexduif.row() : 1, 3);
            kleur(Duif, false);
        }
        ladies();
    }
}

void Voorinput::lidDubbelklik()
{
    m_progress1->show();
    ledenZonderCoordinatenVerbergen(voorinput().lid, [this](int rij, int rijen) {
        m_progress1->setMaximum(rijen);
        m_progress1->setValue(rij);
    });
    m_progress1->hide();
}

void Voorinput::filterGeklikt()
{
    m_progress1->show();
    ledenFilteren(voorinput().lid, m_check1->isChecked(), globals().inkorflokaal, [this](int rij, int rijen) {
        m_progress1->setMaximum(rijen);
        m_progress1->setValue(rij);
    });
    m_progress1->hide();
}

// ---------------------------------------------------------------- pool sheet

void Voorinput::poulestaatFocus()
{
    Grid &fp = voorinput().flexpoul;
    m_tabgedrukt = false;
    // The member at the member table's cursor, reached without his Enter
    // (Tab, a click): when he has sheets stored they are shown, as his Enter
    // shows them, never a blank sheet that would be stored over them.
    const Grid &leden = voorinput().lid;
    if (fp.rows() <= 1 && globals().klokingelezen == 0 && leden.row() >= 1
        && heeftPoulestaat(shared().vspoule, leden.textMatrix(leden.row(), 1))) {
        lidVerlaten();
        if (fp.rows() <= 1)
            return;   // refused: the member table has the focus again
    }
    fp.setEditable(true);
    kleur(Poul, true);
    const std::optional<QPoint> klik = std::exchange(m_poulklik, std::nullopt);
    if (poulestaatinvoer::focus(fp, globals().Rekenaar)) {
        zondagTonen(1);
        m_poulrij = 1;
    } else if (klik && klik->y() >= 1 && klik->y() < fp.rows()) {
        fp.setCurrent(klik->y(), klik->x());
    }
    // The focus step names the pools after the first organisation; the row
    // in hand may be another's: its own pool names stand over its counts.
    if (fp.row() >= 1)
        poulestaatinvoer::koppenVolgen(fp, fp.row(), m_wissel, m_wissel == poulestaatinvoer::Nummers ? 700 : 650,
                                       true);
    totaalTonen();
}

void Voorinput::poulestaatBewerkt(int row, int col)
{
    // The cell now holds the count typed, the count the rule that refused
    // it allows, or (refused without one) what it held: that is stored
    // before anything is said, so that the row, the total and the store
    // agree while the message is up, and the cell's editor opens again on
    // it, for Enter to take it, Escape to leave it, or another count.
    const QString melding = poulestaatinvoer::bewerkt(voorinput(), row, col, m_tabel[Poul]->voorBewerking(row, col));
    (void)poulestaatBewaren();   // a failure is said there; the value stays on screen
    totaalTonen();
    if (melding.isEmpty())
        return;
    dialogs().message(this, melding, QString(), MsgIcon::Critical);
    terugInBewerking(row, col);
}

void Voorinput::terugInBewerking(int row, int col, Tabel tabel)
{
    // The refusal ends the key in hand; the cell opens again once the
    // message has gone and the focus is back in its table.
    m_tabel[tabel]->terugInBewerking(row, col);
}

bool Voorinput::poulestaatBewaren()
{
    Inkorftabellen &t = voorinput();
    if (t.lid.row() < 1 || t.flexpoul.rows() <= 1 || !shared().vspoule.isOpen())
        return true;
    const QString lidkolom = t.lid.textMatrix(t.lid.row(), 1);
    QString fout;
    Bladopslag opslag;
    // Stored as a participant still in hand: what he paid is fixed when he
    // is finished. Every confirmed value counts, a fee mark as much as a
    // count; a sheet left as it was is not written.
    if (!poulebriefbijwerken(lidkolom, &fout, false, &opslag)) {
        opslagresultaat(false, QStringLiteral("De poulestaat van lid ") + lidkolom.trimmed(), fout);
        return false;
    }
    if (opslag.geschreven)
        t.onvoltooid = true;
    if (!opslag.jaartotaalFout.isEmpty())
        opslagresultaat(false, QStringLiteral("De boeking in het jaartotaal"), opslag.jaartotaalFout);
    return true;
}

void Voorinput::poulestaatEnter()
{
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    if (fp.rows() <= 1)
        return;
    if (const int i = poulestaatinvoer::onbekendNiveau(fp)) {
        dialogs().message(this, poulestaatinvoer::onbekendNiveauMelding(i), QString(), MsgIcon::None);
        fp.setCurrent(i, poulestaat::Niveau);
        terugInBewerking(i, poulestaat::Niveau);
        return;
    }
    // Enter means the same in every column of the sheet, a count typed or
    // not: the sheet is done and, at a basketing centre, the pigeons come
    // next. Tab is the key from count to count.
    if (globals().inkorfcentrum > 0) {
        // The cursor goes where the next pigeon is typed: the first row not
        // stored yet, else a new row while the stake allows another pigeon.
        // With every pigeon of the stake in, Enter goes on to the pigeons all
        // the same, on the last one's first band, where what is typed next
        // shows (a correction of that band), never staying on a sheet cell
        // that took no key.
        Grid &fd = t.flexduif;
        int vrij = -1;
        for (int r = 1; r < fd.rows() && vrij < 0; ++r)
            if (fd.textMatrix(r, duifinvoer::PKey).trimmed().isEmpty())
                vrij = r;
        const bool nieuw = fd.rows() > 1 && vrij < 0;
        const bool vol =
            (vrij > 0 && vrij > duifinvoer::inleg(t)) || (nieuw && duifinvoer::inleg(t) <= fd.rows() - 1);
        geefFocus(Duif);
        if (fd.rows() <= 1)
            eersteDuifrij(t);
        else if (vol)
            fd.setCurrent(fd.rows() - 1, duifinvoer::Band1);
        else
            fd.setCurrent(nieuw ? duifinvoer::nieuweRij(t, fd.rows()) : vrij, duifinvoer::Band1);
        m_tabel[Duif]->scrollTo(m_tabel[Duif]->indexOf(fd.row(), duifinvoer::Band1));
    }
    kleur(Poul, false);
    m_tabgedrukt = true;
}

void Voorinput::poulestaatEinde()
{
    if (volgendeDeelnemer())
        voorinput().flexpoul.setRows(1);
}

void Voorinput::poulestaatKoppen(int wissel)
{
    Grid &fp = voorinput().flexpoul;
    m_wissel = wissel;
    if (fp.row() >= 1)
        poulestaatinvoer::koppenVolgen(fp, fp.row(), wissel, wissel == poulestaatinvoer::Nummers ? 600 : 650,
                                       false);
}

void Voorinput::pouleformulier()
{
    Grid &fp = voorinput().flexpoul;
    if (fp.row() < 1 || fp.row() >= fp.rows())
        return;
    fp.setEditable(false);
    // Each count confirmed in the sheet is stored at once, as in the table.
    const bool doorgaan = openPoulen(this, [this] { (void)poulestaatBewaren(); });
    fp.setEditable(true);
    totaalTonen();
    if (!poulestaatBewaren())
        return;   // the sheet stays in hand, on screen, to be stored again
    // Leaving the sheet with End goes on as Enter in the pool-sheet table
    // does: on to the pigeons, their first row ready.
    if (doorgaan)
        m_tabel[Poul]->naFocusTerug([this] { poulestaatEnter(); });
}

void Voorinput::poulestaatVerwijderen()
{
    Grid &fp = voorinput().flexpoul;
    if (globals().stationmodus == -99 && poulestaatinvoer::beveiligd(fp, fp.row())) {
        msgbox(QStringLiteral("Er is al een UDP-bestand gemaakt, records mogen niet meer worden gewijzigd!"),
               MsgIcon::Critical, QStringLiteral("Beveiliging UDP-bestanden"));
        return;
    }
    const int r = fp.row();
    const bool wasRij = r >= 1 && r < fp.rows();
    // A pigeon never races without a sheet: when the rows left cannot carry
    // the pigeons basketed, they go with the sheet, after the user agreed.
    Inkorftabellen &t = voorinput();
    const int duiven = poulestaatinvoer::ingekorfdeDuiven(t.flexduif);
    qint64 rest = 0;
    for (int i = 1; i < fp.rows(); ++i)
        if (i != r)
            rest = std::max(rest, values::ValInt(fp.textMatrix(i, poulestaat::Inleg)));
    const bool metDuiven = wasRij && duiven > 0 && rest < duiven;
    if (metDuiven) {
        const QString lid = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1).trimmed() : QString();
        if (dialogs().message(this,
                              QStringLiteral("Met deze poulestaat gaan ook de %1 ingekorfde duiven van lid %2 uit de "
                                             "wedvlucht.\n\nPoulestaat en duiven verwijderen?")
                                  .arg(duiven)
                                  .arg(lid),
                              QStringLiteral("Poulestaat verwijderen"), MsgIcon::Question, MsgButtons::YesNo,
                              MsgDefault::No)
            != MsgResult::Yes)
            return;
        QList<int> rijen;
        for (int i = 1; i < t.flexduif.rows(); ++i)
            rijen << i;
        if (duivenVerwijderen(t.flexduif, shared().duif, rijen) != duiven) {
            msgbox(QStringLiteral("Niet alle duiven zijn verwijderd; de poulestaat blijft.\n") + shared().duif.lastError(),
                   MsgIcon::Critical, QStringLiteral("Poulestaat verwijderen"));
            return;
        }
    }
    if (!poulestaatinvoer::verwijderen(fp, shared().vspoule) && wasRij) {
        msgbox(QStringLiteral("De poulestaat is niet verwijderd.\n") + shared().vspoule.lastError(), MsgIcon::Critical,
               QStringLiteral("Poulestaat verwijderen"));
        return;
    }
    geefFocus(Ver);
    geefFocus(Lid);
}

// ---------------------------------------------------------------- the cycle

bool Voorinput::volgendeDeelnemer()
{
    Globals &g = globals();
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    if (g.inkorfcentrum > 0) {
        const QString vraag = poulestaatinvoer::inlegBovenDuiven(t);
        if (!vraag.isEmpty()
            && dialogs().message(this, vraag, QStringLiteral("Inleg"), MsgIcon::Question, MsgButtons::YesNo,
                                 MsgDefault::No)
                   != MsgResult::Yes)
            return false;
    }
    // The line of the statement an earlier participant got goes: this one
    // says its own, or nothing when nothing is written.
    dialogs().uitkomstWissen();

    g.ladiesvlucht = 0;
    for (int r = 1; r < fp.rows(); ++r)
        if (isLadiesLeague(fp.textMatrix(r, poulestaat::Organisatie)))
            g.ladiesvlucht = -1;
    if (g.ladiesvlucht == -1)
        ladies();
    g.wedvluchtcode = g.bewaardecode;

    const QString lidkolom = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
    const QString lid = lidkolom.trimmed();
    m_waar = inkorfstaatpad(g.programmapad, g.wedvluchtcode, lid);
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(windowTitle());
    const int kopieen = aantalKopieen(racedata().aantalkopieen);

    if (fp.rows() > 1) {
        // The member as the member table holds him: the save acts only for
        // the member selected there.
        QString fout;
        Bladopslag opslag;
        const bool onvoltooid = t.onvoltooid;   // the full save below finishes him
        // Changed since his last statement, also in a run that stopped before
        // he got the next one: the stores say so, not this window.
        const bool verouderd = inkorfstaatVerouderd(shared().vspoule, shared().duif, lid, g.inkorfcentrum > 0);
        // His statement follows below whenever something of his was stored,
        // and books his season-ledger row.
        opslag.staatNaSchrijven = g.ladiescorrectie != 7;
        if (!poulebriefbijwerken(lidkolom, &fout, true, &opslag)) {
            // The participant stays: nothing is printed and nothing cleared.
            opslagresultaat(false, QStringLiteral("De poulestaat van lid ") + lid, fout);
            return false;
        }
        // A member with nothing entered (every count back to 0: his sheets
        // left the store) gets no statement; nor does a participant only
        // looked at: the statement he signed stays as it was printed. One
        // statement, written once; the copies go to the printer.
        if (g.ladiescorrectie != 7 && heeftPoulestaat(shared().vspoule, lid)
            && (opslag.geschreven || onvoltooid || m_duivenBewerkt || verouderd)) {
            t.reedsBetaald = opslag.reedsBetaald;
            const bool afgedrukt = printinkorfstaat(kopieen, m_waar);
            t.reedsBetaald = 0;
            // What the statement listed is marked in the race; a statement
            // that did not get out leaves the old mark, so he is asked for
            // again. A mark that could not be stored only costs a reprint.
            if (afgedrukt && !inkorfstaatMerken(shared().vspoule, shared().duif, lid, g.inkorfcentrum > 0, &fout))
                opslagresultaat(false, QStringLiteral("Het afdrukmerk van de inkorfstaat van lid ") + lid, fout);
        }
    }

    const QString code = QStringLiteral("Bezig met: ") + g.wedvluchtcode + QStringLiteral(", ") + g.wedvlucht.trimmed();
    caption(code + QStringLiteral(", poulestaten ingevoerd: ")
            + values::Str(shared().vspoule.isOpen() ? shared().vspoule.recordCount() : 0));
    m_text1->clear();
    t.totaaltekst.clear();
    t.onvoltooid = m_duivenBewerkt = false;

    if (g.inkorfcentrum > 0) {
        if (vasteStation()) {
            m_tabel[Ver]->setEnabled(false);
            kleur(Ver, false);
            QWidget::setTabOrder(m_tabel[Ver], m_tabel[Lid]);
            QWidget::setTabOrder(m_tabel[Lid], m_tabel[Poul]);
            QWidget::setTabOrder(m_tabel[Poul], m_tabel[Duif]);
            QWidget::setTabOrder(m_tabel[Duif], m_tabel[Hok]);
        } else {
            m_tabel[Ver]->setEnabled(true);
        }
        fp.setRows(1);
        t.flexduif.setRows(1);
        t.Flexhok.setRows(1);
    }
    // The cursor goes on to the next member shown, so that what is typed
    // next (his number, or Enter) lands on the row the user sees.
    for (int r = t.lid.row() >= 1 ? t.lid.row() + 1 : t.lid.rows(); r < t.lid.rows(); ++r) {
        if (!t.lid.rowHidden(r)) {
            t.lid.setCurrent(r, std::max(t.lid.col(), 1));
            break;
        }
    }
    // The member table's focus handling empties the sheet, also when the
    // member table had kept the focus (no focus change, no handler).
    const bool hadFocus = m_actief == m_tabel[Lid];
    geefFocus(Lid);
    if (hadFocus)
        lidFocus();
    return true;
}

bool Voorinput::onopgeslagenVragen(bool loslaten, bool *nietOpgeslagen)
{
    if (nietOpgeslagen)
        *nietOpgeslagen = false;
    // A participant left before "Volgende deelnemer": "Ja" finishes him (his
    // statement), "Nee" lets go only what the store does not hold. What was
    // confirmed is already stored and stays so, whatever the answer.
    const Grid &leden = voorinput().lid;
    // A participant in hand whose stored sheets or pigeons are not what his
    // last statement listed (changed in this run or in one that stopped)
    // is as unfinished as one whose payment is open.
    const QString inHand = leden.row() >= 1 ? leden.textMatrix(leden.row(), 1) : QString();
    const bool onvoltooid = leden.row() >= 1 && heeftPoulestaat(shared().vspoule, inHand)
                            && (voorinput().onvoltooid
                                || (voorinput().flexpoul.rows() > 1
                                    && inkorfstaatVerouderd(shared().vspoule, shared().duif, inHand,
                                                            globals().inkorfcentrum > 0)));
    const bool onopgeslagen = poulestaatOnopgeslagen(voorinput().flexpoul, shared().vspoule);
    if (!onvoltooid && !onopgeslagen)
        return false;
    // With everything stored only his statement is missing: the question
    // says so, and does not claim that data would be lost.
    const QString tekst =
        onopgeslagen ? QStringLiteral("Wedvluchtgegevens zijn nog niet opgeslagen!\n\n"
                                      "Gegevens op de harde schijf opslaan? ")
                     : QStringLiteral("De inkorfstaat van lid ") + leden.textMatrix(leden.row(), 1).trimmed()
                           + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de inkorfstaat afdrukken? ");
    // Escape (or "Annuleren") takes back the click or the close that asked,
    // and the participant stays in hand with everything.
    const MsgResult antwoord = dialogs().message(this, tekst, QStringLiteral(" Gegevens opslaan "), MsgIcon::Question, MsgButtons::YesNoCancel);
    if (antwoord == MsgResult::Cancel) {
        if (nietOpgeslagen)
            *nietOpgeslagen = true;
        return true;
    }
    if (antwoord != MsgResult::Yes) {
        if (loslaten)
            voorinput().onvoltooid = false;
        return false;
    }
    // A store that failed (its message shown), or a stake above the pigeons
    // not confirmed, leaves the participant in hand.
    const bool klaar = volgendeDeelnemer();
    if (nietOpgeslagen)
        *nietOpgeslagen = !klaar || poulestaatOnopgeslagen(voorinput().flexpoul, shared().vspoule);
    return true;
}

// Closing leaves no participant whose statement no longer says what the
// stores hold of him (changed after it, in this run or in one that stopped)
// without a word: the first is named, "Nee" (the default) keeps the window
// with the cursor on him, where Enter takes him up again. The one in hand
// was asked about already.
bool Voorinput::verouderdeStatenLoslaten()
{
    const Grid &leden = voorinput().lid;
    const QString inHand = leden.row() >= 1 ? leden.textMatrix(leden.row(), 1).trimmed() : QString();
    QStringList open = inkorfstatenVerouderd(shared().vspoule, shared().duif, globals().inkorfcentrum > 0);
    open.removeAll(inHand);
    if (open.isEmpty())
        return true;
    const QString lidnr = open.first();
    if (dialogs().message(this,
                          QStringLiteral("De inkorfstaat van lid ") + lidnr
                              + QStringLiteral(" is nog niet afgedrukt: zijn gegevens zijn na de inkorfstaat gewijzigd.\n"
                                               "Sluit hem af met \"Volgende deelnemer\".\n\nToch afsluiten?"),
                          QStringLiteral(" Klaar / OK "), MsgIcon::Question, MsgButtons::YesNo, MsgDefault::No)
        == MsgResult::Yes)
        return true;
    Grid &lijst = voorinput().lid;
    for (int r = 1; r < lijst.rows(); ++r)
        if (lijst.textMatrix(r, 1).trimmed() == lidnr) {
            lijst.setCurrent(r, 1);
            m_tabel[Lid]->scrollTo(m_tabel[Lid]->indexOf(r, 1));
            break;
        }
    geefFocus(Lid);
    return false;
}

void Voorinput::klaar()
{
    Globals &g = globals();
    schrijfJaNee(QStringLiteral("leden-selecteren"), m_check1->isChecked(), false, QStringLiteral("1"), QStringLiteral("0"));
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    if (onopgeslagenVragen() || !verouderdeStatenLoslaten())
        return;
    QString fout;
    if (g.inkorfcentrum > 0
        && hokringenBijwerken(shared().duif, shared().hok, g.wedvluchtcode,
                              g.losdatum.isValid() ? g.losdatum.date().year() - 2000 : 0, &fout)
               < 0) {
        // The window stays open: the rings can be stored with the next "Klaar / OK".
        opslagresultaat(false, QStringLiteral("De ingekorfde duiven in de hokringentabel"), fout);
        return;
    }
    backupVragen(this, m_schrijfmerk);
    sluiten();
    QorDialog::done(QDialog::Accepted);
}

void Voorinput::keyPressEvent(QKeyEvent *event)
{
    if (!enterGeslikt(event))
        QorDialog::keyPressEvent(event);
}

void Voorinput::reject()
{
    // Escape and the close box ask first whether the window is to close,
    // "Nee" the default: a stray Escape and Enter finish, print and close
    // nothing. Only then is the participant in hand stored ("Ja", with his
    // statement, as "Volgende deelnemer" does) or let go ("Nee"); a sheet
    // that could not be stored keeps the window open.
    if (!m_gesloten) {
        // A cell still being typed is not stored by closing.
        if (!sluitenToestaan([this](bool celGetypt) { return sluitenBevestigd(this, celGetypt); }))
            return;
        bool nietOpgeslagen = false;
        onopgeslagenVragen(true, &nietOpgeslagen);
        if (nietOpgeslagen || !verouderdeStatenLoslaten())
            return;
        sluiten();
    }
    QorDialog::reject();
}

void Voorinput::instellingenBewaren()
{
    const QString ja = QStringLiteral("True"), nee = QStringLiteral("False");
    schrijfJaNee(QStringLiteral("inkorfstaat-mailen"), m_check4->isChecked(), false, QStringLiteral("1"), QStringLiteral("0"));
    schrijfJaNee(QStringLiteral("LL-get-automatisch"), m_option2->isChecked(), true, ja, nee);
    schrijfJaNee(QStringLiteral("LL-get-handmatig"), m_option1->isChecked(), false, ja, nee);
}

void Voorinput::sluiten()
{
    if (m_gesloten)
        return;
    m_gesloten = true;
    Globals &g = globals();
    wedvluchtbestandenSluiten();
    g.ECsysteem = m_combo->currentIndex();
    instellingenBewaren();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    g.ladiescorrectie = 0;
    herstart();
}

void Voorinput::inlezen()
{
    Globals &g = globals();
    Inkorftabellen &t = voorinput();
    // The participant in hand is finished first; one who stays keeps his sheet.
    if ((t.flexpoul.rows() > 1 || t.flexduif.rows() > 1) && !volgendeDeelnemer())
        return;
    t.flexpoul.setRows(1);
    t.flexduif.setRows(1);
    t.Flexhok.setRows(1);
    m_poulrij = -1;
    m_bingokey = false;
    g.klokingelezen = 0;

    const Klokkeuze keuze = inkorfkeuze(m_combo->currentText());
    if (keuze.soort == Klokkeuze::Venster) {
        (void)leesvensterOpenen(this, keuze);
    } else if (keuze.soort == Klokkeuze::Bestand) {
        const Racebestandimport import = basketing::koppelingen().racebestandimport;
        const QString lidnr = import ? import(this, 1) : QString();
        if (!import)
            msgbox(QStringLiteral("Het inlezen van een wedvluchtbestand is in dit programma nog niet mogelijk."),
                   MsgIcon::Information, QStringLiteral("[ UDP-bestand kiezen ]"));
        const int r = lidnr.isEmpty() ? -1 : lidrij(t.lid, lidnr);
        if (r >= 1)
            t.lid.setCurrent(r, std::max(t.lid.col(), 1));
    }

    // The member read is loaded as the member table would load him.
    m_bingokey = true;
    g.klokingelezen = 0;
    if (t.lid.row() >= 1) {
        m_startzoeklid = t.lid.textMatrix(t.lid.row(), 1).trimmed();
        lidVerlaten();
    }
    if (g.Training && t.flexpoul.rows() > 1)
        trainingSplitsen();
}

void Voorinput::trainingSplitsen()
{
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    const qint64 n = telling(fp, 1, poulestaat::Inleg);
    QString antwoord = QString::number(n);
    if (!dialogs().input(this,
                         QStringLiteral("Totaal aantal duiven ingekorfd: ") + QString::number(n)
                             + QStringLiteral("\n       Aantal duiven in concours: ") + QString::number(n)
                             + QStringLiteral("\n\nVOER HET JUISTE AANTAL CONCOURSDUIVEN IN!"),
                         QStringLiteral("Ingekorfde duiven (incl. training) / Concoursduiven"), antwoord))
        return;
    qint64 concours = 0;
    // What is not a count leaves the sheets as they were read.
    if (!values::wholeNumber(antwoord.trimmed(), 0, 99999, &concours))
        return;
    const qint64 training = std::max<qint64>(n - concours, 0);
    for (int r = 1; r < fp.rows(); ++r) {
        fp.setTextMatrix(r, poulestaat::LaatstePoule, QString::number(training));
        fp.setTextMatrix(r, poulestaat::Inleg, QString::number(concours));
    }
    QString fout;
    const QString lid = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
    Bladopslag opslag;
    if (opslagresultaat(poulebriefbijwerken(lid, &fout, true, &opslag),
                        QStringLiteral("De poulestaat van lid ") + lid.trimmed(), fout)
        && !opslag.jaartotaalFout.isEmpty())
        opslagresultaat(false, QStringLiteral("De boeking in het jaartotaal"), opslag.jaartotaalFout);
}

void Voorinput::mededelingWijzigen()
{
    QString tekst = globals().mededeling;
    if (!dialogs().input(this, QStringLiteral("Voer de nieuwe mededeling voor op de inkorfstaat in."),
                         QStringLiteral(" [ Mededeling op inkorfstaat ] "), tekst))
        tekst.clear();
    globals().mededeling = tekst;
}

void Voorinput::ladies()
{
    QString fout;
    ladiesMarkeren(voorinput(), shared().duif, !m_option1->isChecked(), &fout);
    opslagresultaat(fout.isEmpty(), QStringLiteral("De Ladies-L gegevens van de duiven"), fout);
    totaalTonen();
}

void Voorinput::repairll()
{
    const QString code = m_combo1->currentText().left(3);
    if (code.trimmed().toUpper() != QLatin1String("A12")) {
        msgbox(code + QStringLiteral(" IS GEEN LADIES LEAQUE!!! "), MsgIcon::None,
               QStringLiteral("Ladies Leaque getekende reparen!!"));
        return;
    }
    // The participants first: loading one walks the pool-sheet store itself.
    const QStringList leden = ladiesdeelnemers(shared().vspoule, code);
    Grid &lid = voorinput().lid;
    m_progress->setMaximum(int(leden.size()));
    int i = 0;
    QString ontbreekt;
    for (const QString &m : leden) {
        const int r = lidrij(lid, m);
        if (r < 1) {
            ontbreekt = m;
            break;
        }
        m_progress->setValue(++i);
        lid.setCurrent(r, 1);
        m_startzoeklid.clear();
        m_bingokey = true;
        // Each participant on an empty sheet, as the member table's focus
        // leaves it: a sheet he does not play must not keep the previous
        // participant's counts and member, or a later save stores them as his.
        voorinput().flexpoul.setRows(1);
        m_poulrij = -1;
        lidVerlaten();
    }
    // The repair says what it did, not only a full progress bar.
    msgbox(ladiesReparatieMelding(i, ladiesGetekend(shared().duif, leden.mid(0, i)), ontbreekt),
           ontbreekt.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation,
           QStringLiteral("Ladies Leaque getekende reparen!!"));
}

void Voorinput::totstaatKnop()
{
    if (globals().ladiescorrectie == 7) {
        repairll();
        return;
    }
    // The participant stays in hand: "Nee" keeps his sheet and pigeons here;
    // Escape (or a store that failed) opens nothing.
    bool inHand = false;
    onopgeslagenVragen(false, &inHand);
    if (inHand)
        return;
    if (const auto &venster = basketing::koppelingen().totaalstaatvenster)
        venster(this, m_combo1->currentText(), m_progress);
}

void registreerinkorfvenster()
{
    taakvenster::registreer(1, [](const Taakvoorbereiding &v, QWidget *parent) {
        Voorinput venster(parent);
        venster.voorbereiden(v);
        // Maximized by exec() itself: a window shown before exec() is not
        // modal, and the main window's menus would stay open behind it.
        venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
        venster.exec();
    });
}

} // namespace qor
