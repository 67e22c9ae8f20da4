/*
 * Splits the pigeons that play in a team off the current race into a race of their own, with its
 * own code, name and programme row. The constructor proposes a code and name from the globals;
 * exporteren() checks them, makes the race files through racesplitsen, adds the programme row and
 * restarts the program. The checks come before any file is written, and the row is added only once
 * the files are made. While it works the shared stores are open, so each way out of the export has
 * to close them again.
 */
#include "basketing/windows/ladysl.h"

#include "basketing/racesplit.h"
#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/taakcommandos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
const QString titel = QStringLiteral("Gegevens spliten");
}

LadysL::LadysL(QWidget *parent)
    : QorDialog(QStringLiteral("LadysL"), parent)
{
    setWindowTitle(QStringLiteral("LadysL"));
    // The enum starts at 1 to match the "Text<n>" names, so m_text[0] stays null and must not be
    // used.
    for (int i : {TekstBroncode, TekstBron, TekstDoelcode, TekstDoel}) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }
    auto *bezig = new QGroupBox(QStringLiteral(" [ Bezig met wedvlucht ]"), this);
    auto *bezigLayout = new QHBoxLayout(bezig);
    bezigLayout->addWidget(m_text[TekstBroncode]);
    bezigLayout->addWidget(m_text[TekstBron], 3);
    auto *welke = new QGroupBox(QStringLiteral(" [ Welke duiven exporteren? ] "), this);
    m_check1 = new QCheckBox(QStringLiteral("Duiven van ploegen exporteren"), welke);
    m_check1->setObjectName(QStringLiteral("Check1"));
    (new QVBoxLayout(welke))->addWidget(m_check1);
    auto *naar = new QGroupBox(QStringLiteral(" [ Exporteren naar: ] "), this);
    auto *naarLayout = new QHBoxLayout(naar);
    naarLayout->addWidget(m_text[TekstDoelcode]);
    naarLayout->addWidget(m_text[TekstDoel], 3);
    auto *start = new QPushButton(QStringLiteral("Exporteren starten"), this);
    start->setObjectName(QStringLiteral("Command2"));
    auto *klaar = new QPushButton(QStringLiteral("Ok/Klaar"), this);
    klaar->setObjectName(QStringLiteral("Command1"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(start);
    knoppen->addWidget(klaar);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(bezig);
    hoofd->addWidget(welke);
    hoofd->addWidget(naar);
    hoofd->addLayout(knoppen);
    hoofd->addWidget(m_status);

    // The target fields matter only when the box is ticked, so they follow its state.
    connect(m_check1, &QCheckBox::toggled, this, [this](bool aan) {
        m_text[TekstDoelcode]->setVisible(aan);
        m_text[TekstDoel]->setVisible(aan);
    });
    // The window closes only when exporteren() returns true; after a refusal it stays open so that
    // the code or name can be changed.
    connect(start, &QPushButton::clicked, this, [this] {
        if (exporteren())
            accept();
    });
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    posities_bewaren();

    Globals &g = globals();
    m_text[TekstBroncode]->setText(g.wedvluchtcode);
    m_text[TekstBron]->setText(g.wedvlucht);
    m_wedvlucht = g.wedvlucht.trimmed();
    // The proposal is "P" with the second and third characters of the race code: "A12" gives
    // "P12".
    m_text[TekstDoelcode]->setText(QStringLiteral("P") + g.wedvluchtcode.mid(1, 2));
    m_text[TekstDoel]->setText(m_wedvlucht + QStringLiteral("-Ploegen"));
    // codeInGebruik() gives the name of another race holding the code, or nothing. When the
    // proposal is taken a free code replaces it at once; the sentence about it is dropped because
    // no message is being shown.
    if (!racesplitsen::codeInGebruik(shared().flexprog, m_text[TekstDoelcode]->text(), m_text[TekstDoel]->text())
             .isEmpty())
        (void)vrijeCodeVoorstellen();
    // An unticked box sends no toggled signal at the start, so the fields are hidden here by hand.
    m_text[TekstDoelcode]->hide();
    m_text[TekstDoel]->hide();
    // Cleared on opening and set to -1 only at the end of exporteren(), so leaving with "Ok/Klaar"
    // asks for no restart.
    g.herstartnodig = 0;
}

// The search starts from the code now in the field. The returned sentence begins with blank lines
// so it can be appended to a message; when no code is free the field keeps its text.
QString LadysL::vrijeCodeVoorstellen()
{
    const QString vrij = racesplitsen::vrijeCode(shared().flexprog, m_text[TekstDoelcode]->text());
    if (vrij.isEmpty())
        return {};
    m_text[TekstDoelcode]->setText(vrij);
    return QStringLiteral("\n\nDe vrije vluchtcode ") + vrij + QStringLiteral(" is ingevuld.");
}

void LadysL::status(const QString &tekst)
{
    m_status->setText(tekst);
}

// Returns false for each refusal, failure or "no" from the user, with the status line cleared and
// the stores closed. With the box unticked the whole split is skipped, but the message and the
// restart still follow.
bool LadysL::exporteren()
{
    Globals &g = globals();
    status(QStringLiteral("Bezig met splitsen van de gegevens! S.v.p even wachten."));
    QString gemaakt;
    if (m_check1->isChecked()) {
        openbasisbestanden();
        Grid &flexprog = shared().flexprog;
        const QString code = m_text[TekstDoelcode]->text().trimmed();
        // Negative when no programme row has this code yet; that decides further down whether a
        // row is added.
        const int rij = racesplitsen::programmarij(flexprog, code);
        const QString doel = m_text[TekstDoel]->text().trimmed();
        // Shared way out for failures: it shows the message, clears the status line and closes the
        // stores. It returns false so that callers can write return stop(...).
        auto stop = [this](const racesplitsen::Uitkomst &u) {
            msgbox(racesplitsen::melding(u), MsgIcon::Critical, titel);
            status(QString());
            basisbestandenSluiten();
            return false;
        };
        // A code whose programme row names another race (an age class split
        // off the same race) is refused: that race's files stay its own.
        if (const QString houder = racesplitsen::codeInGebruik(flexprog, code, doel); !houder.isEmpty()) {
            // Doesn't go through stop(), because the free code put in the field has to be
            // mentioned in the same message.
            msgbox(racesplitsen::melding({racesplitsen::Uitkomst::CodeInGebruik, code, houder})
                       + vrijeCodeVoorstellen(),
                   MsgIcon::Critical, titel);
            status(QString());
            basisbestandenSluiten();
            return false;
        }
        if (const auto u = racesplitsen::doelToetsen(m_wedvlucht, doel); !u.gelukt())
            return stop(u);
        // Upper and lower case count as the same code here: "p12" is refused when the source race
        // is "P12".
        if (code.compare(m_text[TekstBroncode]->text().trimmed(), Qt::CaseInsensitive) == 0)
            return stop({racesplitsen::Uitkomst::ZelfdeAlsBron, code});
        // Overwriting an existing race needs an explicit yes; the default answer is no, which
        // leaves its files as they are.
        if (racesplitsen::bestaat(doel)
            && !askYesNoDefaultNo(QStringLiteral("De wedvlucht ") + doel
                             + QStringLiteral(" bestaat al.\n\nDe bestanden van deze wedvlucht overschrijven?"),
                         titel)) {
            status(QString());
            basisbestandenSluiten();
            return false;
        }
        SharedObjects &s = shared();
        int ploegduiven = 0, zonderPloeg = 0;
        // The race's own stores are closed before maakRace() works with the race files, and a
        // store that fails to close stops the export. hok is not in this list because the filter
        // below still needs it.
        for (RecordStore *store : {&s.vspoule, &s.duif, &s.klok})
            if (!store->close())
                return stop({racesplitsen::Uitkomst::OpslaanMislukt, store->fileName(), store->lastError()});
        RecordStore &hok = s.hok;
        // The filter works on the duif store it is handed, not on the shared one, which keeps the
        // source race unchanged. A negative count means failure and makes maakRace() fail too. Of
        // 120 pigeons with 45 in a team, ploegduiven becomes 45 and zonderPloeg 75.
        const auto u = racesplitsen::maakRace(m_wedvlucht, doel, [&](RecordStore &duif, QString *fout) {
            const int weg = racesplitsen::alleenPloegduiven(duif, hok, fout);
            if (weg < 0)
                return false;
            ploegduiven = duif.recordCount();
            zonderPloeg = weg;
            return true;
        });
        if (!u.gelukt())
            return stop(u);
        // A row that already holds this code is kept, so exporting the same team race again adds
        // no second row.
        if (rij < 0) {
            // The current row of the programme grid serves as the source; only when it is the
            // header row or none is the source race looked up by its code.
            const int bron = flexprog.row() > 0 ? flexprog.row()
                                                : racesplitsen::programmarij(flexprog, m_text[TekstBroncode]->text());
            if (racesplitsen::programmarijToevoegen(flexprog, bron, bron, code, doel) < 0)
                return stop({racesplitsen::Uitkomst::ProgrammaVol, doel});
            // The new row exists only in memory until this save succeeds.
            if (!flexprog.saveGrid(programma::bestand(), GridSave::WithLayout))
                return stop({racesplitsen::Uitkomst::BewarenMislukt, programma::bestand()});
        }
        basisbestandenSluiten();
        gemaakt = QStringLiteral("Het splitsen van de gegevens is klaar.\n\nDe ploegenwedvlucht %1 %2 is gemaakt met "
                                 "%3 duiven die voor een ploeg spelen; %4 duiven zonder ploeg zijn daarin niet "
                                 "meegenomen. De wedvlucht %5 zelf is niet gewijzigd.")
                      .arg(code, doel)
                      .arg(ploegduiven)
                      .arg(zonderPloeg)
                      .arg(m_wedvlucht);
    }
    // Reached with the box ticked or not, so the restart is flagged in both cases.
    g.herstartnodig = -1;
    // What was made, or that nothing was: the box decides.
    status(gemaakt.isEmpty() ? QStringLiteral("Er is niets gesplitst.") : QStringLiteral("Splitsen van de gegevens is klaar!"));
    msgbox(gemaakt.isEmpty() ? QStringLiteral("Er is niets gesplitst: \"Duiven van ploegen exporteren\" is niet "
                                              "aangevinkt, er is geen ploegenwedvlucht gemaakt.")
                             : gemaakt,
           MsgIcon::Information, titel);
    // Comes after the message, so that the user has read the result before the restart begins.
    herstart();
    return true;
}

void registreerLadysL()
{
    // The window is built anew at each opening, so its fields show the race that is current at
    // that moment.
    speciaalvenster::registreer(QStringLiteral("LadysL"), [](QWidget *parent) {
        LadysL venster(parent);
        venster.exec();
    });
}

} // namespace qor
