/*
 * Shows a window for making a backup archive, listing what it holds and putting files back, and
 * offers other windows a backup of named files without that window. The archive work is left to
 * the archief functions; the code here gathers input, shows progress and reports the outcome.
 * Listing, backup and restore share the archive name in m_text1, and each reads it afresh when it
 * runs. Setting that text does not refresh the list, so Command2_Click has to follow. A restore
 * that replaced files sets m_teruggezet, and closing the window then restarts the program.
 */
#include "platform/clock.h"
#include "exchange/windows/archief.h"

#include "core/globals.h"
#include "core/restorejournal.h"
#include "core/windows/opslagmelding.h"
#include "core/startup.h"
#include "core/stores.h"
#include "exchange/backuparchive.h"
#include "members/afgeleidelijsten.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace qor {

namespace {

// The name column can show an added "%", so the bare name is stored apart; terugzetten takes it
// from this role and not from the text.
constexpr int kNaamRol = Qt::UserRole;        // the entry's name in the archive
constexpr int kIndexRol = Qt::UserRole + 1;   // its index

const QString kZipFilter = QStringLiteral("ZIP bestanden (*.zip);;Alle bestanden (*)");
const QString kDatumFormaat = QStringLiteral("dd/MM/yy HH:mm:ss");

QPushButton *knop(QWidget *parent, const char *naam, const QString &tekst, QRect r)
{
    auto *b = new QPushButton(tekst, parent);
    b->setObjectName(QString::fromLatin1(naam));
    b->setGeometry(r);
    return b;
}

QString tienCijfers(qint64 n)
{
    // Zeros in front give the sizes one width, so that they read as a column: 1234 becomes
    // "0000001234". A number of more than ten digits is not cut.
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// Every backup ends naming the archive it wrote and how many files went in.
void backupKlaar(const archief::Resultaat &r, const QString &zip)
{
    msgbox(QStringLiteral("Backup van de bestanden is klaar!!\n\n%1 bestanden in %2")
               .arg(r.bestanden)
               .arg(QDir::toNativeSeparators(QDir::cleanPath(QString(zip).replace(QLatin1Char('\\'), QLatin1Char('/'))))),
           MsgIcon::None, QStringLiteral("Backup bestanden maken"));
}

} // namespace

void openArchief(QWidget *parent, const QString &zip, const QString &masker)
{
    Archief venster(parent);
    venster.Text1()->setText(zip);
    venster.Text2()->setText(masker);
    // The constructor has already listed once with its own starting text, so the given archive has
    // to be listed again after its name is set.
    venster.Command2_Click();
    venster.exec();
}

void openMijnArchieven(QWidget *parent)
{
    Archief venster(parent);
    // The file dialog comes before the window. When it is cancelled the window still opens, with
    // the starting text in the name field.
    venster.kiesArchief();
    venster.exec();
}

bool bestandenBackup(QWidget *parent, const QString &zip, const QStringList &bestanden)
{
    Q_UNUSED(parent);
    const QString titel = QStringLiteral("Backup bestanden maken");
    archief::Resultaat r;
    {
        // The inner block destroys the Zandloper as soon as the backup has ended, before either
        // message box opens.
        Zandloper zandloper;
        r = archief::backupBestanden(globals().programmapad, zip, bestanden, Clock::currentDateTime());
    }
    if (!r.gelukt) {
        msgbox(QStringLiteral("De backup is niet gemaakt.\n") + r.fout, MsgIcon::Critical, titel);
        return false;
    }
    backupKlaar(r, zip);
    return true;
}

Archief::Archief(QWidget *parent) : QorDialog(QStringLiteral("archief"), parent)
{
    setWindowTitle(QStringLiteral("QOR!2000 Backup en restore"));

    auto *label1 = new QLabel(QStringLiteral("Naam van het archief"), this);
    label1->setGeometry(8, 4, 690, 16);
    m_text1 = new QLineEdit(QStringLiteral("Voer hier de gewenste naam van het archief in! "), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(8, 22, 690, 24);
    connect(knop(this, "Command1", QStringLiteral("Bladeren..."), QRect(704, 22, 88, 24)), &QPushButton::clicked,
            this, &Archief::kiesArchief);

    auto *label2 =
        new QLabel(QStringLiteral("Bestanden die worden toegevoegd aan Backup (* en ? zijn toegestaan)"), this);
    label2->setGeometry(8, 50, 784, 16);
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setGeometry(8, 68, 690, 24);
    connect(knop(this, "Command4", QStringLiteral("Bladeren..."), QRect(704, 68, 88, 24)), &QPushButton::clicked,
            this, &Archief::kiesMasker);

    connect(knop(this, "Command5", QStringLiteral("Maak backup / toevoegen aan archief"), QRect(8, 98, 784, 26)),
            &QPushButton::clicked, this, &Archief::maakBackup);

    m_lv = new QTreeWidget(this);
    m_lv->setObjectName(QStringLiteral("lv"));
    m_lv->setGeometry(8, 130, 784, 232);
    m_lv->setRootIsDecorated(false);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Laatste wijziging"),
                           QStringLiteral("Omvang bestand"), QStringLiteral("Omvang in ZIP"),
                           QStringLiteral("Backup-datum")});
    // The moments and sizes are always read whole (two backups of one minute
    // differ in their seconds only); a name too long for what is left is cut
    // in its middle, so that its folder and its generation stay in view.
    m_lv->header()->setStretchLastSection(false);
    m_lv->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lv->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lv->setTextElideMode(Qt::ElideMiddle);

