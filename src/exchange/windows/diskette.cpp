/*
 * Runs the window that reads race files (UDP) into the pool and pigeon stores, exports them, and
 * fetches them from a mailbox or a web service. The start button leads to one of three paths: the
 * repeating mail run, the export, or the import of the chosen file. The mail run and the plain
 * import meet in leesVoorOrganisaties, which reads one file once for each highlighted organisation
 * row until a reading fails. Because everything runs on the window's own thread, flags carry the
 * state between clicks and running work: a mail run in progress, a requested stop, something read,
 * and closing already handled. The race code in the globals is shared with the rest of the
 * program, so several actions save it first and put it back afterwards.
 */
#include "exchange/windows/diskette.h"

#include "core/globals.h"
#include "core/klasseringhaak.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/opslagmelding.h"
#include "exchange/backuparchive.h"
#include "exchange/bestandsoort.h"
#include "exchange/koppelingen.h"
#include "exchange/udpmailinlezen.h"
#include "exchange/webexport.h"
#include "exchange/windows/udpexport.h"
#include "exchange/windows/udpmail.h"
#include "platform/clock.h"
#include "platform/gridfile.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/keyring.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/outlinevenster.h"
#include "race_setup/windows/taakvenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

namespace qor {

namespace {

const QString kImportTitel = QStringLiteral("UDP-bestand inlezen");
const QString kMailTitel = QStringLiteral("UDP-bestanden automatisch inlezen");

// The button is returned so that a caller can connect it in the same expression. Its Qt parent
// owns it, so nobody deletes it.
QPushButton *knop(QWidget *parent, const char *naam, const QString &tekst, QRect r)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(QString::fromLatin1(naam));
    b->setGeometry(r);
    // Enter in the folder box shows that folder; it presses no button.
    b->setAutoDefault(false);
    return b;
}

// Serves widget types built from a text and a parent, here radio buttons and check boxes. The
// rectangle counts from the parent's corner. The parent also decides which radio buttons exclude
// one another, since Qt makes those with the same parent exclusive.
template <typename T>
T *control(QWidget *parent, const char *naam, const QString &tekst, QRect r)
{
    auto *c = new T(tekst, parent);
    c->setObjectName(QString::fromLatin1(naam));
    c->setGeometry(r);
    return c;
}

} // namespace

