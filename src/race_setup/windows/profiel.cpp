#include "race_setup/windows/profiel.h"

#include "core/globals.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/windows/bedraginvoer.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/poolwarnings.h"
#include "race_setup/racedata.h"
#include "race_setup/racepoolsystem.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace qor {

namespace {

// The labels of the settings rows are fixed: their editing is refused before
// it starts.
class ProfielView : public GridView {
public:
    using GridView::GridView;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid() && index.column() == poolsysteem::KolNaam) {
            const int r = gridModel()->toGridRow(index.row());
            if (r >= poolsysteem::Niveau && r < poolsysteem::Rijen)
                return false;
        }
        return GridView::edit(index, trigger, event);
    }
};

QPushButton *knop(const QString &naam, const QString &tekst, QWidget *parent)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(naam);
    b->setAutoDefault(false);
    return b;
}

// Enter on a system in the list opens it, and ends there: the list lets the
// key go on to the window once it has opened the item, and by then the list
// is hidden and a button has the focus, which the window would press.
class EnterOpent : public QObject {
public:
    EnterOpent(QListWidget *lijst, std::function<void(QListWidgetItem *)> openen)
        : QObject(lijst), m_openen(std::move(openen))
    {
        lijst->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int toets = static_cast<QKeyEvent *>(event)->key();
        if (toets != Qt::Key_Return && toets != Qt::Key_Enter)
            return false;
        if (QListWidgetItem *item = static_cast<QListWidget *>(object)->currentItem())
            m_openen(item);
        return true;
    }

private:
    std::function<void(QListWidgetItem *)> m_openen;
};

// The 58 characters a pool name may begin with, in code order.
QString toegestaneBegintekens()
{
    QString tekens;
    for (int c = 33; c <= 90; ++c)
        tekens += QChar(c);
    return tekens;
}

} // namespace

Profiel::Profiel(QWidget *parent)
    : QorDialog(QStringLiteral("profiel"), parent)
{
    setWindowTitle(QStringLiteral("Poule-systeem"));
    setWindowState(windowState() | Qt::WindowMaximized);

    auto *menubalk = new QMenuBar(this);
    menubalk->setObjectName(QStringLiteral("menubalk"));
    auto *knippen = menubalk->addAction(QStringLiteral("Regel knippen"));
    knippen->setObjectName(QStringLiteral("menuprof2"));
    auto *plakken = menubalk->addAction(QStringLiteral("Regel plakken"));
    plakken->setObjectName(QStringLiteral("menuprof3"));
    auto *verwijderen = menubalk->addAction(QStringLiteral("Regel verwijderen"));
    verwijderen->setObjectName(QStringLiteral("menuprof4"));
    connect(knippen, &QAction::triggered, this, [this] { regelKnippen(); });
    connect(plakken, &QAction::triggered, this, [this] { regelPlakken(); });
    connect(verwijderen, &QAction::triggered, this, [this] { regelVerwijderen(); });
    // The row commands by keyboard as the main window's menus: F10.
    menubalkPerToets(menubalk);
    m_regelopdrachten = {knippen, plakken, verwijderen};

    m_file1 = new QListWidget(this);
    m_file1->setObjectName(QStringLiteral("File1"));
    connect(m_file1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { bestandKiezen(item->text()); });
    connect(m_file1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { bestandKiezen(item->text()); });
    new EnterOpent(m_file1, [this](QListWidgetItem *item) { bestandKiezen(item->text()); });

    m_view = new ProfielView(this);
    m_view->setObjectName(QStringLiteral("flexprof"));
    m_view->setGrid(&m_flexprof);
    // Names and the account number are kept at a fixed length in the race.
    m_view->setCellengtes(poolsysteem::tekstlengte);
    connect(m_view, &GridView::cellEdited, this, &Profiel::naBewerking);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_waarschuwing = new QLabel(this);
    m_waarschuwing->setObjectName(QStringLiteral("Label2"));
    m_waarschuwing->setWordWrap(true);

    auto *command1 = knop(QStringLiteral("Command1"), QStringLiteral("Nieuw poulesysteem"), this);
    auto *command2 = knop(QStringLiteral("Command2"), QStringLiteral("Klaar/stoppen"), this);
    auto *command4 = knop(QStringLiteral("Command4"), QStringLiteral("Poule-systeem printen"), this);
    connect(command1, &QPushButton::clicked, this, [this] { nieuwSysteem(); });
    connect(command2, &QPushButton::clicked, this, [this] { klaar(); });
    connect(command4, &QPushButton::clicked, this, [this] { printen(); });

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(m_label1, 1);
    knoppen->addWidget(command1);
    knoppen->addWidget(command4);
    knoppen->addWidget(command2);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->setMenuBar(menubalk);
    hoofd->addWidget(m_file1, 1);
    hoofd->addWidget(m_view, 1);
    hoofd->addWidget(m_waarschuwing);
    hoofd->addLayout(knoppen);

    bestandenTonen();
    posities_bewaren();
}

