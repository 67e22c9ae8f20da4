/*
 * Takes the prize records of one race into the performance store of an organisation and prints
 * overviews from that store. Taking in runs as a chain: settle the kind of flight, read the prize
 * file, store the performances, add the race to the log; a step that fails ends the chain.
 * Printing turns the four boxes into one selection, builds a document from the store, and sends
 * that same document to the printer and to a text file. The race itself comes from the globals,
 * whose codes are cleared when the window closes.
 */
#include "championships/windows/prestaties.h"

#include "championships/history.h"
#include "championships/prestaties.h"
#include "championships/windows/geteld.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/windows/knop.h"
#include "platform/safefile.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"
#include "results/naming.h"
#include "results/prizefile.h"
#include "results/windows/lijstprinter.h"

#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace qor {

namespace {

const QString kPrintTitel = QStringLiteral("Printen prestaties per duif");

// The parent owns the box, as it owns the labels made below, so neither is deleted by hand.
QLineEdit *box(QWidget *ouder, const char *naam, const QRect &plek, const QString &tip = QString())
{
    auto *e = new QLineEdit(ouder);
    e->setObjectName(QString::fromLatin1(naam));
    e->setGeometry(plek);
    e->setToolTip(tip);
    return e;
}

QLabel *label(QWidget *ouder, const QString &tekst, const QRect &plek)
{
    auto *l = new QLabel(tekst, ouder);
    l->setGeometry(plek);
    return l;
}

} // namespace

Prestaties::Prestaties(const QString &org, QWidget *parent)
    : QorDialog(QStringLiteral("prestaties"), parent), m_org(org)
{
    setWindowTitle(QStringLiteral("Prestaties per duif inlezen / printen"));
    // The controls have fixed places and no layout, so a maximised window would only add empty
    // space.
    setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));

    label(this, QStringLiteral("NPO-verenigingsnummer"), QRect(16, 16, 200, 22));
    m_text1 = box(this, "Text1", QRect(232, 16, 80, 22), QStringLiteral("Voer hier het NPO nummer van de vereniging in."));
    label(this, QStringLiteral("NPO-lidnummer"), QRect(16, 48, 200, 22));
    m_text2 = box(this, "Text2", QRect(232, 48, 120, 22), QStringLiteral("Voer hier het NPO-lidnummer in"));
    label(this, QStringLiteral("Jaar en nummer vaste voetring"), QRect(16, 80, 200, 22));
    // The ring year, left of the ring number. The numbers of the boxes do not follow the screen
    // here: Text4 comes before Text3, in the tab order and in the call to selectie as well.
    m_text4 = box(this, "Text4", QRect(232, 80, 40, 22));
    label(this, QStringLiteral("--"), QRect(276, 80, 16, 22));
    m_text3 = box(this, "Text3", QRect(296, 80, 120, 22),
                  QStringLiteral("Voer hier het vaste voetringnummer in (zonder jaartal)"));
    // Only the club and member boxes are watched; the two ring boxes get no length check on
    // leaving them.
    for (QLineEdit *e : {m_text1, m_text2})
        e->installEventFilter(this);

    auto *c1 = knop(this, "Command1", QStringLiteral("Wedvluchtgegevens inlezen"), QRect(16, 120, 196, 32));
    auto *c3 = knop(this, "Command3", QStringLiteral("Start printen"), QRect(224, 120, 196, 32));
    c3->setToolTip(QStringLiteral("Klik hierop om het printen te starten"));
    auto *c4 = knop(this, "Command4", QStringLiteral("Historie inlezen"), QRect(16, 160, 196, 32));
    auto *c5 = knop(this, "Command5", QStringLiteral("Klaar / OK"), QRect(224, 160, 196, 32));
    m_wedvlucht = label(this, QString(), QRect(16, 200, 404, 22));
    m_wedvlucht->setObjectName(QStringLiteral("Wedvlucht"));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->setGeometry(QRect(16, 232, 404, 20));
    m_voortgang->setValue(0);
    connect(c1, &QPushButton::clicked, this, &Prestaties::Command1_Click);
    connect(c3, &QPushButton::clicked, this, &Prestaties::Command3_Click);
    connect(c4, &QPushButton::clicked, this, &Prestaties::Command4_Click);
    connect(c5, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_text4);
    setTabOrder(m_text4, m_text3);
    setTabOrder(m_text3, c1);
    posities_bewaren();
}

void Prestaties::wedvluchtTonen(const QString &tekst)
{
    m_wedvlucht->setText(tekst);
}

