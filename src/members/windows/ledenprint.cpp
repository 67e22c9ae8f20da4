/*
 * Builds the print desk window for member data and runs its reports. The print button works
 * through the ticked reports for a typed club or member number, while the group buttons work from
 * the row chosen in the list. A printed report gets its document name accepted by
 * documentnaamDoorgeven(), sends its lines to the shared printer and hands the result of endDoc()
 * to uit(). A failure is remembered in m_afdrukMislukt, which klaarMelding() reads and clears, so
 * a run that ends there resets the flag at its start. The member table belongs to the caller, and
 * sorting it here changes it for its other users too.
 */
#include "members/windows/ledenprint.h"

#include "core/globals.h"
#include "core/shared.h"
#include "members/afstanden.h"
#include "members/groepslijsten.h"
#include "members/koppelingen.h"
#include "members/labels.h"
#include "members/ledenlijsten.h"
#include "members/ledentabel.h"
#include "members/ledentellen.h"
#include "members/verenigingentabel.h"
#include "members/windows/ledenrapportprinten.h"
#include "members/windows/memberwindows.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/bedraginvoer.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qor::members {

namespace {

const QString kVoortgang = QStringLiteral("Voortgang printen.");
const QString kEmailTitel = QStringLiteral(" [ E-mail adressen ] ");

// Only builds the path of a file in the output folder under programmapad; the folder itself is
// made by regelsSchrijven().
QString uitvoer(const QString &naam)
{
    return paths::join(globals().programmapad, QStringLiteral("\\output\\") + naam);
}

// Writes a list's file; a failure is named to the user (and nothing then
// says that the file holds the list). The file written is the command's line
// to say, unless the caller names it in a message of its own (`melding`: the
// message, which then tells when an earlier file of the name was replaced).
[[nodiscard]] bool regelsSchrijven(const QString &pad, const QStringList &regels, QString *melding = nullptr)
{
    // Creates the missing folders of the path. The result is not tested, because without the
    // folder saveLines() fails and that failure is reported below.
    QDir().mkpath(QFileInfo(pad).absolutePath());
    QString fout;
    // Must be asked before saveLines(): afterwards the file exists in any case, and a replaced
    // file could not be told from a new one.
    const bool bestond = QFileInfo::exists(pad);
    if (saveLines(pad, regels, &fout)) {
        if (!melding)
            uitkomst::geschreven(pad, bestond);
        else if (bestond)
            *melding += QStringLiteral("\n(Het vorige bestand van deze naam is vervangen.)");
        return true;
    }
    msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad) + QStringLiteral(" kon niet worden geschreven.\n")
               + fout,
           MsgIcon::Critical);
    return false;
}

} // namespace