Profiel::~Profiel() = default;

void Profiel::tabelTonen(bool tonen)
{
    m_file1->setVisible(!tonen);
    m_view->setVisible(tonen);
    // The row commands work on the table shown, never on one behind the list.
    for (QAction *a : m_regelopdrachten)
        a->setEnabled(tonen);
}

void Profiel::standaardSysteem()
{
    poolsysteem::standaard(m_flexprof);
}

void Profiel::bestandenTonen()
{
    m_file1->clear();
    m_file1->addItems(poolsysteembestanden());
    tabelTonen(false);
}

void Profiel::groepBijwerken()
{
    // The group column is a check box over the stored -1 / 0.
    for (int k = 1; k <= AantalPoules; ++k)
        m_flexprof.setCellChecked(k, poolsysteem::KolGroep,
                                  values::Val(m_flexprof.textMatrix(k, poolsysteem::KolGroep)) != 0
                                      ? CellCheck::Checked
                                      : CellCheck::Unchecked);
    waarschuwingenTonen();
}

void Profiel::waarschuwingenTonen()
{
    const QStringList w = poolsysteem::waarschuwingen(m_flexprof);
    QString tekst = poolsysteem::afgangeenheid();
    if (!w.isEmpty())
        tekst += QStringLiteral("\nLet op: ") + w.join(QStringLiteral("\nLet op: "));
    m_waarschuwing->setText(tekst);
}

void Profiel::bestandKiezen(const QString &bestandsnaam)
{
    if (!paths::isSafeFileNamePart(bestandsnaam))
        return;
    m_naam = bestandsnaam;
    m_nieuw = false;
    m_eigenBestand.clear();
    tabelTonen(true);
    // A file that cannot be read leaves the table as it was.
    m_flexprof.loadGrid(paths::existingNoCase(paths::join(globals().programmapad, bestandsnaam)),
                        GridSave::WithLayout);
    if (m_flexprof.rows() < poolsysteem::Rijen)
        m_flexprof.setRows(poolsysteem::Rijen);
    m_flexprof.setFixedRows(1);
    m_flexprof.setFixedCols(1);
    m_flexprof.setEditable(true);
    m_gewijzigd = false;
    m_rijenVrijgegeven = false;
    m_label1->setText(bestandsnaam);
    poolsysteem::afgangenTonen(m_flexprof);
    poolsysteem::opmaken(m_flexprof);
    groepBijwerken();
    // The list is gone: the keys go on in the system just opened.
    m_view->setFocus();
}

