#include "clocks/windows/briconkoppel.h"

#include "clocks/briconkoppeling.h"
#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/storebatch.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "core/windows/printerinstellen.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {
const QString kHerstelTitel = QStringLiteral(" [ Klok herstellen. ] ");

int gekoppeld(const Grid &h)
{
    int n = 0;
    for (int r = 1; r < h.rows(); ++r)
        if (!h.textMatrix(r, koppelkolom::Chipring).trimmed().isEmpty())
            ++n;
    return n;
}
} // namespace

void openBriconKoppel(QWidget *parent)
{
    openbasisbestanden();
    {
        Grid flexlid;
        const QString grd =
            paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\leden.grd")));
        (void)koppelLedenTabel(flexlid, Koppelsysteem::Bricon, grd, shared().lid);
        BriconKoppel venster(flexlid, parent);
        venster.setWindowTitle(koppelvensterTitel(Koppelsysteem::Bricon));
        venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
        venster.exec();
    }
    (void)basisbestandenSluiten();
}

BriconKoppel::BriconKoppel(Grid &flexlid, QWidget *parent)
    : QorDialog(QStringLiteral("Bricon_koppelen"), parent), m_flexlid(flexlid), m_flexhok(std::make_unique<Grid>())
{
    setWindowTitle(koppelvensterTitel(Koppelsysteem::Bricon));
    const Globals &g = globals();

    m_filter = new QCheckBox(QStringLiteral("Alleen leden van inkorflokaal: ") + g.inkorflokaal.trimmed()
                                 + QStringLiteral(" tonen!"),
                             this);
    m_filter->setObjectName(QStringLiteral("Check1"));
    m_leden = new GridView(this);
    m_leden->setObjectName(QStringLiteral("Flexlid"));
    m_leden->setGrid(&m_flexlid);
    m_leden->setRowSelection(true);
    m_flexlid.setEditable(false);

    Grid &h = *m_flexhok;
    h.setCols(koppelkolom::Kolommen);
    h.setRows(1);
    h.setEditable(false);
    const struct {
        const char *kop;
        int breedte;
    } kolommen[] = {{"Pkey", 0},  {" Key", 500},  {" Jaar", 500},     {"     Alu-ring", 1000},
                    {"M/V", 520}, {" Land", 520}, {"Chipring", 1000}, {"EC-Systeem", 1440}};
    for (int c = 0; c < koppelkolom::Kolommen; ++c) {
        h.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        h.setColWidth(c, kolommen[c].breedte);
    }
    h.setColHidden(koppelkolom::Pkey, true);
    h.setColAlignment(koppelkolom::Chipring, int(Qt::AlignLeft | Qt::AlignVCenter));
    m_ringen = new GridView(this);
    m_ringen->setObjectName(QStringLiteral("Flexhok"));
    m_ringen->setGrid(&h);
    m_ringen->setRowSelection(true);

    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *poortRij = new QHBoxLayout(frame);
    auto *label = new QLabel(QStringLiteral("Nummer communicatie-poort:"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    poortRij->addWidget(label);
    m_poort = new QLineEdit(QString::number(g.briconpoort), frame);
    m_poort->setObjectName(QStringLiteral("Text1"));
    m_poort->setMaximumWidth(60);
    poortRij->addWidget(m_poort);

    m_koppel = knop(this, "Command3", QStringLiteral("  Duif koppelen"));
    m_registreer = knop(this, "Command2", QStringLiteral("  Chipring registreren"));
    m_verwijder = knop(this, "Command8", QStringLiteral("Koppeling verwijderen"));
    m_lees = knop(this, "Command1", QStringLiteral("Koppeltabel inlezen"));
    m_zend = knop(this, "Command5", QStringLiteral("Koppeltabel zenden"));
    m_programma = knop(this, "Command6", QStringLiteral("Programma zenden"));
    m_print = knop(this, "Command7", QStringLiteral("Koppeltabel printen"));
    m_herstel = knop(this, "Command9", QStringLiteral("Klok herstellen"));
    m_klaar = knop(this, "Command4", QStringLiteral("Klaar / OK"));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 750);
    m_voortgang->setValue(0);
    m_status = new QLabel(QStringLiteral("Kies PC verbinding op het Bricon systeem."), this);
    m_status->setObjectName(QStringLiteral("StatusBar"));

    auto *links = new QVBoxLayout;
    links->addWidget(m_filter);
    links->addWidget(m_leden, 1);
    auto *knoppen = new QVBoxLayout;
    knoppen->addWidget(frame);
    for (QPushButton *b : {m_koppel, m_registreer, m_verwijder, m_lees, m_zend, m_programma, m_print, m_herstel,
                           m_klaar})
        knoppen->addWidget(b);
    knoppen->addStretch(1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 3);
    boven->addWidget(m_ringen, 3);
    boven->addLayout(knoppen, 1);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 1);
    hoofd->addWidget(m_voortgang);
    hoofd->addWidget(m_status);
    resize(1000, 600);

    m_leden->installEventFilter(this);
    m_ringen->installEventFilter(this);
    connect(m_filter, &QCheckBox::toggled, this, &BriconKoppel::filteren);
    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        globals().briconpoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    // Another member row: his rings are shown once the member table is left.
    connect(m_leden->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &nu, const QModelIndex &was) {
                if (nu.row() != was.row())
                    m_flexhok->setRows(1);
            });
    // Enter or a double click on a member goes to his rings.
    auto naarRingen = [this](const QModelIndex &) {
        m_ringen->setEnabled(true);
        m_ringen->show();
        m_ringen->setFocus();
    };
    connect(m_leden, &QAbstractItemView::activated, this, naarRingen);
    connect(m_leden, &QAbstractItemView::doubleClicked, this, naarRingen);
    connect(m_ringen, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { koppelen(); });
    connect(m_koppel, &QPushButton::clicked, this, &BriconKoppel::koppelen);
    connect(m_registreer, &QPushButton::clicked, this, &BriconKoppel::registreren);
    connect(m_verwijder, &QPushButton::clicked, this, &BriconKoppel::verwijderen);
    connect(m_lees, &QPushButton::clicked, this, &BriconKoppel::lezen);
    connect(m_zend, &QPushButton::clicked, this, &BriconKoppel::zenden);
    connect(m_herstel, &QPushButton::clicked, this, &BriconKoppel::herstellen);
    connect(m_print, &QPushButton::clicked, this, &BriconKoppel::printen);
    connect(m_programma, &QPushButton::clicked, this, [this] { openTipesProgramma(this); });
    connect(m_klaar, &QPushButton::clicked, this, &BriconKoppel::accept);
    posities_bewaren();
}

