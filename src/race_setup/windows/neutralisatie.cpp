/*
 * Shows, computes, prints and stores a table of neutralisation times for one of two kinds of race.
 * The kind is fixed at construction and selects the file, the titles and the calculation. The
 * table comes from its file when there is one and is otherwise computed for a year the user
 * enters. A computation marks the work as changed, and the save callback registered in the
 * constructor writes it, at the latest when the dialog closes.
 */
#include "race_setup/windows/neutralisatie.h"

#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "platform/clock.h"

#include <QDate>
#include <QFile>
#include <QPushButton>

namespace qor {

namespace {

// Positions and sizes are given in twips and converted to pixels one by one; the buttons have no
// layout, so these numbers alone place them.
QPushButton *knop(QWidget *parent, const char *name, const QString &text, const QRect &twips)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(qRound(twips.x() / kTwipsPerPixel), qRound(twips.y() / kTwipsPerPixel),
                   qRound(twips.width() / kTwipsPerPixel), qRound(twips.height() / kTwipsPerPixel));
    return b;
}

} // namespace

Neutralisatie::Neutralisatie(NeutralisatieSoort soort, QWidget *parent)
    : QorDialog(soort == NeutralisatieSoort::NPO ? QStringLiteral("Neutralisatie_npo")
                                                 : QStringLiteral("Neutralisatie_int"),
                parent),
      m_soort(soort)
{
    setWindowTitle(soort == NeutralisatieSoort::NPO
                       ? QStringLiteral(" [ Neutralisatietijden NPO-wedvluchten] ")
                       : QStringLiteral(" [ Neutralisatietijden ZLU-wedvluchten] "));
    m_grid.setObjectName(QStringLiteral("neutralisatietijden"));

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("neutralisatietijden"));
    m_view->setGeometry(qRound(120 / kTwipsPerPixel), qRound(120 / kTwipsPerPixel),
                        qRound(6000 / kTwipsPerPixel), qRound(6456 / kTwipsPerPixel));

    connect(knop(this, "cmdBereken", QStringLiteral("Bereken neutralisatietijden"),
                 QRect(6240, 120, 2088, 735)),
            &QPushButton::clicked, this, &Neutralisatie::berekenen);
    connect(knop(this, "cmdPrinten", QStringLiteral("Tabel printen"), QRect(6240, 960, 2088, 735)),
            &QPushButton::clicked, this, &Neutralisatie::printen);
    connect(knop(this, "cmdKlaar", QStringLiteral("Klaar / OK"), QRect(6240, 5841, 2088, 735)),
            &QPushButton::clicked, this, &QDialog::accept);

    posities_bewaren();

    // Without a file, berekenen asks for the year while the window is still being built. The save
    // callback is not yet registered then, so that first table waits for done().
    const QString bestand = neutralisatieBestand(m_soort);
    if (QFile::exists(bestand))
        m_grid.loadGrid(bestand, GridSave::WithLayout);
    else
        berekenen();
    // The headings are set after either route, so they also replace those that came with a loaded
    // file.
    neutralisatieKoppen(m_grid);
    m_view->setGrid(&m_grid);
    // A table computed for the year answered is stored at once; the one made
    // on a first opening when the window closes. Nothing else is written.
    bewaartDirect([this] { return opslaan(); });
    werkVolgen(m_view);
}

// Saves in the same mode as the constructor loads, so the layout survives along with the data.
bool Neutralisatie::opslaan()
{
    return opslagresultaat(m_grid.saveGrid(neutralisatieBestand(m_soort), GridSave::WithLayout),
                           QStringLiteral("De neutralisatietabel (") + neutralisatieBestand(m_soort) + QLatin1Char(')'));
}

void Neutralisatie::berekenen()
{
    // The rows are set before the question, so a cancelled first opening still has a table of full
    // size.
    m_grid.setRows(kNeutralisatieRijen);
    QString jaar = QString::number(Clock::currentDate().year());
    // jaar goes in as the suggested current year and comes back as the answer. Cancelling or an
    // empty answer leaves the times alone and marks nothing as changed.
    if (!dialogs().input(this, QStringLiteral("Enter het jaar waarvan u de neutralisatietijden wilt berekenen."),
                         QStringLiteral("Neutralisatietijden berekenen"), jaar)
        || jaar.isEmpty())
        return;
    neutralisatietijdenBerekenen(m_grid, m_soort, jaar);
    werkGewijzigd();
}

void Neutralisatie::printen()
{
    const QString document = m_soort == NeutralisatieSoort::NPO ? QStringLiteral("NPO-Neutralisatietijden")
                                                                : QStringLiteral("ZLU-Neutralisatietijden");
    if (!afdrukbestemming(this, document))
        return;
    (void)afdrukresultaat(printGridOut(m_grid, document), document);
}

// In Qt both accept() and reject() end in done(), so saving here covers either way of closing. It
// comes before the base call, and its result does not stop the window from closing.
void Neutralisatie::done(int result)
{
    (void)nuBewaren();   // a failure is named
    QorDialog::done(result);
}

} // namespace qor
