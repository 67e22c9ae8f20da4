/*
 * Keeps the table of reported pigeons for one race: reports arrive from a mailbox in repeated
 * cycles or are entered by hand, are ranked and saved, and go out again as list files that can be
 * uploaded. Three grids carry the state: the reports, the members to choose from, and a third that
 * the full list reads beside the reports. inlezen() starts the first cycle, ronde() does the work
 * and starts the timer for the next, and stoppen() ends the chain by clearing m_leest. Confirmed
 * edits by hand are saved at once. The closing routes meet in afsluiten(), which stops the cycles
 * and saves one last time.
 */
#include "exchange/koppelingen.h"
#include "exchange/windows/meldpost.h"
#include "exchange/windows/meldpostlijst.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/uitslagkoppen.h"
#include "core/windows/emailmelding.h"
#include "core/windows/knop.h"
#include "exchange/meldlijsten.h"
#include "exchange/meldpost.h"
#include "exchange/meldregel.h"
#include "exchange/udpmailinlezen.h"
#include "platform/clock.h"
#include "platform/gridfile.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridkeys.h"
#include "platform/windows/gridview.h"
#include "platform/windows/keyring.h"
#include "platform/windows/tijdtoetsen.h"
#include "race_setup/racedata.h"
#include "race_setup/suntimes.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>

#include <array>

