/*
 * Couples a member's pigeons to chip rings and exchanges the resulting table with a Bricon clock.
 * The grid m_flexhok holds the pigeons of the current member, with row 0 as heading; the commands
 * that change couplings write to the loft store first and touch the grid only when that succeeded.
 * Each exchange with the antenna or the clock goes through dialoog(), which refuses to start while
 * another is running. Sending takes its records from the grid, whereas restoring a race reads that
 * race's own pigeon store.
 */
#include "clocks/windows/briconkoppel.h"

#include "clocks/briconkoppeling.h"
#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QApplication>
#include <QEvent>

namespace qor::clocks {

namespace {
const QString kHerstelTitel = QStringLiteral(" [ Klok herstellen. ] ");
} // namespace

void openBriconKoppel(QWidget *parent)
{
    koppelvensterOpenen(Koppelsysteem::Bricon, [parent](Grid &flexlid) {
        // The window lives inside this callback and is destroyed when it returns, so its reference
        // to flexlid is not used after koppelvensterOpenen takes over again.
        BriconKoppel venster(flexlid, parent);
        venster.setWindowTitle(koppelvensterTitel(Koppelsysteem::Bricon));
        venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
        venster.exec();
    });
}

BriconKoppel::BriconKoppel(Grid &flexlid, QWidget *parent)
    : Koppelvenster(QStringLiteral("Bricon_koppelen"), flexlid, {QStringLiteral("Flexlid"), QStringLiteral("Flexhok")},
                    globals().briconpoort, QStringLiteral("Kies PC verbinding op het Bricon systeem."), parent)
{
    setWindowTitle(koppelvensterTitel(Koppelsysteem::Bricon));
    auto *koppel = knop(this, "Command3", QStringLiteral("  Duif koppelen"));
    auto *registreer = knop(this, "Command2", QStringLiteral("  Chipring registreren"));
    auto *verwijder = knop(this, "Command8", QStringLiteral("Koppeling verwijderen"));
    auto *lees = knop(this, "Command1", QStringLiteral("Koppeltabel inlezen"));
    auto *zend = knop(this, "Command5", QStringLiteral("Koppeltabel zenden"));
    auto *programma = knop(this, "Command6", QStringLiteral("Programma zenden"));
    auto *print = knop(this, "Command7", QStringLiteral("Koppeltabel printen"));
    auto *herstel = knop(this, "Command9", QStringLiteral("Klok herstellen"));
    auto *klaar = knop(this, "Command4", QStringLiteral("Klaar / OK"));
    opbouwen({koppel, registreer, verwijder, lees, zend, programma, print, herstel, klaar}, nummerPoort());
    resize(1000, 600);

    m_ringen->installEventFilter(this);
    connect(m_ringen, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { koppelen(); });
    connect(koppel, &QPushButton::clicked, this, &BriconKoppel::koppelen);
    connect(registreer, &QPushButton::clicked, this, &BriconKoppel::registreren);
    connect(verwijder, &QPushButton::clicked, this, &BriconKoppel::verwijderen);
    connect(lees, &QPushButton::clicked, this, &BriconKoppel::lezen);
    connect(zend, &QPushButton::clicked, this, &BriconKoppel::zenden);
    connect(herstel, &QPushButton::clicked, this, &BriconKoppel::herstellen);
    connect(print, &QPushButton::clicked, this, [this] { printen(QStringLiteral("koppeltabel-bricon"), 55); });
    connect(programma, &QPushButton::clicked, this, [this] { openTipesProgramma(this); });
    connect(klaar, &QPushButton::clicked, this, &BriconKoppel::accept);
}

BriconKoppel::~BriconKoppel()
{
    // The ring list still exists at this point. Taking the filter off now keeps events from the
    // rest of the teardown from being sent to a window that is already partly destroyed.
    m_ringen->removeEventFilter(this);
}

bool BriconKoppel::eventFilter(QObject *o, QEvent *e)
{
    // The base class handles the event first and its answer is returned unchanged; what follows
    // only adjusts the current row, the list's visibility and the status line.
    const bool uit = Koppelvenster::eventFilter(o, e);
    if (o == m_leden && e->type() == QEvent::FocusIn) {
        m_status->setText(QStringLiteral("Kies lid / Voer het NPO-lidnummer in. Druk op Enter."));
    } else if (o == m_leden && e->type() == QEvent::FocusOut && !m_bezig) {
        // The m_bezig test keeps a focus change during an exchange from overwriting the progress
        // text on the status line.
        tellen(QStringLiteral("Aantal duiven: "));
    } else if (o == m_ringen && e->type() == QEvent::FocusIn && !m_bezig && m_flexhok->rows() > 1) {
        // Row 0 is the heading, so a current row below 1 means that no pigeon is chosen yet; the
        // first one is then selected so that a command has a row to work on.
        if (m_flexhok->row() < 1)
            m_flexhok->setCurrent(1, koppelkolom::Key);
        m_ringen->show();
        tellen(QStringLiteral("Aantal duiven:"));
        m_status->setText(m_status->text() + QStringLiteral("       Kies een duif en/of kies een bewerking."));
    }
    return uit;
}

// Common route for the exchanges: stappen gets the open connection and the port number, and its
// result decides whether the exchange succeeded. False means that it failed or that another one
// was still running, so callers must use what stappen filled in only after true. The text in
// afgebroken goes to verbinden for the case of failure.
template <typename F>
bool BriconKoppel::dialoog(F &&stappen, const QString &afgebroken)
{
    if (m_bezig)
        return false;
    return verbinden([&](Verbinding &v) { return stappen(v, poortnummer()); }, afgebroken);
}

// Reads one chip at the antenna and ties it to the selected pigeon. The order is chip, store,
// grid: a failure in either of the first two leaves the grid as it was.
void BriconKoppel::koppelen()
{
    if (m_bezig)
        return;
    Grid &h = *m_flexhok;
    if (!m_ringen->isVisible() || h.rows() <= 1) {
        msgbox(QStringLiteral("Er is nog geen koppeltabel geladen!!"), MsgIcon::Critical,
               QStringLiteral("Koppeltabel zenden."));
        return;
    }
    // The row is fixed before the antenna is read, so the chip goes to the pigeon that was
    // selected at the start even if the selection moves meanwhile. With no pigeon selected, row 0
    // becomes row 1.
    const int rij = std::max(h.row(), 1);
    m_status->setText(QStringLiteral("Haal duif / chipring over de inkorfantenne als het rode lampje uit is!"));
    Briconchip c;
    const QString nietGekoppeld = QStringLiteral("Er is geen chipring gelezen; er is niets gekoppeld.");
    if (!dialoog(
            [&c](Verbinding &v, int poort) {
                // An answer without a chip number counts as failure, because an empty number would
                // otherwise be stored as a coupling.
                c = briconChipLezen(v, poort);
                return c.uitkomst == Uitkomst::Ok && !c.chip.isEmpty();
            },
            nietGekoppeld)) {
        // The rings take the focus back; the line still says what happened.
        m_ringen->setFocus();
        m_status->setText(nietGekoppeld);
        return;
    }
    const QString pkey = h.textMatrix(rij, koppelkolom::Pkey).trimmed();
    const Koppelvastlegging o = koppelingVastleggen(shared().hok, pkey, c.chip, QStringLiteral("Bricon"));
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeling van ring ") + h.textMatrix(rij, koppelkolom::Ring), o.fout)) {
        m_ringen->setFocus();
        return;
    }
    // A chip belongs to one ring at a time, so other rows showing the same number are blanked. If
    // chip 00A1B2C3 stood in row 4 and is now coupled to row 7, row 4 becomes spaces and row 7
    // gets the number. Case is ignored because the number is hexadecimal text.
    for (int r = 1; r < h.rows(); ++r)
        if (r != rij && h.textMatrix(r, koppelkolom::Chipring).trimmed().compare(c.chip, Qt::CaseInsensitive) == 0) {
            h.setTextMatrix(r, koppelkolom::Chipring, QString(8, QLatin1Char(' ')));
            h.setTextMatrix(r, koppelkolom::Systeem, QString(16, QLatin1Char(' ')));
        }
    h.setTextMatrix(rij, koppelkolom::Chipring, c.chip);
    h.setTextMatrix(rij, koppelkolom::Systeem, QStringLiteral("Bricon"));
    tellen(QStringLiteral("Aantal duiven:"));
    m_ringen->setFocus();
}

