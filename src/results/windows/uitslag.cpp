#include "platform/clock.h"
#include "results/windows/uitslag.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakvenster.h"
#include "results/naming.h"
#include "results/storeio.h"
#include "results/workfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <iterator>

namespace qor {

namespace {

QHash<QString, Lijst> &lijsten()
{
    static QHash<QString, Lijst> l;
    return l;
}
std::function<void(const Uitslagmail &)> &mailer()
{
    static std::function<void(const Uitslagmail &)> m;
    return m;
}
std::function<void()> &kampioenschapberekening()
{
    static std::function<void()> k;
    return k;
}
std::function<void(QWidget *)> &kampioenschapvenster()
{
    static std::function<void(QWidget *)> k;
    return k;
}

// The age class chosen at the assembly; kept for the program's run.
int &uitslagkeuze()
{
    static int keuze = 0;
    return keuze;
}

const QString kLijstenTitel = QStringLiteral("Lijsten printen");
const QString kKlaar = QStringLiteral("Lijst(en) printen is klaar.");
const QString kGeenDuiven = QStringLiteral("Geen prijsduiven in het bestand!");
const QString kModule = QStringLiteral("Uitslag/command1");

struct Vinkje {
    int nummer;
    const char *tekst;
};
const Vinkje kVinkjes[] = {
    {11, "Verzamelstaat per vereniging"}, {13, "Totaalstaat per liefhebber"},
    {17, "Kopieen Inkorfstaten ook printen"}, {18, "Kopieen lichtstaten ook printen"},
    {14, "Mandenlijst (welke duif in welke mand)"}, {15, "Klokkenstaat"},
    {1, "Klassering / uitslag printen"}, {12, "Overduiven "},
    {19, "Digitale uitslag t.b.v. NPO kamp."}, {2, "Verkorte klassering per inkorfcentrum"},
    {3, "Vluchtwinnaar per vereniging"}, {4, "Hoogste percentage prijzen"},
    {5, "Financieel overzicht per vereniging"}, {6, "Overzicht wijzigingen na reclamatie"},
    {7, "Afrekeningen per inkorfcentrum"}, {8, "Afrekeningen per vereniging"},
    {16, "Afrekeningen ook per e-mail versturen"}, {9, "Afrekening / betaalstrookjes per lid"},
    {10, "Totaal financieel overzicht wedvlucht"}, {20, "Kampioenschappen berekenen"},
};

QPushButton *knop(QWidget *parent, const char *naam, const QString &tekst)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(QString::fromLatin1(naam));
    return b;
}

QLineEdit *tekstvak(QWidget *parent, const char *naam, const QString &tekst)
{
    auto *t = new QLineEdit(tekst, parent);
    t->setObjectName(QString::fromLatin1(naam));
    return t;
}

} // namespace

void registreerLijst(const QString &stap, Lijst lijst)
{
    lijsten().insert(stap, std::move(lijst));
}

void setUitslagmailer(std::function<void(const Uitslagmail &)> m)
{
    mailer() = std::move(m);
}

void setKampioenschapberekening(std::function<void()> b)
{
    kampioenschapberekening() = std::move(b);
}

void setKampioenschapvenster(std::function<void(QWidget *)> o)
{
    kampioenschapvenster() = std::move(o);
}

