/*
 * Runs the club register dialog: an editable grid over the shared club store, with prints of the
 * table and of the club details. A confirmed cell goes through naCelBewerking() into its record at
 * once, so closing has no rows left to store. Two global flags carry the news of an edit onward:
 * `gegevensongewijzigd` lets done() offer a backup, and `herstartnodig` lets openClubs() show the
 * restart message. The stores must be open before laden() and are closed again in done().
 */
#include "members/windows/clubs.h"

#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/stores.h"
#include "core/shared.h"
#include "core/windows/menucommands.h"
#include "core/windows/printerinstellen.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "members/verenigingentabel.h"
#include "members/windows/meldingen.h"
#include "members/windows/memberwindows.h"
#include "members/windows/verbestandkopieeren.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridkeys.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "platform/clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::members {

namespace {

// Set at the end of the constructor and cleared in the destructor; the window is not owned through
// this pointer.
Clubs *g_open = nullptr;

} // namespace

// Null while no club window is open. The table is a member of the window, so the pointer must not
// be kept after the window is gone.
Grid *verenigingenTabel()
{
    return g_open ? &g_open->tabel() : nullptr;
}

Clubs::Clubs(QWidget *parent)
    : QorDialog(QStringLiteral("clubs"), parent)
{
    setWindowTitle(QStringLiteral("Verenigingen"));
    m_tabel.setObjectName(QStringLiteral("VerenigingenTabel"));
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("flexver"));
    m_view->setGrid(&m_tabel);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each row is stored from its cells: a refused entry never stays in one.
    m_view->setWeigeringTerugzetten(true);
    toetsenKoppelen(m_view, {{Qt::Key_Delete, [this] { verenigingVerwijderen(); }},
                             {Qt::Key_Insert, [this] { verenigingToevoegen(); }}});

    const std::pair<QString, QString> namen[] = {
        {QStringLiteral("Command1"), QStringLiteral("Vereniging toevoegen")},
        {QStringLiteral("Command2"), QStringLiteral("Vereniging verwijderen")},
        {QStringLiteral("Command3"), QStringLiteral("Im/exporteren")},
        {QStringLiteral("Command4"), QStringLiteral("Afdrukken details")},
        {QStringLiteral("Command6"), QStringLiteral("Print tabel")},
        {QStringLiteral("Command5"), QStringLiteral("Klaar/stoppen")},
    };
    auto *knoppen = new QHBoxLayout;
    for (const auto &[naam, tekst] : namen) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(naam);
        // Qt makes push buttons in a dialog auto-default; without this, Enter could press one of
        // them while the user works in the table.
        b->setAutoDefault(false);
        knoppen->addWidget(b);
    }
    auto *vak = new QVBoxLayout(this);
    vak->addWidget(m_view, 1);
    vak->addLayout(knoppen);

    // The buttons are found again by object name, so the names here must match those in the list
    // above: findChild() returns null for an unknown one, and its connect then fails.
    auto knop = [this](const char *naam) { return findChild<QPushButton *>(QString::fromLatin1(naam)); };
    connect(knop("Command1"), &QPushButton::clicked, this, &Clubs::verenigingToevoegen);
    connect(knop("Command2"), &QPushButton::clicked, this, &Clubs::verenigingVerwijderen);
    connect(knop("Command3"), &QPushButton::clicked, this, &Clubs::imExporteren);
    connect(knop("Command4"), &QPushButton::clicked, this, &Clubs::afdrukkenDetails);
    connect(knop("Command5"), &QPushButton::clicked, this, &QDialog::accept);
    connect(knop("Command6"), &QPushButton::clicked, this, &Clubs::printTabel);
    connect(m_view, &GridView::cellEdited, this, &Clubs::naCelBewerking);
    // Gives back sorting by a click on the heading, which verenigingToevoegen() switches off.
    connect(m_view, &GridView::rowDoubleClicked, this, [this](int, int) { m_view->setSortOnHeaderClick(true); });
    // -1 stands for unchanged; a cell edit sets it to 0, the value done() tests.
    globals().gegevensongewijzigd = -1;
    g_open = this;
}

