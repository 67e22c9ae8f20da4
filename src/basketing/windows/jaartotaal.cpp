#include "basketing/windows/jaartotaal.h"

#include "basketing/jaartotaal.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "core/windows/menucommands.h"
#include "core/windows/printerinstellen.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

const QString kSelectievraag = QStringLiteral(
    "Enter NPO-lidnummer voor gegevens van een lid\n\nOf wedvluchtcode voor de gegevens van een wedvlucht\n\n"
    "Of eerste letter van wedvluchtcode voor de gegevens van een discipline\n\n9999 = alle records printen");
const QString kOverzichtTitel = QStringLiteral(" [Overzicht printen] ");

// The selection answer; empty when the user gave none.
QString selectieVragen(QWidget *ouder)
{
    QString antwoord;
    if (!dialogs().input(ouder, kSelectievraag, kOverzichtTitel, antwoord))
        return QString();
    return antwoord;
}

} // namespace

JaartotaalVenster::JaartotaalVenster(QWidget *parent)
    : QorDialog(QStringLiteral("jaartotaal"), parent)
{
    setWindowTitle(QStringLiteral(" [ Jaartotalen wedvluchten ] "));
    resize(1018, 680);
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VSjaartotaal"));
    m_view->setGrid(&m_tabel);
    m_view->setSortOnHeaderClick(true);
    // A double-click hides a column, so it does not start an edit.
    m_view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    m_view->viewport()->installEventFilter(this);
    auto *hint = new QLabel(QStringLiteral("Op kolom dubbelklikken om deze te verbergen, eenmaal klikken om de "
                                           "gegevens in de kolom te sorteren."),
                            this);
    hint->setObjectName(QStringLiteral("Label1"));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->setValue(0);
    auto *alle = knop(this, "Command5", QStringLiteral("Alle kolommen zichtbaar"));
    auto *totalen = knop(this, "Command4", QStringLiteral("Totalen per wedvlucht"));
    auto *excel = knop(this, "Command3", QStringLiteral("Maak Excel bestand"));
    auto *print = knop(this, "Command2", QStringLiteral("Print lijst"));
    auto *klaarKnop = knop(this, "Command1", QStringLiteral("Klaar / OK"));

    // The ledger takes the whole window; hint, progress and buttons below it.
    auto *midden = new QHBoxLayout;
    midden->addWidget(hint, 2);
    midden->addWidget(m_voortgang, 1);
    auto *knoppen = new QHBoxLayout;
    for (QPushButton *b : {alle, totalen, excel, print})
        knoppen->addWidget(b);
    knoppen->addStretch(1);
    knoppen->addWidget(klaarKnop);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(m_view, 1);
    hoofd->addLayout(midden);
    hoofd->addLayout(knoppen);
    setWindowState(windowState() | Qt::WindowMaximized);

    if (!jaartotaal::laden(m_tabel)) {
        // A damaged file is shown empty and never saved over.
        m_nietBewaren = true;
        jaartotaal::inrichten(m_tabel);
        msgbox(QStringLiteral("Het bestand met de jaartotalen is beschadigd en kan niet worden gelezen:\n")
                   + jaartotaal::bestand() + QStringLiteral("\n\nHet wordt niet overschreven."),
               MsgIcon::Critical, windowTitle());
    }
    m_tabel.setCurrent(m_tabel.rows() > jaartotaal::KopRijen ? jaartotaal::KopRijen : 0, 0);
    celGekozen(m_tabel.row(), m_tabel.col());

    connect(&m_tabel, &Grid::currentChanged, this, &JaartotaalVenster::celGekozen);
    // What is confirmed (a payment with Enter, a column hidden) is stored at
    // once: a stop loses none of it.
    connect(m_view, &GridView::cellEdited, this, [this](int r, int) {
        jaartotaal::saldoBijwerken(m_tabel, r);
        opslaan();
    });
    connect(m_view, &GridView::rowDoubleClicked, this, [this](int, int c) {
        m_view->kolomVerbergen(c);
        opslaan();
    });
    connect(alle, &QPushButton::clicked, this, &JaartotaalVenster::alleKolommenZichtbaar);
    connect(totalen, &QPushButton::clicked, this, &JaartotaalVenster::totalenPerWedvlucht);
    connect(excel, &QPushButton::clicked, this, &JaartotaalVenster::maakExcel);
    connect(print, &QPushButton::clicked, this, &JaartotaalVenster::printLijst);
    connect(klaarKnop, &QPushButton::clicked, this, &JaartotaalVenster::klaar);
}