namespace qor {

namespace {

using namespace meldpost;

constexpr int kMeldposttaak = 12;
// One button carries both captions in turn: it starts the reading when idle and stops it while
// m_leest is set.
const QString kStartTekst = QStringLiteral("Beveiligde E-mails inlezen");
const QString kStopTekst = QStringLiteral("Klaar/OK = inlezen stoppen");
// Stands in the status box while no Sector setting is stored. It is filled in before the box is
// connected, so it is not written as a setting itself.
const QString kDesignStatus = QStringLiteral("Melden naar Zezaridov");

// Handed to the table functions and to meldronde() as a callback, so that they can report a
// refusal without opening message boxes themselves.
void toon(const QString &tekst, const QString &titel, bool kritiek)
{
    msgbox(tekst, kritiek ? MsgIcon::Critical : MsgIcon::None, titel);
}

QLabel *label(QWidget *ouder, const QString &tekst, const QRect &plek)
{
    auto *l = new QLabel(tekst, ouder);
    l->setGeometry(plek);
    return l;
}

QLineEdit *vak(QWidget *ouder, const char *naam, const QRect &plek)
{
    auto *v = new QLineEdit(ouder);
    v->setObjectName(QString::fromLatin1(naam));
    v->setGeometry(plek);
    return v;
}

// The race's data the lists print.
meldlijst::Gegevens lijstgegevens(int tonen)
{
    const Globals &g = globals();
    const RaceData &rd = racedata();
    meldlijst::Gegevens l;
    l.organisatie = rd.organisatie().trimmed();
    l.wedvlucht = g.wedvlucht.trimmed();
    l.losdatum = g.losdatum;
    // The first row from 1 on whose column 3 begins with the race name, in any letter case,
    // supplies noord and oost. An empty name is excluded, because every text begins with an empty
    // string and row 1 would then match. Without a match both keep their initial values.
    const Grid &programma = shared().flexprog;
    for (int r = 1; r < programma.rows(); ++r)
        if (!l.wedvlucht.isEmpty()
            && programma.textMatrix(r, 3).trimmed().startsWith(l.wedvlucht, Qt::CaseInsensitive)) {
            l.noord = programma.textMatrix(r, 4);
            l.oost = programma.textMatrix(r, 5);
            break;
        }
    l.nu = Clock::currentDateTime();
    const QDate dag = g.losdatum.date();
    const Regelfamilie familie = regelfamilie();
    // The seconds count from midnight of the day they are asked for: 79200 puts ntStart at 22:00
    // on the day of losdatum. ntEinde uses the next day's own value, so the span runs past
    // midnight.
    l.ntStart = QDateTime(dag, QTime(0, 0)).addSecs(zonsopondergangSeconden(dag, 1, familie));
    l.ntEinde = QDateTime(dag.addDays(1), QTime(0, 0)).addSecs(zonsopondergangSeconden(dag.addDays(1), 0, familie));
    l.welkeSnelheid = g.Welke_snelheid;
    l.basisafstand = g.basisafstand;
    // The row number is used as an array index. Outside 1 to MaxOrganisaties the lookup is skipped
    // and prijzen1op keeps its initial value.
    const int rij = rd.organisatierij();
    if (rij >= 1 && rij <= MaxOrganisaties)
        l.prijzen1op = rd.pooltabel[size_t(rij)].prijzen1op;
    l.n = tonen;
    // Runs when a list asks for a name, not here. A closed store, a blank station and an unknown
    // station all give an empty string. Each lookup sets the index itself, because the store is
    // shared, and it moves that store's current record.
    l.plaatsnaam = [](const QString &station) {
        RecordStore &ver = shared().ver;
        if (!ver.isOpen() || station.trimmed().isEmpty())
            return QString();
        ver.setIndex(QStringLiteral("Vernr"));
        ver.moveFirst();
        return ver.seek(station.trimmed()) == 0 ? ver.text(QStringLiteral("Plaatsnaam")).trimmed() : QString();
    };
    return l;
}

} // namespace

// The order matters: first the widgets, then the tables and settings, and the signals last.
// Connected earlier, filling the boxes would write the settings straight back to the ini file.
Meldpost::Meldpost(QWidget *parent, const QString &bestand) : QorDialog(QStringLiteral("Meldpost"), parent)
{
    const Globals &g = globals();
    setWindowTitle(g.wedvluchtnaam + QStringLiteral(" [ MELDPOST ]"));
    m_org = racedata().org();
    // A file given by the caller wins over the one derived from organisation and race. Loading and
    // saving both use this path for as long as the window lives.
    m_bestand = bestand.isEmpty() ? meldpost::tabelbestand(m_org, g.wedvlucht) : bestand;

    m_tabelview = new GridView(this);
    m_tabelview->setObjectName(QStringLiteral("VSmeldpost"));
    m_tabelview->setGeometry(QRect(8, 8, 1000, 420));
    m_ledenview = new GridView(this);
    m_ledenview->setObjectName(QStringLiteral("Flexlid"));
    m_ledenview->setGeometry(QRect(8, 436, 640, 220));
    m_ledenview->setRowSelection(true);
    m_gezetview = new GridView(this);
    m_gezetview->setObjectName(QStringLiteral("VSgezet"));
    m_gezetview->setGeometry(QRect(656, 436, 220, 220));

    auto *c6 = knop(this, "Command6", kStartTekst, QRect(1016, 8, 200, 40));
    c6->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    m_inlezen = c6;
    auto *c1 = knop(this, "Command1", QStringLiteral("Duif Toevoegen"), QRect(1016, 56, 200, 32));
    auto *c4 = knop(this, "Command4", QStringLiteral("Duif verwijderen"), QRect(1016, 96, 200, 32));
    auto *c3 = knop(this, "Command3", QStringLiteral("Sorteren"), QRect(1016, 136, 200, 32));
    auto *c5 = knop(this, "Command5", QStringLiteral("E-Mail  versturen"), QRect(1016, 176, 200, 32));
    auto *c2 = knop(this, "Command2", QStringLiteral("Klaar / OK"), QRect(1016, 216, 200, 32));

    m_zezaridov = new QCheckBox(QStringLiteral("Melden naar Zezaridov"), this);
    m_zezaridov->setObjectName(QStringLiteral("Check1"));
    m_zezaridov->setGeometry(QRect(1016, 260, 200, 24));
    m_zezaridov->setChecked(true);

    label(this, QStringLiteral("Aantal prijzen op meldlijst:"), QRect(884, 436, 180, 22));
    m_tonen = vak(this, "Text1", QRect(1064, 436, 60, 22));
    label(this, QStringLiteral("Te laat gemeld na:"), QRect(884, 466, 140, 22));
    m_telaat = vak(this, "Text3", QRect(1024, 466, 40, 22));
    label(this, QStringLiteral("minuten"), QRect(1070, 466, 60, 22));
    auto *frame = new QGroupBox(QStringLiteral(" [ Overige instellingen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(QRect(884, 496, 332, 60));
    m_status = vak(frame, "Text2", QRect(8, 24, 316, 24));
    m_status->setText(kDesignStatus);

    m_meldingen = new QLabel(this);
    m_meldingen->setObjectName(QStringLiteral("Meldingen"));
    m_meldingen->setGeometry(QRect(884, 564, 332, 60));
    m_meldingen->setWordWrap(true);
    m_meldingen->installEventFilter(this);
    m_balk = new QProgressBar(this);
    m_balk->setObjectName(QStringLiteral("ProgressBar1"));
    m_balk->setGeometry(QRect(8, 664, 1208, 16));
    m_balk->setRange(0, 60);
    m_balk->setValue(0);

    // The editor is a child of the table's viewport, so the cell rectangle from visualRect() fits
    // it without conversion.
    m_overlay = new QDateTimeEdit(m_tabelview->viewport());
    m_overlay->setObjectName(QStringLiteral("DTPick"));
    m_overlay->setDisplayFormat(QStringLiteral("dd-MM-yy  HH:mm:ss"));
    m_overlay->hide();
    m_overlay->installEventFilter(this);
    tijdtoetsenKoppelen(m_overlay);

    // Load: the tables laid out, the saved reports, the settings, the members.
    uitslagkoppen({m_tabel, m_leden, m_gezet}, m_org, shared().vspoule, shared().lid, g.Welke_snelheid);
    // A race opened for the first time has no file yet and keeps the empty table with its
    // headings.
    if (QFile::exists(m_bestand))
        GridFile::load(m_tabel, m_bestand, GridSave::DataOnly);
    const Instellingen s = leesInstellingen();
    m_tonen->setText(s.tonen);
    m_telaat->setText(s.teLaat);
    // A value the window read otherwise than the file holds it is written
    // on closing; a missing one stays missing (it reads as the default).
    const QString telaat = leesini(inipad(), QStringLiteral("Melden"), QStringLiteral("Te laat gemeld"));
    m_telaatBijOpenen = telaat.isEmpty() ? s.teLaat : telaat;
    m_telaatMinuten = teLaatMinuten(s.teLaat);
    if (!s.sector.isEmpty())
        m_status->setText(s.sector);
    if (m_leden.rows() <= 1)
        ledenlijstLaden();
    // Column 1 holds the member number: rijGeklikt() searches it and lidKiezen() copies it into a
    // report.
    m_leden.sort(1, SortOrder::Ascending);
    m_tabelview->setGrid(&m_tabel);
    m_ledenview->setGrid(&m_leden);
    m_gezetview->setGrid(&m_gezet);
    m_tabel.setEditable(true);
    m_leden.setEditable(false);   // a list to choose from
    m_gezet.setEditable(false);

    connect(c6, &QPushButton::clicked, this, &Meldpost::inlezen);
    connect(c1, &QPushButton::clicked, this, &Meldpost::toevoegen);
    connect(c4, &QPushButton::clicked, this, &Meldpost::verwijderen);
    connect(c3, &QPushButton::clicked, this, &Meldpost::sorteerknop);
    connect(c2, &QPushButton::clicked, this, &Meldpost::klaar);
    connect(c5, &QPushButton::clicked, this, [this] {
        // A list written and handed to the mail window is a success: what
        // the status line said of an earlier failure no longer holds.
        if (meldpostlijstVersturen(this, m_tabel, m_gezet, int(values::ValInt(m_tonen->text())),
                                   racedata().organisatie()))
            meldingenTonen({});
    });
    // Stored on every change of the text, so closing the window has nothing left to write for this
    // box.
    connect(m_tonen, &QLineEdit::textChanged, this, [](const QString &t) {
        if (!schrijfInstelling(QStringLiteral("Tonen"), t))
            msgbox(QStringLiteral("De instelling \"Tonen\" kon niet worden bewaard."), MsgIcon::Critical);
    });
    // ronde() fills this box as well. That change is stored like typed text, so the last status
    // returns at the next opening.
    connect(m_status, &QLineEdit::textChanged, this, [](const QString &t) {
        if (!schrijfInstelling(QStringLiteral("Sector"), t))
            msgbox(QStringLiteral("De instelling \"Sector\" kon niet worden bewaard."), MsgIcon::Critical);
    });
    // The minutes follow each keystroke, so the next cycle uses them even before the setting
    // itself is stored.
    connect(m_telaat, &QLineEdit::textChanged, this, [this](const QString &t) { m_telaatMinuten = teLaatMinuten(t); });
    // Kept once confirmed (Enter or leaving the box), and again on closing.
    connect(m_telaat, &QLineEdit::editingFinished, this, [this] {
        if (!schrijfInstelling(QStringLiteral("Te laat gemeld"), m_telaat->text()))
            msgbox(QStringLiteral("De instelling \"Te laat gemeld\" kon niet worden bewaard."), MsgIcon::Critical);
    });
    m_tabelview->setWeigeringTerugzetten(true);
    connect(m_tabelview, &GridView::cellEdited, this, &Meldpost::bewerkt);
    connect(m_tabelview, &GridView::rowClicked, this, [this](int rij, int) { rijGeklikt(rij); });
    connect(&m_tabel, &Grid::currentChanged, this, &Meldpost::huidigeCel);
    connect(m_ledenview, &GridView::rowDoubleClicked, this, [this](int, int) { lidKiezen(); });
    toetsenKoppelen(m_ledenview, {{Qt::Key_Return, [this] { lidKiezen(); }}, {Qt::Key_Enter, [this] { lidKiezen(); }}});
    // While the editor is open, each change goes straight into the cell. The tests ignore changes
    // made while it is hidden or when its row no longer exists. Checking and saving wait for
    // overlayKlaar().
    connect(m_overlay, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &t) {
        if (m_overlay->isVisible() && m_overlayRij >= kEersteRij && m_overlayRij < m_tabel.rows())
            m_tabel.setTextMatrix(m_overlayRij, Constatage, momenttekst(t));
    });
    // Single shot, because ronde() starts it again when it has finished. The wait thus counts from
    // the end of a cycle, and a slow cycle is not overtaken by the next.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Meldpost::ronde);
    m_wachttimer.setInterval(1000);
    connect(&m_wachttimer, &QTimer::timeout, this, &Meldpost::wachtstap);
    posities_bewaren();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Meldpost::~Meldpost() = default;

void Meldpost::ledenlijstLaden()
{
    const QString pad = paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("leden.grd")));
    if (!QFile::exists(pad))
        return;
    Grid ledengrd;
    if (!GridFile::load(ledengrd, pad, GridSave::WithLayout))
        return;
    // Row 0 with the headings remains even when the file has no rows; the copy below starts at row
    // 1 and leaves it alone.
    m_leden.setRows(std::max(1, ledengrd.rows()));
    // One width for each of the eleven columns copied. The loops use the same number, so the two
    // must change together.
    const std::array<int, 11> breedte{2500, 1000, 1900, 2000, 900, 2000, 1200, 900, 900, 900, 900};
    for (int r = 1; r < ledengrd.rows(); ++r)
        for (int c = 0; c < 11; ++c)
            m_leden.setTextMatrix(r, c, ledengrd.textMatrix(r, c));
    for (int c = 0; c < 11; ++c)
        m_leden.setColWidth(c, breedte[size_t(c)]);
    for (int c : {0, 7, 8})
        m_leden.setColHidden(c, true);
}

void Meldpost::bewerkt(int rij, int kolom)
{
    // A refused entry is put back by the table and never stored.
    if (!naBewerken(m_tabel, rij, kolom, toon)) {
        m_tabelview->weigeren();
        return;
    }
    tabelBewaren();
}

void Meldpost::tabelBewaren()
{
    // A report typed by hand is on disk as it is confirmed, not only at the
    // next mailbox cycle or when the window closes: a stop loses none.
    if (!opslaan())
        msgbox(QStringLiteral("De meldpost kon niet worden bewaard in ") + QDir::toNativeSeparators(m_bestand),
               MsgIcon::Critical, QStringLiteral("Meldpost"));
}

// Brings the member of the clicked report into view in the member list. A result below 1 is no
// member row, and the list then stays where it was.
void Meldpost::rijGeklikt(int rij)
{
    const int r = m_leden.findRow(m_tabel.textMatrix(rij, Lidnr).trimmed(), 1);
    if (r < 1)
        return;
    m_leden.setCurrent(r, 1);
    m_ledenview->scrollTo(m_ledenview->indexOf(r, 1), QAbstractItemView::PositionAtTop);
}

// The old row count is the index of the new row: with rows 0 to 4 there are 5, and the new row is
// 5. The empty row is not saved here; that waits for a confirmed entry.
void Meldpost::toevoegen()
{
    const int r = m_tabel.rows();
    m_tabel.setRows(r + 1);
    m_tabelview->setFocus();
    m_tabel.setCurrent(r, Lidnr);
    m_tabelview->scrollTo(m_tabelview->indexOf(r, Lidnr));
}

void Meldpost::verwijderen()
{
    const int r = m_tabel.row();
    // Rows before kEersteRij are not reports and cannot be removed, nor can a position outside the
    // table.
    if (r < kEersteRij || r >= m_tabel.rows())
        return;
    // The editor goes first, or it would be left standing over the row that moves up.
    m_overlay->hide();
    m_tabel.removeItem(r);
    // The rows below have moved up, so they are numbered again before the table is saved.
    nummeren(m_tabel);
    tabelBewaren();
}

void Meldpost::sorteerknop()
{
    sorteren(m_tabel);
    tabelBewaren();
}

void Meldpost::lidKiezen()
{
    const int lid = m_leden.row();
    if (lid < 1 || lid >= m_leden.rows())
        return;
    const int laatste = m_tabel.rows() - 1;
    // A last row without a member number is reused, so a row just added by toevoegen() is filled
    // instead of being left as a gap. If the last row has a number, or there are no report rows, a
    // row is appended.
    if (laatste < kEersteRij || !m_tabel.textMatrix(laatste, Lidnr).trimmed().isEmpty())
        m_tabel.setRows(m_tabel.rows() + 1);
    const int r = m_tabel.rows() - 1;
    m_tabel.setTextMatrix(r, Lidnr, m_leden.textMatrix(lid, 1));
    m_tabelview->scrollTo(m_tabelview->indexOf(r, Constatage), QAbstractItemView::PositionAtTop);
    (void)lidregel(m_tabel, r, toon);
    // After the click or key that chose the member is done with the focus.
    QTimer::singleShot(0, this, [this, r] {
        // The event loop has run since the row was filled, so it may have been removed in the
        // meantime.
        if (r >= m_tabel.rows())
            return;
        m_tabel.setCurrent(r, Constatage);
        // The editor may already be open by way of huidigeCel(); it is opened here when it is not.
        if (!m_overlay->isVisible())
            overlayTonen(r);
    });
}

void Meldpost::huidigeCel(int rij, int kolom)
{
    // Header clicks sort only while the name column is current.
    m_tabelview->setSortOnHeaderClick(kolom == Naam);
    if (kolom == Aluring && rij >= kEersteRij) {
        // The ring keys of the member's basketed pigeons to choose from.
        QStringList ringen;
        RecordStore &duif = shared().duif;
        const QString lid = m_tabel.textMatrix(rij, Lidnr).trimmed();
        if (duif.isOpen() && !lid.isEmpty()) {
            // With the index on Lid the records of one member lie together. The walk can start at
            // the first match and stop at the first record of another member, without reading the
            // whole store. It moves the current record of the shared store.
            duif.setIndex(QStringLiteral("Lid"));
            duif.moveFirst();
            if (duif.seek(lid) == 0)
                for (; !duif.eof() && duif.text(QStringLiteral("Lid")).trimmed() == lid; duif.moveNext())
                    ringen << duifRingkey(duif);
        }
        // Two keys A and B become "A|B". A closed store, an empty member number or a member
        // without pigeons gives an empty list.
        m_tabel.setColComboList(Aluring, ringen.join(QLatin1Char('|')));
    } else if (!m_tabel.colComboList(Aluring).isEmpty()) {
        // Leaving the column drops the list, so the rings of one member are not offered for
        // another.
        m_tabel.setColComboList(Aluring, QString());
    }
    if (kolom == Constatage && rij >= kEersteRij && !m_overlay->isVisible())
        overlayTonen(rij);
}

// Lays the editor over the Constatage cell and remembers the row it writes to. A cell without a
// readable time gets the current moment in the editor and in the table, so it is filled even when
// the user confirms without changing anything.
void Meldpost::overlayTonen(int rij)
{
    const QModelIndex i = m_tabelview->indexOf(rij, Constatage);
    if (!i.isValid())
        return;
    m_overlayRij = rij;
    const QDateTime t = meldregel::tijdstip(m_tabel.textMatrix(rij, Constatage));
    {
        // Setting the start value is no entry by the user, so the change signal is held back while
        // it happens.
        const QSignalBlocker stil(m_overlay);
        m_overlay->setDateTime(t.isValid() ? t : Clock::currentDateTime());
    }
    if (!t.isValid())
        m_tabel.setTextMatrix(rij, Constatage, momenttekst(m_overlay->dateTime()));
    m_overlay->setGeometry(m_tabelview->visualRect(i));
    m_overlay->show();
    m_overlay->setFocus();
}

// Closes the editor, writes its time, has the row checked and saves the table. Enter passes true
// and moves on to the ring column; losing the focus passes false and leaves the current cell
// alone.
void Meldpost::overlayKlaar(bool verder)
{
    if (!m_overlay->isVisible())
        return;
    const int rij = m_overlayRij;
    // Cleared before hide(), because hiding takes the focus away and that can call this method
    // again. The nested call then ends at the visibility test or at the row of -1, so the time is
    // not checked and saved twice.
    m_overlayRij = -1;
    m_overlay->hide();
    if (rij < kEersteRij || rij >= m_tabel.rows())
        return;
    m_tabel.setTextMatrix(rij, Constatage, momenttekst(m_overlay->dateTime()));
    constatageregel(m_tabel, rij, toon);
    tabelBewaren();
    m_tabelview->setFocus();
    if (verder)
        m_tabel.setCurrent(rij, Aluring);
}

// The notes of the last cycle in their frame: a text longer than the frame
// holds ends at the last words that fit, with "…", and is read whole in the
// tooltip. Each new cycle, and each success, replaces it.
void Meldpost::meldingenTonen(const QString &tekst)
{
    // Kept whole, because the label may show a shortened text and eventFilter() fits it again from
    // here when the size or font changes.
    m_meldingenTekst = tekst;
    m_meldingen->setToolTip(tekst);
    const QFontMetrics fm(m_meldingen->font());
    const QRect vlak = m_meldingen->contentsRect();
    // Measures the wrapped text at the label's width with practically unlimited height, then
    // compares the height it needs with the height there is.
    const auto past = [&](const QString &t) {
        return fm.boundingRect(QRect(0, 0, vlak.width(), 100000), Qt::TextWordWrap, t).height() <= vlak.height();
    };
    QString getoond = tekst;
    if (!past(getoond)) {
        const QString puntjes(QChar(0x2026));
        // Binary search on the number of characters. mid is rounded up so that lo grows each time
        // it takes mid: with lo 4 and hi 5, rounding down would give 4 again and never end. If no
        // beginning fits, lo stays 0 and just the dots remain.
        qsizetype lo = 0, hi = tekst.size();
        while (lo < hi) {   // the longest beginning that fits with the dots
            const qsizetype mid = (lo + hi + 1) / 2;
            if (past(tekst.left(mid).trimmed() + puntjes))
                lo = mid;
            else
                hi = mid - 1;
        }
        getoond = tekst.left(lo).trimmed() + puntjes;
    }
    m_meldingen->setText(getoond);
}

bool Meldpost::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_meldingen && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        meldingenTonen(m_meldingenTekst);
    if (object == m_overlay) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                overlayKlaar(true);
                // Enter is used up here, so neither the date editor nor the dialogue acts on it as
                // well.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event is still passed on below, since the editor has to handle its own loss of
            // focus.
            overlayKlaar(false);
        }
    }
    return QorDialog::eventFilter(object, event);
}

