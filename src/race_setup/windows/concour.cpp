#include "race_setup/windows/concour.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "platform/windows/dialogs.h"

#include <QDir>
#include "platform/windows/gridview.h"
#include "platform/values.h"
#include "core/coordinaten.h"
#include "race_setup/herberekenen.h"
#include "race_setup/koppelingen.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/taakvenster.h"
#include "platform/clock.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace qor {

namespace {

QPushButton *knop(const QString &naam, const QString &tekst, QWidget *parent)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(naam);
    b->setAutoDefault(false);
    return b;
}

} // namespace

Concour::Concour(QWidget *parent)
    : QorDialog(QStringLiteral("concour"), parent)
{
    setWindowTitle(QStringLiteral("Organisatie's"));
    // Left only through OK or "Annuleren" (Escape included), not the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    concour::laden();
    RaceData &rd = racedata();

    m_file1 = new QListWidget(this);
    m_file1->setObjectName(QStringLiteral("File1"));
    m_file1->addItems(poolsysteembestanden());
    if (m_file1->count() > 0)
        m_file1->setCurrentRow(0);
    connect(m_file1, &QListWidget::itemDoubleClicked, this, [this] { toevoegen(); });

    auto *command1 = knop(QStringLiteral("Command1"), QStringLiteral("Organisatie toevoegen    =====>"), this);
    auto *command2 = knop(QStringLiteral("Command2"), QStringLiteral(" <=====  Organisatie verwijderen"), this);
    connect(command1, &QPushButton::clicked, this, [this] { toevoegen(); });
    connect(command2, &QPushButton::clicked, this, [this] { verwijderen(); });

    m_werk = new GridView(this);
    m_werk->setObjectName(QStringLiteral("werk"));
    m_werk->setGrid(&rd.werk);
    // Every organisation's costs are read whole: the window makes room for them.
    m_werk->setColumnsWhole(true);

    auto *gummigroep = new QGroupBox(QStringLiteral(" [ Aantal gummibanden ] "), this);
    gummigroep->setObjectName(QStringLiteral("Frame1"));
    auto *gummilayout = new QVBoxLayout(gummigroep);
    const QString gummitekst[4] = {QStringLiteral("Een gummiband"),
                                   QStringLiteral("Twee gummibanden met dezelfde nummers"),
                                   QStringLiteral("Twee gummibanden met opeenvolgende nummers"),
                                   QStringLiteral("Twee gummibanden uit verschillende ringenserie's")};
    auto *gummiknoppen = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_gummi[i] = new QRadioButton(gummitekst[i], gummigroep);
        m_gummi[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        gummiknoppen->addButton(m_gummi[i], i + 1);
        gummilayout->addWidget(m_gummi[i]);
    }
    connect(gummiknoppen, &QButtonGroup::idClicked, this, [](int id) { racedata().gummibanden = id; });

    auto *methodegroep = new QGroupBox(QStringLiteral(" [ Soort wedvlucht ] "), this);
    methodegroep->setObjectName(QStringLiteral("Frame2"));
    auto *methodelayout = new QVBoxLayout(methodegroep);
    const QString methodetekst[5] = {QStringLiteral("NPO standaard rekenmethode / wedvlucht"),
                                     QStringLiteral("NPO meerd. wedvlucht morgenlossing NFO"),
                                     QStringLiteral("NPO meerd. wedvlucht middaglossing NF14"),
                                     QStringLiteral("ZLU standaard rekenmethode / wedvlucht"),
                                     QStringLiteral("ZLU NFO rekenmethode  / wedvlucht")};
    auto *methodeknoppen = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_methode[i] = new QRadioButton(methodetekst[i], methodegroep);
        m_methode[i]->setObjectName(QStringLiteral("Option%1").arg(i + 5));
        methodeknoppen->addButton(m_methode[i], i + 5);
        methodelayout->addWidget(m_methode[i]);
    }
    connect(methodeknoppen, &QButtonGroup::idClicked, this, [](int id) { concour::rekenmethodeKiezen(id); });

    m_lossing = new GridView(this);
    m_lossing->setObjectName(QStringLiteral("lossing"));
    m_lossing->setGrid(&rd.lossing);
    // A typed release-site coordinate is stored as typed, or refused and put
    // back, as in the release-site table.
    m_lossing->setWeigeringTerugzetten(true);
    connect(m_lossing, &GridView::cellEdited, this, [this](int row, int col) {
        if (row == lossingrij::GpsOost || row == lossingrij::GpsNoord) {
            Grid &lossing = racedata().lossing;
            const QString getypt = lossing.textMatrix(row, col);
            const int maxGraden = row == lossingrij::GpsNoord ? 90 : 99;
            const std::optional<QString> veld = getypteCoordinaat(getypt, maxGraden);
            if (!veld) {
                msgbox(geenCoordinaatTekst(getypt, maxGraden), MsgIcon::Exclamation, QStringLiteral("Organisatie's"));
                m_lossing->weigeren();
                return;
            }
            lossing.setTextMatrix(row, col, *veld);
        } else if (row == lossingrij::SoortLossing) {
            // The cell is the method the option buttons choose: a method
            // typed there is chosen as by its button, anything else is put back.
            const qint64 methode = values::ValInt(racedata().lossing.textMatrix(row, col));
            if (methode < 5 || methode > 9) {
                msgbox(QStringLiteral("Soort lossing moet 5, 6, 7, 8 of 9 zijn."), MsgIcon::Exclamation,
                       QStringLiteral("Organisatie's"));
                m_lossing->weigeren();
                return;
            }
            concour::rekenmethodeKiezen(int(methode));
            vernieuwen();
        }
        concour::lossingBewerkt(row);
    });
    connect(&rd.lossing, &Grid::currentChanged, this, &Concour::lossingHuidigeCel);

    // The release date and time: the grid's one date-time editor, typed as
    // it is shown; an empty cell starts from now.
    m_lossing->setDatumtijdcellen([](int row, int col) -> std::optional<Datumtijdcel> {
        if (row != lossingrij::Losdatum || col != 1)
            return std::nullopt;
        const QDateTime waarde = leesdatumtekst(racedata().lossing.textMatrix(row, col));
        return Datumtijdcel{QStringLiteral("dd-MM-yyyy HH:mm:ss"), waarde.isValid() ? waarde : Clock::currentDateTime(),
                            [](const QDateTime &dt) { return datumtekst(dt); }};
    });

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("Aantal te printen kopieen: "), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    connect(m_text1, &QLineEdit::textEdited, this, [](const QString &t) { racedata().aantalkopieen = t; });

    m_losplaatsWijzigen = knop(QStringLiteral("Command6"), QStringLiteral("Losplaats wijzigen"), this);
    m_herberekenen = knop(QStringLiteral("Command5"), QStringLiteral("Herberekenen"), this);
    auto *command7 = knop(QStringLiteral("Command7"), QStringLiteral("Printer kiezen"), this);
    auto *command4 = knop(QStringLiteral("Command4"), QStringLiteral("Annuleren"), this);
    auto *command3 = knop(QStringLiteral("Command3"), QStringLiteral("Ok / Doorgaan"), this);
    // The set-up is confirmed with Enter, as on every race day.
    command3->setDefault(true);
    connect(m_losplaatsWijzigen, &QPushButton::clicked, this, [this] {
        if (const auto &actie = race_setup::koppelingen().losplaatsWijzigen)
            actie(this);
    });
    connect(m_herberekenen, &QPushButton::clicked, this, [this] {
        if (const auto &actie = race_setup::koppelingen().herberekenen)
            (void)actie(this, Herberekenwijze::Gewoon);   // the recalculation says itself what it did not store
    });
    m_herberekenen->setEnabled(bool(race_setup::koppelingen().herberekenen));
    m_losplaatsWijzigen->setEnabled(false);
    connect(command7, &QPushButton::clicked, this, [this] { printerKiezen(); });
    connect(command4, &QPushButton::clicked, this, [this] { annuleren(); });
    connect(command3, &QPushButton::clicked, this, [this] { ok(); });

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->hide();
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);

    auto *links = new QVBoxLayout;
    links->addWidget(m_file1, 1);
    auto *midden = new QVBoxLayout;
    midden->addStretch();
    midden->addWidget(command1);
    midden->addWidget(command2);
    midden->addStretch();
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(m_label1);
    rechts->addWidget(m_werk, 1);
    auto *boven = new QHBoxLayout;
    // The list of pool systems is as wide as its longest name: the rest of
    // the width goes to the organisations' table, whose columns all show.
    m_file1->setFixedWidth(std::max(120, m_file1->sizeHintForColumn(0) + 2 * m_file1->frameWidth()
                                                 + m_file1->verticalScrollBar()->sizeHint().width() + 8));
    boven->addLayout(links, 0);
    boven->addLayout(midden);
    boven->addLayout(rechts, 1);

    auto *kopieen = new QHBoxLayout;
    kopieen->addWidget(label2);
    kopieen->addWidget(m_text1);
    auto *opties = new QVBoxLayout;
    opties->addWidget(gummigroep);
    opties->addLayout(kopieen);
    auto *onder = new QHBoxLayout;
    onder->addLayout(opties);
    onder->addWidget(methodegroep);
    onder->addWidget(m_lossing, 1);

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(m_losplaatsWijzigen);
    knoppen->addWidget(m_herberekenen);
    knoppen->addWidget(command7);
    knoppen->addStretch();
    knoppen->addWidget(command4);
    knoppen->addWidget(command3);

    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 3);
    hoofd->addLayout(onder, 2);
    hoofd->addLayout(knoppen);
    hoofd->addWidget(m_progress);
    hoofd->addWidget(m_status);

    posities_bewaren();
    setWindowState(Qt::WindowMaximized);
    vernieuwen();
    // The release moment as stored: speeds of the race's arrivals were
    // computed from it.
    m_losdatum = leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1));
    // What is typed or chosen here (release data, organisations and their
    // costs, the options) is stored by "Ok / Doorgaan": Escape asks before
    // it drops it, "Annuleren" drops it without a question.
    werkVolgen(this);
}

