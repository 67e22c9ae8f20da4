/*
 * Edits one grid of members and uses it for everything else the window does. The constructor loads
 * the grid from the organisation's list file; reading a race file, printing, labels and the
 * spreadsheet all take their members from the grid in memory, so unsaved edits count at once. A
 * typed member number goes through lidOpzoeken(), which fills the rest of the row from the member
 * store. That store is shared: lookups and prints move its index and current record, so each sets
 * its own before reading. Only klaar() writes the list file, and it restarts the program
 * afterwards.
 */
#include "exchange/windows/fondclub.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "core/windows/printerinstellen.h"
#include "exchange/bestandsoort.h"
#include "exchange/deelnemers.h"
#include "exchange/fondclub.h"
#include "members/ledentabel.h"
#include "members/windows/ledenrapportprinten.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/xlsxlezen.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakvenster.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace qor {

namespace {

// Title of the three messages that say the race file itself could not be taken: wrong version,
// damaged, or failed while storing.
const QString kImporttitel = QStringLiteral("UDP-bestand inlezen");


// The file list and its click handler both ask this function, so a name picked from the list is
// joined to the folder it was listed from.
QString transmitmap()
{
    return paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\transmit")));
}

} // namespace

// The list is loaded and laid out before the view gets it, and the view exists before the signals
// and menu actions that use it are connected.
Fondclub::Fondclub(QWidget *parent) : QorDialog(QStringLiteral("Fondclub"), parent)
{
    setWindowTitle(QStringLiteral("Duiven selecteren fondclub"));

    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->setGeometry(8, 4, 588, 14);
    m_voortgang->setTextVisible(false);
    m_voortgang->setValue(0);

    // A list that cannot be read is not saved over: it may hold members
    // that were typed over many seasons.
    const QString pad = paths::existingNoCase(fondclub::lijstpad(racedata().org()));
    // A missing file is no error: the exists() test comes first, m_geladen stays true and klaar()
    // may create the file. Only a file that is there but refuses to load clears the flag, and then
    // klaar() will not write.
    if (QFileInfo::exists(pad) && !m_lijst.loadGrid(pad, GridSave::WithLayout)) {
        m_geladen = false;
        msgbox(QStringLiteral("Het bestand ") + pad
                   + QStringLiteral(" kan niet worden gelezen. Het wordt niet overschreven; eerst het probleem verhelpen!"),
               MsgIcon::Critical, QStringLiteral("Duiven selecteren."));
    }
    // Runs in all three cases, file read, file absent or file refused, so the view is given a
    // laid-out grid. excelLezen() repeats it for the same reason.
    fondclub::inrichten(m_lijst);
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("Flexfondclub"));
    m_view->setGeometry(8, 22, 588, 250);
    m_view->setGrid(&m_lijst);
    m_view->setRowSelection(true);
    m_view->setSortOnHeaderClick(true);
    // A member number the member store refuses never stays in the list,
    // where "Klaar / OK" and "Maak Excel bestand" would write it.
    m_view->setWeigeringTerugzetten(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The column widths are set through this filter: a resize or a font change of the view ends in
    // kolommenPassen().
    m_view->installEventFilter(this);
    werkVolgen(m_view);
    // Only the member number starts a lookup. A name or telephone typed by hand stays as typed
    // until the number in that row is edited again.
    connect(m_view, &GridView::cellEdited, this, [this](int rij, int kolom) {
        if (kolom == fondclub::Lidnummer)
            lidOpzoeken(rij);
    });

    auto *invoegen = new QAction(QStringLiteral("regel invoegen"), this);
    invoegen->setObjectName(QStringLiteral("Mnu_fondclub_invoegen"));
    auto *verwijderen = new QAction(QStringLiteral("regel verwijderen"), this);
    verwijderen->setObjectName(QStringLiteral("Mnu_fondclub_verwijderen"));
    // Both actions ask for the current row when they are triggered, not when the menu is built, so
    // the handler below has to set that row before the menu opens.
    connect(invoegen, &QAction::triggered, this, [this] { regelInvoegen(m_lijst.row()); });
    connect(verwijderen, &QAction::triggered, this, [this] { regelVerwijderen(m_lijst.row()); });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this, invoegen, verwijderen](const QPoint &p) {
        // The row under the pointer is the row the menu works on.
        const QModelIndex i = m_view->indexAt(p);
        // The view counts its rows differently from the grid, so the row goes through toGridRow()
        // first. A click below the last row gives an invalid index and leaves the current row as
        // it was.
        if (i.isValid())
            m_lijst.setCurrent(m_view->gridModel()->toGridRow(i.row()), i.column());
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnu_fondclub"));
        // A new menu is made for each request and deletes itself on closing. The two actions are
        // children of the window, so they outlive it and serve the next menu.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(invoegen);
        menu->addAction(verwijderen);
        menu->popup(m_view->viewport()->mapToGlobal(p));
    });

    auto *label = new QLabel(QStringLiteral("Aantal te selecteren duiven: "), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 280, 200, 22);
    // The start value is the upper end of the range importeren() accepts.
    m_aantal = new QLineEdit(QStringLiteral("999"), this);
    m_aantal->setObjectName(QStringLiteral("Text1"));
    m_aantal->setGeometry(212, 280, 60, 22);
    label->setBuddy(m_aantal);

    m_bestanden = new QListWidget(this);
    m_bestanden->setObjectName(QStringLiteral("File1"));
    // Wide enough for a race file's whole name.
    m_bestanden->setGeometry(8, 310, 331, 168);
    // The race files of the folder, nothing else (no logs, no result files).
    m_bestanden->addItems(racefile::racebestanden(transmitmap()));
    // Keeps the full path for importeren(). It runs on a click and on activation (a double click
    // or Enter); moving through the list with the arrow keys alone does not change the chosen
    // file.
    const auto kiezen = [this](QListWidgetItem *item) {
        if (item)
            m_bestand = QDir(transmitmap()).filePath(item->text());
    };
    connect(m_bestanden, &QListWidget::itemClicked, this, kiezen);
    connect(m_bestanden, &QListWidget::itemActivated, this, kiezen);

    auto *frame = new QGroupBox(QStringLiteral(" Aantal kolommen per blad. "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(347, 310, 249, 104);
    m_tweeKolommen = new QRadioButton(QStringLiteral("2 kolommen labels per blad 2 X 8"), frame);
    m_tweeKolommen->setObjectName(QStringLiteral("Option1"));
    m_tweeKolommen->setGeometry(8, 22, 235, 22);
    m_drieKolommen = new QRadioButton(QStringLiteral("3 kolommen labels per blad 3 X 8"), frame);
    m_drieKolommen->setObjectName(QStringLiteral("Option2"));
    m_drieKolommen->setGeometry(8, 48, 235, 22);
    // The two buttons share a group box, so Qt lets only one be on. labelsPrinten() asks for the
    // two-column button alone and takes three columns otherwise.
    m_drieKolommen->setChecked(true);
    m_kix = new QCheckBox(QStringLiteral("Labels met KIX-code"), frame);
    m_kix->setObjectName(QStringLiteral("Check2"));
    m_kix->setGeometry(8, 74, 235, 22);
    m_kix->setChecked(true);

    connect(knop(this, "Command1", QStringLiteral("Start importeren"), QRect(367, 444, 229, 32)),
            &QPushButton::clicked, this, &Fondclub::importeren);
    connect(knop(this, "Command3", QStringLiteral("Print deelnemers"), QRect(8, 490, 150, 32)), &QPushButton::clicked,
            this, [this] { (void)deelnemersPrinten(); });   // each names its own failure
    connect(knop(this, "Command5", QStringLiteral("Labels printen"), QRect(162, 490, 150, 32)), &QPushButton::clicked,
            this, [this] { (void)labelsPrinten(); });
    connect(knop(this, "Command4", QStringLiteral("Maak Excel bestand"), QRect(447, 490, 149, 32)),
            &QPushButton::clicked, this, &Fondclub::excelMaken);
    connect(knop(this, "Command6", QStringLiteral("Lees Excel bestand"), QRect(8, 530, 150, 32)),
            &QPushButton::clicked, this, &Fondclub::excelLezen);
    connect(knop(this, "Command2", QStringLiteral("Klaar / OK"), QRect(447, 530, 149, 32)), &QPushButton::clicked,
            this, &Fondclub::klaar);

    // The page printer draws the KIX bars itself; the value keeps the rule
    // that bars print only where the printer can print them.
    globals().kixfont = printer().fonts().contains(PagePrinter::kKixFont);
    posities_bewaren();
}

// Brings name and telephone in line with the member number just edited. An empty number clears
// them, a known one fills them, and an unknown one leaves them alone and reopens the cell.
void Fondclub::lidOpzoeken(int rij)
{
    const QString nr = m_lijst.textMatrix(rij, fondclub::Lidnummer);
    // A number taken out leaves an empty row, which every operation skips.
    if (nr.trimmed().isEmpty()) {
        // Clears from the name up to whatever column is last, so a list without a telephone column
        // needs no separate case.
        for (int c = fondclub::Naam; c < m_lijst.cols(); ++c)
            m_lijst.setTextMatrix(rij, c, QString());
        return;
    }
    RecordStore &lid = shared().lid;
    // Finding the member also places the store on that member's record. The name, telephone and
    // coordinates below are read from that current record, so nothing may move the store in
    // between.
    if (!members::lidVinden(lid, nr)) {
        msgbox(QStringLiteral("NPO-lidnummer niet in het bestand!"), MsgIcon::Critical);
        // Comes after the message box, which is modal: the cell opens for typing once the user has
        // closed the message.
        m_view->terugInBewerking(rij, fondclub::Lidnummer);
        return;
    }
    m_lijst.setTextMatrix(rij, fondclub::Naam, naamopuitslag(lid).trimmed());
    // A list may have no telephone column; kolommenPassen() makes the same test.
    if (m_lijst.cols() > fondclub::Telefoon)
        m_lijst.setTextMatrix(rij, fondclub::Telefoon, lid.text(QStringLiteral("Telefoon")).trimmed());
    // This is a warning only: number, name and telephone are already in the row and stay there.
    if (values::ValComma(lid.text(QStringLiteral("GPS-Noord"))) + values::ValComma(lid.text(QStringLiteral("GPS-Oost")))
        == 0)
        msgbox(QStringLiteral("NPO-lidnummer zonder coordinaten!"), MsgIcon::Critical);
}

// Gathers what the reader needs into one Invoer, lets fondclub::inlezen() do the reading, and
// turns its outcome into exactly one message. The number of pigeons is checked first, so a typing
// error stops the run before a file is opened or a store touched.
void Fondclub::importeren()
{
    const RaceData &rd = racedata();
    fondclub::Invoer in;
    in.bestand = m_bestand;
    in.org = rd.org();
    in.organisatie = rd.organisatie();
    in.niveau = int(values::ValInt(rd.werk.textMatrix(rd.organisatierij(), werkkolom::NiveauEC)));
    qint64 aantal = 0;
    // A typing error must not quietly take no pigeons at all.
    if (!values::wholeNumber(m_aantal->text(), 0, fondclub::kAlleDuiven, &aantal)) {
        msgbox(QStringLiteral("Aantal te selecteren duiven: vul een getal van 0 tot en met 999 in."),
               MsgIcon::Exclamation, QStringLiteral("Duiven selecteren."));
        m_aantal->setFocus();
        return;
    }
    in.aantal = int(aantal);
    // The members are taken from the grid as it stands on screen, whether or not the list has been
    // saved.
    in.leden = fondclub::leden(m_lijst);
    in.race = RaceContext::huidig();
    // The distance comes back through the reference argument. It starts at 0, so a member for whom
    // vl_afstand() fills in nothing counts with distance 0.
    in.afstand = [](const QString &lidnr) {
        double a = 0;
        vl_afstand(lidnr, a);
        return a;
    };
    // QProgressBar ignores values outside its range, so the range must be set before the reader
    // makes its first progress call.
    m_voortgang->setRange(0, 1010);
    in.voortgang = [this](int n) { m_voortgang->setValue(n); };
    SharedObjects &s = shared();
    const fondclub::Uitkomst u = fondclub::inlezen({s.vspoule, s.duif, s.klok, s.lid, s.hok}, in);
    m_voortgang->setValue(0);

    const QString niet = QStringLiteral("\nBestand kan niet worden ingelezen");
    // Every outcome but Gelezen shows its own message and returns, so the code after the switch
    // can assume that the file was read.
    switch (u.soort) {
    // An empty m_bestand is not tested beforehand; the reader reports it as this outcome.
    case fondclub::Uitkomst::GeenBestand:
        msgbox(QStringLiteral("Er is geen bestand gekozen!"), MsgIcon::Exclamation);
        return;
    case fondclub::Uitkomst::Leeg:
        msgbox(QStringLiteral("Het bestand: ") + m_bestand + QStringLiteral(" bevat geen wedvluchtgegevens"));
        return;
    case fondclub::Uitkomst::OnjuisteVersie:
        msgbox(QStringLiteral("Onjuiste versie UDP-bestand!") + niet, MsgIcon::Critical, kImporttitel);
        return;
    case fondclub::Uitkomst::Beschadigd:
        msgbox(QStringLiteral("Het bestand: ") + m_bestand
                   + QStringLiteral(" is beschadigd: de eerste regel heeft een foute kontrolecode.") + niet,
               MsgIcon::Critical, kImporttitel);
        return;
    case fondclub::Uitkomst::Mislukt:
        msgbox(QStringLiteral("Het bestand: ") + m_bestand
                   + QStringLiteral(" kon niet worden ingelezen; er is niets opgeslagen.\nNiet opgeslagen: ") + u.fout,
               MsgIcon::Critical, kImporttitel);
        return;
    case fondclub::Uitkomst::Gelezen:
        break;
    }
    QString tekst = QStringLiteral("De wedvluchtgegevens zijn ingelezen.");
    // Names at most twenty lines, so that a badly damaged file does not give a message taller than
    // the screen. With 23 numbers the first 20 are listed, followed by "...", while the count in
    // the sentence still says 23.
    if (u.foutregels > 0) {
        QStringList nummers;
        for (int n : u.foutregelnummers.mid(0, 20))
            nummers << QString::number(n);
        if (u.foutregelnummers.size() > 20)
            nummers << QStringLiteral("...");
        // The last two texts go in with one arg() call, which fills %2 and %3 together. One bad
        // line gives "(regel 7)", three give "(regels 4, 9, 12)".
        tekst += QStringLiteral("\n\n%1 regel(s) met een foute kontrolecode zijn niet ingelezen (%2 %3).")
                     .arg(u.foutregels)
                     .arg(u.foutregels == 1 ? QStringLiteral("regel") : QStringLiteral("regels"),
                          nummers.join(QStringLiteral(", ")));
    }
    if (!u.sleutelbotsingen.isEmpty())
        tekst += QStringLiteral("\n\nNiet ingelezen, de ring is al een duif van een ander lid:\n")
                 + u.sleutelbotsingen.join(QLatin1Char('\n'));
    // The file counts as read even when lines or rings were left out; the exclamation icon is what
    // sets that case apart from a complete reading.
    msgbox(tekst, u.foutregels > 0 || !u.sleutelbotsingen.isEmpty() ? MsgIcon::Exclamation : MsgIcon::None,
           QStringLiteral("Duiven selecteren."));
}

// Prints a line for each listed member that the member store knows, and a total below them. It
// returns false when no destination was settled or when ending the document failed.
bool Fondclub::deelnemersPrinten()
{
    const QString organisatie = racedata().organisatie().trimmed();
    const QString document = QStringLiteral("Ledenlijst-") + organisatie;
    // Asked before anything is drawn, so refusing here leaves no half-built document in the
    // printer.
    if (!afdrukbestemming(this, document))
        return false;
    Globals &g = globals();
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString proefregel(136, u'*');
    // Gives the left margin and the line height that every position below is worked out from, so
    // it has to run before the first line is printed.
    printerinstellen(g.fontnaam, g.Lettersize, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 5, 3,
                     proefregel);
    PagePrinter &p = printer();
    const QString kop = QString(19, u' ') + QStringLiteral("Ledenlijst: ") + organisatie + QString(5, u' ')
                        + values::Format(Clock::currentDateTime(), QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    // Used for the first page and again after each newPage(). The heading text was built once,
    // before this, so all pages carry the same date and time even when printing takes a while.
    const auto paginakop = [&] {
        p.setCurrentY(p.currentY() + hoogte);
        p.newLine();
        p.newLine();
        p.setCurrentX(links);
        p.print(kop);
        p.setCurrentY(p.currentY() + 2 * hoogte);
        p.newLine();
        p.newLine();
    };
    paginakop();
    RecordStore &lid = shared().lid;
    // seek() looks a value up in the index that is set, and other code may have left the shared
    // store on another one.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    int aantal = 0;
    // Row 0 holds the headings, so members start at row 1. The bound is the smaller of the grid's
    // last row and kRijen - 1, which keeps a short grid from being read past its end.
    const int laatste = std::min(m_lijst.rows() - 1, fondclub::kRijen - 1);
    for (int r = 1; r <= laatste; ++r) {
        const QString nr = m_lijst.textMatrix(r, fondclub::Lidnummer);
        if (nr.isEmpty())
            continue;
        // A return of 0 means found. A number the store does not know is neither printed nor
        // counted, so the total matches the lines on paper.
        if (lid.seek(nr) == 0) {
            ++aantal;
            p.setCurrentY(p.currentY() + hoogte);
            p.setCurrentX(links);
            p.print(fondclub::deelnemersregel(lid));
        }
        if (r % 10 == 0)
            p.newLine();
        if (r % 70 == 0) {
            p.newPage();
            paginakop();
        }
    }
    p.setCurrentY(p.currentY() + 2 * hoogte);
    p.setCurrentX(links);
    p.print(QStringLiteral("Aantal leden Fondclub: ") + QString::number(aantal));
    return afdrukresultaat(p.endDoc(), document);
}

// Collects all label texts first and asks for a destination afterwards, then places, draws and
// ends the document. The message with the total comes only after the document ended well.
bool Fondclub::labelsPrinten()
{
    Globals &g = globals();
    // The tick alone is not enough: the constructor has noted whether the printer offers the KIX
    // font, and without it the labels come without bars.
    const bool metKix = m_kix->isChecked() && g.kixfont;
    const int kolommen = m_tweeKolommen->isChecked() ? 2 : 3;
    RecordStore &lid = shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    QList<members::LabelTekst> teksten;
    const int laatste = std::min(m_lijst.rows() - 1, fondclub::kRijen - 1);
    for (int r = 1; r <= laatste; ++r) {
        const QString nr = m_lijst.textMatrix(r, fondclub::Lidnummer);
        // The number test comes first, so empty rows and texts without a number never cause a
        // seek.
        if (values::Val(nr) > 0 && lid.seek(nr) == 0)
            teksten << fondclub::labeltekst(lid, metKix);
    }
    const QString document = racedata().org() + QStringLiteral("-fondclub-labels.pdf");
    if (!afdrukbestemming(this, document))
        return false;
    members::deelnemerlabelsPrinten(deelnemers::labelsPlaatsen(teksten, kolommen));
    // Has to exist before the document is ended and is closed after it, so that it spans the
    // moment the file is made.
    uitkomst::Opdracht opdracht;   // the labels' file named in the closing message
    if (!afdrukresultaat(printer().endDoc(), document))
        return false;
    // Counts the collected texts, not the rows of the list: members missing from the store are not
    // in this number.
    msgbox(opdracht.afsluiten(QStringLiteral("Totaal aantal labels afgedrukt: ") + QString::number(teksten.size())),
           MsgIcon::None, QStringLiteral("Labels printen"));
    return true;
}

// Writes a copy of the grid as it is now. The organisation's own list file is not touched, and the
// window keeps its unsaved state.
void Fondclub::excelMaken()
{
    const QString pad = fondclub::spreadsheetpad();
    // The folder is made first, because on a machine where it does not exist yet the save would
    // have nowhere to put the file.
    QDir().mkpath(QFileInfo(pad).absolutePath());
    if (!opslagresultaat(m_lijst.saveAsXlsx(pad), QDir::toNativeSeparators(pad)))
        return;
    msgbox(QStringLiteral("De lijst met %1 leden is opgeslagen in het Excel-bestand:\n\n").arg(aantalLeden())
               + QDir::toNativeSeparators(pad),
           MsgIcon::Information, QStringLiteral("Maak Excel bestand"));
}

// Replaces the list in memory by the spreadsheet's contents. The list file changes only when
// klaar() saves, so closing the window another way keeps the old list.
void Fondclub::excelLezen()
{
    const QString pad = paths::existingNoCase(fondclub::spreadsheetpad());
    if (!leesXlsx(m_lijst, pad)) {
        msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad) + QStringLiteral(" kan niet worden gelezen."),
               MsgIcon::Critical, QStringLiteral("Lees Excel bestand"));
        return;
    }
    // Every column "Maak Excel bestand" writes comes back (an older copy
    // without telephone numbers leaves that column empty).
    fondclub::inrichten(m_lijst);
    // Called directly, because reading a file into the grid causes no resize event that would
    // divide the columns again.
    kolommenPassen();
    // The cells changed without an edit in the view, so the change has to be reported here.
    werkGewijzigd();
    msgbox(QStringLiteral("De lijst is gelezen uit het Excel-bestand:\n\n") + QDir::toNativeSeparators(pad)
               + QStringLiteral("\n\n%1 leden.").arg(aantalLeden()),
           MsgIcon::Information, QStringLiteral("Lees Excel bestand"));
}