void Profiel::naBewerking(int row, int col)
{
    // An entry refused below leaves the system as it was: only an accepted
    // entry that changed the cell marks it as changed.
    const std::optional<QString> vorige = m_view->voorBewerking(row, col);
    Grid &g = m_flexprof;
    if (col == poolsysteem::KolGroep && row >= 1 && row <= AantalPoules)
        g.setTextMatrix(row, col,
                        g.cellChecked(row, col) == CellCheck::Checked ? QStringLiteral("-1") : QStringLiteral("0"));
    g.setTextMatrix(row, col, g.textMatrix(row, col).toUpper());
    // A stake, an extra cost and the organisation's costs are whole cents:
    // "0,25" would be read as no stake at all, "2,50" as two cents and "1,00"
    // as one cent, so such an entry is refused.
    const bool poolbedrag =
        (col == poolsysteem::KolInleg || col == poolsysteem::KolExtraKosten) && row >= 1 && row <= AantalPoules;
    const bool kosten = col == poolsysteem::Waarde
                        && (row == poolsysteem::ExtraDuif || row == poolsysteem::ExtraLid
                            || row == poolsysteem::Uitslag || row == poolsysteem::PouleBrief
                            || row == poolsysteem::KostenKlok || row == poolsysteem::Rekengeld);
    if (poolbedrag || kosten) {
        const QString getypt = g.textMatrix(row, col).trimmed();
        bool heel = getypt.isEmpty();
        if (!heel)
            (void)getypt.toLongLong(&heel);
        if (!heel) {
            g.setTextMatrix(row, col, m_view->voorBewerking(row, col).value_or(QString()));
            m_view->terugInBewerking(row, col);
            dialogs().message(this,
                              poolbedrag ? QStringLiteral("De inleg en de extra kosten worden in hele centen ingevoerd, "
                                                          "bijvoorbeeld 25 voor 0,25 euro.")
                                         : QStringLiteral("De kosten worden in hele centen ingevoerd, "
                                                          "bijvoorbeeld 250 voor 2,50 euro."),
                              poolbedrag ? QStringLiteral("Inleg in centen") : QStringLiteral("Kosten in centen"),
                              MsgIcon::Critical);
            return;
        }
    }
    // A number the file's field cannot hold would be saved, and the saved
    // system then refused whenever it is read: it is refused here instead.
    {
        const QString getypt = g.textMatrix(row, col).trimmed();
        const bool afgang = col >= poolsysteem::KolAfgang1 && row <= AantalPoules;
        const QString inBestand = afgang && values::leesBedrag(getypt) == values::Bedraglezing::Bedrag
                                      ? poolsysteem::afgangOpgeslagen(getypt)
                                      : getypt;
        if (!poolsysteem::getalPast(row, col, inBestand)) {
            g.setTextMatrix(row, col, m_view->voorBewerking(row, col).value_or(QString()));
            m_view->terugInBewerking(row, col);
            dialogs().message(this,
                              QStringLiteral("Het getal \"%1\" is te groot voor het veld \"%2\".")
                                  .arg(getypt, g.textMatrix(0, col)),
                              QStringLiteral("Getal te groot"), MsgIcon::Critical);
            return;
        }
    }
    // A payout step is shown as the amount (or part of the pot) it pays; it
    // is read as every typed amount is ("1.250,00", "0,10"), and what is no
    // number is refused.
    if (col >= poolsysteem::KolAfgang1 && col < poolsysteem::Kolommen && row >= 1 && row <= AantalPoules) {
        const QString getypt = g.textMatrix(row, col).trimmed();
        if (!getypt.isEmpty() && values::leesBedrag(getypt) != values::Bedraglezing::Bedrag) {
            g.setTextMatrix(row, col, m_view->voorBewerking(row, col).value_or(QString()));
            m_view->terugInBewerking(row, col);
            dialogs().message(this,
                              QStringLiteral("\"%1\" is geen bedrag of deel van de pot.\n\n").arg(getypt)
                                  + poolsysteem::afgangeenheid(),
                              QStringLiteral("Afgang"), MsgIcon::Critical);
            return;
        }
        g.setTextMatrix(row, col, poolsysteem::afgangGetoond(poolsysteem::afgangOpgeslagen(getypt)));
    }

    int volgende = col;
    if (col < poolsysteem::Kolommen - 1) {
        ++volgende;
        if (g.colHidden(volgende) && volgende < poolsysteem::Kolommen - 1)
            ++volgende;
    }
    g.setCurrent(row, volgende);

    if (col == poolsysteem::KolNaam) {
        const QString naam = g.textMatrix(row, col);
        const ushort eerste = naam.isEmpty() ? 0 : naam.at(0).unicode();
        if (eerste < 33 || eerste > 90) {
            dialogs().message(this,
                              QStringLiteral("De naam van de poule moet beginnen met een van de volgende karakters!")
                                  + QStringLiteral("\n\n") + toegestaneBegintekens(),
                              QStringLiteral("Naam van de poule"), MsgIcon::Critical);
        }
    }
    bool sponsor = false;
    if (col == poolsysteem::KolSoort && row >= 1 && row <= AantalPoules
        && poolsysteem::isSponsorSoort(int(values::Val(g.textMatrix(row, col))))) {
        const double oud = poolsysteem::sponsorbedrag(g, row);
        QString antwoord = oud > 0 ? gridNumberText(oud) : QStringLiteral("0");
        if (dialogs().input(this, QStringLiteral("Enter het sponsorbedrag of som van van de gratis prijzen"),
                            QStringLiteral("Gratis prijzen / Sponsorprijzen"), antwoord)) {
            qint64 centen = 0;
            if (!getyptBedrag(antwoord, &centen))
                geenBedrag(this, antwoord);
            else if (centen > 0 && double(centen) / 100.0 != oud) {
                poolsysteem::setSponsorbedrag(g, row, double(centen) / 100.0);
                sponsor = true;
            }
        }
    }
    if (row == poolsysteem::Niveau && col == poolsysteem::Waarde && values::Val(g.textMatrix(row, col)) == 0) {
        dialogs().message(this,
                          QStringLiteral("Niveaunummer 0 is niet toegestaan!!") + QLatin1Char('\n')
                              + QStringLiteral("S.v.p wijzigen in 1 of hoger."),
                          QStringLiteral(" [ Niveaunummer onjuist. ] "), MsgIcon::Critical);
        g.setTextMatrix(row, col, QStringLiteral("1"));
    }
    const bool veranderd = sponsor || !vorige || g.textMatrix(row, col) != *vorige;
    if (veranderd)
        m_gewijzigd = true;
    waarschuwingenTonen();
    // An accepted change is on disk before the keys go on.
    if (veranderd)
        (void)direktBewaren();
}