Uitslag::Uitslag(QWidget *parent)
    : QorDialog(QStringLiteral("uitslag"), parent)
{
    setWindowTitle(QStringLiteral("Uitslag en afrekeningen"));
    auto *hoofd = new QGridLayout(this);

    m_duploView = new GridView(this);
    m_duploView->setObjectName(QStringLiteral("duplo"));
    hoofd->addWidget(m_duploView, 0, 0, 1, 2);

    auto *mededeling = new QGroupBox(QStringLiteral("Mededelingen t.b.v. uitslag"), this);
    auto *ml = new QVBoxLayout(mededeling);
    m_rtb = new QTextEdit(mededeling);
    m_rtb->setObjectName(QStringLiteral("RtbText"));
    m_rtb->setAcceptRichText(false);
    m_rtb->setContextMenuPolicy(Qt::CustomContextMenu);
    ml->addWidget(m_rtb);
    hoofd->addWidget(mededeling, 1, 0);

    auto *lijstkeuze = new QWidget(this);
    auto *vl = new QGridLayout(lijstkeuze);
    // The lists to make in two columns, so that the window fits a laptop's
    // screen: the first half down the left, the rest down the right.
    auto *vinkjes = new QGridLayout;
    const int perKolom = int(std::size(kVinkjes) + 1) / 2;
    int i = 0;
    for (const Vinkje &v : kVinkjes) {
        auto *c = new QCheckBox(QString::fromLatin1(v.tekst), lijstkeuze);
        c->setObjectName(QStringLiteral("Check%1").arg(v.nummer));
        vinkjes->addWidget(c, i % perKolom, i / perKolom);
        ++i;
        connect(c, &QCheckBox::clicked, this, [this, c] { vinkregels(c); });
    }
    int rij = 0;
    vl->addLayout(vinkjes, rij++, 0, 1, 2);
    vink(1)->setChecked(true);
    auto *uitvoer = new QGroupBox(QStringLiteral("[ Output wel/niet printen ]"), lijstkeuze);
    auto *ul = new QVBoxLayout(uitvoer);
    m_option1 = new QRadioButton(QStringLiteral("Output naar printer en TXT-bestand."), uitvoer);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2 = new QRadioButton(QStringLiteral("Output alleen naar TXT-bestand"), uitvoer);
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option1->setChecked(true);
    ul->addWidget(m_option1);
    ul->addWidget(m_option2);
    vl->addWidget(uitvoer, rij++, 0, 1, 2);
    m_text2 = tekstvak(lijstkeuze, "Text2", QStringLiteral("9999"));
    vl->addWidget(new QLabel(QStringLiteral("Uit bovenste: "), lijstkeuze), rij, 0);
    vl->addWidget(m_text2, rij++, 1);
    vl->addWidget(new QLabel(QStringLiteral("van de poulebrief"), lijstkeuze), rij++, 1);
    m_text1 = tekstvak(lijstkeuze, "Text1", QString());
    vl->addWidget(new QLabel(QStringLiteral("Afrekeningen starten met nr.:"), lijstkeuze), rij, 0);
    vl->addWidget(m_text1, rij++, 1);
    m_text3 = tekstvak(lijstkeuze, "Text3", QString());
    vl->addWidget(new QLabel(QStringLiteral("Aantal kopieën:"), lijstkeuze), rij, 0);
    vl->addWidget(m_text3, rij++, 1);
    m_text4 = tekstvak(lijstkeuze, "Text4", QStringLiteral("0000"));
    vl->addWidget(new QLabel(QStringLiteral("Klassering printen vereniging / Zone:"), lijstkeuze), rij, 0);
    vl->addWidget(m_text4, rij++, 1);
    hoofd->addWidget(lijstkeuze, 1, 1);

    auto *knoppen = new QHBoxLayout;
    auto *start = knop(this, "Command1", QStringLiteral("Start uitslag / tabel printen"));
    start->setToolTip(QStringLiteral("Uitslag/tabel afdrukken"));
    m_mailknop = knop(this, "Command7", QStringLiteral("Uitslag E-mailen"));
    m_bekijkknop = knop(this, "Command8", QStringLiteral("Output bekijken"));
    auto *printer = knop(this, "Command3", QStringLiteral("Printer kiezen"));
    auto *kamp = knop(this, "Command4", QStringLiteral("Naar kampioenschappen"));
    auto *ok = knop(this, "Command2", QStringLiteral("Klaar / OK"));
    for (QPushButton *b : {start, m_mailknop, m_bekijkknop, printer, kamp, ok}) {
        b->setAutoDefault(false);
        knoppen->addWidget(b);
    }
    hoofd->addLayout(knoppen, 2, 0, 1, 2);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgresBar"));
    hoofd->addWidget(m_status, 3, 0);
    hoofd->addWidget(m_voortgang, 3, 1);

    connect(start, &QPushButton::clicked, this, &Uitslag::start);
    connect(m_mailknop, &QPushButton::clicked, this, &Uitslag::mailen);
    connect(m_bekijkknop, &QPushButton::clicked, this, &Uitslag::bekijken);
    connect(ok, &QPushButton::clicked, this, &Uitslag::klaar);
    connect(printer, &QPushButton::clicked, this,
            [this] { dialogs().printSetup(this, QStringLiteral("Kies de gewenste printer!")); });
    kamp->setEnabled(bool(kampioenschapvenster()));
    connect(kamp, &QPushButton::clicked, this, [this] {
        uitslagnamen::wedvluchtnaamZetten();
        if (kampioenschapvenster())
            kampioenschapvenster()(this);
    });
    connect(m_duploView, &GridView::rowClicked, this, [this](int r, int) { organisatieKiezen(r); });
    connect(m_rtb, &QTextEdit::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnu_tekst"));
        menu.addAction(QStringLiteral("Kopieeren"), this, [this] { m_rtb->copy(); });
        menu.addAction(QStringLiteral("Knippen"), this, [this] { m_rtb->cut(); });
        menu.addAction(QStringLiteral("Plakken"), this, [this] { m_rtb->paste(); });
        menu.addAction(QStringLiteral("Verwijderen"), this, [this] {
            if (msgbox(QStringLiteral("Weet u zeker dat u de hele tekst wilt wissen?"), MsgIcon::Question,
                       QStringLiteral("Alles wissen"), MsgButtons::OkCancel)
                == MsgResult::Ok)
                m_rtb->clear();
        });
        menu.exec(m_rtb->mapToGlobal(pos));
    });

    posities_bewaren();
    laden();
}

