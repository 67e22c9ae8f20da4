/*
 * Builds a dialog that moves member data between files and the shared stores, and steers each run
 * from its option buttons and a grid of field ticks. The start button leads to start(), which
 * checks the choices, asks for a club number where an import needs one, and hands over to
 * importeren(), exporteren() or textbestand(). The ticks reach the import and the text export
 * through vinken(), whose index equals the grid row, so the row order ties the grid, the field
 * names and the file code together. The ticks are loaded in the constructor and saved in done().
 */
#include "members/windows/ledenbestandkopieeren.h"

#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/stores.h"
#include "core/settings.h"
#include "core/shared.h"
#include "members/windows/meldingen.h"
#include "platform/paths.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/clock.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace qor::members {

namespace {

// Pairs the text of a region button with the number that goes into the afdID part of the download
// address.
struct Regio {
    const char *tekst;
    int id;
};
// The order counts: the button at position i reports i + 1, and start() turns that number back
// into an index here. Moving a row therefore changes which number belongs to a button.
constexpr Regio kRegios[] = {
    {"01 Zeeland 96", 15},          {"02 Brabant 2000", 16},
    {"03 Oost Brabant", 17},        {"04 Limburg", 18},
    {"05 Zuid-Holland", 46},        {"06 Noord Holland", 47},
    {"07 Midden-Nederland", 48},    {"08 Gelderse-Overijsselse Unie", 49},
    {"09 Oost Nederland", 50},      {"10 Noord-Oost Nederland", 51},
    {"11 Friesland", 52},
};

const QString kModule = QStringLiteral("Ledenbestand kopieeren/command1");

} // namespace

// Gives an empty string for a blank host, an invalid address, or a scheme other than http or
// https, and start() shows a message in that case. With afdelingId 15 the query becomes afdID=15.
QString ledenDownloadAdres(const QString &host, int afdelingId)
{
    QString h = host.trimmed();
    if (h.isEmpty())
        return QString();
    // A bare host name needs a scheme first, because QUrl would otherwise read it as a relative
    // path with an empty host and the check below would refuse it.
    if (!h.contains(QStringLiteral("://")))
        h.prepend(QStringLiteral("https://"));
    QUrl url(h);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        return QString();
    // Path and query are replaced, not extended, so a path or query typed in the setting does not
    // end up in the result.
    url.setPath(QStringLiteral("/ledenadmin/udp/download"));
    url.setQuery(QStringLiteral("afdID=") + QString::number(afdelingId));
    return url.toString();
}

