#include "members/windows/contributie.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "core/windows/printerinstellen.h"
#include "members/contributie.h"
#include "members/windows/memberwindows.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/uitkomst.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include "core/recordstore.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

namespace qor::members {

using namespace contributie;

namespace {

// Invoices start this far from the top of a fresh page (twips).
constexpr double kBovenrand = 720;
// An invoice that ends below this leaves the page for the printer.
constexpr double kPaginaVol = 13000;
constexpr double kLinkerrand = 1000;

QString jaartotaalBeschadigd()
{
    return QStringLiteral("Het bestand met de jaartotalen is beschadigd en kan niet worden gelezen:\n")
        + jaartotaalbestand();
}

} // namespace

FContributie::FContributie(Grid *ledentabel, RecordStore *ver, QWidget *parent)
    : QorDialog(QStringLiteral("FContributie"), parent)
    , m_leden(ledentabel)
    , m_ver(ver)
{
    setWindowTitle(QStringLiteral("Contributie etc."));
    resize(598, 357);
    auto *label2 = new QLabel(QStringLiteral("Hier NPO-lidnummer invoeren"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(10, 10, 186, 22);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(199, 10, 100, 22);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // Club and member name, or the word that a number is no member's: on
    // two lines where one is too short, never cut.
    m_label1->setWordWrap(true);
    m_label1->setGeometry(305, 2, 285, 38);
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VScontributie"));
    m_view->setGeometry(10, 40, 578, 240);
    m_view->setGrid(&m_tarief);
    // Every amount is seen before it is printed: the rows share the table's
    // room, and the columns give up what their texts leave (a line label,
    // a description and each heading stay whole), whatever the screen and
    // its scaling make of it.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_text2 = new QLabel(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setGeometry(10, 285, 578, 20);
    m_text2->hide();
    auto *factuur = knop(this, "Command2", QStringLiteral("Factuur printen "), {10, 310, 180, 36});
    auto *overzicht = knop(this, "Command3", QStringLiteral("Totaal-overzicht"), {205, 310, 180, 36});
    auto *klaarKnop = knop(this, "Command1", QStringLiteral("Klaar / OK"), {400, 310, 188, 36});
    posities_bewaren();

    // The X marks and the totals are the window's own: Enter goes from a
    // count on to its price, and from a description on to the next count.
    m_view->setGeenInvoer([](int r, int c) {
        return c == Maal || c == Totaal || (r == kTotaalRij && (c == Aantal || c == Bedrag));
    });
    connect(m_text1, &QLineEdit::textChanged, this, &FContributie::lidZoeken);
    // A refused count goes back to what it was: the screen shows what is
    // billed.
    m_view->setWeigeringTerugzetten(true);
    connect(m_view, &GridView::cellEdited, this, [this](int r, int c) {
        if (c == Aantal && r >= 1 && r <= kRegels) {
            // A count is a whole number of items: "1,5" or "-2" would be
            // billed as some other count, or as money paid back.
            const std::optional<int> aantal = aantalGelezen(m_tarief.textMatrix(r, c));
            if (!aantal) {
                msgbox(QStringLiteral("\"") + m_tarief.textMatrix(r, c).trimmed()
                           + QStringLiteral("\" is geen aantal. Het aantal is een heel getal van 0 of meer, "
                                            "bijvoorbeeld 2."),
                       MsgIcon::Exclamation, windowTitle());
                m_view->terugInBewerking(r, c);
                return;
            }
            m_tarief.setTextMatrix(r, c, QString::number(*aantal));
        }
        regelBerekenen(m_tarief, r);
        // A price or a description is the tariff of every later invoice, and
        // a count is confirmed work for the member typed: each is stored as
        // it is confirmed, so that a stop loses none of it.
        tariefOpslaan();
        werkBijwerken();
    });
    connect(factuur, &QPushButton::clicked, this, &FContributie::factuurPrinten);
    connect(overzicht, &QPushButton::clicked, this, &FContributie::totaalOverzicht);
    connect(klaarKnop, &QPushButton::clicked, this, &FContributie::klaar);

    // Invoices booked and still waiting for the printer when the program
    // stopped go out first, so the page a stop cut off is not lost.
    m_wachtregels = wachtrijLaden();
    if (!m_wachtregels.isEmpty()) {
        const QStringList leden = wachtrijLeden(m_wachtregels);
        if (wachtrijAfdrukken())
            msgbox(QStringLiteral("Er stonden nog facturen in de printer wachtrij (lidnummer %1). Ze zijn nu "
                                  "afgedrukt; in de jaartotalen waren ze al geboekt.")
                       .arg(leden.join(QStringLiteral(", "))),
                   MsgIcon::Information, windowTitle());
    }

    const QString open = tariefLaden(m_tarief);
    if (!open.isEmpty()) {
        // Counts confirmed for a member and not invoiced before the program
        // stopped: they are back, with the member they were typed for.
        m_text1->setText(open);
        msgbox(QStringLiteral("De aantallen die voor lidnummer %1 waren ingevoerd zijn nog niet gefactureerd.\n\n"
                              "Ze staan weer in de tabel: maak de factuur, of zet ze op 0.")
                   .arg(open),
               MsgIcon::Information, windowTitle());
    } else if (!m_leden || m_leden->row() < 1 || m_leden->rowHidden(m_leden->row())) {
        // A row the club filter hides is no member the user chose.
        msgbox(QStringLiteral("Er is nog geen lid geselecteerd!!"), MsgIcon::Critical, QStringLiteral("Lid selecteren"));
    } else {
        m_text1->setText(m_leden->textMatrix(m_leden->row(), 1).trimmed());
    }
    m_geladen = true;
    werkBijwerken();
}

void FContributie::tariefOpslaan()
{
    // The counts are kept with the number they were typed for.
    openLidZetten(m_tarief, tellingenIngevuld(m_tarief) ? m_text1->text() : QString());
    m_tariefOnbewaard = !opslagresultaat(m_tarief.saveGrid(tariefbestand(), GridSave::WithLayout),
                                         QStringLiteral("Het contributietarief (") + tariefbestand() + QLatin1Char(')'));
}

void FContributie::werkBijwerken()
{
    // Confirmed counts are stored with their member and come back at the
    // next opening: closing drops none of them. Only a tariff that could
    // not be stored is work that Escape and the close box ask about.
    if (m_tariefOnbewaard)
        werkGewijzigd();
    else
        werkBewaard();
}

QString FContributie::kop() const
{
    return m_label1->text();
}

void FContributie::lidZoeken(const QString &nummer)
{
    m_label1->clear();
    m_lidRij = -1;
    if (!m_leden)
        return;
    // Only a member of the member table is invoiced: a number that is no
    // member's leaves none, and says so, so that no one else is billed.
    const QString gezocht = nummer.trimmed();
    const int r = gezocht.isEmpty() ? -1 : m_leden->findRow(gezocht, 1);
    if (r < 1) {
        if (!gezocht.isEmpty())
            m_label1->setText(QStringLiteral("Lidnummer ") + gezocht + QStringLiteral(" is niet in het ledenbestand"));
        return;
    }
    m_lidRij = r;
    m_leden->setCurrent(r, m_leden->col());
    if (m_geladen && tellingenIngevuld(m_tarief))
        tariefOpslaan();   // the counts now wait for this member
    QString club;
    if (m_ver && m_ver->isOpen()) {
        m_ver->setIndex(verveld("Vernr"));
        if (m_ver->seek(gezocht.left(4)) == 0)
            club = m_ver->text(QStringLiteral("Naam-vereniging")).trimmed();
    }
    m_label1->setText(club + QStringLiteral(" - ") + m_leden->textMatrix(r, 2).trimmed());
}

void FContributie::factuurPrinten()
{
    QString lidnr, naam;
    const bool geteld = tellingenIngevuld(m_tarief);
    if ((geteld || totaalCenten(m_tarief) > 0) && (!m_leden || m_lidRij < 1 || m_lidRij >= m_leden->rows())) {
        // The counts stay, for the member the user types next.
        const QString getypt = m_text1->text().trimmed();
        msgbox(getypt.isEmpty() ? QStringLiteral("Er is nog geen lid geselecteerd!!\n\nEr is geen factuur gemaakt.")
                                : QStringLiteral("Lidnummer ") + getypt
                                      + QStringLiteral(" is niet in het ledenbestand.\n\nEr is geen factuur gemaakt: "
                                                       "typ het NPO-lidnummer van een lid."),
               MsgIcon::Exclamation, windowTitle());
        return;
    }
    if (geteld && totaalCenten(m_tarief) <= 0) {
        // Nothing to pay: no invoice, and the counts go, as for any invoice.
        msgbox(QStringLiteral("Het totaal van de factuur is %1: er is niets te betalen.\n\n"
                              "Er is geen factuur gemaakt; de aantallen staan weer op 0.")
                   .arg(eurotekst(totaalCenten(m_tarief))),
               MsgIcon::Exclamation, windowTitle());
    }
    if (totaalCenten(m_tarief) > 0) {
        lidnr = m_leden->textMatrix(m_lidRij, 1).trimmed();
        naam = m_leden->textMatrix(m_lidRij, 2).trimmed();
        // The invoice is booked in the year totals: a damaged file stops it
        // before anything is printed, and is never saved over.
        Grid jaar;
        if (!jaartotaalLaden(jaar)) {
            msgbox(jaartotaalBeschadigd() + QStringLiteral("\n\nDe factuur wordt niet gemaakt."), MsgIcon::Critical,
                   windowTitle());
            return;
        }
        PagePrinter &p = printer();
        const QStringList regels = factuur(m_tarief, lidnr, m_label1->text(), Clock::currentDate());
        // An invoice is never split over two pages: a page without room for
        // the whole invoice goes to the printer first.
        if (p.pageHasOutput() && p.currentY() + regels.size() * p.textHeight() > p.pageHeight() - kBovenrand)
            (void)paginaAfdrukken();   // a failure was said
        if (!paginaBeginnen(lidnr))
            return;
        // Booked at once, before it is printed: an invoice on paper is always
        // in the year totals. A booking that fails prints nothing, and the
        // counts stay for another try.
        factuurToevoegen(jaar, factuurboeking(m_tarief, lidnr, naam));
        if (!opslagresultaat(jaartotaalBewaren(jaar), QStringLiteral("De factuur van lid ") + lidnr
                                                          + QStringLiteral(" in de jaartotalen")))
            return;
        for (const QString &regel : regels) {
            p.setCurrentX(kLinkerrand);
            p.print(regel);
        }
        // The waiting page is kept on disk until it is written: a stop
        // prints it at the next opening.
        m_wachtregels += regels;
        (void)opslagresultaat(wachtrijBewaren(m_wachtregels),
                              QStringLiteral("De printer wachtrij van de facturen (") + wachtrijbestand()
                                  + QLatin1Char(')'));
        if (p.currentY() > kPaginaVol) {
            (void)paginaAfdrukken();
            m_text2->clear();
            m_text2->hide();
        } else {
            m_text2->setText(QStringLiteral("Er staan facturen in de printer wachtrij."));
            m_text2->show();
        }
    }
    tellingenWissen(m_tarief);
    tariefOpslaan();
    werkBijwerken();
}

bool FContributie::paginaBeginnen(const QString &lidnr)
{
    PagePrinter &p = printer();
    if (!globals().fontnaam.isEmpty())
        p.setFontName(globals().fontnaam);
    p.setFontSize(10);
    if (p.documentOpen())
        return true;
    // A page is the document of its first invoice's member (one still
    // waiting comes first); a later invoice of the member is a page of its
    // own, numbered, and never replaces the first.
    const QString eerste = wachtrijLeden(m_wachtregels).value(0, lidnr);
    const QString document = nieuweDocumentnaam(eerste + QStringLiteral("-Contributie")) + QStringLiteral(".pdf");
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(document);
    if (!afdrukbestemming(this, document))
        return false;
    p.setCurrentY(kBovenrand);
    for (const QString &regel : std::as_const(m_wachtregels)) {
        p.setCurrentX(kLinkerrand);
        p.print(regel);
    }
    return true;
}

bool FContributie::paginaAfdrukken()
{
    PagePrinter &p = printer();
    const QString document = p.documentName();
    if (!afdrukresultaat(p.endDoc(), document)) {
        msgbox(QStringLiteral("De facturen van lidnummer %1 zijn niet afgedrukt. Ze zijn wel in de jaartotalen "
                              "geboekt en blijven in de printer wachtrij: ze worden afgedrukt met de volgende "
                              "pagina, of bij het volgende openen van dit venster.")
                   .arg(wachtrijLeden(m_wachtregels).join(QStringLiteral(", "))),
               MsgIcon::Exclamation, windowTitle());
        return false;
    }
    m_wachtregels.clear();
    return opslagresultaat(wachtrijBewaren(m_wachtregels), QStringLiteral("De printer wachtrij van de facturen (")
                                                               + wachtrijbestand() + QLatin1Char(')'));
}

bool FContributie::wachtrijAfdrukken()
{
    if (m_wachtregels.isEmpty() && !printer().documentOpen())
        return true;
    if (!m_wachtregels.isEmpty() && !paginaBeginnen(QString()))
        return false;
    return paginaAfdrukken();
}

void FContributie::totaalOverzicht()
{
    Contributiesom venster(this);
    venster.exec();
}

void FContributie::klaar()
{
    // A tariff that could not be stored is asked about, as on any other way
    // of closing, and a cell still being typed is never stored by it; counts
    // confirmed and not invoiced stay stored for the next opening.
    if (!sluitenVragen())
        return;
    // The tariff is saved before the restart, which ends the program at once;
    // the invoices written last are named before it does, and so is the restart.
    uitkomst::Opdracht opdracht;
    done(QDialog::Accepted);
    if (!opdracht.regels().isEmpty())
        msgbox(opdracht.afsluiten(QString()) + QStringLiteral("\n\nHet programma wordt nu opnieuw gestart."),
               MsgIcon::Information, windowTitle());
    herstart();
}

void FContributie::done(int r)
{
    if (!m_bewaard) {
        m_bewaard = true;
        // Invoices still waiting on the page go out now; what cannot be
        // written stays in the queue for the next opening.
        (void)wachtrijAfdrukken();
        m_text2->hide();
        // Counts confirmed and not invoiced stay stored with their member:
        // the next opening puts them back and says so. Only a store that
        // failed is tried once more, and not after the user chose to close
        // without it.
        if (m_tariefOnbewaard && heeftOnbewaardWerk())
            tariefOpslaan();
    }
    QorDialog::done(r);
}

Contributiesom::Contributiesom(QWidget *parent)
    : QorDialog(QStringLiteral("contributiesom"), parent)
{
    setWindowTitle(QStringLiteral(" [ Jaartotalen contributies ] "));
    resize(1018, 790);
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VSjaartotaal"));
    m_view->setGeometry(10, 10, 998, 640);
    m_view->setGrid(&m_jaar);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double-click hides a column, so it does not start an edit.
    m_view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    auto *label1 = new QLabel(QStringLiteral("Op kolom dubbelklikken om deze te verbergen"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(10, 655, 400, 20);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setGeometry(420, 655, 588, 20);
    m_voortgang->setValue(0);
    auto *alle = knop(this, "Command4", QStringLiteral("Alle kolommen zichtbaar"), {10, 690, 230, 40});
    auto *excel = knop(this, "Command3", QStringLiteral("Maak Excel bestand"), {265, 690, 230, 40});
    auto *print = knop(this, "Command2", QStringLiteral("Print lijst"), {520, 690, 230, 40});
    auto *klaarKnop = knop(this, "Command1", QStringLiteral("Klaar / OK"), {778, 690, 230, 40});

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnu_edit"));
    QAction *regel = menu->addAction(QStringLiteral("Regel verwijderen"));
    regel->setObjectName(QStringLiteral("mnu_regel"));
    posities_bewaren();

    if (!jaartotaalLaden(m_jaar)) {
        // A damaged file is shown empty and never saved over.
        m_nietBewaren = true;
        jaartotaalInrichten(m_jaar);
        msgbox(QStringLiteral("Het bestand met de jaartotalen is beschadigd en kan niet worden gelezen:\n")
                   + jaartotaalbestand() + QStringLiteral("\n\nHet wordt niet overschreven."),
               MsgIcon::Critical, windowTitle());
    }
    m_jaar.setCurrent(m_jaar.rows() > kJaarKopRijen ? kJaarKopRijen : 0, Lidnr);
    celGekozen(m_jaar.row(), m_jaar.col());

    // Only the tick and the amount paid take input: Enter and Tab pass the
    // names and amounts, and a key typed on one of those is refused.
    m_jaar.setEditable(true);
    m_view->setGeenInvoer([](int, int c) { return c != Aanvinken && c != Betaald; });
    connect(&m_jaar, &Grid::currentChanged, this, &Contributiesom::celGekozen);
    // What is confirmed (a payment with Enter, a tick, a row removed, a
    // column hidden) is stored at once: a stop loses none of it.
    connect(m_view, &GridView::cellEdited, this, [this](int r, int) {
        saldoBerekenen(m_jaar, r);
        opslaan();
    });
    connect(m_view, &GridView::rowDoubleClicked, this, [this](int, int c) {
        if (c > Naam) {
            m_view->kolomVerbergen(c);
            opslaan();
        }
    });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_view->viewport()->mapToGlobal(p)); });
    connect(regel, &QAction::triggered, this, &Contributiesom::regelVerwijderen);
    connect(alle, &QPushButton::clicked, this, &Contributiesom::alleKolommenZichtbaar);
    connect(excel, &QPushButton::clicked, this, &Contributiesom::maakExcel);
    connect(print, &QPushButton::clicked, this, &Contributiesom::printLijst);
    connect(klaarKnop, &QPushButton::clicked, this, &QDialog::accept);
}

void Contributiesom::opslaan()
{
    werkGewijzigd();
    if (m_nietBewaren)
        return;   // a damaged file is never saved over
    if (opslagresultaat(jaartotaalBewaren(m_jaar),
                        QStringLiteral("De jaartotalen van de contributie (") + jaartotaalbestand() + QLatin1Char(')')))
        werkBewaard();
}

void Contributiesom::celGekozen(int row, int col)
{
    // Moving into the paid column starts its edit at once.
    if (col == Betaald && row >= kJaarKopRijen)
        m_view->editSoon(row, Betaald);
}

void Contributiesom::alleKolommenZichtbaar()
{
    m_jaar.showAllCols();
    opslaan();
}

void Contributiesom::regelVerwijderen()
{
    const int r = m_jaar.row();
    if (r < kJaarKopRijen || r >= m_jaar.rows())
        return;
    if (askYesNoDefaultNo(QStringLiteral("weet u zeker dat u deze regen wilt verwijderen?"),
                 QStringLiteral(" [ Regel verwijderen ] "))) {
        m_jaar.removeItem(r);
        opslaan();
    }
}

void Contributiesom::printLijst()
{
    const QString document = QStringLiteral("jaartotaal-contributie.pdf");
    const Verzameloverzicht o = verzameloverzicht(m_jaar);
    // An overview of no member would print a total of nothing over the real one.
    if (o.leden.isEmpty()) {
        nietsAfgedrukt(document, QStringLiteral("er is geen lid aangevinkt (kolom \"Aanvinken\")"));
        return;
    }
    if (!afdrukbestemming(this, document))
        return;
    m_voortgang->setRange(0, m_jaar.rows());
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString testregel = o.kop1 + QStringLiteral("  ");
    printerinstellen(globals().fontnaam, globals().Lettersize, PagePrinter::kPaperA4, links, boven, breedte, hoogte,
                     perPagina, 10, 4, testregel);
    PagePrinter &p = printer();
    p.setCurrentY(boven);
    int gedaan = 0;
    for (const QString &regel : verzameloverzichtRegels(o, Clock::currentDate())) {
        p.setCurrentX(links);
        p.print(regel);
        m_voortgang->setValue(qMin(++gedaan, m_jaar.rows()));
    }
    afdrukresultaat(p.endDoc(), document);
    m_voortgang->setValue(0);
}

void Contributiesom::maakExcel()
{
    // The fee totals' table has a name of its own: the season ledger writes its own.
    const auto gridExport = [this] {
        desktop::jaartotaalTabelBewaren(
            m_jaar, paths::join(globals().programmapad, QStringLiteral("\\output\\jaartotaal-contributie-tabel.xlsx")),
            QStringLiteral(" Opslaan in Excel-bestand "));
    };
    if (!askYesNo(QStringLiteral("Is op deze computer Excel geinstalleerd?"), QStringLiteral(" [ Excel geinstalleerd ] "))) {
        gridExport();
        return;
    }
    // One workbook, the full one with formulas and totals, in "output": the
    // message names it, and says so when no spreadsheet program could show it.
    m_voortgang->setRange(0, 1);
    const QString werkmap = paths::join(globals().programmapad, QStringLiteral("\\output\\jaartotaal-contributie.xlsx"));
    const QString titel = QStringLiteral(" Opslaan in Excel-bestand ");
    QDir().mkpath(QFileInfo(werkmap).absolutePath());
    const bool bestond = QFileInfo::exists(werkmap);
    if (!jaartotaalWerkmap(m_jaar, werkmap))
        msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(werkmap)
                   + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, titel);
    else
        desktop::werkmapTonen(werkmap, bestond, titel);
    m_voortgang->setValue(0);
}

void Contributiesom::done(int r)
{
    // Stored as it was confirmed; what a failed save left is tried once more
    // by "Klaar / OK" (Escape and the close box have asked first).
    if (!m_gesloten) {
        m_gesloten = true;
        if (heeftOnbewaardWerk())
            opslaan();
    }
    QorDialog::done(r);
}

void openContributiesom(QWidget *parent)
{
    Contributiesom venster(parent);
    venster.exec();
}

void openContributie(QWidget *parent)
{
    FContributie venster(ledenTabel(), &shared().ver, parent);
    venster.exec();
}

} // namespace qor::members
