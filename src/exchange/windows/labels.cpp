/*
 * Prints address labels for the participants of the current race and mails a file to those
 * participants. Both jobs start from the race's pool store, which is opened, turned into a list of
 * participants and closed again before anything is printed or sent. The window holds the label
 * side; the mailing is a free function, so another window can run it with its own attachment
 * string and progress bar. Race and organisation come from globals() and racedata(), and closing
 * the window clears the race codes there.
 */
#include "exchange/windows/labels.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/frmmain.h"
#include "exchange/deelnemers.h"
#include "members/windows/ledenrapportprinten.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/windows/tekstviewer.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/windows/taakvenster.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qor {

namespace {

// The race's pool store, opened on its own; false when the race has none.
bool pouleStoreOpenen(RecordStore &poules)
{
    // The existence test comes first, so a race without a pool store gives false without an
    // attempt to open one.
    const QString basis = racewinkelpad(QStringLiteral("_poulen"));
    return RecordStore::exists(basis) && openStore(poules, basis, PouleRecord());
}

// Restarts a bar at zero with a new maximum. Null is accepted, because the mailing passes on
// whatever bar its caller has.
void voortgangZetten(QProgressBar *balk, int maximum)
{
    if (!balk)
        return;
    balk->setRange(0, maximum);
    balk->setValue(0);
}

// The texts of one kind of mailing. teksten() fills them by position, so a field added or moved
// here must change in both of its initialiser lists too.
struct Mailingteksten {
    QString dialoogtitel, filter, beginmap, annuleertekst, annuleertitel, klaartekst, klaartitel;
};

// Two sets of texts serve three kinds: UitslagKiezen has its own, and both UDP kinds share the
// second. For UdpBijlage the title, filter and folder go unused, because no file dialogue opens.
Mailingteksten teksten(Deelnemersmailing soort)
{
    if (soort == Deelnemersmailing::UitslagKiezen)
        return {QStringLiteral("Uitslagen (PDF) per E-mail versturen."),
                // The results go out as text or as PDF: the first choice
                // shows both, as the title promises.
                QStringLiteral("Uitslagen (*.TXT *.txt *.PDF *.pdf);;TXT bestanden (*.TXT *.txt);;"
                               "PDF bestanden (*.PDF *.pdf)"),
                QStringLiteral("\\output\\"),
                QStringLiteral("Uitslagen versturen is geannuleerd!"),
                QStringLiteral(" [Uitslagen versturen.] "),
                QStringLiteral("Versturen van de uitslagen is klaar."),
                QStringLiteral(" [ Uitslagen per e-mail versturen ] ")};
    // The start folder is relative; deelnemersmailing() joins it to the program folder before the
    // file dialogue gets it.
    return {QStringLiteral("UDP-bestanden per E-mail versturen."),
            QStringLiteral("UDP bestanden (*.UDP *.udp)"),
            QStringLiteral("\\transmit\\"),
            QStringLiteral("UDP-bestanden versturen is geannuleerd!"),
            QStringLiteral(" [ UDP-bestanden versturen. ] "),
            QStringLiteral("Versturen van de UDP-bestanden is klaar."),
            QStringLiteral(" [ UDP-bestanden per e-mail versturen ] ")};
}

} // namespace