    connect(knop(this, "Command7", QStringLiteral("Alle bestanden terugzetten."), QRect(8, 368, 388, 26)),
            &QPushButton::clicked, this, [this] { terugzetten(false); });
    connect(knop(this, "Command3", QStringLiteral("Geselecteerde bestanden terugzetten."), QRect(404, 368, 388, 26)),
            &QPushButton::clicked, this, [this] { terugzetten(true); });

    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("overallprogress"));
    m_voortgang->setGeometry(8, 400, 784, 18);
    m_voortgang->setRange(0, 100);
    m_voortgang->setValue(0);

    connect(knop(this, "Command6", QStringLiteral("Klaar/OK"), QRect(8, 424, 784, 32)), &QPushButton::clicked, this,
            &QDialog::accept);
    // Other windows list an archive through this button; it is never shown.
    auto *refresh = knop(this, "Command2", QStringLiteral("&Refresh"), QRect(0, 0, 1, 1));
    refresh->hide();
    connect(refresh, &QPushButton::clicked, this, &Archief::Command2_Click);

    posities_bewaren();
    // The starting text of Text1 is a prompt, but it is looked up like a name. As long as no such
    // file exists, the listing ends without a message.
    Command2_Click();
}

// Qt brings accept, reject and the close box of a dialog together here, so the restart follows
// whichever way the window is closed.
void Archief::done(int r)
{
    // Restored files are read afresh by a new start of the program; without a
    // restore the window returns to the one that opened it (a backup offered
    // by the member window or the new season goes on there).
    if (m_teruggezet) {
        // Cleared before herstart, so that a second call of done does not ask for another restart.
        m_teruggezet = false;
        herstart();
    }
    QorDialog::done(r);
}

void Archief::Command2_Click()
{
    const QString zip = m_text1->text().trimmed();
    if (zip.isEmpty())
        return;
    const archief::Inhoud inhoud = archief::lijst(zip);
    if (!inhoud.gelukt) {
        // An archive that does not exist yet lists nothing, without a word.
        // One that exists but cannot be read is damaged: an empty list alone
        // would make it look like an empty backup.
        if (QFileInfo(zip).isFile()) {
            m_lv->clear();
            msgbox(QStringLiteral("Het archief %1 is beschadigd (bijvoorbeeld afgebroken bij het kopiëren) en kan niet "
                                  "worden gelezen. Er kan niets uit worden teruggezet.")
                       .arg(QDir::toNativeSeparators(zip)),
                   MsgIcon::Critical, QStringLiteral("Bestanden terugzetten"));
        }
        return;
    }
    m_lv->clear();
    for (const archief::Entry &e : inhoud.entries) {
        // The backup time is read from the entry's comment. When that gives no valid time, the
        // comment itself fills the last column, so that what it says is not lost. A "%" behind the
        // name marks an entry with map set.
        const QDateTime backupmoment = archief::moment(e.commentaar);
        // Every generation shows under its entry's name: an earlier one
        // carries its moment ("lid.ISD~20260314-100000").
        auto *rij = new QTreeWidgetItem(QStringList{
            e.naam + (e.map ? QStringLiteral("%") : QString()), e.gewijzigd.toString(kDatumFormaat),
            tienCijfers(e.omvang), tienCijfers(e.gecomprimeerd),
            backupmoment.isValid() ? backupmoment.toString(kDatumFormaat) : e.commentaar});
        rij->setData(0, kNaamRol, e.naam);
        rij->setToolTip(0, e.naam);
        rij->setData(0, kIndexRol, e.index);
        // Newest first: every row goes on top.
        m_lv->insertTopLevelItem(0, rij);
    }
}

void Archief::kiesArchief()
{
    const QString gekozen = dialogs().openFile(this, QStringLiteral("Selecteer zip bestand"),
                                               paths::join(globals().programmapad, QStringLiteral("backup")),
                                               kZipFilter);
    if (gekozen.isEmpty())
        return;
    m_text1->setText(gekozen);
    Command2_Click();
}