// Only shows the number of the chip that was read; no store or grid is changed, so this also works
// without a loaded member.
void BriconKoppel::registreren()
{
    m_status->setText(QStringLiteral("Haal de chipring over de inkorfantenne!"));
    QApplication::beep();
    Briconchip c;
    if (dialoog(
            [&c](Verbinding &v, int poort) {
                c = briconChipLezen(v, poort);
                return c.uitkomst == Uitkomst::Ok && !c.chip.isEmpty();
            },
            QStringLiteral("Er is geen chipring gelezen.")))
        m_status->setText(QStringLiteral("Chipring: ") + c.chip);
}

// Clears the coupling of the selected pigeon in the store and then in the grid. The pigeon itself
// stays in both.
void BriconKoppel::verwijderen()
{
    if (m_bezig)
        return;
    Grid &h = *m_flexhok;
    if (h.rows() <= 1) {
        msgbox(QStringLiteral("Er is nog geen hoklijst/koppeltabel van de harde schijf geladen!"), MsgIcon::Critical,
               QStringLiteral("Duiven koppelen"));
        return;
    }
    const int rij = std::max(h.row(), 1);
    RecordStore &hok = shared().hok;
    hok.setIndex(kPkeyVeld);
    // The steps run from left to right and stop at the first failure: the fields are changed only
    // when seek returns 0 for this pigeon's key, and update runs only when both fields were
    // accepted.
    const bool ok = hok.seek(h.textMatrix(rij, koppelkolom::Pkey).trimmed()) == 0
        && hok.setField(QStringLiteral("Chipring"), QString(8, QLatin1Char(' ')))
        && hok.setField(QStringLiteral("Systeem"), QString(9, QLatin1Char(' '))) && hok.update();
    // The error text is fetched before cancelUpdate, so that it belongs to the step that failed.
    const QString fout = ok ? QString() : hok.lastError();
    if (!ok)
        hok.cancelUpdate();
    if (!opslagresultaat(ok, QStringLiteral("De koppeling van ring ") + h.textMatrix(rij, koppelkolom::Ring), fout))
        return;
    h.setTextMatrix(rij, koppelkolom::Chipring, QString(8, QLatin1Char(' ')));
    h.setTextMatrix(rij, koppelkolom::Systeem, QString(8, QLatin1Char(' ')));
    int aantal = 0;
    // Counts the coupled pigeons by reading each chip number as hexadecimal. Blank text and a
    // number of only zeros both give 0 and are not counted, while 0000001A gives 26 and is. With
    // 13 grid rows the total shown is 12, because the heading is left out.
    for (int r = 1; r < h.rows(); ++r)
        if (h.textMatrix(r, koppelkolom::Chipring).trimmed().toLongLong(nullptr, 16) != 0)
            ++aantal;
    m_status->setText(values::Str(double(h.rows() - 1)) + QLatin1Char('/') + values::Str(double(aantal))
                      + QStringLiteral(" Kies volgende duif of kies een ander lid."));
    h.setCurrent(rij, koppelkolom::Key);
    m_ringen->setFocus();
}