void JaartotaalVenster::celGekozen(int row, int col)
{
    // Only what the member paid or received is typed in; moving into those
    // columns starts the edit at once.
    const bool invoer = col == jaartotaal::LidBetaald || col == jaartotaal::LidOntvangt;
    m_tabel.setEditable(invoer);
    if (invoer && row >= jaartotaal::KopRijen)
        m_view->editSoon(row, col);
}

void JaartotaalVenster::alleKolommenZichtbaar()
{
    m_tabel.showAllCols();
    kolommenPassen();
    opslaan();
}

bool JaartotaalVenster::opslaan()
{
    werkGewijzigd();
    // A damaged file, and the totals per race, are never saved.
    if (m_nietBewaren)
        return false;
    if (!jaartotaal::bewaren(m_tabel)) {
        msgbox(QStringLiteral("Het bestand ") + jaartotaal::bestand()
                   + QStringLiteral(" kan niet worden geschreven; wat is ingevoerd is niet opgeslagen."),
               MsgIcon::Critical, windowTitle());
        return false;
    }
    werkBewaard();
    return true;
}

void JaartotaalVenster::kolommenPassen()
{
    // Every visible column on screen at once: when the design widths do not
    // fit, each column keeps its share of the width there is, but never less
    // than its captions need (a screen too narrow for them scrolls instead).
    const int ruimte = m_view->viewport()->width();
    if (ruimte <= 0)
        return;
    int nodig = 0;
    for (int c = 0; c < jaartotaal::Kolommen; ++c) {
        if (!m_tabel.colHidden(c))
            nodig += m_view->twipsToPixels(jaartotaal::ontwerpbreedte(c));
    }
    const double deel = nodig > ruimte ? double(ruimte - 1) / nodig : 1.0;
    const QFontMetrics fm(m_view->font());
    const int marge = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    const double twipsPerPixel = 1440.0 / std::max(1, m_view->twipsToPixels(1440));
    for (int c = 0; c < jaartotaal::Kolommen; ++c) {
        int kop = 0;
        for (int r = 0; r < jaartotaal::KopRijen && r < m_tabel.rows(); ++r)
            kop = std::max(kop, fm.horizontalAdvance(m_tabel.textMatrix(r, c).trimmed()));
        const int minimum = kop > 0 ? int(std::ceil((kop + marge + 1) * twipsPerPixel)) : 0;
        const int breedte = std::max(int(jaartotaal::ontwerpbreedte(c) * deel), minimum);
        if (m_tabel.colWidth(c) != breedte)
            m_tabel.setColWidth(c, breedte);
    }
}

JaartotaalVenster::~JaartotaalVenster()
{
    // The table's columns are fitted when its viewport is resized; the
    // ledger is gone before the view, so a window closed on screen fits no
    // more columns while it is taken down.
    if (m_view)
        m_view->viewport()->removeEventFilter(this);
}

bool JaartotaalVenster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        kolommenPassen();
    return QorDialog::eventFilter(watched, event);
}

namespace {

// The document of a print of the ledger names its selection: a print of one
// member does not replace the print of the season.
QString documentnaam(const QString &lijst, const QString &selectie)
{
    return lijst + QLatin1Char('-') + (selectie == QLatin1String("9999") ? QStringLiteral("alle") : selectie.trimmed());
}

} // namespace

void JaartotaalVenster::lijstPrinten(const QString &document, const QString &selectie)
{
    bool rijen = false;
    for (int r = jaartotaal::KopRijen; r < m_tabel.rows() && !rijen; ++r)
        rijen = !m_tabel.rowHidden(r);
    if (!rijen) {
        msgbox(QStringLiteral("Er zijn geen gegevens voor \"%1\": er is niets afgedrukt.").arg(selectie),
               MsgIcon::Information, kOverzichtTitel);
        return;
    }
    const QStringList regels = jaartotaal::lijstregels(m_tabel, Clock::currentDateTime());
    if (!afdrukbestemming(this, document))
        return;
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString proefregel = regels.value(2);
    printerinstellen(globals().fontnaam, globals().Lettersize, 0, links, boven, breedte, hoogte, perPagina, 10, 4,
                     proefregel);
    PagePrinter &p = printer();
    p.setCurrentY(boven);
    for (const QString &regel : regels) {
        p.setCurrentX(links);
        p.print(regel);
    }
    (void)afdrukresultaat(p.endDoc(), document);   // says what it wrote, or what failed
}

