/*
 * Logs chip rings laid on a basketing antenna into the control table of the current race, and lets
 * the user search, merge, check, print, export and mail that table. The constructor loads the
 * table and takes a snapshot of it and of the settings; later saves compare with these snapshots
 * and renew them after a successful write. The logging loop polls the antenna, adds each accepted
 * chip, saves, and updates the basket counter, whose full state makes the next round ask for a new
 * basket. While that loop runs the window refuses to close, because the loop still uses its port
 * and widgets.
 */
#include "clocks/windows/page2.h"

#include "basketing/racesplit.h"
#include "clocks/link.h"
#include "clocks/racecontrole.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "exchange/windows/udpmail.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/windows/taakcommandos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>

namespace qor::clocks {

using namespace controlekolom;

namespace {

const QColor kGroen(0, 255, 0), kRood(255, 0, 0);
const QString kTitel = QStringLiteral("Duiven controleren");

// The control table's cells, row by row: what closing compares with what
// the window read, so that a table nothing was logged, merged or checked in
// is not written (neither is an empty one that was never there).
QStringList inhoud(const Grid &g)
{
    // Heading rows are included, but only cell texts count: a changed column width or colour does
    // not make the table differ. Each row becomes one string with tabs between its cells.
    QStringList rijen;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cellen;
        for (int c = 0; c < g.cols(); ++c)
            cellen << g.textMatrix(r, c);
        rijen << cellen.join(QLatin1Char('\t'));
    }
    return rijen;
}

int iniGetal(const char *sleutel, int standaard)
{
    // Values outside 1 to 999 fall back to the default, so a stored 0 or 1000 for max-duiven gives
    // 16. The port number passes through the same range.
    const qint64 n = values::ValInt(leesini(inipad(), QStringLiteral("Page2"), QLatin1String(sleutel)));
    return n > 0 && n < 1000 ? int(n) : standaard;
}

} // namespace

void registreerPage2()
{
    // A new window is built for each opening and runs modally, so the table and the settings are
    // read from disk again every time.
    speciaalvenster::registreer(QStringLiteral("Page2"), [](QWidget *parent) {
        Page2 w(parent);
        w.exec();
    });
}

