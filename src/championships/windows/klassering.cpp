/*
 * Shows the classification of one organisation in a grid and turns that grid into a print, a text
 * file, a mail attachment or a spreadsheet. The constructor fills the grid through `laden`, and
 * the buttons then work on what the grid holds. Loading switches the caller's `extraKontrole` off
 * and `done` switches it on again, so the two belong together. The print, mail and spreadsheet
 * commands first refresh the global `wedvluchtnaam`, because `bestandsnaam` builds its paths from
 * it. At the end two hooks are installed for other windows: one opens this window, the other loads
 * a table of its own and publishes it without showing anything.
 */
#include "championships/windows/klassering.h"

#include "championships/klassering.h"
#include "championships/klasseringpublicatie.h"
#include "championships/koppelingen.h"
#include "championships/windows/melden.h"
#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/lijstprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The number asked for: its whole value, 0 for an empty or cancelled answer.
int aantalVragen(QWidget *ouder, const QString &vraag, const QString &titel, int voorstel)
{
    // The proposal is what the user sees filled in, so pressing OK without typing accepts it.
    QString antwoord = QString::number(voorstel);
    if (!dialogs().input(ouder, vraag, titel, antwoord))
        return 0;
    // The clamp works on 64 bits before the cast to int, so a huge answer cannot overflow:
    // 5000000000 becomes 1000000 and -3 becomes 0. Callers therefore need one test, zero or less,
    // to catch empty, cancelled and negative answers alike.
    return int(std::clamp<qint64>(values::ValInt(antwoord), 0, 1000000));
}

// Takes off trailing spaces only; leading spaces and other white space stay, which `trimmed()`
// would remove as well.
QString zonderBlanksAchter(QString tekst)
{
    while (tekst.endsWith(QLatin1Char(' ')))
        tekst.chop(1);
    return tekst;
}

} // namespace

// Keeps its own copy of the call data, callbacks included, since `done` still needs them when the
// window closes. The widgets come first and the loading after them, so the table is complete
// before the window is shown.
Klassering::Klassering(const Klasseringaanroep &aanroep, QWidget *parent)
    : QorDialog(QStringLiteral("Klassering"), parent), m_aanroep(aanroep)
{
    setWindowTitle(QStringLiteral("Klassering op beeldscherm"));
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("flexklas"));
    m_view->setGrid(&m_grid);
    // Whole rows, several at a time: `Command5_Click` takes the pigeons to remove from this
    // selection.
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->setValue(0);

    // Name, caption and handler of each button, in the order they stand on the row. A null handler
    // means the loop below makes no connection.
    struct Knopdef {
        const char *naam;
        const char *tekst;
        void (Klassering::*actie)();
    };
    const Knopdef knoppen[] = {
        {"Command2", "Klassering printen", &Klassering::Command2_Click},
        {"Command3", "Klassering mailen", &Klassering::Command3_Click},
        {"Command4", "Maak Excel bestand", &Klassering::Command4_Click},
        {"Command5", "Duiven verwijderen", &Klassering::Command5_Click},
        {"Command6", "Duiven melden/teletekst", &Klassering::Command6_Click},
        {"Command7", "Kontrole  Inkorving", &Klassering::Command7_Click},
        {"Command1", "Terug naar invoerscherm", nullptr},
    };
    auto *rij = new QHBoxLayout;
    for (const Knopdef &k : knoppen) {
        QPushButton *b = knop(this, k.naam, QString::fromLatin1(k.tekst));
        rij->addWidget(b);
        if (k.actie)
            connect(b, &QPushButton::clicked, this, k.actie);
    }
    // Command1 closes the window through `accept`, which ends in `done`. The lookup depends on
    // `knop` having set the name from the table as the object name.
    connect(findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, this, &QDialog::accept);
    auto *kolom = new QVBoxLayout(this);
    kolom->addWidget(m_view, 1);
    kolom->addLayout(rij);
    kolom->addWidget(m_voortgang);
    laden();
    posities_bewaren();
}

