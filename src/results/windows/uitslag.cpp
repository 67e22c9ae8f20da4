/*
 * Runs the dialog in which the user ticks the lists of a race, types an announcement, starts the
 * results run, and mails or views what it made. The constructor builds the widgets and then fills
 * them from the race data and settings. A start copies the widgets into a set of choices, gives
 * the run callbacks into this window, and takes over its files and last settlement number for the
 * later actions. The settings hold the last number used while the box shows the next one. Closing
 * goes through one routine that stores the number and clears the race codes.
 */
#include "platform/clock.h"
#include "results/windows/uitslag.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/codec.h"
#include "platform/foutmeldingen.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakvenster.h"
#include "results/naming.h"
#include "results/settlement.h"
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

using L = Lijstkeuze;

// Ties a list to the caption of its check box. The caption is read as Latin-1, so it must not hold
// characters outside that set.
struct Vinkje {
    Lijstkeuze lijst;
    const char *tekst;
};
// The order here is the order on the screen. A list without a row gets no check box, and `vink`
// then returns null, which its callers do not expect; a new list that is used through `vink`
// therefore needs a row.
const Vinkje kVinkjes[] = {
    {L::Verzamelstaat, "Verzamelstaat per vereniging"}, {L::TotaalstaatDeelnemer, "Totaalstaat per liefhebber"},
    {L::KopieInkorfstaten, "Kopieen Inkorfstaten ook printen"}, {L::KopieLichtstaten, "Kopieen lichtstaten ook printen"},
    {L::Mandenlijst, "Mandenlijst (welke duif in welke mand)"}, {L::Klokkenstaat, "Klokkenstaat"},
    {L::Klassering, "Klassering / uitslag printen"}, {L::Overduiven, "Overduiven "},
    {L::Digitaal, "Digitale uitslag t.b.v. NPO kamp."}, {L::VerkorteKlassering, "Verkorte klassering per inkorfcentrum"},
    {L::Winnaars, "Vluchtwinnaar per vereniging"}, {L::HoogstePercentage, "Hoogste percentage prijzen"},
    {L::Verdeelstaat, "Financieel overzicht per vereniging"}, {L::Reclamaties, "Overzicht wijzigingen na reclamatie"},
    {L::AfrekeningCentrum, "Afrekeningen per inkorfcentrum"}, {L::AfrekeningVereniging, "Afrekeningen per vereniging"},
    {L::AfrekeningMailen, "Afrekeningen ook per e-mail versturen"}, {L::Strookjes, "Afrekening / betaalstrookjes per lid"},
    {L::Eindafrekening, "Totaal financieel overzicht wedvlucht"}, {L::Kampioenschappen, "Kampioenschappen berekenen"},
};

// The object name of a list's check box.
QString vinknaam(Lijstkeuze l)
{
    // The number can be read back from the name: value 7 gives "Check7", and `vinkregels` drops
    // the first five characters to get 7 again. Changing the prefix means changing that count too.
    return QStringLiteral("Check%1").arg(int(l));
}

// The object name matters as much as the caption, because `openUitslag` looks up a button by it.
// The parent owns the button.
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