Page2::Page2(QWidget *parent) : QorDialog(QStringLiteral("Page2"), parent)
{
    setWindowTitle(QStringLiteral("Beveiliging chipring lezen / schrijven"));
    const Globals &g = globals();

    // The race code selects the file, so each race has its own control table. The lookup ignores
    // case, which matters on file systems that tell upper and lower case apart.
    const QString bestand = paths::existingNoCase(controlebestand(g.programmapad, g.wedvluchtcode));
    gridLaden(m_chipdata, bestand, GridSave::WithLayout, QStringLiteral("Het controlebestand"));
    controletabelOpmaken(m_chipdata);
    m_chipdata.setEditable(false);
    m_tabel = new GridView(this);
    m_tabel->setObjectName(QStringLiteral("chipdata"));
    m_tabel->setGrid(&m_chipdata);
    m_tabel->setSortOnHeaderClick(true);
    m_tabel->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));

    // Needed before the counter is built: tellerOpbouwen takes its number of columns from this
    // value.
    m_maxduif = iniGetal("max-duiven", 16);
    m_tellerView = new GridView(this);
    m_tellerView->setObjectName(QStringLiteral("Teller"));
    m_tellerView->setGrid(&m_teller);
    m_tellerView->setMaximumHeight(70);

    // Each row is a pair of signals: column 0 sounds when logging asks for a basket, column 1
    // after a logged pigeon when the check box is on. The row the user selects decides which pair
    // is used.
    static const char *const geluiden[5][2] = {{"Boxing_bell_multiple.wav", "Buzzer.wav"},
                                               {"Beethoven.wav", "brandalarm.wav"},
                                               {"Pacman.wav", "Fluitje.wav"},
                                               {"Tarzan.wav", "Gong.wav"},
                                               {"Trumpet_x.wav", "NS.wav"}};
    m_signaal.setCols(2);
    m_signaal.setRows(5);
    m_signaal.setFixedRows(0);
    m_signaal.setFixedCols(0);
    m_signaal.setEditable(false);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            m_signaal.setTextMatrix(r, c, QLatin1String(geluiden[r][c]));
    // Both columns show their longest name, and all five rows show.
    for (int c = 0; c < 2; ++c)
        m_signaal.setColWidth(c, 2000);
    for (int r = 0; r < 5; ++r)
        m_signaal.setRowHeight(r, 255);
    // Row 0 is the selection until the user clicks another, so geluid has a pair to play from the
    // start.
    m_signaal.setCurrent(0, 0);
    m_signaalView = new GridView(this);
    m_signaalView->setObjectName(QStringLiteral("signaal"));
    m_signaalView->setGrid(&m_signaal);

    m_geluid = new QCheckBox(QStringLiteral("Signaal bij   \"Volgende duif\""), this);
    m_geluid->setObjectName(QStringLiteral("Check1"));
    m_geluid->setChecked(true);

    // Builds a titled frame with one edit field and returns both, the frame for the layout and the
    // field for the member pointer. A null label leaves the frame with the field alone.
    auto veld = [this](const char *frame, const char *label, const char *naam, const QString &tekst) {
        auto *f = new QGroupBox(QLatin1String(frame), this);
        auto *rij = new QHBoxLayout(f);
        if (label)
            rij->addWidget(new QLabel(QLatin1String(label), f));
        auto *e = new QLineEdit(tekst, f);
        e->setObjectName(QLatin1String(naam));
        rij->addWidget(e);
        return std::pair(f, e);
    };
    auto [maxFrame, max] = veld(" [ Max. aantal duiven in de mand ] ", "Max. aantal duiven in mand:", "Text1",
                                QString::number(m_maxduif));
    m_max = max;
    auto [poortFrame, poort] = veld(" [ Communicatie-poort instellen ] ", "Nummer communicatie-poort: ", "Text2",
                                    QString::number(iniGetal("testpoort", 1)));
    m_poort = poort;
    auto [aantalFrame, aantal] = veld(" [ Duiven gecontroleerd ] ", nullptr, "Text3", QStringLiteral("0"));
    m_aantal = aantal;
    m_aantal->setReadOnly(true);
    auto [zoekFrame, zoek] = veld("[ Chipring zoeken ]", nullptr, "Text4", QString());
    m_zoek = zoek;
    auto *zoekKnop = knop(zoekFrame, "Command2", QStringLiteral("Zoeken"));
    zoekFrame->layout()->addWidget(zoekKnop);

    m_label = new QLabel(QStringLiteral("Plaats duif op inkorfantenne"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont groot = m_label->font();
    groot.setPointSize(16);
    groot.setBold(true);
    m_label->setFont(groot);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));

    m_log = knop(this, "Command1", QStringLiteral("Schrijf Security."));
    auto *mand = knop(this, "Command9", QStringLiteral("Nieuwe mand"));
    auto *samen = knop(this, "Command6", QStringLiteral("Security bestand samenvoegen"));
    auto *mail = knop(this, "Command8", QStringLiteral("Security bestand e-mailen"));
    auto *check = knop(this, "Command7", QStringLiteral("Gegevens UDP bestanden controleren"));
    auto *poortZoek = knop(this, "Command5", QStringLiteral("Compoort zoeken"));
    auto *print = knop(this, "Command3", QStringLiteral("Print gegevens"));
    auto *excel = knop(this, "Command10", QStringLiteral("Maak EXEL bestand"));
    m_klaar = knop(this, "Command4", QStringLiteral("Klaar / OK"));

    auto *rechts = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{maxFrame, poortFrame, aantalFrame, zoekFrame, m_geluid,
                                                       m_signaalView})
        rechts->addWidget(w);
    for (QPushButton *b : {m_log, mand, samen, mail, check, poortZoek, print, excel, m_klaar})
        rechts->addWidget(b);
    auto *links = new QVBoxLayout;
    links->addWidget(m_label);
    links->addWidget(m_tellerView);
    links->addWidget(m_tabel, 1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 2);
    boven->addLayout(rechts, 1);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 1);
    hoofd->addWidget(m_status);
    resize(1200, 700);

    tellerOpbouwen();
    m_status->setText(QStringLiteral("Nog geen inkorfantenne geactiveerd!!"));
    label(QStringLiteral("Er is ( nog ) geen inkorfantenne gevonden!"), false);
    // One less than the number of rows, because row 0 holds the headings: 25 rows are 24 pigeons.
    m_aantal->setText(QString::number(m_chipdata.rows() - 1));

    connect(m_max, &QLineEdit::textChanged, this, [this](const QString &t) {
        // An emptied field is a number being retyped: the maximum in force
        // stays until a new one is typed, and shows again when the field is left.
        if (t.trimmed().isEmpty())
            return;
        qint64 n = 0;
        // Runs at every keystroke, so typing 1000 puts 1, 10 and 100 in force one after the other;
        // the last zero is refused and the field returns to 100. Restoring the text fires this
        // handler again, but with a number that passes, so it goes no deeper.
        if (values::wholeNumber(t, 1, 999, &n)) {
            m_maxduif = int(n);
            tellerOpbouwen();
            return;
        }
        // Refused: the field shows the maximum the counter and the log use.
        m_max->setText(QString::number(m_maxduif));
        dialogs().message(this, QStringLiteral("Het aantal duiven in de mand moet tussen 1 en 999 liggen!"),
                          QStringLiteral(" [ Max. aantal duiven in de mand ] "), MsgIcon::Exclamation);
    });
    // Connected before the handler that stores the settings. Qt calls slots in the order of
    // connection, so an emptied field has its number back before it is compared with the snapshot.
    connect(m_max, &QLineEdit::editingFinished, this, [this] {
        if (m_max->text().trimmed().isEmpty())
            m_max->setText(QString::number(m_maxduif));
    });
    connect(m_signaalView, &GridView::rowClicked, this, [this](int r, int c) {
        // Made current first, since geluid takes its row from the grid. A click in column 0 also
        // plays the row's second signal when the check box is on; a click in column 1 plays that
        // one alone.
        m_signaal.setCurrent(r, c);
        geluid(c);
        if (m_geluid->isChecked() && c == 0)
            geluid(1);
    });
    connect(m_log, &QPushButton::clicked, this, &Page2::loggen);
    connect(mand, &QPushButton::clicked, this, &Page2::nieuweMand);
    connect(zoekKnop, &QPushButton::clicked, this, &Page2::zoeken);
    connect(samen, &QPushButton::clicked, this, &Page2::samenvoegen);
    connect(check, &QPushButton::clicked, this, &Page2::controleren);
    connect(poortZoek, &QPushButton::clicked, this, &Page2::poortZoeken);
    connect(print, &QPushButton::clicked, this, &Page2::printen);
    connect(excel, &QPushButton::clicked, this, &Page2::spreadsheet);
    connect(mail, &QPushButton::clicked, this, &Page2::mailen);
    connect(m_klaar, &QPushButton::clicked, this, &QDialog::accept);
    posities_bewaren();
    // Each chip logged is stored at once, and so are the settings once
    // confirmed (Enter or leaving the box); closing stores what is still
    // left, each only when it differs from what the window read: searching,
    // listening to a signal or sorting the table changes nothing to store.
    bewaartBijSluiten();
    for (QLineEdit *e : {m_max, m_poort})
        connect(e, &QLineEdit::editingFinished, this, [this] { (void)instellingenBewaren(); });
    // Taken after loading and formatting, so that cell texts set by controletabelOpmaken do not
    // count as a change by the user. The settings are compared as shown: a default that replaced
    // an unusable stored value is not written by itself.
    m_inhoudBijOpenen = inhoud(m_chipdata);
    m_maxBijOpenen = m_max->text();
    m_poortBijOpenen = m_poort->text();
}