// Fills the grid for the organisation of the call. A failure is reported but not returned, so the
// constructor carries on and the window still opens with whatever the grid then holds.
void Klassering::laden()
{
    // Off from here until `done`; both callbacks are optional and are tested before each call.
    if (m_aanroep.extraKontrole)
        m_aanroep.extraKontrole(false);
    if (m_aanroep.voortgang)
        m_aanroep.voortgang(250, 0);
    // The callback is copied into the lambda, which then needs nothing from the window. The count
    // is wrapped to the bar's 250 steps: 249 shows 249, 250 shows 0 and 251 shows 1, so a long
    // table makes the bar start over.
    const auto voortgang = m_aanroep.voortgang;
    QString fout;
    const bool ok = klassering::laden(m_grid, m_aanroep.org, [voortgang](int n) {
        if (voortgang)
            voortgang(250, n % 250);
    }, &fout);
    (void)opslagresultaat(ok, QStringLiteral("De volgende prijs van de Ladies League duiven"), fout);
}

// Joins organisation, race name and suffix below the output folder: organisation "X", race "Y" and
// "-klassering.txt" give "X-Y-klassering.txt". The race name is read from the globals at the
// moment of the call, so a command must set it before asking for a path.
QString Klassering::bestandsnaam(const QString &achtervoegsel) const
{
    return paths::join(globals().programmapad, QStringLiteral("\\output\\") + m_aanroep.org + QLatin1Char('-')
                                                   + globals().wedvluchtnaam + achtervoegsel);
}

// Prints the first `n` prizes and writes the same lines to the text file in the output folder.
// Both questions and the choice of destination come before anything is printed or written, so
// stopping at one of them leaves the earlier file as it was.
void Klassering::Command2_Click()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const QString titel = QStringLiteral("Klassering printen");
    // Row 0 is the heading, so a grid of 40 rows proposes 39 prizes and an answer of 100 is
    // brought back to 39. A grid with only its heading gives 0 and ends the command.
    const int n = std::min(aantalVragen(this, QStringLiteral("Enter het aantal prijzen dat u wilt printen"), titel,
                                        m_grid.rows() - 1),
                           m_grid.rows() - 1);
    if (n <= 0)
        return;
    const int kopieen = aantalVragen(this, QStringLiteral("Enter het aantal kopieen dat u wilt printen"), titel, 1);
    // No copies: nothing is printed, and the file of the last print stays.
    if (kopieen <= 0)
        return;
    // The heading text and the lines are made once; the print and the text file both use this
    // list.
    const QStringList regels =
        klassering::printregels(m_grid, n, klassering::koptekst(m_aanroep.organisatie, g.wedvluchtnaam, g.losdatum));
    const QString document = QFileInfo(bestandsnaam(QStringLiteral("-klassering.pdf"))).fileName();
    QStringList bestand;
    if (!afdrukbestemming(this, document))
        return;
    // The list and its text file are named in one line each, said together.
    uitkomst::Opdracht opdracht;
    // One document, its copies on the printer: a second copy never writes
    // over the first under the same name.
    printer().setCopies(kopieen);
    printer().setFontBold(g.Bold);
    // `regels.at(1)` needs `printregels` to return at least two lines.
    const Paginaopzet opzet = paginaopzet(g.fontnaam, g.Lettersize, 10, 6, regels.at(1), true);
    // The heading first; a long list goes on on the next pages.
    paginasPrinten({regels}, opzet);
    (void)lijstAfsluiten();
    // The printer object is shared with other lists that do not set a number of copies themselves,
    // so it goes back to 1 here; otherwise the next list would come out as often as this one.
    printer().setCopies(1);
    // The text file holds the copies one after the other: 3 copies of 40 lines make 120 lines.
    for (int k = 0; k < kopieen; ++k)
        bestand << regels;
    const QString pad = bestandsnaam(QStringLiteral("-klassering.txt"));
    QDir().mkpath(QFileInfo(pad).absolutePath());
    QString fout;
    // Looked up before saving, because afterwards the file exists in either case and a new file
    // could not be told from a replaced one.
    const bool bestond = QFileInfo::exists(pad);
    if (opslagresultaat(saveLines(pad, bestand, &fout), QDir::toNativeSeparators(pad), fout))
        uitkomst::geschreven(pad, bestond);
}

