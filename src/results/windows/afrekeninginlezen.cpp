/*
 * Reads a received settlement file into the prize-money ledger, lets the user edit, clear and
 * print that ledger, and ends in a restart of the program. The constructor loads the ledger and
 * records in m_geladen whether that worked. Typing, reading a file and removing paid rows change
 * the same m_ledger and then go through bewaren(). Choosing an organisation moves the cursor of
 * the shared race table, so it belongs before the reading. done() saves what is still unsaved,
 * resets the race in the globals, closes the dialog and then calls herstart().
 */
#include "results/windows/afrekeninginlezen.h"

#include "basketing/uitbetalen.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/mapkeuze.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakvenster.h"
#include "results/afrekeninglezen.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace qor {

namespace {

const QString kHerstarttekst = QStringLiteral(
    "Gegevens zijn gewijzigd en worden opgeslagen op de harde schijf.\n\nProgramma wordt automatisch opnieuw opgestart.");


} // namespace

Afrekening::Afrekening(QWidget *parent) : QorDialog(QStringLiteral("afrekening"), parent)
{
    setWindowTitle(QStringLiteral("Electronische afrekeningen inlezen"));

    // Row r of this copy stands for row r of racedata().werk: rijGekozen() uses the clicked row
    // number directly in the shared table. Sorting the copy or leaving rows out would select the
    // wrong organisation.
    m_duplo.copyFrom(racedata().werk);
    // The race's organisations to choose from: what is typed there would be
    // stored nowhere, so the list takes no typing.
    m_duplo.setEditable(false);
    m_duplo.setColWidth(0, 2000);
    m_duplo.setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_duplo.setColWidth(1, 800);
    // The second bound keeps the loop inside a narrower table: with 5 columns it stops after
    // column 4 instead of 7.
    for (int c = 2; c <= 7 && c < m_duplo.cols(); ++c) {
        m_duplo.setColWidth(c, 1200);
        m_duplo.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_duploView = new GridView(this);
    m_duploView->setObjectName(QStringLiteral("duplo"));
    m_duploView->setMinimumHeight(200);
    m_duploView->setGrid(&m_duplo);
    m_duploView->setRowSelection(true);
    // Every organisation's name and amounts are read whole: the window makes
    // room for them.
    m_duploView->setColumnsWhole(true);
    connect(m_duploView, &GridView::rowClicked, this, [this](int r, int) { rijGekozen(r); });

    m_keuze = new MapKeuze(this, QStringLiteral("..."));
    m_keuze->bestanden()->setMinimumWidth(319);
    m_keuze->setPatronen({QStringLiteral("*.txt")});
    m_keuze->setMap(paths::join(globals().programmapad, QStringLiteral("\\transmit\\")));

    // A damaged ledger must not be saved over: whatever it still holds may
    // be money not yet paid.
    m_geladen = uitbetalen::laden(m_ledger);
    // The window still opens after this message. With m_geladen false the ledger takes no typing
    // and shows no row menu, inlezen() skips the reading, and done() closes without saving.
    if (!m_geladen)
        msgbox(QStringLiteral("Het bestand ") + uitbetalen::bestand()
                   + QStringLiteral(" kan niet worden gelezen. Het wordt niet overschreven; "
                                    "eerst het probleem verhelpen!"),
               MsgIcon::Critical, QStringLiteral("Inlezen digitale afrekening!"));
    // Width and alignment per ledger column, in column order. The vertical centring is added in
    // the loop below.
    static const struct {
        int breedte;
        Qt::Alignment uitlijning;
    } kolommen[uitbetalen::Kolommen] = {
        {1700, Qt::AlignRight}, {2000, Qt::AlignLeft},  {2200, Qt::AlignLeft}, {2000, Qt::AlignLeft},
        {1400, Qt::AlignRight}, {1500, Qt::AlignRight}, {0, Qt::AlignRight},
    };
    for (int c = 0; c < uitbetalen::Kolommen; ++c) {
        // A width of 0 means that none is set, so that column keeps the width it had after
        // loading.
        if (kolommen[c].breedte > 0)
            m_ledger.setColWidth(c, kolommen[c].breedte);
        m_ledger.setColAlignment(c, int(kolommen[c].uitlijning | Qt::AlignVCenter));
    }
    m_ledger.setEditable(m_geladen);
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("Flexafrekening"));
    m_view->setMinimumHeight(300);
    m_view->setGrid(&m_ledger);
    QFont klein = m_view->font();
    klein.setPointSize(8);
    m_view->setFont(klein);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *invoegen = new QAction(QStringLiteral("Rij invoegen"), this);
    invoegen->setObjectName(QStringLiteral("rij_invoegen_afr"));
    auto *verwijderen = new QAction(QStringLiteral("Rij verwijderen"), this);
    verwijderen->setObjectName(QStringLiteral("Rij_verwijderen_afr"));
    // What is typed in the ledger (prize money, a row added or removed) is
    // stored as it is confirmed: a stop loses none of it.
    connect(invoegen, &QAction::triggered, this, [this] {
        // Raising the row count adds the new row at the bottom of the ledger, wherever the cursor
        // stands.
        m_ledger.setRows(m_ledger.rows() + 1);
        (void)bewaren();
    });
    connect(verwijderen, &QAction::triggered, this, [this] {
        // Row 0 holds the headings and cannot be removed. In a ledger of 5 rows only the rows 1 to
        // 4 pass this test.
        if (const int r = m_ledger.row(); r >= 1 && r < m_ledger.rows()) {
            m_ledger.removeItem(r);
            (void)bewaren();
        }
    });
    connect(m_view, &GridView::cellEdited, this, [this] {
        if (m_geladen)
            (void)bewaren();
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this, invoegen, verwijderen](const QPoint &p) {
        // The two row actions do not test m_geladen themselves before they change the ledger. They
        // are offered only in this menu, so holding it back keeps them from an unread ledger.
        if (!m_geladen)
            return;
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("popmnu"));
        // The menu deletes itself on closing. The two actions belong to the window, not to the
        // menu, so they survive it and serve the next menu too.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(invoegen);
        menu->addAction(verwijderen);
        // A scroll area reports this position relative to its viewport, so the viewport has to do
        // the mapping to the screen.
        menu->popup(m_view->viewport()->mapToGlobal(p));
    });

    auto *knoppen = new QHBoxLayout;
    // Makes one button of the bottom row. The rectangle only gives a starting size, because the
    // layout places the button; the minimum height keeps it from being squeezed.
    const auto knopErbij = [this, knoppen](const char *naam, const QString &tekst) {
        QPushButton *b = knop(this, naam, tekst, QRect(0, 0, 240, 32));
        b->setMinimumHeight(32);
        knoppen->addWidget(b);
        return b;
    };
    connect(knopErbij("Command3", QStringLiteral("Start inlezen")), &QPushButton::clicked, this, &Afrekening::inlezen);
    connect(knopErbij("Command1", QStringLiteral("Uitbetaald verwijderen")), &QPushButton::clicked, this,
            &Afrekening::betaaldVerwijderen);
    connect(knopErbij("Command4", QStringLiteral("Tabel printen")), &QPushButton::clicked, this, &Afrekening::printen);
    connect(knopErbij("Command2", QStringLiteral("Klaar / OK")), &QPushButton::clicked, this,
            [this] { done(QDialog::Accepted); });
    // The ledger is stored when the window closes, once something changed it.
    bewaartBijSluiten();
    werkVolgen(&m_ledger);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::StyledPanel);

    // The organisations beside the folder and its files, the ledger below
    // over the window's width.
    auto *map = new QHBoxLayout;
    map->addWidget(m_keuze->mapVeld(), 1);
    map->addWidget(m_keuze->bladeren());
    auto *rechts = new QVBoxLayout;
    rechts->addLayout(map);
    rechts->addWidget(m_keuze->bestanden(), 1);
    auto *boven = new QHBoxLayout;
    boven->addWidget(m_duploView, 2);
    boven->addLayout(rechts, 1);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven);
    hoofd->addWidget(m_view, 1);
    hoofd->addLayout(knoppen);
    hoofd->addWidget(m_status);
    posities_bewaren();
}

