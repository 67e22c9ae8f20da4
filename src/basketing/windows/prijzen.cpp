#include "basketing/koppelingen.h"
#include "basketing/windows/prijzen.h"
#include "basketing/windows/tabelfocus.h"

#include "basketing/arrivalcycle.h"
#include "basketing/basketingcycle.h"
#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "basketing/statementmark.h"
#include "basketing/windows/klokinlezen.h"
#include "basketing/windows/lichtstaat.h"
#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "basketing/tasktables.h"
#include "core/windows/emailmelding.h"
#include "exchange/windows/archief.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/invoerview.h"
#include "platform/windows/tijdtoetsen.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace qor {

namespace {

const QColor lichtgeel(255, 255, 192);
const QString instellingen = QStringLiteral("Instellingen");
const QString kloklichten = QStringLiteral("Kloklichten");

QString lees(const QString &sectie, const QString &sleutel)
{
    return leesini(inipad(), sectie, sleutel);
}

// A window setting; a failure is shown (the setting keeps its old value).
void schrijf(const QString &sectie, const QString &sleutel, const QString &waarde)
{
    opslagresultaat(schrijfini(inipad(), sectie, sleutel, waarde),
                    QStringLiteral("De instelling ") + sleutel + QStringLiteral(" (") + inipad() + QLatin1Char(')'));
}

// A number setting written only when it differs from what the window reads
// back: a window that changed nothing leaves the settings file alone.
void schrijfGewijzigd(const QString &sectie, const QString &sleutel, qint64 waarde)
{
    if (values::ValInt(lees(sectie, sleutel)) != waarde)
        schrijf(sectie, sleutel, QString::number(waarde));
}

QPushButton *knop(const QString &naam, const QString &tekst, QWidget *ouder)
{
    auto *b = new QPushButton(tekst, ouder);
    b->setObjectName(naam);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// The clock and pigeon tables refuse what their rules refuse before an
// editor opens; the pigeon table's cells are typed one after the other.
template <class Basis> class BewaakteView : public Basis {
public:
    using Basis::Basis;
    std::function<bool(int row, int col)> bewaker;

protected:
    bool edit(const QModelIndex &index, QAbstractItemView::EditTrigger trigger, QEvent *event) override
    {
        // The rules act only for an edit that would really start: a mere
        // move of the cursor (which asks too) leaves the row alone.
        const bool begint = trigger == QAbstractItemView::AllEditTriggers || (this->editTriggers() & trigger);
        if (index.isValid() && bewaker && begint
            && !bewaker(this->gridModel()->toGridRow(index.row()), index.column()))
            return false;
        return Basis::edit(index, trigger, event);
    }
};
using KlokView = BewaakteView<GridView>;
using DuifView = BewaakteView<InvoerView>;

} // namespace

Prijzen::Prijzen(QWidget *parent)
    : QorDialog(QStringLiteral("prijzen"), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Aankomsttijden invoeren"));
    Lichttabellen &t = qor::prijzen();
    m_invoer = std::make_unique<Aankomstinvoer>(t, shared().duif, shared().lid);
    m_invoer->setMelder([this](const Aankomstmelding &m) {
        dialogs().message(this, m.tekst, m.titel, m.kritiek ? MsgIcon::Critical : MsgIcon::None);
    });
    m_invoer->setVaknummervraag([this](int gelijk) {
        QString vak = QStringLiteral("1");
        if (!dialogs().input(this, QStringLiteral("Voer het vaknummer in!"),
                             values::Str(gelijk) + QStringLiteral(" gelijke aankomsttijden!"), vak))
            vak.clear();
        qint64 n = 0;
        return values::wholeNumber(vak.trimmed(), -32768, 32767, &n) ? int(n) : 0;
    });

    const char *const namen[Tabellen] = {"flexpoul", "flexklok", "flexduif", "Flexhok"};
    Grid *grids[Tabellen] = {&t.flexpoul, &t.flexklok, &t.flexduif, &t.Flexhok};
    for (int i = 0; i < Tabellen; ++i) {
        m_tabel[i] = i == Klok ? new KlokView(this) : i == Duif ? new DuifView(this) : new GridView(this);
        m_tabel[i]->setObjectName(QString::fromLatin1(namen[i]));
        m_tabel[i]->setGrid(grids[i]);
        m_tabel[i]->installEventFilter(this);
        m_tabel[i]->setAutoFillBackground(true);
    }
    m_tabel[Poul]->viewport()->installEventFilter(this);
    static_cast<KlokView *>(m_tabel[Klok])->bewaker = [this](int r, int c) {
        const Grid &k = qor::prijzen().flexklok;
        if (globals().stationmodus == -99 && values::ValInt(k.textMatrix(r, klokkolom::Invoer)) == 2)
            return false;
        // The clock's number is the number in its key, by which its pigeons'
        // arrivals find it: typed over, they would point to no clock.
        if (c <= klokkolom::Kloknr)
            return false;
        // The deviation is the stop's: not before the clock was set.
        if (c == klokkolom::Verloop
            && kloktijd(k.textMatrix(r, klokkolom::Mklok)) < kloktijd(k.textMatrix(r, klokkolom::Zetslag))) {
            dialogs().message(this, QStringLiteral("ERROR afslag moet na de aanslag van de klok!!!"), QString());
            // The stop is what must be corrected: it opens again once the
            // message has gone and the focus is back.
            qor::prijzen().flexklok.setCurrent(r, klokkolom::Mklok);
            m_tabel[Klok]->terugInBewerking(r, klokkolom::Mklok);
            return false;
        }
        return true;
    };
    static_cast<DuifView *>(m_tabel[Duif])->bewaker = [this](int r, int c) {
        Grid &d = qor::prijzen().flexduif;
        const Globals &g = globals();
        if (c == duifkolom::Band1 || (c == duifkolom::Band2 && !m_check1->isChecked()))
            return false;
        if (c == duifkolom::Klok && klokken() == 1 && d.rows() > 1) {
            d.setTextMatrix(r, duifkolom::Klok, QString::number(voorgesteldeKlok(qor::prijzen().flexklok)));
            d.setCurrent(r, duifkolom::Jaar);
            return false;
        }
        if (c == duifkolom::Dag) {
            if (g.overnachtingen == 0) {
                const Lichtrace l = race();
                d.setTextMatrix(r, duifkolom::Dag, QString::number(l.losdag));
                // A pigeon clocked already keeps its corrected arrival: the
                // release day at midnight is no arrival to show or print.
                if (!(values::Val(d.textMatrix(r, duifkolom::Consttijd)) > 0))
                    d.setTextMatrix(r, duifkolom::Zuivtijd,
                                    kloktijdtekst(QDateTime(l.race.losdatum.date(), QTime(0, 0))));
                d.setCurrent(r, duifkolom::Consttijd);
                return false;
            }
            if (d.textMatrix(r, duifkolom::Dag).trimmed().isEmpty())
                d.setTextMatrix(r, duifkolom::Dag, QString::number(race().losdag + g.overnachtingen));
        }
        if (c >= duifkolom::Zuivtijd && c <= duifkolom::Chipring)
            return false;
        // A pigeon clocked with a chip ring keeps what the clock read.
        if (g.stationmodus == -99 && !d.textMatrix(r, duifkolom::Chipring).trimmed().isEmpty())
            return m_check1->isChecked() && c >= duifkolom::Vlmerk && c <= duifkolom::Kontrtijd;
        return true;
    };
    m_tabel[Duif]->setGeenInvoer([this](int, int c) { return geenTijdinvoer(c); });
    m_tabel[Duif]->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::DoubleClicked);
    m_tabel[Klok]->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::DoubleClicked);
    // A clock or a pigeon row is stored whole from its cells: what a check
    // refused must not wait in a cell for the next store of the row.
    for (int t : {Klok, Duif})
        m_tabel[t]->setWeigeringTerugzetten(true);
    m_tabel[Duif]->setSortOnHeaderClick(true);
    m_tabel[Hok]->setSortOnHeaderClick(true);
    m_tabel[Hok]->setRowSelection(true);
    connect(m_tabel[Klok], &GridView::cellEdited, this, [this](int r, int c) { bewerken(Klok, r, c); });
    connect(m_tabel[Duif], &GridView::cellEdited, this, [this](int r, int c) { bewerken(Duif, r, c); });
    // A click on the cell already current chooses it as well.
    connect(m_tabel[Duif], &GridView::rowClicked, this, [this](int r, int c) {
        const Grid &d = qor::prijzen().flexduif;
        if (r == d.row() && c == d.col()) {
            m_gekozenRij = r;
            m_gekozenKol = c;
        }
    });
    connect(m_tabel[Duif], &GridView::headerClicked, this, [this](int c) {
        m_sortorder = c == m_sortcol ? 1 - m_sortorder : 0;
        m_sortcol = c;
    });
    connect(&t.flexpoul, &Grid::currentChanged, this, [this](int row, int col) {
        if (col != m_poulkolom)
            m_startzoeklid.clear();
        m_poulkolom = col;
        prijzen_ingevoerd();
        deelnemerVolgen(row);
    });
    connect(&t.flexklok, &Grid::currentChanged, this, [this](int row, int col) { klokcelGewijzigd(row, col); });
    connect(&t.flexduif, &Grid::currentChanged, this, [this](int row, int col) { duifcelGewijzigd(row, col); });

    // The set time and the stop are typed in their cells, in the grid's one
    // date-time editor; an empty cell starts from the value last chosen,
    // which a new clock takes as well.
    m_tabel[Klok]->setDatumtijdcellen([this](int r, int c) -> std::optional<Datumtijdcel> {
        if (r < 1 || (c != klokkolom::Zetslag && c != klokkolom::Mklok))
            return std::nullopt;
        const QDateTime cel = kloktijd(qor::prijzen().flexklok.textMatrix(r, c));
        const bool zet = c == klokkolom::Zetslag;
        return Datumtijdcel{zet ? QStringLiteral("dd-MM-yyyy  HH:mm:ss") : QStringLiteral("dd-MM-yyyy   HH:mm:ss"),
                            cel.isValid() ? cel : zet ? m_zetslag : m_mklok,
                            [](const QDateTime &d) { return kloktijdtekst(d); }};
    });

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo"));
    // The race-file import ("Tipes vluchtservice") is no entry of the list: it
    // is typed into the box, which keeps the typed text to itself.
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_knop[KnopKlokInlezen] = knop(QStringLiteral("Command11"), QStringLiteral("Klok inlezen"), this);
    m_knop[KnopThuisafslag] = knop(QStringLiteral("Command1"), QStringLiteral("Inlezen Thuisafslag"), this);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_knop[KnopKlassering] = knop(QStringLiteral("Command3"), QStringLiteral("Klassering op beeldscherm"), this);
    m_check1 = new QCheckBox(QStringLiteral("Extra kontrole gegevens invoeren."), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check2 = new QCheckBox(QStringLiteral("Klassering naar deelnemer mailen."), this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_knop[KnopDoorgaan] = knop(QStringLiteral("Command6"), QStringLiteral("Doorgaan"), this);
    m_knop[KnopVolgendeKlok] = knop(QStringLiteral("Command5"), QStringLiteral("Volgende klok"), this);
    m_knop[KnopKlokVerwijderen] = knop(QStringLiteral("Command4"), QStringLiteral("Klok verwijderen"), this);
    m_knop[KnopDuivenVerwijderen] = knop(QStringLiteral("Command10"), QStringLiteral("Duiven verwijderen"), this);
    m_knop[KnopVolgendeDeelnemer] = knop(QStringLiteral("Command7"), QStringLiteral("Volgende deelnemer"), this);
    m_knop[KnopKlaar] = knop(QStringLiteral("Command8"), QStringLiteral("Klaar / OK"), this);
    m_knop[KnopVolgendeDeelnemer]->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
    m_knop[KnopKlaar]->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 128);"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    connect(m_knop[KnopVolgendeDeelnemer], &QPushButton::clicked, this, [this] { volgendeDeelnemer(); });
    connect(m_knop[KnopKlaar], &QPushButton::clicked, this, [this] { klaar(); });
    connect(m_knop[KnopDuivenVerwijderen], &QPushButton::clicked, this, [this] { duivenVerwijderen(); });
    connect(m_knop[KnopDoorgaan], &QPushButton::clicked, this, [this] { doorgaan(); });
    connect(m_knop[KnopVolgendeKlok], &QPushButton::clicked, this, [this] { volgendeKlok(); });
    connect(m_knop[KnopKlokVerwijderen], &QPushButton::clicked, this, [this] { klokVerwijderen(); });
    connect(m_check1, &QCheckBox::toggled, this, [this] { kontroleKolommen(); });
    connect(m_combo, &QComboBox::currentIndexChanged, this, [](int i) { globals().ECsysteem = i; });
    connect(m_knop[KnopKlokInlezen], &QPushButton::clicked, this, [this] { klokInlezen(); });
    connect(m_knop[KnopKlassering], &QPushButton::clicked, this, [this] { klasseringOpBeeldscherm(); });
    // The home-stop import is a part of its own; its button stays disabled
    // until it is part of the program.
    m_knop[KnopThuisafslag]->setEnabled(false);
    m_knop[KnopThuisafslag]->hide();

    auto *links = new QVBoxLayout;
    links->addWidget(m_tabel[Poul], 1);
    auto *klokknoppen = new QHBoxLayout;
    for (int i : {KnopDoorgaan, KnopVolgendeKlok, KnopKlokVerwijderen})
        klokknoppen->addWidget(m_knop[i]);
    auto *opties = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_combo, m_knop[KnopKlokInlezen], m_knop[KnopThuisafslag],
                                                       m_combo1, m_knop[KnopKlassering]})
        opties->addWidget(w);
    auto *vinkjes = new QHBoxLayout;
    vinkjes->addWidget(m_check1);
    vinkjes->addWidget(m_check2);
    auto *duiven = new QHBoxLayout;
    duiven->addWidget(m_tabel[Duif], 3);
    duiven->addWidget(m_tabel[Hok], 1);
    auto *knoppen = new QHBoxLayout;
    for (int i : {KnopDuivenVerwijderen, KnopVolgendeDeelnemer, KnopKlaar})
        knoppen->addWidget(m_knop[i]);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(m_tabel[Klok], 1);
    rechts->addLayout(klokknoppen);
    rechts->addLayout(opties);
    rechts->addLayout(vinkjes);
    rechts->addLayout(duiven, 3);
    rechts->addLayout(knoppen);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 2);
    boven->addLayout(rechts, 5);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven);
    hoofd->addWidget(m_progress);

    connect(qApp, &QApplication::focusChanged, this, &Prijzen::focusGewijzigd);
    laden();
}