// An empty box passes, so the user can leave it unfilled. Otherwise the length must match exactly:
// 4 for the club box, 8 for the member box. "123" is refused as a club and "1234" accepted. The
// text is not trimmed, so blanks count as positions.
bool Prestaties::lengteGoed(QLineEdit *e)
{
    const int lengte = e == m_text1 ? 4 : 8;
    if (e->text().isEmpty() || e->text().size() == lengte)
        return true;
    if (e == m_text1)
        msgbox(QStringLiteral("NPO-verenigingsnummer moet 4 posities lang zijn"), MsgIcon::Exclamation,
               QStringLiteral("NPO-vereniginsnummer invoeren"));
    else
        msgbox(QStringLiteral("NPO-lidnummer moet precies 8 posities lang zijn"), MsgIcon::Exclamation,
               QStringLiteral("NPO-lidnummer invoeren"));
    e->setFocus();
    return false;
}

// The outcome of the check is not used here: the event goes on to the base class either way, and
// it is lengteGoed that puts the focus back in a refused box.
bool Prestaties::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (object == m_text1 || object == m_text2)) {
        // A message box takes the focus too: check only when the user moved on.
        if (auto *f = static_cast<QFocusEvent *>(event); f->reason() != Qt::PopupFocusReason
                                                         && f->reason() != Qt::ActiveWindowFocusReason)
            lengteGoed(static_cast<QLineEdit *>(object));
    }
    return QorDialog::eventFilter(object, event);
}

void Prestaties::Command1_Click()
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    prestaties::Race race;
    // The lambda lets vluchtsoort put a question to the user through an input dialog. An empty
    // answer from vluchtsoort ends the command without a message, before anything is read or
    // stored.
    race.vlucht = prestaties::vluchtsoort(g.wedvluchtcode, [this](const QString &v, const QString &t, QString &a) {
        return dialogs().input(this, v, t, a);
    });
    if (race.vlucht.isEmpty())
        return;
    race.wedvlucht = g.wedvluchtnaam;
    race.losdatum = g.losdatum.date();
    const RaceData &rd = racedata();
    race.niveauEC = rd.werk.textMatrix(rd.organisatierij(), werkkolom::NiveauEC);

    // The prize file under the name the results run gave it. Without it
    // nothing is taken in, and the log says only what was.
    const QString bestand = prijzenbestand(uitslagnamen::uitslagnaam(g.wedvluchtcode, g.wedvlucht), m_org);
    const Prijzenlezing lezing = prijzenbestandLezen(bestand);
    // A file that was found but gave a message is refused as well, so records from a doubtful
    // reading do not reach the store.
    if (!lezing.gevonden || !lezing.melding.isEmpty()) {
        msgbox(lezing.melding + QStringLiteral("\nDe prestaties van ") + race.wedvlucht
                   + QStringLiteral(" zijn niet ingelezen."),
               MsgIcon::Exclamation, QStringLiteral("Wedvluchtgegevens inlezen"));
        return;
    }
    // The storing call reports no progress, so the bar moves only after it returns and is emptied
    // at once. With 200 records the range is 0 to 225 and the bar goes to 200.
    m_voortgang->setRange(0, int(lezing.records.size()) + 25);
    m_voortgang->setValue(0);
    QString fout;
    const bool ok = prestaties::prestatiesMaken(m_org, lezing.records, race, &fout);
    m_voortgang->setValue(int(lezing.records.size()));
    m_voortgang->setValue(0);
    if (!opslagresultaat(ok, QStringLiteral("De prestaties van ") + race.wedvlucht, fout))
        return;
    // Logged only after the store has succeeded, so a failed save leaves no line in the log. If
    // the logging itself fails, the performances are already stored and only the closing message
    // is left out.
    if (!opslagresultaat(prestaties::geteldToevoegen(m_org, prestaties::geteldregel(race.wedvlucht, race.losdatum)),
                         QDir::toNativeSeparators(kampioen::prestatiesgeteldlog(m_org))))
        return;
    // The command says what it took in, and from where.
    const qsizetype n = lezing.records.size();
    // The last arg call fills %3 and %4 together. One record reads "1 duif uit", three read "3
    // duiven uit".
    msgbox(QStringLiteral("De prestaties van %1 zijn ingelezen: %2 %3 uit %4.")
               .arg(race.wedvlucht)
               .arg(n)
               .arg(n == 1 ? QStringLiteral("duif") : QStringLiteral("duiven"), QFileInfo(bestand).fileName()),
           MsgIcon::Information, QStringLiteral("Wedvluchtgegevens inlezen"));
}

