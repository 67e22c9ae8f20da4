#include "members/windows/lidinvoer.h"

#include "core/shared.h"
#include "members/lidinvoer.h"
#include "members/windows/meldingen.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridkeys.h"
#include "platform/windows/gridview.h"
#include "platform/windows/invoerview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::members {

Lidinvoer::Lidinvoer(Grid &leden, QWidget *parent)
    : QorDialog(QStringLiteral("lidinvoer"), parent)
    , m_leden(leden)
{
    setWindowTitle(QStringLiteral("Gegevevens leden invoeren"));
    m_invoer.setObjectName(QStringLiteral("VSFlexlidinvoer"));
    lidinvoerOpmaken(m_invoer, shared().lid);

    // Enter goes on to the next field, as the member is typed top to bottom.
    m_view = new InvoerView(this);
    m_view->setObjectName(QStringLiteral("VSFlexlidinvoer"));
    m_view->setGrid(&m_invoer);
    m_view->setWeigeringTerugzetten(true);
    // Each row is a field of the member store: its value takes no more
    // than the field keeps.
    m_view->setCellengtes([](int r, int c) { return c == 1 ? shared().lid.fieldWidth(r) : 0; });
    toetsenKoppelen(m_view, {{Qt::Key_F11, [this] { vorige(); }},
                             {Qt::Key_F12, [this] { volgende(); }},
                             {Qt::Key_End, [this] { accept(); }}});
    // The values take the room the field names leave.
    m_view->horizontalHeader()->setStretchLastSection(true);

    auto *vorigeKnop = new QPushButton(QStringLiteral("<< F11"), this);
    vorigeKnop->setObjectName(QStringLiteral("Command1"));
    auto *volgendeKnop = new QPushButton(QStringLiteral("F12 >>"), this);
    volgendeKnop->setObjectName(QStringLiteral("Command2"));
    auto *klaar = new QPushButton(QStringLiteral("Klaar / OK"), this);
    klaar->setObjectName(QStringLiteral("Command3"));
    for (QPushButton *b : {vorigeKnop, volgendeKnop, klaar})
        b->setAutoDefault(false);

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(vorigeKnop);
    knoppen->addWidget(volgendeKnop);
    knoppen->addStretch(1);
    knoppen->addWidget(klaar);
    auto *vak = new QVBoxLayout(this);
    vak->addWidget(m_view, 1);
    vak->addLayout(knoppen);

    connect(vorigeKnop, &QPushButton::clicked, this, &Lidinvoer::vorige);
    connect(volgendeKnop, &QPushButton::clicked, this, &Lidinvoer::volgende);
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_view, &GridView::cellEdited, this, &Lidinvoer::naCelBewerking);

    laden();
    m_invoer.setCurrent(NPOlidnr, 1);
    // Each confirmed value is stored at once; a step, "Klaar / OK" or End
    // store what is left, and Escape and the close box ask before they drop
    // what was typed and not stored.
}

void Lidinvoer::laden()
{
    lidinvoerLaden(m_invoer, m_leden, m_leden.row());
    m_oudlidnummer = m_invoer.textMatrix(NPOlidnr, 1);
}

