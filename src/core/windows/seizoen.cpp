/*
 * Runs two modal windows for starting a new season. The first lists the race files to go, can back
 * them up, deletes them after a confirmation and then offers to clear the basket marks and the
 * prize-money file. The second renumbers a championship table and can remove its automatic
 * schedule. The list on screen is display only: the backup and the clean-up each ask
 * seizoen::tewissenbestanden() again for the files. The outcome of the last backup is remembered,
 * so that the clean-up offers one only when none has succeeded.
 */
#include "core/windows/seizoen.h"

#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/windows/opslagmelding.h"
#include "core/seizoen.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/knop.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace qor {

namespace {

// The parent owns the label through Qt; the pointer is returned so that a caller can go on setting
// it, as SeizoenKamp does for word wrap.
QLabel *label(QWidget *ouder, const char *naam, const QString &tekst, const QRect &plek)
{
    auto *l = new QLabel(tekst, ouder);
    l->setObjectName(QString::fromLatin1(naam));
    l->setGeometry(plek);
    return l;
}

} // namespace

Seizoen::Seizoen(QWidget *parent)
    : QorDialog(QStringLiteral("seizoen"), parent)
{
    setWindowTitle(QStringLiteral("Nieuw seizoen"));
    // The controls fill the window's design size (312 x 213); they scale with it from there.
    resize(312, 213);
    label(this, "Label1", QStringLiteral("Alle (oude) wedvluchtgegevens"), {10, 4, 292, 17});
    label(this, "Label2", QStringLiteral("worden opgeruimd."), {10, 24, 292, 17});
    m_lijst = new QListWidget(this);
    m_lijst->setObjectName(QStringLiteral("List1"));
    m_lijst->setGeometry(10, 46, 292, 88);
    auto *backupKnop = knop(this, "Command3", QStringLiteral("Backup maken"), {10, 140, 292, 26});
    auto *start = knop(this, "Command1", QStringLiteral("Opruimen starten"), {10, 172, 140, 34});
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar /OK"), {162, 172, 140, 34});
    // Comes after the last control is placed, so that the scaler records all of them at their
    // design positions.
    posities_bewaren();

    // The backup function is an optional hook: while it is not set the button stays disabled, and
    // opruimen() skips its offer too.
    backupKnop->setEnabled(bool(core::koppelingen().seizoenbackup));
    connect(backupKnop, &QPushButton::clicked, this, &Seizoen::backup);
    connect(start, &QPushButton::clicked, this, &Seizoen::opruimen);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    vullen();
}

// Runs at the start and again after the deletion, when it shows whatever is still there.
void Seizoen::vullen()
{
    // What the clean-up will delete, relative to the program folder.
    m_lijst->clear();
    // With program folder C:/duif, a file C:/duif/uitslag/a.txt is listed as uitslag\a.txt on
    // Windows.
    const QDir programma(globals().programmapad);
    for (const QString &f : seizoen::tewissenbestanden(globals().programmapad))
        m_lijst->addItem(QDir::toNativeSeparators(programma.relativeFilePath(f)));
}

bool Seizoen::backup()
{
    // Exactly what the clean-up deletes, of every folder it empties, into one
    // archive that keeps each season's backup; the window stays open.
    const auto &maak = core::koppelingen().seizoenbackup;
    if (!maak)
        return false;
    const QString p = globals().programmapad;
    // Each attempt overwrites the flag, so a failed one after a good one makes opruimen() offer
    // the backup again.
    m_backupGemaakt = maak(this, paths::join(p, QStringLiteral("\\backup\\Nieuw-seizoen.zip")),
                           seizoen::tewissenbestanden(p));
    return m_backupGemaakt;
}

