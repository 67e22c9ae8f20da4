/*
 * Shows the total statement of one organisation as a list of lines that can be ticked, prints that
 * list and deletes the pool sheets behind ticked lines. The constructor takes the organisation's
 * code from its text, builds the widgets and has opbouwen() fill the list from the pool sheets.
 * printen() and verwijderen() both work from the texts in the list, not from the records read
 * earlier. The column layout of a line therefore matters: verwijderen() cuts the member's key out
 * of it.
 */
#include "results/windows/displaytotstaat.h"

#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/printerinstellen.h"
#include "platform/fonts.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/totaalstaat.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The row of the organisation table of an organisation code: the last row
// whose name begins with it.
int organisatierij(const QString &code)
{
    const Grid &werk = racedata().werk;
    // Stays -1 when no row matches; opbouwen() has to bring that within range before using it as
    // an index.
    int rij = -1;
    for (int r = 1; r < werk.rows(); ++r)
        if (werk.textMatrix(r, werkkolom::Organisatie).startsWith(code, Qt::CaseInsensitive))
            rij = r;
    return rij;
}

QPushButton *knop(QWidget *parent, const char *naam, const QString &tekst)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(QString::fromLatin1(naam));
    QFont f(installedFamily(QStringLiteral("MS Sans Serif")), 12);
    f.setBold(true);
    b->setFont(f);
    b->setProperty("tag", QStringLiteral("ex_font"));
    // In a dialog Qt makes push buttons react to Enter by default. Without this line a stray Enter
    // could start the printing or the deletion.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Displaytotstaat::Displaytotstaat(const QString &organisatietekst, QProgressBar *voortgang, QWidget *parent)
    : QorDialog(QStringLiteral("displaytotstaat"), parent)
    , m_organisatietekst(organisatietekst)
    , m_code(organisatietekst.left(3))
    , m_voortgang(voortgang)
{
    setWindowTitle(QStringLiteral("Display totaalstaat / recapstaat"));
    auto *hoofd = new QVBoxLayout(this);
    m_display = new QListWidget(this);
    m_display->setObjectName(QStringLiteral("display"));
    QFont f(installedFamily(QStringLiteral("Courier New")));
    f.setPointSizeF(10.5);
    m_display->setFont(f);
    m_display->setProperty("tag", QStringLiteral("ex_font"));
    m_display->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hoofd->addWidget(m_display);
    auto *knoppen = new QHBoxLayout;
    auto *print = knop(this, "Command2", QStringLiteral("Recapstaat printen"));
    auto *weg = knop(this, "Command3", QStringLiteral("Geselecteerde poulelijst(en) verwijderen"));
    auto *sluiten = knop(this, "Command1", QStringLiteral("Sluiten"));
    knoppen->addWidget(print);
    knoppen->addWidget(weg);
    knoppen->addWidget(sluiten);
    hoofd->addLayout(knoppen);
    m_eigen = new QProgressBar(this);
    m_eigen->setObjectName(QStringLiteral("ProgressBar1"));
    hoofd->addWidget(m_eigen);
    connect(print, &QPushButton::clicked, this, &Displaytotstaat::printen);
    connect(weg, &QPushButton::clicked, this, &Displaytotstaat::verwijderen);
    // A double click does not act on the clicked line as such: it runs the same pass over the
    // ticked lines as the button does.
    connect(m_display, &QListWidget::itemDoubleClicked, this, [this] { verwijderen(); });
    connect(sluiten, &QPushButton::clicked, this, &QDialog::accept);
    resize(1100, 700);
    posities_bewaren();
    // Comes last because it fills m_display, which has to exist by then.
    opbouwen();
}

Displaytotstaat::~Displaytotstaat() = default;

// Fills the list once, from the constructor. It adds lines without clearing, so a second call
// would append the statement again.
void Displaytotstaat::opbouwen()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const int rij = organisatierij(m_code);
    // The clamp turns the -1 of an unknown organisation into entry 0 and keeps a high row number
    // at MaxOrganisaties.
    const PouleSysteemRecord &ps = racedata().pooltabel[std::clamp(rij, 0, MaxOrganisaties)];
    const QList<totaalstaat::Blad> bladen = totaalstaat::lezen(m_code);
    if (m_voortgang) {
        // The range leaves ten steps beyond the sheets: with 20 sheets the bar runs to 30 and
        // stands at 20 while the lines are made.
        m_voortgang->setRange(0, int(bladen.size()) + 10);
        m_voortgang->setValue(int(bladen.size()));
    }
    for (const totaalstaat::Recapregel &r :
         totaalstaat::recap(m_organisatietekst, g.wedvluchtnaam, g.losdatum, ps, bladen)) {
        auto *item = new QListWidgetItem(r.tekst, m_display);
        // Headings, separators and totals get a check box too; verwijderen() sorts them out.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (m_voortgang)
        m_voortgang->setValue(0);
}