Page2::~Page2()
{
    // The grids are members and are destroyed before the base class deletes the child views.
    // Detaching them here keeps the views from holding pointers to grids that are gone.
    m_tabel->setGrid(nullptr);
    m_tellerView->setGrid(nullptr);
    m_signaalView->setGrid(nullptr);
}

void Page2::closeEvent(QCloseEvent *e)
{
    if (m_loggen) {
        e->ignore();   // logging is stopped with its own button first
        return;
    }
    QorDialog::closeEvent(e);
}

void Page2::done(int r)
{
    // Accept and reject both end in done, so this also holds back Escape, which does not pass
    // through closeEvent.
    if (m_loggen)
        return;
    // The settings and the control table are kept however the window closes
    // (written when they changed).
    (void)instellingenBewaren();
    (void)tabelBewaren();
    // Reached even when one of the saves failed: the failure has been reported, but it does not
    // keep the window open.
    QorDialog::done(r);
}

bool Page2::instellingenBewaren()
{
    // Returns true when there is nothing to write, so false means only that a write failed.
    if (m_max->text() == m_maxBijOpenen && m_poort->text() == m_poortBijOpenen)
        return true;
    // The maximum is written from m_maxduif and not from the field, so a field that is empty for
    // the moment still stores the number in force. The port is stored as typed.
    const bool gelukt = schrijfini(inipad(), QStringLiteral("Page2"),
                                   {{QStringLiteral("max-duiven"), QString::number(m_maxduif)},
                                    {QStringLiteral("testpoort"), m_poort->text()}});
    if (!opslagresultaat(gelukt, QStringLiteral("De instellingen van de chipring-controle (")
                                     + QDir::toNativeSeparators(inipad()) + QLatin1Char(')')))
        return false;
    // Renewed only after a successful write; after a failure the old texts stay, so leaving a
    // field or closing the window tries again.
    m_maxBijOpenen = m_max->text();
    m_poortBijOpenen = m_poort->text();
    return true;
}