Concour::~Concour() = default;

void Concour::setLosplaatsWijzigenEnabled(bool on)
{
    m_losplaatsWijzigen->setEnabled(on && bool(race_setup::koppelingen().losplaatsWijzigen));
}

void Concour::setLabel1(const QString &text)
{
    m_label1->setText(text);
}

void Concour::vernieuwen()
{
    const RaceData &rd = racedata();
    if (rd.gummibanden >= 1 && rd.gummibanden <= 4)
        m_gummi[rd.gummibanden - 1]->setChecked(true);
    if (rd.methode >= 5 && rd.methode <= 9)
        m_methode[rd.methode - 5]->setChecked(true);
    m_text1->setText(rd.aantalkopieen);
}

void Concour::toevoegen()
{
    const QListWidgetItem *item = m_file1->currentItem();
    if (!item)
        return;
    QString fout;
    switch (concour::organisatieToevoegen(item->text(), &fout)) {
    case concour::Toevoegen::MaxBereikt:
        msgbox(QStringLiteral("Max aantal concoursen bereikt!"));
        break;
    case concour::Toevoegen::Onleesbaar:
        msgbox(QStringLiteral("Het poulesysteem ") + item->text() + QStringLiteral(" kan niet worden gelezen (")
                   + fout + QStringLiteral(")."),
               MsgIcon::Critical, QStringLiteral("Poulesysteem"));
        break;
    case concour::Toevoegen::Toegevoegd:
        werkGewijzigd();
        m_werk->setFocus();
        m_werk->edit(m_werk->indexOf(1, 1));
        break;
    }
}

