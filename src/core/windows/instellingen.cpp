/*
 * Shows, checks and stores the program's options and the print layout of a result line. The
 * constructor builds the controls, fills them from the stored options and takes a snapshot of both
 * files; from then on a tick, a choice, an accepted layout cell or a box confirmed with Enter is
 * saved at once. Role, speed and font choices live in m_opties, ticks and texts are collected by
 * uitVenster when needed, and m_bevestigd holds the last confirmed text of each box. The snapshot
 * tells OK whether anything changed and lets Cancel put the files back; leaving by Escape keeps
 * what was confirmed.
 */
#include "core/windows/instellingen.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/windows/opslagmelding.h"
#include "core/stores.h"
#include "core/windows/menucommands.h"
#include "core/windows/printerinstellen.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <iterator>

namespace qor {

namespace {
// These arrays run in parallel: entry i of kFontNames is the object name of the button for font i,
// and kSizeNames does the same for kSizes. bouw and toon both walk them with fixed counts of 3 and
// 4, so a new entry needs those loops changed too.
const char *const kFonts[] = {"Letter Gothic", "Courier New", "Consolas"};
const char *const kFontNames[] = {"Option10", "Option11", "Option6"};
const int kSizes[] = {7, 8, 9, 10};
const char *const kSizeNames[] = {"Option5", "Option12", "Option13", "Option14"};
} // namespace

// The path toon reads the layout from; the save and restore steps build theirs from the same
// folder and file name.
QString layoutpad()
{
    return paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("layout.grd")));
}

// The object name matters as much as the caption: toon, uitVenster and the click actions find the
// button again by that name, so renaming one here or at the call breaks the link without a compile
// error.
QRadioButton *instellingen::optie(const QString &name, const QString &caption, QWidget *parent, int x, int y)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    // One pixel less than the row pitch of most option groups, so that rows
    // stay apart at every scale.
    b->setGeometry(x, y, 200, 21);
    return b;
}

QCheckBox *instellingen::vink(const QString &name, const QString &caption, QWidget *parent, int x, int y, int w)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 21);
    return c;
}

// With a label, the box moves 340 to the right of it: x = 10 puts the label at 10 and the box at
// 350. The label is named "lbl_" plus the box's name, which is how bouw finds lbl_Text3 again. An
// empty label gives a bare box at x.
QLineEdit *instellingen::tekst(const QString &name, const QString &label, QWidget *parent, int x, int y, int w)
{
    if (!label.isEmpty()) {
        auto *l = new QLabel(label, parent);
        l->setObjectName(QStringLiteral("lbl_") + name);
        l->setGeometry(x, y, 340, 22);
        x += 340;
    }
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    return e;
}

instellingen::instellingen(QWidget *parent)
    : QorDialog(QStringLiteral("instellingen"), parent)
{
    setWindowTitle(QStringLiteral("Opties instellen"));
    // Laid out on the design client size; the scaler takes it from there.
    resize(1018, 690);
    // The order counts: the controls must exist before toon can fill them, and toon needs the
    // options just read.
    bouw();
    posities_bewaren();
    m_opties = optieslezen();
    toon();
    // While m_laden is set, the font and size actions skip paginacontrole, so that filling the
    // window does not set up the printer for each button. From here on a choice does run it.
    m_laden = false;
    // What is shown at opening counts as confirmed, so a box that nobody types in never looks like
    // open work.
    for (const QLineEdit *veld : std::as_const(m_velden))
        m_bevestigd.insert(veld, veld->text());
    // The reference is read back from the controls instead of copied from m_opties, because
    // uitVenster trims and converts some values. Comparing two results of the same function later
    // keeps such differences from looking like a change by the user.
    m_bijOpenen = uitVenster(false);
    m_bewaard = m_bijOpenen;
    m_layoutBijOpenen.copyFrom(m_layout);
    // The raw bytes of both files are kept, so that Cancel can restore them exactly and not as a
    // newly written equivalent.
    m_iniBijOpenen = fileBytes(inipad());
    m_layoutbestandBijOpenen = fileBytes(paths::join(globals().programmapad, QStringLiteral("layout.grd")));
    werkVolgen(this);
    // A tick, a choice and an accepted layout cell are confirmed as they are
    // made (after the window has noted the change).
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::clicked, this, &instellingen::naBevestiging);
    // This connection comes after the one to layoutbewerkt made in bouw, and Qt calls slots in the
    // order of connection. A refused ring width is therefore already put back when naBevestiging
    // saves the layout.
    connect(m_layoutview, &GridView::cellEdited, this, &instellingen::naBevestiging);
}