bool Page2::tabelBewaren()
{
    if (inhoud(m_chipdata) == m_inhoudBijOpenen)
        return true;
    // The snapshot is left alone when saving fails, so the next logged chip or the closing of the
    // window writes the table again.
    if (!opslaan())
        return false;
    m_inhoudBijOpenen = inhoud(m_chipdata);
    return true;
}

bool Page2::opslaan()
{
    const Globals &g = globals();
    const QString pad = controlebestand(g.programmapad, g.wedvluchtcode);
    // saveGrid gets a path whose folder may not exist yet, for instance at the first save for a
    // race.
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return opslagresultaat(m_chipdata.saveGrid(pad), QStringLiteral("Het controlebestand ") + pad,
                           nietGelezen(m_chipdata));
}

void Page2::label(const QString &tekst, bool groen)
{
    m_label->setText(tekst);
    m_label->setStyleSheet(groen ? QStringLiteral("background-color: #00FF00;")
                                 : QStringLiteral("background-color: #FF0000;"));
}

void Page2::tellerOpbouwen()
{
    m_teller.setFixedRows(0);
    m_teller.setFixedCols(0);
    m_teller.setRows(1);
    // Column 0 is hidden, so the column number equals the pigeon's place in the basket: a maximum
    // of 16 gives 17 columns, of which 1 to 16 show. All cells start green; mandTonen colours the
    // occupied ones.
    m_teller.setCols(m_maxduif + 1);
    m_teller.setColHidden(0, true);
    for (int i = 1; i <= m_maxduif; ++i) {
        m_teller.setTextMatrix(0, i, QString::number(i));
        m_teller.setColWidth(i, 400);
        m_teller.setCellBackColor(0, i, kGroen);
        m_teller.setColAlignment(i, int(Qt::AlignCenter));
    }
    m_teller.setCurrent(0, 0);
}

void Page2::mandTonen(const QString &voluit, bool opslaanBijVol)
{
    // The count is taken afresh from the control table for the current basket, so going back to an
    // earlier basket number shows the pigeons already logged in it. With a maximum of 16 and 5
    // pigeons, cells 1 to 5 turn red, 6 to 16 green, and the label asks for number 6.
    const Mandstatus s = mandstatus(m_chipdata, m_mand, m_maxduif);
    for (int j = 1; j <= m_maxduif; ++j)
        m_teller.setCellBackColor(0, j, j <= s.aantal ? kRood : kGroen);
    // Kept for the logging loop, which asks for another basket in its next round when this is set.
    m_vol = s.vol;
    if (s.vol) {
        label(QStringLiteral("\r\n") + voluit + m_mand + QStringLiteral(" is vol!!"), true);
        // The result is not passed on: opslaan reports a failure itself, and the basket counts as
        // full either way.
        if (opslaanBijVol)
            (void)opslaan();
    } else {
        label(QStringLiteral("\r\n    Plaats duif nr. ") + QString::number(s.aantal + 1)
                  + QStringLiteral("\r\n    op inkorfantenne"),
              true);
    }
    m_teller.setCurrent(0, 0);
}