void Concour::verwijderen()
{
    concour::organisatieVerwijderen();
    werkGewijzigd();
}

void Concour::printerKiezen()
{
    dialogs().printSetup(this, QStringLiteral("Kies de gewenste printer!"));
}

void Concour::ok()
{
    const QDateTime nieuweLostijd = leesdatumtekst(racedata().lossing.textMatrix(lossingrij::Losdatum, 1));
    const QDateTime oudeLostijd = m_losdatum;
    // Clocked pigeons hold speeds of the stored release time: from the moment
    // another is stored until they follow it, the race is marked, so that
    // no list prints the one over speeds of the other, not even after a stop.
    const bool snelhedenVolgen = oudeLostijd.isValid() && nieuweLostijd != oudeLostijd && heeftAankomsten();
    if (snelhedenVolgen) {
        QString fout;
        if (!lostijdGewijzigdMarkeren(oudeLostijd, &fout)) {
            msgbox(QStringLiteral("De gewijzigde lostijd is niet opgeslagen: ") + fout, MsgIcon::Critical,
                   QStringLiteral("Lostijd gewijzigd"));
            return;
        }
    }
    const QString titel = QStringLiteral("Poulesysteem gewijzigd");
    const concour::OkUitkomst uitkomst =
        concour::ok([&titel](const QString &vraag) { return askYesNoDefaultNo(vraag, titel); });
    // What became of the sheets is said whatever follows.
    if (!uitkomst.meldingen.isEmpty())
        msgbox(uitkomst.meldingen.join(QStringLiteral("\n\n")), MsgIcon::Information, titel);
    if (uitkomst.soort != concour::OkUitkomst::Ok && snelhedenVolgen)
        // Nothing new is stored; a mark left standing only asks for a recalculation.
        (void)lostijdMarkeringOpheffen();
    if (uitkomst.soort == concour::OkUitkomst::GeenOrganisatie) {
        msgbox(QStringLiteral("Er is geen organisatie gekozen!"));
        return;
    }
    if (uitkomst.soort == concour::OkUitkomst::PoolsysteemOntbreekt) {
        msgbox(QStringLiteral("Het poulesysteem van de organisatie ") + uitkomst.organisatie + QStringLiteral(" (")
                   + uitkomst.organisatie + QStringLiteral(".pro) kan niet worden gelezen: ") + uitkomst.reden
                   + QStringLiteral(".\n\nKies het juiste poulesysteem of verwijder de organisatie."),
               MsgIcon::Critical, QStringLiteral("Poulesysteem ontbreekt"));
        return;
    }
    if (uitkomst.soort == concour::OkUitkomst::OpslaanMislukt) {
        opslagresultaat(false, QDir::toNativeSeparators(uitkomst.organisatie), uitkomst.reden);
        return;
    }
    m_losdatum = nieuweLostijd;
    if (snelhedenVolgen && !snelhedenVolgenLostijd(oudeLostijd))
        return;
    vernieuwen();
    werkBewaard();
    hide();
    setResult(QDialog::Accepted);
    taakvenster::openen(globals().taak, parentWidget());
}