BriconKoppel::~BriconKoppel()
{
    m_leden->removeEventFilter(this);
    m_ringen->removeEventFilter(this);
    m_leden->setGrid(nullptr);
    m_ringen->setGrid(nullptr);
}

bool BriconKoppel::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_leden && e->type() == QEvent::FocusIn) {
        m_status->setText(QStringLiteral("Kies lid / Voer het NPO-lidnummer in. Druk op Enter."));
        // The member in hand is the current row: Enter works at once.
        if (!m_leden->currentIndex().isValid() && m_flexlid.rows() > 1) {
            const int r = std::max(m_flexlid.row(), 1);
            m_leden->setCurrentIndex(m_leden->gridModel()->index(r - 1, 1));
        }
    } else if (o == m_leden && e->type() == QEvent::FocusOut && !m_bezig) {
        vullen();
    } else if (o == m_ringen && e->type() == QEvent::FocusIn && !m_bezig && m_flexhok->rows() > 1) {
        if (m_flexhok->row() < 1)
            m_flexhok->setCurrent(1, koppelkolom::Key);
        m_ringen->show();
        tellen(QStringLiteral("Aantal duiven:"));
        m_status->setText(m_status->text() + QStringLiteral("       Kies een duif en/of kies een bewerking."));
    }
    return QorDialog::eventFilter(o, e);
}

void BriconKoppel::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    QorDialog::reject();
}

QString BriconKoppel::lidnr() const
{
    const int r = m_flexlid.row();
    return r >= 1 && r < m_flexlid.rows() ? m_flexlid.textMatrix(r, 1).trimmed() : QString();
}