LedenbestandKopieeren::LedenbestandKopieeren(QWidget *parent)
    : QorDialog(QStringLiteral("ledenbestand_kopieeren"), parent)
{
    setWindowTitle(QStringLiteral("Ledenbestand importeren / exporteren"));
    // With CustomizeWindowHint the window gets just the listed parts: a title bar without a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_website = new QRadioButton(QStringLiteral("Van NPO-website naar ledenbestand kopieëren"), this);
    m_website->setObjectName(QStringLiteral("Option2"));
    m_website->setEnabled(false);
    m_udpImport = new QRadioButton(QStringLiteral("Van UDP-bestand naar ledenbestand kopieëren"), this);
    m_udpImport->setObjectName(QStringLiteral("Option6"));
    m_udpImport->setChecked(true);
    m_udpExport = new QRadioButton(QStringLiteral("Van ledenbestand  naar UDP-bestand kopieëren"), this);
    m_udpExport->setObjectName(QStringLiteral("Option3"));
    m_txt = new QRadioButton(QStringLiteral("Van ledenbestand naar TXT bestand met geselecteerde velden."), this);
    m_txt->setObjectName(QStringLiteral("Option4"));
    m_wissen = new QCheckBox(QStringLiteral("Ledenbestand wissen en vervangen"), this);
    m_wissen->setObjectName(QStringLiteral("Check1"));
    m_vreemd = new QCheckBox(QStringLiteral("Vreemde tekens verwijderen!"), this);
    m_vreemd->setObjectName(QStringLiteral("Check2"));
    m_vreemd->setChecked(true);

    m_regios = new QGroupBox(QStringLiteral(" [ Afdelingen NPO ] "), this);
    m_regios->setObjectName(QStringLiteral("Frame2"));
    auto *regioVak = new QVBoxLayout(m_regios);
    for (int i = 0; i < int(std::size(kRegios)); ++i) {
        // The group box is the parent, which gives the region buttons their own exclusive set.
        // With the dialog as parent, choosing a region would switch off the chosen import or
        // export option.
        auto *b = new QRadioButton(QString::fromUtf8(kRegios[i].tekst), m_regios);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i + 1));
        b->setEnabled(false);
        // The index is captured by value, since the loop variable is gone when the click arrives;
        // it is passed on counting from 1.
        connect(b, &QRadioButton::clicked, this, [this, i] { regioGekozen(i + 1); });
        regioVak->addWidget(b);
    }
    m_regios->hide();
    connect(m_website, &QRadioButton::toggled, m_regios, &QWidget::setVisible);

    auto *label1 = new QLabel(QStringLiteral("[ Welke velden overnemen? ]"), this);
    label1->setObjectName(QStringLiteral("Label1"));

    // The tick list: the ticks come from the file, the names always from here.
    const QString pad = veldenPad();
    if (QFile::exists(pad))
        m_velden.loadGrid(pad, GridSave::DataOnly);
    // The sizes are set after the load, so the grid ends with a heading row plus one row per
    // current name, whatever the saved file held. Row k carries name k - 1, and vinken() and
    // overgenomenVelden() rely on that shift.
    const QStringList namen = updateveldenNamen();
    m_velden.setFixedRows(1);
    // The field names are the program's own texts: only the ticks are typed.
    m_velden.setFixedCols(1);
    m_velden.setRows(namen.size() + 1);
    m_velden.setCols(2);
    m_velden.setEditable(true);
    m_velden.setColWidth(0, 1900);
    m_velden.setColWidth(1, 1100);
    m_velden.setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    // Makes the second column a tick column, which vinken() reads with cellChecked().
    m_velden.setColDataType(1, ColType::Boolean);
    m_velden.setTextMatrix(0, 0, QStringLiteral("Veldnaam"));
    m_velden.setTextMatrix(0, 1, QStringLiteral("Ja/Nee"));
    for (int k = 1; k <= namen.size(); ++k)
        m_velden.setTextMatrix(k, 0, namen.at(k - 1));
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("updatevelden"));
    m_view->setGrid(&m_velden);
    // Both columns in view, the ticks first of all: the list is never
    // narrower than its columns.
    m_view->setMinimumWidth(m_view->twipsToPixels(1900 + 1100) + m_view->verticalHeader()->width()
                            + m_view->verticalScrollBar()->sizeHint().width() + 2 * m_view->frameWidth() + 4);

    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    auto *start = new QPushButton(QStringLiteral("Start  importeren / exporteren"), this);
    start->setObjectName(QStringLiteral("Command1"));
    auto *klaar = new QPushButton(QStringLiteral("Klaar/stoppen"), this);
    klaar->setObjectName(QStringLiteral("Command2"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without these two calls,
    // Enter could press one of them and start a run.
    start->setAutoDefault(false);
    klaar->setAutoDefault(false);
    connect(start, &QPushButton::clicked, this, &LedenbestandKopieeren::start);
    // reject() ends in done(), so stopping without a run still passes through the saving of the
    // ticks there.
    connect(klaar, &QPushButton::clicked, this, &QDialog::reject);

    auto *links = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_website, m_udpImport, m_udpExport, m_txt, m_wissen,
                                                      m_vreemd, m_regios})
        links->addWidget(w);
    links->addStretch(1);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(label1);
    rechts->addWidget(m_view, 1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links, 1);
    boven->addLayout(rechts);
    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(m_voortgang, 1);
    knoppen->addWidget(start);
    knoppen->addWidget(klaar);
    auto *vak = new QVBoxLayout(this);
    vak->addLayout(boven, 1);
    vak->addLayout(knoppen);
}

// Loading in the constructor and saving in done() both take the path from here, so they stay on
// the same file.
QString LedenbestandKopieeren::veldenPad() const
{
    return paths::join(globals().programmapad, QStringLiteral("\\updatevelden.grd"));
}