void Profiel::nieuwSysteem()
{
    m_file1->hide();
    QString antwoord = QStringLiteral("Samenspel");
    if (!dialogs().input(this, QStringLiteral("Enter de naam van de organisatie waarvan u het poulesysteem wilt invoeren"),
                         QStringLiteral("Nieuw poulesysteem invoeren"), antwoord)
        || antwoord.isEmpty()) {
        tabelTonen(false);
        return;
    }
    const QString naam = antwoord + QStringLiteral(".pro");
    if (m_flexprof.rows() < poolsysteem::Rijen)
        poolsysteem::standaard(m_flexprof);
    // Stored at once under the name with its organisation code.
    const QString opslag = poolsysteem::opslagnaam(poolsysteem::voorgesteldeNaam(naam, poolsysteem::code(m_flexprof)));
    // The name becomes a file name (and may later be deleted by that name).
    if (!paths::isSafeFileNamePart(naam) || !paths::isSafeFileNamePart(opslag)) {
        dialogs().message(this, QStringLiteral("Deze naam kan niet als bestandsnaam worden gebruikt: ") + antwoord,
                          QStringLiteral("Nieuw poulesysteem invoeren"), MsgIcon::Critical);
        tabelTonen(false);
        return;
    }
    // A system of either name in the folder would be written over, or
    // offered for removal as the new system's old file.
    for (const QString &n : {naam, opslag}) {
        const QString bestaand = pad(n);
        if (QFileInfo(bestaand).isFile() && n.compare(m_naam, Qt::CaseInsensitive) != 0
            && n.compare(m_eigenBestand, Qt::CaseInsensitive) != 0) {
            dialogs().message(
                this,
                QStringLiteral("Er is al een poulesysteem %1.\n\nKies het in de lijst of geef een andere naam.")
                    .arg(QFileInfo(bestaand).fileName()),
                QStringLiteral("Nieuw poulesysteem invoeren"), MsgIcon::Exclamation);
            tabelTonen(false);
            return;
        }
    }
    m_naam = naam;
    m_nieuw = true;
    m_rijenVrijgegeven = false;
    poolsysteem::opmaken(m_flexprof);
    groepBijwerken();
    tabelTonen(true);
    m_gewijzigd = true;   // a new system: the close question offers its name with the code
    m_label1->setText(QStringLiteral("Poulesysteem: ") + m_naam);
    (void)direktBewaren();
    // The name given, the keys go on in the table: its first pool, first
    // field, never a button that Enter would run.
    m_view->setCurrentIndex(m_view->indexOf(1, poolsysteem::KolNaam));
    m_view->setFocus();
}