void JaartotaalVenster::printLijst()
{
    const QString antwoord = selectieVragen(this);
    if (antwoord.isEmpty() || !jaartotaal::geldigeSelectie(antwoord))
        return;
    m_voortgang->setRange(0, m_tabel.rows());
    QList<int> verborgen;
    for (int r = jaartotaal::KopRijen; r < m_tabel.rows(); ++r) {
        if (!m_tabel.rowHidden(r) && !jaartotaal::geselecteerd(m_tabel, r, antwoord)) {
            m_tabel.setRowHidden(r, true);
            verborgen << r;
        }
        m_voortgang->setValue(r);
    }
    // While the table shows the totals per race, the print is of those.
    lijstPrinten(documentnaam(m_nietBewaren ? QStringLiteral("jaartotaal-inkorven-totalen-per-wedvlucht")
                                            : QStringLiteral("jaartotaal-inkorven"),
                              antwoord),
                 antwoord);
    for (int r : verborgen)
        m_tabel.setRowHidden(r, false);
    m_voortgang->setValue(0);
}

void JaartotaalVenster::totalenPerWedvlucht()
{
    // What was typed is in the ledger before it turns into totals, which are
    // never saved: a payment typed a moment ago is kept.
    if (QWidget *f = QApplication::focusWidget(); f && f != m_view && m_view->isAncestorOf(f))
        m_view->setFocus();   // an open cell is taken into the table first
    if (!m_nietBewaren && heeftOnbewaardWerk() && !opslaan()) {
        msgbox(QStringLiteral("De totalen per wedvlucht worden niet getoond."), MsgIcon::Exclamation, windowTitle());
        return;
    }
    // From here on the table shows totals, not the ledger: it is not saved,
    // and closing asks nothing about it.
    m_nietBewaren = true;
    werkBewaard();
    jaartotaal::totalenPerWedvlucht(m_tabel);
    if (dialogs().message(this, QStringLiteral("wilt u dit overzicht printen?\n\nKlik op Ja of Nee."),
                          QStringLiteral(" [ Overzicht printen J/N ] "), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    QString antwoord = QStringLiteral("9999");
    if (!dialogs().input(this,
                         QStringLiteral("Voer eerste letter van wedvluchtcode in voor de gegevens van een discipline"
                                        "\n\n9999 = alle records printen"),
                         kOverzichtTitel, antwoord)
        || antwoord.isEmpty())
        return;
    jaartotaal::totalenSelecteren(m_tabel, antwoord);
    lijstPrinten(documentnaam(QStringLiteral("jaartotaal-inkorven-totalen-per-wedvlucht"), antwoord), antwoord);
}

void JaartotaalVenster::maakExcel()
{
    const QString pad = globals().programmapad;
    // The ledger's table has a name of its own: the fee totals write theirs.
    const auto gridExport = [this, &pad] {
        desktop::jaartotaalTabelBewaren(m_tabel, paths::join(pad, QStringLiteral("\\output\\jaartotaal-inkorven-tabel.xlsx")),
                                        QStringLiteral(" Opslaan in Excel-bestand "));
    };
    if (!askYesNo(QStringLiteral("Is op deze computer Excel geinstalleerd?"),
                  QStringLiteral(" [ Excel geinstalleerd ] "))) {
        gridExport();
        return;
    }
    const QString antwoord = selectieVragen(this);
    if (antwoord.isEmpty() || !jaartotaal::geldigeSelectie(antwoord))
        return;
    // The workbook of the selection, named after it as the printed list is,
    // opens in the desktop's spreadsheet program; the message says where it
    // stands, also when no program opens it.
    const QString werkmap = paths::join(pad, QStringLiteral("\\output\\")
                                                 + documentnaam(QStringLiteral("jaartotaal-inkorven"), antwoord)
                                                 + QStringLiteral(".xlsx"));
    const bool bestond = QFileInfo::exists(werkmap);
    QDir().mkpath(QFileInfo(werkmap).absolutePath());
    if (!jaartotaal::werkmap(m_tabel, antwoord, werkmap)) {
        msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(werkmap)
                   + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, QStringLiteral(" Opslaan in Excel-bestand "));
        return;
    }
    desktop::werkmapTonen(werkmap, bestond, QStringLiteral(" Opslaan in Excel-bestand "));
}

void JaartotaalVenster::klaar()
{
    accept();
}

void JaartotaalVenster::done(int r)
{
    // Stored as it was confirmed; what a failed save left is tried once more
    // by "Klaar / OK" (Escape and the close box have asked first).
    if (!m_bewaard) {
        m_bewaard = true;
        if (!m_nietBewaren && heeftOnbewaardWerk())
            (void)opslaan();
    }
    QorDialog::done(r);
}

void openJaartotaal(QWidget *parent)
{
    bool herstarten = false;
    {
        JaartotaalVenster venster(parent);
        venster.exec();
        herstarten = venster.result() == QDialog::Accepted;
    }
    if (herstarten)
        herstart();
}

void registreerjaartotaal()
{
    registreermenucommando(QStringLiteral("mnu_jaaroverzicht"), [] { openJaartotaal(mainWindow()); });
}

} // namespace qor