QString Page2::vraagMand()
{
    // The prompt starts with 0, and accepting it gives a basket named 0. Only cancelling or blank
    // input gives an empty string, which the logging loop takes as no basket chosen.
    QString mand = QStringLiteral("0");
    if (!dialogs().input(this, QStringLiteral("Voer het mandnr in."), QStringLiteral(" [ Mandnummer invoeren. ] "),
                         mand))
        mand.clear();
    return mand.trimmed();
}

void Page2::geluid(int kolom)
{
    const int r = std::clamp(m_signaal.row(), 0, 4);
    const QString pad = paths::existingNoCase(paths::join(globals().programmapad, m_signaal.textMatrix(r, kolom)));
    // A missing sound file is passed over in silence, so a signal that is not installed does not
    // interrupt logging.
    if (!QFileInfo::exists(pad))
        return;
    auto *effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(pad));
    // The signal is emitted at the start of playing as well as at the end, hence the test. The
    // effect has to outlive this method, so it deletes itself once the sound has stopped.
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->play();
}

void Page2::toonRij(int r)
{
    // r is a grid row with the headings as row 0, while the view counts from the first pigeon:
    // grid row 1 is selected as view row 0.
    m_chipdata.setCurrent(r, Chip);
    m_tabel->scrollTo(m_tabel->indexOf(r, Chip), QAbstractItemView::PositionAtTop);
    m_tabel->setRowSelection(true);
    m_tabel->selectRow(r - 1);
}

void Page2::loggen()
{
    // The same button starts and stops. A second click arrives while the first call is still in
    // its loop, so it only sets the flag; the first call closes the port and restores the buttons.
    if (m_loggen) {
        m_stoppen = true;   // the loop ends before its next poll
        return;
    }
    m_loggen = true;
    m_stoppen = false;
    m_klaar->setEnabled(false);
    m_log->setText(QStringLiteral("Stop security"));
    m_log->setStyleSheet(QStringLiteral("background-color: #FF0000;"));
    const int poortnr = int(values::ValInt(m_poort->text()));
    m_maxduif = std::max(1, int(values::ValInt(m_max->text())));
    // An empty basket makes the first round ask for a number, also when an earlier session had
    // one.
    m_mand.clear();
    // Holds the last chip handled, so that a ring left on the antenna is not logged again at each
    // poll. The start value has the length of a chip number, so a reading of eight zeros as the
    // first one is skipped as a repeat.
    QString vorige = QStringLiteral("00000000");

    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    v.melder = toonMelding;
    if (!v.openen(poortnr, QLatin1String(instelling::TipesControle))) {
        // Without its port the loop would wait for ever.
        msgbox(QStringLiteral("Op deze machine is comm.poort: ") + values::Str(double(poortnr))
                   + QStringLiteral(" niet beschikbaar"),
               MsgIcon::Critical, QStringLiteral("Comm. poort testen"));
        // Skips the loop but not the cleanup after it, so a port that fails to open still leaves
        // the buttons as they were.
        m_stoppen = true;
    }
    while (!m_stoppen) {
        m_label->setStyleSheet(QStringLiteral("background-color: #00FF00;"));
        m_aantal->setText(QString::number(m_chipdata.rows() - 1));
        // A new basket is due at the start, after a cancelled prompt and when the last mandTonen
        // found the basket full. If the number entered belongs to a basket that is already full,
        // m_vol is set again and the next round asks once more.
        if (m_mand.isEmpty() || m_vol) {
            geluid(0);
            m_mand = vraagMand();
            mandTonen(QStringLiteral("    Mand: "), true);
        }
        m_status->setText(QStringLiteral("Bezig met wachten op volgende duif / inlezen chipringnummer."));
        v.wachten(50);
        // Stop may have been pressed since the loop condition was tested; no further request goes
        // to the antenna then.
        if (m_stoppen)
            break;
        // A failed send ends the session instead of trying again, and the cleanup below still
        // runs.
        if (!v.zendtekens(controleVerzoek()))
            break;
        v.klok().wachtOpInvoer(v.poort(), 20);
        // No answer means no chip on the antenna at this moment; the next round asks again.
        if (v.poort().wachtend() <= 0)
            continue;
        QByteArray antwoord;
        // The answer is gathered in at most 13 reads and ends at the first one that fails, so a
        // short answer does not hold up the loop. Whether it is complete is left to
        // leesControleantwoord.
        for (int i = 0; i < 13; ++i) {
            const Lezing l = v.leesBinnen(50);
            if (!l.ok())
                break;
            antwoord += l.tekst;
        }
        const auto lezing = leesControleantwoord(antwoord);
        // Only a readable answer with a chip number of eight characters that differs from the
        // previous one goes on. The comparison covers just the last chip: after A and B, A is
        // accepted again and passed to controleLoggen.
        if (!lezing || lezing->chip == vorige || lezing->chip.size() != 8)
            continue;
        vorige = lezing->chip;
        const int r = controleLoggen(m_chipdata, *lezing,
                                     Clock::currentDateTime().toString(QStringLiteral("dd-MM hh:mm:ss")), m_mand);
        const QString sleutel = lezing->sleutel;
        // A chip logged is on disk before the next is asked for: a stop in
        // the middle of a basket loses none of its pigeons.
        (void)tabelBewaren();   // a failure is named
        // Comes after the chip was added, so the count includes it. When this pigeon fills the
        // basket the table is saved and m_vol makes the next round ask for a new number.
        mandTonen(QStringLiteral("    MAND: "), true);
        // The row is found again by its key instead of using the returned number. When nothing was
        // logged or the key is not found, the outcome is below 1 and row 1 is shown.
        toonRij(std::max(r >= 1 ? m_chipdata.findRow(sleutel, Sleutel) : -1, 1));
        m_status->setText(QStringLiteral("Plaats volgende duif op inkorfantenne!"));
        if (m_geluid->isChecked())
            geluid(1);
    }
    v.sluiten();
    m_aantal->setText(QString::number(m_chipdata.rows() - 1));
    m_log->setText(QStringLiteral("Schrijf security"));
    m_log->setStyleSheet(QString());
    m_klaar->setEnabled(true);
    // Cleared last: until here closeEvent and done refuse to close the window, so it stays while
    // the port is being closed and the buttons are restored.
    m_loggen = false;
}

