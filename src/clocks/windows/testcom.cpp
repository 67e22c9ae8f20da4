/*
 * Tests the serial ports and searches them for a clock of a chosen system. The constructor builds
 * one radio button per system, and their order is the link to the search: zoeken() turns the
 * position of the checked button into a Poortsysteem. testen() and zoeken() each open their own
 * short-lived connection, run the search under a wait cursor and hand lines and status to toon().
 */
#include "clocks/windows/testcom.h"

#include "clocks/megasys.h"
#include "clocks/poorttest.h"
#include "core/windows/knop.h"
#include "clocks/windows/koppelvenster.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor::clocks {

void openTestcom(QWidget *parent)
{
    // The wait cursor covers only the building of the window; it must be gone before exec(), which
    // keeps running until the user closes the window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Testcom venster(parent);
    QApplication::restoreOverrideCursor();
    venster.exec();
}

Testcom::Testcom(QWidget *parent) : QorDialog(QStringLiteral("testcom"), parent)
{
    setWindowTitle(QStringLiteral("Communicatie poorten testen."));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto *frame = new QGroupBox(QStringLiteral(" [ Welk systeem zoeken? ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *keuze = new QVBoxLayout(frame);
    // The order must match the `systemen` table in zoeken(). "Tauris systeem" has index 3, becomes
    // Option4 and is searched as Poortsysteem::Tauris. A new system needs an entry at the same
    // place in both, and a higher loop count.
    const char *namen[] = {"Atis systeem",   "Bricon systeem",  "Mega systeem",  "Tauris systeem",
                           "Tipes systeem",  "Victory systeem", "Unikon systeem"};
    for (int i = 0; i < 7; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(namen[i]), frame);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        keuze->addWidget(o);
        m_systemen << o;
    }
    // Buttons with the same parent exclude each other, so with one checked from the start there is
    // a choice from then on.
    m_systemen.first()->setChecked(true);

    m_testen = knop(this, "Command1", QStringLiteral("Comm. poorten testen"));
    m_zoeken = knop(this, "Command2", QStringLiteral("Zoek aangesloten EC-systeem"));
    m_klaar = knop(this, "Command3", QStringLiteral("Klaar / OK"));
    m_lijst = new QListWidget(this);
    m_lijst->setObjectName(QStringLiteral("List1"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));

    auto *links = new QVBoxLayout;
    links->addWidget(frame);
    links->addWidget(m_testen);
    links->addWidget(m_zoeken);
    links->addWidget(m_klaar);
    links->addStretch(1);
    auto *boven = new QHBoxLayout;
    boven->addLayout(links);
    boven->addWidget(m_lijst, 1);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(boven, 1);
    hoofd->addWidget(m_status);
    resize(560, 360);

    connect(m_testen, &QPushButton::clicked, this, &Testcom::testen);
    connect(m_zoeken, &QPushButton::clicked, this, &Testcom::zoeken);
    connect(m_klaar, &QPushButton::clicked, this, &Testcom::accept);
    posities_bewaren();
}

void Testcom::toon(const QStringList &regels, const QString &status)
{
    // addItems() appends, so the callers clear the list before they start.
    m_lijst->addItems(regels);
    m_status->setText(status);
}

void Testcom::testen()
{
    m_lijst->clear();
    m_status->clear();
    // The port must outlive the connection that uses it, hence this order of declaration.
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList regels = beschikbarePoorten(v);
    QApplication::restoreOverrideCursor();
    // The last line doubles as the status text. last() may not be called on an empty list, which
    // gives an empty status instead.
    toon(regels, regels.isEmpty() ? QString() : regels.last());
}

void Testcom::zoeken()
{
    m_lijst->clear();
    // Asked after the list was cleared: on Cancel the old results are gone and no port is opened.
    if (msgbox(QStringLiteral("Sluit het EC-steem aan op de computer en kies de optie PC-verbinding"), MsgIcon::None,
               QStringLiteral(" EC-syteem aansluiten "), MsgButtons::OkCancel)
        != MsgResult::Ok)
        return;
    // Indexed by radio button position, in the same order as `namen` in the constructor.
    static const Poortsysteem systemen[] = {Poortsysteem::Atis,   Poortsysteem::Bricon, Poortsysteem::Mega,
                                            Poortsysteem::Tauris, Poortsysteem::Tipes,  Poortsysteem::Victory,
                                            Poortsysteem::Unikon};
    Poortsysteem systeem = Poortsysteem::Atis;
    for (int i = 0; i < m_systemen.size(); ++i)
        if (m_systemen[i]->isChecked())
            systeem = systemen[i];
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The Megasys object goes along for whichever system was chosen; `systeem` decides what is
    // searched for.
    const Poortzoek z = zoekSysteem(v, Megasys::huidig(), systeem);
    QApplication::restoreOverrideCursor();
    toon(z.regels, z.status);
}

} // namespace qor::clocks
