/*
 * Builds the shared controls of a clock read-out window and runs a read on them. A make's window
 * calls poortvak and startknoppen first and then lays them out, with vluchtIndeling or with
 * geometry of its own. Its start() can pass the steps of the dialogue to verbinden, which holds
 * the window busy, reports a failure and frees the window again. While busy, cancelling just
 * raises m_afbreken, which the connection is given to watch. Races read go through vluchtenGelezen
 * into the list, and a row chosen there reaches the make through kiezen. A stored read ends in
 * gelezen, a stopped one in afgebrokenTonen.
 */
#include "clocks/windows/leesvenster.h"

#include "basketing/participants.h"
#include "basketing/poolsheet.h"
#include "basketing/tasktables.h"
#include "basketing/windows/klokinlezen.h"
#include "clocks/link.h"
#include "clocks/racestore.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "core/windows/opslagmelding.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::clocks {

// The bar starts with a range of 750 steps; a make that counts otherwise sets its own range
// afterwards, as the Megasys window does with 100.
Leesvenster::Leesvenster(const QString &naam, int taak, QWidget *parent) : QorDialog(naam, parent), m_taak(taak)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 750);
    m_voortgang->setValue(0);
}

// The view is a child widget and is deleted by the QWidget base after the members, so it outlives
// m_vluchten. It must let go of the grid here or it would point at freed memory. The text box is
// still alive at this point for the same reason.
Leesvenster::~Leesvenster()
{
    if (m_view)
        m_view->setGrid(nullptr);
    // The race number typed is there again at the next opening.
    if (m_vluchtnr)
        *m_vluchtnr = int(values::ValInt(m_vlucht->text()));
}

// Needs a status line, so vluchtIndeling or keuzeregel must have run before this is called.
void Leesvenster::setStatus(const QString &tekst)
{
    m_status->setText(tekst);
}

// Does nothing in a window without a race number box, so the opener need not know which make it
// has.
void Leesvenster::setVluchtnummer(const QString &tekst)
{
    if (m_vlucht)
        m_vlucht->setText(tekst.trimmed());
}

// A busy window stays open: the flag asks the dialogue to stop, and closing takes a second Escape
// once the read has ended.
void Leesvenster::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    annuleren();
}

void Leesvenster::annuleren()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    // Closing goes to the base class's reject, not to this class's own, which would call annuleren
    // again without end.
    inlezenAfgebroken(m_taak);
    QorDialog::reject();
}

void Leesvenster::kiezen(int) {}