void BriconKoppel::tellen(const QString &voor)
{
    m_status->setText(voor + values::Str(double(m_flexhok->rows() - 1)) + QStringLiteral(", gekoppeld: ")
                      + values::Str(double(gekoppeld(*m_flexhok))));
}

void BriconKoppel::vullen()
{
    const int n = koppeltabelVullen(*m_flexhok, shared().hok, lidnr());
    m_ringen->setVisible(n > 0);
    tellen(QStringLiteral("Aantal duiven: "));
    if (gekoppeld(*m_flexhok) > 0) {
        m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
        m_flexhok->setCurrent(1, koppelkolom::Key);
    }
}

void BriconKoppel::filteren(bool aan)
{
    const QString lokaal = globals().inkorflokaal.trimmed();
    for (int r = 1; r < m_flexlid.rows(); ++r)
        m_flexlid.setRowHidden(r, aan && m_flexlid.textMatrix(r, 24).trimmed() != lokaal);
}

void BriconKoppel::bezig(bool aan)
{
    m_bezig = aan;
    for (QWidget *w : std::initializer_list<QWidget *>{m_koppel, m_registreer, m_verwijder, m_lees, m_zend,
                                                       m_programma, m_print, m_herstel, m_klaar, m_poort, m_leden,
                                                       m_ringen, m_filter})
        w->setEnabled(!aan);
    if (aan)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

template <typename F>
void BriconKoppel::dialoog(F &&stappen)
{
    if (m_bezig)
        return;
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    v.timeoutsec = 5;
    v.melder = toonMelding;
    v.voortgang = [this](int waarde) { m_voortgang->setValue(waarde); };
    v.afbreken = [this] { return m_afbreken; };
    m_afbreken = false;
    m_voortgang->setValue(0);
    bezig(true);
    stappen(v, int(values::ValInt(m_poort->text())));
    bezig(false);
    m_voortgang->setValue(0);
}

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
    const int rij = std::max(h.row(), 1);
    m_status->setText(QStringLiteral("Haal duif / chipring over de inkorfantenne als het rode lampje uit is!"));
    Briconchip c;
    dialoog([&c](Verbinding &v, int poort) { c = briconChipLezen(v, poort); });
    if (c.uitkomst != Uitkomst::Ok || c.chip.isEmpty()) {
        m_status->setText(QStringLiteral("Er is geen chipring gekoppeld."));
        m_ringen->setFocus();
        return;
    }
    const QString pkey = h.textMatrix(rij, koppelkolom::Pkey).trimmed();
    RecordStore &hok = shared().hok;
    // The chip leaves the ring that held it, in the store and in the table.
    QStringList houders;
    hok.setIndex(QStringLiteral("Chipring"));
    if (hok.seek(c.chip) == 0)
        for (; !hok.eof() && hok.text(QStringLiteral("Chipring")).trimmed() == c.chip; hok.moveNext())
            if (hok.text(QStringLiteral("Pkey")).trimmed() != pkey)
                houders << hok.text(QStringLiteral("Pkey"));
    StoreBatch batch;
    bool ok = true;
    QString fout;
    hok.setIndex(0);
    for (const QString &houder : houders) {
        if (hok.seek(houder) != 0)
            continue;
        ok = hok.setField(QStringLiteral("Chipring"), QString(8, QLatin1Char(' ')))
            && hok.setField(QStringLiteral("Systeem"), QString(9, QLatin1Char(' '))) && hok.update();
        if (!ok)
            break;
    }
    ok = ok && hok.seek(pkey) == 0 && hok.setField(QStringLiteral("Chipring"), c.chip)
        && hok.setField(QStringLiteral("Systeem"), QStringLiteral("Bricon")) && hok.update();
    if (!ok) {
        fout = hok.lastError();
        hok.cancelUpdate();
    }
    const bool vastgelegd = batch.commit();
    if (!opslagresultaat(ok && vastgelegd, QStringLiteral("De koppeling van ring ") + h.textMatrix(rij, koppelkolom::Ring),
                         ok ? batch.error() : fout)) {
        m_ringen->setFocus();
        return;
    }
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

void BriconKoppel::registreren()
{
    m_status->setText(QStringLiteral("Haal de chipring over de inkorfantenne!"));
    QApplication::beep();
    Briconchip c;
    dialoog([&c](Verbinding &v, int poort) { c = briconChipLezen(v, poort); });
    if (c.uitkomst == Uitkomst::Ok && !c.chip.isEmpty())
        m_status->setText(QStringLiteral("Chipring: ") + c.chip);
}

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
    hok.setIndex(0);
    const bool ok = hok.seek(h.textMatrix(rij, koppelkolom::Pkey).trimmed()) == 0
        && hok.setField(QStringLiteral("Chipring"), QString(8, QLatin1Char(' ')))
        && hok.setField(QStringLiteral("Systeem"), QString(9, QLatin1Char(' '))) && hok.update();
    const QString fout = ok ? QString() : hok.lastError();
    if (!ok)
        hok.cancelUpdate();
    if (!opslagresultaat(ok, QStringLiteral("De koppeling van ring ") + h.textMatrix(rij, koppelkolom::Ring), fout))
        return;
    h.setTextMatrix(rij, koppelkolom::Chipring, QString(8, QLatin1Char(' ')));
    h.setTextMatrix(rij, koppelkolom::Systeem, QString(8, QLatin1Char(' ')));
    int aantal = 0;
    for (int r = 1; r < h.rows(); ++r)
        if (h.textMatrix(r, koppelkolom::Chipring).trimmed().toLongLong(nullptr, 16) != 0)
            ++aantal;
    m_status->setText(values::Str(double(h.rows() - 1)) + QLatin1Char('/') + values::Str(double(aantal))
                      + QStringLiteral(" Kies volgende duif of kies een ander lid."));
    h.setCurrent(rij, koppelkolom::Key);
    m_ringen->setFocus();
}