Uitslag::~Uitslag()
{
    afsluiten();
}

QCheckBox *Uitslag::vink(int n) const
{
    return findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n));
}

void Uitslag::laden()
{
    const Globals &g = globals();
    RaceData &rd = racedata();
    m_duplo.copyFrom(rd.werk);
    m_duploView->setGrid(&m_duplo);
    m_duplo.setColWidth(0, 2000);
    m_duplo.setColWidth(1, 800);
    for (int c = 2; c <= 7 && c < m_duplo.cols(); ++c)
        m_duplo.setColWidth(c, 1000);

    if (g.stationmodus == -99)
        for (int n : {3, 4, 5, 6, 7, 8, 9, 10, 16, 19})
            vink(n)->setEnabled(false);
    vink(17)->setEnabled(false);
    vink(18)->setEnabled(false);

    lijstSluiten();
    werkbestanden::closetempfile();

    m_afrekeningstart = leesini(inipad(), QStringLiteral("Uitslag"), QStringLiteral("Afrekening"));
    if (m_afrekeningstart.trimmed().isEmpty())
        m_afrekeningstart = QStringLiteral("1000");
    m_text1->setText(QString::number(values::ValInt(m_afrekeningstart) + 1));
    m_text3->setText(rd.aantalkopieen.isEmpty() ? QStringLiteral("2") : rd.aantalkopieen);
    m_text4->setText(QStringLiteral("0000"));
    if (!g.kampautomatisch) {
        m_mailknop->setEnabled(false);
        m_bekijkknop->setEnabled(false);
    }
    if (g.jaarlingenvlucht || g.jongeduivenvlucht || g.onbevlogenvlucht || g.overduivenvlucht)
        vink(12)->setChecked(true);
}

void Uitslag::vinkregels(QCheckBox *c)
{
    const int n = c->objectName().mid(5).toInt();
    auto zet = [this](int k, bool aan) { vink(k)->setChecked(aan); };
    auto aan = [this](int k) { return vink(k)->isChecked(); };
    switch (n) {
    case 7:
    case 8:
        if (aan(n)) {
            zet(n == 7 ? 8 : 7, false);
            zet(9, false);
            zet(10, true);
        }
        if (!aan(7) && !aan(8))
            zet(10, false);
        break;
    case 10:
        if (!aan(7) && !aan(8))
            zet(10, false);
        break;
    case 9:
        if (aan(9)) {
            zet(7, false);
            zet(8, false);
            zet(10, false);
        }
        break;
    case 11:
        if (aan(11)) {
            zet(13, false);
            vink(17)->setEnabled(false);
            vink(18)->setEnabled(false);
        }
        break;
    case 13:
        if (aan(13))
            zet(11, false);
        vink(17)->setEnabled(aan(13));
        vink(18)->setEnabled(aan(13));
        break;
    case 14:
    case 15:
        zet(13, false);
        vink(17)->setEnabled(false);
        vink(18)->setEnabled(false);
        break;
    default:
        break;
    }
}

void Uitslag::organisatieKiezen(int rij)
{
    RaceData &rd = racedata();
    if (rij < 1 || rij > rd.aantalorganisatierijen()) {
        m_duplo.copyFrom(rd.werk);
        rij = rd.werk.row();
    }
    uitslagnamen::wedvluchtnaamZetten();
    rd.werk.setCurrent(rij, 0);
    if (!m_gekozenRijen.contains(rij))
        m_gekozenRijen.append(rij);
    setWindowTitle(QStringLiteral("Bezig met wedvlucht: ") + globals().wedvluchtnaam + QStringLiteral(", niveau: ")
                   + rd.organisatie(rij));
}

void Uitslag::status(const QString &tekst)
{
    m_status->setText(tekst);
}

void Uitslag::klaarmelding(const QString &tekst, bool fout)
{
    m_voortgang->setValue(0);
    msgbox(tekst, fout ? MsgIcon::Critical : MsgIcon::None, kLijstenTitel);
}

void Uitslag::titelZetten(const QString &titelachtervoegsel)
{
    const QString titel = uitslagnamen::documenttitel(racedata().organisatie(), globals().wedvluchtnaam,
                                                      titelachtervoegsel);
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(titel);
    }
    QGuiApplication::setApplicationDisplayName(titel);
}