// Creates the controls on fixed design coordinates and only then connects the click actions, which
// look up controls from several groups by name. No stored value is filled in here; toon does that,
// and its setChecked calls run the toggled actions connected below.
void instellingen::bouw()
{
    auto groep = [this](const QString &name, const QString &caption, int x, int y, int w, int h) {
        auto *g = new QGroupBox(caption, this);
        g->setObjectName(name);
        g->setGeometry(x, y, w, h);
        return g;
    };
    // Station role.
    QGroupBox *rol = groep(QStringLiteral("Frame1"), QStringLiteral("[ Welk progamma ]"), 10, 10, 230, 80);
    auto *rolgroep = new QButtonGroup(this);
    rolgroep->addButton(optie(QStringLiteral("Option1"), QStringLiteral("Uitrekenaar"), rol, 10, 22));
    rolgroep->addButton(optie(QStringLiteral("Option2"), QStringLiteral("Inkorfcentrum"), rol, 10, 48));
    // Speed unit.
    QGroupBox *snel = groep(QStringLiteral("Frame2"), QStringLiteral("[ Snelheid duif ]"), 250, 10, 230, 100);
    // The button ids 1, 2 and 3 are the values stored in Welke_snelheid, so the speed action can
    // take the id over unchanged.
    auto *snelgroep = new QButtonGroup(this);
    snelgroep->addButton(optie(QStringLiteral("Option7"), QStringLiteral("M/min"), snel, 10, 22), 1);
    snelgroep->addButton(optie(QStringLiteral("Option8"), QStringLiteral("M/sec"), snel, 10, 46), 2);
    snelgroep->addButton(optie(QStringLiteral("Option9"), QStringLiteral("Mm/sec"), snel, 10, 70), 3);
    // Print font, weight and size.
    QGroupBox *font = groep(QStringLiteral("Frame3"), QStringLiteral("[ Lettertype ]"), 490, 10, 230, 100);
    // Here the id is the index into kFonts; the click action uses it to look up the font name.
    auto *fontgroep = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i)
        fontgroep->addButton(optie(QString::fromLatin1(kFontNames[i]), QString::fromLatin1(kFonts[i]), font, 10,
                                   22 + 24 * i),
                             i);
    QGroupBox *dikte = groep(QStringLiteral("Frame4"), QStringLiteral("[ Letter dikte ]"), 730, 10, 230, 80);
    auto *diktegroep = new QButtonGroup(this);
    diktegroep->addButton(optie(QStringLiteral("Option3"), QStringLiteral("Standaard"), dikte, 10, 22), 0);
    diktegroep->addButton(optie(QStringLiteral("Option4"), QStringLiteral("Vet printen"), dikte, 10, 48), 1);
    QGroupBox *grootte = groep(QStringLiteral("Frame5"), QStringLiteral("[ Letter grootte ]"), 10, 120, 470, 80);
    auto *groottegroep = new QButtonGroup(this);
    const char *sizeCaptions[] = {"  7 points", "  8 points", "  9 points", "10 points"};
    for (int i = 0; i < 4; ++i) {
        QRadioButton *b = optie(QString::fromLatin1(kSizeNames[i]), QString::fromLatin1(sizeCaptions[i]), grootte,
                                10 + 110 * i, 22);
        b->resize(104, b->height());   // side by side, not over each other
        // Here the id is the point size itself, so choosing "  9 points" stores 9 in Lettersize
        // without a lookup.
        groottegroep->addButton(b, kSizes[i]);
    }
    auto *posities = new QLineEdit(QStringLiteral("Totaal aantal posities:"), grootte);
    posities->setObjectName(QStringLiteral("Text1"));
    posities->setReadOnly(true);
    posities->setGeometry(10, 50, 450, 22);

    // The print layout of a result-list line.
    auto *lbl = new QLabel(QStringLiteral("Layout uitslag"), this);
    lbl->setObjectName(QStringLiteral("Label1"));
    lbl->setGeometry(10, 210, 200, 20);
    // One fixed heading row comes above kRijen layout rows, so the rows that hold data start at 1.
    // Column 0 is the width in print positions, column 1 the tick that prints the part, column 2
    // the part and column 3 its title.
    m_layout.setCols(4);
    m_layout.setRows(kRijen + 1);
    m_layout.setFixedRows(1);
    const QStringList koppen{QStringLiteral("Pos."), QStringLiteral("Afdrukken"), QStringLiteral("Onderdeel"),
                             QStringLiteral("Titel op uitslag")};
    const int breedtes[] = {500, 1000, 2200, 1500};
    for (int c = 0; c < 4; ++c) {
        m_layout.setTextMatrix(0, c, koppen[c]);
        m_layout.setColWidth(c, breedtes[c]);
    }
    m_layout.setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout.setColAlignment(1, Qt::AlignCenter);
    m_layout.setColDataType(0, ColType::Number);
    m_layout.setColDataType(1, ColType::Boolean);
    m_layout.setEditable(true);
    m_layoutview = new GridView(this);
    m_layoutview->setObjectName(QStringLiteral("layout"));
    keepFontSize(m_layoutview);
    m_layoutview->setGrid(&m_layout);
    m_layoutview->setGeometry(10, 232, 470, 322);
    connect(m_layoutview, &GridView::cellEdited, this, &instellingen::layoutbewerkt);

    // Exchange files.
    QGroupBox *udp = groep(QStringLiteral("Frame6"), QStringLiteral("[ Opties UDP-bestanden importeren/exporteren ]"),
                           490, 120, 520, 185);
    auto *udpgroep = new QButtonGroup(this);
    udpgroep->addButton(optie(QStringLiteral("Option15"), QStringLiteral("Alle niveaus exporteren."), udp, 10, 20));
    udpgroep->addButton(
        optie(QStringLiteral("Option16"), QStringLiteral("Alleen geselecteerd niveau exporteren."), udp, 10, 42));
    // optie makes buttons 200 wide, too narrow for this caption; the minimum width forces this one
    // to 400.
    findChild<QRadioButton *>(QStringLiteral("Option16"))->setMinimumWidth(400);
    vink(QStringLiteral("Check6"), QStringLiteral("Zip-bestand t.b.v. nationale vluchten aanmaken"), udp, 10, 64, 500);
    vink(QStringLiteral("Check7"), QStringLiteral("Alleen poulegegevens van D-bestanden inlezen"), udp, 10, 86, 500);
    vink(QStringLiteral("Check8"), QStringLiteral("Niet geconstateerde duiven niet inlezen"), udp, 10, 108, 500);
    tekst(QStringLiteral("Text5"), QStringLiteral("NPO-nummer inzetlokaal: "), udp, 10, 132, 100);
    vink(QStringLiteral("Check5"), QStringLiteral("Bij inkorven alleen bovenstaand inzetlokaal toestaan."), udp, 10,
         156, 500);

    QGroupBox *inkorf = groep(QStringLiteral("Frame7"), QStringLiteral("[ Opties inkorven ]"), 490, 310, 520, 95);
    tekst(QStringLiteral("Text4"), QStringLiteral("Telefoonnummer inkorfleider: "), inkorf, 10, 20, 160);
    tekst(QStringLiteral("Text7"), QStringLiteral("Extra mededeling op inkorfstaat: "), inkorf, 10, 46, 160);
    tekst(QStringLiteral("Text8"), QStringLiteral("Naam organisatie: "), inkorf, 10, 72, 160);

    QGroupBox *kopie = groep(QStringLiteral("Frame8"), QStringLiteral("[ Aantal kopieen en witregels ]"), 490, 408,
                             520, 150);
    // The decimals label is longer than the group is wide: it takes two
    // lines, its box stands beside them, and the two boxes above line up.
    tekst(QStringLiteral("Text6"), QStringLiteral("Witregel in de uitslag na iedere: (prijzen.)"), kopie, 10, 18, 60)
        ->move(450, 18);
    tekst(QStringLiteral("Text2"), QStringLiteral("Aantal kopieen na inkorven/lichten printen : "), kopie, 10, 42, 60)
        ->move(450, 42);
    QLineEdit *decimalen = tekst(
        QStringLiteral("Text3"),
        QStringLiteral("Aantal decimalen achter de komma kampioenschappunten op uitslag (min 0, max. 2 )"), kopie, 10,
        66, 60);
    auto *decimalentekst = kopie->findChild<QLabel *>(QStringLiteral("lbl_Text3"));
    decimalentekst->setWordWrap(true);
    decimalentekst->setGeometry(10, 66, 436, 36);
    decimalen->move(450, 73);
    vink(QStringLiteral("Check1"), QStringLiteral("Geen ingezette duiven printen op inkorf- afrekenstaat"), kopie, 10,
         104, 500);
    vink(QStringLiteral("Check2"), QStringLiteral("Geen extra gegevens bij afstand op de uitslag."), kopie, 10, 126,
         500);

    QGroupBox *div = groep(QStringLiteral("Frame9"), QStringLiteral("[ Diverse instellingen ]"), 10, 560, 1000, 90);
    vink(QStringLiteral("Check3"), QStringLiteral("Prestatiebestand automatisch vullen."), div, 10, 18, 480);
    vink(QStringLiteral("Check4"), QStringLiteral("Geslacht v/d duif op de uitslag printen."), div, 10, 40, 480);
    vink(QStringLiteral("Check9"), QStringLiteral("Aantal duiven gezet automatisch invullen bij alle nivo's"), div,
         10, 62, 480);
    vink(QStringLiteral("Check10"), QStringLiteral("Invlieg/trainingsduiven invoeren (Na inlezen EC-systeem)"), div,
         500, 18, 480);
    vink(QStringLiteral("Check12"), QStringLiteral("Voortgang klassering tijdens lichten publiceren"), div, 500, 40,
         480);
    vink(QStringLiteral("Check11"), QStringLiteral("Selectie \"Speelt niet op zondag\" activeren "), div, 500, 62, 480);

    auto *ok = new QPushButton(QStringLiteral("Klaar / OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(10, 654, 200, 30);
    auto *annuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    annuleren->setObjectName(QStringLiteral("Command2"));
    annuleren->setGeometry(230, 654, 200, 30);

    m_klaar = ok;
    // The window opens on "Klaar / OK", the window's default: the button
    // shows that it has the keys, and Enter there (or on any option, which
    // takes no Enter of its own) presses it. An option button would show no
    // mark and Enter on it would do nothing. The boxes keep Enter for
    // themselves (the filter below).
    ok->setDefault(true);
    ok->setFocus(Qt::OtherFocusReason);
    // The order of this list is the order in which Enter moves from box to box, not the order of
    // creation. Being in the list also makes a box subject to the number check, the confirmed-text
    // record and the open-work test.
    for (const char *naam : {"Text5", "Text4", "Text7", "Text8", "Text6", "Text2", "Text3"}) {
        auto *veld = findChild<QLineEdit *>(QString::fromLatin1(naam));
        veld->installEventFilter(this);
        m_velden << veld;
    }

    connect(ok, &QPushButton::clicked, this, &instellingen::klaar);
    connect(annuleren, &QPushButton::clicked, this, &instellingen::annuleren);

    // Click actions.
    connect(findChild<QRadioButton *>(QStringLiteral("Option1")), &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // Only the button being switched on acts; the one switched off in the same change also
        // sends toggled and is ignored by the test above.
        m_opties.kiesuitrekenaar();
        findChild<QLineEdit *>(QStringLiteral("Text5"))->setEnabled(false);
    });
    connect(findChild<QRadioButton *>(QStringLiteral("Option2")), &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_opties.kiesinkorfcentrum();
        // An inkorfcentrum is held to all levels: the button is set here, and uitVenster forces
        // the same pair of values whatever the buttons show.
        findChild<QRadioButton *>(QStringLiteral("Option15"))->setChecked(true);
        findChild<QLineEdit *>(QStringLiteral("Text5"))->setEnabled(true);
    });
    connect(snelgroep, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        m_opties.Welke_snelheid = qint16(id);
        // The title of the speed row follows the unit, so a speed choice changes the layout grid
        // as well as the options and both files may be written. On loading, the same action
        // replaces the title read from the file.
        m_layout.setTextMatrix(kSnelheidRij, 3, snelheidtitel(id));
    });
    connect(fontgroep, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        m_opties.fontnaam = QString::fromLatin1(kFonts[id]);
        if (!m_laden)
            paginacontrole();
    });
    connect(groottegroep, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        m_opties.Lettersize = qint16(id);
        if (!m_laden)
            paginacontrole();
    });
    connect(diktegroep, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_opties.Bold = id == 1;
    });
}

