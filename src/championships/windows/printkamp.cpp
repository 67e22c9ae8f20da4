/*
 * Lets the user print championship standings, or prints them without showing the window during the
 * results run. Command2_Click settles the race code and the file name, then walks the ticked table
 * rows: ordinary ones go through kampioenschapPrinten, composite ones after them through
 * combiPrinten. Both add text lines to one list that is saved at the end, and both send pages to
 * the shared printer object. The race code, the ladies flag and the race name live in globals(),
 * so a run changes program-wide state. registreerPrintkamp must have run before the results run
 * can print this way.
 */
#include "championships/windows/printkamp.h"

#include "championships/combined.h"
#include "championships/definitions.h"
#include "championships/koppelingen.h"
#include "championships/store.h"
#include "championships/windows/kampioen.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/settings.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/uitkomst.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/lijstprinter.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor {

using namespace kampioen;

namespace {

// Why a standing up to race `code` cannot be printed from a store that
// counted `vluchtcodes`: a race counted after it (its points are in the
// store now, and the print would stand under this race's name). Empty when
// it can.
QString laterGeteld(const QString &vluchtcodes, const QString &code)
{
    // A code for which no column is found passes here too; kampioenschapPrinten then keeps its own
    // reason, that the race was not counted. With A24 and A25 counted in that order, A24 gives a
    // message naming A25, while a25 gives an empty string because case is ignored.
    const QString laatste = laatstGeteld(vluchtcodes);
    if (bestaandeVluchtkolom(vluchtcodes, code) == 0 || laatste.isEmpty()
        || laatste.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
        return {};
    // A single arg call fills all three %1 places with the same code.
    return QStringLiteral("na deze wedvlucht is %1 geteld; de stand t/m %1 wordt geprint vanuit wedvlucht %1")
        .arg(laatste);
}


const QString kTitel = QStringLiteral("Kampioenschappen printen.");
const QString kSectie = QStringLiteral("Kampioenschap printen");

// The members of the organisation's youth (fond-club) list.
QSet<QString> jeugdleden(const QString &org)
{
    // Without the file, or when it does not load, the set is simply empty and no error is given.
    // Names are taken from column 0 below the fixed heading rows, trimmed, and a member listed
    // twice counts once.
    QSet<QString> leden;
    Grid lijst;
    const QString pad = paths::existingNoCase(
        paths::join(globals().programmapad, QStringLiteral("\\") + org + QStringLiteral("-fondclub.grd")));
    if (QFileInfo::exists(pad) && lijst.loadGrid(pad, GridSave::WithLayout))
        for (int r = lijst.fixedRows(); r < lijst.rows(); ++r)
            leden.insert(lijst.textMatrix(r, 0).trimmed());
    return leden;
}

// A truth value as the settings file holds it; nothing when it is none.
std::optional<bool> waarheid(const QString &tekst)
{
    // Accepts True and False in any case, and numbers by the rule that nonzero is true: -1 gives
    // true, 0 gives false. Empty text or another word gives nullopt, so the caller can keep its
    // default instead of reading it as false.
    const QString t = tekst.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double v = 0;
    if (!t.isEmpty() && values::IsNumeric(t, &v))
        return v != 0;
    return std::nullopt;
}

} // namespace

// The table is held by reference and must outlive the window. The organisation code is cut to
// three characters here, and that short form goes into the names of the stores, the youth list and
// the output files.
Printkamp::Printkamp(Grid &vskamp, const QString &org, const QString &organisatienaam, QWidget *parent)
    : QorDialog(QStringLiteral("printkamp"), parent)
    , m_vskamp(vskamp)
    , m_org(org.left(3))
    , m_organisatienaam(organisatienaam)
{
    setObjectName(QStringLiteral("printkamp"));
    setWindowTitle(QStringLiteral("Kampioenschappen printen"));
    // Stores the button under its option number, so the Optie values, the object names and the
    // array positions stay the same numbers. Changing an Optie value changes the object name with
    // it.
    auto optie = [this](int i, const QString &tekst, QWidget *ouder) {
        m_option[i] = new QRadioButton(tekst, ouder);
        m_option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        return m_option[i];
    };
    // The group box is the parent of its radio buttons, and Qt makes radio buttons exclusive per
    // parent. That is what lets the points, layout, pigeon and output choices each hold their own
    // checked button.
    auto frame = [this, &optie](const QString &titel, const char *naam,
                                std::initializer_list<std::pair<Optie, QString>> opties) {
        auto *f = new QGroupBox(titel, this);
        f->setObjectName(QString::fromLatin1(naam));
        auto *l = new QVBoxLayout(f);
        for (const auto &[i, tekst] : opties)
            l->addWidget(optie(i, tekst, f));
        return f;
    };
    auto *hoofd = new QVBoxLayout(this);
    auto *punten = frame(QStringLiteral(" Welke punten "), "Frame1",
                         {{OptieStandaardpunten, QStringLiteral("Standaard puntentelling")},
                          {OptieZonepunten, QStringLiteral("Puntentelling zone / regio")},
                          {OptieVerenigingspunten, QStringLiteral("Puntentelling per vereniging")}});
    m_label2 = new QLabel(QStringLiteral("zone / vereniging"), punten);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_text2 = new QLineEdit(punten);
    m_text2->setObjectName(QStringLiteral("Text2"));
    punten->layout()->addWidget(m_label2);
    punten->layout()->addWidget(m_text2);
    hoofd->addWidget(punten);

    auto *aantal = new QHBoxLayout;
    auto *label1 = new QLabel(QStringLiteral("Aantal te printen kampioenen"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QLineEdit(QStringLiteral("50"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    aantal->addWidget(label1);
    aantal->addWidget(m_text1);
    hoofd->addLayout(aantal);

    hoofd->addWidget(frame(QStringLiteral(" Layout "), "Frame2",
                           {{OptieAlleenTotaal, QStringLiteral("Alleen totaal aantal punten")},
                            {OptiePerWedvlucht, QStringLiteral("Ook punten per wedvlucht")}}));
    hoofd->addWidget(frame(QStringLiteral(" Selectie duiven "), "Frame3",
                           {{OptieAlleDuiven, QStringLiteral("Alle duiven printen")},
                            {OptieJongeDuiven, QStringLiteral("Alleen jonge duiven printen")},
                            {OptieJarigeDuiven, QStringLiteral("Alleen jarige duiven printen")},
                            {OptieOudeDuiven, QStringLiteral("Alleen oude duiven printen")}}));
    hoofd->addWidget(frame(QStringLiteral("Output wel/niet printen"), "Frame4",
                           {{OptiePrinterEnBestand, QStringLiteral("Output naar printer en bestand op harde schijf")},
                            {OptieAlleenBestand, QStringLiteral("Output alleen naar bestand op harde schijf")}}));
    m_check1 = new QCheckBox(QStringLiteral("Jeugdleden selecteren t.b.v. kampioenschappen."), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    hoofd->addWidget(m_check1);

    auto *knoppen = new QGridLayout;
    auto *start = knop(this, "Command2", QStringLiteral("Start printen"));
    m_bekijken = knop(this, "Command3", QStringLiteral("Output bekijken"));
    auto *kiezen = knop(this, "Command5", QStringLiteral("Printer kiezen"));
    auto *klaar = knop(this, "Command4", QStringLiteral("Klaar / OK"));
    auto *annuleren = knop(this, "Command1", QStringLiteral("Annuleren"));
    knoppen->addWidget(start, 0, 0);
    knoppen->addWidget(m_bekijken, 0, 1);
    knoppen->addWidget(kiezen, 1, 0);
    knoppen->addWidget(klaar, 1, 1);
    knoppen->addWidget(annuleren, 2, 0, 1, 2);
    hoofd->addLayout(knoppen);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    hoofd->addWidget(m_voortgang);

    // Gives each of the four groups a checked button before the settings are read, since the
    // stored layout may be missing and the other three groups are not stored by this window.
    m_option[OptieStandaardpunten]->setChecked(true);
    m_option[OptiePerWedvlucht]->setChecked(true);
    m_option[OptieAlleDuiven]->setChecked(true);
    m_option[OptiePrinterEnBestand]->setChecked(true);
    posities_bewaren();

    // The window's settings, and the race of the standings.
    const QString kampioenen = leesini(inipad(), kSectie, QStringLiteral("Kampioenen"));
    // A missing, non-numeric or zero setting falls back to 50, so the field does not open with a
    // count that would list nobody.
    m_text1->setText(values::Val(kampioenen) == 0 ? QStringLiteral("50") : kampioenen);
    // True selects button 4 (totals only), False button 5 (points per race as well). An unreadable
    // value leaves the default set above.
    if (const auto zonder = waarheid(leesini(inipad(), kSectie, QStringLiteral("Zonder-kolommen"))))
        m_option[*zonder ? 4 : 5]->setChecked(true);
    Globals &g = globals();
    // Falls back to the kept race code only when it has exactly three characters after trimming.
    // This fills the program-wide code, which Command2_Click later takes as the race of the
    // standings.
    if (g.wedvluchtcode.trimmed().isEmpty() && g.bewaardecode.trimmed().size() == 3)
        g.wedvluchtcode = g.bewaardecode.trimmed();
    // There is no output to view until Command2_Click has run to its end and enables this button.
    m_bekijken->setEnabled(false);
    // Called by hand because the checks above were made before the signals were connected, so no
    // handler has set up the label and key field yet.
    puntenkeuze();

    // A change of choice fires toggled twice, once for the button going off and once for the one
    // going on. Acting only on the latter runs puntenkeuze once, with the new button already
    // checked.
    for (int i : {OptieStandaardpunten, OptieZonepunten, OptieVerenigingspunten})
        connect(m_option[i], &QRadioButton::toggled, this, [this](bool aan) {
            if (aan)
                puntenkeuze();
        });
    connect(start, &QPushButton::clicked, this, &Printkamp::Command2_Click);
    connect(m_bekijken, &QPushButton::clicked, this, &Printkamp::Command3_Click);
    connect(kiezen, &QPushButton::clicked, this, &Printkamp::Command5_Click);
    connect(klaar, &QPushButton::clicked, this, &Printkamp::Command4_Click);
    connect(annuleren, &QPushButton::clicked, this, [this] { werkVerwerpen(); });
    // What "Klaar / OK" keeps (the number of champions, the layout) is typed
    // work: Escape and the close box ask before they drop it.
    connect(m_text1, &QLineEdit::textEdited, this, [this] { werkGewijzigd(); });
    // clicked fires for the user's own click and not for setChecked, so a choice made by code does
    // not count as unsaved work.
    for (int i : {OptieAlleenTotaal, OptiePerWedvlucht})
        connect(m_option[i], &QRadioButton::clicked, this, [this] { werkGewijzigd(); });
    m_text1->setFocus();
}

void Printkamp::setUitslagAlleenTekst(bool alleenTekst)
{
    // Works one way only: a false argument, or a run without kampautoprinten, leaves the output
    // choice as it was. It must come before Command2_Click, which reads the button at the start of
    // its printing.
    if (globals().kampautoprinten && alleenTekst)
        m_option[OptieAlleenBestand]->setChecked(true);
}

void Printkamp::puntenkeuze()
{
    // Hiding the field does not empty it: after a switch back to standard points printkeuze still
    // passes the old key along, next to Puntenkeuze::Standaard.
    if (m_option[OptieStandaardpunten]->isChecked()) {
        m_label2->hide();
        m_text2->hide();
        return;
    }
    const bool zone = m_option[OptieZonepunten]->isChecked();
    m_label2->setText(zone ? QStringLiteral("Zone/regio aanduiding") : QStringLiteral("NPO-verenigingsnummer"));
    // Each switch to one of these choices puts the default key back, so a key typed before
    // switching away is lost.
    m_text2->setText(zone ? QStringLiteral("A") : globals().inkorflokaal);
    m_label2->show();
    m_text2->show();
}

Printkeuze Printkamp::printkeuze() const
{
    Printkeuze k;
    // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. The value is passed on
    // without a lower limit, so code that uses it as a range has to guard against zero itself.
    k.aantal = int(values::roundHalfEven(values::Val(m_text1->text())));
    // Standard points are the fallback when neither other button is checked; the pigeon choice
    // below falls back to all pigeons in the same way.
    k.punten = m_option[OptieZonepunten]->isChecked()   ? Puntenkeuze::Zone
               : m_option[OptieVerenigingspunten]->isChecked() ? Puntenkeuze::Vereniging
                                          : Puntenkeuze::Standaard;
    k.sleutel = m_text2->text().trimmed();
    k.perVlucht = !m_option[OptieAlleenTotaal]->isChecked();
    k.duiven = m_option[OptieJongeDuiven]->isChecked()    ? Duivenkeuze::Jong
               : m_option[OptieJarigeDuiven]->isChecked() ? Duivenkeuze::Jarig
               : m_option[OptieOudeDuiven]->isChecked() ? Duivenkeuze::Oud
                                           : Duivenkeuze::Alle;
    // The youth list is read from disk again on each call, so once for every championship that
    // gets as far as its choices, and only when the box is ticked.
    if (m_check1->isChecked())
        k.jeugdleden = jeugdleden(m_org);
    return k;
}

QString Printkamp::vluchtcodeVragen()
{
    // The dialog starts from the race in hand, so for the usual case the user only has to confirm
    // it.
    QString code = globals().wedvluchtcode;
    // Repeats until the code has exactly three characters. "a25" returns "A25"; "A2" asks again,
    // starting from what was typed. Cancel and a blank entry both return an empty string, which
    // callers take as no choice made.
    for (;;) {
        if (!dialogs().input(this, QStringLiteral("Enter de vluchtcode van deze wedvlucht. b.v. A25 (Max. 3 posities)"),
                             QStringLiteral(" Vluchtcode wedvlucht invoeren "), code))
            return QString();
        code = code.toUpper();
        if (code.trimmed().isEmpty())
            return QString();
        if (code.trimmed().size() == 3)
            return code.trimmed();
    }
}

void Printkamp::afdrukken(const Standlijst &lijst)
{
    // Adds pages without choosing or closing a document. The caller does that with
    // afdrukbestemming before and endDoc after, which is how several ordinary standings end up in
    // one document.
    const Globals &g = globals();
    const Paginaopzet opzet = paginaopzet(g.fontnaam, g.Lettersize, 5, 6, lijst.proefregel, true);
    paginasPrinten({lijst.printerregels()}, opzet);
}

// False means only that the store could not be opened. A championship with nothing to print
// returns true with the reason in `zonder`, and Command2_Click tells the two apart in its messages
// and its count.
bool Printkamp::kampioenschapPrinten(int rij, bool printen, QStringList &regels, const QString &code, QString &zonder)
{
    Globals &g = globals();
    const Kampioenschap k = uitRij(m_vskamp, rij);
    // The reason is set in advance, so the early returns below carry it without further work; it
    // is cleared only once a standing turns out to exist.
    zonder = QStringLiteral("deze wedvlucht is niet geteld");
    g.kampcode = code;
    // These two kinds ask for a race of their own, and the answer goes into the global kampcode
    // while `code` keeps the race of the run. The line above resets it for each row, so one row's
    // answer does not leak into the next. A cancelled question skips this championship and lets
    // the run go on.
    if (k.soortkamp == Asduif || k.soortkamp == GetekendMeerjarig) {
        g.kampcode = vluchtcodeVragen();
        if (g.kampcode.isEmpty())
            return true;
    }
    // A championship that has counted no race has no store yet: nothing to
    // list, and reading makes none.
    const QString basis = kampioenbestand(m_org, k.kampno);
    if (!KeyedFile::exists(basis))
        return true;
    KeyedFile bestand;
    if (!openbestand(bestand, basis))
        return false;
    g.wedvlucht = g.wedvlucht.trimmed();
    g.wedvluchtnaam = g.wedvlucht;

    Standinvoer in;
    in.org = m_org;
    in.organisatie = m_organisatienaam;
    in.kampnaam = k.naam;
    in.soortkamp = k.soortkamp;
    in.groep = k.groep;
    in.vluchten = k.aantalvluchten;
    in.telling = k.telling;
    // The list of counted races serves twice: for the check on later races below and as input for
    // the list itself.
    in.vluchtcodes = bestand.readDict(VluchtcodesNaam);
    in.kampcode = g.kampcode;
    in.wedvluchtnaam = g.wedvluchtnaam;
    in.losdatum = g.losdatum;
    in.ladies = g.ladiesvlucht != 0;
    in.jaar = Clock::currentDate().year();
    in.keuze = printkeuze();
    // The file and its heading are of the race of the print (`code`): a race
    // asked for an ace-pigeon standing only chooses its columns.
    if (const QString later = laterGeteld(in.vluchtcodes, code); !later.isEmpty()) {
        (void)bestand.close();   // only read
        // Replaces the general reason with the precise one, which names the race the standing can
        // be printed from.
        zonder = later;
        return true;
    }
    // The upper bound is at least 1 because a QProgressBar with range 0 to 0 shows a busy
    // indicator instead of progress.
    m_voortgang->setRange(0, std::max(in.keuze.aantal, 1));
    in.voortgang = [this](int p) { m_voortgang->setValue(p); };
    const Standlijst lijst = kampioen::printen(in, bestand);
    (void)bestand.close();   // only read
    // A nonzero novlucht is the sign that the list stands for the asked race; with 0 the reason
    // set at the start remains and the row counts as one without a standing.
    if (lijst.novlucht != 0)
        zonder.clear();
    // The lines are added even when novlucht is 0. Command2_Click writes the collected text only
    // if at least one row did have a standing.
    regels << lijst.bestandsregels();
    // An empty list sends no page, so a run without standings leaves the shared document without
    // any print.
    if (printen && !lijst.regels.isEmpty())
        afdrukken(lijst);
    return true;
}

bool Printkamp::combiPrinten(int rij, bool printen, QStringList &regels, const QString &code, QString &zonder)
{
    // The end totals of its loft championships: none may have counted a race
    // after this one, or the standing would hold its points.
    for (const QString &deel : m_vskamp.textMatrix(rij, Delen).split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        // The parts are championship numbers separated by "@": "3@7" checks stores 3 and 7, and
        // empty parts are skipped. A part whose store is missing or will not open is passed over
        // here and counts as an empty standing further on, which is why this method has no false
        // return.
        const QString basis = kampioenbestand(m_org, int(values::Val(deel)));
        KeyedFile bestand;
        if (!KeyedFile::exists(basis) || !openbestand(bestand, basis))
            continue;
        const QString later = laterGeteld(bestand.readDict(VluchtcodesNaam), code);
        (void)bestand.close();   // only read
        if (!later.isEmpty()) {
            zonder = later;
            return true;
        }
    }
    // Handed to combigeneraal, which asks for the standing of a loft championship by number. The
    // records are drained into a list first, because the source reads from a store that is closed
    // before returning.
    auto stand = [this](int nokamp) {
        QList<Kamprecord> records;
        const QString basis = kampioenbestand(m_org, nokamp);
        KeyedFile bestand;
        if (!KeyedFile::exists(basis) || !openbestand(bestand, basis))
            return records;
        const Recordbron bron = aflopendeStand(bestand);
        for (Kamprecord r; bron(r);)
            records.append(r);
        (void)bestand.close();   // only read
        return records;
    };
    const Combigeneraal c = combigeneraal(m_vskamp, rij, m_org, stand, lidUitLedenbestand);
    // Only the number of champions is used from the choices. The points, layout, pigeon and youth
    // selections have no effect on a combined standing.
    const Printkeuze keuze = printkeuze();
    const Standlijst lijst = combilijst(c, m_organisatienaam, keuze.aantal, Clock::currentDate());
    regels << lijst.bestandsregels();
    // The combined standing is a document of its own: of the race its loft
    // championships were counted to, and of its own composite row, so that
    // neither another composite nor another race's standing replaces it.
    const QString document = (code.isEmpty() ? QString() : code + QLatin1Char('-')) + m_org
        + QStringLiteral("-kamp-%1-Combi-generaal.pdf").arg(int(m_vskamp.valueMatrix(rij, No)), 2, 10, QLatin1Char('0'));
    // This opens a second destination on the same printer object, so the document of the ordinary
    // standings must be closed by then; Command2_Click does that before the first composite row.
    // If the user declines, only this print is dropped, as the text lines have been added already.
    if (printen && afdrukbestemming(this, document)) {
        afdrukken(lijst);
        (void)afdrukresultaat(printer().endDoc(), document);
    }
    return true;
}

void Printkamp::Command2_Click()
{
    Globals &g = globals();
    // Every file the print writes is named once, in its closing message (or,
    // driven by the results run, in the run's).
    uitkomst::Opdracht opdracht;
    // Set for the whole run from the organisation's name, with -1 as true; kampioenschapPrinten
    // passes it on as a plain nonzero test.
    g.ladiesvlucht = m_organisatienaam.toUpper().contains(QStringLiteral("LADIES")) ? -1 : 0;
    int eerste = -1;
    for (int r = EersteRij; r < m_vskamp.rows() && eerste < 0; ++r)
        if (m_vskamp.cellChecked(r, Selectie) == CellCheck::Checked)
            eerste = r;
    // The file is named after the first ticked row only, even when more rows are ticked: rows 3
    // and 8 give "03". Without a ticked row the number is "00".
    const QString nn = eerste < 0 ? QStringLiteral("00")
                                  : QStringLiteral("%1").arg(int(m_vskamp.valueMatrix(eerste, No)), 2, 10, QLatin1Char('0'));
    // The race of the standings: the race in hand, else the race the last
    // run counted, else the one the user names.
    QString code = g.wedvluchtcode.trimmed();
    if (code.isEmpty())
        code = g.kampcode.trimmed();
    // Asks only when something is ticked; otherwise the run goes on without a code and ends in the
    // message that nothing is selected. A cancelled question ends the run silently, before any
    // file name is set.
    if (code.isEmpty() && eerste >= 0) {
        code = vluchtcodeVragen();
        if (code.isEmpty())
            return;
    }
    // The code becomes part of a path below, so one that cannot stand in a file name stops the run
    // before anything is read or written.
    if (!code.isEmpty() && !paths::isSafeFileNamePart(code)) {
        msgbox(QStringLiteral("De vluchtcode \"") + code + QStringLiteral("\" kan geen deel van een bestandsnaam zijn."),
               MsgIcon::Critical, kTitel);
        return;
    }
    const QString naam = code + QLatin1Char('-') + m_org + QStringLiteral("-kamp-") + nn;
    // For code A25, organisation XYZ and number 3 this is output\A25-XYZ-kamp-03.txt. It is
    // remembered in the window because Command3_Click opens the same path.
    m_uitvoer = paths::join(g.programmapad, QStringLiteral("\\output\\") + naam + QStringLiteral(".txt"));
    // The standings are one document under the run's name in "output" (and
    // on the chosen printer); a combined standing is one of its own, after
    // them, so that neither writes over the other.
    const QString document = naam + QStringLiteral(".pdf");
    bool printen = m_option[OptiePrinterEnBestand]->isChecked() && eerste >= 0;

    // Ordinary and composite rows are kept apart so that the composites come last, whatever their
    // place in the table. Within each list the table order remains.
    QList<int> rijen, combis;
    for (int r = EersteRij; r < m_vskamp.rows(); ++r)
        if (m_vskamp.cellChecked(r, Selectie) == CellCheck::Checked)
            (int(m_vskamp.valueMatrix(r, Soort)) == Samengesteld ? combis : rijen).append(r);
    // The shared document is needed only for ordinary rows; composites open their own. Declining
    // here switches printing off for the whole run, composites included, but the text file is
    // still made.
    if (printen && !rijen.isEmpty())
        printen = afdrukbestemming(this, document);

    QStringList regels;
    int aantal = 0;
    QStringList zonderStand;   // championships without a standing up to this race, and why
    int zonder = 0;            // those and the ones that could not be read
    for (int r : rijen + combis) {
        // Closes the shared document once, just before the first composite row. Without composites
        // value(0, -1) gives -1, which matches no row.
        if (printen && r == combis.value(0, -1) && printer().documentOpen())
            (void)afdrukresultaat(printer().endDoc(), document);
        ++aantal;
        QString waarom;
        const bool gelukt = int(m_vskamp.valueMatrix(r, Soort)) == Samengesteld
            ? combiPrinten(r, printen, regels, code, waarom)
            : kampioenschapPrinten(r, printen, regels, code, waarom);
        // An unreadable championship is reported at once and the run continues with the next row.
        if (!gelukt)
            msgbox(QStringLiteral("Kampioenschap %1 kon niet worden gelezen.").arg(int(m_vskamp.valueMatrix(r, No))),
                   MsgIcon::Exclamation, kTitel);
        if (gelukt && !waarom.isEmpty())
            zonderStand << QStringLiteral("%1 %2: %3")
                               .arg(int(m_vskamp.valueMatrix(r, No)))
                               .arg(m_vskamp.textMatrix(r, Naam).trimmed(), waarom);
        // Unreadable rows count here but are not in zonderStand, as they had their own message.
        // They do hold back the plain closing message, which needs a count of 0.
        if (!gelukt || !waarom.isEmpty())
            ++zonder;
        regels << QString() << QString();
    }
    // Reached with the shared document still open when there were no composite rows to close it
    // earlier.
    if (printen && printer().documentOpen())
        (void)afdrukresultaat(printer().endDoc(), document);
    else if (printen && printer().documentName() == document)
        (void)afdrukresultaat(printer().geenAfdruk(), document);   // no standing: an earlier PDF stays, named
    // A print with no standing at all is no print: the file of an earlier
    // one stays, and nothing ticked writes no empty file either.
    const bool iets = aantal > zonder;
    // With three rows ticked, one unreadable and one not counted, 3 > 2 and the file is written.
    // With two ticked and both without a standing, 2 > 2 fails and the file on disk is left alone.
    bool opgeslagen = false;
    if (iets) {
        QString fout;
        QDir().mkpath(QFileInfo(m_uitvoer).absolutePath());
        // Has to be asked before saving, since afterwards the file exists in either case and a new
        // file could not be told from a replaced one.
        const bool bestond = QFileInfo::exists(m_uitvoer);
        opgeslagen = opslagresultaat(saveLines(m_uitvoer, regels, &fout), QDir::toNativeSeparators(m_uitvoer), fout);
        if (opgeslagen)
            uitkomst::geschreven(m_uitvoer, bestond);
    } else if (aantal > 0) {
        // Registers the reason that no file was written, so the closing message can mention it.
        uitkomst::niets(QFileInfo(m_uitvoer).fileName(), QStringLiteral("er is geen stand t/m wedvlucht ") + code,
                        m_uitvoer);
    }

    // The message of a finished print names the files it wrote.
    if (aantal == 0)
        msgbox(QStringLiteral("Er is geen kampioenschap geselecteerd!"), MsgIcon::Critical, kTitel);
    else if (!zonderStand.isEmpty())
        msgbox(opdracht.afsluiten((iets && opgeslagen ? QStringLiteral("Klaar met printen klassering kampioenschap(pen)\n\n")
                                                      : QStringLiteral("Er is niets geprint.\n\n"))
                                  + QStringLiteral("Geen stand t/m wedvlucht ") + code
                                  + QStringLiteral(" bij kampioenschap:\n") + zonderStand.join(QLatin1Char('\n'))),
               MsgIcon::Exclamation, kTitel);
    else if (!g.kampautoprinten && opgeslagen && zonder == 0)
        msgbox(opdracht.afsluiten(QStringLiteral("Klaar met printen klassering kampioenschap(pen)")), MsgIcon::None,
               kTitel);
    m_voortgang->setValue(0);
    m_bekijken->setEnabled(true);
}

void Printkamp::Command3_Click()
{
    // The button is enabled after a run that wrote nothing as well, so the file may be absent, or
    // be the one an earlier run left under the same name.
    if (!QFileInfo::exists(m_uitvoer))
        msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(m_uitvoer)
                   + QStringLiteral(" bestaat (nog) niet."),
               MsgIcon::Exclamation, QStringLiteral("Output bekijken"));
    else
        (void)tekstviewer::tonen(this, m_uitvoer, QStringLiteral("Output bekijken"));
}

void Printkamp::Command5_Click()
{
    // The program's printer choice, kept in the settings.
    (void)dialogs().printSetup(this, QStringLiteral("Kies de gewenste printer!"));
}

void Printkamp::Command4_Click()
{
    if (!heeftOnbewaardWerk()) {
        accept();   // nothing changed: nothing written
        return;
    }
    // The second setting is written only if the first succeeded. The number is stored as typed;
    // the constructor deals with text that is no number when it reads it back.
    const bool gelukt = schrijfini(inipad(), kSectie, QStringLiteral("Kampioenen"), m_text1->text())
        && schrijfini(inipad(), kSectie, QStringLiteral("Zonder-kolommen"),
                      m_option[OptieAlleenTotaal]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    // On failure the window stays open and the changes stay marked as unsaved, so the user can try
    // again.
    if (!opslagresultaat(gelukt, QStringLiteral("De instellingen van het printen van kampioenschappen")))
        return;
    werkBewaard();
    accept();
}

void openPrintkamp(QWidget *parent, Grid &vskamp, const QString &org, const QString &organisatienaam)
{
    Printkamp venster(vskamp, org, organisatienaam, parent);
    venster.exec();
}

void printkampAutomatisch(Grid &vskamp, const QString &org, const QString &organisatienaam, bool alleenTekst)
{
    // The window is built but never shown, so its choices come from the defaults and settings read
    // in the constructor. The output choice must be set before Command2_Click runs. Questions can
    // still appear, for instance the race code of an ace-pigeon championship.
    Printkamp venster(vskamp, org, organisatienaam);
    venster.setUitslagAlleenTekst(alleenTekst);
    venster.Command2_Click();
}

void registreerPrintkamp()
{
    championships::koppelingen().kampioenAutomatischPrinten = [](Kampioen &k) {
        // The results window the run was started from says whether its
        // output goes to the printer too.
        bool alleenTekst = false;
        // The button is recognised by both its object name and its exact caption, so changing that
        // caption in the results window breaks the link. Without a parent or a match the answer
        // stays false and the printer remains chosen.
        if (const QWidget *uitslag = k.parentWidget())
            for (const auto *b : uitslag->findChildren<QRadioButton *>(QStringLiteral("Option2")))
                if (b->text() == QLatin1String("Output alleen naar TXT-bestand"))
                    alleenTekst = b->isChecked();
        const RaceData &rd = racedata();
        printkampAutomatisch(k.VSkamp(), rd.org(), rd.organisatie(), alleenTekst);
    };
}

} // namespace qor
