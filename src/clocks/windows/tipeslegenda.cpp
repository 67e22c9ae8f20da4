/*
 * Edits the poule legend in a grid, keeps it in a file in the program folder, prints it and sends
 * it to a Tipes or Tauris clock. Changes are written by bewaren, which runs when the table loses
 * the focus, on cancelling the window, and before printing or sending. Sending reads the file back
 * instead of using the grid, so saving has to come first. During sending m_bezig keeps the window
 * open, and Escape only raises m_afbreken, which the connection polls.
 */
#include "clocks/windows/tipeslegenda.h"

#include "clocks/legenda.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/windows/knop.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {
const QString kDocument = QStringLiteral("Poule-legenda Tipes systeem");
}

void openTipesLegenda(QWidget *parent)
{
    TipesLegenda venster(parent);
    venster.exec();
}

// Looked up afresh at each call, so a file first written while the window is open is found the
// next time.
QString TipesLegenda::bestand()
{
    return paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\tipes-legenda.grd")));
}

TipesLegenda::TipesLegenda(QWidget *parent)
    : QorDialog(QStringLiteral("Tipes_legenda"), parent), m_tabel(std::make_unique<Grid>())
{
    setWindowTitle(QStringLiteral("Poulelegenda EC systemen invoeren / naar terminal zenden "));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const Globals &g = globals();

    Grid &t = *m_tabel;
    // A damaged file leaves the empty legend, and is kept.
    gridLaden(t, bestand(), GridSave::WithLayout, QStringLiteral("De poule-legenda"));
    // Applied after loading, so a legend from disk and an empty one get the same layout.
    legenda::opmaken(t);
    t.setEditable(true);
    t.setCurrent(1, 1);
    auto *kop = new QLabel(QStringLiteral("Maximaal 4 letters per poulebenaming invoeren!!"), this);
    kop->setObjectName(QStringLiteral("Label1"));
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("flexlegenda"));
    m_view->setGrid(&t);
    m_view->setRowSelection(true);
    m_view->setSortOnHeaderClick(false);

    m_systeem = new QComboBox(this);
    m_systeem->setObjectName(QStringLiteral("Combo"));
    // The item data count from 1 while the list index counts from 0: Tipes has index 4 and data 5.
    // The rest of the window goes by the index or the text.
    int data = 1;
    for (const char *s : {"Atis", "Bricon", "Mega", "Tauris", "Tipes", "Unikon"})
        m_systeem->addItem(QString::fromLatin1(s), data++);
    auto *poortlabel = new QLabel(QStringLiteral("Nummer communicatie-poort:"), this);
    m_poort = new QLineEdit(QString::number(g.tipespoort), this);
    m_poort->setObjectName(QStringLiteral("Text1"));
    m_poort->setMaximumWidth(60);
    m_via = new QGroupBox(QStringLiteral(" [  Communicatie via  ]"), this);
    m_via->setObjectName(QStringLiteral("Frame3"));
    auto *viaRij = new QVBoxLayout(m_via);
    m_antenne = new QRadioButton(QStringLiteral("Inkorfantenne"), m_via);
    m_antenne->setObjectName(QStringLiteral("Option5"));
    m_adapter = new QRadioButton(QStringLiteral("Inleesadapter"), m_via);
    m_adapter->setObjectName(QStringLiteral("Option6"));
    m_antenne->setChecked(true);
    viaRij->addWidget(m_antenne);
    viaRij->addWidget(m_adapter);
    m_zend = knop(this, "Command4", QStringLiteral("Zenden"));
    m_print = knop(this, "Command3", QStringLiteral("Afdrukken"));
    m_klaar = knop(this, "Command1", QStringLiteral("Klaar / OK"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));

    auto *rechts = new QVBoxLayout;
    rechts->addWidget(m_systeem);
    auto *poortRij = new QHBoxLayout;
    poortRij->addWidget(poortlabel);
    poortRij->addWidget(m_poort);
    rechts->addLayout(poortRij);
    rechts->addWidget(m_via);
    for (QPushButton *b : {m_zend, m_print, m_klaar})
        rechts->addWidget(b);
    rechts->addStretch(1);
    auto *links = new QVBoxLayout;
    links->addWidget(kop);
    links->addWidget(m_view, 1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 4);
    boven->addLayout(rechts, 1);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 1);
    hoofd->addWidget(m_status);
    resize(1000, 600);

    m_view->installEventFilter(this);
    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        // Limited before narrowing to 16 bits: 40000 becomes 32767, where a bare conversion would
        // give -25536. Each change of the text goes straight into the shared setting.
        globals().tipespoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    connect(m_adapter, &QRadioButton::clicked, this, [] {
        msgbox(QStringLiteral("Poule legende zenden met inleesadapter.\r\n\r\nEerst op <Zenden> klikken.\r\n\r\n"
                              "Dan pas klok aansluiten!"),
               MsgIcon::Information, QStringLiteral("Poule legende zenden"));
    });
    connect(m_systeem, &QComboBox::activated, this, [this](int) { systeemKiezen(true); });
    connect(m_zend, &QPushButton::clicked, this, &TipesLegenda::zenden);
    connect(m_print, &QPushButton::clicked, this, &TipesLegenda::afdrukken);
    connect(m_klaar, &QPushButton::clicked, this, &TipesLegenda::accept);

    // A system number outside the list leaves the first entry chosen. Setting the index from code
    // does not send activated, so systeemKiezen is called separately below.
    if (g.ECsysteem >= 0 && g.ECsysteem < m_systeem->count())
        m_systeem->setCurrentIndex(int(g.ECsysteem));
    systeemKiezen(true);
    posities_bewaren();
    // A legend line confirmed is stored at once (and again as the table is
    // left), and written only when it changed.
    bewaartDirect([this] {
        // bewaren returns nothing, but only a successful save clears the unsaved mark, so asking
        // for that mark afterwards tells whether it worked.
        bewaren();
        return !heeftOnbewaardWerk();
    });
    werkVolgen(m_view);
}