// Reads the coupling table from the clock, stores it, and then fills the grid again from the
// store. The member shown afterwards is the one named by the clock's table, which need not be the
// one selected before.
void BriconKoppel::lezen()
{
    if (m_bezig)
        return;
    // Asked before the connection is opened, because the clock has to be put in its PC mode by
    // hand; cancelling here leaves port and stores untouched.
    if (msgbox(QStringLiteral("Kies op het bedieningsapparaat de optie < 5.PC-verb. >"), MsgIcon::None,
               QStringLiteral("Koppeltabel verzenden"), MsgButtons::OkCancel)
        != MsgResult::Ok) {
        m_status->setText(QStringLiteral("Inlezen koppeltabel is geannuleerd!"));
        return;
    }
    Briconkoppeltabel t;
    if (!dialoog(
            [this, &t](Verbinding &v, int poort) {
                t = briconKoppeltabelLezen(v, poort, [this](const QString &s) { m_status->setText(s); });
                return t.uitkomst == Uitkomst::Ok;
            },
            kLezenAfgebroken))
        return;
    // The whole table is in memory before the first record is stored, so an exchange that breaks
    // off changes nothing in the member or loft store.
    const Briconkoppelopslag o = briconKoppelingenOpslaan(shared().lid, shared().hok, t);
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + o.lidnr, o.fout))
        return;
    lidIngelezen(o.lidnr, o.lidToegevoegd);
    m_status->setText(QStringLiteral("S.v.p. even wachten tabel wordt gevuld!"));
    (void)koppeltabelVullen(*m_flexhok, shared().hok, o.lidnr);
    // Only the heading is left, so there is no pigeon to select. Hiding the list also makes
    // koppelen() refuse until a table is shown again.
    if (m_flexhok->rows() <= 1) {
        m_ringen->hide();
        tellen(QStringLiteral("Aantal duiven:"));
        return;
    }
    m_ringen->show();
    tellen(QStringLiteral("Aantal duiven:"));
    m_flexhok->setCurrent(1, koppelkolom::Key);
    m_ringen->setFocus();
}