void Page2::nieuweMand()
{
    const QString bel = paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("boxing_bell_multiple.wav")));
    if (QFileInfo::exists(bel)) {
        auto *effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(bel));
        effect->play();
    }
    m_mand = vraagMand();
    // Passes false because the table is saved right after this in any case; with true a full
    // basket would be written twice.
    mandTonen(QStringLiteral("    Mand: "), false);
    (void)opslaan();
}

void Page2::zoeken()
{
    QString tekst;
    // controleZoeken also hands back the number it searched for, which may differ from what was
    // typed. The field takes that form, and the messages name it.
    const int r = controleZoeken(m_chipdata, m_zoek->text(), &tekst);
    if (tekst != m_zoek->text().trimmed())
        m_zoek->setText(tekst);
    if (r < 0) {
        msgbox(QStringLiteral("Duif met chipringnr. ") + tekst + QStringLiteral("\r\nIs NIET in het controle-bestand!!"),
               MsgIcon::Critical, kTitel);
        m_status->setText(QStringLiteral("Duif met chipringnr.: ") + tekst + QStringLiteral(" is NIET in het controle-bestand."));
        return;
    }
    toonRij(r);
    const QString uitslag = m_chipdata.textMatrix(r, Opmerking);
    msgbox(QStringLiteral("Duif met chipringnr.: ") + tekst + QStringLiteral(" is in het controle-bestand.\r\n")
               + QStringLiteral("Resultaat van de controle is: ") + uitslag,
           MsgIcon::None, kTitel);
    m_status->setText(QStringLiteral("Resultaat kontrole van de duif is: ") + uitslag);
}

