/*
 * Sends a file to the ticked addresses of an address book, or saves it to disk, and keeps that
 * address book. The file is either handed in when the window opens or, in race file mode, written
 * anew at each run. A run goes through the checks, the confirmation, the race file, the results
 * service and then the ordinary stations, in that order, because the service's step can change
 * both the mail text and the attachment the stations get. Errors are collected along the way and
 * judged together at the end, where mailgelukt() is set. The buttons are off during a run, and
 * that also keeps the window from being closed. The functions at the end open the window for a
 * given attachment, for packed race statements, or as a task.
 */
#include "exchange/windows/udpmail.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "exchange/backuparchive.h"
#include "exchange/eigenbestanden.h"
#include "exchange/racedocuments.h"
#include "exchange/racefile.h"
#include "exchange/windows/labels.h"
#include "exchange/windows/udpexport.h"
#include "platform/clock.h"
#include "platform/foutmeldingen.h"
#include "platform/gridfile.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

namespace qor {

namespace {

// The task number this window is registered under at the end. The race file export holds the same
// number to leave out the cover letter, so the two must stay equal.
constexpr int kMailtaak = 11;
const QString kBasisTitel = QStringLiteral("Basis gegevens eerst invoeren.");
const QString kOpslaanTitel = QStringLiteral("UDP-bestanden opslaan");
const QString kZezaridovOnderwerp = QStringLiteral("Inzending auto-uitslag Zezaridov");

// Makes way for a file the window writes into "transmit": a file of that
// name that the program did not write is kept aside, and the user is told
// where. False, with the reason in `fouten`, when it could not be kept.
bool ruimteVoorEigen(const QString &pad, QStringList &fouten)
{
    const eigenbestand::Vrijgemaakt v = eigenbestand::vrijmaken(pad, Clock::currentDateTime());
    if (!v.gelukt) {
        fouten << v.fout;
        return false;
    }
    if (!v.apart.isEmpty())
        msgbox(eigenbestand::apartTekst(pad, v.apart), MsgIcon::Information,
               QStringLiteral("UDP-bestand versturen"));
    return true;
}

// An archive the window made is its own from now on; unrecorded, it would
// only be kept aside next time, so a failure here loses nothing.
void alsEigenVastleggen(const QString &pad)
{
    (void)eigenbestand::vastleggen(pad);
}

QString transmit()
{
    return paths::join(globals().programmapad, QStringLiteral("transmit"));
}

QPushButton *knop(QWidget *ouder, const QString &naam, const QString &tekst, const QRect &plek)
{
    auto *b = new QPushButton(tekst, ouder);
    b->setObjectName(naam);
    b->setGeometry(plek);
    // Push buttons in a Qt dialog are auto-default unless told otherwise; Enter in the address
    // table could then press one and start a run.
    b->setAutoDefault(false);
    return b;
}

// One of the results service's cost questions; false when cancelled.
bool kostenvraag(QWidget *ouder, const QString &vraag, const QString &titel, int &waarde)
{
    QString antwoord = QStringLiteral("0");
    // Asks again until the answer is a whole number from 0 to 9999 or the user cancels. `antwoord`
    // lives outside the loop, so a refused answer is handed to the next question instead of 0.
    // `waarde` is written only for a valid answer.
    for (;;) {
        if (!dialogs().input(ouder, vraag, titel, antwoord))
            return false;
        qint64 v = 0;
        if (values::wholeNumber(antwoord.trimmed(), 0, 9999, &v)) {
            waarde = int(v);
            return true;
        }
        msgbox(QStringLiteral("Voer een getal van 0 tot en met 9999 in."), MsgIcon::Exclamation, titel);
    }
}

} // namespace

Udpmail::Udpmail(QWidget *parent, bool racebestand, const QString &bijlage, const QString &onderwerp,
                 const QString &tekst)
    : QorDialog(QStringLiteral("udpmail"), parent), m_racebestand(racebestand), m_bijlage(bijlage),
      m_onderwerp(onderwerp), m_tekst(tekst)
{
    setWindowTitle(QStringLiteral("Bestanden via E-Mail versturen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("Flexmail"));
    m_grid->setMinimumHeight(300);
    m_grid->setSortOnHeaderClick(true);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    // The organisations of the race; choosing one makes it the current one.
    m_organisaties.copyFrom(racedata().werk);
    // The race's organisations to choose from: what is typed there would be
    // stored nowhere, so the list takes no typing.
    m_organisaties.setEditable(false);
    m_organisaties.setColWidth(0, 2000);
    m_organisaties.setColWidth(1, 800);
    // The second condition keeps a table with fewer than eight columns from being addressed past
    // its end.
    for (int c = 2; c <= 7 && c < m_organisaties.cols(); ++c)
        m_organisaties.setColWidth(c, 1000);
    m_duplo = new GridView(this);
    m_duplo->setObjectName(QStringLiteral("duplo2"));
    m_duplo->setMinimumHeight(90);
    m_duplo->setGrid(&m_organisaties);
    // Every organisation's name and amounts are read whole: the window makes
    // room for them.
    m_duplo->setColumnsWhole(true);
    m_duplo->setRowSelection(true);
    // Connected after setGrid: a Qt view gets a new selection model when a model is set on it, and
    // a connection to the earlier one would no longer react to the visible rows.
    connect(m_duplo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { organisatieGekozen(m_organisaties.row()); });

    auto *selecteren = knop(this, QStringLiteral("Command4"), QStringLiteral("Selecteren / deselecteren"),
                            QRect(8, 410, 327, 28));
    auto *omkeren = knop(this, QStringLiteral("Command5"), QStringLiteral("Selectie omkeren"), QRect(345, 410, 328, 28));
    m_verstuur = knop(this, QStringLiteral("Command1"), QStringLiteral("Verstuur E-Mail"), QRect(8, 442, 327, 28));
    m_opschijf = knop(this, QStringLiteral("Command3"), QStringLiteral("Naar bestand op harde schijf"),
                      QRect(345, 442, 328, 28));
    auto *leden = knop(this, QStringLiteral("Command6"),
                       QStringLiteral("UDP-bestand per mail naar leden versturen t.b.v. melden."),
                       QRect(8, 474, 665, 28));
    auto *uitslag = knop(this, QStringLiteral("Command7"), QStringLiteral("Uitslag naar alle deelnemende leden sturen"),
                         QRect(8, 506, 665, 28));
    m_ok = knop(this, QStringLiteral("Command2"), QStringLiteral("Klaar / OK"), QRect(8, 538, 665, 28));
    m_balk = new QProgressBar(this);
    m_balk->setObjectName(QStringLiteral("ProgressBar1"));
    m_balk->setFixedHeight(10);
    m_balk->setTextVisible(false);
    // The same 0 to 250 that the race file export reports its progress in.
    m_balk->setRange(0, 250);
    m_balk->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);

    // The tables over the window's width, the buttons in pairs below them.
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(m_grid, 3);
    hoofd->addWidget(m_duplo, 1);
    auto *paren = new QGridLayout;
    paren->addWidget(selecteren, 0, 0);
    paren->addWidget(omkeren, 0, 1);
    paren->addWidget(m_verstuur, 1, 0);
    paren->addWidget(m_opschijf, 1, 1);
    hoofd->addLayout(paren);
    for (QWidget *w : std::initializer_list<QWidget *>{leden, uitslag, m_ok, m_balk, m_status})
        hoofd->addWidget(w);

    auto *invoegen = new QAction(QStringLiteral("rij invoegen"), this);
    invoegen->setObjectName(QStringLiteral("mnu_rijinvoegen"));
    auto *verwijderen = new QAction(QStringLiteral("rij verwijderen"), this);
    verwijderen->setObjectName(QStringLiteral("mnu_rijverwijderen"));
    connect(invoegen, &QAction::triggered, this, &Udpmail::rijInvoegen);
    connect(verwijderen, &QAction::triggered, this, &Udpmail::rijVerwijderen);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, invoegen, verwijderen](const QPoint &p) {
        // popup() returns at once, so the menu has to outlive this function and deletes itself on
        // closing. The two actions belong to the window, not to the menu, and are there again for
        // the next one.
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("Flexmailmenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(invoegen);
        menu->addAction(verwijderen);
        menu->popup(m_grid->viewport()->mapToGlobal(p));
    });

    // A missing address book is no error: the window then starts with an empty one. Only a file
    // that exists and cannot be read is reported, and the window opens in that case too.
    if (QFile::exists(udpmail::adresboek()) && !m_boek.loadGrid(udpmail::adresboek(), GridSave::WithLayout))
        msgbox(QStringLiteral("Het adresboek ") + QDir::toNativeSeparators(udpmail::adresboek())
                   + QStringLiteral(" kon niet worden gelezen."),
               MsgIcon::Exclamation, QStringLiteral("Bestanden via E-Mail versturen"));
    udpmail::adresboekOpmaken(m_boek);
    m_grid->setGrid(&m_boek);
    werkVolgen(m_grid);

    connect(leden, &QPushButton::clicked, this, [this] {
        // Empty until a run has had a file to hand out, so in a newly opened window there is
        // nothing to attach.
        if (m_laatste.isEmpty()) {
            msgbox(QStringLiteral("Er is nog geen bestand verstuurd of opgeslagen."), MsgIcon::Exclamation,
                   QStringLiteral(" [ UDP-bestanden per e-mail versturen ] "));
            return;
        }
        deelnemersmailing(this, Deelnemersmailing::UdpBijlage, m_laatste, m_balk);
    });
    connect(uitslag, &QPushButton::clicked, this, [this] {
        deelnemersmailing(this, Deelnemersmailing::UitslagKiezen, m_laatste, m_balk);
    });
    connect(selecteren, &QPushButton::clicked, this, [this] { omdraaien(true); });
    connect(omkeren, &QPushButton::clicked, this, [this] { omdraaien(false); });
    connect(m_verstuur, &QPushButton::clicked, this, [this] { uitvoeren(false); });
    connect(m_opschijf, &QPushButton::clicked, this, [this] { uitvoeren(true); });
    connect(m_ok, &QPushButton::clicked, this, &Udpmail::klaar);
    setTabOrder(m_grid, m_duplo);
    posities_bewaren();
}

QString Udpmail::status() const
{
    return m_status->text();
}

// Makes the chosen row the current one in the shared race data as well. The table on screen is
// only a copy, so without setCurrent the choice would stay inside this window. The heading row and
// rows outside the table are ignored.
void Udpmail::organisatieGekozen(int rij)
{
    RaceData &rd = racedata();
    if (rij < 1 || rij >= rd.werk.rows())
        return;
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    rd.werk.setCurrent(rij, 0);
    setWindowTitle(QStringLiteral("Bezig met wedvlucht: ") + g.wedvluchtnaam + QStringLiteral(", niveau: ")
                   + rd.organisatie(rij).trimmed());
}

// Turns ticks over, either on the selected rows or on every row that has an address. With
// addresses in rows 1 to 3 and only row 1 ticked, the second way leaves rows 2 and 3 ticked and
// row 1 not. Blank rows are skipped there, since a tick on them would name nobody.
void Udpmail::omdraaien(bool alleenGeselecteerd)
{
    werkGewijzigd();
    const auto draai = [this](int r) {
        // Any state other than Checked counts as off, so a row that has no check state yet becomes
        // ticked.
        const bool aan = m_boek.cellChecked(r, udpmail::Versturen) == CellCheck::Checked;
        m_boek.setCellChecked(r, udpmail::Versturen, aan ? CellCheck::Unchecked : CellCheck::Checked);
    };
    if (alleenGeselecteerd) {
        for (int r : m_grid->selectedRows())
            if (r >= 1)
                draai(r);
        return;
    }
    for (int r = 1; r < m_boek.rows(); ++r)
        if (!m_boek.textMatrix(r, udpmail::Adres).trimmed().isEmpty())
            draai(r);
}

void Udpmail::rijInvoegen()
{
    const int r = m_boek.row();
    // Nothing is inserted above row 1: row 0 is the heading, and row 1 keeps its place as the
    // first address row.
    if (r < 2)
        return;
    m_boek.addItem(QString(), r);
    werkGewijzigd();
    // A new row comes without a check state; this gives it an empty box like the others.
    m_boek.setCellChecked(r, udpmail::Versturen, CellCheck::Unchecked);
    // The book keeps a fixed number of rows. The insertion made one more, so the last one is cut
    // off again.
    if (m_boek.rows() > udpmail::kAdresrijen)
        m_boek.setRows(udpmail::kAdresrijen);
}

void Udpmail::rijVerwijderen()
{
    const int r = m_boek.row();
    if (r < 1 || r >= m_boek.rows())
        return;
    m_boek.removeItem(r);
    werkGewijzigd();
    // Removing a row left the book one short; this adds a blank row at the end. The loop then
    // gives that row its empty check box, and leaves the ticks already present as they are.
    m_boek.setRows(udpmail::kAdresrijen);
    for (int i = 1; i < m_boek.rows(); ++i)
        if (m_boek.cellChecked(i, udpmail::Versturen) == CellCheck::None)
            m_boek.setCellChecked(i, udpmail::Versturen, CellCheck::Unchecked);
}

// The state of m_ok does double duty: reject() reads it to know whether a run is going on. Leaving
// it out here would let Escape close the window in the middle of sending.
void Udpmail::knoppen(bool aan)
{
    m_verstuur->setEnabled(aan);
    m_opschijf->setEnabled(aan);
    m_ok->setEnabled(aan);
}

// Writes the race file of the current race into "transmit" and makes it the
// attachment, with the cover figures as the body.
bool Udpmail::racebestandMaken(bool zezaridov)
{
    Globals &g = globals();
    setWindowTitle(QStringLiteral("Bezig met wedvlucht: ") + g.wedvluchtnaam);
    UdpExportKeuze keuze;
    keuze.map = transmit();
    // Either all levels go into the file or only the current organisation, the one last chosen in
    // the lower table.
    keuze.selectie = !g.alleniveausexporteren;
    keuze.mail = true;
    keuze.zezaridov = zezaridov;
    if (!QDir().mkpath(keuze.map)) {
        msgbox(QStringLiteral("De map ") + QDir::toNativeSeparators(keuze.map)
                   + QStringLiteral(" kon niet worden gemaakt."),
               MsgIcon::Critical, QStringLiteral("UDP-bestand versturen"));
        return false;
    }
    const racefile::Uitkomst u = udpbestandmaken(this, keuze, m_balk, [this](const QString &t) {
        m_status->setText(t);
    });
    // No message here: udpbestandmaken has already shown a failure itself.
    if (!u.gelukt())
        return false;
    // From here on the written file takes the place of an attachment handed in at opening, so the
    // rest of the run treats both kinds alike. A next run overwrites all three values.
    m_bijlage = u.pad;
    m_tekst = racefile::mailtekst(u);
    m_onderwerp = QStringLiteral("UDP bestand van wedvlucht: ") + g.wedvluchtnaam;
    return true;
}

// Copies `bestand` to the name the user chooses; false when that failed (a
// cancelled dialog saves nothing and is no failure).
bool Udpmail::opslaan(const QString &bestand, QStringList &fouten)
{
    const QString doel = dialogs().saveFile(this, kOpslaanTitel, paths::join(transmit(), QFileInfo(bestand).fileName()),
                                            QString());
    // Cancelled: false without an entry in `fouten`. That is how uitvoeren tells a cancelled save
    // from a failed one.
    if (doel.isEmpty())
        return false;
    // The dialog proposes the file's own name in "transmit", so the source itself may be chosen.
    // It is then already where it should be, and this must come before the remove below, which
    // would delete the only copy.
    if (QFileInfo(doel).absoluteFilePath() == QFileInfo(bestand).absoluteFilePath())
        return true;
    // QFile::copy does not overwrite: with an existing target it fails, so the old file goes
    // first.
    QFile::remove(doel);
    QFile bron(bestand);
    if (bron.copy(doel))
        return true;
    fouten << foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, bron.error(), doel, bron.errorString()).tekst();
    return false;
}