// Sends the member record and the coupled rings of the grid to the clock. All questions and checks
// come before the connection is opened, so a refusal at any of them sends nothing.
void BriconKoppel::zenden()
{
    if (m_bezig)
        return;
    const QString lid = lidnr();
    const int lr = m_flexlid.row();
    if (!zendenBevestigd(lid, m_flexlid.textMatrix(lr, 2)))
        return;
    if (msgbox(QStringLiteral("Kies op het bedieningsapparaat de optie < 5.PC-verb. >"), MsgIcon::None,
               QStringLiteral("Koppeltabel verzenden"), MsgButtons::OkCancel)
        != MsgResult::Ok) {
        m_status->setText(QStringLiteral("Zenden koppeltabel is geannuleerd!"));
        return;
    }
    Grid &h = *m_flexhok;
    if (h.rows() <= 1) {
        msgbox(QStringLiteral("Geen duiven in het bestand! Of geen lid geactiveerd!"), MsgIcon::Critical,
               QStringLiteral("Koppeltabel verzenden"));
        return;
    }
    // The member must be found before lidrecord() is called below: that function receives only the
    // store, not a number, and so depends on the record this search makes current.
    if (!lidZoeken(lid, QStringLiteral("Koppeltabel verzenden")))
        return;
    RecordStore &leden = shared().lid;
    const QByteArray lidrecord = bricon::lidrecord(leden);
    // This sorts the window's own grid, not a copy, so row numbers taken before this line may
    // point to other pigeons afterwards. The records are sent in order of year and then ring.
    h.sort({koppelkolom::Jaar, koppelkolom::Ring});
    QList<QByteArray> records;
    for (int r = 1; r < h.rows(); ++r) {
        const QString chip = h.textMatrix(r, koppelkolom::Chipring).trimmed();
        // Pigeons without a usable chip number are left out. If none remains, records is empty and
        // the exchange still goes ahead with the member record.
        if (chip.isEmpty() || !chipgeldig(chip))
            continue;
        records << bricon::koppelrecord(h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Jaar),
                                        h.textMatrix(r, koppelkolom::Ring), h.textMatrix(r, koppelkolom::Sexe), chip);
    }
    int verzonden = 0;
    if (!dialoog(
            [&](Verbinding &v, int poort) {
                return briconKoppeltabelZenden(v, poort, lidrecord, records,
                                               [this](const QString &s) { m_status->setText(s); }, &verzonden)
                    == Uitkomst::Ok;
            },
            kZendenMislukt))
        return;
    m_status->setText(QStringLiteral("Koppeltabel met succes verzonden! Kies nieuw lid of Programma zenden."));
    // The exchange can succeed while the clock took only part of the list. With 1050 records and
    // verzonden at 1000, the message names 1000 accepted and 50 not sent; rows skipped above are
    // not part of either figure.
    if (verzonden < records.size())
        msgbox(QStringLiteral("De klok neemt niet meer dan ") + QString::number(verzonden)
                   + QStringLiteral(" gekoppelde ringen aan; de overige ") + QString::number(records.size() - verzonden)
                   + QStringLiteral(" zijn niet verzonden."),
               MsgIcon::Exclamation, QStringLiteral("Koppeltabel verzenden"));
}