// Enter in one of the listed boxes confirms it: check the number, record the text, save, then move
// on. Other keys and other objects go to the base class. An object that is not a line edit casts
// to null, which is not in the list and gives index -1.
bool instellingen::eventFilter(QObject *watched, QEvent *event)
{
    const int i = m_velden.indexOf(qobject_cast<QLineEdit *>(watched));
    if (i >= 0 && event->type() == QEvent::KeyPress) {
        // Enter on the keypad carries KeypadModifier and is accepted like Return; with Shift, Ctrl
        // or Alt held the key is left to the base class.
        const auto *toets = static_cast<QKeyEvent *>(event);
        if ((toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter)
            && !(toets->modifiers() & ~Qt::KeypadModifier)) {
            // Taken here, so that it never presses a button on its way. A
            // refused number stays in its box; a confirmed value is stored
            // before the keys go on.
            QLineEdit *veld = m_velden[i];
            if (!getalAanvaarden(veld))
                return true;
            // The new text has to be in m_bevestigd before saving, because bevestigdBewaren reads
            // the boxes from there. When saving fails the old text returns to the record, so the
            // box still counts as unconfirmed and the focus stays in it.
            const QString vorige = m_bevestigd.value(veld);
            m_bevestigd.insert(veld, veld->text());
            if (!bevestigdBewaren()) {
                m_bevestigd.insert(veld, vorige);
                return true;
            }
            // The work counts as saved only when no other box holds typing that was not confirmed.
            if (!getyptNietBevestigd())
                werkBewaard();
            // Disabled boxes are skipped and the OK button is the fallback. From Text4 the focus
            // goes to Text7; from Text3, the last in the list, it goes to the button.
            QWidget *volgende = m_klaar;
            for (int j = i + 1; j < m_velden.size(); ++j) {
                if (m_velden[j]->isEnabled()) {
                    volgende = m_velden[j];
                    break;
                }
            }
            volgende->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QorDialog::eventFilter(watched, event);
}

// Fills the window from m_opties and the layout file. The layout is loaded before the speed button
// is set, because the speed action writes its title into the grid and loading afterwards would
// undo that.
void instellingen::toon()
{
    // The controls are filled from this copy, since setting a button runs the click actions and
    // those write into m_opties halfway through.
    const Opties o = m_opties;
    auto zet = [this](const char *name, bool on) {
        if (auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name)))
            b->setChecked(on);
    };
    auto tekstin = [this](const char *name, const QString &t) {
        if (auto *e = findChild<QLineEdit *>(QString::fromLatin1(name)))
            e->setText(t);
    };
    // An unreadable layout file is named now, not first when OK cannot save
    // over it; the window shows the standard layout meanwhile.
    m_layoutOnleesbaar.clear();
    const QString pad = layoutpad();
    if (!QFileInfo::exists(pad)) {
        // With no file there is nothing to report: the standard layout is used and
        // m_layoutOnleesbaar stays empty, so saving may create the file.
        standaardlayout(m_layout, m_opties.Welke_snelheid);
    } else if (!m_layout.loadGrid(pad, GridSave::WithLayout)) {
        m_layoutOnleesbaar = pad;
        nietGelezenMelden(QStringLiteral("De layout van de uitslag"), pad);
        standaardlayout(m_layout, m_opties.Welke_snelheid);
    }
    // A file with fewer rows is extended, so that the fixed row numbers for the ring and the speed
    // exist; extra rows are kept.
    m_layout.setRows(qMax(m_layout.rows(), kRijen + 1));
    // The ring row as loaded is the first value that layoutbewerkt can fall back on, even when its
    // width would be refused.
    m_ringbreedte = m_layout.textMatrix(kRingnummerRij, 0);
    m_ringvink = m_layout.cellChecked(kRingnummerRij, 1);

    zet("Check1", o.duivennietprinten);
    zet("Check2", o.geenextragegevens);
    zet("Check3", o.maakprestatie);
    zet("Check4", o.geslacht);
    zet("Check5", o.vastinzetlokaal);
    zet("Check6", o.udpzippen);
    zet("Check7", o.udppoulenlezen);
    zet("Check8", o.alleslezen);
    zet("Check9", o.aantalgezetauto);
    zet("Check10", o.Training);
    zet("Check11", o.nietopzondag);
    zet("Check12", o.klasseringpubliceren);
    zet("Option15", o.alleniveaus);
    zet("Option16", o.geselecteerdniveau);
    tekstin("Text2", QString::number(o.Nkopie));
    tekstin("Text3", QString::number(o.Decimalen));
    tekstin("Text4", o.Inkorfleider);
    tekstin("Text5", o.inkorflokaal);
    tekstin("Text6", QString::number(o.Witregel));
    tekstin("Text7", o.mededeling);
    tekstin("Text8", o.organisatie);
    if (o.Rekenaar == 99)
        zet("Option1", true);
    else
        zet("Option2", true);
    // Set outright as well as by the role actions, so the state of the box does not depend on
    // whether a button really toggled.
    findChild<QLineEdit *>(QStringLiteral("Text5"))->setEnabled(o.Rekenaar != 99);
    // Values 1 and 3 select their own button; 2 and any other value show as M/sec.
    zet(o.Welke_snelheid == 1 ? "Option7" : o.Welke_snelheid == 3 ? "Option9" : "Option8", true);
    // A stored font that is not in kFonts leaves the three buttons unticked. The name itself
    // survives in m_opties and is saved again unless the user picks another one; the sizes below
    // work the same way.
    for (int i = 0; i < 3; ++i)
        if (o.fontnaam == QString::fromLatin1(kFonts[i]))
            zet(kFontNames[i], true);
    for (int i = 0; i < 4; ++i)
        if (o.Lettersize == kSizes[i])
            zet(kSizeNames[i], true);
    zet(o.Bold ? "Option4" : "Option3", true);
    // Restore what the click actions of the load may have changed.
    m_opties = o;
    m_posities = telposities();
}