// The view is a child widget and is destroyed by the base class, after m_tabel has already gone.
// It must let go of the grid here, or it would hold a pointer to a deleted table.
TipesLegenda::~TipesLegenda()
{
    m_view->removeEventFilter(this);
    m_view->setGrid(nullptr);
}

bool TipesLegenda::eventFilter(QObject *o, QEvent *e)
{
    // What was typed is kept as soon as the table is left.
    if (o == m_view && e->type() == QEvent::FocusOut)
        bewaren();
    return QorDialog::eventFilter(o, e);
}

// While sending, the window must not close, as zenden still uses the port and this object. The
// request is only noted, and zenden ends by itself once the connection sees it.
void TipesLegenda::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    bewaren();
    QorDialog::reject();
}

// Writes only when something changed. An existing file is overwritten under the name it was found
// by; otherwise the standard path is used. After a failure the work stays marked as unsaved, so
// the next call tries again.
void TipesLegenda::bewaren()
{
    if (!heeftOnbewaardWerk())
        return;
    const QString pad = paths::join(globals().programmapad, QStringLiteral("\\tipes-legenda.grd"));
    if (m_tabel->saveGrid(QFileInfo::exists(bestand()) ? bestand() : pad, GridSave::WithLayout))
        werkBewaard();
    else
        m_status->setText(QStringLiteral("De poule-legenda kon niet worden opgeslagen in ") + QDir::toNativeSeparators(pad)
                          + QLatin1Char(' ') + nietGelezen(*m_tabel));
}

// The text is also the test: an empty result means that no objection applies. Bricon is not
// covered here, so both callers check it themselves.
QString TipesLegenda::geenLegenda() const
{
    const QString s = m_systeem->currentText();
    if (s == QLatin1String("Atis"))
        return QStringLiteral("Sorry, Atis heeft geen poule-legenda!!");
    if (s == QLatin1String("Mega"))
        return QStringLiteral("Sorry, Megasys heeft geen poule-legenda!!");
    if (s == QLatin1String("Unikon"))
        return QStringLiteral("Sorry, Unikon heeft geen poule-legenda!!");
    return {};
}

// The choice between antenna and adapter applies to Tipes only. The buttons are set before melden
// is tested, so they are right without a message too.
void TipesLegenda::systeemKiezen(bool melden)
{
    const QString s = m_systeem->currentText();
    const bool tipes = s == QLatin1String("Tipes");
    for (QWidget *w : std::initializer_list<QWidget *>{m_via, m_antenne, m_adapter})
        w->setEnabled(tipes);
    if (!melden)
        return;
    if (const QString m = geenLegenda(); !m.isEmpty())
        msgbox(m, MsgIcon::Exclamation);
    else if (s == QLatin1String("Bricon"))
        msgbox(QStringLiteral("Sorry, Bricon moet nog worden geprogrammeerd"), MsgIcon::Exclamation);
}