bool Concour::snelhedenVolgenLostijd(const QDateTime &oud)
{
    const auto &herbereken = race_setup::koppelingen().herberekenen;
    if (herbereken && herbereken(this, Herberekenwijze::AllesOfNiets)) {
        if (lostijdMarkeringOpheffen())
            return true;
        msgbox(QStringLiteral("De snelheden zijn herberekend, maar dat kon niet worden vastgelegd: klik op "
                              "\"Herberekenen\" voordat u een uitslag maakt."),
               MsgIcon::Critical, QStringLiteral("Lostijd gewijzigd"));
        return false;
    }
    // No pigeon was recomputed: the speeds stay those of the earlier release
    // moment, and so does the release moment.
    RaceData &rd = racedata();
    rd.lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(oud));
    const concour::OkUitkomst terug = concour::ok();
    m_losdatum = oud;
    const bool teruggezet = terug.soort == concour::OkUitkomst::Ok && lostijdMarkeringOpheffen();
    msgbox(teruggezet
               ? QStringLiteral("De snelheden konden niet opnieuw worden berekend: de lostijd blijft ")
                     + values::Format(oud, QStringLiteral("dd-mm-yyyy hh:nn")) + QStringLiteral(".")
               : QStringLiteral("De snelheden konden niet opnieuw worden berekend en de oude lostijd kon niet worden "
                                "teruggezet: klik op \"Herberekenen\" voordat u een uitslag maakt."),
           MsgIcon::Critical, QStringLiteral("Lostijd gewijzigd"));
    return false;
}

void Concour::annuleren()
{
    werkBewaard();   // "Annuleren" drops what was changed, as it says
    setResult(QDialog::Rejected);
    hide();
    concour::annuleren();
    losplaatsOntladen();
    concourOntladen();
}

void Concour::reject()
{
    // Escape leaves the dialog as "Annuleren" does (an Escape inside an
    // editor or the date picker ends that edit only and never gets here),
    // after the question when something was typed or chosen; a cell still
    // being typed is dropped, not stored.
    if (!sluitenVragen())
        return;
    annuleren();
}

void Concour::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void Concour::lossingHuidigeCel(int row, int col)
{
    // Reaching the release date opens it for typing.
    if (row == lossingrij::Losdatum && col == 1)
        m_lossing->editSoon(row, col);
}

} // namespace qor
