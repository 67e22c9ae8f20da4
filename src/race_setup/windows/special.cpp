/*
 * Edits three prize tables and the zone limit, and starts the commands that set zone and region
 * codes and work out the north/south division. The tables and the limit wait in the window until
 * opslaan() writes them through bewaren() and asks for a restart; annuleren() drops what was
 * typed. The zone and region commands are separate from that: the special functions do the work at
 * once and the methods here report the outcome. openSpecial() opens the base files before the
 * window is made and closes them after it is gone.
 */
#include "race_setup/windows/special.h"

#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/special.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// A table without a file is left as it was constructed; the constructor calls opmaken() on it all
// the same.
void laad(Grid &g, const QString &pad)
{
    if (QFileInfo::exists(pad))
        g.loadGrid(pad, GridSave::WithLayout);
}

} // namespace

// The tables are loaded, laid out and recalculated before any view is attached or followed by
// werkVolgen(), so this preparation does not count as work of the user that closing has to ask
// about.
Special::Special(QWidget *parent)
    : QorDialog(QStringLiteral("Special"), parent)
{
    setWindowTitle(QStringLiteral("Speciale prijzen / gratis midfond prijzen Afd. Olmerveld"));
    laad(m_prijzen, special::prijzenbestand());
    laad(m_ringen, special::ringenbestand());
    laad(m_gratis, special::gratisbestand());
    special::opmaken(m_prijzen, m_ringen, m_gratis);
    // Keys written by an older version carry another year form, and a
    // product saved before was cut to whole euros: both are made anew.
    special::seriesleutelsZetten(m_ringen);
    // Row 0 is the heading, so with 4 rows this handles rows 1, 2 and 3. Each goes through the
    // same function that runs after a typed change, here as if column 1 had been edited.
    for (int r = 1; r < m_prijzen.rows(); ++r)
        special::prijsbewerkt(m_prijzen, r, 1);

    Globals &g = globals();
    // The view gets the address of the member table, not a copy, so bewaren() saves the very grid
    // that was edited. The box is returned as well because knoppen() adds the buttons to its
    // layout.
    auto tabel = [this](Grid &grid, const char *naam, const QString &titel) {
        auto *box = new QGroupBox(titel, this);
        auto *view = new GridView(box);
        view->setObjectName(QString::fromLatin1(naam));
        view->setGrid(&grid);
        auto *l = new QVBoxLayout(box);
        l->addWidget(view, 1);
        return std::make_pair(box, view);
    };
    auto [prijsbox, prijsview] = tabel(m_prijzen, "VsQXprijs", QStringLiteral("Prijzen Gouden (QX) ringen"));
    auto [ringbox, ringview] = tabel(m_ringen, "VsQxring", QStringLiteral("Ladies Leaque en gouden  ringenserie's"));
    auto [gratisbox, gratisview] = tabel(m_gratis, "VSqxgratis", QStringLiteral("Gratis prijzen Midfond"));
    // What is typed in the tables is stored by "Instellingen opslaan" only:
    // Escape and the close box ask before they drop it, and store nothing.
    for (GridView *v : {prijsview, ringview, gratisview})
        werkVolgen(v);
    // Derived cells follow each edit through these two handlers. The free-prize table has none:
    // its cells are saved as typed.
    connect(prijsview, &GridView::cellEdited, this, [this](int r, int c) { special::prijsbewerkt(m_prijzen, r, c); });
    connect(ringview, &GridView::cellEdited, this, [this](int r, int c) { special::seriebewerkt(m_ringen, r, c); });

    // Adds the add and delete buttons to one table. The grid reference refers to a member of the
    // dialog, so the slots can still use it after the constructor has returned. `laatste` is
    // passed on to verwijderen() and is true for the free-prize table only.
    auto knoppen = [this](QGroupBox *box, GridView *view, Grid &grid, const char *toevoegen, const char *weg,
                          const QString &t1, const QString &t2, const QString &vraag, const QString &titel,
                          bool laatste) {
        auto *a = knop(box, toevoegen, t1);
        auto *b = knop(box, weg, t2);
        // The new row is where the next keys go: its first cell is in edit,
        // as a new release site's is.
        connect(a, &QPushButton::clicked, this, [this, &grid, view] {
            // Adding a row counts as a change even if nothing is typed in it. With 5 rows, heading
            // included, the table grows to 6 and the new row has index 5, which is made current
            // before the edit starts there.
            werkGewijzigd();
            grid.setRows(grid.rows() + 1);
            const int r = grid.rows() - 1;
            grid.setCurrent(r, 0);
            view->setFocus();
            view->edit(view->indexOf(r, 0));
        });
        connect(b, &QPushButton::clicked, this,
                [this, &grid, vraag, titel, laatste] { verwijderen(grid, vraag, titel, laatste); });
        // This is the vertical layout that tabel() gave the box, so the buttons come below the
        // view in the order in which they are added.
        box->layout()->addWidget(a);
        box->layout()->addWidget(b);
    };
    knoppen(prijsbox, prijsview, m_prijzen, "Command1", "Command2", QStringLiteral("Prijs toevoegen"),
            QStringLiteral("Prijs verwijderen"),
            QStringLiteral("Weet u zeker dat u deze prijs(zen)wilt verwijderen?"), QStringLiteral("Prijs(zen) verwijderen"),
            false);
    knoppen(ringbox, ringview, m_ringen, "Command3", "Command4", QStringLiteral("Serie toevoegen"),
            QStringLiteral("Serie verwijderen"),
            QStringLiteral("Weet u zeker dat u deze ringen-serie wilt verwijderen?"),
            QStringLiteral("Prijs(zen) verwijderen"), false);
    knoppen(gratisbox, gratisview, m_gratis, "Command5", "Command6", QStringLiteral("Prijs toevoegen"),
            QStringLiteral("Prijs verwijderen"), QStringLiteral("Weet u zeker dat u deze prijs wilt verwijderen?"),
            QStringLiteral("Prijs verwijderen"), true);

    auto veld = [this](const char *naam, const QString &tekst) {
        auto *e = new QLineEdit(tekst, this);
        e->setObjectName(QString::fromLatin1(naam));
        return e;
    };
    // Text1 and Text4 start from the same number but are read separately: zoneWijzigen() takes the
    // first, rayonWijzigen() the second.
    m_text1 = veld("Text1", g.inkorflokaal);
    m_text2 = veld("Text2", QStringLiteral("AM"));
    m_text4 = veld("Text4", g.inkorflokaal);
    m_text5 = veld("Text5", QStringLiteral("R05"));
    // The limit is read from the ini file at each opening and replaces the value in the globals,
    // so the box starts from what was last stored.
    g.Zonegrens = values::Val(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")));
    m_text6 = veld("Text6", values::CStr(g.Zonegrens));
    // The zone limit is kept with the tables; the other boxes feed their
    // commands, which store at once.
    connect(m_text6, &QLineEdit::textEdited, this, [this] { werkGewijzigd(); });

    auto *zonebox = new QGroupBox(QStringLiteral(" [ Zone en midfondcode wijzigen ]"), this);
    auto *zl = new QGridLayout(zonebox);
    zl->addWidget(new QLabel(QStringLiteral("NPO-nummer vereniging/Afd:"), zonebox), 0, 0);
    zl->addWidget(m_text1, 0, 1);
    zl->addWidget(new QLabel(QStringLiteral("Zone en midfond code:"), zonebox), 1, 0);
    zl->addWidget(m_text2, 1, 1);
    auto *zoneknop = knop(zonebox, "Command7", QStringLiteral("Zone en midfond code wijzigen"));
    zl->addWidget(zoneknop, 2, 0, 1, 2);
    connect(zoneknop, &QPushButton::clicked, this, &Special::zoneWijzigen);

    auto *rayonbox = new QGroupBox(QStringLiteral(" [ Rayon/samenspel code in ledenbestand wijzigen ]"), this);
    auto *rl = new QGridLayout(rayonbox);
    rl->addWidget(new QLabel(QStringLiteral("NPO-nummer vereniging:"), rayonbox), 0, 0);
    rl->addWidget(m_text4, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("Rayon/samenspel code in bestand:"), rayonbox), 1, 0);
    rl->addWidget(m_text5, 1, 1);
    auto *rayonknop = knop(rayonbox, "Command8", QStringLiteral("Rayon/samenspel code invoeren/wijzigen"));
    rl->addWidget(rayonknop, 2, 0, 1, 2);
    connect(rayonknop, &QPushButton::clicked, this, &Special::rayonWijzigen);
    // The region codes are the calculation station's business.
    const bool rayon = g.stationmodus != -99 && g.Rekenaar != 0;
    // Only the region number, the region code and their button are switched off. The zone limit
    // and the division button share the box but stay usable on every station.
    for (QWidget *w : {static_cast<QWidget *>(m_text4), static_cast<QWidget *>(m_text5),
                       static_cast<QWidget *>(rayonknop)})
        w->setEnabled(rayon);
    rl->addWidget(new QLabel(QStringLiteral("Grens zone indeling bij KM: "), rayonbox), 3, 0);
    rl->addWidget(m_text6, 3, 1);
    auto *indeling = knop(rayonbox, "Command9", QStringLiteral("Zone indeling N / Z berekenen"));
    rl->addWidget(indeling, 4, 0, 1, 2);
    connect(indeling, &QPushButton::clicked, this, &Special::zoneIndeling);

    auto *opslaanknop = knop(this, "Command10", QStringLiteral("Instellingen opslaan"));
    auto *annulerenknop = knop(this, "Command11", QStringLiteral("Annuleren / stoppen"));
    connect(opslaanknop, &QPushButton::clicked, this, &Special::opslaan);
    connect(annulerenknop, &QPushButton::clicked, this, &Special::annuleren);

    auto *l = new QGridLayout(this);
    l->addWidget(prijsbox, 0, 0);
    l->addWidget(ringbox, 0, 1);
    l->addWidget(gratisbox, 0, 2);
    l->addWidget(zonebox, 1, 0);
    l->addWidget(rayonbox, 1, 1);
    auto *knoppenkolom = new QVBoxLayout;
    knoppenkolom->addStretch(1);
    knoppenkolom->addWidget(opslaanknop);
    knoppenkolom->addWidget(annulerenknop);
    l->addLayout(knoppenkolom, 1, 2);
    resize(1100, 750);
}