void Lidinvoer::naCelBewerking(int r, int c)
{
    if (c != 1)
        return;
    // A refused number goes from the screen at once (the form shows what it
    // held), and what was typed waits in the cell's editor for correction.
    if (r == NPOlidnr) {
        const QString getypt = m_invoer.textMatrix(r, c).trimmed();
        if (!geldigLidnummer(getypt)) {
            meldLengteFout();
            m_view->terugInBewerking(r, c);
            return;
        }
        if (nummerVanAnder(getypt)) {
            meldNummerBezet(getypt);
            m_view->terugInBewerking(r, c);
            return;
        }
    }
    if (r == GPSNoord || r == GPSOost) {
        const QString getypt = m_invoer.textMatrix(r, c).trimmed();
        if (!geldigeLidcoordinaat(getypt, r)) {
            meldGeenCoordinaat(r, getypt, windowTitle());
            m_view->terugInBewerking(r, c);
            return;
        }
        // A decimal comma becomes a point, as in the member table.
        m_invoer.setTextMatrix(r, c, QString(getypt).replace(QLatin1Char(','), QLatin1Char('.')));
    }
    if (r == GebDatum) {
        const QString t = m_invoer.textMatrix(r, c).trimmed();
        const QString opgeslagen = m_leden.textMatrix(m_leden.row(), GebDatum);
        if (!t.isEmpty() && t != opgeslagen.trimmed() && !values::parseDate(t).isValid()) {
            msgbox(QStringLiteral("Geb-datum: ") + t + QStringLiteral(" is geen geldige datum."),
                   MsgIcon::Exclamation, QStringLiteral("Gegevevens leden invoeren"));
            m_invoer.setTextMatrix(r, c, opgeslagen);
            return;
        }
    }
    if (m_invoer.cellChecked(r, c) == CellCheck::None)
        m_invoer.setTextMatrix(r, c, m_invoer.textMatrix(r, c).toUpper());
    werkGewijzigd();
    // A value confirmed is stored at once, as in the member table: a stop
    // after it loses nothing. A refused save leaves the work marked unsaved,
    // so that Escape still asks about it.
    (void)opslaan();
}

bool Lidinvoer::nummerVanAnder(const QString &nummer) const
{
    return nummer != m_oudlidnummer.trimmed()
           && !lidnummerInGebruik(shared().lid, nummer, m_invoer.textMatrix(Pkey, 1).trimmed()).isEmpty();
}

bool Lidinvoer::opslaan()
{
    m_nummerBezet = false;
    if (!heeftOnbewaardWerk())
        return true;
    const QString getypt = m_invoer.textMatrix(NPOlidnr, 1);
    const LidVragen vragen{vraagHokringen};
    const OpslaanUitkomst uit = members::opslaan(m_invoer, m_leden, m_leden.row(), shared().lid, shared().hok,
                                                 m_oudlidnummer, vragen);
    if (uit.nummerBezet) {
        // Nothing of the member was stored: the form stays on him, the
        // number in hand for correction.
        m_nummerBezet = true;
        meldNummerBezet(getypt);
        m_invoer.setCurrent(NPOlidnr, 1);
        m_view->setFocus();
        m_view->editSoon(NPOlidnr, 1);
        return false;
    }
    if (!opslagresultaat(uit.fout.isEmpty(), QStringLiteral("Het lid ") + getypt.trimmed(), uit.fout))
        return false;
    // A save that took only part of the fields says which it did not take.
    if (!uit.nietOpgeslagen.isEmpty()) {
        msgbox(QStringLiteral("Het lid is opgeslagen, behalve:\n") + uit.nietOpgeslagen.join(QLatin1Char('\n')),
               MsgIcon::Exclamation, QStringLiteral("Gegevevens leden invoeren"));
        lidinvoerLaden(m_invoer, m_leden, m_leden.row());
    }
    // Later saves of this member compare with what is stored now: the loft
    // rings are offered to move once, not at every field.
    m_oudlidnummer = m_invoer.textMatrix(NPOlidnr, 1);
    werkBewaard();
    return true;
}

void Lidinvoer::stap(int naar)
{
    // A member the store refused stays on screen as typed.
    if (!opslaan())
        return;
    const int eerste = m_leden.fixedRows();
    const int laatste = m_leden.rows() - 1;
    if (laatste < eerste)
        return;
    if (naar < eerste)
        naar = laatste;
    else if (naar > laatste)
        naar = eerste;
    m_leden.setCurrent(naar, m_leden.col());
    laden();
    m_view->setFocus();
}

void Lidinvoer::vorige()
{
    stap(m_leden.row() - 1);
}

void Lidinvoer::volgende()
{
    stap(m_leden.row() + 1);
}

void Lidinvoer::done(int r)
{
    if (!m_gesloten) {
        // A number another member has keeps the window open for correction;
        // any other refusal was named and the window closes as asked.
        if (!opslaan() && m_nummerBezet)
            return;
        m_gesloten = true;
    }
    QorDialog::done(r);
}

} // namespace qor::members
