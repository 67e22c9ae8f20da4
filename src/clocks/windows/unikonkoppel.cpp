#include "clocks/windows/unikonkoppel.h"

#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/unikon.h"
#include "clocks/unikonkoppeling.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "core/windows/printerinstellen.h"
#include "members/ledentabel.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {
const QString kKiesLid = QStringLiteral("Kies lid / Enter het NPO-lidnummer");
}

void openUnikonKoppel(QWidget *parent)
{
    openbasisbestanden();
    {
        Grid flexlid;
        const QString grd =
            paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\leden.grd")));
        (void)koppelLedenTabel(flexlid, Koppelsysteem::Unikon, grd, shared().lid);
        UnikonKoppel venster(flexlid, parent);
        venster.exec();
    }
    (void)basisbestandenSluiten();
}

UnikonKoppel::UnikonKoppel(Grid &flexlid, QWidget *parent)
    : QorDialog(QStringLiteral("Unikon_leeskoppel"), parent), m_flexlid(flexlid), m_flexhok(std::make_unique<Grid>())
{
    setWindowTitle(QStringLiteral("Unikon koppeltabel inlezen"));
    const Globals &g = globals();

    m_filter = new QCheckBox(QStringLiteral("Alleen leden van inkorflokaal: ") + g.inkorflokaal.trimmed()
                                 + QStringLiteral(" tonen!"),
                             this);
    m_filter->setObjectName(QStringLiteral("Check1"));
    QFont vet = m_filter->font();
    vet.setBold(true);
    m_filter->setFont(vet);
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
    } kolommen[] = {{"Pkey", 0},       {" Key", 600}, {" Jaar", 600},       {"     Alu-ring", 1000},
                    {"M/V", 600},      {" Land", 600}, {"Chipring", 1000}, {"EC-Systeem", 1440}};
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
    poortRij->addWidget(new QLabel(QStringLiteral("Nummer communicatie-poort:"), frame));
    m_poort = new QLineEdit(QString::number(g.unikonpoort), frame);
    m_poort->setObjectName(QStringLiteral("Text1"));
    m_poort->setMaximumWidth(60);
    poortRij->addWidget(m_poort);
    auto *via = new QGroupBox(QStringLiteral("[ Inlezen via ] "), this);
    via->setObjectName(QStringLiteral("Frame2"));
    auto *viaRij = new QVBoxLayout(via);
    m_direct = new QRadioButton(QStringLiteral("Unikon inkorfantenne"), via);
    m_direct->setObjectName(QStringLiteral("Option5"));
    m_antenne = new QRadioButton(QStringLiteral("Benzing/Atis inkorfantenne"), via);
    m_antenne->setObjectName(QStringLiteral("Option6"));
    viaRij->addWidget(m_direct);
    viaRij->addWidget(m_antenne);
    (g.unikonadapter == 2 ? m_antenne : m_direct)->setChecked(true);

    m_lees = knop(this, "Command1", QStringLiteral("Start inlezen koppeltabel"));
    m_zend = knop(this, "Command3", QStringLiteral("Start koppeltabel zenden"));
    m_print = knop(this, "Command4", QStringLiteral("Koppeltabel printen"));
    m_klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 250);
    m_voortgang->setValue(0);
    m_status = new QLabel(QStringLiteral("Kies PC verbinding op het Unicon systeem."), this);
    m_status->setObjectName(QStringLiteral("StatusBar"));

    auto *links = new QVBoxLayout;
    links->addWidget(m_filter);
    links->addWidget(m_leden, 1);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(frame);
    rechts->addWidget(via);
    for (QPushButton *b : {m_lees, m_zend, m_print, m_klaar})
        rechts->addWidget(b);
    rechts->addWidget(m_ringen, 1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 3);
    boven->addLayout(rechts, 2);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 1);
    hoofd->addWidget(m_voortgang);
    hoofd->addWidget(m_status);
    resize(900, 560);

    m_leden->installEventFilter(this);
    m_ringen->installEventFilter(this);
    connect(m_filter, &QCheckBox::toggled, this, &UnikonKoppel::filteren);
    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        globals().unikonpoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    connect(m_direct, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 1;
    });
    connect(m_antenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 2;
    });
    // Another member row: his rings are shown once the member table is left.
    connect(m_leden->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &nu, const QModelIndex &was) {
                if (nu.row() != was.row())
                    m_flexhok->setRows(1);
            });
    // Enter or a double click on a member goes to his rings.
    connect(m_leden, &QAbstractItemView::activated, this, [this](const QModelIndex &) {
        m_ringen->setEnabled(true);
        m_ringen->show();
        m_ringen->setFocus();
    });
    connect(m_leden, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        m_ringen->setEnabled(true);
        m_ringen->show();
        m_ringen->setFocus();
    });
    connect(m_lees, &QPushButton::clicked, this, &UnikonKoppel::lezen);
    connect(m_zend, &QPushButton::clicked, this, &UnikonKoppel::zenden);
    connect(m_print, &QPushButton::clicked, this, &UnikonKoppel::printen);
    connect(m_klaar, &QPushButton::clicked, this, &UnikonKoppel::accept);
    posities_bewaren();
}