Prijzen::~Prijzen()
{
    disconnect(qApp, &QApplication::focusChanged, this, &Prijzen::focusGewijzigd);
    // A cell still open is finished while the window is taken down: its
    // after-edit step must not reach a window that is half gone.
    for (GridView *v : m_tabel)
        v->disconnect(this);
}

void Prijzen::laden()
{
    Globals &g = globals();
    Lichttabellen &t = qor::prijzen();
    posities_bewaren();
    g.ECsysteem = qint32(values::ValInt(lees(instellingen, QStringLiteral("ECsysteem"))));
    g.megavluchtnr = 1;
    m_stopcol = 10;
    m_sortcol = int(values::ValInt(lees(kloklichten, QStringLiteral("Kolom"))));
    m_sortorder = int(values::ValInt(lees(kloklichten, QStringLiteral("Sorteren"))));
    m_check2->setChecked(values::ValInt(lees(instellingen, QStringLiteral("Lichtstaat-mailen"))) != 0);
    m_combo->addItems({QStringLiteral("Benzing"), QStringLiteral("Benzing Thuis afslag"), QStringLiteral("Bricon"),
                       QStringLiteral("Mega"), QStringLiteral("Tauris"), QStringLiteral("Tipes klok inlezen"),
                       QStringLiteral("Mega Thuis afslag"), QStringLiteral("Tipes Thuis afslag"),
                       QStringLiteral("Unikon klok inlezen"), QStringLiteral("Unikon Thuis afslag")});
    for (int i = 0; i < m_combo->count(); ++i)
        m_combo->setItemData(i, i + 1);
    if (g.ECsysteem >= 0 && g.ECsysteem < m_combo->count())
        m_combo->setCurrentIndex(int(g.ECsysteem));
    g.klokingelezen = 0;
    for (int c : {klokkolom::Zetslag, klokkolom::Mklok, klokkolom::Lklok})
        t.flexklok.setColWidth(c, 2500);
    t.flexklok.setEditable(true);
    const bool rekenstation = g.Rekenaar > 0;
    m_knop[KnopDuivenVerwijderen]->setEnabled(rekenstation);
    m_knop[KnopDuivenVerwijderen]->setVisible(rekenstation);
    if (!rekenstation)
        m_check1->show();
    m_tabel[Hok]->hide();
    m_tabel[Duif]->setEnabled(false);
    for (GridView *v : m_tabel)
        v->setPalette(palette());
}

void Prijzen::voorbereiden(const Taakvoorbereiding &v)
{
    if (!v.caption.isEmpty())
        setWindowTitle(v.caption);
    if (v.zetslag.isValid())
        m_zetslag = v.zetslag;
    if (v.mklok.isValid())
        m_mklok = v.mklok;
    m_combo1->clear();
    m_combo1->addItems(v.organisatiekeuze);
    m_check1->setChecked(v.extrakontrole);
    if (globals().Rekenaar > 0) {
        m_tabel[Hok]->hide();
        qor::prijzen().flexduif.setFixedCols(3);
    }
    kontroleKolommen();
    m_schrijfmerk = schrijfmerk();
}

// ---------------------------------------------------------------- focus

Prijzen::Tabel Prijzen::tabelVan(QWidget *w) const
{
    return Tabel(tabelIndex(w, m_tabel));
}

void Prijzen::focusGewijzigd(QWidget *, QWidget *nu)
{
    tabelFocusVolgen(this, nu, m_tabel, m_actief, [this](int van, int naar) {
        if (van != Tabellen)
            buiten(Tabel(van));
        if (naar != Tabellen)
            binnen(Tabel(naar));
    });
}

void Prijzen::binnen(Tabel t)
{
    switch (t) {
    case Poul: deelnemerFocus(); break;
    case Klok: klokFocus(); break;
    case Duif: duifFocus(); break;
    default: kleur(t, true); break;
    }
}

void Prijzen::buiten(Tabel t)
{
    kleur(t, false);
    if (t == Hok)
        ringGekozen();
}

void Prijzen::kleur(Tabel t, bool focus)
{
    QPalette p = m_tabel[t]->palette();
    p.setColor(QPalette::Base, focus ? palette().color(QPalette::Window) : lichtgeel);
    m_tabel[t]->setPalette(p);
}