// The name and the telephone share what the member number leaves of the
// list's width: with the name 5000 twips wide the table scrolled sideways
// after Enter in the number (the next click landed in "Naam"), and short
// values stood off screen at the far right of the name.
void Fondclub::kolommenPassen()
{
    // The width of the vertical scroll bar is taken off whether or not it shows, so the columns
    // still fit when it appears. The number column and four spare pixels go off as well.
    const int ruimte = m_view->maximumViewportSize().width() - m_view->verticalScrollBar()->sizeHint().width()
                       - m_view->twipsToPixels(m_lijst.colWidth(fondclub::Lidnummer)) - 4;
    // With no room left the columns keep the widths they had, rather than getting zero or negative
    // ones.
    if (ruimte <= 0)
        return;
    const bool telefoon = m_lijst.cols() > fondclub::Telefoon;
    // Two thirds go to the name and the rest to the telephone: of 500 pixels the name gets 333 and
    // the telephone 167. Each gives up one twip below, so that rounding between pixels and twips
    // does not push the sum over the edge.
    const int naam = telefoon ? ruimte * 2 / 3 : ruimte;
    m_lijst.setColWidth(fondclub::Naam, m_view->pixelsToTwips(naam) - 1);
    if (telefoon)
        m_lijst.setColWidth(fondclub::Telefoon, m_view->pixelsToTwips(ruimte - naam) - 1);
}