QGroupBox *Leesvenster::poortvak(qint16 &poort, const char *naam, const QString &labeltekst, QLabel **label,
                                 int labelbreedte, int vakbreedte)
{
    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *l = new QLabel(labeltekst, frame);
    if (label)
        *label = l;
    m_poort = new QLineEdit(QString::number(poort), frame);
    m_poort->setObjectName(QLatin1String(naam));
    // The port number follows each change of the text, so the variable behind `poort` must outlive
    // the window. The clamp comes before the narrowing cast: 70000 becomes 32767, where a bare
    // cast would wrap it to 4464.
    connect(m_poort, &QLineEdit::textChanged, this, [&poort](const QString &tekst) {
        poort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    // The box starts 4 pixels after the label: with a label 150 wide, the label runs from 10 to
    // 160 and the box begins at 164.
    if (labelbreedte > 0) {
        l->setGeometry(10, 24, labelbreedte, 22);
        m_poort->setGeometry(14 + labelbreedte, 24, vakbreedte, 22);
    }
    return frame;
}

void Leesvenster::startknoppen(const char *startnaam, const char *annuleer, const QRect &plekStart,
                               const QRect &plekAnnuleren)
{
    m_start = knop(this, startnaam, QStringLiteral("Start inlezen klok"), plekStart);
    m_annuleren = knop(this, annuleer, QStringLiteral("Annuleren"), plekAnnuleren);
    connect(m_start, &QPushButton::clicked, this, [this] { this->start(); });
    connect(m_annuleren, &QPushButton::clicked, this, [this] { annuleren(); });
}

// Places m_poort, m_start and m_annuleren in layouts, so poortvak and startknoppen must have run
// first.
QLabel *Leesvenster::vluchtIndeling(QGroupBox *frame, QLabel *poortlabel, int &vluchtnr)
{
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    auto *rij = new QHBoxLayout(frame);
    rij->addWidget(poortlabel);
    m_poort->setMaximumWidth(60);
    rij->addWidget(m_poort);

    auto *vluchtrij = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Vluchtnummer: "), this);
    m_vlucht = new QLineEdit(QString::number(vluchtnr), this);
    m_vlucht->setObjectName(QStringLiteral("Text1"));
    m_vlucht->setMaximumWidth(60);
    // The address is kept for the destructor, which writes the number back; the caller's variable
    // must therefore live longer than the window.
    m_vluchtnr = &vluchtnr;
    m_ookUit << m_vlucht;
    vluchtrij->addWidget(label);
    vluchtrij->addWidget(m_vlucht);
    vluchtrij->addStretch(1);

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(m_start);
    knoppen->addWidget(m_annuleren);

    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(frame);
    hoofd->addLayout(vluchtrij);
    hoofd->addLayout(knoppen);
    hoofd->addWidget(m_voortgang);
    hoofd->addWidget(m_status);
    return label;
}

// Row 0 of the grid is the fixed heading, so races start at grid row 1. The grid belongs to this
// window and the view merely shows it.
void Leesvenster::vluchtenlijst(const std::array<Kolom, 3> &kolommen, const QRect &plek)
{
    m_vluchten = std::make_unique<Grid>();
    Grid &v = *m_vluchten;
    v.setCols(3);
    v.setRows(6);
    v.setFixedRows(1);
    v.setEditable(false);
    const int uitlijning[] = {int(Qt::AlignRight | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
                              int(Qt::AlignCenter)};
    for (int c = 0; c < 3; ++c) {
        v.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        v.setColWidth(c, kolommen[c].breedte);
        v.setColAlignment(c, uitlijning[c]);
    }
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("Flexvluchten"));
    m_view->setGrid(&v);
    m_view->setRowSelection(true);
    m_view->setGeometry(plek);
    // The list shows whole rows: a row cut at the bottom edge would read as
    // the last race where more follow.
    m_view->ensurePolished();
    const QHeaderView *kop = m_view->horizontalHeader();
    const int kopHoogte = kop->minimumHeight() > 0 ? kop->minimumHeight() : kop->sizeHint().height();
    const int rand = 2 * m_view->frameWidth() + kopHoogte;
    // Rounds the height down to whole rows. With 26 for frame and heading, rows of 30 and a height
    // of 200, 174 / 30 gives 5 rows and the list becomes 176 high. The test keeps a row height of
    // zero out of the division and leaves a list too low for one row as it is.
    if (const int rij = m_view->rowHeight(0); rij > 0 && plek.height() > rand + rij)
        m_view->resize(plek.width(), rand + (plek.height() - rand) / rij * rij);
    m_ookUit << m_view;
    // A click on a race, or Enter on it, chooses it.
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { kiezen(m_view->gridModel()->toGridRow(i.row())); });
    // A double click can give both signals, so kiezen may be called more than once for the same
    // race.
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex &i) { kiezen(m_view->gridModel()->toGridRow(i.row())); });
}

void Leesvenster::vluchtenTonen(const QList<std::array<QString, 3>> &vluchten)
{
    Grid &v = *m_vluchten;
    // Going back to the heading alone first drops the races of an earlier read, so a shorter list
    // leaves no old text below it. Then 3 races give 6 rows and 8 races give 9. Race i stands in
    // grid row i + 1, and the blank rows that fill up a short list can be clicked too.
    v.setRows(1);
    v.setRows(std::max<int>(6, int(vluchten.size()) + 1));
    for (int i = 0; i < vluchten.size(); ++i)
        for (int c = 0; c < 3; ++c)
            v.setTextMatrix(i + 1, c, vluchten[i][c]);
}