// Removes the current row after a question whose default is No. A table with only its heading
// returns before the question, and without a current data row nothing is removed and no change is
// noted.
void Special::verwijderen(Grid &g, const QString &vraag, const QString &titel, bool laatsteHuidig)
{
    if (g.rows() <= 1)
        return;
    if (!askYesNoDefaultNo(vraag, titel))
        return;
    if (g.row() >= 1) {
        g.removeItem(g.row());
        werkGewijzigd();
    }
    // Leaves the last row current in the same column: with 6 rows and row 2 removed, 5 remain and
    // row 4 becomes current. The row count is tested again because the only data row may just have
    // gone.
    if (laatsteHuidig && g.rows() > 1)
        g.setCurrent(g.rows() - 1, g.col());
}

// The number is checked in special::zonewijzigen(), and this method turns its result into a
// message. A failed save is explained with the last error of the member table; a result without a
// case of its own ends silently.
void Special::zoneWijzigen()
{
    switch (special::zonewijzigen(m_text1->text(), m_text2->text())) {
    case special::Uitkomst::NummerFout:
        msgbox(QStringLiteral("Invoer NPO-vernr. moet 4 karakters lang zijn"), MsgIcon::Critical,
               QStringLiteral("NPO-vernummer invoeren"));
        return;
    case special::Uitkomst::Klaar:
        msgbox(QStringLiteral("Invoeren/wijzigen zone is klaar."), MsgIcon::None, QStringLiteral("Zone invoeren"));
        return;
    case special::Uitkomst::OpslaanMislukt:
        opslagresultaat(false, QStringLiteral("De gewijzigde zones"), shared().lid.lastError());
        return;
    default:
        return;
    }
}