// Makes the clicked organisation the current one for the whole program by moving the cursor of the
// shared race table. inlezen() later asks racedata() for the organisation without naming a row.
void Afrekening::rijGekozen(int rij)
{
    RaceData &rd = racedata();
    // A click on the heading row, or on a row the shared table does not have, changes nothing.
    if (rij < 1 || rij >= rd.werk.rows())
        return;
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    rd.werk.setCurrent(rij, 0);
    setWindowTitle(QStringLiteral("Bezig met wedvlucht: ") + g.wedvluchtnaam + QStringLiteral(", niveau: ")
                   + rd.organisatie(rij).trimmed());
}

// The one way the ledger goes to disk. An unread ledger is reported as a failed save and the file
// is left untouched; otherwise the result of the write is reported and returned, so callers can
// stop on false.
bool Afrekening::bewaren()
{
    if (!m_geladen)
        return opslagresultaat(false, uitbetalen::bestand(),
                               QStringLiteral("het bestand kon bij het openen niet worden gelezen"));
    return opslagresultaat(uitbetalen::bewaren(m_ledger), uitbetalen::bestand());
}

// Reads the chosen file into the ledger in memory, logs the reading, shows the log and then saves.
// Without a chosen file, or with one that cannot be read, the user gets a message and no log line
// is written.
void Afrekening::inlezen()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const QString organisatie = racedata().organisatie().trimmed();
    const QString bestand = m_keuze->gekozenBestand();
    if (bestand.isEmpty()) {
        msgbox(QStringLiteral("Er is geen bestand gekozen!"), MsgIcon::Exclamation,
               QStringLiteral("Probleem met station ") + m_keuze->map().toUpper());
    } else if (m_geladen) {
        m_status->setText(QStringLiteral("S.v.p. even wachten bezig met inlezen!"));
        // This changes the ledger in memory only; the bewaren() further down puts the new rows on
        // disk.
        const afrekening::Leesverslag verslag =
            afrekening::inlezen(m_ledger, bestand, shared().lid, g.wedvluchtnaam, organisatie);
        if (!verslag.gelezen) {
            m_status->clear();
            msgbox(QStringLiteral("Het bestand ") + bestand + QStringLiteral(" kan niet worden gelezen."),
                   MsgIcon::Critical, QStringLiteral("Inlezen digitale afrekening!"));
        } else {
            // A log that cannot be written is reported but does not stop the reading: the rows are
            // already in the ledger and still have to be saved.
            QString fout;
            (void)opslagresultaat(afrekening::loggen(Clock::currentDateTime(), g.wedvluchtcode, organisatie, bestand,
                                                     &fout),
                                  afrekening::logpad(), fout);
            m_status->setText(QStringLiteral("Bestand inlezen is klaar!"));
            msgbox(QStringLiteral("Bestand inlezen is klaar!"), MsgIcon::None,
                   QStringLiteral("Inlezen digitale afrekening!"));
            (void)tekstviewer::tonen(this, afrekening::logpad(), QStringLiteral("Inlezen digitale afrekening!"));
        }
    }
    // A failed save ends here, before the race codes are cleared and before a restart is
    // announced.
    if (!bewaren())
        return;
    // The same three fields are reset in done(), so a change to this reset belongs in both places.
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    msgbox(kHerstarttekst, MsgIcon::Information, QStringLiteral("programma sluiten"));
}