// The results service's share of a run: cost file, renumbered copy, archive, and then mail or
// save. False means only that the user cancelled a cost question, which stops the whole run. Every
// other problem goes into `fouten` with true as the answer, so the stations still get their file.
// `tekst` and `bijlage` are the caller's and may come back changed.
bool Udpmail::zezaridovDeel(bool opschijf, QString &tekst, QString &bijlage, bool &opgeslagen, QStringList &fouten,
                            QList<udpmail::Uitkomst> &uitkomsten)
{
    const QString titel = QStringLiteral("Kostenbestand Zezaridov");
    int duif = 0, lid = 0, manden = 0;
    // The || stops at the first cancelled question, so the later ones are not asked. Nothing has
    // been written at that point.
    if (!kostenvraag(this, QStringLiteral("Extra kosten duif in centen t.b.v. kostenbestand."), titel, duif)
        || !kostenvraag(this, QStringLiteral("Extra kosten liefhebber in centen t.b.v kostenbestand."), titel, lid)
        || !kostenvraag(this, QStringLiteral("Aantal manden t.b.v. kostenbestand."), titel + QLatin1Char('.'), manden))
        return false;

    const QString kosten = udpmail::kostenbestand(bijlage, transmit());
    if (kosten.isEmpty()) {
        fouten << QStringLiteral("Zezaridov: ") + QFileInfo(bijlage).fileName()
                      + QStringLiteral(" is geen UDP-bestand; er is niets naar Zezaridov gestuurd.");
        return true;
    }
    QString fout;
    if (!saveFile(kosten, udpmail::kostenregel(duif, lid, manden), &fout)) {
        fouten << QStringLiteral("Het kostenbestand ") + QDir::toNativeSeparators(kosten)
                      + QStringLiteral(" kon niet worden geschreven: ") + fout;
        return true;
    }
    // Added to the caller's text, so the stations mailed after this read the cost figures as well.
    // Answers 5, 100 and 12 give three lines ending in those numbers.
    tekst += QStringLiteral("Extra kosten duif in centen      : %1\r\n"
                            "Extra kosten liefhebber in centen: %2\r\n"
                            "Aantal manden                    : %3\r\n")
                 .arg(duif)
                 .arg(lid)
                 .arg(manden);

    // A centre numbered above 5000 for the service sends its stations the
    // file under its own number.
    const udpmail::Kopie kopie = udpmail::omgenummerdeKopie(bijlage);
    // A failed copy is noted, but the archive is still made and sent; the run as a whole then ends
    // as not successful.
    if (!kopie.fout.isEmpty())
        fouten << QStringLiteral("De kopie ") + QDir::toNativeSeparators(kopie.pad)
                      + QStringLiteral(" kon niet worden gemaakt: ") + kopie.fout;
    if (!kopie.apart.isEmpty())
        msgbox(eigenbestand::apartTekst(kopie.pad, kopie.apart), MsgIcon::Information,
               QStringLiteral("UDP-bestand versturen"));

    const QString zip = udpmail::zipnaam(bijlage);
    if (!ruimteVoorEigen(zip, fouten))
        return true;   // a received archive of that name stays; the failure is reported
    const archief::Resultaat z = archief::zipBestanden({kosten, bijlage}, zip);
    // Recorded only after the archive was really made; a failed one must not be marked as the
    // program's own.
    if (z.gelukt)
        alsEigenVastleggen(zip);
    if (!z.gelukt) {
        fouten << QStringLiteral("Het ZIP-bestand ") + QDir::toNativeSeparators(zip)
                      + QStringLiteral(" kon niet worden gemaakt: ") + z.fout;
    } else if (opschijf) {
        // The save stands left of the || on purpose: the other way round, an earlier success would
        // skip the call and the dialog would not appear.
        opgeslagen = opslaan(zip, fouten) || opgeslagen;
    } else {
        const Mailinstellingen m = leesMailinstellingen();
        Zandloper z;
        uitkomsten << udpmail::versturen({udpmail::zezaridovadres()}, m.afzender, kZezaridovOnderwerp, tekst, zip,
                                         udpmail::verzender(m));
        m_laatste = zip;
    }
    // Swapped only after packing: the archive holds the file under the name it came in with, and
    // the stations mailed next get the renumbered copy.
    if (kopie.gemaakt)
        bijlage = kopie.pad;
    return true;
}