// Reads the ticks from the grid afresh at each call. Entry 0 stays false because row 0 is the
// heading, and the loop stops at the shorter of the array and the grid. Entry 20 is forced off, so
// an import with just row 20 ticked counts as having no field ticked and start() refuses it.
Vinken LedenbestandKopieeren::vinken() const
{
    Vinken v{};
    for (int k = 1; k < int(v.size()) && k < m_velden.rows(); ++k)
        v[k] = m_velden.cellChecked(k, 1) == CellCheck::Checked;
    // "CH/CO" stands where the member record has no such field.
    v[20] = false;
    return v;
}

// The region number is kept inside the file name: region 3 gives WNAW3.UDP. start() cuts it out
// again by position, so a change to the prefix or extension must be made there too.
void LedenbestandKopieeren::regioGekozen(int index)
{
    m_regiobestand = QStringLiteral("WNAW") + QString::number(index) + QStringLiteral(".UDP");
}

// Runs the chosen operation and closes the dialog at the end. The early returns leave it open with
// uitgevoerd() still false, so the user can correct the choice. exporteren() and textbestand()
// show their own messages and return nothing, so the dialog closes after either of them.
void LedenbestandKopieeren::start()
{
    const bool website = m_website->isChecked();
    if (website && m_regiobestand.isEmpty()) {
        msgbox(QStringLiteral("Er is geen afdeling gekozen! S.v.p. kies eerst een afdeling"), MsgIcon::Critical,
               QStringLiteral(" [ Afdeling kiezen ] "));
        return;
    }
    // An import with no field ticked would store only member numbers, and
    // with "wissen en vervangen" blank every member: it is refused.
    if (m_udpImport->isChecked() && overgenomenVelden().isEmpty()) {
        msgbox(QStringLiteral("Er is geen veld aangevinkt bij [ Welke velden overnemen? ]; er is niets ingelezen.\n"
                              "Vink in de kolom Ja/Nee de velden aan die uit het bestand moeten worden overgenomen."),
               MsgIcon::Exclamation, QStringLiteral(" Ledenbestand importeren. "));
        return;
    }
    // The proposed answer stands for all clubs. Cancelling or clearing the question ends the run
    // before a file is chosen; an export does not ask and does not use the value.
    QString club = QStringLiteral("9999");
    if (website || m_udpImport->isChecked()) {
        if (!dialogs().input(this, QStringLiteral("Enter het verenigingsnummer waarvan u de leden wilt importeren. 9999=alle leden"),
                             QStringLiteral("Leden importeren"), club)
            || club.trimmed().isEmpty())
            return;
    }
    if (website && globals().Rekenaar == 99) {
        m_voortgang->reset();
        // Drops the four letters in front and the four characters of the extension. WNAW11.UDP has
        // 10 characters, so two remain, "11", and kRegios[10] gives id 52. A number outside the
        // table gives id 0.
        const int regio = m_regiobestand.mid(4, m_regiobestand.size() - 8).toInt();
        const QString adres = ledenDownloadAdres(
            leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("NPO ledenadministratie")),
            regio >= 1 && regio <= int(std::size(kRegios)) ? kRegios[regio - 1].id : 0);
        if (adres.isEmpty())
            msgbox(QStringLiteral("Het adres van de NPO ledenadministratie is niet ingesteld."), MsgIcon::Critical,
                   QStringLiteral(" [ Afdeling kiezen ] "));
        else
            (void)desktop::webpaginaTonen(QUrl(adres), QStringLiteral(" [ Afdeling kiezen ] "));
    }
    if (m_udpExport->isChecked())
        exporteren();
    else if (m_txt->isChecked())
        textbestand();
    if (m_udpImport->isChecked()) {
        m_voortgang->reset();
        const QString pad = dialogs().openFile(this, QStringLiteral("NAW UDP-bestand importeren."),
                                               paths::existingNoCase(
                                                   paths::join(globals().programmapad, QStringLiteral("\\transmit"))),
                                               QStringLiteral("NAW-UDP bestanden (*.UDP)"));
        if (pad.isEmpty()) {
            msgbox(QStringLiteral("Ledenbestand importeren is geannuleerd!"), MsgIcon::Critical,
                   QStringLiteral(" Ledenbestand importeren. "));
            return;
        }
        // A refusal, a declined question or a failed save keeps the dialog open, with the chosen
        // options still in place.
        if (!importeren(pad, club))
            return;
        m_voortgang->reset();
    }
    // Set before accept(), so code that reacts to the closing already finds the flag raised.
    m_uitgevoerd = true;
    accept();
}