bool Uitslag::lijstOpenen(const QString &achtervoegsel, const QString &titelachtervoegsel)
{
    lijstSluiten();
    m_fileuitslag = uitslagnamen::lijstbestand(racedata().organisatie(), globals().wedvluchtnaam, achtervoegsel);
    QDir().mkpath(QFileInfo(m_fileuitslag).absolutePath());
    m_lijst.setFileName(m_fileuitslag);
    if (!m_lijst.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showError(m_lijst.error(), m_lijst.errorString(), kModule);
        return false;
    }
    titelZetten(titelachtervoegsel);
    return true;
}

void Uitslag::lijstSluiten()
{
    if (m_lijst.isOpen())
        m_lijst.close();
}

bool Uitslag::lijstStap(const QString &stap, const QString &tekst, const QString &achtervoegsel,
                        const QString &titel)
{
    const Lijst lijst = lijsten().value(stap);
    if (!lijst)
        return true;   // the list is not part of this program yet
    status(tekst);
    if (!lijstOpenen(achtervoegsel, titel))
        return false;
    Lijstcontext ctx;
    ctx.bestand = &m_lijst;
    ctx.printen = m_option1->isChecked();
    ctx.organisatierij = racedata().organisatierij();
    ctx.afrekeningteller = values::ValInt(m_text1->text()) - 1;
    ctx.mailen = vink(16)->isChecked();
    ctx.keuzes = &m_keuzes;
    ctx.samenstelling = &m_samenstelling;
    ctx.resultaat = m_resultaat ? &*m_resultaat : nullptr;
    ctx.organisatierijen = m_gekozenRijen;
    std::sort(ctx.organisatierijen.begin(), ctx.organisatierijen.end());
    if (ctx.organisatierijen.isEmpty())
        ctx.organisatierijen.append(ctx.organisatierij);
    ctx.kopieen = qMax<int>(1, int(values::ValInt(m_text3->text())));
    ctx.aantalduiven = m_samenstelling.aantalduiven;
    if (m_uitkomst.resultaat)
        ctx.uitkomst = &m_uitkomst;
    lijst(ctx);
    // Every list but the settlements per centre and per club sets the full
    // name when it starts: the cut name reaches only the first list's file.
    if (stap != QLatin1String("11") && stap != QLatin1String("12"))
        uitslagnamen::wedvluchtnaamZetten();
    if (stap == QLatin1String("11") || stap == QLatin1String("12") || stap == QLatin1String("13")) {
        if (ctx.afrekeningteller >= values::ValInt(m_text1->text())) {
            m_afrekeningGebruikt = true;
            m_text1->setText(QString::number(ctx.afrekeningteller));
        }
    }
    lijstSluiten();
    m_bekijkknop->setEnabled(true);
    return true;
}

bool Uitslag::mededelingBewaren()
{
    const QString pad = uitslagnamen::mededelingbestand(racedata().organisatie());
    QDir().mkpath(QFileInfo(pad).absolutePath());
    QString fout;
    if (!saveFile(pad, m_rtb->toPlainText().toUtf8(), &fout)) {
        showError(1, fout, kModule);
        return false;
    }
    return true;
}

void Uitslag::start()
{
    // The lists hand their document names to a PDF printer driver through the
    // application title; the windows get their own title back afterwards.
    const QString titel = QGuiApplication::applicationDisplayName();
    run();
    QGuiApplication::setApplicationDisplayName(titel);
}