// Starts the reading, or stops it when it is already running. The upload name may be empty or
// cancelled: the cycles then still fetch, rank and save the reports, but write no list files and
// upload nothing.
void Meldpost::inlezen()
{
    if (m_leest) {
        stoppen();
        return;
    }
    const Instellingen s = leesInstellingen();
    QString naam = s.meldlijst;
    if (!dialogs().input(this, QStringLiteral("Enter de naam van het uploadbestand"), QStringLiteral("Naam uploadbestand"),
                         naam))
        naam.clear();
    naam = naam.trimmed();
    // The name is later joined to the work folder and to the folder on the server, so it must be a
    // bare file name. A refused name leaves the stored setting unchanged and starts nothing.
    if (!naam.isEmpty() && !paths::isSafeFileNamePart(naam)) {
        msgbox(QStringLiteral("\"") + naam + QStringLiteral("\" is geen geldige bestandsnaam."), MsgIcon::Critical,
               QStringLiteral("Naam uploadbestand"));
        return;
    }
    m_uploadnaam = naam;
    if (!schrijfInstelling(QStringLiteral("Meldlijst"), naam))
        msgbox(QStringLiteral("De instelling \"Meldlijst\" kon niet worden bewaard."), MsgIcon::Critical);
    m_balk->setRange(0, 60);
    m_balk->setValue(0);
    m_inlezen->setText(kStopTekst);
    m_inlezen->setStyleSheet(QStringLiteral("background-color: red"));
    m_leest = true;
    m_org = racedata().org();
    // Loaded again just when the table holds no report rows; otherwise the rows on screen would be
    // replaced by those on disk.
    if (m_tabel.rows() <= kEersteRij && QFile::exists(m_bestand))
        GridFile::load(m_tabel, m_bestand, GridSave::DataOnly);
    // The member list stays the race's members with a pool sheet; the whole
    // member table only when the race has none yet, as at opening.
    uitslagkoppen({m_tabel, m_leden, m_gezet}, m_org, shared().vspoule, shared().lid, globals().Welke_snelheid);
    if (m_leden.rows() <= 1)
        ledenlijstLaden();
    m_leden.sort(1, SortOrder::Ascending);
    meldingenTonen({});
    // Deferred through the event loop, so the click is finished and the red button can be painted
    // before the mailbox keeps the window busy.
    QTimer::singleShot(0, this, &Meldpost::ronde);
}