void Page2::samenvoegen()
{
    const QString bestand = dialogs().openFile(this, QStringLiteral("Security bestanden samenvoegen."),
                                               globals().programmapad, QStringLiteral("Security bestand (*.grd)"));
    if (bestand.isEmpty())
        return;
    // Only the end of the name is tested, ignoring case, so a race code in front of it is
    // accepted.
    if (!bestand.endsWith(QLatin1String("security.grd"), Qt::CaseInsensitive)) {
        msgbox(QStringLiteral("Onjuist Security-bestand gekozen! inlezen is geannuleerd!"), MsgIcon::Critical,
               QStringLiteral(" Security-bestand inlezen. "));
        return;
    }
    // Loaded into a grid of its own, so a file that cannot be read leaves the table in the window
    // as it was. The merged result is not written here: the next logged chip or the closing of the
    // window finds the difference and saves it.
    Grid samen;
    if (!samen.loadGrid(bestand)) {
        msgbox(QStringLiteral("Het bestand ") + bestand + QStringLiteral(" kan niet worden gelezen."), MsgIcon::Critical,
               QStringLiteral(" Security-bestand inlezen. "));
        return;
    }
    (void)controleSamenvoegen(m_chipdata, samen);
    m_aantal->setText(QString::number(m_chipdata.rows() - 1));
    msgbox(QStringLiteral("Samenvoegen bestanden is klaar."), MsgIcon::None, QStringLiteral("Security bestanden samenvoegen"));
}

void Page2::controleren()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    m_status->setText(QStringLiteral("S.v.p even wachten UDP-gegevens worden gecontroleerd."));
    const QString basis = racesplitsen::winkelbasis(g.wedvluchtnaam, QStringLiteral("_duiven"));
    RecordStore duif;
    // Existence is tested first, so opening is not attempted for a race that has no pigeon store.
    if (!RecordStore::exists(basis) || !openStore(duif, basis, DuifRecord())) {
        // Without the race's pigeons there is nothing to check against.
        msgbox(QStringLiteral("Er zijn nog geen duiven van wedvlucht: ") + g.wedvluchtnaam
                   + QStringLiteral(" ingelezen."),
               MsgIcon::Exclamation, QStringLiteral("UDP-bestanden controleren"));
        m_status->clear();
        return;
    }
    RecordStore &lid = shared().lid;
    // Gives the check a member's name for a number, or an empty string when the member store is
    // closed or the number is not found. The store is shared with the rest of the program, and
    // each lookup leaves it on this index and at another record.
    const Controleuitkomst u = clocks::controleren(m_chipdata, duif, [&lid](const QString &lidnr) {
        if (!lid.isOpen())
            return QString();
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        lid.moveFirst();
        return lid.seek(lidnr) == 0 ? lid.text(QStringLiteral("Naam")).trimmed() : QString();
    });
    (void)duif.close();
    // The key column stays hidden unless inkorflokaal, without surrounding spaces, is 6947.
    m_chipdata.setColHidden(Sleutel, g.inkorflokaal.trimmed() != QLatin1String("6947"));
    m_aantal->setText(QString::number(m_chipdata.rows() - 1));
    // The message says what was checked: "klaar" after checking nothing
    // would read as all in order.
    if (u.gecontroleerd + u.nietIngekorfd == 0) {
        m_status->setText(QStringLiteral("Er is niets gecontroleerd."));
        msgbox(QStringLiteral("Er is niets gecontroleerd: wedvlucht ") + g.wedvluchtnaam
                   + QStringLiteral(" heeft (nog) geen geconstateerde duiven."),
               MsgIcon::Exclamation, QStringLiteral("UDP-bestanden controleren"));
        return;
    }
    m_status->setText(QStringLiteral("Kontroleren van de UDP-bestanden is klaar!"));
    // The total adds the pigeons that never lay on the antenna to those checked: 40 checked and 3
    // not laid on it are reported as 43.
    msgbox(QStringLiteral("Controleren van de UDP-bestanden is klaar!\n\n%1 geconstateerde duif/duiven gecontroleerd: "
                          "%2 in orde, %3 met een onjuiste code, %4 niet op de inkorfantenne gelegd.")
               .arg(u.gecontroleerd + u.nietIngekorfd)
               .arg(u.ok)
               .arg(u.nietOk)
               .arg(u.nietIngekorfd),
           MsgIcon::None, QStringLiteral("UDP-bestanden controleren"));
}