// Puts the basketed pigeons of an earlier chosen race back into the clock. The race name from the
// season programme leads to the pigeon store, which is opened here separately from the shared
// stores and closed again before the result is shown.
void BriconKoppel::herstellen()
{
    if (m_bezig)
        return;
    // The previous command's line says nothing about this one.
    m_status->clear();
    // The race whose pigeons go back into the clock is the race chosen in
    // the season programme, read from its own pigeon store.
    const Grid &prog = shared().flexprog;
    const int pr = prog.row();
    // The row is checked against both ends of the programme grid; the heading or a row outside it
    // gives an empty name, which is handled as no race chosen.
    const QString naam = pr >= 1 && pr < prog.rows() ? prog.textMatrix(pr, programma::NaamLosplaats).trimmed() : QString();
    if (naam.isEmpty()) {
        msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\n\nEerst een wedvlucht kiezen in het wedvluchten programma."),
               MsgIcon::Critical, kHerstelTitel);
        return;
    }
    const QString basis = paths::join(globals().programmapad, QStringLiteral("\\vluchten\\") + naam + QStringLiteral("_duiven"));
    // The name becomes part of a file path, so it is checked first; the || then skips the look on
    // disk for a name that is not allowed. Until here basis is only text.
    if (!paths::isSafeFileNamePart(naam) || !RecordStore::exists(basis)) {
        msgbox(QStringLiteral("Van wedvlucht ") + naam + QStringLiteral(" zijn geen duiven ingekorfd."), MsgIcon::Critical,
               kHerstelTitel);
        return;
    }
    if (!askYesNo(QStringLiteral("Wedvlucht: ") + naam + QStringLiteral("\r\n\r\n")
                      + QStringLiteral("1) Is de klok geladen met de liefhebbersgegevens?\r\n"
                                       "2) Is de wedvlucht geladen in de klok?\r\n\r\nDOORGAAN?"),
                  kHerstelTitel)) {
        m_voortgang->setValue(0);
        return;
    }
    RecordStore duif;
    if (!openStore(duif, basis, DuifRecord())) {
        msgbox(QStringLiteral("De duiven van wedvlucht ") + naam + QStringLiteral(" zijn niet te lezen: ")
                   + duif.lastError(),
               MsgIcon::Critical, kHerstelTitel);
        return;
    }
    const QString lid = lidnr();
    // The steps use duif by reference, so the store has to stay open until dialoog returns. The
    // result is kept in a variable so that the close below runs after success and failure alike.
    const bool hersteld = dialoog(
        [&](Verbinding &v, int poort) {
            return briconKlokHerstellen(v, poort, duif, lid, [this](const QString &s) { m_status->setText(s); })
                == Uitkomst::Ok;
        },
        QStringLiteral("De klok is niet hersteld."));
    (void)duif.close();   // read only: nothing to write
    if (hersteld)
        m_status->setText(QStringLiteral("De klok is hersteld met de duiven van wedvlucht ") + naam + QLatin1Char('.'));
}

} // namespace qor::clocks