QColor Prijzen::achtergrond(const GridView *tabel) const
{
    return tabel ? tabel->palette().color(QPalette::Base) : QColor();
}

void Prijzen::geefFocus(Tabel t)
{
    m_tabel[t]->setEnabled(true);
    m_tabel[t]->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- keys

bool Prijzen::eventFilter(QObject *watched, QEvent *event)
{
    // A new press or key in the participant table is a new choice, never the
    // rest of the click a question just refused, however soon it comes.
    if ((event->type() == QEvent::MouseButtonPress && watched == m_tabel[Poul]->viewport())
        || (event->type() == QEvent::KeyPress && watched == m_tabel[Poul]))
        m_geweigerdeRij = -1;
    if (event->type() == QEvent::FocusIn && watched == m_tabel[Duif])
        m_duifKlik = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    if (event->type() == QEvent::KeyPress) {
        const Tabel t = tabelVan(qobject_cast<QWidget *>(watched));
        auto *key = static_cast<QKeyEvent *>(event);
        if (t != Tabellen && watched == m_tabel[t] && toets(t, key))
            return true;
        // A cell reached by the arrows is a cell the user went to himself:
        // the table moves its cursor with the key marked as his.
        static const QSet<int> pijlen{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home};
        if (t == Duif && watched == m_tabel[Duif] && !m_pijl && pijlen.contains(key->key())) {
            const QScopedValueRollback pijl(m_pijl, true);
            QCoreApplication::sendEvent(watched, event);
            return true;
        }
    }
    return QorDialog::eventFilter(watched, event);
}

bool Prijzen::toets(Tabel t, QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Globals &g = globals();
    switch (t) {
    case Poul: {
        if (enter) {
            deelnemerEnter();
            return true;
        }
        // The keypad's digits are digits like any other.
        const QString tekst = key->text();
        if (tekst.size() == 1 && tekst.at(0).isPrint()) {
            deelnemerTypen(tekst.at(0));
            return true;
        }
        return false;
    }
    case Klok:
        if (key->key() == Qt::Key_End) {
            doorgaan();
            return true;
        }
        // Enter that an open cell editor passed on is that editor's own.
        if (enter && key->modifiers() == Qt::NoModifier && m_tabel[Klok]->hasFocus()) {
            klokEnter();
            return true;
        }
        return false;
    case Duif: {
        Grid &d = qor::prijzen().flexduif;
        if (key->key() == Qt::Key_End) {
            volgendeDeelnemer();
            return true;
        }
        // The table's own keys: an arrow or Delete that an open cell editor
        // passed on is that editor's (the arrow confirms the cell and moves on).
        const bool eigen = m_tabel[Duif]->hasFocus();
        if (key->key() == Qt::Key_Down && g.Rekenaar == 99 && d.row() >= 1 && eigen) {
            // The row below is where the user went himself, as with any arrow.
            const QScopedValueRollback pijl(m_pijl, true);
            d.setCurrent(d.row(), m_stopcol);
            duifBewerkt(d.row(), m_stopcol);
            return true;
        }
        if (key->key() == Qt::Key_Delete && g.Rekenaar == 99 && eigen) {
            duivenVerwijderen();
            return true;
        }
        const QString tekst = key->text();
        if (tekst.size() == 1 && tekst.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return duifTypen();
        return false;
    }
    case Hok:
        // The ring goes over as the table loses the focus (ringGekozen):
        // once, so that a ring refused is said once.
        if (enter) {
            geefFocus(Duif);
            return true;
        }
        return false;
    default:
        return false;
    }
}

namespace {

// Row `r` of `g` as it stood before the user's edit of cell `c`.
QStringList rijVoor(const Grid &g, const GridView *v, int r, int c)
{
    QStringList rij;
    for (int k = 0; k < g.cols(); ++k)
        rij << g.textMatrix(r, k);
    if (const std::optional<QString> voor = v->voorBewerking(r, c); voor && c >= 0 && c < rij.size())
        rij[c] = *voor;
    return rij;
}

bool rijAnders(const Grid &g, int r, const QStringList &voor)
{
    if (r < 1 || r >= g.rows())
        return false;
    for (int k = 0; k < g.cols() && k < voor.size(); ++k)
        if (g.textMatrix(r, k) != voor[k])
            return true;
    return false;
}

} // namespace

void Prijzen::bewerken(Tabel t, int row, int col)
{
    // An edit can bring up a message whose closing edits again: one at a time.
    if (m_bezig)
        return;
    m_bezig = true;
    if (t == Klok)
        klokBewerkt(row, col);
    else
        duifBewerkt(row, col);
    m_bezig = false;
}

// ---------------------------------------------------------------- participants

void Prijzen::deelnemerFocus()
{
    m_startzoeklid.clear();
    m_zoektijd.invalidate();
    kleur(Poul, true);
    prijzen_ingevoerd();
    m_tabel[Duif]->setEnabled(true);
    m_tabel[Poul]->setEnabled(true);
    Grid &p = qor::prijzen().flexpoul;
    if (p.row() < 1 && p.rows() > 1) {
        const QScopedValueRollback zelf(m_poulZelf, true);
        p.setCurrent(1, 1);
    }
    if (globals().klokingelezen == 99) {
        geefFocus(Duif);
        Grid &d = qor::prijzen().flexduif;
        if (d.rows() > 1)
            m_tabel[Duif]->scrollTo(m_tabel[Duif]->indexOf(d.rows() - 1, 3), QAbstractItemView::PositionAtTop);
    }
}

void Prijzen::deelnemerTypen(QChar teken)
{
    Grid &p = qor::prijzen().flexpoul;
    // A pause starts a new number.
    const bool nieuw = !m_zoektijd.isValid() || m_zoektijd.elapsed() > 5000;
    m_zoektijd.start();
    if (nieuw)
        m_startzoeklid.clear();
    if (teken.isDigit())
        m_startzoeklid += teken;
    for (int r = 1; r < p.rows(); ++r) {
        if (p.textMatrix(r, 1).startsWith(m_startzoeklid)) {
            p.setCurrent(r, 1);
            break;
        }
    }
}

void Prijzen::deelnemerEnter()
{
    Grid &p = qor::prijzen().flexpoul;
    if (m_startzoeklid.isEmpty() && p.row() >= 1)
        m_startzoeklid = p.textMatrix(p.row(), 1).trimmed();
    const int lengte = int(m_startzoeklid.size());
    if (lengte >= 1 && lengte != 8) {
        dialogs().message(this, QStringLiteral("NPO-lidnummer moet exact 8 posities lang zijn!"),
                          QStringLiteral(" Npolidnummer testen "), MsgIcon::Critical);
        m_startzoeklid.clear();
        geefFocus(Poul);
        return;
    }
    if (lengte == 8) {
        RecordStore &lid = shared().lid;
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        if (!lid.isOpen() || lid.seek(m_startzoeklid) != 0) {
            dialogs().message(this,
                              QStringLiteral("Lid met npolidnr.:") + m_startzoeklid
                                  + QStringLiteral(" niet in het ledenbestand!"),
                              QStringLiteral(" Npolidnummer testen "), MsgIcon::Critical);
            m_startzoeklid.clear();
            geefFocus(Poul);
            return;
        }
    }
    m_startzoeklid.clear();
    if (p.row() >= 1 && !anderDeelnemerToestaan())
        return;
    globals().ladiesvlucht = p.row() >= 1 && p.textMatrix(p.row(), 2) == QLatin1String("A12") ? -1 : 0;
    if (p.row() < 1)
        return;
    deelnemerLaden();
}

bool Prijzen::anderDeelnemerToestaan()
{
    Grid &p = qor::prijzen().flexpoul;
    if (m_inHand < 1 || m_inHand >= p.rows() || p.row() == m_inHand)
        return true;
    // What he typed is stored; only his statement and his "Klaar" would be
    // missing, and nothing on screen would say so afterwards. The stores
    // tell it as well as this visit does: arrivals of his that no statement
    // lists are asked about also after a stop.
    const QString lidnr = p.textMatrix(m_inHand, 1).trimmed();
    if (!(m_bewerkt && m_gewijzigd) && !aankomststaatOpen(shared().vspoule, shared().duif, shared().klok, lidnr))
        return true;
    if (dialogs().message(this, nietAfgedruktVraag(lidnr, false), QStringLiteral(" Volgende deelnemer "),
                          MsgIcon::Question, MsgButtons::YesNo, MsgDefault::No)
        == MsgResult::Yes) {
        // Left unfinished: when he is chosen again his statement is written,
        // also when he had one from before this change.
        m_nietGeschreven.insert(lidnr);
        return true;
    }
    // He stays in hand: the cursor goes back to his row and the work to his
    // pigeons. The rest of the click that chose the other row (its release)
    // is no second choice: it is put back without a second question.
    m_geweigerdeRij = p.row();
    terugNaarInHand();
    QTimer::singleShot(0, this, [this] { m_geweigerdeRij = -1; });
    return false;
}

QString Prijzen::nietAfgedruktVraag(const QString &lidnr, bool sluiten)
{
    return QStringLiteral("De aankomsttijden van lid %1 zijn ingevoerd, maar zijn aankomststaat is "
                          "nog niet afgedrukt en hij staat niet op \"Klaar\".\n"
                          "Sluit hem af met \"Volgende deelnemer\".\n\n")
               .arg(lidnr)
           + (sluiten ? QStringLiteral("Toch afsluiten?") : QStringLiteral("Toch doorgaan naar de volgende deelnemer?"));
}

bool Prijzen::sluitenNaStaten()
{
    // A participant whose arrivals are stored and listed by no statement
    // (typed in this run, or before a stop, or let go with "Ja") is not
    // closed over without a word. The one in hand is named first.
    Grid &p = qor::prijzen().flexpoul;
    QStringList open = aankomststatenOpen(shared().vspoule, shared().duif, shared().klok);
    const int inHand = deelnemerrij();
    const QString inHandLid = inHand >= 1 && inHand < p.rows() ? p.textMatrix(inHand, 1).trimmed() : QString();
    if (m_inHand >= 1 && m_bewerkt && m_gewijzigd && !inHandLid.isEmpty() && !open.contains(inHandLid))
        open.prepend(inHandLid);
    if (open.contains(inHandLid) && m_inHand >= 1)
        open.move(open.indexOf(inHandLid), 0);
    if (open.isEmpty())
        return true;
    const QString lidnr = open.first();
    if (dialogs().message(this, nietAfgedruktVraag(lidnr, true), QStringLiteral(" Klaar / OK "), MsgIcon::Question,
                          MsgButtons::YesNo, MsgDefault::No)
        == MsgResult::Yes)
        return true;
    // "Nee": the window stays, with him current: the one in hand keeps his
    // tables, another is where Enter loads him.
    if (m_inHand >= 1 && inHandLid == lidnr) {
        terugNaarInHand();
        return false;
    }
    for (int r = 1; r < p.rows(); ++r) {
        if (p.textMatrix(r, 1).trimmed() != lidnr)
            continue;
        {
            const QScopedValueRollback zelf(m_poulZelf, true);
            p.setCurrent(r, 1);
        }
        m_tabel[Poul]->scrollTo(m_tabel[Poul]->indexOf(r, 1));
        geefFocus(Poul);   // Enter there loads him
        break;
    }
    return false;
}

void Prijzen::terugNaarInHand()
{
    Grid &p = qor::prijzen().flexpoul;
    if (m_inHand < 1 || m_inHand >= p.rows())
        return;
    p.setCurrent(m_inHand, 1);
    m_tabel[Poul]->scrollTo(m_tabel[Poul]->indexOf(m_inHand, 1));
    geefFocus(m_tabel[Duif]->isEnabled() ? Duif : Klok);
}

void Prijzen::deelnemerVolgen(int row)
{
    const Grid &p = qor::prijzen().flexpoul;
    if (m_poulZelf || row < 1 || row >= p.rows() || row == m_inHand)
        return;
    // Another participant chosen (a click, his number typed, the arrows):
    // the clocks and pigeons shown are his, read from the stores, so that
    // nothing of the one before stays under his name. The one before keeps
    // everything stored; a statement of his still to be written is written
    // when he is finished, and one with arrivals typed and no statement yet
    // is not let go without a word (anderDeelnemerToestaan). The end of a
    // click just refused chooses nothing.
    if (row == m_geweigerdeRij) {
        QTimer::singleShot(0, this, [this] { terugNaarInHand(); });
        return;
    }
    if (!anderDeelnemerToestaan())
        return;
    globals().ladiesvlucht = p.textMatrix(row, 2) == QLatin1String("A12") ? -1 : 0;
    deelnemerLaden(false);
}

void Prijzen::deelnemerLaden(bool focus)
{
    Lichttabellen &t = qor::prijzen();
    const Globals &g = globals();
    // The participant in hand chosen again keeps what was changed of him.
    const bool zelfde = m_inHand == t.flexpoul.row();
    // The participant in hand before, finished earlier and changed since
    // (an arrival or clock of his), keeps a statement still to be written,
    // also when he is loaded again; one not finished yet gets his statement
    // when he is, as every participant does.
    if (m_inHand >= 1 && m_inHand < t.flexpoul.rows() && m_gewijzigd) {
        const QString vorige = t.flexpoul.textMatrix(m_inHand, 1).trimmed();
        if (deelnemerKlaar(shared().vspoule, vorige))
            m_nietGeschreven.insert(vorige);
    }
    m_inHand = t.flexpoul.row();
    m_rijInHand = m_gekozenRij = m_gekozenKol = -1;
    const QString lidnr = t.flexpoul.textMatrix(m_inHand, 1).trimmed();
    // A participant not finished yet gets his statement; one finished
    // before gets it again only for a change (arrivals just read in from his
    // clock are one), or when his statement did not get out.
    m_gewijzigd = (zelfde && m_gewijzigd) || g.klokingelezen == 99
                  || !aankomststaatGedekt(shared().vspoule, shared().duif, shared().klok, lidnr)
                  || m_nietGeschreven.contains(lidnr);
    m_bewerkt = zelfde && m_bewerkt;
    // Another participant: the line of the last one's statement is not his.
    dialogs().uitkomstWissen();

    if (klokkenLaden(t.flexklok, shared().klok, lidnr) > 0) {
        const int laatste = t.flexklok.rows() - 1;
        m_zetslag = kloktijd(t.flexklok.textMatrix(laatste, klokkolom::Zetslag));
        m_mklok = kloktijd(t.flexklok.textMatrix(laatste, klokkolom::Mklok));
    }

    t.Flexhok.setFixedCols(0);
    t.Flexhok.setEditable(false);
    if (g.Rekenaar >= 1 && !m_check1->isChecked()) {
        const int ringen = lidringenLaden(t.Flexhok, shared().hok, lidnr);
        t.Flexhok.setColHidden(3, true);
        t.Flexhok.setColWidth(4, 800);
        t.Flexhok.setColWidth(5, 800);
        if (ringen > 0)
            t.Flexhok.setCurrent(1, 0);
        m_tabel[Hok]->setVisible(ringen > 0);
    } else {
        t.Flexhok.setRows(1);
    }

    lichtduivenLaden(t.flexduif, shared().duif, lidnr, g.ladiesvlucht == -1, g.Welke_snelheid);
    duifKolommen();
    if (focus) {
        m_knop[KnopDoorgaan]->setEnabled(true);
        geefFocus(Klok);
    }
}

void Prijzen::prijzen_ingevoerd()
{
    Globals &g = globals();
    Lichttabellen &t = qor::prijzen();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    if (g.Rekenaar > 0 && t.flexpoul.row() > 0)
        return;
    // The share is of the pigeons clocked over the pigeons basketed, each
    // pigeon once: not of the records, nor of the participants finished.
    const QString centrum = t.flexpoul.row() >= 1 ? t.flexpoul.textMatrix(t.flexpoul.row(), 0) : QString();
    const Geklokt geklokt = geklokteDuiven(shared().duif, centrum);
    setWindowTitle(tellercaption(g.wedvluchtnaam, geklokt.totaal, ingekorfdeDuiven(shared().vspoule), centrum,
                                 geklokt.centrum));
}

// ---------------------------------------------------------------- clocks

void Prijzen::klokFocus()
{
    Lichttabellen &t = qor::prijzen();
    kleur(Klok, true);
    m_knop[KnopDoorgaan]->setEnabled(true);
    if (t.flexklok.rows() <= 1) {
        volgendeKlok();
        return;
    }
    if (t.flexklok.col() == klokkolom::Zetslag || t.flexklok.col() == klokkolom::Mklok)
        m_tabel[Klok]->editSoon(t.flexklok.row(), t.flexklok.col());
}

void Prijzen::klokInlezen()
{
    Globals &g = globals();
    Lichttabellen &t = qor::prijzen();
    // The reader chooses the member it read and fills the tables itself.
    const QScopedValueRollback zelf(m_poulZelf, true);
    if (t.flexduif.rows() > 1)
        volgendeDeelnemer();
    t.flexduif.setRows(1);
    t.flexklok.setRows(1);
    t.Flexhok.setRows(1);
    m_inHand = -1;
    m_bewerkt = false;
    g.klokingelezen = 0;

    const Klokkeuze keuze = aankomstkeuze(m_combo->currentText());
    if (keuze.soort == Klokkeuze::Venster) {
        (void)leesvensterOpenen(this, keuze);
    } else if (keuze.soort == Klokkeuze::Bestand) {
        const Racebestandimport import = basketing::koppelingen().racebestandimport;
        const QString lidnr = import ? import(this, 2) : QString();
        if (!import)
            msgbox(QStringLiteral("Het inlezen van een wedvluchtbestand is in dit programma nog niet mogelijk."),
                   MsgIcon::Information, QStringLiteral("[ UDP-bestand kiezen ]"));
        const int r = lidnr.isEmpty() ? -1 : lidrij(t.flexpoul, lidnr);
        if (r >= 1) {
            t.flexpoul.setCurrent(r, std::max(t.flexpoul.col(), 1));
            deelnemerEnter();
        }
    } else if (keuze.soort == Klokkeuze::Thuisafslag) {
        const Thuisafslagimport import = basketing::koppelingen().thuisafslagimport;
        if (!import) {
            msgbox(QStringLiteral("Het inlezen van een thuisafslag is in dit programma nog niet mogelijk."),
                   MsgIcon::Information, QStringLiteral("Klok inlezen"));
        } else {
            // The participants stay as they are while the service is asked.
            m_tabel[Poul]->setEnabled(false);
            const QString lidnr = import(this, m_combo->currentText());
            m_tabel[Poul]->setEnabled(true);
            const int r = lidnr.isEmpty() ? -1 : lidrij(t.flexpoul, lidnr);
            if (r >= 1) {
                t.flexpoul.setCurrent(r, std::max(t.flexpoul.col(), 1));
                deelnemerEnter();
            }
        }
    }
    duifKolommen();
    geefFocus(g.klokingelezen == 99 && t.flexduif.rows() > 1 ? Duif : Poul);
}

void Prijzen::volgendeKlok()
{
    Lichttabellen &t = qor::prijzen();
    const int p = deelnemerrij();
    if (p < 1)
        return;
    // His first clock makes him the participant in hand.
    m_inHand = p;
    m_knop[KnopDoorgaan]->setEnabled(true);
    const int r = klokAanmaken(t.flexklok, shared().klok, t.flexpoul.textMatrix(p, 0), t.flexpoul.textMatrix(p, 1),
                               m_zetslag, m_mklok);
    if (r < 1)
        return;
    duifKolommen();
    // The set time of the new clock opens for typing.
    geefFocus(Klok);
    t.flexklok.setCurrent(r, klokkolom::Zetslag);
    m_tabel[Klok]->editSoon(r, klokkolom::Zetslag);
}

void Prijzen::klokVerwijderen()
{
    Grid &k = qor::prijzen().flexklok;
    const int r = k.row();
    if (r >= 1) {
        // A clock that arrivals were clocked on stays: removed, it would
        // leave them on a clock that no longer exists.
        const int nummer = int(values::ValInt(k.textMatrix(r, klokkolom::Kloknr)));
        const QStringList duiven = duivenOpKlok(shared().duif, k.textMatrix(r, klokkolom::Lid), nummer);
        if (!duiven.isEmpty()) {
            dialogs().message(this,
                              QStringLiteral("Klok %1 wordt niet verwijderd: deze duiven staan op die klok:\n\n")
                                      .arg(nummer)
                                  + duiven.join(QLatin1Char('\n'))
                                  + QStringLiteral("\n\nGeef deze duiven eerst een andere klok of verwijder hun "
                                                   "aankomsttijd."),
                              QStringLiteral("Klok verwijderen"), MsgIcon::Exclamation);
            geefFocus(Klok);
            return;
        }
        // Its set time, stop and deviation would have to be typed again: the
        // clock goes only when the user says so.
        if (dialogs().message(this, QStringLiteral("Weet u zeker dat u klok %1 wilt verwijderen?").arg(nummer),
                              QStringLiteral("Klok verwijderen"), MsgIcon::Question, MsgButtons::YesNo,
                              MsgDefault::No)
            != MsgResult::Yes) {
            geefFocus(Klok);
            return;
        }
        if (!qor::klokVerwijderen(k, shared().klok, r))
            dialogs().message(this,
                              QStringLiteral("De klok ") + k.textMatrix(r, klokkolom::Sleutel).trimmed()
                                  + QStringLiteral(" is niet verwijderd.\n") + shared().klok.lastError(),
                              QStringLiteral("Klok verwijderen"), MsgIcon::Critical);
        duifKolommen();
    }
    geefFocus(Klok);
    if (k.rows() > 1)
        k.setCurrent(k.rows() - 1, klokkolom::Zetslag);
}

void Prijzen::klokEnter()
{
    Grid &k = qor::prijzen().flexklok;
    const int r = k.row();
    if (r < 1)
        return;
    GridView *v = m_tabel[Klok];
    switch (k.col()) {
    case klokkolom::Type:
        // The type as it stands is confirmed: on to "Doorgaan".
        klokBewerkt(r, klokkolom::Type);
        break;
    default:
        v->edit(v->indexOf(r, k.col()));
        break;
    }
}

void Prijzen::klokcelGewijzigd(int row, int col)
{
    if (row < 1 || (col != klokkolom::Zetslag && col != klokkolom::Mklok))
        return;
    qor::prijzen().flexklok.setColWidth(col, 2000);
    // The set time or the stop reached: its cell opens for typing.
    m_tabel[Klok]->editSoon(row, col);
}

void Prijzen::klokBewerkt(int r, int c)
{
    Grid &k = qor::prijzen().flexklok;
    if (r < 1 || r >= k.rows())
        return;
    const QStringList voor = rijVoor(k, m_tabel[Klok], r, c);
    if (c == klokkolom::Zetslag && !zetslagAanvaard(r))
        return;
    if ((c == klokkolom::Zetslag || c == klokkolom::Mklok) && !klokOmAankomsten(r, c))
        return;
    if (c == klokkolom::Verloop) {
        m_tabgedrukt = false;
        const QString tekst = k.textMatrix(r, klokkolom::Verloop).trimmed();
        const QDateTime mklok = kloktijd(k.textMatrix(r, klokkolom::Mklok));
        const Klokverloop v = verloopInvoeren(tekst, mklok);
        if (!v.fout.isEmpty()) {
            // Refused: the clock keeps the deviation it had, and the cell
            // opens again with what was typed, for the user to correct.
            dialogs().message(this, v.fout, QStringLiteral("Klokverloop"), MsgIcon::Critical);
            m_tabel[Klok]->terugInBewerking(r, klokkolom::Verloop);
            return;
        }
        if (v.berekend) {
            if (tekst.size() == 6)
                k.setTextMatrix(r, klokkolom::Verloop, QString::number(v.seconden));
            k.setTextMatrix(r, klokkolom::Lklok, kloktijdtekst(v.lklok));
        }
        k.setCurrent(r, klokkolom::Type);
        if (values::Val(k.textMatrix(r, klokkolom::Type)) == 0)
            k.setTextMatrix(r, klokkolom::Type, QStringLiteral("2"));
        // The type comes next: its cell opens for editing.
        m_tabel[Klok]->editSoon(r, klokkolom::Type);
    } else if (c == klokkolom::Zetslag) {
        m_zetslag = kloktijd(k.textMatrix(r, klokkolom::Zetslag));
        // From the set time on to the stop, unless the user clicked elsewhere.
        if (!m_tabel[Klok]->doorKlik())
            k.setCurrent(r, klokkolom::Mklok);
    } else if (c == klokkolom::Mklok) {
        m_mklok = kloktijd(k.textMatrix(r, klokkolom::Mklok));
        if (values::Val(k.textMatrix(r, klokkolom::Verloop)) == 0) {
            // Without a deviation the clock's own reading is the stop.
            k.setTextMatrix(r, klokkolom::Verloop, QStringLiteral("0"));
            k.setTextMatrix(r, klokkolom::Lklok, k.textMatrix(r, klokkolom::Mklok));
        }
        // From the stop on to the deviation, open for typing.
        if (!m_tabel[Klok]->doorKlik()) {
            k.setCurrent(r, klokkolom::Verloop);
            m_tabel[Klok]->editSoon(r, klokkolom::Verloop);
        }
    } else if (c == klokkolom::Type) {
        m_knop[KnopDoorgaan]->setEnabled(true);
        m_knop[KnopDoorgaan]->setFocus(Qt::OtherFocusReason);
    }
    if (!qor::klokOpslaan(k, shared().klok, r))
        opslagresultaat(false, QStringLiteral("De klok ") + k.textMatrix(r, klokkolom::Sleutel).trimmed(),
                        shared().klok.lastError());
    else
        // The clock's set time, stop and deviation stand on the statement.
        if (rijAnders(k, r, voor))
            m_gewijzigd = m_bewerkt = true;
}

bool Prijzen::zetslagAanvaard(int r)
{
    const Grid &k = qor::prijzen().flexklok;
    const Zetslagtoets t = zetslagToetsen(kloktijd(k.textMatrix(r, klokkolom::Zetslag)), race().race.losdatum);
    if (!t.geldig)
        dialogs().message(this, QStringLiteral("De zetslag is geen geldige datum en tijd.\n\nDe klok is niet gewijzigd."),
                          QStringLiteral("Zetslag klok"), MsgIcon::Critical);
    else if (t.vraag.isEmpty()
             || dialogs().message(this, t.vraag, QStringLiteral("Zetslag klok"), MsgIcon::Exclamation,
                                  MsgButtons::YesNo, MsgDefault::No)
                    == MsgResult::Yes)
        return true;
    // Not confirmed: the cell shows the set time the clock keeps, and the
    // entry waits in its editor to be corrected.
    m_tabel[Klok]->terugInBewerking(r, klokkolom::Zetslag);
    return false;
}

bool Prijzen::klokOmAankomsten(int r, int c)
{
    const Grid &k = qor::prijzen().flexklok;
    const int nummer = int(values::ValInt(k.textMatrix(r, klokkolom::Kloknr)));
    const QStringList duiven =
        duivenBuitenKlok(shared().duif, k.textMatrix(r, klokkolom::Lid), nummer, race().race.losdatum.date(),
                         kloktijd(k.textMatrix(r, klokkolom::Zetslag)), kloktijd(k.textMatrix(r, klokkolom::Mklok)));
    if (duiven.isEmpty())
        return true;
    const bool zet = c == klokkolom::Zetslag;
    dialogs().message(this,
                      (zet ? QStringLiteral("De zetslag van klok %1 moet voor de constatage van deze duiven liggen:\n\n")
                           : QStringLiteral("De afslag van klok %1 moet na de constatage van deze duiven liggen:\n\n"))
                              .arg(nummer)
                          + duiven.join(QLatin1Char('\n'))
                          + QStringLiteral("\n\nDe klok is niet gewijzigd."),
                      zet ? QStringLiteral("Zetslag klok") : QStringLiteral("Afslag klok"), MsgIcon::Critical);
    // The cell shows the time the clock keeps; the entry waits in its editor.
    m_tabel[Klok]->terugInBewerking(r, c);
    return false;
}

void Prijzen::doorgaan()
{
    Globals &g = globals();
    Lichttabellen &t = qor::prijzen();
    if (g.Rekenaar > 0 && g.afstreepsnelheid > 0 && g.klokingelezen == 0)
        g.overnachtingen = int(values::ValInt(racedata().lossing.textMatrix(lossingrij::Overnachtingen, 1)));
    g.klokingelezen = 0;
    m_tabgedrukt = false;
    duifKolommen();
    kleur(Klok, false);
    if (g.Rekenaar > 0)
        t.flexduif.setRows(t.flexduif.rows() + 1);
    if (t.flexduif.rows() > 1) {
        Grid &d = t.flexduif;
        if (g.Rekenaar == 0) {
            // At a basketing centre the pigeons came from the basketing: the
            // first time typed is that of the first pigeon still without an
            // arrival, so the cursor stands on the cell that takes it, and
            // the table's focus step leaves it there.
            const int zonder = eersteZonderAankomst(1);
            const int r = zonder >= 1 ? zonder : d.rows() - 1;
            m_rijInHand = m_gekozenRij = m_gekozenKol = -1;
            const QScopedValueRollback zelf(m_zelfVerplaatst, true);
            d.setCurrent(r, zonder >= 1 ? typkolom(r) : int(duifkolom::Band1));
            m_naDoorgaan = m_actief != m_tabel[Duif];
        } else {
            d.setCurrent(d.rows() - 1, std::max(d.col(), 3));
        }
        m_knop[KnopDoorgaan]->setEnabled(false);
        geefFocus(Duif);
    }
}

int Prijzen::eersteZonderAankomst(int vanaf) const
{
    const Grid &d = qor::prijzen().flexduif;
    for (int r = std::max(vanaf, 1); r < d.rows(); ++r)
        if (!geklokt(r))
            return r;
    return -1;
}

bool Prijzen::geklokt(int r) const
{
    return values::Val(qor::prijzen().flexduif.textMatrix(r, duifkolom::Consttijd)) > 0;
}

int Prijzen::typkolom(int r) const
{
    const Grid &d = qor::prijzen().flexduif;
    // With several clocks the pigeon's clock is said first.
    if (klokken() > 1 && values::ValInt(d.textMatrix(r, duifkolom::Klok)) == 0)
        return duifkolom::Klok;
    return d.colHidden(duifkolom::Dag) ? int(duifkolom::Consttijd) : int(duifkolom::Dag);
}

// ---------------------------------------------------------------- pigeons

int Prijzen::klokken() const
{
    return qor::prijzen().flexklok.rows() - 1;
}

int Prijzen::deelnemerrij() const
{
    const Grid &p = qor::prijzen().flexpoul;
    return m_inHand >= 1 && m_inHand < p.rows() ? m_inHand : p.row();
}

Lichtdeelnemer Prijzen::deelnemer() const
{
    const Grid &p = qor::prijzen().flexpoul;
    const int r = deelnemerrij();
    if (r < 1)
        return {};
    return {p.textMatrix(r, 0), p.textMatrix(r, 1), p.textMatrix(r, 2), int(values::ValInt(p.textMatrix(r, 6)))};
}

Lichtrace Prijzen::race() const
{
    Lichtrace l = Lichtrace::huidig();
    l.kontrole = m_check1->isChecked();
    return l;
}

void Prijzen::kontroleKolommen()
{
    m_stopcol = m_check1->isChecked() ? 26 : 10;
    duifKolommen();
}

void Prijzen::duifKolommen()
{
    // The columns follow what the table holds (the participant's clocks,
    // the race's nights, the role, the control data): laid out when that is
    // loaded or changed, never when the table takes the focus, so that a
    // click never lands on a column that moves away under it.
    Grid &d = qor::prijzen().flexduif;
    const Globals &g = globals();
    const bool kontrole = m_check1->isChecked();
    d.setColHidden(duifkolom::Get, false);
    d.setColHidden(duifkolom::Band1, g.Rekenaar != 0);
    d.setColHidden(duifkolom::Band2, true);
    d.setColHidden(duifkolom::Klok, klokken() <= 1);
    d.setColHidden(duifkolom::Dag, g.overnachtingen == 0);
    d.setColHidden(duifkolom::Vlmerk, true);
    for (int c : {int(duifkolom::Klok2), int(duifkolom::Kontrtijd), int(duifkolom::GetLL)})
        d.setColHidden(c, !kontrole);
    for (int c : {int(duifkolom::Sexe), int(duifkolom::Land), duifveld("Mandnr")})
        d.setColHidden(c, true);
    duifbreedte();
}

void Prijzen::duifbreedte()
{
    // The table takes the width of its visible columns; the window's layout
    // gives it the rest of the room.
    m_tabel[Duif]->updateGeometry();
}

void Prijzen::duifFocus()
{
    Grid &d = qor::prijzen().flexduif;
    const Globals &g = globals();
    kleur(Duif, true);
    // Arrival times are typed in every role: the edit guard says which
    // cells take them.
    d.setEditable(true);
    // A table entered by a click on a cell starts at that cell: the user
    // types where he clicked, and nothing else moves.
    const bool klik = std::exchange(m_duifKlik, false) && m_tabel[Duif]->currentIndex().isValid();
    if (g.Rekenaar == 0) {
        // "Doorgaan" has put the cursor where the first time is typed.
        // Otherwise a pigeon still without an arrival waits on the cell that
        // takes its time; a pigeon clocked already shows its band, where a
        // key changes nothing.
        const bool naDoorgaan = std::exchange(m_naDoorgaan, false);
        if (d.row() >= 1 && !klik && !naDoorgaan) {
            m_rijInHand = m_gekozenRij = m_gekozenKol = -1;
            const QScopedValueRollback zelf(m_zelfVerplaatst, true);
            d.setCurrent(d.row(), geklokt(d.row()) ? int(duifkolom::Band1) : typkolom(d.row()));
        }
        return;
    }
    if (klik && !m_tabgedrukt)
        return;
    if (!m_tabgedrukt) {
        if (d.row() >= 1)
            d.setCurrent(d.row(), duifkolom::Get);
        if (d.rows() == 2)
            m_tabel[Duif]->editSoon(1, duifkolom::Get);
    } else {
        m_tabgedrukt = false;
        if (d.row() >= 1)
            d.setCurrent(d.row(), g.overnachtingen > 0 ? int(duifkolom::Dag) : int(duifkolom::Consttijd));
    }
}

bool Prijzen::duifTypen()
{
    Grid &d = qor::prijzen().flexduif;
    const int r = d.row();
    int c = d.col();
    if (r < 1 || c < 0)
        return false;
    // The times worked out and the speed: the grid's own rule refuses the key.
    if (geenTijdinvoer(c))
        return false;
    const bool centrum = globals().Rekenaar == 0;
    // The rubber bands came from the basketing, and a clocked pigeon's ring
    // is no place for a new time: the key is refused where it is seen, and
    // with every pigeon clocked the user is told that no time can go in.
    const bool band = c == duifkolom::Band1 || (c == duifkolom::Band2 && !m_check1->isChecked());
    if (band || (centrum && c < duifkolom::Dag && c != duifkolom::Klok && geklokt(r))) {
        if (centrum && eersteZonderAankomst(1) < 1)
            aankomstBewaard(r);
        else
            m_tabel[Duif]->toetsWeigeren();
        return true;
    }
    // A stored arrival is corrected only where the user went himself. At a
    // calculation station the walk after a correction goes on to the next
    // pigeon's number, and that pigeon may be stored: a number, ring or time
    // typed on for a new pigeon would become his.
    if (geklokt(r) && !zelfGekozen(r, c)) {
        aankomstBewaard(r);
        return true;
    }
    m_rijInHand = r;
    if (klokken() == 1)
        d.setTextMatrix(r, duifkolom::Klok, QString::number(voorgesteldeKlok(qor::prijzen().flexklok)));
    d.setEditable(true);
    // At a basketing centre the ring is known: what is typed before the day
    // is the day (or, in a race without nights, the arrival time), unless
    // the pigeon's clock is still to be said.
    if (centrum && c < duifkolom::Dag) {
        // With several clocks the clock column takes what is typed on it.
        if (!(klokken() > 1 && c == duifkolom::Klok))
            c = typkolom(r);
        d.setCurrent(r, c);
    }
    // The key itself starts the edit of the cell now current.
    return false;
}

bool Prijzen::geenTijdinvoer(int col) const
{
    return col > m_stopcol || (col >= duifkolom::Zuivtijd && col != m_stopcol);
}

bool Prijzen::zelfGekozen(int r, int c) const
{
    return r == m_rijInHand || (r == m_gekozenRij && c == m_gekozenKol);
}

void Prijzen::aankomstBewaard(int r, const QString &wat)
{
    const Grid &d = qor::prijzen().flexduif;
    const QString hoe = QStringLiteral("Om een aankomsttijd te verbeteren: klik op die tijd of ga er met de "
                                       "pijltjestoetsen naartoe, en typ de nieuwe tijd.");
    QString tekst;
    // Only at a basketing centre are all his pigeons known: a calculation
    // station adds the next one after the last.
    if (globals().Rekenaar == 0 && eersteZonderAankomst(1) < 1) {
        tekst = QStringLiteral("Alle duiven van deze deelnemer hebben al een aankomsttijd: de getypte tijd is "
                               "niet opgeslagen.\n\n");
    } else {
        const QString tijd = d.textMatrix(r, duifkolom::Consttijd).trimmed().rightJustified(6, QLatin1Char('0'));
        tekst = QStringLiteral("Duif %1 heeft al een aankomsttijd (%2:%3:%4): %5.\n\n")
                    .arg(d.textMatrix(r, duifkolom::Get).trimmed(), tijd.left(2), tijd.mid(2, 2), tijd.mid(4, 2),
                         wat.isEmpty() ? QStringLiteral("de getypte tijd is niet opgeslagen") : wat);
    }
    dialogs().message(this, tekst + hoe, QStringLiteral("Aankomsttijd invoeren"), MsgIcon::Exclamation);
}

void Prijzen::duifcelGewijzigd(int row, int col)
{
    Grid &d = qor::prijzen().flexduif;
    const Globals &g = globals();
    const bool centrum = g.Rekenaar <= 0;
    if (!centrum && row != m_duifrij && row >= 1)
        setWindowTitle(g.wedvluchtnaam + QStringLiteral(".        Aantal duiven ingevoerd voor deze deelnemer: ")
                       + values::Str(d.rows() - 2));
    const bool zelfdeRij = row == m_duifrij;
    const int oud = m_duifkol;
    m_duifrij = row;
    int nieuw = col;
    if (!centrum && nieuw < duifkolom::Get)
        nieuw = duifkolom::Get;
    else if (centrum && nieuw < duifkolom::Band1)
        nieuw = duifkolom::Band1;
    if (row >= 1 && zelfdeRij && nieuw != oud) {
        // The control clock proposed is the second clock, when there is one:
        // a number he does not have would be refused for a value he never typed.
        if (centrum && nieuw == duifkolom::Klok2 && values::ValInt(d.textMatrix(row, duifkolom::Klok2)) == 0)
            d.setTextMatrix(row, duifkolom::Klok2, QString::number(std::clamp(klokken(), 1, 2)));
        if (nieuw == duifkolom::Klok && values::ValInt(d.textMatrix(row, duifkolom::Klok)) == 0
            && voorgesteldeKlok(qor::prijzen().flexklok) > 0)
            d.setTextMatrix(row, duifkolom::Klok, QString::number(voorgesteldeKlok(qor::prijzen().flexklok)));
    }
    // At a basketing centre the walk through a row skips the ring (it came
    // from the basketing): right from the bands to the day or the time, and
    // back from there to the bands. A cell clicked is the cell meant.
    if (centrum && zelfdeRij && oud >= 0 && !m_tabel[Duif]->doorKlik() && !m_zelfVerplaatst) {
        if (nieuw < oud && ((oud == m_stopcol && d.colHidden(duifkolom::Dag)) || oud == duifkolom::Dag))
            nieuw = duifkolom::Band1;
        else if (nieuw >= duifkolom::Jaar && nieuw < duifkolom::Dag && oud < duifkolom::Jaar)
            nieuw = d.colHidden(duifkolom::Dag) ? int(duifkolom::Consttijd) : int(duifkolom::Dag);
    }
    // The walk stops at the last column typed; a cell clicked past it (a
    // time worked out, the speed) is chosen as clicked and takes no key.
    if (geenTijdinvoer(nieuw) && !m_tabel[Duif]->doorKlik())
        nieuw = m_stopcol;
    m_duifkol = nieuw;
    // Where the user went himself, by a click or the arrows, he may correct a
    // stored arrival; a cell the program or the walk of Enter reached is not
    // his choice, and another row is no longer the one he was typing.
    const bool zelf = (m_tabel[Duif]->doorKlik() || m_pijl) && !m_zelfVerplaatst;
    m_gekozenRij = zelf ? row : -1;
    m_gekozenKol = zelf ? nieuw : -1;
    if (row != m_rijInHand)
        m_rijInHand = -1;
    if (nieuw != col && row >= 1)
        d.setCurrent(row, nieuw);
}

void Prijzen::duifBewerkt(int r, int c)
{
    Grid &d = qor::prijzen().flexduif;
    if (r < 1 || r >= d.rows())
        return;
    const QStringList voor = rijVoor(d, m_tabel[Duif], r, c);
    const Aankomststap stap = m_invoer->bewerkt(r, c, deelnemer(), race());
    if (stap.opgeslagen) {
        // Enter on a cell left as it was stores the row again: no change.
        if (rijAnders(d, r, voor))
            m_gewijzigd = m_bewerkt = true;
        prijzen_ingevoerd();
    }
    if (stap.ringrij >= 1) {
        m_tabel[Duif]->setEnabled(false);
        Grid &hok = qor::prijzen().Flexhok;
        hok.setCurrent(stap.ringrij, 0);
        m_tabel[Hok]->show();
        m_tabel[Hok]->scrollTo(m_tabel[Hok]->indexOf(stap.ringrij, 0));
        geefFocus(Hok);
        return;
    }
    if (stap.aangevuld) {
        // A ring found by its search number: on to the cell after it.
        d.setCurrent(r, stap.kolom);
        m_tabel[Duif]->editSoon(r, stap.kolom);
        return;
    }
    if (stap.gestopt) {
        // A check that stops the step ends the key in hand: the entry stays
        // for the user to correct, in its cell open again where the rule says so.
        const int kolom = stap.kolom >= 0 ? stap.kolom : c;
        if (stap.heropenen) {
            // The cell to correct (the clock of a time refused for want of
            // one) is where the cursor goes: the walk of the keys through a
            // row does not turn it aside.
            if (kolom != c) {
                const QScopedValueRollback zelf(m_zelfVerplaatst, true);
                d.setCurrent(r, kolom);
            }
            m_tabel[Duif]->terugInBewerking(r, kolom);
        } else {
            m_tabel[Duif]->weigeren();
            if (stap.kolom >= 0)
                d.setCurrent(r, stap.kolom);
        }
        return;
    }
    if (stap.kolom >= 0)
        d.setCurrent(r, stap.kolom);
    else if (c == duifkolom::Klok && globals().Rekenaar == 0)
        d.setCurrent(r, d.colHidden(duifkolom::Dag) ? int(duifkolom::Consttijd) : int(duifkolom::Dag));
    if (c == m_stopcol)
        volgendeRij(r);
}

void Prijzen::volgendeRij(int r)
{
    Grid &d = qor::prijzen().flexduif;
    if (globals().Rekenaar <= 0) {
        // The next time typed is that of the next pigeon still without an
        // arrival (from the top again after the last): the cursor stands on
        // the cell that takes it. It never lands on a pigeon clocked already,
        // whose arrival the next time would overwrite; with none left it
        // stays on this pigeon's band, where a key changes nothing.
        int volgende = eersteZonderAankomst(r + 1);
        if (volgende < 1)
            volgende = eersteZonderAankomst(1);
        m_rijInHand = m_gekozenRij = m_gekozenKol = -1;
        const QScopedValueRollback zelf(m_zelfVerplaatst, true);
        if (volgende >= 1)
            d.setCurrent(volgende, typkolom(volgende));
        else
            d.setCurrent(r, duifkolom::Band1);
        return;
    }
    if (r == d.rows() - 1) {
        QApplication::beep();
        const int get = int(values::ValInt(d.textMatrix(r, duifkolom::Get))) + 1;
        d.setRows(d.rows() + 1);
        const int nieuw = d.rows() - 1;
        d.setTextMatrix(nieuw, duifkolom::Get, QString::number(get));
        if (get > deelnemer().inleg)
            QApplication::beep();
        d.setTextMatrix(nieuw, duifkolom::Jaar, m_invoer->laatstejaar);
        for (int i = 1; i < nieuw; ++i) {
            if (values::ValInt(d.textMatrix(i, duifkolom::Get)) == get) {
                dialogs().message(this, QStringLiteral("Getekende: ") + QString::number(get)
                                            + QStringLiteral(" reeds ingevoerd!!"),
                                  QString(), MsgIcon::Critical);
                break;
            }
        }
        d.setCurrent(nieuw, duifkolom::Get);
    } else {
        d.setCurrent(r + 1, duifkolom::Get);
    }
}

void Prijzen::ringGekozen()
{
    Lichttabellen &t = qor::prijzen();
    kleur(Hok, false);
    const int d = t.flexduif.row();
    const int h = t.Flexhok.row();
    // A ring goes to the pigeon being typed, or to one the user went to
    // himself: never to a stored pigeon the cursor was only put on (the
    // next one after a correction), whose row the next Down would store
    // under that ring.
    if (d >= 1 && h >= 1 && geklokt(d) && d != m_rijInHand && d != m_gekozenRij) {
        t.flexduif.setEditable(true);
        geefFocus(Duif);
        aankomstBewaard(d, QStringLiteral("de gekozen ring is niet bij deze duif ingevuld"));
        return;
    }
    m_tabgedrukt = true;
    if (d >= 1 && h >= 1) {
        t.flexduif.setTextMatrix(d, duifkolom::Jaar, t.Flexhok.textMatrix(h, 1));
        t.flexduif.setTextMatrix(d, duifkolom::Ring, t.Flexhok.textMatrix(h, 2));
        m_invoer->laatstejaar = t.Flexhok.textMatrix(h, 1);
    }
    t.flexduif.setEditable(true);
    geefFocus(Duif);
}

void Prijzen::duivenVerwijderen()
{
    GridView *v = m_tabel[Duif];
    if (dialogs().message(this, QStringLiteral("Weet u zeker dat u deze duiven wilt verwijderen"),
                          QStringLiteral("Duiven verwijderen"), MsgIcon::Question, MsgButtons::YesNo,
                          MsgDefault::No)
        != MsgResult::Yes) {
        geefFocus(Duif);
        return;
    }
    QList<int> rijen = v->selectedRows();
    rijen.removeAll(0);
    Grid &d = qor::prijzen().flexduif;
    if (rijen.isEmpty() && d.row() >= 1)
        rijen << d.row();
    if (qor::duivenVerwijderen(d, shared().duif, rijen) > 0) {
        m_gewijzigd = m_bewerkt = true;
        // The rows below moved up: the cell the user chose and the row he
        // was typing now hold other pigeons.
        m_rijInHand = m_gekozenRij = m_gekozenKol = -1;
    }
    prijzen_ingevoerd();
    geefFocus(Duif);
}

// ---------------------------------------------------------------- the cycle

void Prijzen::volgendeDeelnemer()
{
    Globals &g = globals();
    Lichttabellen &t = qor::prijzen();
    Grid &p = t.flexpoul;
    // The line of the statement an earlier participant got goes: this one
    // says its own, or nothing when nothing is written.
    dialogs().uitkomstWissen();
    g.wedvluchtcode = g.bewaardecode;
    m_knop[KnopVolgendeDeelnemer]->setText(QStringLiteral("Volgende deelnemer"));
    m_knop[KnopKlaar]->setText(QStringLiteral("Klaar / OK"));

    // The participant whose arrivals the tables hold is finished, not the
    // row a click on the participants table has chosen since.
    const int r = deelnemerrij();
    const QString lidnr = r >= 1 ? p.textMatrix(r, 1).trimmed() : QString();
    const QString waar = lichtstaatpad(g.programmapad, g.wedvluchtcode, lidnr);
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(windowTitle());
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    if (g.inkorfcentrum > 0)
        setWindowTitle(g.wedvluchtnaam);
    const int kopieen = aantalKopieen(racedata().aantalkopieen);
    // The statement lists his pigeons as the store holds them, in the order
    // the user last sorted them.
    const Lichtstaatlid staat{lidnr, r >= 1 ? p.textMatrix(r, 0) : QString(),
                              r >= 1 && p.textMatrix(r, 2) == QLatin1String("A12"), m_sortcol, m_sortorder == 1};
    // One statement, written once; the copies go to the printer. A
    // participant only looked at keeps the statement he got: it is neither
    // written nor mailed again.
    const bool schrijven = r >= 1 && std::exchange(m_gewijzigd, false);
    const bool afgedrukt = schrijven && printlichtstaat(kopieen, waar, staat);
    if (schrijven && !afgedrukt)
        m_nietGeschreven.insert(lidnr);
    else if (afgedrukt)
        m_nietGeschreven.remove(lidnr);

    t.flexklok.setRows(1);
    t.Flexhok.setRows(1);
    m_tabel[Hok]->hide();
    t.flexduif.setRows(1);
    m_inHand = -1;
    m_bewerkt = false;
    if (r < 1)
        return;
    p.setCellChecked(r, 3, CellCheck::Checked);
    p.setRowData(r, QStringLiteral("klaar"));
    t.inlegtotaal += poulestatenKlaar(shared().vspoule, lidnr);
    // What his statement listed is marked in the race; one that did not get
    // out is marked as missing, so that also after a stop he is asked for
    // it. A participant only looked at keeps the mark he had.
    if (schrijven) {
        QString fout;
        const QString merk = afgedrukt ? aankomststaatKenmerk(shared().duif, shared().klok, lidnr)
                                       : QString::fromLatin1(kStaatMislukt);
        if (!aankomststaatMerken(shared().vspoule, lidnr, merk, &fout))
            opslagresultaat(false, QStringLiteral("Het afdrukmerk van de aankomststaat van lid ") + lidnr, fout);
    }

    // The cursor goes on to the next participant shown, so that Enter (or
    // his number typed) goes on with him, and never back to one finished.
    int volgende = r;
    for (int i = r + 1; i < p.rows(); ++i) {
        if (!p.rowHidden(i)) {
            volgende = i;
            break;
        }
    }
    {
        // Nobody is in hand now: the next participant is where Enter goes
        // on, and his clocks and pigeons load with that Enter.
        const QScopedValueRollback zelf(m_poulZelf, true);
        p.setCurrent(volgende, 1);
    }
    m_tabel[Poul]->scrollTo(m_tabel[Poul]->indexOf(volgende, 1));
    m_tabel[Duif]->setEnabled(false);
    const bool hadFocus = m_actief == m_tabel[Poul];
    geefFocus(Poul);
    if (hadFocus)
        deelnemerFocus();
    g.klokingelezen = 0;
    if (g.klasseringpubliceren == 1) {
        Klasseringpublicatie publicatie;
        publicatie.wedvluchtnaam = g.wedvluchtnaam;
        publicatie.losdatum = g.losdatum;
        publicatie.deelnemers = &p;
        QPointer<Prijzen> venster(this);
        publicatie.caption = [venster](const QString &tekst) {
            if (venster)
                venster->setWindowTitle(tekst);
        };
        klasseringPubliceren(klasseringaanroep(), publicatie);
    }
    // A statement that did not get out is never mailed (its failure was shown).
    if (m_check2->isChecked() && afgedrukt)
        lichtstaatMailen(waar, lidnr);
}

Klasseringaanroep Prijzen::klasseringaanroep()
{
    Klasseringaanroep a;
    a.org = m_combo1->currentText();
    // The box lists the organisations in the order of their rows.
    a.organisatie = racedata().organisatie(m_combo1->currentIndex() + 1);
    a.aanroeper = QStringLiteral("prijzen");
    QPointer<QProgressBar> balk = m_progress;
    a.voortgang = [balk](int maximum, int waarde) {
        if (balk) {
            balk->setRange(0, maximum);
            balk->setValue(waarde);
        }
    };
    QPointer<QCheckBox> kontrole = m_check1;
    a.extraKontrole = [kontrole](bool zichtbaar) {
        if (kontrole)
            kontrole->setVisible(zichtbaar);
    };
    return a;
}

void Prijzen::klasseringOpBeeldscherm()
{
    if (!klasseringTonen(this, klasseringaanroep()))
        msgbox(QStringLiteral("De klassering is in deze versie niet beschikbaar."), MsgIcon::Exclamation,
               QStringLiteral("Klassering op beeldscherm"));
}

void Prijzen::lichtstaatMailen(const QString &waar, const QString &lidnr)
{
    const Globals &g = globals();
    QString bijlage = waar;
    bijlage.replace(QStringLiteral("Lichten"), QStringLiteral("lichten"));
    setWindowTitle(bijlage);
    RecordStore &lid = shared().lid;
    if (!lid.isOpen())
        return;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(lidnr) != 0)
        return;
    const QString adres = lid.text(QStringLiteral("E-mail")).trimmed();
    // The account as every mail of the program takes it; the password comes
    // from the keyring, never from the settings file.
    const Mailinstellingen m = leesMailinstellingen();
    if (adres.size() <= 1 || m.account.size() <= 1)
        return;
    const QString onderwerp = lichtstaatonderwerp(g.wedvluchtnaam, g.losdatum);
    // verstuuremail names a failure to the user; nothing here counts the mail as sent.
    (void)verstuuremail(adres, m.afzender, onderwerp, lichtstaattekst(onderwerp), m.server, m.poort, m.account,
                        m.wachtwoord, waar, m.authorisatie, m.ssl, QStringLiteral(" "), QStringLiteral(" "));
}

void Prijzen::klaar()
{
    Globals &g = globals();
    if (qor::prijzen().flexduif.rows() >= 2)
        volgendeDeelnemer();
    if (!sluitenNaStaten())
        return;
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    backupVragen(this, m_schrijfmerk);
    sluiten();
    QorDialog::done(QDialog::Accepted);
}

void Prijzen::keyPressEvent(QKeyEvent *event)
{
    if (!enterGeslikt(event))
        QorDialog::keyPressEvent(event);
}

void Prijzen::reject()
{
    // Escape and the close box ask first. A time still being typed is not
    // stored by closing: "Nee" leaves it in its cell, "Ja" drops it.
    if (!m_gesloten) {
        if (!sluitenToestaan([this](bool celGetypt) { return sluitenBevestigd(this, celGetypt); }))
            return;
        if (!sluitenNaStaten())
            return;
        sluiten();
    }
    QorDialog::reject();
}

void Prijzen::sluiten()
{
    if (m_gesloten)
        return;
    m_gesloten = true;
    Globals &g = globals();
    schrijfGewijzigd(kloklichten, QStringLiteral("Kolom"), m_sortcol);
    schrijfGewijzigd(kloklichten, QStringLiteral("Sorteren"), m_sortorder);
    g.ECsysteem = m_combo->currentIndex();
    schrijfGewijzigd(instellingen, QStringLiteral("ECsysteem"), g.ECsysteem);
    schrijfGewijzigd(instellingen, QStringLiteral("Lichtstaat-mailen"), m_check2->isChecked() ? 1 : 0);
    wedvluchtbestandenSluiten();
    g.taakgesloten = -1;
    if (g.taak != 15) {
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
    }
    herstart();
}

void registreerlichtvenster()
{
    basketing::koppelingen().lichtstaatprinter = printlichtstaatvenster;
    taakvenster::registreer(2, [](const Taakvoorbereiding &v, QWidget *parent) {
        Prijzen venster(parent);
        venster.voorbereiden(v);
        // Maximized by exec() itself: a window shown before exec() is not
        // modal, and the main window's menus would stay open behind it.
        venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
        venster.exec();
    });
}

} // namespace qor