UnikonKoppel::~UnikonKoppel()
{
    m_leden->removeEventFilter(this);
    m_ringen->removeEventFilter(this);
    m_leden->setGrid(nullptr);
    m_ringen->setGrid(nullptr);
}

bool UnikonKoppel::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_leden && e->type() == QEvent::FocusIn) {
        m_status->setText(kKiesLid);
        // The member in hand is the current row: Enter works at once.
        if (!m_leden->currentIndex().isValid() && m_flexlid.rows() > 1) {
            const int r = std::max(m_flexlid.row(), 1);
            m_leden->setCurrentIndex(m_leden->gridModel()->index(r - 1, 1));
        }
    }
    else if (o == m_leden && e->type() == QEvent::FocusOut && !m_bezig)
        vullen();
    return QorDialog::eventFilter(o, e);
}

void UnikonKoppel::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    QorDialog::reject();
}

QString UnikonKoppel::lidnr() const
{
    const int r = m_flexlid.row();
    return r >= 1 && r < m_flexlid.rows() ? m_flexlid.textMatrix(r, 1).trimmed() : QString();
}

void UnikonKoppel::tellen(const QString &voor)
{
    int gekoppeld = 0;
    for (int r = 1; r < m_flexhok->rows(); ++r)
        if (!m_flexhok->textMatrix(r, koppelkolom::Chipring).trimmed().isEmpty())
            ++gekoppeld;
    m_status->setText(voor + values::Str(double(m_flexhok->rows() - 1)) + QStringLiteral(", gekoppeld: ")
                      + values::Str(double(gekoppeld)));
}

void UnikonKoppel::vullen()
{
    const int n = koppeltabelVullen(*m_flexhok, shared().hok, lidnr());
    m_ringen->setVisible(n > 0);
    tellen(QStringLiteral("Aantal duiven in hokringenbestand: "));
    bool gekoppeld = false;
    for (int r = 1; r < m_flexhok->rows(); ++r)
        gekoppeld = gekoppeld || !m_flexhok->textMatrix(r, koppelkolom::Chipring).trimmed().isEmpty();
    if (gekoppeld) {
        m_flexhok->sort({koppelkolom::Jaar, koppelkolom::Ring});
        m_flexhok->setCurrent(1, koppelkolom::Key);
    }
}

void UnikonKoppel::filteren(bool aan)
{
    const QString lokaal = globals().inkorflokaal.trimmed();
    for (int r = 1; r < m_flexlid.rows(); ++r)
        m_flexlid.setRowHidden(r, aan && m_flexlid.textMatrix(r, 24).trimmed() != lokaal);
}

void UnikonKoppel::bezig(bool aan)
{
    m_bezig = aan;
    for (QWidget *w : std::initializer_list<QWidget *>{m_lees, m_zend, m_print, m_klaar, m_poort, m_direct, m_antenne,
                                                       m_leden, m_ringen})
        w->setEnabled(!aan);
    if (aan)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

template <typename F>
void UnikonKoppel::dialoog(F &&stappen)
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
    stappen(v, int(values::ValInt(m_poort->text())), m_antenne->isChecked());
    bezig(false);
    m_voortgang->setValue(0);
}

void UnikonKoppel::lezen()
{
    dialoog([this](Verbinding &v, int poort, bool antenne) {
        const Unikonkoppeltabel t =
            unikonKoppeltabelLezen(v, poort, antenne, [this](const QString &s) { m_status->setText(s); });
        if (t.uitkomst != Uitkomst::Ok) {
            m_status->setText(QStringLiteral("Inlezen koppeltabel is afgebroken; de koppelingen zijn ongewijzigd."));
            return;
        }
        m_status->setText(QStringLiteral("Koppeltabel PC wordt nu bijgewerkt!"));
        const Unikonkoppelopslag o = unikonKoppelingenOpslaan(shared().lid, shared().hok, t);
        if (!opslagresultaat(o.ok, QStringLiteral("De koppeltabel van ") + o.lidnr, o.fout))
            return;
        if (o.lidToegevoegd) {
            members::adresrijToevoegen(m_flexlid, shared().lid);
        }
        const int r = m_flexlid.findRow(o.lidnr, 1);
        if (r >= 1) {
            m_flexlid.setCurrent(r, 1);
            m_leden->scrollTo(m_leden->gridModel()->index(r - 1, 1));
        }
        (void)koppeltabelVullen(*m_flexhok, shared().hok, o.lidnr);
        if (m_flexhok->rows() <= 1) {
            m_status->setText(QStringLiteral("Inlezen is klaar!!"));
            return;
        }
        m_ringen->show();
        tellen(QStringLiteral("Aantal duiven:"));
        m_flexhok->setCurrent(1, koppelkolom::Key);
    });
    if (m_flexhok->rows() > 1)
        m_ringen->setFocus();
}