void TipesLegenda::zenden()
{
    if (m_bezig)
        return;
    // Brings the file up to date, because that is what gets loaded further on.
    bewaren();
    const QString s = m_systeem->currentText();
    if (const QString m = geenLegenda(); !m.isEmpty()) {
        msgbox(m, MsgIcon::Exclamation);
        return;
    }
    if (s == QLatin1String("Bricon")) {
        msgbox(QStringLiteral("Bricon moet nog worden geprogrammeerd"), MsgIcon::Exclamation);
        return;
    }
    const bool tipes = s == QLatin1String("Tipes");
    // Past this point the system is either Tipes or Tauris, which the choices below rely on.
    if (!tipes && s != QLatin1String("Tauris"))
        return;
    // The adapter button may still be checked from an earlier Tipes choice, so it counts only when
    // Tipes is selected.
    const bool adapter = tipes && m_adapter->isChecked();
    // Not asked with the adapter, where the clock is connected only after pressing the send
    // button.
    if (tipes && !adapter
        && msgbox(QStringLiteral("Kies op het bedieningsapparaat de optie <PC verbinding maken>"), MsgIcon::None,
                  QStringLiteral("Koppeltabel inlezen"), MsgButtons::OkCancel)
               != MsgResult::Ok) {
        m_status->setText(QStringLiteral("Verzenden legenda is geannuleerd!"));
        return;
    }
    if (!tipes
        && msgbox(QStringLiteral("Kies op het bedieningsapparaat de optie < 3=verb->PC >"), MsgIcon::None,
                  QStringLiteral("Poule-legenda verzenden"), MsgButtons::OkCancel)
               != MsgResult::Ok) {
        m_status->setText(QStringLiteral("Verzenden van poule-legenda is geannuleerd!"));
        return;
    }
    // What is sent is the saved legend.
    Grid opgeslagen;
    if (!QFileInfo::exists(bestand()) || !opgeslagen.loadGrid(bestand(), GridSave::WithLayout)) {
        msgbox(QStringLiteral("Er is nog geen poule-legenda ingevoerd"), MsgIcon::Exclamation,
               QStringLiteral("Koppeltabel zenden"));
        return;
    }
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    inVenster(v);
    v.afbreken = [this] { return m_afbreken; };
    // Reset before starting, or a stop left from an earlier sending would end this one at once.
    m_afbreken = false;
    m_bezig = true;
    // The controls are off until the exchange ends, so the system, port and table cannot change
    // meanwhile. Escape still works, through reject.
    for (QWidget *w : std::initializer_list<QWidget *>{m_zend, m_print, m_klaar, m_systeem, m_poort, m_view})
        w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Statustekst status = [this](const QString &t) { m_status->setText(t); };
    QList<int> geweigerd;
    // Tipes takes the port from the input field, Tauris its own from the settings. Only the Tipes
    // call fills geweigerd, so for Tauris the outcome alone decides.
    const Uitkomst u = tipes ? tipeslegendaZenden(v, int(values::ValInt(m_poort->text())), adapter, opgeslagen, status,
                                                   &geweigerd)
                             : taurislegendaZenden(v, globals().taurispoort, opgeslagen, status);
    QApplication::restoreOverrideCursor();
    for (QWidget *w : std::initializer_list<QWidget *>{m_zend, m_print, m_klaar, m_systeem, m_poort, m_view})
        w->setEnabled(true);
    m_bezig = false;
    // One message when it did not all arrive: what the clock did not take.
    QString mislukt;
    // Refused levels go before the general outcome, as they say more: levels 3 and 7 give "niveau
    // 3, 7".
    if (!geweigerd.isEmpty()) {
        QStringList niveaus;
        for (int n : geweigerd)
            niveaus << QString::number(n);
        m_status->setText(QStringLiteral("De poule-legenda is niet geheel verzonden."));
        mislukt = QStringLiteral("De klok nam de poule-legenda van niveau ") + niveaus.join(QStringLiteral(", "))
            + QStringLiteral(" niet aan.");
    } else if (u != Uitkomst::Ok) {
        m_status->setText(QStringLiteral("De poule-legenda is niet verzonden."));
        // After a stop by the user the text stays empty, but the outcome passed on below is still
        // not a success, because u is not Ok.
        mislukt = m_afbreken ? QString() : QStringLiteral("De poule-legenda is niet verzonden.");
    }
    (void)v.opdrachtKlaar(mislukt.isEmpty() && u == Uitkomst::Ok,
                          {mislukt, QStringLiteral("Poule-legenda verzenden"), Melding::Icoon::Kritiek});
}

// Prints the grid in memory, not the file, so a failed save does not keep recent changes off the
// paper. Without a chosen destination nothing is printed.
void TipesLegenda::afdrukken()
{
    bewaren();
    if (!afdrukbestemming(this, kDocument))
        return;
    (void)afdrukresultaat(printGridOut(*m_tabel, kDocument, kDocument), kDocument);
}

} // namespace qor::clocks