// Adds up the widths of the ticked rows, skipping the heading. Ticked rows of 4 and 13 with an
// unticked row of 20 give 17. A fraction in a width is cut off per row.
int instellingen::telposities() const
{
    int n = 0;
    for (int r = 1; r < m_layout.rows(); ++r)
        if (m_layout.cellChecked(r, 1) == CellCheck::Checked)
            n += int(m_layout.valueMatrix(r, 0));
    return n;
}

// Passes printerinstellen a test line with one star for each counted position, together with the
// chosen font and size, then reads the page orientation from the printer and shows it with the
// count. The order matters: the orientation is read after that call.
void instellingen::paginacontrole()
{
    // A negative sum, possible when a width is typed below zero, is treated as an empty line.
    const int n = qMax(m_posities, 0);
    QString testregel(n, QLatin1Char('*'));
    printer().setFontBold(m_opties.Bold);
    double links = 0, boven = 0, breedte = 0, hoogte = 0, regels = 0;
    printerinstellen(m_opties.fontnaam, m_opties.Lettersize, 9, links, boven, breedte, hoogte, regels, 10, 5,
                     testregel);
    const bool portret = printer().orientation() == PagePrinter::Portrait;
    findChild<QLineEdit *>(QStringLiteral("Text1"))
        ->setText((portret ? QStringLiteral("Aantal print-posities (orientatie: portret): ")
                           : QStringLiteral("Aantal print-posities (orientatie: landschap): "))
                  + values::Str(n));
}