// Works like zoneWijzigen(), with two more refusals for the code: it has to be 3 characters long
// and start with R or S, as the proposed R05 does.
void Special::rayonWijzigen()
{
    const QString titel = QStringLiteral("Rayoncode invoeren");
    switch (special::rayonwijzigen(m_text4->text(), m_text5->text())) {
    case special::Uitkomst::NummerFout:
        msgbox(QStringLiteral("Invoer NPO-vernr. moet precies 4 karakters lang zijn"), MsgIcon::Critical,
               QStringLiteral("NPO-vernummer invoeren"));
        return;
    case special::Uitkomst::CodeLengte:
        msgbox(QStringLiteral("Invoer rayon/samenspel code moet precies 3 karakters lang zijn"), MsgIcon::Critical,
               titel);
        return;
    case special::Uitkomst::CodeLetter:
        msgbox(QStringLiteral("Invoer rayon/samenspel code moet Moet met een R of met een S beginnen!"),
               MsgIcon::Critical, titel);
        return;
    case special::Uitkomst::Klaar:
        msgbox(QStringLiteral("Invoeren/wijzigen rayoncode is klaar."), MsgIcon::None, titel);
        return;
    case special::Uitkomst::OpslaanMislukt:
        opslagresultaat(false, QStringLiteral("De gewijzigde rayon/samenspel codes"), shared().lid.lastError());
        return;
    default:
        return;
    }
}

