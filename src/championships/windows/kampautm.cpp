#include "championships/windows/kampautm.h"

#include "championships/schema.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace qor {

using namespace kampioen;

namespace {

const QString kSectie = QStringLiteral("Kampioenschappen");
const QString kAutomatisch = QStringLiteral("Automatisch");
const QString kPrinten = QStringLiteral("Automatisch printen");
const QString kBezig = QStringLiteral("Bezig met kampioenschap: ");

// A date of the schema as the window shows it ("19-dec"); empty when the
// cell holds no date.
QString getoondeDatum(const QString &waarde)
{
    const QDate datum = values::parseDate(waarde.trimmed());
    return datum.isValid() ? schema::datumtekst(datum) : QString();
}

class Datumweergave : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &waarde, const QLocale &taal) const override
    {
        const QString datum = getoondeDatum(waarde.toString());
        return !datum.isEmpty() ? datum : QStyledItemDelegate::displayText(waarde, taal);
    }
};

// True when storing `s` would write what `pad` already holds.
bool zelfdeSchema(const Grid &s, const QString &pad)
{
    QTemporaryDir map;
    const QString proef = map.filePath(QStringLiteral("schema.grd"));
    QFile oud(pad), nieuw(proef);
    return map.isValid() && schema::opslaan(s, proef) && oud.open(QIODevice::ReadOnly)
        && nieuw.open(QIODevice::ReadOnly) && oud.readAll() == nieuw.readAll();
}

} // namespace

