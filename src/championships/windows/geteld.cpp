/*
 * Shows two race logs, each read once into a locked text box while its window is built. Both
 * constructors go through logvak(), which has the log made before it reads it. KampioenGeteld can
 * also print: it then reads the log from disk again instead of taking the text of the box, and its
 * closing button restarts the program.
 */
#include "championships/windows/geteld.h"

#include "championships/history.h"
#include "championships/store.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "core/windows/windowscaling.h"
#include "platform/fonts.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qor {

namespace {

// The log in a locked box with both scroll bars, in a fixed-pitch font that
// keeps its size when the window scales. A missing log is made first.
QPlainTextEdit *logvak(QWidget *venster, const QString &pad, const QStringList &kop, double punten)
{
    auto *t = new QPlainTextEdit(venster);
    t->setObjectName(QStringLiteral("Text1"));
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(kMonoFont);
    f.setPointSizeF(punten);
    t->setFont(f);
    keepFontSize(t);
    // A log that cannot be made or read leaves the box empty.
    (void)kampioen::logMaken(pad, kop);
    // Every log line brings its own line end, so a filled box closes with one empty line.
    QString tekst;
    for (const QString &item : kampioen::logLezen(pad))
        tekst += item + QLatin1Char('\n');
    t->setPlainText(tekst);
    return t;
}

} // namespace

KampioenGeteld::KampioenGeteld(const QString &org, QWidget *parent)
    : QorDialog(QStringLiteral("kampioen_geteld"), parent)
    , m_org(org.left(3))
{
    setObjectName(QStringLiteral("kampioen_geteld"));
    setWindowTitle(QStringLiteral("Reeds verwerkte wedvluchten t.b.v. kampioenschappen"));
    resize(658, 470);
    m_tekst = logvak(this, kampioen::geteldlog(m_org), kampioen::geteldKop(), 9.75);
    m_tekst->setGeometry(8, 8, 642, 410);
    connect(knop(this, "Command2", QStringLiteral("Historie printen"), {8, 426, 150, 36}), &QPushButton::clicked, this,
            &KampioenGeteld::Command2_Click);
    connect(knop(this, "Command1", QStringLiteral("Klaar /OK"), {500, 426, 150, 36}), &QPushButton::clicked, this,
            &KampioenGeteld::Command1_Click);
    posities_bewaren();
}

void KampioenGeteld::Command2_Click()
{
    const QString document = m_org + QStringLiteral("-Historie-kampioenschappen.pdf");
    // The name reaches the clipboard before the destination is asked for, so it replaces what was
    // there even when the print goes no further.
    QApplication::clipboard()->setText(document);
    printer().setDocumentName(document);
    if (!afdrukbestemming(this, document))
        return;
    bool gelukt = false;
    {
        const QString pad = kampioen::geteldlog(m_org);
        // Printing does not make a missing log: it falls back on the heading lines that logvak()
        // hands over for a new one.
        const QStringList regels = QFileInfo::exists(pad) ? kampioen::logLezen(pad) : kampioen::geteldKop();
        PagePrinter &p = printer();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(9.75);
        for (const QString &r : regels) {
            // Set again for each line, so that no line depends on where the one before it left the
            // print position.
            p.setCurrentX(1000);
            p.print(r);
        }
        gelukt = p.endDoc();
    }
    uitkomst::Opdracht opdracht;
    if (afdrukresultaat(gelukt, document))
        msgbox(opdracht.afsluiten(QStringLiteral("Printen van de historie is klaar.")));
}

// Ends through herstart() and not through close(), so a caller must store its own work before it
// opens this window, as Kampioen::Command9_Click() does.
void KampioenGeteld::Command1_Click()
{
    // The program starts afresh with what the run wrote.
    herstart();
}

PrestatiesGeteld::PrestatiesGeteld(const QString &org, QWidget *parent)
    : QorDialog(QStringLiteral("Prestaties_geteld"), parent)
{
    setObjectName(QStringLiteral("Prestaties_geteld"));
    setWindowTitle(QStringLiteral(" Wedvluchten waarvan de prestaties zijn ingelezen "));
    // setWindowFlags() replaces the whole set of flags and hides a window that is showing, so it
    // belongs here, before the first show.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(456, 518);
    // The organisation goes in whole here, not cut to three characters as in KampioenGeteld.
    m_tekst = logvak(this, kampioen::prestatiesgeteldlog(org), kampioen::prestatiesKop(), 12);
    m_tekst->setGeometry(8, 8, 440, 502);
    posities_bewaren();
}

} // namespace qor