Labels::Labels(QWidget *parent) : QorDialog(QStringLiteral("labels"), parent)
{
    setWindowTitle(QStringLiteral("Labels printen"));
    // CustomizeWindowHint drops the default window buttons, which leaves the title bar and the
    // close button named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto frame = [this](const char *naam, const QString &titel, int y) {
        auto *f = new QGroupBox(titel, this);
        f->setObjectName(QString::fromLatin1(naam));
        f->setGeometry(12, y, 357, 78);
        return f;
    };
    // The index is both the slot in m_option and the number in the object name, so the enum fixes
    // the names Option1 to Option4 and slot 0 stays null. The group box is the parent because Qt
    // makes radio buttons with the same parent exclude each other: columns and print order are
    // thus chosen independently.
    auto optie = [this](QGroupBox *f, int i, const QString &tekst, int y) {
        m_option[i] = new QRadioButton(tekst, f);
        m_option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        m_option[i]->setGeometry(12, y, 335, 22);
    };
    auto knop = [this](const char *naam, const QString &tekst, int y) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(QString::fromLatin1(naam));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // start a print or a mailing.
        b->setAutoDefault(false);
        b->setGeometry(12, y, 357, 34);
        return b;
    };

    QGroupBox *kolommen = frame("Frame1", QStringLiteral(" Aantal kolommen per blad. "), 10);
    optie(kolommen, OptieTweeKolommen, QStringLiteral("2 kolommen labels per blad 2 X 8"), 22);
    optie(kolommen, OptieDrieKolommen, QStringLiteral("3 kolommen labels per blad 3 X 8"), 48);
    m_option[OptieDrieKolommen]->setChecked(true);
    QGroupBox *volgorde = frame("Frame2", QStringLiteral(" Printvolgorde "), 96);
    optie(volgorde, OptieOpVereniging, QStringLiteral("Labels op volgorde van vereniging printen"), 22);
    optie(volgorde, OptieOpPostcode, QStringLiteral("Labels op volgorde van postcode printen"), 48);
    m_option[OptieOpVereniging]->setChecked(true);
    m_kix = new QCheckBox(QStringLiteral("Labels met KIX-code"), this);
    m_kix->setObjectName(QStringLiteral("Check1"));
    m_kix->setGeometry(24, 184, 335, 22);
    m_kix->setChecked(true);

    QPushButton *printen = knop("Command1", QStringLiteral("Labels printen"), 220);
    QPushButton *uitslagen = knop("Command3", QStringLiteral("Uitslagen per mail naar leden versturen"), 266);
    QPushButton *udp = knop("Command4", QStringLiteral("UDP-bestand per mail naar leden versturen."), 312);
    QPushButton *klaar = knop("Command2", QStringLiteral("Klaar / OK"), 380);
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->setGeometry(12, 480, 357, 22);
    m_voortgang->setValue(0);

    connect(printen, &QPushButton::clicked, this, [this] {
        (void)printetiketten();   // it names a failure itself; the window closes as asked
        done(QDialog::Accepted);
    });
    // deelnemersmailing() writes the chosen result file back into m_bijlage. The UDP button passes
    // the same member, but that kind leaves it unchanged.
    connect(uitslagen, &QPushButton::clicked, this,
            [this] { deelnemersmailing(this, Deelnemersmailing::UitslagKiezen, m_bijlage, m_voortgang); });
    connect(udp, &QPushButton::clicked, this,
            [this] { deelnemersmailing(this, Deelnemersmailing::UdpKiezen, m_bijlage, m_voortgang); });
    connect(klaar, &QPushButton::clicked, this, [this] {
        herstart();
        done(QDialog::Accepted);
    });

    // The page printer draws the KIX bars itself, so the bar-code font is
    // always there; the value keeps the rule that bars print only where the
    // printer can print them.
    globals().kixfont = printer().fonts().contains(PagePrinter::kKixFont);
    posities_bewaren();
}

// Runs in a fixed order: participants, print destination, list file, labels, end of the document.
// A step that fails ends the run with false. A cancelled destination therefore leaves no list
// file, while a print that fails at the end leaves the list file already written.
bool Labels::printetiketten()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const QString org = racedata().org();
    RecordStore poules;
    if (!pouleStoreOpenen(poules))
        return false;
    // The extra ten keep the maximum above zero for an empty store, since a range of 0 to 0 turns
    // a QProgressBar into a busy indicator. With 120 records the maximum is 130.
    voortgangZetten(m_voortgang, poules.recordCount() + 10);
    const int kolommen = m_option[OptieTweeKolommen]->isChecked() ? 2 : 3;
    // Bars need both the tick and the font found by the constructor; without the font the tick has
    // no effect.
    const bool metKix = m_kix->isChecked() && g.kixfont;
    const QList<deelnemers::Deelnemer> lijst = deelnemers::labeldeelnemers(
        poules, shared().lid, org,
        m_option[OptieOpPostcode]->isChecked() ? deelnemers::Volgorde::Postcode : deelnemers::Volgorde::Vereniging);
    (void)poules.close();   // only read

    const QString document = org + QLatin1Char('-') + g.wedvluchtnaam + QStringLiteral("-labels.pdf");
    if (!afdrukbestemming(this, document))
        return false;
    // The list file and the labels are named in the closing message, once.
    uitkomst::Opdracht opdracht;

    QStringList regels;
    for (const deelnemers::Deelnemer &d : lijst)
        regels << deelnemers::labellijstregel(d);
    const QString lijstpad = deelnemers::labellijstpad(org, g.wedvluchtnaam);
    QDir().mkpath(QFileInfo(lijstpad).absolutePath());
    QString fout;
    // Noted before the write, because afterwards the file exists in either case and geschreven()
    // could not be told whether it is new.
    const bool bestond = QFileInfo::exists(lijstpad);
    if (!opslagresultaat(saveLines(lijstpad, regels, &fout), lijstpad, fout))
        return false;
    uitkomst::geschreven(lijstpad, bestond);
    const QList<members::Label> labels = deelnemers::labelsPlaatsen(lijst, kolommen, metKix);
    members::deelnemerlabelsPrinten(labels);
    // A QProgressBar ignores a value beyond its range, so the count is capped: 12 labels with a
    // maximum of 40 set the bar to 12.
    m_voortgang->setValue(std::min(m_voortgang->maximum(), int(labels.size())));
    const bool gelukt = afdrukresultaat(printer().endDoc(), document);
    m_voortgang->setValue(0);
    if (gelukt)
        msgbox(opdracht.afsluiten(QStringLiteral("Totaal aantal labels afgedrukt: ") + QLatin1Char(' ')
                                  + QString::number(labels.size())),
               MsgIcon::None, QStringLiteral("Labels printen"));
    return gelukt;
}

// accept() and reject() of a QDialog both end in done(), so the clearing here serves the buttons
// and the close button alike.
void Labels::done(int r)
{
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    QorDialog::done(r);
}