void Displaytotstaat::printen()
{
    Globals &g = globals();
    PagePrinter &p = printer();
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    // The sample line for the page set-up is 110 characters long: 108 asterisks and two spaces.
    QString testregel = QString(108, QLatin1Char('*')) + QStringLiteral("  ");
    printerinstellen(g.fontnaam, g.Lettersize, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 10, 6,
                     testregel);
    p.setCopies(1);
    p.setOrientation(PagePrinter::Landscape);
    // The race name is cut to 12 characters, in the shared global as well. "Voorbeeldvlucht" with
    // code ABC gives the title "Voorbeeldvlu-ABC-Recap-staat.pdf".
    g.wedvluchtnaam = g.wedvlucht.trimmed().left(12);
    const QString titel = g.wedvluchtnaam + QLatin1Char('-') + m_code + QStringLiteral("-Recap-staat.pdf");
    if (!afdrukbestemming(this, titel))
        return;
    const int aantal = m_display->count();
    m_eigen->setRange(0, aantal + 10);
    // Only the first line is given a height on the page; the lines after it follow from where
    // print() leaves the position.
    p.setCurrentY(boven);
    for (int n = 0; n < aantal; ++n) {
        m_eigen->setValue(n);
        p.setCurrentX(links);
        p.print(m_display->item(n)->text());
    }
    afdrukresultaat(p.endDoc(), titel);
    m_eigen->setValue(0);
}

// Walks the list from the top and asks about each ticked line that has a pool sheet. Record and
// line go together: the line is removed only after its record was deleted.
void Displaytotstaat::verwijderen()
{
    RecordStore &vspoule = shared().vspoule;
    int n = 0;
    while (n < m_display->count()) {
        QListWidgetItem *item = m_display->item(n);
        if (item->checkState() != Qt::Checked) {
            ++n;
            continue;
        }
        const QString tekst = item->text();
        // The key sought is the 3-character code followed by the 8 characters from position 4 of
        // the line, untrimmed, so 11 characters for a full line. This index must be active before
        // the seek.
        vspoule.setIndex(QStringLiteral("OrgLid"));
        if (!vspoule.isOpen() || tekst.mid(4, 8).trimmed().isEmpty()
            || vspoule.seek(m_code + tekst.mid(4, 8)) != 0) {
            // A heading, separator or total line: no pool sheet.
            item->setCheckState(Qt::Unchecked);
            ++n;
            continue;
        }
        // Answering no ends the whole pass, not just this line. Sheets already deleted stay
        // deleted, and the remaining ticks stay set.
        if (!askYesNoDefaultNo(QStringLiteral("Weet u zeker dat u de poulelijst van:") + tekst.left(34)
                          + QStringLiteral("  wilt verwijderen?"),
                      QStringLiteral("Poulelijst verwijderen")))
            return;
        // The seek above has put the store on this sheet, so Status is read from the record about
        // to be deleted.
        if (globals().stationmodus == -99 && vspoule.number(QStringLiteral("Status")) > 0) {
            msgbox(QStringLiteral("Er is al een UDP-bestand gemaakt, records mogen niet meer worden gewijzigd!"),
                   MsgIcon::Critical, QStringLiteral("Beveiliging UDP-bestanden"));
            return;
        }
        // When the record cannot be deleted the line stays in the list without its tick, and the
        // pass goes on.
        if (!vspoule.deleteRecord()) {
            item->setCheckState(Qt::Unchecked);
            ++n;
            continue;
        }
        // takeItem() hands the item over, so it must be deleted here. The next line moves up to
        // position n, which is why n is not raised.
        delete m_display->takeItem(n);
    }
}

void Displaytotstaat::done(int r)
{
    if (m_voortgang)
        m_voortgang->setValue(0);
    QorDialog::done(r);
}

// Blocks until the window is closed. The progress bar is only borrowed and has to exist until
// then.
void toonTotaalstaat(QWidget *parent, const QString &organisatietekst, QProgressBar *voortgang)
{
    Displaytotstaat venster(organisatietekst, voortgang, parent);
    venster.exec();
}

} // namespace qor