// The width matters only while the ring number is printed: an unticked row with width 20 passes, a
// ticked one must be exactly 13 or 16.
bool instellingen::ringbreedteFout() const
{
    if (m_layout.cellChecked(kRingnummerRij, 1) != CellCheck::Checked)
        return false;
    const double w = m_layout.valueMatrix(kRingnummerRij, 0);
    return w != 13 && w != 16;
}

// Runs after each accepted cell edit. It either refuses a wrong ring width and restores the row,
// or records the row as the new fallback and recounts the line.
void instellingen::layoutbewerkt(int row, int col)
{
    if (ringbreedteFout()) {
        msgbox(QStringLiteral("Aantal posities jaar-ringnummer moet 13 of 16 zijn!!"), MsgIcon::Critical);
        // The refused width is not kept: the row shows what was accepted.
        if (row == kRingnummerRij && col <= 1) {
            m_layout.setTextMatrix(kRingnummerRij, 0, m_ringbreedte);
            m_layout.setCellChecked(kRingnummerRij, 1, m_ringvink);
        }
        return;
    }
    m_ringbreedte = m_layout.textMatrix(kRingnummerRij, 0);
    m_ringvink = m_layout.cellChecked(kRingnummerRij, 1);
    // Part names and titles do not change the number of positions, so the printer is left alone.
    if (col > 1)
        return;
    m_posities = telposities();
    paginacontrole();
}