// Writes the list to the output folder, copies it to the work folder under a name without spaces,
// shows that copy and hands it to the mail hook. Each file step that fails reports it and ends the
// command, so no mail is prepared without its attachment.
void Klassering::Command3_Click()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    int n = aantalVragen(this, QStringLiteral("Enter het aantal prijzen dat u wilt E-mailen"),
                         QStringLiteral("Klassering E-mailen"), 25);
    if (n <= 0)
        return;
    // Limits the answer to the rows below the heading: the proposed 25 becomes 10 in a grid of 11
    // rows.
    n = std::min(n, m_grid.rows() - 1);
    const QString bron = bestandsnaam(QStringLiteral("-klassering.txt"));
    QDir().mkpath(QFileInfo(bron).absolutePath());
    QString fout;
    if (!opslagresultaat(saveLines(bron,
                                   klassering::mailregels(m_grid, n, klassering::koptekst(m_aanroep.organisatie,
                                                                                          g.wedvluchtnaam, g.losdatum)),
                                   &fout),
                         QDir::toNativeSeparators(bron), fout))
        return;
    // The copy gets hyphens for spaces, so race "A B" of organisation "X" becomes
    // "X-A-B-klassering.txt", while the source file keeps its spaces. The result is checked as a
    // file name before it is joined to the work folder.
    QString naam = m_aanroep.org + QLatin1Char('-') + g.wedvluchtnaam + QStringLiteral("-klassering.txt");
    naam.replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!paths::isSafeFileNamePart(naam)) {
        showError(0, QStringLiteral("Ongeldige bestandsnaam: ") + naam, QStringLiteral("Klassering/command3"));
        return;
    }
    QDir().mkpath(paths::workFolder());
    const QString kopie = QDir(paths::workFolder()).filePath(naam);
    // A copy is made when none exists or when the user agrees to replace it. After No the existing
    // copy stays, and that is the one shown and attached.
    bool kopieren = !QFileInfo::exists(kopie);
    if (!kopieren && askYesNoDefaultNo(QStringLiteral("E-mail bestand bestaat reeds! E-mail bestand opnieuw aanmaken?"),
                              QStringLiteral("E-mail bestand aanmaken"))) {
        // `QFile::copy` does not overwrite an existing file, so the old one has to go first.
        if (!QFile::remove(kopie)) {
            showError(0, QStringLiteral("Het bestand kan niet worden vervangen: ") + kopie,
                      QStringLiteral("Klassering/command3"));
            return;
        }
        kopieren = true;
    }
    if (kopieren && !QFile::copy(bron, kopie)) {
        showError(0, QStringLiteral("Het bestand kan niet worden gekopieerd: ") + kopie,
                  QStringLiteral("Klassering/command3"));
        return;
    }
    (void)tekstviewer::tonen(this, kopie, QStringLiteral("Klassering"));
    // The attachment is the copy in the work folder, not the source in the output folder.
    Klasseringmail mail;
    mail.bijlage = kopie;
    mail.onderwerp = QStringLiteral("Klassering van wedvlucht: ") + g.wedvluchtnaam;
    mail.tekst = QStringLiteral("Meldpost / klassering\r\n\r\nSamenspel/CC   : ")
        + zonderBlanksAchter(m_aanroep.organisatie) + QStringLiteral("\r\nWedvlucht vanaf: ")
        + g.wedvluchtnaam + QStringLiteral("\r\nLosdatum/tijd  : ")
        + g.losdatum.toString(QStringLiteral("dd-MM-yyyy hh:mm")) + QStringLiteral(" uur\r\n\r\n")
        + QStringLiteral("Bestand met de klassering in de bijlage");
    g.udpmailmodus = 0;
    // The mailer is an optional hook; without it the user is told where the finished file stands.
    if (championships::koppelingen().klasseringmailer)
        championships::koppelingen().klasseringmailer(mail);
    else
        msgbox(QStringLiteral("Het venster \"Bestanden via E-Mail versturen\" is in deze versie niet beschikbaar.\n"
                              "Het bestand staat klaar: ")
                   + QDir::toNativeSeparators(kopie),
               MsgIcon::Exclamation, QStringLiteral(" [ E-mail versturen ]"));
}

// Saves the grid as it stands, without asking for a number of prizes as print and mail do.
void Klassering::Command4_Click()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const QString pad = bestandsnaam(QStringLiteral("-klassering.xlsx"));
    QDir().mkpath(QFileInfo(pad).absolutePath());
    if (!opslagresultaat(m_grid.saveAsXlsx(pad), QDir::toNativeSeparators(pad)))
        return;
    msgbox(QStringLiteral("Excel bestand opgeslagen onder de naam: ") + QDir::toNativeSeparators(pad), MsgIcon::None,
           QStringLiteral("Excel Bestand aanmaken"));
}