void Archief::kiesMasker()
{
    const QString gekozen = dialogs().openFile(this, QStringLiteral("Bestanden selecteren..."), QString(),
                                               QStringLiteral("Alle bestanden (*)"));
    // The chosen file replaces the whole mask, wildcards included; the archive list is not
    // touched.
    if (!gekozen.isEmpty())
        m_text2->setText(gekozen);
}

void Archief::voortgang(int procent)
{
    m_voortgang->setValue(procent);
    // The window gets no turn of its own while a backup or restore is reporting progress, so the
    // bar is repainted from here. User input is held back, because a click handled now could start
    // a second job or close the window in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Archief::maakBackup()
{
    const archief::Resultaat r =
        archief::backup(globals().programmapad, m_text1->text().trimmed(), m_text2->text().trimmed(),
                        Clock::currentDateTime(), [this](int p) { voortgang(p); });
    if (!r.gelukt) {
        m_voortgang->setValue(0);
        msgbox(QStringLiteral("De backup is niet gemaakt.\n") + r.fout, MsgIcon::Critical,
               QStringLiteral("Backup bestanden maken"));
        return;
    }
    // The list is refreshed before the message, so that the new entries are already there behind
    // it. The bar goes back to 0 after the message is closed, whereas a failure resets it first.
    Command2_Click();
    backupKlaar(r, m_text1->text().trimmed());
    m_voortgang->setValue(0);
}

void Archief::terugzetten(bool alleen_geselecteerd)
{
    const QString titel = QStringLiteral("Bestanden terugzetten");
    QStringList namen;
    // Rows are taken from top to bottom, so the names go to the restore in the order of the list,
    // which is the reverse of the order in which lijst gave them.
    for (int i = 0; i < m_lv->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *rij = m_lv->topLevelItem(i);
        if (!alleen_geselecteerd || rij->isSelected())
            namen.append(rij->data(0, kNaamRol).toString());
    }
    if (alleen_geselecteerd && namen.isEmpty()) {
        msgbox(QStringLiteral("Er moet eerst iets worden geselecteerd!"));
        return;
    }
    if (namen.isEmpty()) {
        msgbox(QStringLiteral("Geen bestanden in de lijst om terug te zetten!"), MsgIcon::None, titel);
        return;
    }
    const QString zip = m_text1->text().trimmed();
    if (!zip.isEmpty()) {
        // The archive is read again because the list may be old: the file can have changed or gone
        // since. This reading also yields inhoud.map, from which the target folder is proposed.
        const archief::Inhoud inhoud = archief::lijst(zip);
        if (!inhoud.gelukt) {
            msgbox(archief::onleesbaar(zip), MsgIcon::Critical, titel);
            return;
        }
        QString doel = archief::voorgesteldeDoelmap(globals().programmapad, inhoud.map);
        const bool gekozen =
            alleen_geselecteerd
                ? dialogs().input(this, QStringLiteral("Geselecteerde bestanden terugzetten naar map?"),
                                  QStringLiteral("Geselecteerde bestanden terugzetten"), doel)
                : dialogs().input(this, QStringLiteral("Alle bestanden terugzetten naar map?"),
                                  QStringLiteral("Alle bestanden terugzetten"), doel);
        // Cancelling or a blank folder name stops here, before a store is closed or a file
        // replaced.
        if (!gekozen || doel.trimmed().isEmpty())
            return;
        // The journal's path comes from the program folder even when the user names another
        // target. Closing the stores is handed over as a callback, so the restore function decides
        // at what moment it happens.
        const archief::Resultaat r = archief::terugzetten(
            zip, namen, doel.trimmed(),
            [] {
                // Restored stores are read afresh by whoever opens them next.
                allebestandenSluiten();
            },
            [this](int p) { voortgang(p); }, {}, terugzetjournaal::bestand(globals().programmapad),
            members::lijstenVanTerugzetten);
        // Files were replaced once the moves began, also when they stopped.
        if (r.bestanden > 0)
            m_teruggezet = true;
        // m_teruggezet is set before the outcome is tested, so a restore that stopped halfway also
        // leads to a restart. A later failed attempt does not clear it, and the restart waits for
        // the window to close, so several restores can follow each other.
        if (!r.gelukt) {
            m_voortgang->setValue(0);
            // The list shows what the archive holds now (it may have changed
            // since the window opened).
            if (!r.ontbreekt.isEmpty())
                Command2_Click();
            msgbox(r.fout, MsgIcon::Critical, titel);
            return;
        }
    }
    msgbox(QStringLiteral("Bestanden zijn teruggezet!"), MsgIcon::None, titel);
    m_voortgang->setValue(0);
}

} // namespace qor