KampAutm::KampAutm(const QString &org, const Grid &vskamp, QWidget *parent)
    : QorDialog(QStringLiteral("kamp_autm"), parent)
    , m_org(org.left(3))
    , m_kamp(vskamp)
{
    setObjectName(QStringLiteral("kamp_autm"));
    setWindowTitle(QStringLiteral(" [ Schema kampioenschappen automatisch berekenen / bijwerken ] "));
    resize(739, 581);

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VSautm"));
    m_view->setGeometry(8, 8, 723, 430);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(8, 442, 723, 18);
    auto *label2 = new QLabel(
        QStringLiteral(" klik 2X met links op een wedvluchtnaam voor het starten/sluiten van de EDIT mode."), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(8, 462, 723, 18);
    m_check1 = new QCheckBox(QStringLiteral("Kampioenschappen automatisch berekenen / bijwerken"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setGeometry(8, 486, 400, 20);
    m_check2 = new QCheckBox(QStringLiteral("Klassering kampioenschap automatisch printen"), this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setGeometry(8, 508, 400, 20);
    int x = 8;
    for (auto [naam, tekst] : {std::pair{"Command3", "Schema vullen"}, std::pair{"Command4", "Schema wissen"},
                               std::pair{"Command2", "Schema printen"}, std::pair{"Command1", "Klaar / OK"}}) {
        knop(this, naam, QString::fromLatin1(tekst), {x, 534, 120, 36});
        x += 124;
    }

    // 1: the settings as numbers into the boxes.
    m_check1->setChecked(values::Val(leesini(inipad(), kSectie, kAutomatisch)) != 0);
    m_check2->setChecked(values::Val(leesini(inipad(), kSectie, kPrinten)) != 0);
    m_check2->setVisible(m_check1->isChecked());
    connect(m_check1, &QCheckBox::toggled, this, [this](bool aan) {
        m_check2->setVisible(aan);
        if (!aan)
            m_check2->setChecked(false);
    });

    // 2: the schema of the organisation, or one built from the programme.
    schema::inrichten(m_grid);
    const QString pad = schema::bestand(m_org);
    const bool gelezen = QFileInfo::exists(pad) && schema::laden(m_grid, pad, m_kamp);
    if (!gelezen)
        schema::bouwen(m_grid, m_kamp, shared().flexprog, false);
    schema::kolommenBijwerken(m_grid, m_kamp);
    // A stored schema brought up to date with the championships, or read in
    // an older layout, is a change: stored when the window closes.
    if (gelezen && !zelfdeSchema(m_grid, pad))
        werkGewijzigd();
    werkVolgen(&m_grid);
    m_view->setGrid(&m_grid);

    // 3.
    connect(&m_grid, &Grid::currentChanged, this, &KampAutm::naarCel);
    connect(m_view, &GridView::cellEdited, this, [this](int row, int col) {
        m_gewijzigd = true;
        // A click on a tick makes its cell current, as a click anywhere else
        // does: the label names the championship just ticked.
        m_grid.setCurrent(row, col);
    });
    // The date shows as "dd-mmm" in the fixed columns too; the cell keeps the
    // programme's full date.
    m_view->setItemDelegateForColumn(schema::Datum, new Datumweergave(m_view));
    connect(m_view, &GridView::rowDoubleClicked, this, &KampAutm::editmodus);
    connect(findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, this, &KampAutm::Command1_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command2")), &QPushButton::clicked, this, &KampAutm::Command2_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command3")), &QPushButton::clicked, this, &KampAutm::Command3_Click);
    connect(findChild<QPushButton *>(QStringLiteral("Command4")), &QPushButton::clicked, this, &KampAutm::Command4_Click);
    m_grid.setCurrent(m_grid.rows() > schema::EersteRace ? schema::EersteRace : schema::Namenrij, schema::EersteKamp);
    m_label1->setText(kBezig + m_grid.textMatrix(schema::Namenrij, schema::EersteKamp));
    posities_bewaren();
    // Settings and schema are stored as they are confirmed (a tick, a cell,
    // the schema cleared); a schema only brought up to date at opening is
    // stored with the first change or when the window closes.
    bewaartDirect([this] { return opslaan(); });
    werkVolgen(this);
}

void KampAutm::naarCel(int row, int col)
{
    if (col >= schema::EersteKamp && row >= 1)
        m_label1->setText(kBezig + m_grid.textMatrix(schema::Namenrij, col));
    else if (col < schema::EersteKamp)
        m_label1->clear();
}

void KampAutm::editmodus()
{
    // Without fixed columns the race code, date and release site can be
    // corrected by hand.
    m_grid.setFixedCols(m_grid.fixedCols() == schema::EersteKamp ? 0 : schema::EersteKamp);
}

void KampAutm::Command3_Click()
{
    // Built afresh and stored once (a failure is named).
    inEenKeer([this] { schema::bouwen(m_grid, m_kamp, shared().flexprog, true); });
    m_grid.setCurrent(m_grid.rows() > schema::EersteRace ? schema::EersteRace : schema::Namenrij, schema::EersteKamp);
    m_view->setFocus();
}

void KampAutm::Command4_Click()
{
    m_grid.setRows(schema::EersteRace);
    m_view->setFocus();
}

void KampAutm::Command2_Click()
{
    // The organisation's own: the schema of another does not replace it.
    const QString document = m_org + QStringLiteral("-Schema Wedvluchten <--> kampioenschappen, printdatum: ")
        + Clock::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (!afdrukbestemming(this, document))
        return;
    // The dates print as the window shows them ("19-dec").
    const auto tekst = [this](int r, int c) {
        const QString datum = c == schema::Datum ? getoondeDatum(m_grid.textMatrix(r, c)) : QString();
        return !datum.isEmpty() ? datum : m_grid.displayText(r, c);
    };
    // The print says where it went: the file, and the printer when one was chosen.
    (void)afdrukresultaat(printGridOut(m_grid, document, QString(), 500, true, tekst), document);
    m_view->setFocus();
}

void KampAutm::Command1_Click()
{
    close();
}

bool KampAutm::opslaan()
{
    const auto janee = [](const QCheckBox *b) { return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    const bool ini = schrijfini(inipad(), kSectie, {{kAutomatisch, janee(m_check1)}, {kPrinten, janee(m_check2)}});
    if (!ini)
        (void)opslagresultaat(false, QStringLiteral("De instellingen ") + QDir::toNativeSeparators(inipad()));
    const bool opgeslagen = schema::opslaan(m_grid, schema::bestand(m_org));
    if (!opgeslagen)
        (void)opslagresultaat(false, QStringLiteral("Het schema ") + QDir::toNativeSeparators(schema::bestand(m_org)));
    return ini && opgeslagen;
}

void KampAutm::afsluiten()
{
    if (m_afgesloten)
        return;
    m_afgesloten = true;
    // What a failed write left is tried once more.
    const bool opgeslagen = nuBewaren();
    // A changed schema is read afresh by a new start of the program.
    if (m_gewijzigd && opgeslagen) {
        // Said under this window's own name: nothing is read in here.
        msgbox(QStringLiteral("Gegevens zijn gewijzigd. QOR2015 wordt opnieuw gestart!"), MsgIcon::Information,
               windowTitle());
        herstart();
    }
}

void KampAutm::closeEvent(QCloseEvent *event)
{
    // A shown window closes through reject(), which asks first about a cell
    // still being typed; the task is closed only once the window may go.
    QorDialog::closeEvent(event);
    if (event->isAccepted())
        afsluiten();
}

void KampAutm::done(int result)
{
    afsluiten();
    QorDialog::done(result);
}

} // namespace qor