void BriconKoppel::lezen()
{
    if (m_bezig)
        return;
    if (msgbox(QStringLiteral("Kies op het bedieningsapparaat de optie < 5.PC-verb. >"), MsgIcon::None,
               QStringLiteral("Koppeltabel verzenden"), MsgButtons::OkCancel)
        != MsgResult::Ok) {
        m_status->setText(QStringLiteral("Inlezen koppeltabel is geannuleerd!"));
        return;
    }
    Briconkoppeltabel t;
    dialoog([this, &t](Verbinding &v, int poort) {
        t = briconKoppeltabelLezen(v, poort, [this](const QString &s) { m_status->setText(s); });
    });
    if (t.uitkomst != Uitkomst::Ok) {
        m_status->setText(QStringLiteral("Inlezen koppeltabel is afgebroken; de koppelingen zijn ongewijzigd."));
        return;
    }
    const Briconkoppelopslag o = briconKoppelingenOpslaan(shared().lid, shared().hok, t);
    if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + o.lidnr, o.fout))
        return;
    if (o.lidToegevoegd) {
        RecordStore &lid = shared().lid;
        const int r = m_flexlid.rows();
        m_flexlid.setRows(r + 1);
        for (int c = 0; c <= 5; ++c)
            m_flexlid.setTextMatrix(r, c, lid.field(c).toString());
    }
    const int r = m_flexlid.findRow(o.lidnr, 1);
    if (r >= 1) {
        m_flexlid.setCurrent(r, 1);
        m_leden->scrollTo(m_leden->gridModel()->index(r - 1, 1));
    }
    m_status->setText(QStringLiteral("S.v.p. even wachten tabel wordt gevuld!"));
    (void)koppeltabelVullen(*m_flexhok, shared().hok, o.lidnr);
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