// Collects the options as the window shows them, starting from m_opties because role, speed, font,
// size and weight are kept there by the click actions. With bevestigd true the boxes give their
// last confirmed text instead of what is typed: a tick made while Text4 is half typed is saved
// with the old text of Text4.
Opties instellingen::uitVenster(bool bevestigd) const
{
    auto aan = [this](const char *name) {
        auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name));
        return b && b->isChecked();
    };
    auto tekstuit = [this, bevestigd](const char *name) {
        const auto *veld = findChild<QLineEdit *>(QString::fromLatin1(name));
        return bevestigd ? m_bevestigd.value(veld) : veld->text();
    };
    // This conversion reports no error to the user; getalAanvaarden has to refuse bad input before
    // a typed number gets this far, as klaar and the Enter key do.
    auto getal = [&tekstuit](const char *name) { return values::CInt(values::Val(tekstuit(name))); };
    Opties o = m_opties;
    // This overrides the two level buttons, so that changing them has no effect on what an
    // inkorfcentrum stores.
    if (o.isinkorfcentrum()) {
        o.alleniveaus = true;
        o.geselecteerdniveau = false;
    } else {
        o.alleniveaus = aan("Option15");
        o.geselecteerdniveau = aan("Option16");
    }
    o.duivennietprinten = aan("Check1");
    o.geenextragegevens = aan("Check2");
    o.maakprestatie = aan("Check3");
    o.geslacht = aan("Check4");
    o.vastinzetlokaal = aan("Check5");
    o.udpzippen = aan("Check6");
    o.udppoulenlezen = aan("Check7");
    o.alleslezen = aan("Check8");
    o.aantalgezetauto = aan("Check9");
    o.Training = aan("Check10");
    o.nietopzondag = aan("Check11");
    o.klasseringpubliceren = aan("Check12");
    o.inkorflokaal = tekstuit("Text5").trimmed();
    o.Nkopie = getal("Text2");
    o.Witregel = getal("Text6");
    o.zetdecimalen(getal("Text3"));
    o.Inkorfleider = tekstuit("Text4");
    o.mededeling = tekstuit("Text7");
    o.organisatie = tekstuit("Text8");
    return o;
}