// Clearing m_leest is what ends the chain. A cycle that is still busy completes its work, sees the
// flag at its end and starts no new timer; stopping the timers covers the wait between two cycles.
void Meldpost::stoppen()
{
    m_leest = false;
    m_timer.stop();
    m_wachttimer.stop();
    m_balk->setValue(0);
    m_inlezen->setText(kStartTekst);
    m_inlezen->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
}

// One full cycle: gather the settings, let meldronde() fetch and handle the mail, sort and save,
// write and upload the lists, show the notes, and start the wait for the next.
void Meldpost::ronde()
{
    // A message box shown during a cycle runs the event loop, so a second start can arrive while
    // the first is busy; m_inRonde turns it away. m_leest catches a start that was already queued
    // when the reading was stopped.
    if (!m_leest || m_inRonde)
        return;
    m_inRonde = true;
    const Globals &g = globals();
    Rondeinvoer in;
    QString postbusfout;
    in.server = racefile::mailboxUitInstellingen(&postbusfout);
    if (in.server.host.isEmpty()) {
        // Every early return has to clear this flag, or later cycles would be turned away. It is
        // done before the message box, which waits for the user.
        m_inRonde = false;
        stoppen();
        postbusMislukt(postbusfout);
        return;
    }
    // Read anew in each cycle, so a sender added to the address book while the window is open
    // counts from the next cycle.
    Grid adresboek;
    GridFile::load(adresboek, paths::existingNoCase(paths::join(g.programmapad, QStringLiteral("email-adressen.grd"))),
                   GridSave::WithLayout);
    in.afzenders = racefile::toegestaneAfzenders(adresboek, shared().lid);
    in.org = m_org;
    in.npoLoscode = g.npo_loscode;
    in.wedvluchtcode = g.wedvluchtcode;
    in.wedvlucht = g.wedvlucht;
    in.teLaat = m_telaatMinuten;
    in.doorsturen = m_zezaridov->isChecked();
    in.meldserver = meldserver();
    in.meldsleutel = meldsleutel();
    in.httpOpties = doorstuuropties();
    const Mailinstellingen mail = leesMailinstellingen();
    // The replies of a cycle are one run: a failure of the mail server ends
    // it (the next reply would fail the same way) and the status line says
    // it once, beside the replies that did not go.
    QString serverfout;
    const Afwijzer afwijzer = [&mail, &serverfout](const QString &aan, const QString &onderwerp,
                                                   const QString &tekst) {
        if (!serverfout.isEmpty())
            return false;
        const MailUitkomst u = mailversturen(aan, mail.afzender, onderwerp, tekst, mail.server, mail.poort,
                                             mail.account, mail.wachtwoord, QString(), mail.authorisatie, mail.ssl,
                                             QString(), QString());
        // Only a fault of the server itself is remembered. A failure that concerns a single
        // message returns false and leaves the following replies their chance.
        if (!u.gelukt && u.serverfout)
            serverfout = u.fout;
        return u.gelukt;
    };
    Ronde u;
    {
        // The block bounds the life of z: it is gone before a message box below can appear.
        Zandloper z;
        u = meldronde(m_tabel, in, toon, afwijzer, m_ophalen);
    }
    // Without a connection there is nothing new to rank, save or list. The reading stops instead
    // of repeating the same message after each wait.
    if (!u.verbonden) {
        m_inRonde = false;
        stoppen();
        postbusMislukt(u.fout);
        return;
    }
    if (!u.status.isEmpty())
        m_status->setText(u.status);

    // Ranked, saved, listed.
    QStringList fouten = u.meldingen;
    // Put in front, because the label shows just the beginning of a text that is too long.
    if (!serverfout.isEmpty())
        fouten.prepend(QStringLiteral("Antwoorden op afgewezen meldingen niet verstuurd: ") + serverfout);
    sorteren(m_tabel);
    if (!opslaan())
        fouten << QStringLiteral("De meldpost kon niet worden bewaard in ") + QDir::toNativeSeparators(m_bestand);
    const QString gereed = QStringLiteral("MELDPOST, bezig met:  ") + g.wedvlucht.trimmed()
                           + QStringLiteral(".  Verzenden van ") + m_uploadnaam + QStringLiteral(" is gereed. [ ");
    QString mislukt;   // the caption of the last failed upload
    if (!m_uploadnaam.isEmpty()) {
        const QString map = paths::workFolder();
        QDir().mkpath(map);
        // Collected once for both lists, so they carry the same moment and the same race data.
        const meldlijst::Gegevens gegevens = lijstgegevens(int(values::ValInt(m_tonen->text())));
        const ftp::Instellingen instellingen = overdracht::leesOverdrachtinstellingen();
        const overdracht::Statusmelder melder = [this](const QString &tekst) { setWindowTitle(tekst); };
        // Puts a list written just now on the server (when the settings ask
        // for it); the caption of a failure, empty when nothing failed.
        const auto uploaden = [&](const QString &naam) {
            const overdracht::Uitkomst u =
                overdracht::meldlijstOverdragen(instellingen, QDir(map).filePath(naam),
                                                overdracht::remotePad(instellingen.map, naam), melder,
                                                m_overdrachtopties);
            if (u.soort == overdracht::Soort::Geen || u.gelukt)
                return QString();
            const QString tekst = QStringLiteral("MELDPOST:  ") + g.wedvlucht.trimmed()
                                  + QStringLiteral(". Fout opgetreden Error : ") + QString::number(u.fout)
                                  + QStringLiteral(" -- ") + u.tekst;
            fouten << naam + QStringLiteral(" is niet verzonden: ") + u.tekst;
            return tekst;
        };
        QString fout;
        if (!meldlijst::schrijven(QDir(map).filePath(m_uploadnaam), meldlijst::meldlijst(m_tabel, m_gezet, gegevens),
                                  &fout)) {
            fouten << QStringLiteral("De meldlijst kon niet worden geschreven: ") + fout;
        } else {
            mislukt = uploaden(m_uploadnaam);
        }
        // Saved again because the table has been passed to meldlijst() since the first save, so a
        // change made there reaches the disk as well.
        if (!opslaan())
            fouten << QStringLiteral("De meldpost kon niet worden bewaard in ") + QDir::toNativeSeparators(m_bestand);
        // The short list is written and sent even when the full one failed. If both uploads fail,
        // the title shows the second failure and the notes hold both.
        const QString gsm = meldlijst::gsmnaam(m_uploadnaam);
        if (!meldlijst::schrijven(QDir(map).filePath(gsm), meldlijst::gsmlijst(m_tabel, gegevens), &fout))
            fouten << QStringLiteral("De korte meldlijst kon niet worden geschreven: ") + fout;
        else if (const QString tekst = uploaden(gsm); !tekst.isEmpty())
            mislukt = tekst;
    }
    // Replaces the progress texts that the upload has put in the title.
    setWindowTitle(mislukt.isEmpty() ? gereed + momenttekst(Clock::currentDateTime()) + QStringLiteral(" ]") : mislukt);
    meldingenTonen(fouten.join(QLatin1Char('\n')));
    if (m_tabel.rows() > kEersteRij) {
        const int laatste = m_tabel.rows() - 1;
        m_tabelview->scrollTo(m_tabelview->indexOf(laatste, Klassering));
    }
    m_inRonde = false;
    // The user may have stopped the reading or closed the window during the cycle; no new wait
    // begins then.
    if (m_leest) {
        m_gewacht = 0;
        m_balk->setValue(0);
        m_timer.start(m_rondeduur);
        m_wachttimer.start();
    }
}