// Works in a fixed order: read and check the whole file, reopen the stores, count, ask, and only
// then write. Besides a refused file, a "no" to the question and a failed save also return false.
bool LedenbestandKopieeren::importeren(const QString &naamflop, const QString &club)
{
    const QString titel = QStringLiteral(" Ledenbestand importeren. ");
    QFile f(naamflop);
    NawBestand bestand;
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is marked unreadable, so it takes the same refusal path as
        // one with bad contents.
        bestand.leesbaar = false;
    } else {
        bestand = leesNawBestand(f.readAll(), club, m_vreemd->isChecked());
    }
    if (!bestand.goed()) {
        // Nothing is stored from a file that did not read cleanly.
        QString tekst;
        // The causes are tested from coarse to fine, and the last branch is left for a readable
        // file without errors that yields no members. Of the error lines at most ten are shown:
        // with 13 errors the text ends with "... en nog 3 regel(s)."
        if (!bestand.leesbaar)
            tekst = QStringLiteral("Het bestand ") + naamflop + QStringLiteral(" kan niet worden gelezen.");
        else if (!bestand.fouten.isEmpty())
            tekst = QStringLiteral("Het bestand is beschadigd; er is niets ingelezen.\n\n")
                    + QStringList(bestand.fouten.mid(0, 10)).join(QLatin1Char('\n'))
                    + (bestand.fouten.size() > 10
                           ? QStringLiteral("\n... en nog %1 regel(s).").arg(bestand.fouten.size() - 10)
                           : QString());
        else
            // 9999 is the answer "all clubs", no club of its own.
            tekst = club.trimmed() == QLatin1String("9999")
                        ? QStringLiteral("Het bestand bevat geen leden; er is niets ingelezen.")
                        : QStringLiteral("Het bestand bevat geen leden van vereniging ") + club.trimmed()
                              + QStringLiteral("; er is niets ingelezen.");
        msgbox(tekst, MsgIcon::Critical, titel);
        return false;
    }
    // The stores are closed and opened again before shared().lid is used, so the count and the
    // write below both work on the reopened stores.
    basisbestandenSluiten();
    openbasisbestanden();
    // The question names what the import will do to the store; its default
    // changes nothing, and the backup is offered before the store changes.
    const NawResultaat plan = nawTellen(bestand, shared().lid, m_wissen->isChecked(), club);
    const QString velden = overgenomenVelden().join(QStringLiteral(", "));
    // The total is the sum of both counts: 12 new and 30 existing members are announced as 42.
    QString vraag = QStringLiteral("Uit het bestand worden %1 leden ingelezen: %2 nieuw, %3 bestaand")
                        .arg(plan.nieuw + plan.bijgewerkt)
                        .arg(plan.nieuw)
                        .arg(plan.bijgewerkt);
    if (plan.clubs > 0)
        vraag += QStringLiteral(", en %1 verenigingen").arg(plan.clubs);
    vraag += QStringLiteral(".\nOvergenomen velden: ") + velden + QLatin1Char('.');
    if (m_wissen->isChecked())
        vraag += QStringLiteral("\n\nLedenbestand wissen en vervangen: eerst worden %1 leden verwijderd.")
                     .arg(plan.verwijderd);
    vraag += QStringLiteral("\n\nDoorgaan?");
    // The last point at which the user can stop; up to here the file has been counted against the
    // store but not applied.
    if (!bulkBevestigen(this, vraag, titel, ledenBackup()))
        return false;
    m_voortgang->setRange(0, 1001);
    const NawResultaat res = nawToepassen(bestand, shared().lid, shared().ver, vinken(), m_wissen->isChecked(),
                                          club, Clock::currentDate());
    // A filled error text means the save failed. Returning here leaves m_storeGewijzigd false, so
    // the caller is not told of a change.
    if (!res.fout.isEmpty()) {
        msgbox(QStringLiteral("Het ledenbestand is niet ingelezen: het opslaan is mislukt; er is niets gewijzigd.\n")
                   + res.fout,
               MsgIcon::Critical, titel);
        return false;
    }
    // Separate from m_uitgevoerd, which is also set after an export, where the member store is
    // only the source.
    m_storeGewijzigd = true;
    // The summary takes its numbers from the write itself, not from the plan shown in the
    // question.
    QString samenvatting = QStringLiteral("Ledenbestand importeren is klaar.\n\nLeden toegevoegd: %1\nLeden "
                                          "bijgewerkt: %2\n")
                               .arg(res.nieuw)
                               .arg(res.bijgewerkt);
    if (res.verwijderd > 0)
        samenvatting += QStringLiteral("Leden eerst verwijderd: %1\n").arg(res.verwijderd);
    if (res.clubs > 0)
        samenvatting += QStringLiteral("Verenigingen: %1\n").arg(res.clubs);
    samenvatting += QStringLiteral("Overgenomen velden: ") + velden;
    msgbox(samenvatting, MsgIcon::Information, titel);
    return true;
}