void BriconKoppel::zenden()
{
    if (m_bezig)
        return;
    const QString lid = lidnr();
    const int lr = m_flexlid.row();
    if (!askYesNo(QStringLiteral("Weet u zeker dat u de gegevens van:\r\n\r\n") + lid + QStringLiteral("\r\n")
                      + m_flexlid.textMatrix(lr, 2) + QStringLiteral("\r\n\r\nNaar de klok wilt zenden?"),
                  QStringLiteral(" [ Gegevens sturen J/N ] ")))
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
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.isEmpty() || leden.seek(lid) != 0) {
        // Without the member record there is no name or loft position to send.
        msgbox(QStringLiteral("Lid ") + lid + QStringLiteral(" staat niet in het ledenbestand; er is niets verzonden."),
               MsgIcon::Critical, QStringLiteral("Koppeltabel verzenden"));
        return;
    }
    const QByteArray lidrecord = bricon::lidrecord(leden);
    h.sort({koppelkolom::Jaar, koppelkolom::Ring});
    QList<QByteArray> records;
    for (int r = 1; r < h.rows(); ++r) {
        const QString chip = h.textMatrix(r, koppelkolom::Chipring).trimmed();
        if (chip.isEmpty() || !chipgeldig(chip))
            continue;
        records << bricon::koppelrecord(h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Jaar),
                                        h.textMatrix(r, koppelkolom::Ring), h.textMatrix(r, koppelkolom::Sexe), chip);
    }
    Uitkomst u = Uitkomst::Ok;
    int verzonden = 0;
    dialoog([&](Verbinding &v, int poort) {
        u = briconKoppeltabelZenden(v, poort, lidrecord, records, [this](const QString &s) { m_status->setText(s); },
                                    &verzonden);
    });
    if (u != Uitkomst::Ok) {
        m_status->setText(QStringLiteral("Zenden koppeltabel is niet gelukt!"));
        return;
    }
    m_status->setText(QStringLiteral("Koppeltabel met succes verzonden! Kies nieuw lid of Programma zenden."));
    if (verzonden < records.size())
        msgbox(QStringLiteral("De klok neemt niet meer dan ") + QString::number(verzonden)
                   + QStringLiteral(" gekoppelde ringen aan; de overige ") + QString::number(records.size() - verzonden)
                   + QStringLiteral(" zijn niet verzonden."),
               MsgIcon::Exclamation, QStringLiteral("Koppeltabel verzenden"));
}

void BriconKoppel::herstellen()
{
    if (m_bezig)
        return;
    // The race whose pigeons go back into the clock is the race chosen in
    // the season programme, read from its own pigeon store.
    const Grid &prog = shared().flexprog;
    const int pr = prog.row();
    const QString naam = pr >= 1 && pr < prog.rows() ? prog.textMatrix(pr, programma::NaamLosplaats).trimmed() : QString();
    if (naam.isEmpty()) {
        msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\n\nEerst een wedvlucht kiezen in het wedvluchten programma."),
               MsgIcon::Critical, kHerstelTitel);
        return;
    }
    const QString basis = paths::join(globals().programmapad, QStringLiteral("\\vluchten\\") + naam + QStringLiteral("_duiven"));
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
    Uitkomst u = Uitkomst::Ok;
    dialoog([&](Verbinding &v, int poort) {
        u = briconKlokHerstellen(v, poort, duif, lid, [this](const QString &s) { m_status->setText(s); });
    });
    (void)duif.close();   // read only: nothing to write
    if (u == Uitkomst::Ok)
        m_status->setText(QStringLiteral("De klok is hersteld met de duiven van wedvlucht ") + naam + QLatin1Char('.'));
}

void BriconKoppel::printen()
{
    const int lr = m_flexlid.row();
    const QString document = QStringLiteral("koppeltabel-bricon");
    if (!afdrukbestemming(this, document))
        return;
    const Globals &g = globals();
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString proef(90, QLatin1Char('='));
    printerinstellen(g.fontnaam, 10, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 5, 5, proef);
    const QList<QStringList> paginas =
        briconKoppelprint(*m_flexhok, m_flexlid.textMatrix(lr, 1), m_flexlid.textMatrix(lr, 2), Clock::currentDateTime());
    PagePrinter &p = printer();
    m_voortgang->setRange(0, 50);
    int regels = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            p.newPage();
        p.setCurrentY(boven);
        for (const QString &regel : paginas[i]) {
            p.setCurrentX(links);
            p.print(regel);
            m_voortgang->setValue(++regels % 50);
        }
    }
    m_voortgang->setValue(0);
    m_voortgang->setRange(0, 750);
    (void)afdrukresultaat(p.endDoc(), document);
}

} // namespace qor::clocks