// Decides the wording of questions and messages. An empty attachment counts as a UDP file, and the
// extension is compared without regard to case, so "a.udp" does too while "a.zip" does not.
bool Udpmail::udp() const
{
    return m_racebestand || m_bijlage.isEmpty() || m_bijlage.endsWith(QLatin1String(".UDP"), Qt::CaseInsensitive);
}

QString Udpmail::watVerstuurd() const
{
    // For an attachment "map/a.zip" this gives: het bestand "a.zip". The folder is left out.
    return udp() ? QStringLiteral("het UDP-bestand")
                 : QStringLiteral("het bestand \"%1\"").arg(QFileInfo(m_bijlage).fileName());
}

QString Udpmail::versturenTitel() const
{
    return udp() ? QStringLiteral("UDP-bestand versturen") : QStringLiteral("Bestand versturen");
}

// One complete run, by mail or to disk. Every exit has to pass through `einde`, which empties the
// progress bar and turns the buttons on again; a return without it would leave a window that
// cannot be closed.
void Udpmail::uitvoeren(bool opschijf)
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    // Cleared first, so that each early return leaves it at 0. It becomes 1 only at the end, when
    // everything went.
    mailgelukt() = 0;
    m_balk->setValue(0);
    m_status->clear();
    knoppen(false);
    const auto einde = [this] {
        m_balk->setValue(0);
        knoppen(true);
    };

    // The ticked addresses are taken once, here; the confirmation, the mail text and the sending
    // all work from this one list.
    const QList<udpmail::Adresregel> regels = udpmail::aangevinkt(m_boek);
    const Mailinstellingen m = leesMailinstellingen();
    // Needed before the race file is written, because the export itself has to know that the file
    // goes to the service.
    bool zezaridov = false;
    for (const udpmail::Adresregel &r : regels)
        zezaridov = zezaridov || udpmail::isZezaridov(r.naam);
    if (!opschijf) {
        QString weigering;
        // Server, sender and port are checked in this order and only the first one missing is
        // named. Saving to disk skips these checks, as it sends nothing.
        if (m.server.isEmpty())
            weigering = QStringLiteral("er is nog geen SMTP-server ingevoerd. S.v.p. eerst bij basisbestanden invoeren!");
        else if (m.afzender.isEmpty())
            weigering = QStringLiteral("er is nog geen email-adres van de afzender ingevoerd. S.v.p. eerst bij "
                                       "basisbestanden invoeren!");
        else if (m.poort == 0)
            weigering = QStringLiteral("er is nog geen SMTP poort nr. ingevoerd. S.v.p. eerst bij basisbestanden invoeren!");
        if (!weigering.isEmpty()) {
            msgbox(weigering, MsgIcon::Critical, kBasisTitel);
            return einde();
        }
        if (regels.isEmpty()) {
            msgbox(QStringLiteral("Er is geen E-mail adres geselecteerd!"), MsgIcon::Critical,
                   QStringLiteral("E-mail adressen selecteren."));
            return einde();
        }
        // The service's mailbox is a setting; without it nothing goes out.
        if (zezaridov && udpmail::zezaridovadres().isEmpty()) {
            msgbox(QStringLiteral("er is nog geen e-mail adres van de verwerking bij Zezaridov ingevoerd. S.v.p. eerst "
                                  "bij basisbestanden invoeren!"),
                   MsgIcon::Critical, kBasisTitel);
            return einde();
        }
        // Asked before anything is written, so refusing leaves no race file behind. Any answer but
        // OK ends the run.
        if (msgbox(QStringLiteral("Naar de volgende e-mail adressen wordt %1 gestuurd: \r\n\r\n")
                           .arg(udp() ? QStringLiteral("een UDP-bestand") : watVerstuurd())
                       + udpmail::adressenlijst(regels),
                   MsgIcon::Question, versturenTitel(), MsgButtons::OkCancel)
            != MsgResult::Ok)
            return einde();
    } else if (regels.isEmpty()) {
        // The file is written for the addresses ticked: with none there is
        // nothing to write, and the user is told which step is missing.
        msgbox(QStringLiteral("Er is geen E-mail adres geselecteerd: er is geen bestand op de harde schijf gezet.\n"
                              "Vink eerst de adressen aan waarvoor het bestand bedoeld is."),
               MsgIcon::Exclamation, QStringLiteral("E-mail adressen selecteren."));
        return einde();
    }

    // In race file mode the file is made afresh for each run, so a second run follows a newly
    // chosen organisation.
    if (m_racebestand && !racebestandMaken(zezaridov))
        return einde();
    // Also catches an attachment handed in at opening that has since been moved or deleted.
    if (m_bijlage.isEmpty() || !QFileInfo::exists(m_bijlage)) {
        msgbox(QStringLiteral("Er is geen bestand om te versturen: ") + QDir::toNativeSeparators(m_bijlage),
               MsgIcon::Critical, versturenTitel());
        return einde();
    }

    // Text and attachment are worked on in local copies. Cost lines, the address list and a
    // renumbered name therefore do not pile up in the members when the user runs again.
    QString tekst = m_tekst + udpmail::adressenlijst(regels);
    if (zezaridov)
        tekst += QStringLiteral("\r\n");
    QString bijlage = m_bijlage;
    QStringList fouten;
    QList<udpmail::Uitkomst> uitkomsten;
    bool opgeslagen = false;
    bool archiefOpgeslagen = false;
    // The service goes before the stations, as its step may add lines to `tekst` and replace
    // `bijlage`, and both are used for the stations below.
    for (const udpmail::Adresregel &r : regels) {
        if (!udpmail::isZezaridov(r.naam))
            continue;
        if (!zezaridovDeel(opschijf, tekst, bijlage, archiefOpgeslagen, fouten, uitkomsten))
            return einde();   // the user stopped at a cost question: nothing more goes out
    }
    opgeslagen = archiefOpgeslagen;

    QStringList stations;
    for (const udpmail::Adresregel &r : regels)
        if (!udpmail::isZezaridov(r.naam))
            stations << r.adres;
    // All stations go out in one call with the same text and attachment. When only the service is
    // ticked, this part is skipped.
    if (!stations.isEmpty()) {
        m_laatste = bijlage;
        if (opschijf) {
            // As with the archive, the save comes first in the || so that an earlier success does
            // not suppress this dialog.
            opgeslagen = opslaan(bijlage, fouten) || opgeslagen;
        } else {
            Zandloper z;
            uitkomsten << udpmail::versturen(stations, m.afzender, m_onderwerp, tekst, bijlage, udpmail::verzender(m));
        }
    }

    // Every message and every file step counts: "klaar" only when all went.
    QStringList mislukt, gelukt;
    QString eersteFout;
    for (const udpmail::Uitkomst &u : std::as_const(uitkomsten)) {
        mislukt << u.mislukt();
        gelukt << u.gelukt();
        // Keeps the first error text found. The copy is put behind the recipients, so within one
        // outcome a recipient's error comes before that of the copy.
        for (const udpmail::Verzending &v : u.verzendingen + QList<udpmail::Verzending>{u.kopie})
            if (!v.gelukt && eersteFout.isEmpty())
                eersteFout = v.fout;
    }
    // To disk, at least one save must have succeeded and no error been noted. Cancelling the only
    // save dialog gives opgeslagen false and an empty `fouten`: not complete, yet no message
    // follows either. By mail, one failed recipient or one file error is enough to make the run
    // fail.
    const bool alles = opschijf ? opgeslagen && fouten.isEmpty() : mislukt.isEmpty() && fouten.isEmpty();
    mailgelukt() = alles ? 1 : 0;
    if (alles) {
        // With this setting at 1 a ZIP of the attachment is made as well, unless the run already
        // saved the service's archive. A failure here is reported, but mailgelukt() was set above
        // and stays 1.
        if (g.udpzippen == 1 && !archiefOpgeslagen) {
            QStringList zipfout;
            archief::Resultaat z;
            if (ruimteVoorEigen(udpmail::zipnaam(bijlage), zipfout))
                z = archief::zipBestand(bijlage, udpmail::zipnaam(bijlage));
            else
                z.fout = zipfout.join(QLatin1Char(' '));
            if (z.gelukt)
                alsEigenVastleggen(udpmail::zipnaam(bijlage));
            else
                msgbox(QStringLiteral("Het ZIP-bestand ") + QDir::toNativeSeparators(udpmail::zipnaam(bijlage))
                           + QStringLiteral(" kon niet worden gemaakt: ") + z.fout,
                       MsgIcon::Critical, QStringLiteral("UDP-bestand versturen"));
        }
        m_status->setText(opschijf ? QStringLiteral("Bestand is aangemaakt. Programma is klaar!")
                                   : QStringLiteral("E-mail succesvol verstuurd / Bestand is aangemaakt. Programma is klaar!"));
        m_ok->setStyleSheet(QStringLiteral("background-color: #FF8000;"));
    } else if (opschijf) {
        // Without errors the user simply cancelled, and that needs no message.
        if (!fouten.isEmpty())
            msgbox(fouten.join(QStringLiteral("\r\n")), MsgIcon::Critical, kOpslaanTitel);
    } else {
        m_status->setText(QStringLiteral("Communcatie fout opgetreden. Programma is gestopt!"));
        QString melding = QStringLiteral("Communicatie-fout bij het versturen van %1!! Eerst probleem oplossen!")
                              .arg(udp() ? QStringLiteral("UDP-bestand") : watVerstuurd());
        // Both lists are shown, so that after a partial failure the user can tick only the
        // addresses that got nothing and does not mail the others twice.
        if (!mislukt.isEmpty())
            melding += QStringLiteral("\r\n\r\nNiet verstuurd naar:\r\n  ") + mislukt.join(QStringLiteral("\r\n  "));
        if (!gelukt.isEmpty())
            melding += QStringLiteral("\r\n\r\nWel verstuurd naar:\r\n  ") + gelukt.join(QStringLiteral("\r\n  "));
        if (!fouten.isEmpty())
            melding += QStringLiteral("\r\n\r\n") + fouten.join(QStringLiteral("\r\n"));
        if (!eersteFout.isEmpty())
            melding += QStringLiteral("\r\n\r\n") + eersteFout;
        msgbox(melding, MsgIcon::Critical, versturenTitel());
    }
    einde();
}