void UnikonKoppel::zenden()
{
    const QString lid = lidnr();
    const int lr = m_flexlid.row();
    if (!askYesNo(QStringLiteral("Weet u zeker dat u de gegevens van:\r\n\r\n") + lid + QStringLiteral("\r\n")
                      + m_flexlid.textMatrix(lr, 2) + QStringLiteral("\r\n\r\nNaar de klok wilt zenden?"),
                  QStringLiteral(" [ Gegevens sturen J/N ] ")))
        return;
    RecordStore &leden = shared().lid;
    leden.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.isEmpty() || leden.seek(lid) != 0) {
        // Without the member record there is no name or loft position to send.
        msgbox(QStringLiteral("Lid ") + lid + QStringLiteral(" staat niet in het ledenbestand; er is niets verzonden."),
               MsgIcon::Critical, QStringLiteral(" [ Gegevens sturen J/N ] "));
        return;
    }
    const QString naam = naamopuitslag(leden).left(20);
    const QString noord = leden.text(QStringLiteral("GPS-Noord")), oost = leden.text(QStringLiteral("GPS-Oost"));
    QString clubnaam;
    RecordStore &ver = shared().ver;
    ver.setIndex(QStringLiteral("Vernr"));
    if (ver.seek(lid.left(4)) == 0)
        clubnaam = ver.text(QStringLiteral("Naam-vereniging")).left(20);
    const QList<QByteArray> stam{unikon::s1(lid.left(4), clubnaam), unikon::s2(lid.left(4), clubnaam),
                                 unikon::s3(lid, naam, noord, oost)};
    Grid &h = *m_flexhok;
    h.sort({koppelkolom::Jaar, koppelkolom::Ring});
    QList<QByteArray> records;
    QStringList passenNiet;
    for (int r = 1; r < h.rows(); ++r) {
        const QByteArray rec = unikon::koppelrecord(h.textMatrix(r, koppelkolom::Land), h.textMatrix(r, koppelkolom::Jaar),
                                                    h.textMatrix(r, koppelkolom::Ring), h.textMatrix(r, koppelkolom::Sexe),
                                                    h.textMatrix(r, koppelkolom::Chipring));
        if (rec.isEmpty())
            passenNiet << h.textMatrix(r, koppelkolom::Jaar) + QLatin1Char('-') + h.textMatrix(r, koppelkolom::Ring);
        else
            records << rec;
    }
    Uitkomst u = Uitkomst::Ok;
    dialoog([&](Verbinding &v, int poort, bool antenne) {
        u = unikonKoppeltabelZenden(v, poort, antenne, stam, records, [this](const QString &s) { m_status->setText(s); });
    });
    if (u != Uitkomst::Ok) {
        m_status->setText(QStringLiteral("Zenden koppeltabel is niet gelukt!"));
        return;
    }
    m_status->setText(kKiesLid);
    if (!passenNiet.isEmpty())
        msgbox(QStringLiteral("Deze ringen passen niet in de koppeltabel van de klok en zijn niet verzonden:\r\n")
                   + passenNiet.join(QStringLiteral(", ")),
               MsgIcon::Exclamation, QStringLiteral(" [ Gegevens sturen J/N ] "));
}

void UnikonKoppel::printen()
{
    const int lr = m_flexlid.row();
    const QString document = QStringLiteral("koppeltabel-unikon");
    if (!afdrukbestemming(this, document))
        return;
    const Globals &g = globals();
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString proef(90, QLatin1Char('='));
    printerinstellen(g.fontnaam, 10, PagePrinter::kPaperA4, links, boven, breedte, hoogte, perPagina, 5, 5, proef);
    const Koppelprint k = unikonKoppelprint(*m_flexhok, m_flexlid.textMatrix(lr, 1), m_flexlid.textMatrix(lr, 2),
                                            Clock::currentDateTime(), std::max(1, int(perPagina)));
    PagePrinter &p = printer();
    for (int i = 0; i < k.paginas.size(); ++i) {
        if (i > 0)
            p.newPage();
        p.setCurrentY(boven);
        for (const QString &regel : k.paginas[i]) {
            p.setCurrentX(links);
            p.print(regel);
        }
    }
    (void)afdrukresultaat(p.endDoc(), document);
}

} // namespace qor::clocks