void Uitslag::run()
{
    Globals &g = globals();
    RaceData &rd = racedata();
    // 1-3: the Ladies League, the automatic championships, the race name.
    g.ladiesvlucht = rd.organisatie().toUpper().contains(QStringLiteral("LADIES")) ? -1 : 0;
    bool ok = false;
    const bool automatisch = values::Val(leesini(inipad(), QStringLiteral("Kampioenschappen"),
                                                 QStringLiteral("Automatisch"), &ok)) != 0;
    const bool autoprinten = values::Val(leesini(inipad(), QStringLiteral("Kampioenschappen"),
                                                 QStringLiteral("Automatisch printen"))) != 0;
    vink(20)->setChecked(automatisch);
    g.kampautomatisch = automatisch;
    g.kampautoprinten = automatisch && autoprinten;
    uitslagnamen::wedvluchtnaamZetten(true);
    g.bewaardecode = g.wedvluchtcode;

    // 4-6.
    lijstSluiten();
    werkbestanden::closetempfile();
    if (!mededelingBewaren())
        return;
    m_mailknop->setEnabled(false);
    m_bekijkknop->setEnabled(false);

    // 7-9: the lists that need no result.
    if (vink(11)->isChecked()
        && !lijstStap(QStringLiteral("1"), QStringLiteral("Totaal/Recap staten per inzetlokaal worden nu afgedrukt."),
                      QStringLiteral("-totaalstaten-per-centrum.txt"), QStringLiteral("verzamelstaat.pdf")))
        return;
    if (vink(13)->isChecked()) {
        if (!lijstStap(QStringLiteral("2"), QStringLiteral("Totaal/Recap staten per deelnemer worden nu afgedrukt."),
                       QStringLiteral("-recap-per-deelnemer.txt"), QStringLiteral("Totaalstaat.pdf")))
            return;
        for (const auto &[vinkje, stap, titel] :
             {std::tuple{17, "2a", "Inkorfstaat.pdf"}, std::tuple{18, "2b", "Lichtstaten.pdf"}}) {
            const Lijst l = lijsten().value(QString::fromLatin1(stap));
            if (vink(vinkje)->isChecked() && l) {
                titelZetten(QString::fromLatin1(titel));
                Lijstcontext ctx;
                ctx.printen = m_option1->isChecked();
                ctx.organisatierij = rd.organisatierij();
                l(ctx);
            }
        }
    }
    if (vink(14)->isChecked()
        && !lijstStap(QStringLiteral("3"), QStringLiteral("Mandenlijst wordt nu afgedrukt."),
                      QStringLiteral("-mandenlijst.txt"), QStringLiteral("mandenlijst.pdf")))
        return;
    if (vink(15)->isChecked()
        && !lijstStap(QStringLiteral("4"), QStringLiteral("Klokkenstaten worden nu afgedrukt."),
                      QStringLiteral("-klokkenstaat.txt"), QStringLiteral("klokkenstaat.pdf")))
        return;

    // 10-11.
    bool resultaatGevraagd = vink(1)->isChecked() || vink(12)->isChecked() || vink(19)->isChecked();
    for (int n = 2; n <= 10; ++n)
        resultaatGevraagd = resultaatGevraagd || vink(n)->isChecked();
    if (!resultaatGevraagd) {
        klaarmelding(kKlaar);
        return;
    }
    if (shared().duif.recordCount() <= 0) {
        klaarmelding(kGeenDuiven, true);
        return;
    }

    // 12: the assembly.
    status(QStringLiteral("Wedvlucht wordt nu samengesteld."));
    werkbestanden::closetempfile();
    vluchtsamenstellen();

    // 13-14: the result list, or the federation result file.
    uitslagnamen::wedvluchtnaamZetten();
    // The federation result file is a file of its own: the result list of an
    // earlier run stays as it was.
    if (!vink(19)->isChecked() && !lijstOpenen(QStringLiteral("-uitslag.txt"), QStringLiteral("uitslag.pdf")))
        return;
    const bool option1 = m_option1->isChecked();
    if (!vink(1)->isChecked())
        m_option2->setChecked(true);
    status(QStringLiteral("Uitslag wordt nu afgedrukt."));
    if (vink(19)->isChecked()) {
        lijstSluiten();
        if (!digitaleVragen()) {
            (option1 ? m_option1 : m_option2)->setChecked(true);
            return;
        }
    }

    // 15-17.
    berekenen();
    (option1 ? m_option1 : m_option2)->setChecked(true);
    if (werkbestanden::werkbestanden().tempprijzn.info() <= 0) {
        lijstSluiten();
        klaarmelding(kGeenDuiven, true);
        return;
    }
    lijstSluiten();
    if (vink(1)->isChecked()) {
        m_mailknop->setEnabled(true);
        m_bekijkknop->setEnabled(true);
    }

    // 18: the federation result file is mailed and ends the run.
    if (vink(19)->isChecked()) {
        mailen();
        return;
    }

    // 19-20.
    if (vink(2)->isChecked()
        && !lijstStap(QStringLiteral("6"), QStringLiteral("Verkorte uitslagen worden nu afgedrukt."),
                      QStringLiteral("-verkorte-uitslag.txt"), QStringLiteral("k-uitslag.pdf")))
        return;
    if (g.stationmodus == -99) {
        m_voortgang->setValue(0);
        if (!g.kampautomatisch)
            msgbox(kKlaar, MsgIcon::None, kLijstenTitel);
        status(QStringLiteral("Afdrukken / bewerking is klaar, maak uw volgende keuze."));
        return;
    }

    // 21: the lists after the result.
    struct Stap {
        int vinkje;
        const char *stap, *status, *bestand, *titel;
    };
    const Stap stappen[] = {
        {3, "7", "Winnaars per vereniging worden afgedrukt.", "-winnaars-per-ver.txt", "winnaars.pdf"},
        {4, "8", "Hoogste percentage per deelnemer wordt nu afgedrukt.", "-hoogste-perc.txt", "percentage.pdf"},
        {5, "9", "Prijzen verdeelstaat wordt nu afgedrukt.", "-verdeelstaat.txt", "verdeelstaat.pdf"},
        {6, "10", "Correctie-staat reclamaties worden nu afgedrukt.", "-reclamaties.txt", "reclamaties.pdf"},
        {7, "11", "Afrekeningen per inkorfcentrum worden nu afgedrukt.", "-afrekening-centrum.txt",
         "afrekening-c.pdf"},
        {8, "12", "Afrekeningen per vereniging worden nu afgedrukt.", "-afrekening-vereniging.txt",
         "afrekening-v.pdf"},
        {9, "13", "Afrekenstrookjes per lid worden nu afgedrukt.", "-afrekenstrookjes-lid.txt", "afrekening-l.pdf"},
        {10, "14", "Eindafrekening wordt nu afgedrukt.", "-eindafrekening.txt", "eindafrekening.pdf"},
    };
    for (const Stap &s : stappen) {
        if (!vink(s.vinkje)->isChecked())
            continue;
        if (s.vinkje == 10 && !vink(7)->isChecked() && !vink(8)->isChecked())
            continue;
        uitslagnamen::wedvluchtnaamZetten();
        if (!lijstStap(QString::fromLatin1(s.stap), QString::fromLatin1(s.status), QString::fromLatin1(s.bestand),
                       QString::fromLatin1(s.titel)))
            return;
    }

    // 22-23.
    if (g.kampautomatisch && m_uitslagberekend) {
        berekenkampioenschappen();
        m_mailknop->setEnabled(true);
        m_bekijkknop->setEnabled(true);
    } else if (!g.kampautomatisch) {
        klaarmelding(kKlaar);
    }
    m_voortgang->setValue(0);
    status(QStringLiteral("Afdrukken / bewerking is klaar, maak uw volgende keuze."));
}

