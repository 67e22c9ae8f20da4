/*
 * Runs a modal window that exports the loft-ring register to a file in the chosen folder, imports
 * such a file into it, or deletes the pigeons that belong to other clubs. The radio buttons decide
 * which way start() goes, and the clean-up has its own button. Files are written by the whok
 * functions, and their lines are parsed into memory before the register is touched. Questions and
 * refusals come before the step that changes data. Two flags outlive the work: one for a restart
 * and one for a changed register, and both go back to the caller once the window has closed.
 */
#include "exchange/windows/hokringenkopieeren.h"

#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "exchange/eigenbestanden.h"
#include "exchange/koppelingen.h"
#include "exchange/whokbestand.h"
#include "members/hokringen.h"
#include "members/windows/meldingen.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/mapkeuze.h"
#include "platform/clock.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

namespace qor {

namespace {

const QString kImportTitel = QStringLiteral("Hokringen-bestand importeren.");

// The club numbers of a clean-up answer ("2563/1010/2618") that no member of
// the member store belongs to; the answer itself when it names none.
QStringList onbekendeVerenigingen(const QString &antwoord)
{
    // Matches do not overlap and need no separator: "2563/1010/2618" gives three numbers, and
    // "25631010" gives 2563 and 1010.
    QStringList genoemd;
    static const QRegularExpression vierCijfers(QStringLiteral("\\d{4}"));
    for (auto it = vierCijfers.globalMatch(antwoord); it.hasNext();)
        genoemd << it.next().captured();
    // An answer without four digits in a row comes back whole, so the list is not empty and the
    // caller refuses it. Typing "abcd" therefore ends in a message naming "abcd".
    if (genoemd.isEmpty())
        return {antwoord.trimmed()};
    RecordStore &lid = shared().lid;
    // Without an open member store no number can be confirmed, so all of them count as unknown and
    // the clean-up stops.
    if (!lid.isOpen())
        return genoemd;
    QSet<QString> bekend;
    // Only the first four characters of a member number tell the club: a member "25630017" makes
    // club 2563 known. The walk moves the shared store's current record and leaves it at the end.
    for (lid.moveFirst(); !lid.eof(); lid.moveNext())
        bekend.insert(lid.text(QStringLiteral("NPO-lidnr")).trimmed().left(4));
    // What stays is unknown, so an empty result means that each number typed has at least one
    // member. An unknown number typed twice is also listed twice.
    genoemd.removeIf([&bekend](const QString &v) { return bekend.contains(v); });
    return genoemd;
}

// The opener may be unset, so the export tests it before calling it.
const LedenmailOpener &ledenmail()
{
    return exchange::koppelingen().ledenmailMetBijlage;
}

// The first lines of a long list, for a message box.
QString lijst(const QStringList &regels)
{
    // A list of 23 entries shows 20 lines and then "... (3 meer)"; a list of exactly 20 gets no
    // closing line.
    constexpr int kMax = 20;
    QString t = regels.mid(0, kMax).join(QLatin1Char('\n'));
    if (regels.size() > kMax)
        t += QStringLiteral("\n... (") + QString::number(regels.size() - kMax) + QStringLiteral(" meer)");
    return t;
}

} // namespace

// Blocks until the window closes, then reads both flags while the window object still exists. They
// are independent: a clean-up followed by "Klaar / stoppen" can set both.
members::Hokringuitwisseling openHokringenKopieeren(QWidget *parent)
{
    HokringenKopieeren venster(parent);
    venster.exec();
    return {venster.herstart(), venster.gewijzigd()};
}

// The widgets get this window as parent and are deleted with it, so nothing here is freed by hand.
// The object names, such as "Option3" and "Command1", are separate from the visible texts.
HokringenKopieeren::HokringenKopieeren(QWidget *parent) : QorDialog(QStringLiteral("Hokringen_kopieeren"), parent)
{
    setWindowTitle(QStringLiteral("Hokringen bestand kopieeren"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    m_export = new QRadioButton(QStringLiteral("Exporteren: Van harde schijf naar exportbestand kopieeren"), this);
    m_export->setObjectName(QStringLiteral("Option3"));
    m_export->setGeometry(8, 8, 620, 22);
    // Set before the handlers below are connected, so this does not run them. That is why the file
    // list is disabled separately further down, to match the export choice.
    m_export->setChecked(true);
    m_import = new QRadioButton(QStringLiteral("Importeren: Van importbestand  naar harde schijf kopieeren"), this);
    m_import->setObjectName(QStringLiteral("Option4"));
    m_import->setGeometry(8, 32, 620, 22);

    auto *mapLabel = new QLabel(QStringLiteral("Map:"), this);
    mapLabel->setGeometry(8, 62, 40, 22);
    m_keuze = new MapKeuze(this, QStringLiteral("..."));
    m_keuze->mapVeld()->setGeometry(50, 62, 470, 22);
    m_keuze->bladeren()->setGeometry(524, 62, 30, 22);
    m_keuze->bestanden()->setGeometry(8, 90, 546, 170);
    m_keuze->bestanden()->setEnabled(false);
    m_keuze->setPatronen({QStringLiteral("*.UDP"), QStringLiteral("*.txt"), QStringLiteral("*.csv")});

    auto *start = new QPushButton(QStringLiteral("Start importeren / exporteren."), this);
    start->setObjectName(QStringLiteral("Command1"));
    start->setGeometry(8, 268, 200, 28);
    auto *schoon = new QPushButton(QStringLiteral("Start opschonen"), this);
    schoon->setObjectName(QStringLiteral("Command3"));
    schoon->setGeometry(216, 268, 160, 28);
    auto *klaar = new QPushButton(QStringLiteral("Klaar / stoppen"), this);
    klaar->setObjectName(QStringLiteral("Command2"));
    klaar->setGeometry(384, 268, 170, 28);

    auto *notitie = new QLabel(QStringLiteral("Hokringenbestanden uit een ander ledenadministratieprogramma "
                                              "(Whok-bestanden) kunnen ook worden ingelezen."),
                               this);
    notitie->setObjectName(QStringLiteral("Label1"));
    notitie->setWordWrap(true);
    notitie->setGeometry(8, 300, 546, 40);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setGeometry(8, 344, 546, 16);
    m_voortgang->setVisible(false);
    m_status = new QLabel(QStringLiteral("Maak uw keuze."), this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setGeometry(0, 372, 642, 20);

    // A switch of choice fires toggled on both buttons, once with false and once with true. Each
    // handler acts only when its own button goes on, so the order of the two signals does not
    // matter.
    connect(m_export, &QRadioButton::toggled, this, [this](bool aan) {
        if (aan)
            m_keuze->bestanden()->setEnabled(false);
    });
    connect(m_import, &QRadioButton::toggled, this, [this](bool aan) {
        if (!aan)
            return;
        m_keuze->bestanden()->setEnabled(true);
        m_keuze->setPatronen({QStringLiteral("*.udp")});
    });
    connect(start, &QPushButton::clicked, this, &HokringenKopieeren::start);
    connect(schoon, &QPushButton::clicked, this, &HokringenKopieeren::opschonen);
    // start() closes the window through accept() as well, but leaves m_herstart alone; the restart
    // is asked for by this button.
    connect(klaar, &QPushButton::clicked, this, [this] {
        m_herstart = true;
        accept();
    });

    posities_bewaren();
    // The starting folder need not exist yet: the export creates the chosen folder before it
    // writes.
    zetMap(paths::join(globals().programmapad, QStringLiteral("output")));
}

void HokringenKopieeren::zetMap(const QString &map)
{
    m_keuze->setMap(map);
}

void HokringenKopieeren::start()
{
    if (m_export->isChecked()) {
        // Only the export needs a filled register; an import may start from an empty one. This
        // return keeps the window open, whereas the other paths reach accept() below, also when
        // the export or import stopped early.
        if (shared().hok.recordCount() == 0) {
            msgbox(QStringLiteral("Geen duiven in het hokringenbestand!!"), MsgIcon::None,
                   QStringLiteral("Backup maken hokringenbestand"));
            return;
        }
        exporteren();
    } else {
        importeren();
    }
    accept();
}

void HokringenKopieeren::exporteren()
{
    // The export only writes: the clean-up, which deletes, is its own command.
    const QString naam = whok::bestandsnaam(globals().inkorflokaal);
    // An unusable name stops the export before a folder or file is made. The message shows the
    // first four characters of the club's number, the part the user has to correct.
    if (naam.isEmpty()) {
        msgbox(QStringLiteral("Het NPO-nummer van het inkorflokaal is geen geldige bestandsnaam: ")
                   + globals().inkorflokaal.left(4),
               MsgIcon::Critical, QStringLiteral("Hokringen bestand versturen"));
        return;
    }
    QDir().mkpath(m_keuze->map());
    const QString pad = paths::join(m_keuze->map(), naam);
    m_voortgang->setVisible(true);
    const whok::ExportResultaat res = whok::exporteer(shared().hok, pad);
    // Hidden before the result is looked at, so the failure path below needs no clean-up of its
    // own.
    m_voortgang->setVisible(false);
    if (!res.gelukt) {
        m_status->setText(QStringLiteral("Hokringenbestand exporteren is mislukt!"));
        msgbox(QStringLiteral("Hokringenbestand exporteren is mislukt.\n") + pad + QStringLiteral("\n") + res.fout,
               MsgIcon::Critical);
        return;
    }
    if (msgbox(QStringLiteral("Hokringenbestand per E-mail versturen?"), MsgIcon::Question,
               QStringLiteral("Hokringen bestand versturen"), MsgButtons::YesNo)
        == MsgResult::Yes) {
        msgbox(QStringLiteral("S.v.p. in volgend scherm, in veld Aan:, e-mail adres ontvanger invoeren!!"), MsgIcon::None,
               QStringLiteral("Hokringen bestand versturen"));
        const QString transmit = paths::join(globals().programmapad, QStringLiteral("transmit"));
        QDir().mkpath(transmit);
        const QString kopie = paths::join(transmit, naam);
        // A loft-ring file received under this name stays, aside.
        const eigenbestand::Vrijgemaakt vrij = eigenbestand::vrijmaken(kopie, Clock::currentDateTime());
        // Reported before success is checked: a file that was set aside has moved even if a later
        // step failed, and the user must be told where it went.
        if (!vrij.apart.isEmpty())
            msgbox(eigenbestand::apartTekst(kopie, vrij.apart), MsgIcon::Information,
                   QStringLiteral("Hokringen bestand versturen"));
        if (!vrij.gelukt) {
            msgbox(vrij.fout, MsgIcon::Critical, QStringLiteral("Hokringen bestand versturen"));
        } else {
            // QFile::copy does not overwrite, so a file still under this name would make the copy
            // fail. The removal comes only after vrijmaken() has reported success; if there is no
            // file, it does nothing.
            QFile::remove(kopie);
            if (QFile::copy(pad, kopie)) {
                (void)eigenbestand::vastleggen(kopie);   // unrecorded, it is only kept aside next time
                // With no opener set, the copy stays in the transmit folder and no mail window
                // opens.
                if (ledenmail())
                    ledenmail()(this, kopie);
            } else {
                msgbox(QStringLiteral("Het bestand kon niet naar %1 worden gekopieerd; er is niets verstuurd.")
                           .arg(QDir::toNativeSeparators(kopie)),
                       MsgIcon::Critical, QStringLiteral("Hokringen bestand versturen"));
            }
        }
    }
    // The export itself succeeded by now, so this is shown whether the mail was declined, opened
    // or could not be prepared.
    m_status->setText(QStringLiteral("Hokringenbestand exporteren is klaar!"));
    QString overgeslagen;
    // Skipped rings do not make the export fail; they are added to the closing message. With 25 of
    // them the text gives the count 25, names 20 and ends in "... (5 meer)".
    if (!res.overgeslagen.isEmpty())
        overgeslagen = QStringLiteral("\n\n") + QString::number(res.overgeslagen.size())
                       + QStringLiteral(" ring(en) niet geschreven: een veld bevat een stuurteken dat het bestand niet "
                                        "kan overbrengen. Verbeter in het hokringenbestand:\n")
                       + lijst(res.overgeslagen);
    msgbox(QStringLiteral("Hokringenbestand exporteren is klaar. \nOpgeslagen in: ") + pad + overgeslagen);
}

void HokringenKopieeren::importeren()
{
    m_keuze->bestanden()->setEnabled(true);
    // The preset answer: confirming without typing imports all pigeons.
    QString soortTekst = QStringLiteral("2");
    if (!dialogs().input(this,
                         QStringLiteral("1) Alleen gevaccineerde duiven importeren.\n\n2) Alle duiven importeren.\n\n"
                                        "3) duiven van een lid importeren\n\nMaak uw keuze."),
                         kImportTitel, soortTekst))
        return;
    bool getal = false;
    whok::ImportKeuze keuze;
    // Spaces around the number are accepted, so " 3 " becomes 3. Text that is not a whole number
    // leaves getal false and ends the import without a message.
    keuze.soort = soortTekst.trimmed().toInt(&getal);
    if (!getal)
        return;
    if (keuze.soort == 3) {
        QString lid;
        if (dialogs().input(this,
                            QStringLiteral("Enter NPO-lidnummer van de gewenste deelnemer/liefhebber?\n\n\n"
                                           "Voer NPO-lidnummer in?"),
                            kImportTitel, lid))
            keuze.lidnr = lid;
    }
    const QString pad = m_keuze->gekozenBestand();
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Er is geen bestand geselecteerd!"), MsgIcon::Critical,
               QStringLiteral("Importeren/Exporteren"));
        return;
    }
    // The file is read and checked before the store is asked about, so that a
    // file that cannot be read, or holds no usable line (a result file, a file
    // of damaged lines), leaves the store as it was.
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) {
        msgbox(QStringLiteral("Het bestand kan niet worden gelezen: ") + pad, MsgIcon::Critical,
               QStringLiteral("Importeren/Exporteren"));
        return;
    }
    // The whole file is read into memory here. Both ways of importing work from this result, so
    // the file can be closed before the register is changed.
    const whok::Inlezing inlezing = whok::lees(f.readAll());
    f.close();
    // Used twice: with the lists of the reading when the file is refused, and with those of the
    // import result afterwards. A category without lines adds nothing, so a file without rejected
    // lines gives an empty text.
    const auto weigeringen = [](const QStringList &afgekeurd, const QStringList &ongeldig) {
        QString t;
        if (!afgekeurd.isEmpty())
            t += QStringLiteral("\n\n") + QString::number(afgekeurd.size())
                 + QStringLiteral(" regel(s) met een onjuiste controlecode zijn niet ingelezen:\n") + lijst(afgekeurd);
        if (!ongeldig.isEmpty())
            t += QStringLiteral("\n\n") + QString::number(ongeldig.size())
                 + QStringLiteral(" regel(s) met een ongeldig jaar of ringnummer zijn niet ingelezen:\n") + lijst(ongeldig);
        return t;
    };
    if (!inlezing.bruikbaar()) {
        msgbox(QStringLiteral("Het bestand bevat geen bruikbare hokringen; het hokringenbestand is niet gewijzigd.")
                   + weigeringen(inlezing.afgekeurdeRegels, inlezing.ongeldigeRegels),
               MsgIcon::Exclamation, kImportTitel);
        return;
    }
    RecordStore &hok = shared().hok;
    // A register with fewer fields than needed is made anew without the question below. Otherwise
    // the answer decides, and declining does not cancel the import: the file is then merged into
    // the existing register.
    bool opnieuw = hok.fieldCount() < whok::kHokringVelden;
    // Made anew, the register loses every ring the file does not bring: the
    // question names them and offers the backup first.
    if (!opnieuw)
        opnieuw = members::bulkBevestigen(this,
                                          QStringLiteral("Hokringenbestand opnieuw aanmaken?\n\nDe %1 duiven van het "
                                                         "hokringenbestand worden vervangen door die van het bestand.")
                                              .arg(hokringen::aantalDuiven(hok)),
                                          kImportTitel, members::hokringenBackup());
    m_status->setText(QStringLiteral("Bezig met het inlezen uit bestand: ") + QFileInfo(pad).fileName());
    m_voortgang->setVisible(true);
    const whok::ImportResultaat res =
        opnieuw ? whok::importeerOpnieuw(inlezing, keuze) : whok::importeer(shared().hok, inlezing, keuze);
    m_voortgang->setVisible(false);
    // Making the register anew counts as a change in itself; a merge counts only if something was
    // added, updated or named. A merge with 0 added, 0 updated and 2 names sets the flag, one with
    // three zeros does not. The flag is never cleared here, so an earlier change in the same
    // window stays known.
    if (res.fout.isEmpty() && (opnieuw || res.toegevoegd > 0 || res.bijgewerkt > 0 || res.namen > 0))
        m_gewijzigd = true;
    if (!res.fout.isEmpty()) {
        m_status->setText(QStringLiteral("Hokringenbestand importeren is mislukt!"));
        msgbox(QStringLiteral("Het hokringenbestand is niet ingelezen: het opslaan is mislukt; er is niets "
                              "gewijzigd.\n")
                   + res.fout,
               MsgIcon::Critical, kImportTitel);
        return;
    }
    m_status->setText(QStringLiteral("Hokringenbestand importeren is klaar!"));
    QString fouten = weigeringen(res.afgekeurdeRegels, res.ongeldigeRegels);
    if (!res.dubbeleRingen.isEmpty())
        fouten += QStringLiteral("\n\n") + QString::number(res.dubbeleRingen.size())
                  + QStringLiteral(" ring(en) van een ander land met hetzelfde jaar en nummer als een ring in het "
                                   "bestand zijn niet ingelezen:\n")
                  + lijst(res.dubbeleRingen);
    // What the file brought and what became of it, so that a choice that
    // took nothing is not mistaken for an import that worked.
    const QString tellingen = QStringLiteral("\n\nRingen gelezen: %1\nToegevoegd: %2\nBijgewerkt: %3\nOvergeslagen: %4")
                                  .arg(res.ringen)
                                  .arg(res.toegevoegd)
                                  .arg(res.bijgewerkt)
                                  .arg(res.overgeslagen());
    // The icon depends on the rejected and duplicate rings alone. Rings passed over by the user's
    // choice appear in the counts but do not turn the message into a warning.
    msgbox(QStringLiteral("Hokringenbestand Importeren is klaar.") + tellingen + fouten,
           fouten.isEmpty() ? MsgIcon::None : MsgIcon::Exclamation);
}

void HokringenKopieeren::opschonen()
{
    // The first four characters of the club's number serve both as the preset answer and in the
    // question, so confirming unchanged keeps only the own club's pigeons.
    const QString club = globals().inkorflokaal.left(4);
    QString antwoord = club;
    if (!dialogs().input(this,
                         QStringLiteral("Het hokringenbestand opschonen!!\nAlle duiven die niet van vereniging ") + club
                             + QStringLiteral(" zijn, verwijderen??\n\n"
                                              "Voorbeeld duiven van meerdere verenigingen niet verwijderen 2563/1010/2618"),
                         QStringLiteral("Overtollige duiven verwijderen!"), antwoord)
        || antwoord.size() <= 3)
        return;
    const QString titel = QStringLiteral("[ Hokringenbestand opschonen.]");
    // A club number no member has (a mistyped one) would delete the pigeons
    // of every member: it is refused before anything.
    const QStringList onbekend = onbekendeVerenigingen(antwoord);
    // One unknown number refuses the whole answer, even when the others are known: with 2563 known
    // and 9999 not, "2563/9999" deletes nothing.
    if (!onbekend.isEmpty()) {
        msgbox(QStringLiteral("Geen lid van het ledenbestand hoort bij vereniging ") + onbekend.join(QStringLiteral(", "))
                   + QStringLiteral(".\nEr is geen duif verwijderd."),
               MsgIcon::Exclamation, titel);
        return;
    }
    // This only selects: the descriptions feed the question and the keys feed the deletion, so
    // nothing is removed until the user agrees. Without descriptions the question is skipped.
    const whok::Opschoning o =
        whok::opschoonKandidaten(shared().hok, shared().lid, antwoord, Clock::currentDate().year());
    // The deletion is offered the backup of the loft-ring register first, as
    // every bulk change of the register is.
    if (!o.omschrijving.isEmpty()
        && !members::bulkBevestigen(this,
                                    QStringLiteral("Deze ") + QString::number(o.omschrijving.size())
                                        + QStringLiteral(" duiven worden verwijderd:\n\n") + lijst(o.omschrijving)
                                        + QStringLiteral("\n\nDoorgaan met opschonen?"),
                                    titel, members::hokringenBackup()))
        return;
    m_voortgang->setVisible(true);
    // A negative result means failure. Any value other than 0 marks the register as changed, so -1
    // sets the flag and then shows the error, while 0 leaves the flag as it was.
    const int weg = hokringen::verwijderSleutels(shared().hok, o.sleutels);
    m_voortgang->setVisible(false);
    // A failure may come after some pigeons went: they are gone all the same.
    if (weg != 0)
        m_gewijzigd = true;
    if (weg < 0) {
        msgbox(QStringLiteral("Opschonen is mislukt: niet alle duiven zijn verwijderd.\n") + shared().hok.lastError(),
               MsgIcon::Critical, titel);
        return;
    }
    // Unlike start(), the clean-up leaves the window open, so an export or import can follow it.
    msgbox(QStringLiteral("Opschonen is klaar!"), MsgIcon::None, titel);
}

} // namespace qor