void Special::zoneIndeling()
{
    Globals &g = globals();
    const Grid &prog = shared().flexprog;
    // The race selected in the main window's programme is the chosen one;
    // without a selection, the race last opened by a race command.
    const int r = prog.row() > 0 ? prog.row() : g.programmarij;
    // The row from the globals may lie beyond the present programme, so the range is tested before
    // the cell is read; the order of the conditions matters. A row with an empty name in column 3
    // counts as no race.
    if (r < 1 || r >= prog.rows() || prog.textMatrix(r, 3).trimmed().isEmpty()) {
        msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\nEerst een wedvlucht kiezen in het wedvluchten "
                              "programma."),
               MsgIcon::Exclamation, QStringLiteral("Wedvlucht kiezen"));
        return;
    }
    g.wedvlucht = prog.textMatrix(r, 3).trimmed();
    g.programmabreedte = prog.textMatrix(r, 4);
    g.programmalengte = prog.textMatrix(r, 5);
    // The release site takes its coordinates from columns 4 and 5 of the programme row. They are
    // set before special::zoneindeling() runs, which gets only the limit as an argument.
    g.losplaatsbreedte = g.programmabreedte;
    g.losplaatslengte = g.programmalengte;
    if (msgbox(QStringLiteral("Weet u zeker dat u de afstanden van losplaats: ") + g.wedvlucht
                   + QStringLiteral("\nwilt gebruiken voor het berekenen van de Noord / Zuid grens? "),
               MsgIcon::Question, QStringLiteral("Noord / Zuid grens berelenen"), MsgButtons::OkCancel)
        != MsgResult::Ok)
        return;
    openbasisbestanden();
    // The limit is entered in kilometres and passed on in metres: 125 becomes 125000. The value
    // comes from the globals, not from the text box.
    const special::Zoneindeling z = special::zoneindeling(g.Zonegrens * 1000);
    if (!z.fout.isEmpty()) {
        opslagresultaat(false, QStringLiteral("De zone indeling"), z.fout);
        return;
    }
    msgbox(QStringLiteral("Zone indeling berekenen is klaar!\n\nZone indeling in bestand: ") + z.bestand,
           MsgIcon::None, QStringLiteral("Zone indeling berekenen."));
}

// Writes the three tables and the limit, and returns true only if every write that was tried
// succeeded. A failure does not stop the later writes, so some files may be new while others are
// still old.
bool Special::bewaren()
{
    bool gelukt = m_prijzen.saveGrid(special::prijzenbestand(), GridSave::WithLayout);
    // The results read the series by their keys: they are set from the
    // cells as saved, whatever way the cells were filled.
    special::seriesleutelsZetten(m_ringen);
    // The save stands to the left of && on purpose: with `gelukt` in front, an earlier failure
    // would skip this save altogether.
    gelukt = m_ringen.saveGrid(special::ringenbestand(), GridSave::WithLayout) && gelukt;
    gelukt = m_gratis.saveGrid(special::gratisbestand(), GridSave::WithLayout) && gelukt;
    double grens = 0;
    // Text that is not a number leaves the stored limit as it was and does not count as a failure;
    // the tables are saved all the same.
    if (values::IsNumeric(m_text6->text(), &grens)) {
        globals().Zonegrens = grens;
        gelukt = schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens"), values::CStr(grens))
                 && gelukt;
    }
    // The work is marked as saved only when everything was written. After a failure the window
    // still counts as changed, so closing it keeps asking.
    if (!gelukt)
        msgbox(QStringLiteral("De instellingen konden niet (allemaal) worden opgeslagen."), MsgIcon::Critical,
               windowTitle());
    else
        werkBewaard();
    return gelukt;
}

void Special::opslaan()
{
    // Settings that were not written stay in the window: the program
    // restarts only on what it will read back.
    if (!bewaren())
        return;
    // Set only after a complete save: -1 asks for the restart, where annuleren() sets 0.
    globals().herstartnodig = -1;
    accept();
}

void Special::annuleren()
{
    // The call below names QDialog explicitly and so passes by any override of reject(), which is
    // where the question on closing would come from.
    globals().herstartnodig = 0;
    // The button says it: what was typed goes without a question.
    QDialog::reject();
}

void openSpecial(QWidget *parent)
{
    // The base files have to be open while the window exists, because its commands work on the
    // member table. The inner block destroys the window before the files are closed; without it
    // the window would outlive them until the end of the function.
    openbasisbestanden();
    {
        Special venster(parent);
        venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
        venster.exec();
    }
    basisbestandenSluiten();
}

} // namespace qor