bool Uitslag::digitaleVragen()
{
    Globals &g = globals();
    QString code = g.wedvluchtcode;
    if (!dialogs().input(this, QStringLiteral("Enter de NPO-vluchtcode van deze wedvlucht. b.v. A25"),
                         QStringLiteral(" Vluchtcode wedvlucht invoeren "), code)
        || code.isEmpty())
        return false;
    if (code.trimmed().size() != 3) {
        msgbox(QStringLiteral("Vluchtcode moet exact 3 posities lang zijn! Probeer het opnieuw."), MsgIcon::Critical);
        return false;
    }
    const QString ccTitel = QStringLiteral(" NPO-nummer CC/samenspel invoeren ");
    const QString ccVraag = QStringLiteral("Enter NPO-nummer CC/samenspel. b.v. 4400");
    QString cc = g.inkorflokaal;
    if (!dialogs().input(this, ccVraag, ccTitel, cc) || cc.isEmpty())
        return false;
    if (cc.size() != 4) {
        msgbox(QStringLiteral("In de naam van UDP-bestanden naar NPO/Zezaridov mag alleen het NPO-nummer "
                              "CC/samenspel staan! Probeer het opnieuw!"));
        cc = g.inkorflokaal;
        if (!dialogs().input(this, ccVraag, ccTitel, cc) || cc.isEmpty())
            return false;
        cc = cc.left(4);
    }
    // The typed parts become a file name.
    if (!paths::isSafeFileNamePart(code.trimmed()) || !paths::isSafeFileNamePart(cc.trimmed())) {
        msgbox(QStringLiteral("Vluchtcode moet exact 3 posities lang zijn! Probeer het opnieuw."), MsgIcon::Critical);
        return false;
    }
    m_inkorf2 = cc;
    m_inkorf = QLatin1Char('U') + code.trimmed().toUpper() + cc.trimmed().toUpper() + QStringLiteral(".UDP");
    m_fileuitslag = paths::join(g.programmapad, QStringLiteral("\\output\\") + m_inkorf);
    m_lijst.setFileName(m_fileuitslag);
    if (!m_lijst.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showError(m_lijst.error(), m_lijst.errorString(), kModule);
        return false;
    }
    m_option2->setChecked(true);
    vink(12)->setChecked(true);
    return true;
}