// Removes the selected pigeons after one confirmation that lists their names. With no pigeon
// selected nothing is asked and only the focus returns to the grid.
void Klassering::Command5_Click()
{
    QList<int> rijen;
    // The heading row may be part of the selection and is left out.
    for (int r : m_view->selectedRows())
        if (r >= 1)
            rijen << r;
    std::sort(rijen.begin(), rijen.end());
    // The Ladies League table removes a pigeon from the Ladies League only.
    const bool ladies = m_aanroep.org == klassering::LadiesOrg;
    // The names are read while the rows are still in the grid, since the question needs them
    // before the removal.
    QStringList namen;
    for (int r : rijen)
        namen << klassering::duifnaam(m_grid, r);
    const QString titel = QStringLiteral("Duiven verwijderen");
    const QString vraag = ladies ? QStringLiteral("Weet u zeker dat u deze duiven uit de Ladies League wilt "
                                                  "verwijderen? Ze blijven in de wedvlucht.")
                                 : QStringLiteral("Weet u zeker dat u deze duiven wilt verwijderen");
    if (!rijen.isEmpty() && askYesNoDefaultNo(vraag + QStringLiteral("\n\n") + namen.join(QLatin1Char('\n')), titel)) {
        QString fout;
        QStringList weg;
        (void)klassering::duivenVerwijderen(m_grid, shared().duif, rijen, ladies, &weg, &fout);
        // The left side runs first and shows a failure. The list of removed pigeons follows on
        // success, and also after a failure that came when some were already gone, so a partial
        // removal is still reported.
        if (opslagresultaat(fout.isEmpty(), QStringLiteral("Het verwijderen van de duiven"), fout) || !weg.isEmpty())
            msgbox((weg.isEmpty() ? QStringLiteral("Er is geen duif verwijderd.")
                    : ladies     ? QStringLiteral("Uit de Ladies League verwijderd (de duiven blijven in de "
                                                  "wedvlucht):\n")
                                 : QStringLiteral("Uit de wedvlucht verwijderd:\n"))
                       + weg.join(QLatin1Char('\n')),
                   MsgIcon::Information, titel);
    }
    m_view->setFocus();
}

void Klassering::Command6_Click()
{
    Melden venster(m_grid, m_aanroep, this);
    venster.exec();
}

void Klassering::Command7_Click()
{
    m_voortgang->setRange(0, 251);
    // The values stay within 0 to 249, inside the range set above; the bar starts over at each
    // multiple of 250 and is put back to 0 at the end.
    klassering::kontroleInkorving(m_grid, racedata().org(), [this](int n) { m_voortgang->setValue(n % 250); });
    m_voortgang->setValue(0);
}

// The buttons, Escape and closing the window all arrive here. The flag makes the closing steps run
// once, even if `done` is called again: the caller's bar goes back to 0 and the `extraKontrole`
// that `laden` switched off comes on again.
void Klassering::done(int result)
{
    if (!m_gesloten) {
        m_gesloten = true;
        if (m_aanroep.voortgang)
            m_aanroep.voortgang(250, 0);
        if (m_aanroep.extraKontrole)
            m_aanroep.extraKontrole(true);
    }
    QorDialog::done(result);
}

void registreerKlassering()
{
    // The window lives on the stack and `exec` holds it until it is closed, so `done` has run
    // before control returns to the caller.
    core::koppelingen().klasseringvenster = [](QWidget *parent, const Klasseringaanroep &aanroep) {
        Klassering venster(aanroep, parent);
        venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
        venster.exec();
    };
    // Loads a separate table for publication with no window involved. There is no `done` to rely
    // on here, so this function itself switches `extraKontrole` back on after loading, before it
    // publishes.
    core::koppelingen().klasseringpublicist = [](const Klasseringaanroep &aanroep, const Klasseringpublicatie &p) {
        Grid tabel;
        if (aanroep.extraKontrole)
            aanroep.extraKontrole(false);
        (void)klassering::laden(tabel, aanroep.org, [&aanroep](int n) {
            if (aanroep.voortgang)
                aanroep.voortgang(250, n % 250);
        });
        if (aanroep.voortgang)
            aanroep.voortgang(250, 0);
        if (aanroep.extraKontrole)
            aanroep.extraKontrole(true);
        klassering::publiceren(tabel, p);
    };
}

} // namespace qor