// The widgets and their connections come first and `laden` comes last, because that fills the
// boxes and tables made here. The links are taken by value, so the window has its own set of
// callbacks.
Uitslag::Uitslag(QWidget *parent, Uitslagkoppelingen koppelingen)
    : QorDialog(QStringLiteral("uitslag"), parent)
    , m_koppelingen(std::move(koppelingen))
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
    // The announcement is kept and compared as plain text, so pasted formatting would be lost
    // without the user noticing.
    m_rtb->setAcceptRichText(false);
    m_rtb->setContextMenuPolicy(Qt::CustomContextMenu);
    ml->addWidget(m_rtb);
    hoofd->addWidget(mededeling, 1, 0);

    auto *lijstkeuze = new QWidget(this);
    auto *vl = new QGridLayout(lijstkeuze);
    // The lists to make in two columns, so that the window fits a laptop's
    // screen: the first half down the left, the rest down the right.
    auto *vinkjes = new QGridLayout;
    // The number is rounded up, so that an odd box lands in the left column. With 20 boxes this
    // gives 10: box 9 comes in row 9 on the left and box 10 in row 0 on the right.
    const int perKolom = int(std::size(kVinkjes) + 1) / 2;
    int i = 0;
    for (const Vinkje &v : kVinkjes) {
        auto *c = new QCheckBox(QString::fromLatin1(v.tekst), lijstkeuze);
        c->setObjectName(vinknaam(v.lijst));
        vinkjes->addWidget(c, i % perKolom, i / perKolom);
        ++i;
        // Qt sends `clicked` for the user's action and not for `setChecked`. The rules can
        // therefore switch other boxes without being called again for those.
        connect(c, &QCheckBox::clicked, this, [this, c] { vinkregels(c); });
    }
    int rij = 0;
    vl->addLayout(vinkjes, rij++, 0, 1, 2);
    // This can only stand after the loop, since `vink` finds a box by its object name among the
    // children that already exist.
    vink(L::Klassering)->setChecked(true);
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
        // A dialog makes its push buttons auto-default, and Enter in one of the text boxes would
        // then press one of them.
        b->setAutoDefault(false);
        knoppen->addWidget(b);
    }
    hoofd->addLayout(knoppen, 2, 0, 1, 2);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    // A long line wraps within the room it has: it never widens the window
    // and pushes its buttons off the screen. The room is the same for a
    // short and a long note: a note that takes a second line must not move
    // the tick boxes from under the mouse between two clicks.
    m_status->setWordWrap(true);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This is the height of two text lines plus margin and frame on both sides. With a line
    // spacing of 16 and no margin or frame it is 32 pixels.
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing() + 2 * m_status->margin()
                             + 2 * m_status->frameWidth());
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgresBar"));
    // The bar is shown only while a step moves it (the championships run
    // by the results run): an empty "0%" after a run reads as a run that
    // never got going. Its room stays, so that nothing moves.
    QSizePolicy balk = m_voortgang->sizePolicy();
    balk.setRetainSizeWhenHidden(true);
    m_voortgang->setSizePolicy(balk);
    m_voortgang->hide();
    // Going back to the minimum hides the bar again, so the run only has to set the value to 0 to
    // clear it away.
    connect(m_voortgang, &QProgressBar::valueChanged, this,
            [this](int waarde) { m_voortgang->setVisible(waarde > m_voortgang->minimum()); });
    hoofd->addWidget(m_status, 3, 0);
    hoofd->addWidget(m_voortgang, 3, 1);

    connect(start, &QPushButton::clicked, this, &Uitslag::start);
    connect(m_mailknop, &QPushButton::clicked, this, &Uitslag::mailen);
    connect(m_bekijkknop, &QPushButton::clicked, this, &Uitslag::bekijken);
    connect(ok, &QPushButton::clicked, this, &Uitslag::klaar);
    connect(printer, &QPushButton::clicked, this,
            [this] { dialogs().printSetup(this, QStringLiteral("Kies de gewenste printer!")); });
    // Without a linked championship window the button stays grey. The race name is set before that
    // window opens, so that it finds the current one.
    kamp->setEnabled(bool(m_koppelingen.kampioenschapvenster));
    connect(kamp, &QPushButton::clicked, this, [this] {
        uitslagnamen::wedvluchtnaamZetten();
        if (m_koppelingen.kampioenschapvenster)
            m_koppelingen.kampioenschapvenster(this);
    });
    // Only the announcement is work of the user's that a close could drop.
    connect(m_rtb, &QTextEdit::textChanged, this, [this] {
        // The text is compared with the kept one instead of being marked at the first key, so that
        // typing something and removing it again leaves nothing to save.
        if (m_rtb->toPlainText() != m_mededelingBewaard)
            werkGewijzigd();
        else
            werkBewaard();
    });
    connect(m_duploView, &GridView::rowClicked, this, [this](int r, int) { organisatieKiezen(r); });
    connect(m_rtb, &QTextEdit::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnu_tekst"));
        menu.addAction(QStringLiteral("Kopieeren"), this, [this] { m_rtb->copy(); });
        menu.addAction(QStringLiteral("Knippen"), this, [this] { m_rtb->cut(); });
        menu.addAction(QStringLiteral("Plakken"), this, [this] { m_rtb->paste(); });
        menu.addAction(QStringLiteral("Verwijderen"), this, [this] {
            // The whole text goes at once here, not just the selection as with cutting, hence the
            // question first.
            if (msgbox(QStringLiteral("Weet u zeker dat u de hele tekst wilt wissen?"), MsgIcon::Question,
                       QStringLiteral("Alles wissen"), MsgButtons::OkCancel, MsgDefault::No)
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
    // Covers a window that is destroyed without having been closed. After a normal close this call
    // returns at once.
    afsluiten();
}

QCheckBox *Uitslag::vink(Lijstkeuze l) const
{
    // Searches the whole window by name and returns null when there is no such box. Callers use
    // the result unchecked, so they may only ask for lists that have a row in `kVinkjes`.
    return findChild<QCheckBox *>(vinknaam(l));
}

void Uitslag::laden()
{
    const Globals &g = globals();
    RaceData &rd = racedata();
    // The window shows its own copy of the organisation table, so that the column widths and the
    // read-only setting below do not touch the shared one.
    m_duplo.copyFrom(rd.werk);
    m_duplo.setEditable(false);   // a list to choose from: typing there is stored nowhere
    m_duploView->setGrid(&m_duplo);
    m_duplo.setColWidth(0, 2000);
    m_duplo.setColWidth(1, 800);
    // The check on the number of columns keeps a narrower table from being addressed outside its
    // columns.
    for (int c = 2; c <= 7 && c < m_duplo.cols(); ++c)
        m_duplo.setColWidth(c, 1000);

    // A basketing centre makes no settlements and no federation file.
    if (g.stationmodus == -99)
        for (L l : {L::Winnaars, L::HoogstePercentage, L::Verdeelstaat, L::Reclamaties, L::AfrekeningCentrum,
                    L::AfrekeningVereniging, L::Strookjes, L::Eindafrekening, L::AfrekeningMailen, L::Digitaal})
            vink(l)->setEnabled(false);
    // The two copy boxes start grey. `vinkregels` frees them once the total statement per
    // participant is ticked.
    vink(L::KopieInkorfstaten)->setEnabled(false);
    vink(L::KopieLichtstaten)->setEnabled(false);

    werkbestanden::closetempfile();

    // The text is kept as it was read, because `afsluiten` compares with it to see whether
    // anything changed. Without a stored number it is "1000", and the box then shows 1001 as the
    // first number to give out.
    m_afrekeningstart = leesini(inipad(), QStringLiteral("Uitslag"), QStringLiteral("Afrekening"));
    if (m_afrekeningstart.trimmed().isEmpty())
        m_afrekeningstart = QStringLiteral("1000");
    m_text1->setText(QString::number(values::ValInt(m_afrekeningstart) + 1));
    m_text3->setText(rd.aantalkopieen.isEmpty() ? QStringLiteral("2") : rd.aantalkopieen);
    m_text4->setText(QStringLiteral("0000"));
    // There is no output to mail or view yet. The run switches these buttons through the callbacks
    // of `vragen`.
    if (!g.kampautomatisch) {
        m_mailknop->setEnabled(false);
        m_bekijkknop->setEnabled(false);
    }
    // A race with separate age classes starts with this list ticked. Setting it from code sends no
    // click, so the rules for the boxes do not run.
    if (g.jaarlingenvlucht || g.jongeduivenvlucht || g.onbevlogenvlucht || g.overduivenvlucht)
        vink(L::Overduiven)->setChecked(true);
}

// Applies the rules between the lists after a click. Qt has already switched the clicked box by
// then, so `aan(n)` gives its new state, and a rule may still switch it back.
void Uitslag::vinkregels(QCheckBox *c)
{
    const L n = L(c->objectName().mid(5).toInt());
    // The boxes a click switches besides its own are named on the status
    // line: a secretary ticking every list sees which did not stay ticked.
    QStringList uit, bij;
    // A box is noted before it is switched, and only when its state really differs, so that the
    // status line does not name boxes that already stood right.
    auto zet = [this, &uit, &bij](L k, bool aan) {
        QCheckBox *b = vink(k);
        if (b->isChecked() != aan)
            (aan ? bij : uit) << QLatin1Char('"') + b->text() + QLatin1Char('"');
        b->setChecked(aan);
    };
    auto aan = [this](L k) { return vink(k)->isChecked(); };
    // The copies go with the total statement per participant only: a greyed
    // box shows no tick the run would not act on.
    const auto kopieen = [this](bool aan) {
        for (L k : {L::KopieInkorfstaten, L::KopieLichtstaten}) {
            if (!aan)
                vink(k)->setChecked(false);
            vink(k)->setEnabled(aan);
        }
    };
    switch (n) {
    case L::AfrekeningCentrum:
    case L::AfrekeningVereniging:
        // The two kinds of settlement exclude each other and the payment slips, and they bring the
        // final settlement along. Ticking the one per centre thus clears the one per club and the
        // slips, and ticks the final one.
        if (aan(n)) {
            zet(n == L::AfrekeningCentrum ? L::AfrekeningVereniging : L::AfrekeningCentrum, false);
            zet(L::Strookjes, false);
            zet(L::Eindafrekening, true);
        }
        // When the last of the two settlements is unticked, the final one goes off with it, as it
        // would have no totals to read.
        if (!aan(L::AfrekeningCentrum) && !aan(L::AfrekeningVereniging))
            zet(L::Eindafrekening, false);
        break;
    case L::Eindafrekening:
        // Ticking the final settlement without either of the two is undone at once. Unticking it
        // beside a settlement is allowed and stays so.
        if (!aan(L::AfrekeningCentrum) && !aan(L::AfrekeningVereniging))
            zet(L::Eindafrekening, false);
        break;
    case L::Strookjes:
        // The slips take the place of the settlements, so all three of those go off. Unticking the
        // slips brings none of them back.
        if (aan(L::Strookjes)) {
            zet(L::AfrekeningCentrum, false);
            zet(L::AfrekeningVereniging, false);
            zet(L::Eindafrekening, false);
        }
        break;
    case L::Verzamelstaat:
        // The two total statements exclude each other. The copies belong to the other statement,
        // so they are cleared and greyed along with it.
        if (aan(L::Verzamelstaat)) {
            zet(L::TotaalstaatDeelnemer, false);
            kopieen(false);
        }
        break;
    case L::TotaalstaatDeelnemer:
        if (aan(L::TotaalstaatDeelnemer))
            zet(L::Verzamelstaat, false);
        // This runs for ticking as well as unticking, so that the copy boxes follow the state of
        // this one.
        kopieen(aan(L::TotaalstaatDeelnemer));
        break;
    case L::Mandenlijst:
    case L::Klokkenstaat:
        // Any click on these two lists, also one that unticks them, clears the total statement per
        // participant and its copies.
        zet(L::TotaalstaatDeelnemer, false);
        kopieen(false);
        break;
    default:
        break;
    }
    // When no box was switched along, the status line keeps the text it had.
    if (uit.isEmpty() && bij.isEmpty())
        return;
    const QString geklikt = QLatin1Char('"') + c->text() + QLatin1Char('"');
    const QString gaat = uit.size() > 1 ? QStringLiteral(" gaan") : QStringLiteral(" gaat");
    QStringList zinnen;
    // The final settlement reads the totals of the settlements of its run.
    const bool afrekening = n == L::AfrekeningCentrum || n == L::AfrekeningVereniging || n == L::Eindafrekening;
    // An unticked clicked box means that its settlement was just taken away, or that the final one
    // was ticked alone and switched back. The sentence then says what is needed; in the other
    // cases it says what cannot go together.
    if (!uit.isEmpty() && afrekening && !c->isChecked())
        zinnen << uit.join(QStringLiteral(", ")) + gaat
                      + QStringLiteral(" alleen samen met \"Afrekeningen per inkorfcentrum\" of \"Afrekeningen per "
                                       "vereniging\": uitgevinkt.");
    else if (!uit.isEmpty())
        zinnen << uit.join(QStringLiteral(", ")) + gaat + QStringLiteral(" niet samen met ") + geklikt
                      + QStringLiteral(": uitgevinkt.");
    if (!bij.isEmpty())
        zinnen << bij.join(QStringLiteral(", ")) + QStringLiteral(" is erbij aangevinkt.");
    status(zinnen.join(u' '));
}

// Makes the clicked row the current organisation of the shared race data, which mailing and
// viewing then use as well. A click outside the organisation rows reloads the copy and falls back
// on the row that was already current.
void Uitslag::organisatieKiezen(int rij)
{
    RaceData &rd = racedata();
    if (rij < 1 || rij > rd.aantalorganisatierijen()) {
        m_duplo.copyFrom(rd.werk);
        m_duplo.setEditable(false);   // a list to choose from: typing there is stored nowhere
        rij = rd.werk.row();
    }
    // Has to come before the title is made, which reads the race name from the globals.
    uitslagnamen::wedvluchtnaamZetten();
    rd.werk.setCurrent(rij, 0);
    // Clicked rows collect in click order without duplicates: clicks on 2, 1 and 2 give 2, 1. The
    // run gets this list through `keuzes` as the chosen organisation rows.
    if (!m_gekozenRijen.contains(rij))
        m_gekozenRijen.append(rij);
    setWindowTitle(QStringLiteral("Bezig met wedvlucht: ") + globals().wedvluchtnaam + QStringLiteral(", niveau: ")
                   + rd.organisatie(rij));
}

void Uitslag::status(const QString &tekst)
{
    m_status->setText(tekst);
    // A note longer than its two lines is read whole under the mouse.
    m_status->setToolTip(tekst);
}

// Copies the state of the widgets into a separate object. What changes in the window afterwards
// does not reach a run that was started with it.
Uitslagkeuzes Uitslag::keuzes() const
{
    Uitslagkeuzes k;
    for (const Vinkje &v : kVinkjes)
        k.kies(v.lijst, vink(v.lijst)->isChecked());
    k.printen = m_option1->isChecked();
    k.bovenste = values::ValInt(m_text2->text());
    k.afrekeningnummer = values::ValInt(m_text1->text());
    // Zero or a negative number still gives one copy.
    k.kopieen = qMax<int>(1, int(values::ValInt(m_text3->text())));
    k.filter = m_text4->text();
    k.organisatierijen = m_gekozenRijen;
    k.mededeling = m_rtb->toPlainText();
    k.uitslagkeuze = globals().uitslagkeuze;
    return k;
}

// Gives the run its contact with this window, for questions, messages, buttons and printing.
// Several callbacks hold `this`, so the run may not outlive the window; in `start` it is a local
// object and ends first.
Uitslagvragen Uitslag::vragen()
{
    Uitslagvragen v;
    v.status = [this](const QString &tekst) { status(tekst); };
    v.invoer = [this](const QString &vraag, const QString &titel, QString &antwoord) {
        return dialogs().input(this, vraag, titel, antwoord);
    };
    v.melding = [](const QString &tekst, Uitslagvragen::Soort soort, const QString &titel) {
        msgbox(tekst, soort == Uitslagvragen::Soort::Fout ? MsgIcon::Critical : MsgIcon::None, titel);
    };
    v.fout = [](int nummer, const QString &tekst, const QString &module) { showError(nummer, tekst, module); };
    v.opslagfout = [](const QString &wat, const QString &waarom) { opslagresultaat(false, wat, waarom); };
    v.voortgangNul = [this] { m_voortgang->setValue(0); };
    v.mailknop = [this](bool aan) { m_mailknop->setEnabled(aan); };
    v.bekijkknop = [this](bool aan) { m_bekijkknop->setEnabled(aan); };
    // The box is set from code, so no click follows and the rules of `vinkregels` are passed over.
    v.kampioenschappenAutomatisch = [this](bool aan) { vink(L::Kampioenschappen)->setChecked(aan); };
    v.kampioenschappen = [this] { return berekenkampioenschappen(); };
    v.uitslaglijst = [this](Uitslagrun &run, uitslag::Resultaat &r) { return uitslaglijst(this, run, r); };
    // The files are taken over before mailing, because `mailen` reads `m_bestanden` and `start`
    // fills that only after the run has returned.
    v.mailen = [this](const Uitslagbestanden &bestanden) {
        m_bestanden = bestanden;
        mailen();
    };
    v.pdfVasthouden = [] { printer().vasthouden(); };
    // Ends what `pdfVasthouden` began: the held print output is either put in place or thrown
    // away, and the result goes back to the run.
    v.pdfPlaatsen = [](bool plaatsen) { return plaatsen ? printer().plaatsen() : printer().verwerpen(); };
    v.afrekeningGenummerd = [this](qint64 laatste) { afrekeningnummerBewaren(laatste); };
    return v;
}

void Uitslag::afrekeningnummerBewaren(qint64 laatste)
{
    // A number on a settlement that was written is used: a stop before the
    // window closes must not give it to the next settlement again.
    const QString nummer = QString::number(laatste);
    // Nothing is written when the settings already hold this number. Otherwise the outcome of
    // writing is handed on together with a text that names the settings file.
    if (leesini(inipad(), QStringLiteral("Uitslag"), QStringLiteral("Afrekening")) == nummer)
        return;
    opslagresultaat(schrijfini(inipad(), QStringLiteral("Uitslag"), QStringLiteral("Afrekening"), nummer),
                    QStringLiteral("Het nummer van de volgende afrekening (") + inipad() + QLatin1Char(')'));
}

bool Uitslag::opnieuwNummeren()
{
    // What tells whether this race's settlements were made is their list
    // file, not this opening's memory: after a restart the same rerun would
    // otherwise give the settlements already sent out new numbers. Only a
    // kind already made asks; the other kind takes the next numbers.
    QStringList gemaakt;
    for (L soort : {L::AfrekeningCentrum, L::AfrekeningVereniging}) {
        // Only the kinds ticked for this run count, since the others get no numbers now.
        if (!vink(soort)->isChecked())
            continue;
        const QString pad = afrekeninglijst(soort);
        QFile f(pad);
        // Without a list file this kind was not made before for this race, and there is nothing to
        // ask about it.
        if (!f.exists())
            continue;
        const QString naam = QFileInfo(pad).fileName();
        if (!f.open(QIODevice::ReadOnly)) {
            // Unreadable is no proof that nothing was made.
            gemaakt << QStringLiteral("%1 (niet te lezen)").arg(naam);
            continue;
        }
        // A file that can be read but gives no numbers adds nothing. With numbers, the question
        // names the first and the last, for example 1001 up to and including 1040.
        if (const auto n = afrekening::nummers(codec::splitLines(f.readAll())))
            gemaakt << QStringLiteral("met de nummers %1 tot en met %2 (%3)").arg(n->first).arg(n->second).arg(naam);
    }
    if (gemaakt.isEmpty())
        return true;
    const QString volgende = m_text1->text().trimmed();
    // No is the default, so that an Enter pressed by habit does not hand out new numbers. True
    // means that the run may go on.
    return askYesNoDefaultNo(QStringLiteral("De afrekeningen van deze wedvlucht zijn al gemaakt, %1.\n\n"
                                            "Nog een keer afrekenen? Ze krijgen dan nieuwe nummers, vanaf %2.")
                                 .arg(gemaakt.join(QStringLiteral(", ")), volgende),
                             QStringLiteral("Afrekeningen opnieuw nummeren"));
}

void Uitslag::start()
{
    // The question comes before the run is set up, so that a refusal leaves the files, the numbers
    // and the earlier outcome as they were.
    if (!opnieuwNummeren()) {
        status(QStringLiteral("Er is niets afgedrukt; de afrekeningen houden hun nummers."));
        m_duploView->setFocus();
        return;
    }
    // The choices are read once, after the question has been answered, and the run works with that
    // copy.
    const Uitslagkeuzes gekozen = keuzes();
    Uitslagrun run(gekozen, vragen());
    const Uitslaguitkomst uit = run.run();
    // Replaces the files of an earlier run, so that mailing and viewing work on the latest one,
    // including its mark for a failed save.
    m_bestanden = uit.bestanden;
    // The age class stays chosen for the program's later runs.
    globals().uitslagkeuze = uit.uitslagkeuze;
    if (uit.afrekeningGebruikt) {
        // The box shows the number the next settlement gets, so that a
        // second run in this opening never repeats the last one.
        m_afrekeningGebruikt = true;
        // The last number is remembered as well as shown plus one: after 1040 the box shows 1041.
        // `afsluiten` uses the pair to see whether the user typed something else since.
        m_afrekeningLaatste = uit.afrekeningnummer;
        m_text1->setText(QString::number(uit.afrekeningnummer + 1));
    }
    if (uit.overduiven)
        vink(L::Overduiven)->setChecked(true);
    if (uit.mededelingBewaard) {
        // The text in the box becomes the one to compare with, so that closing does not ask about
        // an announcement that the run has already kept.
        m_mededelingBewaard = keuzes().mededeling;
        werkBewaard();
    }
    // A run is started only on purpose: an Enter after its last message
    // must not find the run button.
    m_duploView->setFocus();
}

// Returns the text that the linked computation gives, or the reason when this program has none.
QString Uitslag::berekenkampioenschappen()
{
    if (!m_koppelingen.kampioenschapberekening)
        return QStringLiteral("de kampioenschappen zijn in dit programma niet beschikbaar.");
    return m_koppelingen.kampioenschapberekening(this);
}

// Copies the output file to the transmit folder and offers that copy as an attachment. The run
// calls it too, through the callback in `vragen`.
void Uitslag::mailen()
{
    Globals &g = globals();
    uitslagnamen::wedvluchtnaamZetten();
    werkbestanden::closetempfile();
    if (m_bestanden.mislukt) {
        // The file in the output folder is not the one of this run.
        msgbox(QStringLiteral("Een bestand van deze uitslag is niet opgeslagen; er wordt niets gemaild."),
               MsgIcon::Critical, QStringLiteral(" [ E-mail versturen ]"));
        return;
    }
    const QString org3 = racedata().org();
    // The federation file has a name of its own, taken from the run. The normal list is found by
    // its fixed name, the organisation and race joined by a hyphen with "-uitslag.txt" behind
    // them.
    const QString naam = vink(L::Digitaal)->isChecked() ? m_bestanden.federatie
                                                : org3 + QLatin1Char('-') + g.wedvluchtnaam + QStringLiteral("-uitslag.txt");
    const QString bron = paths::join(g.programmapad, QStringLiteral("\\output\\") + naam);
    const QString doel = paths::join(g.programmapad, QStringLiteral("\\transmit\\") + naam);
    QDir().mkpath(QFileInfo(doel).absolutePath());
    // `QFile::copy` does not overwrite, so a copy left by an earlier mailing has to go first or
    // the new one fails.
    QFile::remove(doel);
    QFile bestand(bron);
    // The name is empty when no federation file is known. The path would then point at the folder
    // itself, so that case stops here as well.
    if (naam.isEmpty() || !bestand.copy(doel)) {
        showError(bestand.error(), foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, bestand.error(), doel, bestand.errorString()).tekst(),
                  QStringLiteral("Uitslag/afrekening"));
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
    // Without a linked mailer the copy stays in the transmit folder, and the message tells where
    // it is.
    if (m_koppelingen.mailer)
        m_koppelingen.mailer(mail);
    else
        msgbox(QStringLiteral("Het venster \"Bestanden via E-Mail versturen\" is in deze versie niet beschikbaar.\n"
                              "Het bestand staat klaar: ")
                   + doel,
               MsgIcon::Exclamation, QStringLiteral(" [ E-mail versturen ]"));
}

void Uitslag::bekijken()
{
    uitslagnamen::wedvluchtnaamZetten();
    werkbestanden::closetempfile();
    // Shows the last file of the run. When none is known, the standard result list of the current
    // organisation and race is tried.
    QString pad = m_bestanden.laatste;
    if (pad.isEmpty())
        pad = uitslagnamen::lijstbestand(racedata().organisatie(), globals().wedvluchtnaam,
                                         QStringLiteral("-uitslag.txt"));
    if (!QFileInfo::exists(pad))
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" bestaat (nog) niet."), MsgIcon::Exclamation,
               QStringLiteral("Output bekijken"));
    else
        (void)tekstviewer::tonen(this, pad, QStringLiteral("Output bekijken"));
}

void Uitslag::mededelingTonen(const QString &tekst)
{
    // The kept text is set before the box, because `setPlainText` sends `textChanged` and its
    // handler compares the two. The other way round, a text just loaded would count as unsaved
    // work.
    m_mededelingBewaard = tekst;
    m_rtb->setPlainText(tekst);
}

// Saves a changed announcement and then closes the window. This order is needed because closing
// clears the race code from which the file name is made.
void Uitslag::klaar()
{
    werkbestanden::closetempfile();
    // "Klaar / OK" confirms the announcement as typed: it is kept as a run
    // keeps it, and a window that could not keep it stays open.
    if (m_rtb->toPlainText() != m_mededelingBewaard) {
        const Globals &g = globals();
        // The name is built from the race codes in the same way as in `bewaardeMededeling`, so
        // that the next opening finds the file that is written here.
        const QString naam =
            uitslagnamen::uitslagnaam(uitslagnamen::wedvluchtcode(g.wedvluchtcode, g.bewaardecode), g.wedvlucht);
        QString fout;
        if (!mededelingOpslaan(uitslagnamen::mededelingbestand(racedata().organisatie(), naam), m_rtb->toPlainText(),
                               fout)) {
            showError(1, fout, QStringLiteral("Uitslag"));
            return;
        }
        // Makes the saved text the one to compare with, so that the window has no unsaved work
        // left when it closes.
        mededelingTonen(m_rtb->toPlainText());
    }
    accept();
}

// Stores the settlement number and releases the race. It is reached from `done`, `closeEvent` and
// the destructor, and the flag lets only the first call do the work.
void Uitslag::afsluiten()
{
    if (m_gesloten)
        return;
    m_gesloten = true;
    // The settings keep the last number used: the number as it was when
    // nothing changed, the last settlement's number when the box still shows
    // the one after it, otherwise the number as typed.
    const qint64 getoond = values::ValInt(m_text1->text());
    // With 1000 read and 1001 still in the box, "1000" is kept. After a run that ended at 1040 the
    // box shows 1041 and 1040 is kept. Any other number is kept as the user typed it.
    const bool ongewijzigd = getoond == values::ValInt(m_afrekeningstart) + 1;
    const QString bewaren = m_afrekeningGebruikt && getoond == m_afrekeningLaatste + 1
        ? QString::number(m_afrekeningLaatste)
        : ongewijzigd ? m_afrekeningstart : m_text1->text().trimmed();
    // A number that stays as it was read is not written again.
    if (bewaren != m_afrekeningstart)
        opslagresultaat(schrijfini(inipad(), QStringLiteral("Uitslag"), QStringLiteral("Afrekening"), bewaren),
                        QStringLiteral("Het nummer van de volgende afrekening (") + inipad() + QLatin1Char(')'));
    // These globals are shared with the rest of the program. Code that still needs the race codes
    // has to run before this point.
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
}

void Uitslag::closeEvent(QCloseEvent *event)
{
    // The close box asks first when the announcement would be dropped; the
    // window is closed only once it may be.
    QorDialog::closeEvent(event);
    // A refused close leaves the window in use, so the race codes and the number must then stay as
    // they are.
    if (event->isAccepted())
        afsluiten();
}

void Uitslag::done(int r)
{
    // Comes before the base class ends the dialog, so that the number is stored and the race
    // released by the time `exec` returns.
    afsluiten();
    QorDialog::done(r);
}

// Opens the window modally and returns once it is closed. An empty caption keeps the title from
// the constructor, and an empty path leaves the announcement blank.
void openUitslag(QWidget *parent, const QString &caption, const QString &mededelingbestand,
                 const Uitslagkoppelingen &koppelingen)
{
    Uitslag venster(parent, koppelingen);
    if (!caption.isEmpty())
        venster.setWindowTitle(caption);
    venster.findChild<QLabel *>(QStringLiteral("StatusBar"))->setText(QStringLiteral("Maak uw keuze!"));
    if (!mededelingbestand.isEmpty()) {
        QFile f(mededelingbestand);
        // Goes through `mededelingTonen` and not straight to the box, so that the loaded text
        // counts as already kept.
        if (f.open(QIODevice::ReadOnly))
            venster.mededelingTonen(QString::fromUtf8(f.readAll()));
    }
    // The constructor may have left this button enabled when the championships run automatically.
    // It is switched off here in any case, until a run enables it.
    venster.findChild<QPushButton *>(QStringLiteral("Command8"))->setEnabled(false);
    venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
    venster.exec();
}

namespace {

// The announcement a run kept for the race now open, when there is one:
// the one of another race stays with that race.
QString bewaardeMededeling()
{
    const Globals &g = globals();
    const QString naam =
        uitslagnamen::uitslagnaam(uitslagnamen::wedvluchtcode(g.wedvluchtcode, g.bewaardecode), g.wedvlucht);
    const QString pad = uitslagnamen::mededelingbestand(racedata().organisatie(), naam);
    // An empty path tells `openUitslag` that there is nothing to load.
    return QFileInfo(pad).isFile() ? pad : QString();
}

} // namespace

void registreerUitslag(Uitslagkoppelingen koppelingen)
{
    registreerResultaatlijsten();
    // The links are captured by copy, because the task is opened long after this function has
    // returned. The announcement is looked up at each opening, so it fits the race that is open
    // then.
    taakvenster::registreer(3, [koppelingen](const Taakvoorbereiding &v, QWidget *parent) {
        openUitslag(parent, v.caption, bewaardeMededeling(), koppelingen);
    });
}

} // namespace qor