// Builds the window from its own copy of the race's organisation table and the markings handed
// over by the preparation. The folder is listed and the progress registration made at the end,
// when the controls they use exist.
Diskette::Diskette(const Taakvoorbereiding &voorbereiding, QWidget *parent)
    : QorDialog(QStringLiteral("diskette"), parent)
{
    setWindowTitle(voorbereiding.caption.isEmpty()
                       ? QStringLiteral("Wedvluchtgegevens via diskette im/exporteren (UDP- protocol)")
                       : voorbereiding.caption);

    // The organisation table of the race; the highlighted rows are read for.
    m_grid.copyFrom(racedata().werk);
    // The race's organisations to choose from: what is typed there would be
    // stored nowhere, so the list takes no typing.
    m_grid.setEditable(false);
    m_grid.setColWidth(0, 2000);
    m_grid.setColWidth(1, 800);
    for (int c = 2; c <= 4; ++c)
        m_grid.setColWidth(c, 1000);
    for (int c = 5; c <= 7; ++c)
        m_grid.setColWidth(c, 1100);
    // The extra test on cols() keeps the loop within the table when it has fewer than ten columns.
    // Column 0, the first text column, keeps its own alignment.
    for (int c = 1; c < m_grid.cols() && c <= 9; ++c)
        m_grid.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_duplo = new GridView(this);
    m_duplo->setObjectName(QStringLiteral("duplo"));
    m_duplo->setGeometry(8, 8, 800, 262);
    // The view works on m_grid, the window's copy, so moving about in it does not change the
    // current row of racedata().werk. rijGekozen and exporteren carry the choice over to that
    // table.
    m_duplo->setGrid(&m_grid);
    m_duplo->setRowSelection(true);
    m_duplo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row 0 is the heading, so table row r belongs to marking r - 1. Rows beyond the end of the
    // marking list are highlighted when they name an organisation. With two markings and four data
    // rows, rows 1 and 2 follow the list, and rows 3 and 4 depend on their name.
    for (int r = 1; r < m_grid.rows(); ++r) {
        const bool markeren = r - 1 < voorbereiding.organisatiemarkering.size()
                                  ? voorbereiding.organisatiemarkering.at(r - 1)
                                  : !m_grid.textMatrix(r, werkkolom::Organisatie).trimmed().isEmpty();
        // Select without Clear adds the row to those already highlighted; ClearAndSelect would
        // leave just the last marked one.
        if (markeren)
            m_duplo->selectionModel()->select(m_duplo->indexOf(r, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    connect(m_duplo, &GridView::rowClicked, this, [this](int r, int) { rijGekozen(r); });

    // The folder and its race files (the drive and folder lists of old).
    auto *maplabel = new QLabel(QStringLiteral("Map met UDP-bestanden (*.UDP)"), this);
    maplabel->setGeometry(820, 8, 444, 16);
    m_dir = new QLineEdit(this);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_dir->setGeometry(820, 26, 356, 24);
    // Qt sends editingFinished on Enter and when the box is left after an edit. mapTonen refills
    // the list, so a file chosen earlier has to be chosen again.
    connect(m_dir, &QLineEdit::editingFinished, this, [this] { mapTonen(m_dir->text().trimmed()); });
    connect(knop(this, "Drive1", QStringLiteral("Bladeren..."), QRect(1184, 26, 80, 24)), &QPushButton::clicked, this,
            &Diskette::kiesMap);
    m_file = new QListWidget(this);
    m_file->setObjectName(QStringLiteral("File1"));
    m_file->setGeometry(820, 56, 444, 214);

    // The row of options gives each group the width its longest text needs,
    // the pool-file box the most.
    auto *handmatig = new QGroupBox(QStringLiteral("[ Handmatig importeren of exporteren. ]"), this);
    handmatig->setGeometry(8, 278, 272, 104);
    m_importeren = control<QRadioButton>(handmatig, "Option3", QStringLiteral("Importeren "), QRect(10, 22, 252, 22));
    m_wdatei = control<QRadioButton>(handmatig, "Option1", QStringLiteral("W-Datei imp."), QRect(10, 46, 252, 22));
    m_exporteren = control<QRadioButton>(handmatig, "Option4", QStringLiteral("Exporteren "), QRect(10, 70, 252, 22));
    m_importeren->setChecked(true);

    auto *automatisch = new QGroupBox(QStringLiteral(" [ Automatisch UDP-bestanden inlezen ] "), this);
    automatisch->setGeometry(286, 278, 322, 104);
    m_check2 = control<QCheckBox>(automatisch, "Check2", QStringLiteral("Start UDP-bestanden automatisch inlezen"),
                                  QRect(10, 22, 304, 22));
    m_check4 = control<QCheckBox>(automatisch, "Check4", QStringLiteral("Inlezen stoppen en QOR opnieuw opstarten!"),
                                  QRect(10, 46, 304, 22));
    // Connected to clicked and not to toggled, because the two handlers clear each other's box
    // with setChecked. clicked answers to the user alone, so clearing a box from code does not
    // start the other handler.
    connect(m_check2, &QCheckBox::clicked, this, &Diskette::automatischAangevinkt);
    connect(m_check4, &QCheckBox::clicked, this, &Diskette::stoppenAangevinkt);

    m_check5 = control<QCheckBox>(this, "Check5", QStringLiteral("UDP bestanden samenvoegen"), QRect(614, 284, 268, 22));
    m_check1 = control<QCheckBox>(this, "Check1", QStringLiteral("Poule records overschrijven"), QRect(614, 310, 268, 22));
    m_check7 = control<QCheckBox>(this, "Check7", QStringLiteral("Alleen poulen uit D-bestanden inlezen"),
                                  QRect(614, 336, 268, 22));
    // The setting lives in the globals and so outlasts this window: it is read once here, and each
    // click writes it back as 1 or 0.
    m_check7->setChecked(globals().udppoulenlezen != 0);
    connect(m_check5, &QCheckBox::clicked, this, &Diskette::samenvoegenGeklikt);
    connect(m_check7, &QCheckBox::clicked, this, [](bool aan) { globals().udppoulenlezen = aan ? 1 : 0; });

    auto *poulebestand = new QGroupBox(QStringLiteral(" [ Poule/deelnemer  bestand ] "), this);
    poulebestand->setGeometry(888, 278, 376, 104);
    m_check3 = control<QCheckBox>(poulebestand, "Check3",
                                  QStringLiteral("Aantal duiven gezet niv. 7 en 9 automatisch vullen."),
                                  QRect(10, 22, 356, 22));

    auto *invlieg = new QGroupBox(QStringLiteral("[ Invliegduiven wel/niet inlezen. ]"), this);
    invlieg->setGeometry(8, 390, 300, 80);
    control<QRadioButton>(invlieg, "Option6", QStringLiteral("Invliegduiven wel inlezen."), QRect(10, 22, 280, 22));
    control<QRadioButton>(invlieg, "Option12", QStringLiteral("Invliegduiven niet inlezen"), QRect(10, 46, 280, 22))
        ->setChecked(true);

    auto *label1 = new QLabel(QStringLiteral("Gegevens inlezen van deze vereniging."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(316, 396, 262, 20);
    m_text1 = new QLineEdit(QStringLiteral("9999"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(584, 394, 62, 24);
    m_text1->setMaxLength(4);

    auto *selectie = new QGroupBox(QStringLiteral(" Selectie duiven exporteren. "), this);
    selectie->setGeometry(656, 390, 608, 136);
    // The order of this list is a contract with leeftijd(), which turns the position of the
    // checked button into an age class. Adding or moving an entry here needs the same change
    // there.
    const std::pair<const char *, QString> leeftijden[] = {
        {"Option7", QStringLiteral("Alle duiven")},
        {"Option13", QStringLiteral("Alleen vroege jonge duiven")},
        {"Option2", QStringLiteral("Alleen late jonge duiven")},
        {"Option8", QStringLiteral("Alle jonge duiven")},
        {"Option9", QStringLiteral("Alleen jarige duiven")},
        {"Option10", QStringLiteral("Alleen oude duiven")},
        {"Option14", QStringLiteral("Oude + jarige duiven")}};
    // Four buttons fill the first column and the rest go into the second. Button 5, for example,
    // gets column 5 / 4 = 1 and row 5 % 4 = 1, so it stands at x = 310 and y = 48.
    for (int i = 0; i < 7; ++i)
        m_leeftijden << control<QRadioButton>(selectie, leeftijden[i].first, leeftijden[i].second,
                                              QRect(10 + (i / 4) * 300, 22 + (i % 4) * 26, 290, 22));
    m_leeftijden.first()->setChecked(true);
    m_check6 = control<QCheckBox>(this, "Check6", QStringLiteral("UDP volgens AVG-regelgeving"), QRect(316, 430, 330, 22));

    m_command1 = knop(this, "Command1", QStringLiteral("Start im/exporteren"), QRect(8, 540, 200, 32));
    connect(m_command1, &QPushButton::clicked, this, &Diskette::Command1_Click);
    connect(knop(this, "Command3", QStringLiteral("UDP-bestandsviewer"), QRect(216, 540, 200, 32)),
            &QPushButton::clicked, this, &Diskette::bekijken);
    connect(knop(this, "Command4", QStringLiteral("Outline: kontrole inlezen"), QRect(424, 540, 200, 32)),
            &QPushButton::clicked, this, &Diskette::outline);
    connect(knop(this, "Command5", QStringLiteral("Bekijk klassering"), QRect(632, 540, 200, 32)),
            &QPushButton::clicked, this, &Diskette::klasseringBekijken);
    connect(knop(this, "Command6", QStringLiteral("Bricon thuisservice inlezen"), QRect(840, 540, 200, 32)),
            &QPushButton::clicked, this, &Diskette::Command6_Click);
    connect(knop(this, "Command2", QStringLiteral("Klaar/stoppen"), QRect(1064, 540, 200, 32)), &QPushButton::clicked,
            this, [this] {
                // Set before the restart so that reject(), if it still runs, skips its closing
                // steps and its message.
                m_gesloten = true;
                globals().taakgesloten = -1;
                herstart();
            });

    m_balk = new QProgressBar(this);
    m_balk->setObjectName(QStringLiteral("ProgressBar1"));
    m_balk->setGeometry(8, 590, 1256, 20);
    // 0 to 250 is the resting range of the bar. The mail pause, the classification and the outline
    // window use other ranges, and Command1_Click sets this one again before it starts work.
    m_balk->setRange(0, 250);
    m_balk->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setGeometry(8, 618, 1256, 24);

    setTabOrder(m_duplo, m_file);
    setTabOrder(m_file, m_importeren);
    // The window is drawn at its design size and keeps its controls in
    // proportion at any other size.
    resize(1272, 691);
    (new LayoutScaler(this, QSize(19080, 10365)))->posities_bewaren();
    // The scaler above is given 19080 by 10365, which is fifteen times the 1272 by 691 pixels set
    // just before it. Maximising comes after both, so the geometry in this constructor can be
    // written in plain design pixels.
    setWindowState(windowState() | Qt::WindowMaximized);

    // Needs m_dir and m_file, so it can't move up before they are created.
    mapTonen(transmitmap());
    udp::registreerVoortgang(udp::VoortgangVenster::Diskette, this);
}

// Takes back the registration made in the constructor; otherwise a pointer to a destroyed window
// would stay registered.
Diskette::~Diskette()
{
    udp::registreerVoortgang(udp::VoortgangVenster::Diskette, nullptr);
}

void Diskette::zetVoortgang(int waarde)
{
    m_balk->setValue(waarde);
}

// Repaints at once, because a reading or a download keeps the event loop waiting and a normal
// update would show the text when the work is already over.
void Diskette::status(const QString &tekst)
{
    m_status->setText(tekst);
    m_status->repaint();
}

// Gives the full path of the highlighted file, or an empty string when there is none. A list can
// have a current item that is not selected, so both are tested. The folder comes from the text
// box, which mapTonen keeps in step with the list.
QString Diskette::gekozenBestand() const
{
    const QListWidgetItem *item = m_file->currentItem();
    if (!item || !item->isSelected())
        return QString();
    return QDir(m_dir->text().trimmed()).filePath(item->text());
}

// Leaves out the heading and rows without an organisation name, even when they are highlighted.
// The numbers are table rows, counted from 1.
QList<int> Diskette::gemarkeerdeRijen() const
{
    QList<int> rijen;
    for (int r : m_duplo->selectedRows())
        if (r >= 1 && !m_grid.textMatrix(r, werkkolom::Organisatie).trimmed().isEmpty())
            rijen << r;
    return rijen;
}

// The folder text is changed and the list emptied before the folder is tested, so for a folder
// that does not exist the user sees its name above an empty list and not the files of the previous
// one.
void Diskette::mapTonen(const QString &map)
{
    m_dir->setText(QDir::toNativeSeparators(map));
    m_file->clear();
    const QDir d(map);
    if (!d.exists())
        return;
    // Race files only: the federation result file and the member, loft-ring
    // and programme files beside them are no file to import here.
    m_file->addItems(racefile::racebestanden(map));
}

void Diskette::kiesMap()
{
    const QString map = dialogs().folder(this, QStringLiteral("Map met UDP-bestanden"), m_dir->text().trimmed());
    if (!map.isEmpty())
        mapTonen(map);
}

// Makes the clicked row the current one in the shared race table, which klasseringBekijken reads
// later. Clicks on the heading or past the last row of that table are ignored.
void Diskette::rijGekozen(int rij)
{
    RaceData &rd = racedata();
    if (rij < 1 || rij >= rd.werk.rows())
        return;
    rd.werk.setCurrent(rij, 0);
    const Globals &g = globals();
    setWindowTitle(g.wedvluchtcode + QStringLiteral(" ") + g.wedvlucht.trimmed() + QStringLiteral(", niveau: ")
                   + rd.organisatie(rij).trimmed());
}

// Merging and automatic reading exclude each other: with both on, merging and overwriting are
// switched off after the message. In the other cases overwriting follows merging, so switching
// merging off also clears an overwrite choice the user had made separately.
void Diskette::samenvoegenGeklikt()
{
    if (m_check5->isChecked() && m_check2->isChecked()) {
        msgbox(QStringLiteral("Samenvoegen werkt niet als automatisch inlezen aanstaat!!!\r\n\r\n"
                              "S.v.p. programma afsluiten en opnieuw opstarten."),
               MsgIcon::Critical, QStringLiteral("UDP-bestanden samenvoegen"));
        m_check1->setChecked(false);
        m_check5->setChecked(false);
        return;
    }
    m_check1->setChecked(m_check5->isChecked());
}

// The position of the checked button picks the entry in soorten, which has the same order as the
// list in the constructor. The fifth button, "Alleen jarige duiven", is index 4 and gives
// AlleenJarige. With nothing checked, all pigeons are meant.
racefile::Leeftijd Diskette::leeftijd() const
{
    using L = racefile::Leeftijd;
    const L soorten[] = {L::AlleDuiven,   L::AlleenVroegeJonge, L::AlleenLateJonge, L::AlleJonge,
                         L::AlleenJarige, L::AlleenOude,        L::OudeEnJarige};
    for (int i = 0; i < m_leeftijden.size(); ++i)
        if (m_leeftijden.at(i)->isChecked())
            return soorten[i];
    return L::AlleDuiven;
}

// Automatic reading takes precedence over the manual choice: with that box checked, the import and
// export buttons are not looked at.
void Diskette::Command1_Click()
{
    // The automatic reading keeps the window responsive: a second press
    // must not start a reading inside the running one.
    if (m_mailbezig)
        return;
    Globals &g = globals();
    // Kept because autoReadUdpMail replaces the global code with the one typed there. It returns
    // from several places, and restoring the code here covers them all.
    const QString code = g.wedvluchtcode;
    // The export uses this trimmed name in the subject of its mail.
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    m_balk->setRange(0, 250);
    m_balk->setValue(0);
    status(QString());
    if (m_check2->isChecked()) {
        // The runs read and filed every mailed file; the chosen file is not
        // read once more after them.
        m_mailbezig = true;
        autoReadUdpMail();
        m_mailbezig = false;
    } else if (m_exporteren->isChecked())
        exporteren();
    else
        importeren();
    m_balk->setValue(0);
    g.wedvluchtcode = code;
}

// Imports the one file chosen in the list. The record count is taken before anything is read, so
// that the status bar can show the stores as they were.
void Diskette::importeren()
{
    SharedObjects &s = shared();
    const int poulen = s.vspoule.recordCount();
    status(QStringLiteral(" %1 poulestaten en  %2 duiven  in het bestand.").arg(poulen).arg(s.duif.recordCount()));
    const QString bestand = gekozenBestand();
    if (bestand.isEmpty()) {
        msgbox(m_wdatei->isChecked() ? QStringLiteral("Er is geen bestand gekozen, uitslag1")
                                     : QStringLiteral("Er is geen bestand gekozen! UDP-importeren"),
               MsgIcon::Exclamation, QStringLiteral("Probleem met station ") + m_dir->text().trimmed().toUpper());
        return;
    }
    if (m_wdatei->isChecked()) {
        // What this import should read is not known: the highlighted
        // organisations are walked as for an import (each sets the race's
        // Ladies flag), and nothing is read.
        for (const int r : gemarkeerdeRijen()) {
            (void)racebestandinvoer(r, bestand);
            status(QStringLiteral(" %1 poulestaten toegevoegd.").arg(s.vspoule.recordCount() - poulen));
        }
        return;
    }
    (void)leesVoorOrganisaties(bestand, QFileInfo(bestand).fileName());
}

// Reads one file for the highlighted organisations in table order and returns the outcome of the
// last reading tried. That is Geweigerd when no row is highlighted, since nothing was read then.
// The name is passed apart from the path, so a mailed file can be read from one place and be known
// by another name.
racefile::LeesUitkomst::Soort Diskette::leesVoorOrganisaties(const QString &bestand, const QString &naam)
{
    SharedObjects &s = shared();
    // Baseline for the messages below: with 120 records now and 150 after the second organisation,
    // the status says 30, the total for this file so far and not for the last organisation alone.
    const int poulen = s.vspoule.recordCount();
    racefile::LeesKoppeling k = racebestandkoppeling(this);
    // These callbacks let the reader report to this window without knowing it. They hold this, so
    // k must not outlive the window; it is local and ends with the method.
    k.status = [this](const QString &t) { status(t); };
    k.voortgang = [this](int w) { m_balk->setValue(w); };
    k.toonLog = [this](const QString &pad) { (void)tekstviewer::tonen(this, pad, kImportTitel); };

    // The list is taken once, so the positions passed to leespositie keep to the same total
    // throughout the series.
    const QList<int> rijen = gemarkeerdeRijen();
    // The overwrite choice travels in m_lijsten, and the checkbox is set from it again after every
    // reading. A change made during one organisation therefore holds for the next and is visible
    // in the window.
    m_lijsten.overschrijven = m_check1->isChecked();
    racefile::LeesUitkomst::Soort soort = racefile::LeesUitkomst::Geweigerd;
    for (int i = 0; i < rijen.size(); ++i) {
        const int r = rijen.at(i);
        racefile::LeesInvoer in = racebestandinvoer(r, bestand);
        in.bestandsnaam = naam;
        // Tells the reader where it is in the series: with three highlighted rows the calls get 1
        // of 3, 2 of 3 and 3 of 3.
        in.modus = leespositie(i + 1, int(rijen.size()));
        in.automatisch = m_check2->isChecked();
        in.aantalgezet = m_check3->isChecked();
        in.samenvoegen = m_check5->isChecked();
        in.inleesvereniging = m_text1->text().trimmed();
        const racefile::LeesUitkomst u = racefile::udpinlezen({s.vspoule, s.duif, s.klok, s.lid, s.hok}, in, m_lijsten, k);
        m_check1->setChecked(m_lijsten.overschrijven);
        // A file not read keeps the reader's word for it in the status bar;
        // a "Nee" says that nothing of this file was read.
        const int erbij = s.vspoule.recordCount() - poulen;
        if (u.soort == racefile::LeesUitkomst::Gelezen)
            status(QStringLiteral(" %1 poulestaten toegevoegd.").arg(erbij));
        else if (u.soort == racefile::LeesUitkomst::Afgebroken)
            status(erbij > 0 ? QStringLiteral(" %1 poulestaten toegevoegd; daarna is het inlezen gestopt (\"Nee\").")
                                   .arg(erbij)
                             : QStringLiteral("Het inlezen is gestopt (\"Nee\"): er is niets ingelezen."));
        // Once true it stays true, also when a later reading fails. reject() uses it to decide
        // between a restart and a plain end.
        m_ingelezen = m_ingelezen || u.gelukt();
        // Stored before the tests that may leave the loop, so the caller gets the outcome that
        // ended the series.
        soort = u.soort;
        // A No ends the series; so does a file that is refused or could not
        // be stored: the next organisation would meet the same.
        if (!u.gelukt() || !lostijdOvernemen(u))
            break;
    }
    return soort;
}

// Prepares the race's folder as soon as the box is checked. The code becomes a folder name, so one
// that does not qualify as part of a file name creates nothing; autoReadUdpMail tests it again
// when the run starts.
void Diskette::automatischAangevinkt(bool aan)
{
    if (!aan)
        return;
    m_check4->setChecked(false);
    const QString code = globals().wedvluchtcode.trimmed();
    // A folder that could not be made is named by the first write into it.
    if (paths::isSafeFileNamePart(code))
        (void)QDir().mkpath(paths::join(transmitmap(), code));
}

// Ends the automatic reading by restarting the program. The stop flag makes a running mail loop
// finish, and m_gesloten keeps reject() from going through its closing steps as well.
void Diskette::stoppenAangevinkt(bool aan)
{
    if (!aan)
        return;
    m_check2->setChecked(false);
    m_stopinlezen = true;
    m_gesloten = true;
    globals().taakgesloten = -1;
    herstart();
}

// Repeats a mail round and a pause until the user stops or the mailbox can't be reached. Each
// fetched file goes through leesVoorOrganisaties. The race code is asked for first, because it
// names both the race folder and the files to look for.
void Diskette::autoReadUdpMail()
{
    Globals &g = globals();
    QString code = g.wedvluchtcode;
    if (!dialogs().input(this, QStringLiteral("Enter de vluchtcode van deze wedvlucht. b.v. A25 (Max. 3 posities)"),
                         QStringLiteral(" Vluchtcode wedvlucht invoeren "), code))
        return;
    code = code.trimmed();
    // Global from here on, so that the reading works for the typed race. Command1_Click puts the
    // earlier code back after this method returns.
    g.wedvluchtcode = code;
    // The code names the race's folder.
    if (code.size() != 3 || !paths::isSafeFileNamePart(code))
        return;
    // An earlier stop leaves the flag true, and without this reset the loop below would not run at
    // all.
    m_stopinlezen = false;
    m_command1->setText(QStringLiteral("Start im/exporteren"));

    racefile::MailInleesInvoer in;
    in.wedvluchtcode = code;
    in.racemap = paths::join(transmitmap(), code);
    in.tijdelijkeMap = paths::join(g.programmapad, QStringLiteral("udptemp"));
    // The temporary folder is prepared only when the race folder exists; a failure of either one
    // ends the run before any mail is fetched.
    if (!QDir().mkpath(in.racemap) || !racefile::tijdelijkeMapVoorbereiden(in.tijdelijkeMap)) {
        msgbox(QStringLiteral("De mappen ") + QDir::toNativeSeparators(in.racemap) + QStringLiteral(" en ")
                   + QDir::toNativeSeparators(in.tijdelijkeMap) + QStringLiteral(" konden niet worden gemaakt."),
               MsgIcon::Critical, kMailTitel);
        return;
    }
    mapTonen(in.racemap);
    QString postbusfout;
    const mailbox::Server server = racefile::mailboxUitInstellingen(&postbusfout);
    if (server.host.isEmpty()) {
        msgbox(QStringLiteral("De postbus kon niet worden gelezen: ") + postbusfout
                   + QStringLiteral("\r\n\r\nEr worden geen e-mails gelezen."),
               MsgIcon::Critical, kMailTitel);
        return;
    }

    // Stands outside the loop, so what one round records in it is still there in the next.
    racefile::MailInleesGeheugen geheugen;
    const QString meldingenlog = QDir(in.racemap).filePath(QStringLiteral("Mail-meldingen.log"));
    while (!m_stopinlezen) {
        // The address book and the members may change between runs.
        Grid adresboek;
        GridFile::load(adresboek, paths::existingNoCase(paths::join(g.programmapad, QStringLiteral("email-adressen.grd"))),
                       GridSave::WithLayout);
        in.afzenders = racefile::toegestaneAfzenders(adresboek, shared().lid);
        status(QStringLiteral("E-mails ophalen..."));
        // Counted anew in each round: the status shows the records added by this round's files
        // together, not since the window opened.
        const int poulen = shared().vspoule.recordCount();
        // For each file the callback reads it and hands the outcome back to the mail round. Its
        // own status text replaces the one set by leesVoorOrganisaties, also after a reading that
        // failed.
        const racefile::MailrondeUitkomst u
            = racefile::mailronde(server, in, geheugen, [&](const QString &pad, const QString &naam) {
                  const racefile::LeesUitkomst::Soort soort = leesVoorOrganisaties(pad, naam);
                  status(QStringLiteral(" %1 poulestaten ingelezen.").arg(shared().vspoule.recordCount() - poulen));
                  return soort;
              });
        if (!u.verbonden) {
            status(QString());
            msgbox(QStringLiteral("De postbus kon niet worden gelezen; het automatisch inlezen is gestopt.\r\n\r\n")
                       + u.fout,
                   MsgIcon::Critical, kMailTitel);
            break;
        }
        // The messages of a round are appended under one shared time, so lines of the same round
        // can be recognised. The file is opened again each round and not held open during the
        // pause.
        if (!u.meldingen.isEmpty()) {
            QFile log(meldingenlog);
            if (log.open(QIODevice::Append | QIODevice::Text)) {
                const QString tijd = Clock::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss "));
                for (const QString &m : u.meldingen)
                    log.write((tijd + m + QLatin1Char('\n')).toUtf8());
            }
        }
        mapTonen(in.racemap);
        if (!mailpauze(in.racemap, code, int(u.meldingen.size())))
            break;
    }
    // The pause leaves the bar at 0 to 100, so the resting range is put back whichever way the
    // loop ended.
    m_balk->setRange(0, 250);
    m_balk->setValue(0);
}

// Waits for the next mail round while the window stays usable. Returns true when the time has run
// out and false when the user asked to stop.
bool Diskette::mailpauze(const QString &racemap, const QString &code, int meldingen)
{
    m_balk->setRange(0, 100);
    m_balk->setValue(0);
    // Counted once before the wait, because no files are read during the pause and the numbers in
    // the text stay the same.
    const QPair<int, int> aantal = racefile::telRacebestanden(racemap, code);
    const QString achter = meldingen > 0 ? QStringLiteral("     %1 e-mail(s) niet ingelezen: zie Mail-meldingen.log")
                                               .arg(meldingen)
                                         : QString();
    // Elapsed time from the monotonic clock: a change of the computer's
    // clock does not stretch or cut the pause.
    QElapsedTimer klok;
    klok.start();
    for (;;) {
        const int verstreken = int(klok.elapsed() / 1000);
        if (verstreken >= m_mailpauze)
            break;
        // The bar falls by one per second from 100 and stays at 0 after that, whatever the length
        // of the pause. With a pause of 120 seconds, after 30 seconds the bar stands at 70 while
        // the text says 90 seconds to go.
        m_balk->setValue(qBound(0, 100 - verstreken, 100));
        m_status->setText(QStringLiteral("Volgende e-mail sessie start over: %1 seconden.                     "
                                         "%2 D-bestanden ingelezen  /  %3 W-bestanden ingelezen.")
                              .arg(m_mailpauze - verstreken)
                              .arg(aantal.first)
                              .arg(aantal.second)
                          + achter);
        if (m_check4->isChecked())
            m_stopinlezen = true;
        if (m_stopinlezen)
            return false;
        // Here clicks on the window are handled, including closing it and the stop box; both set
        // m_stopinlezen, which the next turn sees. The short sleep after it keeps the loop from
        // using the processor without pause.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    m_status->clear();
    QThread::msleep(10);
    m_balk->setValue(0);
    // Tested once more, because a stop can arrive in the last events handled before the time ran
    // out.
    return !m_stopinlezen;
}

// Writes the export file for the current organisation row, optionally zips it, and opens the mail
// window when a single age class was chosen.
void Diskette::exporteren()
{
    Globals &g = globals();
    // Without a current row in the view, r is 0 and the shared table keeps the row it had. The
    // highlighted rows play no part here: one row decides.
    if (const int r = m_duplo->currentIndex().isValid() ? m_grid.row() : 0; r >= 1)
        racedata().werk.setCurrent(r, 0);
    UdpExportKeuze keuze;
    keuze.map = m_dir->text().trimmed();
    if (keuze.map.isEmpty())
        keuze.map = transmitmap();
    keuze.leeftijd = leeftijd();
    // False only when the setting for exporting all levels is on and all pigeons are chosen.
    // Choosing an age class makes it a selection whatever the setting says.
    keuze.selectie = !g.alleniveausexporteren || keuze.leeftijd != racefile::Leeftijd::AlleDuiven;
    keuze.avg = m_check6->isChecked();
    // mkpath also succeeds when the folder is already there, so the message appears only when it
    // can't be made.
    if (!QDir().mkpath(keuze.map)) {
        msgbox(QStringLiteral("De map ") + QDir::toNativeSeparators(keuze.map) + QStringLiteral(" kon niet worden gemaakt."),
               MsgIcon::Critical, QStringLiteral("UDP-bestand maken"));
        return;
    }
    const racefile::Uitkomst u = udpbestandmaken(this, keuze, m_balk, [this](const QString &t) { status(t); });
    if (!u.gelukt())
        return;
    // The archive gets the name of the export file with its last extension replaced, in the same
    // folder: A25.UDP gives A25.ZIP. When zipping fails the user is told, but the export file
    // remains and the steps below still run.
    if (g.udpzippen == 1) {
        const QString zip = QFileInfo(u.pad).path() + QLatin1Char('/') + QFileInfo(u.pad).completeBaseName()
                            + QStringLiteral(".ZIP");
        const archief::Resultaat z = archief::zipBestand(u.pad, zip);
        if (!z.gelukt)
            msgbox(QStringLiteral("Het ZIP-bestand ") + QDir::toNativeSeparators(zip)
                       + QStringLiteral(" kon niet worden gemaakt: ") + z.fout,
                   MsgIcon::Critical, QStringLiteral("UDP-bestand maken"));
    }
    mapTonen(m_dir->text().trimmed());
    // A file of one age class goes out by mail at once.
    if (keuze.leeftijd != racefile::Leeftijd::AlleDuiven)
        openUdpmail(this, u.pad, QStringLiteral("UDP bestand van wedvlucht: ") + g.wedvluchtnaam, QString());
}

// The running classification of the current organisation row, as read so far.
// The classification window may move to another race; the race code is put
// back when it closes.
void Diskette::klasseringBekijken()
{
    Globals &g = globals();
    // Saved in the globals and put back at the end, because the classification window may change
    // the current code.
    g.bewaardecode = g.wedvluchtcode;
    const RaceData &rd = racedata();
    Klasseringaanroep a;
    a.org = rd.org();
    a.organisatie = rd.organisatie();
    a.aanroeper = QStringLiteral("udp-bestand");
    // The callback is handed to another window and may be kept there. A QPointer becomes null when
    // the bar is deleted, so a late call does nothing instead of writing to a destroyed widget.
    QPointer<QProgressBar> balk = m_balk;
    a.voortgang = [balk](int maximum, int waarde) {
        if (balk) {
            balk->setRange(0, maximum);
            balk->setValue(waarde);
        }
    };
    if (!klasseringTonen(this, a))
        msgbox(QStringLiteral("De klassering is in deze versie niet beschikbaar."), MsgIcon::Exclamation,
               QStringLiteral("Bekijk klassering"));
    m_balk->setValue(0);
    g.wedvluchtcode = g.bewaardecode;
}

// Fetches one file from the web service into the race's folder; it reads nothing into the stores.
// The user chooses the file in the refreshed list and starts the import for that. Three questions
// come first, and cancelling one or giving an invalid answer ends the method before any request is
// made.
void Diskette::Command6_Click()
{
    Globals &g = globals();
    QString type = QStringLiteral("D");
    if (!dialogs().input(this,
                         QStringLiteral("Enter welk UDP-bestand inlezen?\r\n\r\nD (Na inkorven van de duiven.)\r\n\r\nof"
                                        "\r\n\r\nW (Na lichten/inlezen van de klokken.)"),
                         QStringLiteral("Welk UDP-bestand inlezen D of W?"), type))
        return;
    if (!webexport::geldigBestandtype(type)) {
        msgbox(QStringLiteral("Onjuiste code, moet D (na inkorven) of W( na lichten) zijn!!"), MsgIcon::Critical);
        return;
    }
    QString npo;
    if (!dialogs().input(this, QStringLiteral("Enter NPO-nummer van het in te lezen inkorflokaal (b.v. 2563)"),
                         QStringLiteral("NPO-nummer inkorflokaal invoeren"), npo))
        return;
    webexport::Verzoek v;
    v.bestandtype = type;
    // The answer is converted, and an empty result stands for an invalid number. The race code
    // below is handled in the same way.
    v.npo = webexport::basketingcentrum(npo);
    if (v.npo.isEmpty()) {
        msgbox(QStringLiteral("Onjuist NPO-nummer inkorflokaal!!"), MsgIcon::Critical);
        return;
    }
    QString code = g.wedvluchtcode;
    if (!dialogs().input(this, QStringLiteral("Enter de wedvluchtcode b.v. A24"), QStringLiteral("wedvluchtcode invoeren."),
                         code))
        return;
    // The code names the race's folder and goes into the request.
    v.code = webexport::wedvluchtcode(code);
    if (v.code.isEmpty()) {
        msgbox(QStringLiteral("Onjuiste wedvluchtcode: ") + code.trimmed(), MsgIcon::Critical);
        return;
    }
    // Set only after the three answers have been accepted. It is not put back afterwards, so the
    // race of the fetched file stays the current one.
    g.wedvluchtcode = v.code;
    const QString racemap = paths::join(transmitmap(), v.code);
    (void)QDir().mkpath(racemap);   // as above: the write into it names a failure

    // Installed only when no source is present yet, so one that was set elsewhere keeps its place.
    // The keyring is read when the token is asked for, not here.
    if (!webexport::heeftTokenBron())
        exchange::koppelingen().webexporttoken = [] { return keyring::read(QStringLiteral("webexport-apptoken")); };
    status(QStringLiteral("UDP-bestand ophalen..."));
    // Qt keeps override cursors on a stack, so each set needs its restore. It is restored before
    // the message boxes below, which would otherwise show the waiting cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const webexport::Uitkomst u = webexport::ophalen(v, racemap);
    QApplication::restoreOverrideCursor();
    // Also done after a failure. It makes the race folder the chosen one, so the next import looks
    // there.
    mapTonen(racemap);
    if (!u.gelukt) {
        status(QString());
        msgbox(QStringLiteral("Udp-bestand inlezen mislukt!! err-code= ") + u.fout, MsgIcon::Critical);
        return;
    }
    status(QStringLiteral("UDP-bestand ") + QFileInfo(u.pad).fileName() + QStringLiteral(" opgehaald."));
}

void Diskette::bekijken()
{
    const QString bestand = gekozenBestand();
    if (bestand.isEmpty())
        return;
    (void)tekstviewer::tonen(this, bestand, QStringLiteral("UDP-bestandsviewer"));
}

// Shows the outline in a modal window that uses this window's progress bar, and afterwards
// restores the bar and the race code.
void Diskette::outline()
{
    Globals &g = globals();
    g.bewaardecode = g.wedvluchtcode;
    m_balk->setRange(0, 200);
    m_balk->setValue(0);
    {
        // The inner block destroys the window before the bar is reset, so nothing it does while
        // closing can disturb the values set below.
        OutlineVenster venster(QStringLiteral("inlezen"), m_balk, this);
        venster.exec();
    }
    m_balk->setRange(0, 250);
    m_balk->setValue(0);
    g.wedvluchtcode = g.bewaardecode;
}

void Diskette::reject()
{
    // Closing the window ends the task: the race stores are closed and,
    // when a file was read, the program starts afresh, so that every part
    // sees the data read. With nothing read there is nothing to see afresh:
    // the task ends as the other task windows end theirs.
    m_stopinlezen = true;
    // The closing steps run once at most. The stop button and the stop box set this flag
    // beforehand, and then only the base class has work to do.
    if (!m_gesloten) {
        m_gesloten = true;
        Globals &g = globals();
        wedvluchtbestandenSluiten();
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
        // A value other than 0 means that the end of the task was already dealt with, so there is
        // neither a message nor a restart. The value -1 is set before herstart(), so code that
        // runs during the restart already sees the task as closed.
        if (g.taakgesloten == 0) {
            // Said under this window's own name.
            msgbox(m_ingelezen ? QStringLiteral("Gegevens zijn gewijzigd. QOR2015 wordt opnieuw gestart!")
                               : QStringLiteral("Er is niets ingelezen of gewijzigd."),
                   MsgIcon::Information, windowTitle());
            g.taakgesloten = -1;
            if (m_ingelezen)
                herstart();
        }
        g.taakgesloten = -1;
    }
    QorDialog::reject();
}

// Must be called once before task 4 is opened. The window lives on the stack and exec() waits
// until it closes, so its destructor has removed the progress registration by the time the task
// returns.
void registreerDiskette()
{
    taakvenster::registreer(4, [](const Taakvoorbereiding &v, QWidget *parent) {
        Diskette venster(v, parent);
        venster.exec();
    });
}

} // namespace qor