bool Uitslag::vluchtsamenstellen()
{
    using namespace uitslag;
    Globals &g = globals();
    m_uitslagberekend = false;
    m_uitkomst = {};
    const int rij = racedata().organisatierij();
    m_keuzes = keuzesVanRace(rij);
    m_keuzes.bovenste = values::ValInt(m_text2->text());
    m_keuzes.filter = m_text4->text();
    m_keuzes.digitaal = vink(19)->isChecked();
    uitslagnamen::wedvluchtnaamZetten();
    m_invoer = leesWedvlucht();

    // Age classes: the pigeons get their class, the user chooses the result.
    if (m_keuzes.leeftijd != Leeftijdsindeling::Geen) {
        const bool laat = m_keuzes.leeftijd == Leeftijdsindeling::LateJongen;
        QString vraag = QStringLiteral("1) Gecombineerde uitslag.\n");
        vraag += laat ? QStringLiteral("2) Alleen onbevlogen duiven\n3) Alleen bevlogen duiven\n")
                      : m_keuzes.leeftijd == Leeftijdsindeling::Jaarlingen
                          ? QStringLiteral("2) Alleen jaarlingen\n3) Alleen oude (overige) duiven\n")
                          : QStringLiteral("2) Alleen jonge duiven\n3) Alleen oude (overige) duiven\n");
        vraag += QStringLiteral("\nMaak uw keuze.");
        QString antwoord = QStringLiteral("1");
        if (dialogs().input(this, vraag, QStringLiteral("Welke uitslag printen"), antwoord)) {
            bool getal = false;
            const int k = antwoord.trimmed().toInt(&getal);
            if (getal)
                uitslagkeuze() = k;
        }
        status(laat ? QStringLiteral("Bezig met zone-indeling natour Late jonge duiven <-> overige duiven te bepalen.")
                    : QStringLiteral("Bezig met zone-indeling jonge/jarige duiven <-> overige duiven te bepalen."));
        leeftijdsklassenZetten(m_invoer, m_keuzes.leeftijd, m_keuzes.losjaar);
    }
    m_keuzes.uitslagkeuze = uitslagkeuze();
    status(QStringLiteral("Bezig met recap-staten en vluchtgegevens wedvlucht verzamelen."));
    m_samenstelling = uitslag::vluchtsamenstellen(m_invoer, m_keuzes);
    m_resultaat.reset();
    werkbestanden::opentempfile();
    g.ladiesvlucht = m_keuzes.ladies() ? -1 : 0;
    return true;
}

bool Uitslag::berekenen()
{
    using namespace uitslag;
    Globals &g = globals();
    qint64 P = aantalPrijzen(m_samenstelling, m_keuzes);
    if (!m_keuzes.digitaal && m_keuzes.poolsysteem.prijzen1op == 1) {
        QString antwoord = QString::number(P);
        if (!dialogs().input(this, QStringLiteral("Prijsverdeling is 1 : 1 \n\nEnter het aantal te printen prijzen."),
                             QStringLiteral("Aantal prijzen invoeren"), antwoord))
            antwoord.clear();
        P = values::ValInt(antwoord);
    }
    m_resultaat = uitslagberekenen(m_samenstelling, m_keuzes, P);
    Resultaat &r = *m_resultaat;
    const Overduiven over = uitslaglijst(r);
    if (!werkbestandenSchrijven(m_samenstelling, r))
        status(QStringLiteral("De werkbestanden van de uitslag konden niet (helemaal) worden geschreven."));
    QList<PrRecord> records = r.prijsrecords();
    if (over.records())
        for (const Overduif &o : over.duiven)
            records.append(o.record);
    QString fout;
    if (!prijzenbestandSchrijven(g.wedvluchtnaam, m_keuzes.organisatie, records, &fout))
        status(fout);
    m_uitkomst = uitslag::Uitkomst{&m_keuzes, &m_invoer, &m_samenstelling, &r};
    m_uitslagberekend = g.stationmodus != -99;
    if (g.stationmodus == -99 && g.kampautomatisch)
        berekenkampioenschappen();
    if (m_uitslagberekend)
        status(QStringLiteral("Voor uitslag volgend nivo s.v.p. programma opnieuw starten!!"));
    return true;
}

void Uitslag::berekenkampioenschappen()
{
    if (kampioenschapberekening())
        kampioenschapberekening()();
}