bool Fondclub::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        kolommenPassen();
    // The event is only observed here, not consumed: the view must still handle its own resize.
    return QorDialog::eventFilter(object, event);
}

// Counts filled rows without asking the member store, so it can be higher than the total on the
// printed list, which leaves out unknown numbers.
int Fondclub::aantalLeden() const
{
    int n = 0;
    for (int r = 1; r < m_lijst.rows(); ++r)
        if (!m_lijst.textMatrix(r, fondclub::Lidnummer).trimmed().isEmpty())
            ++n;
    return n;
}

// Saves, closes and restarts, in that order. Each failure returns before the globals are changed,
// so the window goes on as if the button had not been pressed.
void Fondclub::klaar()
{
    const QString pad = fondclub::lijstpad(racedata().org());
    // When the list cannot be saved the window stays open, so that nothing
    // typed is lost by the restart.
    if (!m_geladen) {
        (void)opslagresultaat(false, pad, QStringLiteral("het bestand kon bij het openen niet worden gelezen"));
        return;
    }
    if (!opslagresultaat(m_lijst.saveGrid(pad, GridSave::WithLayout), pad))
        return;
    // Only reached after a save that succeeded, and done before the window closes.
    werkBewaard();
    Globals &g = globals();
    // These are set before herstart(), so that the restart finds the task closed and both codes
    // empty.
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    accept();
    herstart();
}