void Meldpost::postbusMislukt(const QString &reden)
{
    const QString tekst = QStringLiteral("De postbus met meldingen kon niet worden gelezen: ") + reden;
    meldingenTonen(tekst);
    msgbox(tekst, MsgIcon::Critical, QStringLiteral("Meldpost"));
}

// Moves the bar one step a second and holds it at 60 when the wait lasts longer: step 61 still
// shows 60. It starts no cycle; m_timer does that.
void Meldpost::wachtstap()
{
    m_balk->setValue(int(std::min<qint64>(++m_gewacht, 60)));
}

bool Meldpost::opslaan()
{
    return tabelOpslaan(m_tabel, m_bestand);
}

// Several closing routes can call this one after another, but the work is done once. The flag is
// set first, because the message boxes below run the event loop and another close could arrive
// meanwhile.
void Meldpost::afsluiten()
{
    if (m_gesloten)
        return;
    m_gesloten = true;
    // The cycles stop before the save, so no timer can start a new one while a message about the
    // save is open.
    stoppen();
    // Written when it was changed: a look at the window writes nothing.
    if (m_telaat->text() != m_telaatBijOpenen && !schrijfInstelling(QStringLiteral("Te laat gemeld"), m_telaat->text()))
        msgbox(QStringLiteral("De instelling \"Te laat gemeld\" kon niet worden bewaard."), MsgIcon::Critical);
    if (!opslaan())
        msgbox(QStringLiteral("De meldpost kon niet worden bewaard in ") + QDir::toNativeSeparators(m_bestand),
               MsgIcon::Critical, QStringLiteral("Meldpost"));
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
}

