/*
 * Builds a dialog that writes the club store to a file in a chosen folder, or reads a picked file
 * back into it. start() looks at the two radio buttons and runs the export or the import; both
 * take their path from m_keuze, show their own message when something fails, and return false
 * then. Only the import uses m_tabel, which it hands to the importer together with the store.
 */
#include "members/windows/verbestandkopieeren.h"

#include "core/globals.h"
#include "core/shared.h"
#include "members/clubbestand.h"
#include "members/windows/meldingen.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/mapkeuze.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::members {

namespace {
const QString kTitel = QStringLiteral("Importeren/Exporteren");
}

VerBestandKopieeren::VerBestandKopieeren(Grid *tabel, QWidget *parent)
    : QorDialog(QStringLiteral("ver_bestand_kopieeren"), parent)
    , m_tabel(tabel)
{
    setWindowTitle(QStringLiteral("Gegevens verenigingen kopieeren"));
    // CustomizeWindowHint with just the title hint drops the close button from the title bar,
    // which leaves "Klaar / OK" as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *kop = new QLabel(QStringLiteral("Importeren / Exporteren verenigingsgegevens"), this);
    kop->setObjectName(QStringLiteral("Label1"));
    m_export = new QRadioButton(QStringLiteral("Van harde schijf naar export-bestand kopieeren"), this);
    m_export->setObjectName(QStringLiteral("Option3"));
    m_import = new QRadioButton(QStringLiteral("Van import-bestand naar harde schijf kopieeren"), this);
    m_import->setObjectName(QStringLiteral("Option4"));
    m_keuze = new MapKeuze(this, QStringLiteral("Bladeren"));
    // The list stays disabled until import is chosen: an export writes a fixed file name into the
    // folder, so there is no file to pick.
    m_keuze->bestanden()->setEnabled(false);
    auto *start = new QPushButton(QStringLiteral("Start kopieeren"), this);
    start->setObjectName(QStringLiteral("Command1"));
    auto *klaar = new QPushButton(QStringLiteral("Klaar / OK"), this);
    klaar->setObjectName(QStringLiteral("Command2"));
    // A push button in a dialog is auto-default unless told otherwise, so Enter in another field
    // could start a copy or close the window.
    start->setAutoDefault(false);
    klaar->setAutoDefault(false);

    auto *mapRegel = new QHBoxLayout;
    mapRegel->addWidget(m_keuze->mapVeld(), 1);
    mapRegel->addWidget(m_keuze->bladeren());
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch(1);
    knoppen->addWidget(start);
    knoppen->addWidget(klaar);
    auto *vak = new QVBoxLayout(this);
    vak->addWidget(kop);
    vak->addWidget(m_export);
    vak->addWidget(m_import);
    vak->addLayout(mapRegel);
    vak->addWidget(m_keuze->bestanden(), 1);
    vak->addLayout(knoppen);

    // A switch fires toggled on both buttons, once with false and once with true; the test on
    // `aan` lets just the newly chosen one set the list.
    connect(m_export, &QRadioButton::toggled, this, [this](bool aan) {
        if (aan)
            m_keuze->bestanden()->setEnabled(false);
    });
    connect(m_import, &QRadioButton::toggled, this, [this](bool aan) {
        if (aan)
            m_keuze->bestanden()->setEnabled(true);
    });
    connect(start, &QPushButton::clicked, this, &VerBestandKopieeren::start);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    setMap(globals().programmapad);
}

void VerBestandKopieeren::setMap(const QString &map)
{
    m_keuze->setMap(map);
}

QString VerBestandKopieeren::map() const
{
    return m_keuze->map();
}

// With neither button checked nothing happens. The results can be dropped here, because both
// copies have already shown their message.
void VerBestandKopieeren::start()
{
    if (m_export->isChecked())
        windowswinchesterfloppy();
    else if (m_import->isChecked())
        windowsfloppywinchester();
}

bool VerBestandKopieeren::windowswinchesterfloppy()
{
    // The empty text needs its own test: QDir takes it as the current folder, which would pass
    // exists().
    if (map().isEmpty() || !QDir(map()).exists()) {
        msgbox(QStringLiteral("De map ") + map() + QStringLiteral(" bestaat niet."), MsgIcon::Critical, kTitel);
        return false;
    }
    const QString pad = QDir(map()).filePath(kClubBestand);
    if (!clubsExporteren(shared().ver, pad)) {
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, kTitel);
        return false;
    }
    // Reads the folder again, so that the file just written can appear in the list.
    m_keuze->vernieuwen();
    return true;
}

bool VerBestandKopieeren::windowsfloppywinchester()
{
    const QString pad = m_keuze->gekozenBestand();
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Er is geen bestand geselecteerd!"), MsgIcon::Critical, kTitel);
        return false;
    }
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) {
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden gelezen."), MsgIcon::Critical,
               kTitel);
        return false;
    }
    // The whole file is in memory before the backup is offered, so a file that cannot be opened
    // stops the import without that question.
    const QByteArray inhoud = f.readAll();
    // The import overwrites clubs by number: the backup is offered first.
    backupAanbieden(this, verenigingenBackup());
    const ClubImport res = clubsImporteren(inhoud, shared().ver, m_tabel);
    // Tested before `gelukt`, so that a failed save is reported as such and not as an invalid
    // file.
    if (!res.opslagfout.isEmpty()) {
        msgbox(QStringLiteral("De verenigingen uit ") + pad + QStringLiteral(" zijn niet opgeslagen.\n") + res.opslagfout,
               MsgIcon::Critical, kTitel);
        return false;
    }
    if (!res.gelukt) {
        msgbox(QStringLiteral("Het bestand ") + pad
                   + QStringLiteral(" is geen geldig verenigingenbestand; er is niets ingelezen.")
                   + (res.fouten.isEmpty() ? QString() : QStringLiteral("\n\n") + res.fouten.join(QLatin1Char('\n'))),
               MsgIcon::Critical, kTitel);
        return false;
    }
    // The lowest place marker is filled first: with 3 new and 12 updated clubs, %1 becomes 3 and
    // %2 becomes 12.
    msgbox(QStringLiteral("Verenigingen importeren is klaar.\n\nVerenigingen toegevoegd: %1\nVerenigingen "
                          "bijgewerkt: %2")
               .arg(res.nieuw)
               .arg(res.bijgewerkt),
           MsgIcon::Information, kTitel);
    return true;
}

} // namespace qor::members