void Prestaties::Command3_Click()
{
    const Globals &g = globals();
    bool geenLid = false;
    // The order is club, member, ring year, ring number. The flag keeps a missing member number
    // apart from the other invalid selections, so that case gets its own message and the focus
    // goes to the member box.
    const QString selectie =
        prestaties::selectie(m_text1->text(), m_text2->text(), m_text4->text(), m_text3->text(), &geenLid);
    if (geenLid) {
        msgbox(QStringLiteral("Er is geen NPO-lidnummer ingevoerd!!"), MsgIcon::Exclamation, kPrintTitel);
        m_text2->setFocus();
        return;
    }
    if (selectie.isEmpty()) {
        msgbox(QStringLiteral("Er is geen geldige selectie gemaakt!!"), MsgIcon::Exclamation, kPrintTitel);
        return;
    }
    // The values 3, 6 and 8 out of 10 mark stages of the work, not numbers of pigeons or pages.
    m_voortgang->setRange(0, 10);
    m_voortgang->setValue(3);
    const QString document = selectie + QStringLiteral("-prestaties.pdf");
    // The name goes on the clipboard, as the user is used to.
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(document);
    // Without a destination nothing has been built yet, so emptying the bar is enough. The
    // document name is already on the clipboard by then.
    if (!afdrukbestemming(this, document)) {
        m_voortgang->setValue(0);
        return;
    }
    printer().setFontBold(g.Bold);
    const Paginaopzet opzet = paginaopzet(g.fontnaam, g.Lettersize, 50, 5, QString(182, QLatin1Char('-')), true);
    m_voortgang->setValue(6);
    KeyedFile bestand;
    lijsten::Document doc;
    if (prestaties::openprestaties(bestand, m_org)) {
        m_voortgang->setValue(8);
        // The overview is divided into pages of at least 6 lines: a page that holds 4 is treated
        // as 6, one that holds 60 stays 60. If the store does not open, doc stays empty and takes
        // the same way out as a selection without performances.
        doc = prestaties::overzicht(bestand, selectie, qMax(6, int(opzet.perPagina)),
                                    [](const QString &lid) { return lijsten::lidnaam(lid); });
    }
    (void)bestand.close();   // only read
    m_voortgang->setRange(0, 100);
    if (doc.isEmpty()) {
        // The print job is dropped before the message appears, so that nothing is printed for an
        // empty overview.
        printer().killDoc();
        m_voortgang->setValue(0);
        msgbox(QStringLiteral("Er zijn geen prestaties voor \"%1\": er is niets afgedrukt.").arg(selectie),
               MsgIcon::Information, kPrintTitel);
        return;
    }
    paginasPrinten(doc, opzet);
    // The closing message names both files, once.
    uitkomst::Opdracht opdracht;
    QString fout;
    const QString pad = prestaties::overzichtbestand(selectie);
    QDir().mkpath(QFileInfo(pad).absolutePath());
    // Has to be asked before saving; afterwards the file would exist in either case and a new file
    // could not be told from a replaced one.
    const bool bestond = QFileInfo::exists(pad);
    const bool bewaard = saveFile(pad, lijsten::tekstvorm(doc), &fout);
    // Called whether or not the text file was saved, so the print job is closed in both cases.
    const bool gedrukt = lijstAfsluiten();
    if (opslagresultaat(bewaard, QDir::toNativeSeparators(pad), fout))
        uitkomst::geschreven(pad, bestond);
    m_voortgang->setValue(0);
    // The closing message appears only when both printing and saving succeeded; a failed save has
    // been passed to opslagresultaat above.
    if (gedrukt && bewaard)
        msgbox(opdracht.afsluiten(QStringLiteral("Het prestatie-overzicht is afgedrukt.")), MsgIcon::Information,
               kPrintTitel);
}

void Prestaties::Command4_Click()
{
    PrestatiesGeteld venster(m_org, this);
    venster.exec();
}

// Closing by accept or by reject both come through here. The flag lets the globals be cleared once
// only, so a second call cannot wipe codes that were set in the meantime.
void Prestaties::done(int result)
{
    if (!m_afgesloten) {
        m_afgesloten = true;
        Globals &g = globals();
        g.taakgesloten = -1;
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
    }
    QorDialog::done(result);
}

void registreerPrestaties()
{
    // The lambda runs when the task is opened, not at registration, so each opening gets a new
    // window with the organisation of that moment. The window lives on the stack and is gone when
    // the lambda returns.
    taakvenster::registreer(8, [](const Taakvoorbereiding &v, QWidget *parent) {
        Prestaties venster(racedata().organisatie(), parent);
        // The window keeps its own name as its title; the race it works on
        // is named inside it (title and race together were cut off by the
        // window manager in a window this narrow).
        Taakvoorbereiding eigen = v;
        // The caption must be read before the next statement empties it. The emptying is done on a
        // copy, because the preparation comes in as const.
        venster.wedvluchtTonen(eigen.caption);
        eigen.caption.clear();
        taakvenster::tonen(venster, eigen);
    });
}

} // namespace qor