// The table is held by reference, so it must outlive the window.
Ledenprint::Ledenprint(Grid &leden, QWidget *parent)
    : QorDialog(QStringLiteral("ledenprint"), parent), m_leden(leden)
{
    setWindowTitle(QStringLiteral("Gegevens leden printen"));
    // With these flags the title bar has no close button; the button Command2 closes the window
    // through accept().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The index is both the place in m_check and the number in the object name, so index 3 becomes
    // "Check3". The widget starts as a child of the window; the layout it is added to moves it to
    // its frame.
    auto maakCheck = [this](int i, const QString &tekst) {
        m_check[i] = new QCheckBox(tekst, this);
        m_check[i]->setObjectName(QStringLiteral("Check%1").arg(i));
        return m_check[i];
    };
    auto maakOption = [this](int i, const QString &tekst) {
        m_option[i] = new QRadioButton(tekst, this);
        m_option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        return m_option[i];
    };
    // Auto-default is off so that Enter in an amount or selection box does not press a button and
    // start a print.
    auto maakKnop = [this](const QString &naam, const QString &tekst) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(naam);
        b->setAutoDefault(false);
        return b;
    };

    auto *frame1 = new QGroupBox(QStringLiteral("  [ Wat printen ] "), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QGridLayout(frame1);
    f1->addWidget(maakCheck(VinkLedenlijst, QStringLiteral("Ledenlijst printen")), 0, 0);
    f1->addWidget(maakCheck(VinkBoekjes, QStringLiteral("Afstandenboekjes")), 1, 0);
    f1->addWidget(maakCheck(VinkAfstandenlijsten, QStringLiteral("Afstandenlijsten")), 2, 0);
    f1->addWidget(maakCheck(VinkEmail, QStringLiteral("E-mail adressen")), 3, 0);
    f1->addWidget(maakCheck(VinkLabels, QStringLiteral("Labels")), 4, 0);
    // Radio buttons with the same parent exclude each other. Each pair therefore gets a holder
    // widget of its own (vel1, vel2), so that the column choice for club labels does not undo the
    // one for group labels.
    auto *vel1 = new QWidget(frame1);
    auto *v1 = new QVBoxLayout(vel1);
    v1->addWidget(maakOption(OptieLabelsTwee, QStringLiteral("2 kolommen 2X8")));
    v1->addWidget(maakOption(OptieLabelsDrie, QStringLiteral("3 kolommen 3X8")));
    m_option[OptieLabelsDrie]->setChecked(true);
    f1->addWidget(vel1, 4, 1);
    f1->addWidget(maakCheck(VinkContributielijst, QStringLiteral("Contributielijst")), 5, 0);
    const std::pair<Tekst, QString> bedragen[] = {{TekstSenior, QStringLiteral("Seniorlid")},
                                                  {TekstJunior, QStringLiteral("Juniorlid")},
                                                  {TekstCombiSenior, QStringLiteral("Comb. senior")},
                                                  {TekstCombiJunior, QStringLiteral("Comb. junior")}};
    // The next free grid row. The four amounts take rows 6 to 9, the selection box row 10 and the
    // print button row 11.
    int rij = 6;
    for (const auto &[i, label] : bedragen) {
        m_text[i] = new QLineEdit(QStringLiteral("0.00 €"), this);
        m_text[i]->setObjectName(QStringLiteral("Text%1").arg(i));
        // "12,5" becomes "12.50 €" when the box is left; what is no amount
        // is refused there.
        bedragvakKoppelen(m_text[i], bedragTekst);
        f1->addWidget(new QLabel(label, frame1), rij, 0);
        f1->addWidget(m_text[i], rij++, 1);
    }
    m_text[TekstSelectie] = new QLineEdit(this);
    m_text[TekstSelectie]->setObjectName(QStringLiteral("Text1"));
    f1->addWidget(new QLabel(QStringLiteral("NPO-nr. vereniging/lid"), frame1), rij, 0);
    f1->addWidget(m_text[TekstSelectie], rij++, 1);
    f1->addWidget(maakKnop(QStringLiteral("Command1"), QStringLiteral("Afdrukken")), rij, 0, 1, 2);

    auto *frame2 = new QGroupBox(QStringLiteral("  [ Bestuursleden etc. ] "), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QGridLayout(frame2);
    m_list1 = new QListWidget(frame2);
    m_list1->setObjectName(QStringLiteral("List1"));
    // The row number in this list is used as the group index by groep() and the mail button, so
    // the items must stay in the order of groepen(): no sorting or filtering.
    m_list1->addItems(groepen());
    f2->addWidget(m_list1, 0, 0, 1, 2);
    f2->addWidget(maakKnop(QStringLiteral("Command7"), QStringLiteral("CSV  Bestand")), 1, 0);
    f2->addWidget(maakKnop(QStringLiteral("Command3"), QStringLiteral("Lijst printen")), 1, 1);
    f2->addWidget(maakKnop(QStringLiteral("Command4"), QStringLiteral("Labels printen")), 2, 0);
    auto *vel2 = new QWidget(frame2);
    auto *v2 = new QVBoxLayout(vel2);
    v2->addWidget(maakOption(OptieBestuurTwee, QStringLiteral("2 kolommen 2X8")));
    v2->addWidget(maakOption(OptieBestuurDrie, QStringLiteral("3 kolommen 3X8")));
    m_option[OptieBestuurDrie]->setChecked(true);
    f2->addWidget(vel2, 2, 1);
    f2->addWidget(maakCheck(VinkKix, QStringLiteral("Labels met KIX-code.")), 3, 0, 1, 2);
    m_check[VinkKix]->setChecked(true);
    auto *mail = maakKnop(QStringLiteral("Command6"), QStringLiteral("E-mail naar leden/bestuursleden sturen"));
    f2->addWidget(mail, 4, 0, 1, 2);

    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    auto *onder = new QHBoxLayout;
    onder->addWidget(maakKnop(QStringLiteral("Command5"), QStringLiteral("Leden tellen")));
    onder->addWidget(maakKnop(QStringLiteral("Command2"), QStringLiteral("Klaar/OK")));

    auto *boven = new QHBoxLayout;
    boven->addWidget(frame1);
    boven->addWidget(frame2);
    auto *vak = new QVBoxLayout(this);
    vak->addLayout(boven);
    vak->addLayout(onder);
    vak->addWidget(m_voortgang);

    // Looks the button up by object name at run time, through the frames as well, so the buttons
    // must exist by now. A name that matches none gives a null pointer and no connection, which
    // the compiler cannot notice.
    auto verbind = [this](const char *naam, void (Ledenprint::*slot)()) {
        connect(findChild<QPushButton *>(QString::fromLatin1(naam)), &QPushButton::clicked, this, slot);
    };
    verbind("Command1", &Ledenprint::afdrukken);
    verbind("Command3", &Ledenprint::groepslijstPrinten);
    verbind("Command7", &Ledenprint::groepsbestandMaken);
    verbind("Command4", &Ledenprint::groepslabelsPrinten);
    verbind("Command5", &Ledenprint::ledenTellen);
    connect(findChild<QPushButton *>(QStringLiteral("Command2")), &QPushButton::clicked, this, &QDialog::accept);
    // The member mail window belongs to the data exchange; without it the
    // button stays disabled.
    mail->setEnabled(bool(koppelingen().ledenmail));
    // The row is read at the click, not when the window is built; -1 goes along when no group is
    // chosen.
    connect(mail, &QPushButton::clicked, this, [this] {
        if (koppelingen().ledenmail)
            koppelingen().ledenmail(this, m_list1->currentRow());
    });

    // The page printer draws the KIX bars itself, so the bar-code "font" is
    // always offered; the check keeps the rule that labels carry bars only
    // where the printer can print them.
    globals().kixfont = printer().fonts().contains(PagePrinter::kKixFont);
    posities_bewaren();
}

// The box is read in hundredths and divided here: 1250 becomes 12.5.
double Ledenprint::bedrag(QLineEdit *vak) const
{
    return double(bedragvak(vak)) / 100.0;
}

// Returns the chosen row, or -1 when there is none, in which case the text is emptied. The pointer
// may be null when only the index is wanted.
int Ledenprint::groep(QString *tekst) const
{
    const int index = m_list1->currentRow();
    if (tekst)
        *tekst = index >= 0 ? m_list1->item(index)->text() : QString();
    return index;
}

// Callers pass the result of endDoc(), so the printing has ended before the document name is read
// here. The flag is only set, never cleared: one failed report silences the closing message even
// if later ones succeed.
void Ledenprint::uit(bool gelukt)
{
    // A failure is said for the document that failed; the bar starts again.
    if (!afdrukresultaat(gelukt, printer().laatsteAfdruk().document)) {
        m_afdrukMislukt = true;
        m_voortgang->setValue(0);
    }
}

void Ledenprint::klaarMelding(uitkomst::Opdracht &opdracht)
{
    // Reads and clears the flag in one step, so that a failure suppresses the closing message of
    // its own run only.
    if (std::exchange(m_afdrukMislukt, false))
        return;
    msgbox(opdracht.afsluiten(QStringLiteral("Printopdracht uitgevoerd!")), MsgIcon::Information, kVoortgang);
}

// Only shows the message; the caller must return by itself.
void Ledenprint::geenGroep()
{
    msgbox(QStringLiteral("Kies eerst in de lijst de groep (voorzitters, penningmeesters, ...): er is niets "
                          "geschreven."),
           MsgIcon::Exclamation, kVoortgang);
}

// Runs the ticked reports one after another on the same selection. Not every path reaches the
// closing message: the booklets end the run, and so does a false from the labels or the e-mail
// list.
void Ledenprint::afdrukken()
{
    // An earlier run may have returned before klaarMelding() and left the flag set; without this
    // reset it would silence the message of this run.
    m_afdrukMislukt = false;
    uitkomst::Opdracht opdracht;
    // Keeps the current row and moves only the column to the member number before the sort.
    m_leden.setCurrent(m_leden.row(), NPOlidnr);
    m_leden.sort(NPOlidnr, SortOrder::Ascending);
    const QString selectie = m_text[TekstSelectie]->text().trimmed();
    // Only the length is tested: 2563 counts as a club and 25630123 as a member, but the
    // characters themselves are not looked at.
    if (selectie.size() != 4 && selectie.size() != 8) {
        msgbox(QStringLiteral("Invoer NPO-vernr. of NPO-lidnr. moet 4 of 8 karakters lang zijn"), MsgIcon::Critical,
               QStringLiteral("NPO-vernummer / NPO-lidnummer"));
        return;
    }
    m_voortgang->setValue(0);
    printer().setFontUnderline(false);
    // Each report works from the selection as typed; a member number selects
    // its club where a report lists a club.
    if (m_check[VinkLedenlijst]->isChecked())
        ledenlijstPrinten(selectie);
    // The booklets are a run of their own: reports further down are not printed along with them,
    // and no closing message follows.
    if (m_check[VinkBoekjes]->isChecked()) {
        boekjesPrinten(selectie);
        return;
    }
    if (m_check[VinkAfstandenlijsten]->isChecked())
        afstandenlijstPrinten(selectie);
    // The labels are tried only when ticked. False means that the selection was a member number or
    // the document name was not accepted; it says nothing about the printing itself.
    if (m_check[VinkLabels]->isChecked() && !clubLabelsPrinten(selectie))
        return;
    if (m_check[VinkContributielijst]->isChecked())
        contributielijstPrinten(selectie);
    // False also comes back after a successful list of all clubs, which has then already shown its
    // own message.
    if (m_check[VinkEmail]->isChecked() && !emaillijstPrinten(selectie))
        return;
    m_voortgang->setValue(0);
    klaarMelding(opdracht);
}

void Ledenprint::ledenlijstPrinten(const QString &selectie)
{
    // A member number is cut down to its club: 25630123 becomes 2563.
    const QString club = selectie.left(4);
    // The clubs as the club store holds them: the club window's saved table
    // is missing until that window was once closed (a club that came in with
    // the member import), and may lag the store.
    Grid verenigingen;
    verenigingentabelVullen(verenigingen, shared().ver);
    bool gevonden = false;
    // Starts below the heading rows and stops at the first match. For all clubs the first row is
    // enough, so only an empty table leaves gevonden false.
    for (int r = verenigingen.fixedRows(); r < verenigingen.rows() && !gevonden; ++r)
        gevonden = club == kAlleVerenigingen || verenigingUitTabel(verenigingen, r).nummer == club;
    if (!gevonden) {
        msgbox(club == kAlleVerenigingen
                   ? QStringLiteral("Het verenigingenbestand bevat geen verenigingen: er is geen ledenlijst geprint.")
                   : QStringLiteral("Vereniging %1 staat niet in het verenigingenbestand: de ledenlijst is niet "
                                    "geprint.\n\nVoer de vereniging in bij de verenigingen.")
                         .arg(club),
               MsgIcon::Exclamation, kVoortgang);
        // What was not written is not reported as done.
        m_afdrukMislukt = true;
        return;
    }
    // When the name is not accepted only this report is dropped; afdrukken() goes on with the next
    // ticked one.
    if (!documentnaamDoorgeven(club == kAlleVerenigingen ? QStringLiteral("Alle-ledenlijsten.pdf")
                                                    : club + QStringLiteral("-ledenlijst.pdf")))
        return;
    const Regelmaten maten = paginaInstellen(globals().Lettersize, 3, QString(136, QLatin1Char('*')));
    paginasPrinten(ledenlijst(m_leden, verenigingen, club, Clock::currentDateTime()), maten);
    uit(printer().endDoc());
    m_voortgang->setValue(0);
}

// Asks about the address data before the document name is settled. A club gets 9999 in place of a
// member's last four digits: 2563 gives "25639999-Afstand.pdf", while 25630123 keeps its own
// number.
void Ledenprint::boekjesPrinten(const QString &selectie)
{
    const bool metAdres = askYesNo(QStringLiteral("Adres-gegevens ook printen?"),
                                   QStringLiteral(" [ Adres-gegevens printen ] "));
    if (!documentnaamDoorgeven(selectie.size() == 4 ? selectie + QStringLiteral("9999-Afstand.pdf")
                                               : selectie + QStringLiteral("-Afstand.pdf")))
        return;
    const Regelmaten maten = paginaInstellen(10, 3, QString(78, QLatin1Char(' ')));
    const auto &k = koppelingen().afstanden;
    // The release sites come through a coupling that may not be set; the booklets are then made
    // with an empty list.
    const QList<Losplaats> sites = k.losplaatsen ? k.losplaatsen() : QList<Losplaats>();
    // The namespace must be written out: inside the class the plain name finds this method, which
    // hides the free function of the same name.
    members::boekjesPrinten(afstandenboekjes(selectie, metAdres, sites), maten);
    m_voortgang->setValue(0);
    uit(printer().endDoc());
}

// Prints the distances for a whole club, even when a member number was typed, because only the
// first four characters are used.
void Ledenprint::afstandenlijstPrinten(const QString &selectie)
{
    const QString club = selectie.left(4);
    if (!documentnaamDoorgeven(club + QStringLiteral("-afstandenlijst.pdf")))
        return;
    const auto &k = koppelingen().afstanden;
    const QList<Losplaats> sites = k.losplaatsen ? k.losplaatsen() : QList<Losplaats>();
    PagePrinter &p = printer();
    if (club == kAlleVerenigingen) {
        // Every member on one plain listing; the ten-site sheets would have
        // no rows for it.
        p.setFontSize(10);
        p.setCurrentY(400);
        regelsPrinten(afstandenAlleLeden(m_leden, sites), 400);
    } else {
        p.setFontSize(8);
        const Regelmaten maten = paginaInstellen(8, 3, QString(135, QLatin1Char('*')));
        paginasPrinten(afstandenlijst(m_leden, club, sites, Clock::currentDateTime()), maten);
    }
    uit(p.endDoc());
}

// The result tells afdrukken() whether to go on. A failed print still returns true, since uit()
// has recorded it in the flag.
bool Ledenprint::clubLabelsPrinten(const QString &selectie)
{
    if (selectie.size() != 4) {
        msgbox(QStringLiteral("Labels printen alleen voor alle leden van een vereniging"), MsgIcon::Critical,
               QStringLiteral("NPO-vernummer / Labels printen."));
        return false;
    }
    // The labels are a document of their own, like every list of the window.
    if (!documentnaamDoorgeven(selectie + QStringLiteral("-labels.pdf")))
        return false;
    PagePrinter &p = printer();
    // Starts a new page only when something is already on the current one; otherwise the document
    // would open with a blank sheet.
    if (p.pageHasOutput())
        p.newPage();
    p.setFontName(globals().fontnaam.isEmpty() ? QStringLiteral("Arial") : globals().fontnaam);
    p.setFontSize(10);
    p.setFontBold(true);
    p.setOrientation(PagePrinter::Portrait);
    const int kolommen = m_option[OptieLabelsTwee]->isChecked() ? 2 : 3;
    // Bars need both the tick and a printer that offers the KIX font; if either is missing the
    // labels are made without them.
    const bool metKix = m_check[VinkKix]->isChecked() && globals().kixfont;
    labelsPrinten(labelsPlaatsen(clubLabels(selectie, metKix), kolommen));
    uit(p.endDoc());
    // The printer object is shared by the reports, so bold is switched off again and not left on
    // for the next one.
    p.setFontBold(false);
    return true;
}

// Prints the contribution list of one club with the four amounts as they stand in the boxes at
// this moment.
void Ledenprint::contributielijstPrinten(const QString &selectie)
{
    const QString club = selectie.left(4);
    if (!documentnaamDoorgeven(club + QStringLiteral("-contributielijst.pdf")))
        return;
    const Regelmaten maten = paginaInstellen(globals().Lettersize, 7, QString(136, QLatin1Char('*')));
    // The amounts are passed by position: senior, junior, combination senior, combination junior.
    // Swapping two would compile and charge the wrong group.
    const Contributies bedragen{bedrag(m_text[TekstSenior]), bedrag(m_text[TekstJunior]),
                                bedrag(m_text[TekstCombiSenior]), bedrag(m_text[TekstCombiJunior])};
    paginasPrinten(contributielijst(m_leden, verenigingUitStore(shared().ver, club), bedragen,
                                    Clock::currentDateTime()),
                   maten);
    uit(printer().endDoc());
}

// Prints the addresses and, depending on the choice, also writes them to a CSV file. False ends
// the run in afdrukken() without its closing message.
bool Ledenprint::emaillijstPrinten(const QString &selectie)
{
    const QString club = selectie.left(4);
    if (!documentnaamDoorgeven(club + QStringLiteral("-email-adressen.pdf")))
        return false;
    const Regelmaten maten = paginaInstellen(globals().Lettersize, 7, QString(144, QLatin1Char('*')));
    // The addresses of one club do not replace another's.
    const QString pad = uitvoer((club == kAlleVerenigingen ? QStringLiteral("Alle") : club)
                                + QStringLiteral("-e-mailadressen.csv"));
    if (club == kAlleVerenigingen) {
        // The file's message names it; the run ends here.
        const QStringList regels = alleEmailadressen(m_leden);
        paginasPrinten({regels}, maten);
        QString melding = QStringLiteral("In het bestand: ") + pad + QStringLiteral(" staan de e-mail adressen");
        // The file is written before the document is closed, and its result is kept apart from
        // that of the print: the message below appears when the file succeeded, even if the
        // printing failed.
        const bool geschreven = regelsSchrijven(pad, regels, &melding);
        m_voortgang->setValue(0);
        uit(printer().endDoc());
        if (geschreven)
            msgbox(melding, MsgIcon::Information, kEmailTitel);
        return false;
    }
    QString antwoord = QStringLiteral("1");
    // Cancelling does not end the report: the answer is emptied and still goes through Val() and
    // emaillijst().
    if (!dialogs().input(this,
                         QStringLiteral("1 Alle leden printen\n2 Alleen leden met e-mail adres printen\n"
                                        "3) Alleen de e-mail adressen printen\n\nMaak uw keuxe."),
                         QStringLiteral("Met/zonder e-mail adres"), antwoord))
        antwoord.clear();
    // Choice 1 only prints. From 2 upwards the list is also written to the file, further down.
    const int keuze = int(values::Val(antwoord));
    const Emaillijst lijst =
        emaillijst(m_leden, verenigingUitStore(shared().ver, club), keuze, Clock::currentDateTime());
    paginasPrinten(lijst.paginas, maten);
    uit(printer().endDoc());
    m_voortgang->setValue(0);
    // The file's line ("Geschreven: ...") is said with the run's others.
    if (keuze > 1)
        (void)regelsSchrijven(pad, lijst.bestand);   // a failure was named
    return true;
}

// Prints the group chosen in the list from the whole member table; the typed club or member number
// plays no part here.
void Ledenprint::groepslijstPrinten()
{
    m_afdrukMislukt = false;
    uitkomst::Opdracht opdracht;
    QString tekst;
    const int index = groep(&tekst);
    if (index < 0) {
        geenGroep();
        return;
    }
    if (!documentnaamDoorgeven(groepslijstDocument(tekst)))
        return;
    m_voortgang->setRange(0, 250);
    PagePrinter &p = printer();
    // Output already on the page stays on its own sheet, and the list starts on a new one.
    if (p.pageHasOutput())
        p.newPage();
    p.setFontName(globals().fontnaam);
    p.setFontSize(10);
    p.setOrientation(PagePrinter::Landscape);
    p.setCurrentY(400);
    // The heading goes out in a call of its own, because bold and underline hold for what is
    // printed after they are set. Both are off again before the rows.
    p.setFontBold(true);
    p.setFontUnderline(true);
    regelsPrinten({groepslijstKop(tekst)}, 400);
    p.setFontBold(false);
    p.setFontUnderline(false);
    // The empty string in front gives a blank line between the heading and the first row.
    regelsPrinten(QStringList{QString()} + groepslijst(m_leden, index), 400);
    uit(p.endDoc());
    m_voortgang->setValue(0);
    klaarMelding(opdracht);
}

// Writes the group to a file and prints nothing, so it needs neither the failure flag nor
// klaarMelding(): the message names the file itself.
void Ledenprint::groepsbestandMaken()
{
    QString tekst;
    const int index = groep(&tekst);
    if (index < 0) {
        geenGroep();
        return;
    }
    if (!documentnaamDoorgeven(groepslijstDocument(tekst)))
        return;
    const QString pad = groepslijstBestand(globals().programmapad, tekst);
    // Made before the writing because regelsSchrijven() may add the line about a replaced file to
    // it.
    QString melding = QStringLiteral("In het bestand: ") + pad + QStringLiteral(" staan de NAW-gegevens van de ") + tekst;
    const bool geschreven = regelsSchrijven(pad, groepslijst(m_leden, index), &melding);
    m_voortgang->setValue(0);
    if (geschreven)
        msgbox(melding, MsgIcon::Information, kEmailTitel);
}

void Ledenprint::groepslabelsPrinten()
{
    m_afdrukMislukt = false;
    uitkomst::Opdracht opdracht;
    m_voortgang->setRange(0, 105);
    const int index = groep();
    if (index < 0) {
        geenGroep();
        return;
    }
    if (groepKolom(index) >= 0) {
        QString antwoord = QStringLiteral("1");
        if (!dialogs().input(this, QStringLiteral("Enter het aantal gewenste kopieen"),
                             QStringLiteral("Aantal kopieen invoeren"), antwoord))
            antwoord.clear();
        // An answer that comes to 0 stops here without a message, before anything is printed or
        // written.
        const double kopieen = values::Val(antwoord);
        if (kopieen == 0)
            return;
        const bool metKix = m_check[VinkKix]->isChecked() && globals().kixfont;
        const int kolommen = m_option[OptieBestuurTwee]->isChecked() ? 2 : 3;
        // Label texts and file lines are gathered in one pass over the same rows, so both keep the
        // same order. This is done once, and each copy reuses them.
        QList<LabelTekst> teksten;
        QStringList regels;
        for (int r : groepsleden(m_leden, index)) {
            teksten << groepLabel(m_leden, r, metKix);
            regels << labelsTxtRegel(m_leden, r);
        }
        QString lijstnaam;
        groep(&lijstnaam);
        // All copies are one document, each from a fresh sheet: one copy
        // never writes over the last.
        if (!documentnaamDoorgeven(QStringLiteral("Labels-") + lijstnaam + QStringLiteral(".pdf")))
            return;
        PagePrinter &p = printer();
        QStringList bestand;
        // Each copy prints the full set and also repeats the file lines: 20 members in 3 copies
        // give 60 lines in the text file.
        for (qint64 k = 0; k < values::CLng(kopieen); ++k) {
            if (p.pageHasOutput())
                p.newPage();
            p.setFontName(globals().fontnaam);
            p.setFontSize(10);
            p.setFontUnderline(false);
            p.setOrientation(PagePrinter::Portrait);
            labelsPrinten(labelsPlaatsen(teksten, kolommen));
            bestand << regels;
        }
        // Closes the document once, after the last copy. The text file is written whatever the
        // outcome of the print.
        uit(p.endDoc());
        // The labels' text file is the group's, as their document is: the
        // labels of one group never replace another's.
        (void)regelsSchrijven(uitvoer(QStringLiteral("Labels-") + lijstnaam + QStringLiteral(".txt")),
                              bestand);   // a failure was named
    }
    m_voortgang->setValue(1);
    klaarMelding(opdracht);
}

// Stands apart from the other reports: there is no closing message, and a failed print is told
// through uit() alone. The flag it may leave set is cleared when the next run starts.
void Ledenprint::ledenTellen()
{
    if (!documentnaamDoorgeven(ledentellenDocument(Clock::currentDate())))
        return;
    // Sorts the shared table by member number, as afdrukken() does, keeping the current row.
    m_leden.setCurrent(m_leden.row(), NPOlidnr);
    m_leden.sort(NPOlidnr, SortOrder::Ascending);
    PagePrinter &p = printer();
    // The counts stand under their headings only in the list font, whose
    // characters are all equally wide.
    p.setFontName(globals().fontnaam.isEmpty() ? QStringLiteral("Letter Gothic") : globals().fontnaam);
    p.setFontSize(10);
    // Moves down to 400 at least but never back up: a position of 0 becomes 400, while 900 stays
    // 900, so earlier output is not printed over.
    p.setCurrentY(std::max(p.currentY(), 400.0));
    regelsPrinten(
        ledentellen(m_leden, bedrag(m_text[TekstSenior]), bedrag(m_text[TekstJunior]), Clock::currentDateTime()), 400);
    // The count uses only the senior and junior amounts; the two combination amounts are not
    // passed on.
    uit(p.endDoc());
    m_voortgang->setValue(0);
}

// Without a member table there is nothing to print, and no window opens. exec() returns only when
// the window is closed, so the reference to the table is needed no longer than this call.
void openLedenprint(QWidget *parent)
{
    Grid *leden = ledenTabel();
    if (!leden)
        return;
    Ledenprint venster(*leden, parent);
    venster.exec();
}

} // namespace qor::members