void Afrekening::betaaldVerwijderen()
{
    // bewaren names a failed save; the ledger stays in the window either way.
    if (!m_geladen) {
        (void)bewaren();
        // Leaving here keeps the removal of paid rows away from a ledger that was not read.
        return;
    }
    (void)afrekening::betaaldVerwijderen(m_ledger);
    (void)bewaren();
}

// Prints the ledger as it stands in the window. The path of the .grd file serves as the name of
// the print job, for choosing the destination and for reporting the result; when the destination
// is refused nothing is printed.
void Afrekening::printen()
{
    const QString document = paths::join(globals().programmapad, QStringLiteral("\\Uitbetalen.grd"));
    printer().setDocumentName(document);
    if (!afdrukbestemming(this, document))
        return;
    (void)afdrukresultaat(printGridOut(m_ledger, document, QString(), 1000, false), document);
}

// Ends the window for every result code. Returning before QorDialog::done() is what keeps it open
// after a failed save, so the save has to stay ahead of the reset of the globals.
void Afrekening::done(int r)
{
    // The ledger is saved whichever way the window closes (when it changed); when it cannot
    // be saved the window stays open, so nothing typed is lost by the restart.
    // A ledger that could not be read is left as it is.
    if (m_geladen && heeftOnbewaardWerk()) {
        if (!bewaren())
            return;
        werkBewaard();
    }
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    // The dialog is closed first and the restart comes last, when the ledger is saved and the race
    // codes are empty.
    QorDialog::done(r);
    herstart();
}

void registreerAfrekening()
{
    taakvenster::registreer(17, [](const Taakvoorbereiding &v, QWidget *parent) {
        // A new window is built each time the task is opened, so the ledger is read again from its
        // file and m_geladen is decided anew.
        Afrekening venster(parent);
        taakvenster::tonen(venster, v);
    });
}

} // namespace qor