Clubs::~Clubs()
{
    // Clears its own registration only, so that destroying an older window leaves a newer one
    // registered.
    if (g_open == this)
        g_open = nullptr;
}

void Clubs::laden()
{
    verenigingentabelVullen(m_tabel, shared().ver);
}

void Clubs::naCelBewerking(int r, int c)
{
    // An empty basket count passes; anything else must be a whole number. A refusal returns before
    // the flags or the store are touched and reopens the cell.
    if (c == Manden && !m_tabel.textMatrix(r, c).trimmed().isEmpty() && !geheelGetal(m_tabel.textMatrix(r, c))) {
        meldGeenNummer(QStringLiteral("Manden"), m_tabel.textMatrix(r, c), windowTitle());
        m_view->terugInBewerking(r, c);
        return;
    }
    // Both flags are set before the write, so an edit the store refuses also leads to the restart
    // message and the backup question.
    globals().herstartnodig = -1;
    globals().gegevensongewijzigd = 0;
    if (!clubRijSchrijven(m_tabel, r, c, shared().ver))
        opslagresultaat(false, QStringLiteral("Vereniging ") + m_tabel.textMatrix(r, Vernr).trimmed(),
                        shared().ver.lastError());
    // The cursor moves one column to the right and steps over one hidden column: with column 5
    // hidden it goes from 4 to 6. In the last column it stays where it is.
    const int laatste = m_tabel.cols() - 1;
    if (c < laatste) {
        int n = c + 1;
        if (m_tabel.colHidden(n) && n < laatste)
            ++n;
        m_tabel.setCurrent(r, n);
    }
}

void Clubs::verenigingToevoegen()
{
    // The new row stays at the bottom while it is filled in.
    m_view->setSortOnHeaderClick(false);
    // `members::` is needed: inside the class the plain name means this method, not the function
    // that adds the record and the row.
    const int r = members::verenigingToevoegen(m_tabel, shared().ver);
    if (r < 0) {
        opslagresultaat(false, QStringLiteral("De nieuwe vereniging"), shared().ver.lastError());
        return;
    }
    m_tabel.setCurrent(r, Vernr);
    // The view scrolls and edits by model index, so the grid row is translated first; the editor
    // then opens on the club number.
    const QModelIndex i = m_view->indexOf(r, Vernr);
    m_view->scrollTo(i);
    m_view->setCurrentIndex(i);
    m_view->edit(i);
}

void Clubs::verenigingVerwijderen()
{
    // Without a current club row, as in a table with only its heading, nothing is asked or
    // deleted.
    const int r = m_tabel.row();
    if (r < m_tabel.fixedRows() || r >= m_tabel.rows())
        return;
    // The question names the club it deletes.
    if (!askYesNoDefaultNo(QStringLiteral("Weet u zeker dat u deze verenigingt wilt verwijderen\n\n")
                               + m_tabel.textMatrix(r, Vernr).trimmed() + QLatin1Char(' ')
                               + m_tabel.textMatrix(r, NaamVereniging).trimmed(),
                           QStringLiteral("Verenigigng verwijderen")))
        return;
    m_tabel.setRedraw(false);
    // Redrawing is switched on again before the result is looked at, so a failed delete does not
    // leave the table without repainting.
    const bool gelukt = members::verenigingVerwijderen(m_tabel, r, shared().ver);
    m_tabel.setRedraw(true);
    if (!gelukt)
        msgbox(QStringLiteral("Het verwijderen van de vereniging is mislukt.\n") + shared().ver.lastError(),
               MsgIcon::Critical, QStringLiteral("Vereniging verwijderen"));
}

void Clubs::imExporteren()
{
    VerBestandKopieeren venster(&m_tabel, this);
    venster.exec();
}

void Clubs::printTabel()
{
    const QString titel = QStringLiteral("Verenigingen");
    if (!afdrukbestemming(this, titel))
        return;
    // The page shows club number, name, place and bank account.
    for (int c = 5; c < m_tabel.cols(); ++c)
        m_tabel.setColHidden(c, true);
    // The columns come back whether or not the print succeeded, and before its result is reported.
    // A cancelled printer choice returned earlier, with nothing hidden yet.
    const bool gelukt = printGridOut(m_tabel, titel, titel);
    for (int c = 5; c < m_tabel.cols(); ++c)
        m_tabel.setColHidden(c, false);
    afdrukresultaat(gelukt, titel);
}