// Declining the first question closes the window, while a backup that fails leaves it open with
// nothing deleted. The questions after the deletion stand apart: a No to one still leads to the
// next.
void Seizoen::opruimen()
{
    const QString titel = QStringLiteral("Wedvluchtgegevens wissen");
    const QString p = globals().programmapad;
    // Taken once, so the number in the question is the number of files handed to the deletion.
    const QStringList bestanden = seizoen::tewissenbestanden(p);
    if (!askYesNoDefaultNo(QStringLiteral("Weet u zeker dat u wilt doorgaan?\n\n%1 bestanden worden gewist.")
                               .arg(bestanden.size()),
                           titel)) {
        accept();
        return;
    }
    // The backup is offered before anything goes; one that fails stops the
    // clean-up.
    if (!m_backupGemaakt && !bestanden.isEmpty() && core::koppelingen().seizoenbackup
        && askYesNo(QStringLiteral("Eerst een backup maken van de bestanden die worden gewist?"),
                    QStringLiteral("Backup bestanden maken"))
        && !backup())
        return;
    seizoen::opruimen(bestanden);
    vullen();

    const QString ledgerTitel = QStringLiteral("Bestand prijzengeld wissen.");
    if (askYesNoDefaultNo(QStringLiteral("In het hokringen-bestand vinkje bij de in(korf)markering weghalen?"), ledgerTitel)) {
        // The base files are open only for this step and are closed again whether or not the marks
        // could be cleared.
        openbasisbestanden();
        if (!seizoen::korfwissen(shared().hok))
            opslagresultaat(false, QStringLiteral("Het weghalen van de in(korf)markering"), shared().hok.lastError());
        basisbestandenSluiten();
    }
    // The question comes up only when the file exists.
    const QString ledger = seizoen::uitbetalenbestand(p);
    if (QFileInfo::exists(ledger)
        && askYesNoDefaultNo(QStringLiteral("Wilt u het bestand met het prijzengeld uit de Digitale afrekeningen ook wissen?"),
                    ledgerTitel))
        QFile::remove(ledger);
    msgbox(QStringLiteral("Alle wedvluchtgegevens zijn gewist!"), MsgIcon::None, titel);
    accept();
}

SeizoenKamp::SeizoenKamp(const QString &org, QWidget *parent)
    : QorDialog(QStringLiteral("Seizoen_kamp"), parent)
    , m_org(org)
{
    setWindowTitle(QStringLiteral(" [ nieuw seizoen kampioenschappen ] "));
    resize(383, 205);
    // The first line has the window's whole width: its font grows more than
    // the window's width when the window is maximised.
    label(this, "Label1", QStringLiteral("1) Kampioenschappenschema wordt opnieuw genummerd."), {4, 16, 376, 22});
    label(this, "Label2", QStringLiteral("2) Schema automatisch berekenen kampioenschappen wordt opnieuw aangemaakt."),
          {10, 44, 363, 44})
        ->setWordWrap(true);
    auto *start = knop(this, "Command1", QStringLiteral("Opruimen starten"), {10, 140, 170, 44});
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"), {203, 140, 170, 44});
    // Fixes the design positions before the window is shown, as in Seizoen.
    posities_bewaren();
    connect(start, &QPushButton::clicked, this, &SeizoenKamp::opruimen);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
}

// The renumbering starts without a question; only removing the schedule file asks first, with No
// as the default. The window stays open afterwards.
void SeizoenKamp::opruimen()
{
    const QString p = globals().programmapad;
    // The renumbered table is saved at once, not only when a championship
    // window closes.
    seizoen::kampioentabelHernummeren(seizoen::kampioentabel(p, m_org));
    const QString schema = seizoen::automatischschema(p, m_org);
    if (QFileInfo::exists(schema)
        && askYesNoDefaultNo(QStringLiteral("Weet u zeker dat u het bestand: \n\n") + QDir::toNativeSeparators(schema)
                        + QStringLiteral("\n\nopnieuw wilt aanmaken?"),
                    QStringLiteral(" [ Kampioenschappen opruimen ] ")))
        QFile::remove(schema);
    msgbox(QStringLiteral("Opruimen is klaar."), MsgIcon::None, QStringLiteral(" [ Opruimen is klaar. ] "));
}

// exec() returns once the window is closed, so the dialog can live on the stack and is gone before
// the caller continues.
void nieuwseizoen(QWidget *parent)
{
    Seizoen venster(parent);
    venster.exec();
}

void nieuwkampioenschapsseizoenvenster(const QString &org, QWidget *parent)
{
    SeizoenKamp venster(org, parent);
    venster.exec();
}

} // namespace qor