void Page2::poortZoeken()
{
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    for (int p = 1; p <= 10; ++p) {
        m_status->setText(QStringLiteral("Bezig met zoeken naar TIPES inkorfantenne op compoort: ") + QString::number(p));
        if (v.openen(p, QLatin1String(instelling::TipesControle))) {
            v.wachten(250);
            // Empties the input before the probe, so bytes that were already waiting do not end up
            // in the answer.
            v.leesbuffer();
            if (v.zendtekens(controleProbe())) {
                v.wachten(100);
                QByteArray antwoord;
                for (int i = 0; i < 7; ++i) {
                    // The first read gets the longer wait because the antenna still has to react;
                    // the following ones only wait for the rest of an answer under way.
                    const Lezing l = v.leesBinnen(i == 0 ? 500 : 50);
                    if (!l.ok())
                        break;
                    antwoord += l.tekst;
                }
                // The answer must match in full, so another device that happens to reply on a port
                // is not taken for the antenna.
                if (antwoord == controleProbeAntwoord()) {
                    v.sluiten();
                    // Logging takes its port from this field. Setting the text in code does not
                    // emit editingFinished, so the found port is stored when the window closes or
                    // a settings field is next left.
                    m_poort->setText(QString::number(p));
                    m_status->setText(QStringLiteral("TIPES inkorfantenne gevonden op compoort: ") + QString::number(p));
                    label(QStringLiteral("\r\n    Maak uw keuze."), true);
                    return;
                }
            }
            v.sluiten();
        }
        // Set after every port without a match; the next pass replaces the status text, so it
        // stays only after port 10.
        m_status->setText(QStringLiteral("Geen TIPES inkorfantenne gevonden!!"));
        label(QStringLiteral("Er is geen inkorfantenne gevonden!"), false);
    }
}

void Page2::printen()
{
    const QString code = globals().wedvluchtcode;
    const QString document = code + QStringLiteral("-Security.pdf");
    // Only heading rows are left, so the user gets a message before any destination is asked for.
    if (m_chipdata.rows() <= m_chipdata.fixedRows()) {
        msgbox(QStringLiteral("Er zijn nog geen gegevens ingelezen: er is niets afgedrukt."), MsgIcon::Information,
               QStringLiteral("Print gegevens"));
        return;
    }
    if (!afdrukbestemming(this, document))
        return;
    PagePrinter &p = printer();
    const QList<QStringList> paginas = controleprint(m_chipdata, code);
    for (int i = 0; i < paginas.size(); ++i) {
        // A page break goes between pages only: three pages take two breaks, and no empty sheet
        // comes first or last.
        if (i > 0)
            p.newPage();
        for (const QString &regel : paginas[i]) {
            p.setCurrentX(750);
            p.print(regel);
        }
    }
    (void)afdrukresultaat(p.endDoc(), document);   // says what it wrote, or what failed
}

void Page2::spreadsheet()
{
    // The race's own: the table of another race does not replace it.
    const QString pad = paths::join(globals().programmapad, QStringLiteral("\\output\\") + globals().wedvluchtcode.trimmed()
                                                                + QStringLiteral("-Ornik.xlsx"));
    if (m_chipdata.rows() <= m_chipdata.fixedRows()) {
        msgbox(QStringLiteral("Er zijn nog geen gegevens ingelezen: er is geen Excel-bestand gemaakt."),
               MsgIcon::Information, QStringLiteral("Ornik-controle"));
        return;
    }
    QDir().mkpath(QFileInfo(pad).absolutePath());
    // Asked before saving, since afterwards the file exists in any case and the message could not
    // tell a new file from a replaced one.
    const bool bestond = QFileInfo::exists(pad);
    if (!opslagresultaat(m_chipdata.saveAsXlsx(pad), QStringLiteral("Het bestand ") + pad))
        return;
    msgbox(QStringLiteral("Ornik-gegevens opgelagen in bestand: ") + QDir::toNativeSeparators(pad)
               + (bestond ? QStringLiteral("\n(Het vorige bestand van deze naam is vervangen.)") : QString()),
           MsgIcon::None, QStringLiteral("Ornik-controle"));
}

void Page2::mailen()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    // Saved first because the mail takes the file from disk: it then holds what the window shows,
    // including merged or checked rows not yet written. If saving fails no mail window opens, so
    // an older table is not sent.
    if (!opslaan())
        return;
    // The mail window's address book chooses the receivers, as for every
    // other file the program mails.
    openUdpmail(this, controlebestand(g.programmapad, g.wedvluchtcode),
                QStringLiteral("Security bestand van wedvlucht: ") + g.wedvluchtnaam,
                QStringLiteral("Security bestand\r\n\r\nWedvlucht vanaf: ") + g.wedvluchtnaam + QStringLiteral("\r\n"));
}

} // namespace qor::clocks