// Returns true for a box that may be confirmed. Otherwise it puts the confirmed text back, names
// the range and returns the focus to the box. It neither confirms nor saves anything; the callers
// do that.
bool instellingen::getalAanvaarden(QLineEdit *veld)
{
    struct Grens {
        const char *naam;
        const char *wat;
        int hoogste;
    };
    // The copies and the blank-line interval are whole numbers the setting
    // can hold; the decimals of the points are 0, 1 or 2.
    static const Grens grenzen[] = {
        {"Text2", "Aantal kopieen na inkorven/lichten printen", 32767},
        {"Text6", "Witregel in de uitslag na iedere ... prijzen", 32767},
        {"Text3", "Aantal decimalen achter de komma kampioenschappunten", 2},
    };
    const auto *grens = std::find_if(std::begin(grenzen), std::end(grenzen),
                                     [veld](const Grens &g) { return veld->objectName() == QLatin1String(g.naam); });
    // Free-text boxes are not in the table and pass unchecked.
    if (grens == std::end(grenzen))
        return true;
    const QString getypt = veld->text().trimmed();
    // An empty box counts as 0 and passes. Else the whole text must be an integer: "2.5" and "2x"
    // fail in toInt, and "3" is accepted for Text2 but refused for Text3, where 2 is the highest.
    bool getalOk = getypt.isEmpty();
    const int n = getalOk ? 0 : getypt.toInt(&getalOk);
    if (getalOk && n >= 0 && n <= grens->hoogste)
        return true;
    const QString vorige = m_bevestigd.value(veld);
    // Put back before the message: the screen shows what is stored.
    veld->setText(vorige);
    msgbox(QStringLiteral("%1: \"%2\" is niet toegestaan.\nGeef een geheel getal van 0 tot en met %3.\n\n"
                          "Het veld blijft %4.")
               .arg(QString::fromLatin1(grens->wat), getypt, QString::number(grens->hoogste),
                    vorige.trimmed().isEmpty() ? QStringLiteral("leeg") : vorige.trimmed()),
           MsgIcon::Exclamation, QStringLiteral("Opties instellen"));
    // The old value is selected so that typing replaces it.
    veld->setFocus();
    veld->selectAll();
    return false;
}

// The texts are compared exactly, so one added space already counts as typing not confirmed.
bool instellingen::getyptNietBevestigd() const
{
    return std::any_of(m_velden.begin(), m_velden.end(),
                       [this](const QLineEdit *veld) { return veld->text() != m_bevestigd.value(veld); });
}

// Compares size, texts and ticks with the copy made at opening. A column that was only made wider
// does not count as a change.
bool instellingen::layoutGewijzigd() const
{
    if (m_layout.rows() != m_layoutBijOpenen.rows() || m_layout.cols() != m_layoutBijOpenen.cols())
        return true;
    for (int r = 0; r < m_layout.rows(); ++r)
        for (int c = 0; c < m_layout.cols(); ++c)
            if (m_layout.textMatrix(r, c) != m_layoutBijOpenen.textMatrix(r, c)
                || m_layout.cellChecked(r, c) != m_layoutBijOpenen.cellChecked(r, c))
                return true;
    return false;
}

// Writes the confirmed state to disk, each file only when needed, and returns true when nothing
// had to be written or everything succeeded. Both parts are tried even if the first fails.
bool instellingen::bevestigdBewaren()
{
    const Opties o = uitVenster(true);
    bool ok = true;
    // m_bewaard is updated after a successful write only, so a failed save is tried again at the
    // next confirmation. Going back to the opening value after a save differs from m_bewaard and
    // is written too.
    if (o != m_bewaard || (m_iniGeschreven && o != m_bijOpenen)) {
        const bool opties = optiesschrijven(o);
        opslagresultaat(opties, QStringLiteral("De opties (") + QDir::toNativeSeparators(inipad()) + QLatin1Char(')'),
                        QStringLiteral("Het instellingenbestand kan niet worden geschreven."));
        if (opties) {
            m_iniGeschreven = true;
            m_bewaard = o;
        }
        ok = opties;
    }
    // A layout file that could not be read at opening is never saved over.
    if (m_layoutOnleesbaar.isEmpty() && (layoutGewijzigd() || m_layoutGeschreven)) {
        const QString layout = paths::join(globals().programmapad, QStringLiteral("layout.grd"));
        const bool gelukt = opslagresultaat(m_layout.saveGrid(layout, GridSave::WithLayout),
                                            QStringLiteral("De layout van de uitslag (")
                                                + QDir::toNativeSeparators(layout) + QLatin1Char(')'),
                                            QStringLiteral("Het bestand kan niet worden geschreven."));
        // A later failure does not clear the flag: the file has been changed since opening and
        // Cancel still has to restore it.
        m_layoutGeschreven = m_layoutGeschreven || gelukt;
        ok = ok && gelukt;
    }
    return ok;
}

// Slot for ticks, choices and layout cells. Typing still open in a box is not saved along and
// keeps the window marked as having unsaved work.
void instellingen::naBevestiging()
{
    if (bevestigdBewaren() && !getyptNietBevestigd())
        werkBewaard();
}

// Puts back the files that this window wrote, from the bytes kept at opening; a file it did not
// write is left untouched and counts as success. Both are tried, and the result is true only when
// neither failed.
bool instellingen::openingTerugzetten()
{
    const auto terug = [](bool geschreven, const QString &pad, const std::optional<QByteArray> &inhoud,
                          const QString &wat) {
        if (!geschreven)
            return true;
        QString fout;
        const bool ok = restoreFile(pad, inhoud, &fout);
        return opslagresultaat(ok, wat + QStringLiteral(" (") + QDir::toNativeSeparators(pad) + QLatin1Char(')'),
                               QStringLiteral("Het bestand kon niet worden teruggezet zoals het bij het openen was. ")
                                   + fout);
    };
    const bool ini = terug(m_iniGeschreven, inipad(), m_iniBijOpenen, QStringLiteral("De opties"));
    const bool layout = terug(m_layoutGeschreven, paths::join(globals().programmapad, QStringLiteral("layout.grd")),
                              m_layoutbestandBijOpenen, QStringLiteral("De layout van de uitslag"));
    // A flag is cleared only when its own file was restored, so a second attempt repeats just the
    // part that failed.
    if (ini)
        m_iniGeschreven = false;
    if (layout)
        m_layoutGeschreven = false;
    return ini && layout;
}

