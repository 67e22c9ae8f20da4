/*
 * Loads the current organisation's part of the race into one grid and shows it for checking. The
 * constructor fills m_grid first and only then hands the view a pointer to it. Sorting, printing
 * and the row count all work on that same grid, so a change made for one shows in the others.
 * Closing resets the race selection kept in the globals.
 */
#include "race_setup/windows/outlinevenster.h"

#include "core/globals.h"
#include "core/windows/frmmain.h"
#include "core/windows/knop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "race_setup/outline.h"
#include "race_setup/racedata.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qor {

using namespace outline;

OutlineVenster::OutlineVenster(const QString &bron, QProgressBar *balk, QWidget *parent)
    : QorDialog(QStringLiteral("outline"), parent)
{
    setWindowTitle(QStringLiteral(" Outline wedvluchtgegevens."));
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    auto *label1 = new QLabel(QStringLiteral("Samenvatting gegevens van wedvlucht: ") + g.wedvluchtnaam, this);
    label1->setObjectName(QStringLiteral("Label1"));

    // Without a main window there is no main bar, and loading goes on without it. With "inlezen"
    // the main bar is shown too but stays at 0.
    QProgressBar *hoofdbalk = hoofdscherm() ? hoofdscherm()->Progres() : nullptr;
    if (hoofdbalk) {
        hoofdbalk->setRange(0, 250);
        hoofdbalk->setValue(0);
        hoofdbalk->show();
    }
    const bool inlezen = bron == QLatin1String("inlezen");
    // The count wraps, so the bar keeps moving however long the load is: n = 450 sets balk to 450
    // % 200 = 50, or the main bar to 450 % 250 = 200. With "inlezen" but no balk, neither bar
    // moves.
    outlinevullen(m_grid, racedata().org(), g.Welke_snelheid, [&](int n) {
        if (inlezen && balk)
            balk->setValue(n % 200);
        else if (!inlezen && hoofdbalk)
            hoofdbalk->setValue(n % 250);
    });
    if (hoofdbalk) {
        hoofdbalk->setValue(0);
        hoofdbalk->hide();
    }

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("vsoutline"));
    m_view->setGrid(&m_grid);
    // Sized after the fill, when the rows are there; column 0 is left as it is.
    for (int c = 1; c < Kolommen; ++c)
        m_view->autoSizeCol(c);

    auto *command2 = knop(this, "Command2", QStringLiteral("Sorteren op snelheid"));
    auto *command3 = knop(this, "Command3", QStringLiteral("Sorteren op getekende"));
    auto *command4 = knop(this, "Command4", QStringLiteral("Printen"));
    auto *command1 = knop(this, "Command1", QStringLiteral("Klaar / OK"));
    connect(command2, &QPushButton::clicked, this, &OutlineVenster::sorterenOpSnelheid);
    connect(command3, &QPushButton::clicked, this, &OutlineVenster::sorterenOpGetekende);
    connect(command4, &QPushButton::clicked, this, &OutlineVenster::printen);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->showMessage(QStringLiteral("     aantal regels/lokalen: ") + QString::number(outlineregels(m_grid)));

    auto *knoppen = new QHBoxLayout;
    for (QPushButton *b : {command2, command3, command4})
        knoppen->addWidget(b);
    knoppen->addStretch(1);
    knoppen->addWidget(command1);
    auto *alles = new QVBoxLayout(this);
    alles->addWidget(label1);
    alles->addWidget(m_view, 1);
    alles->addLayout(knoppen);
    alles->addWidget(m_status);
    resize(1100, 700);
    // A large task window: maximised from whichever window opens it.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void OutlineVenster::sorterenOpSnelheid()
{
    outlinesorteren(m_grid, false);
    // The old position may now hold another row, so the current cell returns to the top left.
    m_grid.setCurrent(0, 0);
}

void OutlineVenster::sorterenOpGetekende()
{
    outlinesorteren(m_grid, true);
    m_grid.setCurrent(0, 0);
}

void OutlineVenster::printen()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    // Cancelling here returns before any column is hidden.
    if (!afdrukbestemming(this, QStringLiteral("Outline Wedvlucht: ") + g.wedvluchtnaam))
        return;
    // The screen uses this grid too, so both columns are shown again after printing, whether it
    // succeeded or not.
    m_grid.setColHidden(Naam, true);
    m_grid.setColHidden(Woonplaats, true);
    const QString titel = QStringLiteral("Outline Wedvlucht: ") + g.wedvluchtnaam;
    const bool gelukt = printGridOut(m_grid, titel, titel, 500);
    m_grid.setColHidden(Naam, false);
    m_grid.setColHidden(Woonplaats, false);
    (void)afdrukresultaat(gelukt, titel);
}

void OutlineVenster::done(int r)
{
    // Reset before the base class closes the dialog, so a caller waiting in exec() finds the
    // globals already cleared.
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    QorDialog::done(r);
}

void openOutline(QWidget *parent)
{
    OutlineVenster venster(QString(), nullptr, parent);
    venster.exec();
}

} // namespace qor