void Meldpost::klaar()
{
    // What was typed since the last cycle is saved before the restart.
    afsluiten();
    herstart();
}

void Meldpost::reject()
{
    // A cell still being typed is asked about before anything is stored or
    // stopped: "Nee" leaves the window working as it was.
    if (!sluitenVragen())
        return;
    afsluiten();
    QorDialog::reject();
}

void Meldpost::closeEvent(QCloseEvent *event)
{
    // A shown window closes through reject(), which asks first.
    QorDialog::closeEvent(event);
    // After reject() this call finds m_gesloten set and does nothing; it serves a close that was
    // accepted without passing through reject().
    if (event->isAccepted())
        afsluiten();
}

void registreerMeldpost()
{
    // The reporting service's key is kept in the keyring; the delivered key
    // applies while the keyring holds none.
    exchange::koppelingen().meldsleutelbron = [] { return keyring::read(QStringLiteral("meldservice-sleutel")); };
    // Each opening makes a new window that ends with this callback. An empty meldpostbestand lets
    // the constructor derive the file from the organisation and the race.
    taakvenster::registreer(kMeldposttaak, [](const Taakvoorbereiding &v, QWidget *parent) {
        Meldpost venster(parent, v.meldpostbestand);
        taakvenster::tonen(venster, v);
    });
}

} // namespace qor