void Clubs::afdrukkenDetails()
{
    QList<int> rijen = m_view->selectedRows();
    // A selection can include the heading row, which is no club.
    rijen.removeIf([this](int r) { return r < m_tabel.fixedRows(); });
    if (rijen.isEmpty()) {
        msgbox(QStringLiteral("Er zijn geen verenigingen geselecteerd!"), MsgIcon::None,
               QStringLiteral("Verenigingen printen"));
        return;
    }
    if (!afdrukbestemming(this, QStringLiteral("Verenigingen printen")))
        return;
    PagePrinter &p = printer();
    p.setFontBold(globals().Bold);
    double links = 0, boven = 0, breedte = 0, regelhoogte = 0, perPagina = 0;
    QString testregel(112, QLatin1Char('-'));
    // Fills the margins and the line height used below. The page break goes by the number of
    // clubs, not by `perPagina`.
    printerinstellen(globals().fontnaam, globals().Lettersize, PagePrinter::kPaperA4, links, boven, breedte,
                     regelhoogte, perPagina, 5, 7, testregel);
    RecordStore &ver = shared().ver;
    int blokken = 0;
    for (int r : std::as_const(rijen)) {
        ver.setIndex(QStringLiteral("Vernr"));
        // Makes the club current for clubBlok(). A row whose number is not in the store is passed
        // over and takes no place on the page.
        if (ver.seek(m_tabel.textMatrix(r, Vernr).trimmed()) != 0)
            continue;
        // Five blocks to a page. With seven clubs the new page comes before the sixth, when
        // `blokken` is 5; for the first club only the height is set.
        if (blokken % 5 == 0) {
            if (blokken > 0)
                p.newPage();
            p.setCurrentY(boven);
        }
        ++blokken;
        const QVector<DetailRegel> blok = clubBlok(ver);
        for (const DetailRegel &regel : blok) {
            // Starts at 1 because print() itself moves down one line: an `omlaag` of 2 adds one
            // blank line before the text.
            for (int k = 1; k < regel.omlaag; ++k)
                p.setCurrentY(p.currentY() + regelhoogte);
            p.setCurrentX(links);
            p.print(regel.tekst);
        }
    }
    p.setCurrentX(links);
    p.print(printdatumRegel(Clock::currentDateTime()));
    afdrukresultaat(p.endDoc(), QStringLiteral("Verenigingen printen"));
}

void Clubs::done(int r)
{
    // The closing work is done once, even when done() is called again.
    if (!m_gesloten) {
        m_gesloten = true;
        // The stores are closed before the backup is offered. The list below is saved from the
        // grid, so it does not need them.
        basisbestandenSluiten();
        const QString lijst = paths::join(globals().programmapad, QStringLiteral("\\verenigingen.grd"));
        opslagresultaat(m_tabel.saveGrid(lijst, GridSave::WithLayout),
                        QStringLiteral("De verenigingenlijst (") + lijst + QLatin1Char(')'));
        if (globals().gegevensongewijzigd == 0
            && askYesNo(QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee"),
                        QStringLiteral("Back-up maken"))
            && koppelingen().archief) {
            const Backup b = verenigingenBackup();
            koppelingen().archief(this, paths::join(globals().programmapad, b.archief),
                                  paths::join(globals().programmapad, b.masker));
        }
    }
    QorDialog::done(r);
}

void openClubs(QWidget *parent)
{
    // The override cursor holds for the whole application, so it covers opening and loading and is
    // restored before exec() hands the window to the user.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    globals().herstartnodig = 0;
    openbasisbestanden();
    Clubs venster(parent);
    venster.laden();
    QApplication::restoreOverrideCursor();
    venster.setWindowState(Qt::WindowMaximized);
    venster.exec();
    // Read after exec() has returned; the flag was put at 0 above, so -1 comes from this session.
    if (globals().herstartnodig == -1)
        herstartmelding();
}

} // namespace qor::members