void Profiel::reject()
{
    if (!sluitenToestaan([this](bool celGetypt) { return loslatenToegestaan(celGetypt); }))
        return;
    QorDialog::reject();
}

bool Profiel::loslatenToegestaan(bool celGetypt)
{
    if ((!m_gewijzigd && !celGetypt) || m_naam.isEmpty())
        return true;
    // "Ja" stores under the name the system carries, with its organisation
    // code, and asks no name: keys typed after the answer cannot make a file
    // of their own. "Nee" throws the work away and "Ja" may replace a file:
    // a habitual Enter ("Annuleren") does neither and stays in the window,
    // as Escape does.
    const QString nieuw = poolsysteem::opslagnaam(poolsysteem::voorgesteldeNaam(m_naam, poolsysteem::code(m_flexprof)));
    const QString bestaand = paths::existingNoCase(paths::join(globals().programmapad, nieuw));
    const bool ander = nieuw.compare(m_nieuw ? m_eigenBestand : m_naam, Qt::CaseInsensitive) != 0
                       && QFileInfo(bestaand).isFile();
    const MsgResult antwoord = dialogs().message(
        this,
        QStringLiteral("Het poulesysteem %1 is gewijzigd.\n\nNu opslaan als %2?%3\n\n"
                       "\"Nee\" zet het poulesysteem terug zoals het bij het openen was.\n"
                       "\"Annuleren\" blijft in het venster.")
            .arg(m_naam, nieuw,
                 ander ? QStringLiteral("\n(Het bestaande bestand %1 wordt dan vervangen.)").arg(nieuw) : QString()),
        QStringLiteral("Poule profiel opslaan"), MsgIcon::Question, MsgButtons::YesNoCancel, MsgDefault::Cancel);
    if (antwoord == MsgResult::Cancel)
        return false;
    // "Nee": what was stored as it was typed is put back; a file that
    // cannot be put back is named and the window stays.
    if (antwoord != MsgResult::Yes)
        return openingTerugzetten();
    // A save that failed said so; the window stays with the edits.
    return !nieuw.isEmpty() && opslaanAls(nieuw);
}

void Profiel::klaar()
{
    const QString code = poolsysteem::code(m_flexprof);
    if (m_naam.isEmpty()) {
        accept();
        return;
    }
    QString antwoord = poolsysteem::voorgesteldeNaam(m_naam, code);
    if (!dialogs().input(this, QStringLiteral("Poule-profiel opslaan onder de naam: "),
                         QStringLiteral("Poule profiel opslaan"), antwoord)
        || antwoord.isEmpty())
        return;
    const QString nieuw = poolsysteem::opslagnaam(antwoord);
    if (nieuw.isEmpty()) {
        accept();
        return;
    }
    if (opslaanAls(nieuw))
        accept();
}

