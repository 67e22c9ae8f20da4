/*
 * Shows a modal window around a single table, `m_tabel`, which holds the age bands at first and
 * the counts per club after `perVereniging`. The constructor fills the bands and the average from
 * the member table as of today. Printing sends out the table as it stands, so the step to the club
 * counts switches the print button off first. The member table is held by reference and must
 * outlive the window.
 */
#include "members/windows/leeftijdsopbouw.h"

#include "core/globals.h"
#include "members/leeftijdsopbouw.h"
#include "members/windows/memberwindows.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::members {

LeeftijdsopbouwVenster::LeeftijdsopbouwVenster(const Grid &leden, QWidget *parent)
    : QorDialog(QStringLiteral("leeftijdsopbouw"), parent), m_leden(leden)
{
    setWindowTitle(QStringLiteral("Leeftijdsopbouw leden."));
    m_tabel.setObjectName(QStringLiteral("VSopbouw"));
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VSopbouw"));
    // The view works on the address of `m_tabel`, so both reports are filled into this same
    // object.
    m_view->setGrid(&m_tabel);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_afdrukken = new QPushButton(QStringLiteral("Afdrukken"), this);
    m_afdrukken->setObjectName(QStringLiteral("Command2"));
    auto *perClub = new QPushButton(QStringLiteral("Leeftijdsopbouw per vereniging ( ook Excel bestand )"), this);
    perClub->setObjectName(QStringLiteral("Command3"));
    auto *klaar = new QPushButton(QStringLiteral("Klaar / OK"), this);
    klaar->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a dialog are auto-default by nature; without this, Enter in the window could
    // press one of them and start a print or a save.
    for (QPushButton *b : {m_afdrukken, perClub, klaar})
        b->setAutoDefault(false);

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(m_afdrukken);
    knoppen->addWidget(perClub);
    knoppen->addWidget(klaar);
    auto *vak = new QVBoxLayout(this);
    vak->addWidget(m_view, 1);
    vak->addWidget(m_label1);
    vak->addLayout(knoppen);

    connect(m_afdrukken, &QPushButton::clicked, this, &LeeftijdsopbouwVenster::afdrukken);
    connect(perClub, &QPushButton::clicked, this, &LeeftijdsopbouwVenster::perVereniging);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);

    // Calculated once, when the window opens: the bands and the average do not follow later
    // changes in the member table.
    const Leeftijdsopbouw opbouw = leeftijdsopbouw(m_leden, Clock::currentDate());
    bandtabelVullen(m_tabel, opbouw);
    m_label1->setText(gemiddeldeTekst(opbouw.gemiddelde));
    posities_bewaren();
}

// The average as the text on screen, not a number. `perVereniging` leaves the label alone, so it
// still gives the average from the opening.
QString LeeftijdsopbouwVenster::gemiddelde() const
{
    return m_label1->text();
}

bool LeeftijdsopbouwVenster::afdrukken()
{
    // The time runs to the second, so prints made at different moments carry different titles. In
    // this format `nn` is the minutes, as `mm` is the month.
    const QString titel = QStringLiteral("Leeftijdsopbouw leden. ")
                          + values::Format(Clock::currentDateTime(), QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    // The same title goes to the printing and to the report of its outcome, whose answer is
    // returned to the caller.
    return afdrukresultaat(printGridOut(m_tabel, titel, titel), titel);
}

void LeeftijdsopbouwVenster::perVereniging()
{
    // From here on the table no longer holds the age bands, while `afdrukken` would still print it
    // under their title. The button is not switched on again; the bands return by opening the
    // window anew.
    m_afdrukken->setEnabled(false);
    clubtabelVullen(m_tabel, m_leden, Clock::currentDate());
    const QString pad = leeftijdsopbouwBestand(globals().programmapad);
    // The spreadsheet gets the headings as a plain first row.
    m_tabel.setFixedRows(0);
    m_tabel.setFixedCols(0);
    // Creates the missing folders on the way to the file; a folder that already exists is no
    // error. The result is not tested here, the save below tells whether the file could be
    // written.
    QDir().mkpath(QFileInfo(pad).absolutePath());
    if (!m_tabel.saveAsXlsx(pad)) {
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden geschreven."), MsgIcon::Critical,
               QStringLiteral(" Op slaan in Exell-bestand "));
        return;
    }
    msgbox(QStringLiteral("Gegevens leeftijdsopbouw zijn opgeslagen in Exel-bestand:  \n\n") + pad, MsgIcon::None,
           QStringLiteral(" Op slaan in Exell-bestand "));
    m_tabel.setFixedRows(1);
    m_tabel.setFixedCols(1);
}

void openLeeftijdsopbouw(QWidget *parent)
{
    // Without a member table no window opens and nothing is said. `exec` returns only when the
    // window is closed, so the reference to the table is used no longer than this call.
    if (const Grid *leden = ledenTabel()) {
        LeeftijdsopbouwVenster venster(*leden, parent);
        venster.exec();
    }
}

} // namespace qor::members