// Works in three stages: settle the file, read the participants, then mail and report. bijlage is
// input for UdpBijlage and output for UitslagKiezen, which stores the file as soon as it is
// chosen, even when the mailing stops after that. UdpKiezen leaves it as it was.
void deelnemersmailing(QWidget *parent, Deelnemersmailing soort, QString &bijlage, QProgressBar *voortgang)
{
    Globals &g = globals();
    const Mailingteksten t = teksten(soort);
    // The cancel message belongs to the kinds with a file choice; for UdpBijlage this does
    // nothing.
    const auto geannuleerd = [&] {
        if (soort != Deelnemersmailing::UdpBijlage)
            msgbox(t.annuleertekst, MsgIcon::Critical, t.annuleertitel);
    };
    QString bestand = bijlage;
    if (soort != Deelnemersmailing::UdpBijlage) {
        bestand = dialogs().openFile(parent, t.dialoogtitel, paths::existingNoCase(paths::join(g.programmapad, t.beginmap)),
                                     t.filter);
        if (bestand.isEmpty()) {
            geannuleerd();
            return;
        }
        if (soort == Deelnemersmailing::UitslagKiezen)
            bijlage = bestand;
    }
    // A message without its file is no mailing: nothing goes out.
    if (!QFileInfo(bestand).isFile()) {
        msgbox(bestand.isEmpty() ? QStringLiteral("Er is nog geen bestand om te versturen!")
                                 : QStringLiteral("Het bestand ") + bestand + QStringLiteral(" bestaat niet!"),
               MsgIcon::Critical, t.annuleertitel);
        return;
    }
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    // A missing pool store is reported as nothing sent, whereas a store that exists but does not
    // open takes the cancel route below.
    const QString basis = racewinkelpad(QStringLiteral("_poulen"));
    if (!RecordStore::exists(basis)) {
        // Nothing went out, and the user hears why.
        msgbox(t.klaartekst + QStringLiteral("\n\n0 van 0 verstuurd: de wedvlucht heeft nog geen poulestaten."),
               MsgIcon::Exclamation, t.klaartitel);
        return;
    }
    RecordStore poules;
    if (!openStore(poules, basis, PouleRecord())) {
        geannuleerd();
        return;
    }
    const QList<deelnemers::Deelnemer> lijst = deelnemers::maildeelnemers(poules, shared().lid, racedata().org());
    // The count is read while the store is still open. One is added so that an empty store gives
    // the range 0 to 1.
    voortgangZetten(voortgang, poules.recordCount() + 1);
    (void)poules.close();   // only read

    // Both UDP kinds become UdpBestand and therefore share one log path.
    const deelnemers::Mailsoort mailsoort = soort == Deelnemersmailing::UitslagKiezen
                                                ? deelnemers::Mailsoort::Uitslag
                                                : deelnemers::Mailsoort::UdpBestand;
    // The call returns when the whole list has been handled. sendmail pauses a second after each
    // message, so 40 messages take at least 40 seconds.
    const deelnemers::Mailverslag verslag = deelnemers::deelnemersMailen(
        mailsoort, lijst, bestand, g.wedvluchtnaam, sendmail, [voortgang](int n) {
            if (voortgang)
                voortgang->setValue(std::min(voortgang->maximum(), n));
        });
    if (voortgang)
        voortgang->setValue(0);
    const QString log = deelnemers::logpad(mailsoort);
    // The closing question offers the log for reading, so it is not asked when the log could not
    // be saved.
    if (!opslagresultaat(verslag.logOpgeslagen, log, verslag.logfout))
        return;

    // Every mailing says what it really did: how many of the participants
    // got the file, and why the others did not.
    QString tekst = t.klaartekst + QStringLiteral("\n\n") + verslag.telling() + QStringLiteral(".\n\n");
    if (!verslag.serverfout.isEmpty())
        tekst += mailmislukttekst(verslag.serverfout) + QStringLiteral("\n\n");
    tekst += QStringLiteral("Wilt u het logbestand bekijken?");
    // 18 sent of 20 gives the exclamation icon. An empty list counts as complete, because 0 equals
    // 0.
    const bool allen = verslag.verstuurd == verslag.deelnemers;
    if (msgbox(tekst, allen ? MsgIcon::None : MsgIcon::Exclamation, t.klaartitel, MsgButtons::YesNo)
        == MsgResult::Yes)
        (void)tekstviewer::tonen(parent, log, t.klaartitel);
}

// The outcome is kept before the pause and returned after it, so a failed message takes the same
// extra second as one that was sent.
MailUitkomst sendmail(const QString &mailnaar, const QString &bijlage, const QString &maak)
{
    const MailUitkomst uitkomst = deelnemers::deelnemerbericht(mailnaar, bijlage, maak);
    wachten(1000);
    return uitkomst;
}

void registreerLabels()
{
    // The window is a local of this callback: made anew for each opening and destroyed once
    // tonen() returns.
    taakvenster::registreer(6, [](const Taakvoorbereiding &v, QWidget *parent) {
        Labels venster(parent);
        taakvenster::tonen(venster, v);
    });
}

} // namespace qor