// Closes the window only once the address book is on disk. After a failed save it stays open with
// the changes still in the table, and werkBewaard is not reached, so they keep counting as
// unsaved.
void Udpmail::klaar()
{
    if (!GridFile::save(m_boek, udpmail::adresboek(), GridSave::DataOnly)) {
        msgbox(QStringLiteral("Het adresboek kon niet worden opgeslagen in ")
                   + QDir::toNativeSeparators(udpmail::adresboek()),
               MsgIcon::Critical, QStringLiteral("Bestanden via E-Mail versturen"));
        return;
    }
    werkBewaard();
    accept();
}

void Udpmail::reject()
{
    // Escape and the close box leave as in the other mail windows; not
    // while a run is sending, and an address book changed asks first.
    if (m_ok->isEnabled())
        QorDialog::reject();
}

void openUdpmail(QWidget *parent, const QString &bijlage, const QString &onderwerp, const QString &tekst)
{
    // Mode 0 goes with the `false` below: the window sends the file it is given and writes no race
    // file of its own.
    globals().udpmailmodus = 0;
    Udpmail venster(parent, false, bijlage, onderwerp, tekst);
    venster.exec();
}

// "Wedvluchtbescheiden via E-mail versturen": the statements of one kind of
// the race chosen in the programme, packed and handed to the mail window.
// The race is not opened and no store is touched.
void wedvluchtbescheidenVersturen(QWidget *parent)
{
    Globals &g = globals();
    const Grid &prog = shared().flexprog;
    const int r = prog.row();
    // Row 0 is the heading, so the first race that can be chosen is row 1.
    if (r < 1 || r >= prog.rows()) {
        msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\r\n\r\n"
                              "Eerst een wedvlucht kiezen in het wedvluchten programma."),
               MsgIcon::Critical, QStringLiteral("Wedvlucht kiezen"));
        return;
    }
    g.wedvluchtcode = prog.textMatrix(r, programma::Vluchtcode).left(3);
    // Always exactly 30 characters: a name of 7 gets 23 spaces behind it, a longer one is cut at
    // 30. Where the name is shown or used as text, the trimmed wedvluchtnaam serves instead.
    g.wedvlucht = prog.textMatrix(r, programma::NaamLosplaats).trimmed().leftJustified(30, QLatin1Char(' '), true);
    QString keuze = QStringLiteral("1");
    if (!dialogs().input(parent,
                         QStringLiteral("1 Gegevens na inkorven versturen\r\n\r\n"
                                        "2) Gegevens na lichten van de klokken versturen.\r\n\r\n\r\nMaak uw keuze"),
                         QStringLiteral(" [ Wedvlucht bescheiden versturen. ] "), keuze))
        return;
    keuze = keuze.trimmed();
    // Anything but 1 or 2 ends the command without a message, just like cancelling.
    if (keuze != QLatin1String("1") && keuze != QLatin1String("2"))
        return;
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const wedvluchtbescheiden::Bescheiden b = wedvluchtbescheiden::bescheiden(
        keuze == QLatin1String("1") ? wedvluchtbescheiden::Soort::Inkorven : wedvluchtbescheiden::Soort::Lichten,
        g.programmapad, g.wedvluchtcode, g.inkorflokaal, g.wedvluchtnaam);
    // Packed before the window opens, so a failure is reported here and the user never gets a mail
    // window without its archive.
    const wedvluchtbescheiden::Inpakken p = wedvluchtbescheiden::inpakken(b);
    if (!p.gelukt) {
        msgbox(p.fout + QStringLiteral(", in module: Wedvluchtgegevens versturen"), MsgIcon::Critical,
               QStringLiteral("Fout opgetreden / Error melding"));
        return;
    }
    openUdpmail(parent, b.archief, b.onderwerp, b.tekst);
}

// Ties both entrances to the program: the menu command for the statements, and task 11 for the
// window itself. Neither can be reached until this has been called.
void registreerUdpmail()
{
    registreermenucommando(QStringLiteral("Mnu_wedvlucht"), [] { wedvluchtbescheidenVersturen(hoofdscherm()); });
    taakvenster::registreer(kMailtaak, [](const Taakvoorbereiding &v, QWidget *parent) {
        Globals &g = globals();
        {
            // The mail mode decides what the window sends, not the task number.
            Udpmail venster(parent, g.udpmailmodus == -1);
            // The inner block destroys the window before the globals below are cleared, so the
            // race code is still filled for as long as the window exists.
            taakvenster::tonen(venster, v);
        }
        g.taakgesloten = -1;
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
    });
}

} // namespace qor
