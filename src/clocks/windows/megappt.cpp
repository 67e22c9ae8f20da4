/*
 * Lets the user set the port for Megasys printing and switch that printing on or off. The typed
 * port goes straight into the globals, where aanUit takes it when the box is ticked; done then
 * keeps it or puts the earlier one back, and the destructor writes a changed port to the settings
 * file. openMegappt holds the one window in a static pointer and, after "Klaar / OK" with printing
 * on, leaves it hidden for the next opening instead of deleting it.
 */
#include "clocks/windows/megappt.h"

#include "clocks/megasys.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::clocks {

namespace {
// Clamps before narrowing, so a number too large for 16 bits ends at 32767 instead of wrapping to
// another port.
qint16 poortwaarde(const QString &t)
{
    return qint16(std::clamp<qint64>(values::ValInt(t), -32768, 32767));
}

// The port box of the Megasys windows, in its frame.
QGroupBox *poortframe(QWidget *ouder, QLineEdit *&box, qint16 waarde, const QString &titel, const char *naam)
{
    auto *frame = new QGroupBox(titel, ouder);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *rij = new QHBoxLayout(frame);
    rij->addWidget(new QLabel(QStringLiteral("Nummer communicatie-poort: "), frame));
    // The box is handed back through the reference parameter; the frame is its parent and deletes
    // it.
    box = new QLineEdit(QString::number(waarde), frame);
    box->setObjectName(QLatin1String(naam));
    box->setMaximumWidth(60);
    rij->addWidget(box);
    return frame;
}
} // namespace

void openMegappt(QWidget *parent)
{
    // The QPointer turns null by itself when the window is deleted, here or along with its parent,
    // so the next opening builds a new one. A window still loaded is reused and keeps its first
    // parent.
    static QPointer<Megappt> venster;
    if (!venster)
        venster = new Megappt(parent);
    const int r = venster->exec();
    // "Klaar / OK" with printing on only hides the window; it keeps printing.
    if (!(r == QDialog::Accepted && venster->printenAan()))
        delete venster.data();
}

Megappt::Megappt(QWidget *parent) : QorDialog(QStringLiteral("Megappt"), parent)
{
    setWindowTitle(QStringLiteral("Mega printen via compoort instellen."));
    QGroupBox *frame = poortframe(this, m_poort, globals().megapptpoort,
                                  QStringLiteral(" [ communicatie-poort instellen ] "), "Text1");
    // Set before the signals are connected, so filling the box neither writes to the globals nor
    // marks the work as changed.
    m_poort->setText(QLatin1Char(' ') + QString::number(globals().megapptpoort));
    m_printen = new QCheckBox(QStringLiteral("Printen via comm poort inschakelen"), this);
    m_printen->setObjectName(QStringLiteral("Check1"));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar / OK"));
    auto *annuleer = knop(this, "Command1", QStringLiteral("Annuleren"));
    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(klaar);
    knoppen->addWidget(annuleer);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(frame);
    hoofd->addWidget(m_printen);
    hoofd->addLayout(knoppen);
    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &t) { globals().megapptpoort = poortwaarde(t); });
    // A port typed is kept by "Klaar / OK"; "Annuleren" drops it, and
    // Escape and the close box ask first.
    connect(m_poort, &QLineEdit::textEdited, this, [this] { werkGewijzigd(); });
    // Uses clicked and not toggled: when aanUit clears the box after a failed start, setChecked
    // emits no clicked, so the slot does not run a second time.
    connect(m_printen, &QCheckBox::clicked, this, &Megappt::aanUit);
    connect(klaar, &QPushButton::clicked, this, &Megappt::accept);
    connect(annuleer, &QPushButton::clicked, this, [this] { werkVerwerpen(); });
    // Two marks are kept because the window can be opened more than once in its life: one is the
    // port in the file, the other the port to go back to on cancel.
    m_poortInBestand = m_poortGenomen = globals().megapptpoort;
    posities_bewaren();
}

Megappt::~Megappt()
{
    // Written only when the port changed.
    if (globals().megapptpoort == m_poortInBestand)
        return;
    (void)opslagresultaat(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Mega-PPTpoort"),
                                     QString::number(globals().megapptpoort)),
                          QStringLiteral("De instelling Mega-PPTpoort"));
}

// Both accept and reject end here. Say the file holds 3: typing 5 and cancelling puts 3 back, and
// the destructor has nothing to write. If 5 was kept at an earlier opening, cancelling a later 7
// goes back to 5, and the destructor writes 5.
void Megappt::done(int r)
{
    if (r == QDialog::Accepted) {
        m_poortGenomen = globals().megapptpoort;
        werkBewaard();
    } else {
        globals().megapptpoort = m_poortGenomen;   // what was typed is dropped
    }
    QorDialog::done(r);
}

bool Megappt::printenAan() const
{
    return m_printen->isChecked();
}

// Called after the box has already changed, so `aan` is its new state. Switching off closes the
// connection first and then the printing.
void Megappt::aanUit(bool aan)
{
    Megasys &mega = Megasys::huidig();
    if (!aan) {
        mega.closeMegaConnection();
        mega.closeMegaPPT();
        return;
    }
    const QString nummer = QLatin1Char(' ') + QString::number(globals().megapptpoort);
    QString fout;
    // Each step is tried only when the one before it succeeded, and the first that fails sets the
    // text. An empty text at the end therefore means that printing runs.
    if (!mega.beschikbaar())
        fout = QLatin1String(MegasysNietBeschikbaar);
    else if (!mega.openMegaConnection(nummer))
        fout = QStringLiteral("com poort nr: ") + nummer + QStringLiteral(" kan niet worden geopend");
    else if (!mega.openMegaPPT(0))
        fout = QStringLiteral("Openen (PPT) printen via compoort is mislukt!!");
    if (fout.isEmpty())
        return;
    // Printing did not start: the box must not say it did.
    m_printen->setChecked(false);
    msgbox(fout, MsgIcon::Critical, windowTitle());
}

} // namespace qor::clocks