// The line doubles as the window's status line. Its colour is remembered so that afgebrokenTonen
// can bring it back after vluchtenGelezen has turned it yellow.
QLabel *Leesvenster::keuzeregel(const QString &achtergrond, const QRect &plek)
{
    auto *regel = new QLabel(QStringLiteral("Klik op Start inlezen klok! --> Hieronder!!"), this);
    regel->setObjectName(QStringLiteral("Label1"));
    regel->setAlignment(Qt::AlignCenter);
    regel->setAutoFillBackground(true);
    regel->setStyleSheet(QStringLiteral("background-color: ") + achtergrond + QLatin1Char(';'));
    regel->setGeometry(plek);
    m_status = regel;
    m_statuskleur = achtergrond;
    return regel;
}

// The list is refilled before the test for empty, so a clock without races also clears what an
// earlier read left there.
bool Leesvenster::vluchtenGelezen(const QList<std::array<QString, 3>> &vluchten)
{
    vluchtenTonen(vluchten);
    if (vluchten.isEmpty()) {
        afgebrokenTonen(QStringLiteral("De klok gaf geen wedvluchten; er is niets ingelezen."));
        return false;
    }
    globals().klokingelezen = 99;
    QApplication::beep();
    m_status->setText(QStringLiteral("Klik met de muis op de gewenste wedvlucht!!"));
    m_status->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    m_view->setFocus();
    // Making the first race current emits neither clicked nor activated, so nothing is chosen
    // until the user does it.
    m_view->setCurrentIndex(m_view->gridModel()->index(0, 0));
    return true;
}

// The flag decides whether "Annuleren" stops the read or closes the window. That button is left
// out of the list of controls given here, so it can still be used during a read.
void Leesvenster::bezig(bool aan)
{
    m_bezig = aan;
    bezigTonen({{m_start, m_poort}, m_ookUit}, aan);
}

// The port is declared before the connection that uses it and so is destroyed after it.
bool Leesvenster::verbinden(const std::function<bool(Verbinding &)> &stappen, const QString &afgebroken)
{
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    inVenster(v, m_voortgang, m_afbreken);
    bezig(true);
    const bool gelukt = stappen(v);
    v.sluiten();
    const QString wat = afgebroken.isEmpty() ? kAfgebroken : afgebroken;
    // The user's own cancel needs no message.
    (void)v.opdrachtKlaar(gelukt, {m_afbreken ? QString() : wat, windowTitle(), Melding::Icoon::Kritiek});
    // The controls must be released before afgebrokenTonen, since a disabled start button cannot
    // take the focus.
    bezig(false);
    m_voortgang->setValue(0);
    if (!gelukt)
        afgebrokenTonen(wat);
    return gelukt;
}

void Leesvenster::afgebrokenTonen(const QString &tekst)
{
    m_status->setText(tekst.isEmpty() ? kAfgebroken : tekst);
    if (!m_statuskleur.isEmpty())
        m_status->setStyleSheet(QStringLiteral("background-color: ") + m_statuskleur + QLatin1Char(';'));
    m_voortgang->setValue(0);
    if (m_start)
        m_start->setFocus();
}

// Gives the shared tables themselves, not a copy. A member who is not found leaves the current row
// where it was.
Inkorftabellen &Leesvenster::inkorftabellen(const QString &lidnr)
{
    Inkorftabellen &t = voorinput();
    const int r = lidrij(t.lid, lidnr);
    if (r >= 1)
        t.lid.setCurrent(r, t.lid.col());
    return t;
}

bool Leesvenster::poulestaatBijwerken(const QString &lidnr)
{
    QString fout;
    return opslagresultaat(poulebriefbijwerken(lidnr, &fout), QStringLiteral("De poulestaat"), fout);
}

void Leesvenster::klokkenTonen(Lichttabellen &t, const QString &lidnr)
{
    SharedObjects &s = shared();
    (void)klokkenvanlid({t.flexpoul, t.flexklok, t.flexduif, t.Flexhok}, s.klok, s.duif, s.hok, lidnr,
                        globals().Rekenaar > 0, true);
}

// The flag is set before accept ends the dialogue, so whoever opened the window can ask
// ingelezen() afterwards. Closing this way does not pass through annuleren, so the read is not
// reported as broken off.
void Leesvenster::gelezen()
{
    m_ingelezen = true;
    accept();
}

} // namespace qor::clocks