bool Profiel::opslaanAls(const QString &nieuw)
{
    if (!paths::isSafeFileNamePart(nieuw)) {
        dialogs().message(this, QStringLiteral("Deze naam kan niet als bestandsnaam worden gebruikt: ") + nieuw,
                          QStringLiteral("Poule profiel opslaan"), MsgIcon::Critical);
        return false;
    }
    // Names that differ only in letter case are one file, as in the
    // installations the files come from: the existing file is written.
    const QString doel = pad(nieuw);
    if (!tabelSchrijven(doel)) {
        // The edits stay in the window, so that nothing is lost.
        showError(75, QStringLiteral("Het bestand kan niet worden geschreven: ") + doel,
                  QStringLiteral("Profiel/command2"));
        return false;
    }
    // The file the system came from, under another name: one this window
    // made for a new system is its own and goes; one that was there is
    // offered for removal, and kept as it was at opening (the changes are
    // in the new file).
    const QString oudeNaam = m_nieuw ? m_eigenBestand : m_naam;
    const QString oud = oudeNaam.isEmpty() ? QString() : pad(oudeNaam);
    if (nieuw.compare(oudeNaam, Qt::CaseInsensitive) != 0 && !oud.isEmpty() && QFileInfo(oud).isFile()) {
        const bool eigen = m_bijOpenen.contains(oud) && !m_bijOpenen.value(oud).has_value();
        if (eigen
            || askYesNoDefaultNo(QStringLiteral("Wilt u het het bestand: ") + m_naam + QStringLiteral(" verwijderen?"),
                                 QStringLiteral("Oud profiel verwijderen"))) {
            QFile::remove(oud);
        } else if (m_bijOpenen.contains(oud)) {
            (void)bestandTerugzetten(oud);   // a failure is said there
        }
    }
    m_bijOpenen.clear();
    m_naam = nieuw;
    m_nieuw = false;
    m_eigenBestand.clear();
    m_gewijzigd = false;
    return true;
}

QString Profiel::pad(const QString &naam) const
{
    return paths::existingNoCase(paths::join(globals().programmapad, naam));
}

bool Profiel::tabelSchrijven(const QString &doel)
{
    if (!m_bijOpenen.contains(doel))
        m_bijOpenen.insert(doel, fileBytes(doel));
    // The file keeps the payout steps in hundredths, as it always did.
    Grid opgeslagen;
    opgeslagen.copyFrom(m_flexprof);
    poolsysteem::afgangenOpslaan(opgeslagen);
    return poolsysteem::bewaren(opgeslagen, doel);
}

QString Profiel::bewaarnaam() const
{
    if (!m_nieuw)
        return m_naam;
    return poolsysteem::opslagnaam(poolsysteem::voorgesteldeNaam(m_naam, poolsysteem::code(m_flexprof)));
}

bool Profiel::direktBewaren()
{
    QString naam = bewaarnaam();
    if (m_naam.isEmpty() || naam.isEmpty() || !paths::isSafeFileNamePart(naam))
        return true;
    QString doel = pad(naam);
    // A new system whose level gives it the name of another system in the
    // folder is not stored over that system: it stays under the name it has
    // until the user saves it and is asked about replacing the other.
    if (m_nieuw && !m_eigenBestand.isEmpty() && m_eigenBestand.compare(naam, Qt::CaseInsensitive) != 0
        && QFileInfo(doel).isFile() && !(m_bijOpenen.contains(doel) && !m_bijOpenen.value(doel).has_value())) {
        if (m_bezetGemeld.compare(naam, Qt::CaseInsensitive) != 0) {
            m_bezetGemeld = naam;
            dialogs().message(this,
                              QStringLiteral("Er is al een poulesysteem %1: het nieuwe poulesysteem blijft opgeslagen "
                                             "als %2.")
                                  .arg(naam, m_eigenBestand),
                              QStringLiteral("Poule profiel opslaan"), MsgIcon::Exclamation);
        }
        naam = m_eigenBestand;
        doel = pad(naam);
    }
    if (!opslagresultaat(tabelSchrijven(doel),
                         QStringLiteral("Het poulesysteem ") + naam + QStringLiteral(" (")
                             + QDir::toNativeSeparators(doel) + QLatin1Char(')'),
                         QStringLiteral("Het bestand kan niet worden geschreven; de wijziging staat alleen in het "
                                        "venster.")))
        return false;
    if (m_nieuw) {
        // A new system whose level changed moves with its code: the file it
        // was stored in under the former code was its own and goes.
        if (!m_eigenBestand.isEmpty() && m_eigenBestand.compare(naam, Qt::CaseInsensitive) != 0) {
            const QString oud = pad(m_eigenBestand);
            if (m_bijOpenen.contains(oud) && !m_bijOpenen.value(oud).has_value())
                QFile::remove(oud);
        }
        m_eigenBestand = naam;
    }
    return true;
}