// OK first checks, then compares with the opening state, then saves. The early returns keep the
// window open with the user's input in it, except the one after accept, which closes it with
// nothing changed.
void instellingen::klaar()
{
    for (QLineEdit *veld : std::as_const(m_velden))
        if (!getalAanvaarden(veld))
            return;
    // A layout with a ring width the result lists cannot print is not saved
    // (a layout file read with one shows it first here).
    if (ringbreedteFout()) {
        msgbox(QStringLiteral("Aantal posities jaar-ringnummer moet 13 of 16 zijn!!"), MsgIcon::Critical);
        // The cursor goes to the width that has to be corrected.
        m_layout.setCurrent(kRingnummerRij, 0);
        return;
    }
    // All numbers have passed the check above, so what is typed can be used here without having
    // been confirmed by Enter.
    Opties o = uitVenster(false);
    // Nothing changed: nothing is written and nothing needs a restart (what
    // was stored meanwhile and changed back is put back as it was).
    if (o == m_bijOpenen && !layoutGewijzigd()) {
        if (!openingTerugzetten())
            return;
        globals().herstartnodig = 0;
        werkBewaard();
        accept();
        return;
    }

    // What can be saved is saved; each part that could not be is named with
    // its reason.
    const bool opties = optiesschrijven(o);
    opslagresultaat(opties, QStringLiteral("De opties (") + QDir::toNativeSeparators(inipad()) + QLatin1Char(')'),
                    QStringLiteral("Het instellingenbestand kan niet worden geschreven. Er is niets gewijzigd."));
    // The window stays open when the options could not be saved: they would
    // be gone at the restart.
    if (!opties)
        return;
    m_iniGeschreven = true;
    m_bewaard = o;
    // Applied only after the write succeeded, so the running program does not take over options
    // that are missing from the file.
    optiestoepassen(o);
    const QString layout = paths::join(globals().programmapad, QStringLiteral("layout.grd"));
    const QString wat = QStringLiteral("De layout van de uitslag (") + QDir::toNativeSeparators(layout) + QLatin1Char(')');
    if (!m_layoutOnleesbaar.isEmpty()) {
        // Nothing the window can do makes that file readable: the rest is
        // stored and the window closes.
        opslagresultaat(false, wat,
                        QStringLiteral("Het bestand kon bij het openen niet worden gelezen en wordt niet overschreven; "
                                       "herstel het, zet een backup terug of verwijder het. De overige opties zijn "
                                       "opgeslagen."));
    } else if (!opslagresultaat(m_layout.saveGrid(layout, GridSave::WithLayout), wat,
                                QStringLiteral("Het bestand kan niet worden geschreven. De overige opties zijn "
                                               "opgeslagen."))) {
        // The options are stored by now, but the window stays open and no restart is requested, so
        // OK can be tried again for the layout.
        return;
    }
    // The flag is -1 after a change and 0 on the other ways out; it is set before accept because
    // the caller's code continues once the window closes.
    globals().herstartnodig = -1;
    werkBewaard();
    accept();
}

// The files are restored before the work is dropped. After a failed restore the flags still mark
// what is left, so Cancel can be pressed again.
void instellingen::annuleren()
{
    // What this opening stored is put back: no setting, no layout, no value
    // of the window is kept. A file that cannot be put back is named, and
    // the window stays.
    if (!openingTerugzetten())
        return;
    globals().herstartnodig = 0;
    werkVerwerpen();
}

void instellingen::reject()
{
    // When the question is answered against closing, nothing has been changed yet and the window
    // simply goes on.
    if (!sluitenVragen())
        return;
    // Escape confirms nothing and restarts nothing: typing not confirmed is
    // dropped; what was confirmed is on disk already and holds from now on
    // in the program-wide values (so shut-down writes it again, not the
    // old ones), the layout from the next start.
    if (m_iniGeschreven && m_bewaard != m_bijOpenen)
        optiestoepassen(m_bewaard);
    globals().herstartnodig = 0;
    QDialog::reject();
}

// Runs the window modally between opening and closing the base files, all of it inside
// metherstartregel.
void optiesinstellen(QWidget *parent)
{
    metherstartregel([parent] {
        openbasisbestanden();
        {
            // The inner block destroys the window before the base files are closed, so its
            // destructor still runs with them open.
            instellingen w(parent);
            w.exec();
        }
        basisbestandenSluiten();
    });
}

} // namespace qor