// Goes through vinken() instead of the grid, so the names shown to the user match the ticks handed
// to the import. Ticks in rows 2 and 5 give the names at list positions 1 and 4.
QStringList LedenbestandKopieeren::overgenomenVelden() const
{
    const Vinken v = vinken();
    const QStringList namen = updateveldenNamen();
    QStringList velden;
    for (int k = 1; k < int(v.size()) && k <= namen.size(); ++k)
        if (v[k])
            velden << namen.at(k - 1);
    return velden;
}

void LedenbestandKopieeren::exporteren()
{
    m_voortgang->setRange(0, 1001);
    const QString pad = dialogs().saveFile(this, QStringLiteral("Ledenbestand Exporteren."),
                                           paths::join(globals().programmapad, QStringLiteral("\\output\\*.UDP")),
                                           QStringLiteral("UDP bestanden (*.UDP)"));
    // The dialog proposes the pattern *.UDP as file name, so confirming it unchanged means no name
    // was typed and counts as cancelling.
    if (pad.isEmpty() || QFileInfo(pad).fileName() == QLatin1String("*.UDP")) {
        msgbox(QStringLiteral("Ledenbestand exporteren is geannuleerd!"), MsgIcon::Critical,
               QStringLiteral(" Ledenbestand exporteren "));
        return;
    }
    if (!nawExporteren(shared().lid, pad))
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, QStringLiteral(" Ledenbestand exporteren "));
}

// Writes the ticked fields to a text file. The proposed name is a usable one here, so just an
// empty path counts as cancelling.
void LedenbestandKopieeren::textbestand()
{
    m_voortgang->setRange(0, 1001);
    const QString pad = dialogs().saveFile(
        this, QStringLiteral("Ledenbestand Exporteren."),
        paths::join(globals().programmapad, QStringLiteral("\\output\\Selectie-ledenbestand.TXT")),
        QStringLiteral("TXT bestanden (*.TXT)"));
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Ledenbestand exporteren is geannuleerd!"), MsgIcon::Critical,
               QStringLiteral(" Ledenbestand exporteren "));
        return;
    }
    // The members:: prefix is needed: inside this class the plain name finds the method itself,
    // which hides the free function that writes the file.
    if (!members::textbestand(shared().lid, pad, vinken()))
        msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, QStringLiteral(" Ledenbestand exporteren "));
}

// Saves the ticks on the first call only; the flag goes up before the save, so a repeated call
// skips it. The result of the save does not hold up the closing.
void LedenbestandKopieeren::done(int r)
{
    if (!m_gesloten) {
        m_gesloten = true;
        // With the TXT option selected at closing, the ticks are not saved, so a selection made
        // for a text file leaves the stored choice of fields as it was.
        if (!m_txt->isChecked())
            opslagresultaat(m_velden.saveGrid(veldenPad(), GridSave::DataOnly),
                            QStringLiteral("De keuze van de velden (") + veldenPad() + QLatin1Char(')'));
    }
    QorDialog::done(r);
}

} // namespace qor::members