void Uitslag::mailen()
{
    Globals &g = globals();
    uitslagnamen::wedvluchtnaamZetten();
    lijstSluiten();
    werkbestanden::closetempfile();
    const QString org3 = racedata().org();
    const QString naam = vink(19)->isChecked() ? m_inkorf
                                                : org3 + QLatin1Char('-') + g.wedvluchtnaam + QStringLiteral("-uitslag.txt");
    const QString bron = paths::join(g.programmapad, QStringLiteral("\\output\\") + naam);
    const QString doel = paths::join(g.programmapad, QStringLiteral("\\transmit\\") + naam);
    QDir().mkpath(QFileInfo(doel).absolutePath());
    QFile::remove(doel);
    QFile bestand(bron);
    if (naam.isEmpty() || !bestand.copy(doel)) {
        showError(bestand.error(), bestand.errorString(), QStringLiteral("Uitslag/afrekening"));
        return;
    }
    Uitslagmail mail;
    mail.bijlage = doel;
    const QString losdatum = g.losdatum.toString(QStringLiteral("dd-MM-yyyy hh:mm")) + QStringLiteral(" uur");
    const QString nu = Clock::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")) + QStringLiteral(" UUR");
    mail.tekst = QStringLiteral("Uitslag / klassering\n\n") + QStringLiteral("Samenspel/CC   : ")
        + racedata().organisatie() + QLatin1Char('\n') + QStringLiteral("Wedvlucht vanaf: ") + g.wedvluchtnaam
        + QLatin1Char('\n') + QStringLiteral("Losdatum/tijd  : ") + losdatum + QStringLiteral("\n\n")
        + QStringLiteral("Aanmaakdatum/tijd e-mail: ") + nu + QStringLiteral("\n\n")
        + QStringLiteral("De uitslag/klassering staat onder naam : ") + naam + QStringLiteral(" in de bijlage\n\n")
        + QStringLiteral("Bestand is aangemaakt door QOR!2000.\n\n")
        + QStringLiteral("E-MAIL VERZONDEN NAAR VOLGENDE ADRES(SEN):\n");
    mail.onderwerp = QStringLiteral("Uitslag/klassering van wedvlucht: ") + g.wedvluchtnaam;
    g.udpmailmodus = 0;
    if (mailer())
        mailer()(mail);
    else
        msgbox(QStringLiteral("Het venster \"Bestanden via E-Mail versturen\" is in deze versie niet beschikbaar.\n"
                              "Het bestand staat klaar: ")
                   + doel,
               MsgIcon::Exclamation, QStringLiteral(" [ E-mail versturen ]"));
}

void Uitslag::bekijken()
{
    uitslagnamen::wedvluchtnaamZetten();
    lijstSluiten();
    werkbestanden::closetempfile();
    QString pad = m_fileuitslag;
    if (pad.isEmpty())
        pad = uitslagnamen::lijstbestand(racedata().organisatie(), globals().wedvluchtnaam,
                                         QStringLiteral("-uitslag.txt"));
    if (!QFileInfo::exists(pad))
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" bestaat (nog) niet."), MsgIcon::Exclamation,
               QStringLiteral("Output bekijken"));
    else if (!desktop::openFile(pad))
        msgbox(QStringLiteral("Er is geen programma gevonden om ") + pad
                   + QStringLiteral(" te tonen.\nOpen het bestand met een teksteditor."),
               MsgIcon::Exclamation, QStringLiteral("Output bekijken"));
}

void Uitslag::klaar()
{
    werkbestanden::closetempfile();
    accept();
}

void Uitslag::afsluiten()
{
    if (m_gesloten)
        return;
    m_gesloten = true;
    lijstSluiten();
    // The number of the next settlement: the last number used when a
    // settlement was printed, otherwise the number as it was (or as typed).
    const qint64 getoond = values::ValInt(m_text1->text());
    const bool ongewijzigd = getoond == values::ValInt(m_afrekeningstart) + 1;
    const QString bewaren = m_afrekeningGebruikt ? m_text1->text().trimmed()
                                                 : ongewijzigd ? m_afrekeningstart : m_text1->text().trimmed();
    schrijfini(inipad(), QStringLiteral("Uitslag"), QStringLiteral("Afrekening"), bewaren);
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
}

void Uitslag::closeEvent(QCloseEvent *event)
{
    afsluiten();
    QorDialog::closeEvent(event);
}

void Uitslag::done(int r)
{
    afsluiten();
    QorDialog::done(r);
}

void openUitslag(QWidget *parent, const QString &caption, const QString &mededelingbestand)
{
    Uitslag venster(parent);
    if (!caption.isEmpty())
        venster.setWindowTitle(caption);
    venster.findChild<QLabel *>(QStringLiteral("StatusBar"))->setText(QStringLiteral("Maak uw keuze!"));
    if (!mededelingbestand.isEmpty()) {
        QFile f(mededelingbestand);
        if (f.open(QIODevice::ReadOnly))
            venster.findChild<QTextEdit *>(QStringLiteral("RtbText"))->setPlainText(QString::fromUtf8(f.readAll()));
    }
    venster.findChild<QPushButton *>(QStringLiteral("Command8"))->setEnabled(false);
    venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
    venster.exec();
}

void registreerUitslag()
{
    registreerResultaatlijsten();
    taakvenster::registreer(3, [](const Taakvoorbereiding &v, QWidget *parent) {
        openUitslag(parent, v.caption, v.mededelingbestand);
    });
}

} // namespace qor