bool Profiel::bestandTerugzetten(const QString &doel)
{
    QString fout;
    const bool ok = restoreFile(doel, m_bijOpenen.value(doel), &fout);
    if (ok)
        m_bijOpenen.remove(doel);
    return opslagresultaat(ok, QStringLiteral("Het poulesysteem (") + QDir::toNativeSeparators(doel) + QLatin1Char(')'),
                           QStringLiteral("Het bestand kon niet worden teruggezet zoals het bij het openen was. ")
                               + fout);
}

bool Profiel::openingTerugzetten()
{
    bool ok = true;
    for (const QString &doel : m_bijOpenen.keys())
        ok = bestandTerugzetten(doel) && ok;
    if (ok) {
        m_gewijzigd = false;
        m_teruggezet = true;
    }
    return ok;
}

void Profiel::printen()
{
    if (!afdrukbestemming(this, m_naam))
        return;
    (void)afdrukresultaat(printGridOut(m_flexprof, m_naam, m_naam), m_naam);
}

bool Profiel::rijMagVerschuiven(const QString &opdracht)
{
    if (m_rijenVrijgegeven)
        return true;
    const QString organisatie = m_naam.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    const QStringList wedvluchten = wedvluchtpoules::ingekorfdeWedvluchten(organisatie);
    if (wedvluchten.isEmpty())
        return true;
    // The sheets of those races count per pool row: the race keeps the pools
    // they were entered under, so the user learns that this change is not
    // theirs before a pool leaves its row.
    if (!askYesNoDefaultNo(
            QStringLiteral("Het poulesysteem %1 is gebruikt bij het inkorven van %2: %3.\n\nEen ingekorfde "
                           "wedvlucht houdt de poulen waaronder de poulestaten zijn ingevoerd: deze wijziging geldt "
                           "daar niet, wel voor de volgende wedvluchten.\n\n%4 toch uitvoeren?")
                .arg(organisatie,
                     wedvluchten.size() == 1 ? QStringLiteral("wedvlucht") : QStringLiteral("de wedvluchten"),
                     wedvluchten.join(QStringLiteral(", ")), opdracht),
            QStringLiteral("Poulesysteem in gebruik")))
        return false;
    m_rijenVrijgegeven = true;
    return true;
}

void Profiel::regelKnippen()
{
    // Only the buffer changes: no pool moves and the system is not edited.
    poolsysteem::regelKnippen(m_flexprof, m_flexprof.row(), m_buffer);
    globals().herstartnodig = -1;
}

void Profiel::regelPlakken()
{
    if (!rijMagVerschuiven(QStringLiteral("Regel plakken")))
        return;
    m_gewijzigd = true;
    poolsysteem::regelPlakken(m_flexprof, m_flexprof.row(), m_buffer);
    groepBijwerken();
    (void)direktBewaren();
    globals().herstartnodig = -1;
}

void Profiel::regelVerwijderen()
{
    if (!rijMagVerschuiven(QStringLiteral("Regel verwijderen")))
        return;
    m_gewijzigd = true;
    poolsysteem::regelVerwijderen(m_flexprof, m_flexprof.row());
    groepBijwerken();
    (void)direktBewaren();
    globals().herstartnodig = -1;
}

void openPoulesystemen(QWidget *parent)
{
    globals().herstartnodig = 0;
    Profiel venster(parent);
    venster.standaardSysteem();
    venster.exec();
}

} // namespace qor