// Puts an empty row at the given place and moves that row and those below it down. Row 0, the
// headings, and rows outside the grid are refused.
void Fondclub::regelInvoegen(int rij)
{
    if (rij < 1 || rij >= m_lijst.rows())
        return;
    m_lijst.addItem(QString(), rij);
    werkGewijzigd();
    // The list keeps its size; a last row that holds a member is kept.
    const int laatste = m_lijst.rows() - 1;
    // The index was taken after the insertion, so it points at the row that has just been pushed
    // to the end.
    if (m_lijst.rows() > fondclub::kRijen && m_lijst.textMatrix(laatste, fondclub::Lidnummer).trimmed().isEmpty())
        m_lijst.removeItem(laatste);
}

void Fondclub::regelVerwijderen(int rij)
{
    if (rij < 1 || rij >= m_lijst.rows())
        return;
    m_lijst.removeItem(rij);
    werkGewijzigd();
    // Deleting a row shortens the grid by one; this adds an empty row at the end, so there is
    // always room to type. A grid still at or above kRijen rows is left as it is.
    if (m_lijst.rows() < fondclub::kRijen)
        m_lijst.setRows(fondclub::kRijen);
}

void registreerFondclub()
{
    // The window is built afresh each time the task opens, so it starts from the saved list file
    // and keeps nothing of an earlier visit.
    taakvenster::registreer(14, [](const Taakvoorbereiding &v, QWidget *parent) {
        Fondclub venster(parent);
        taakvenster::tonen(venster, v);
    });
}

} // namespace qor
