#include "championships/windows/kampioennieuw.h"

#include "championships/definitions.h"
#include "championships/store.h"
#include "core/windows/knop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace qor {

namespace {

const char *const kLabels[kampioen::Delen] = {
    "Nummer kampioenschap: ",
    "",
    "Naam van het kampioenschap: ",
    "Soort kampioenschap: ",
    "Max. aantal prijsduiven in onaangewezen kampioeschap: ",
    "Delen door / Uit de bovenste van de poulebrief: ",
    "Max. aantal prijsduiven in aangewezen kampioenschap: ",
    "Uit de bovenste van de poulebrief: ",
    "Deler aangewezen kampioenschap: ",
    "Hoeveel vluchten tellen mee voor dit kampioenschap: ",
    "Soort puntentelling score of punten: ",
    "Aantal deelnemers per koppel of ploegenkampioenschap: ",
    "Kampioenschapspunten wisselen: ",
};

// The choice list of an editor row. The editor offers the kinds 1-14 only;
// its lists of rows 4 to 8 and 10 take no typed text.
QString rijlijst(int rij)
{
    using namespace kampioen;
    QString lijst = keuzelijst(rij);
    switch (rij) {
    case Soort: {
        const int vijftien = int(lijst.indexOf(QStringLiteral("|#15;")));
        return lijst.left(vijftien).mid(1);
    }
    case Onaangewezen:
    case DeelOnaangewezen:
    case Aangewezen:
    case UitAangewezen:
    case DelerAangewezen:
    case Telling:
        return lijst.mid(1);
    case Vluchten:
    case Groep:
    case Wissel:
        return lijst;
    default:
        return {};
    }
}

// The same list as the editor's value column offers it: the entries' texts,
// typing allowed, so that the cell shows the text of its own row's code and
// a code may be typed too.
QString tekstlijst(int rij)
{
    const ChoiceList lijst = ChoiceList::parse(rijlijst(rij));
    if (lijst.isEmpty())
        return {};
    QString uit;
    for (const ChoiceEntry &e : lijst.entries)
        uit += QLatin1Char('|') + e.text;
    return uit;
}

// What the value column shows for the stored text `waarde` of row `rij`.
QString toon(int rij, const QString &waarde)
{
    const ChoiceList lijst = ChoiceList::parse(rijlijst(rij));
    return lijst.isEmpty() ? waarde : lijst.textOf(waarde);
}

// The code row `rij` stores for what was chosen or typed (an entry's text or
// its code; races counted also any number of races a season holds); empty
// when the row cannot hold it.
QString code(int rij, const QString &invoer)
{
    const QString t = invoer.trimmed();
    const ChoiceList lijst = ChoiceList::parse(rijlijst(rij));
    for (const ChoiceEntry &e : lijst.entries)
        if (e.text == t)
            return e.code;
    if (const int i = lijst.indexOfCode(t); i >= 0 && !t.isEmpty())
        return lijst.entries.at(i).code;
    double v = 0;
    if (rij == kampioen::Vluchten && gridNumber(t, &v) && v == std::floor(v) && v >= 1 && v <= kampioen::AantalVluchten)
        return QString::number(int(v));
    return {};
}

} // namespace

bool samengesteldVragen(Grid &vskamp, int rij, QWidget *parent)
{
    QString antwoord = vskamp.textMatrix(rij, kampioen::Delen);
    if (antwoord.isEmpty())
        antwoord = QStringLiteral("@");
    const QString vraag = QStringLiteral(
        "Voer de nummers in van de kampioenschappen welke meetellen voor dit kampioenschap!\n\n"
        "De nummers van de kampioenschappen scheiden met @\n\nBij voorbeeld @1@12@15");
    if (!dialogs().input(parent, vraag, QStringLiteral("[ Samenge(s)teld kampioenschap ]"), antwoord)
        || antwoord.isEmpty())
        return false;
    vskamp.setTextMatrix(rij, kampioen::Delen, antwoord);
    return true;
}

KampioenNieuw::KampioenNieuw(Grid &vskamp, int rij, QWidget *parent)
    : QorDialog(QStringLiteral("Kampioen_nieuw"), parent)
    , m_kamp(vskamp)
    , m_rij(rij)
{
    setObjectName(QStringLiteral("Kampioen_nieuw"));
    setWindowTitle(QStringLiteral(" [  Rekenregels kampioenschap  invoeren  ]"));
    resize(649, 348);
    auto *label = new QLabel(QStringLiteral("S.v.p. de onderstaande velden invullen."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(10, 8, 629, 20);

    m_grid.setCols(2);
    m_grid.setRows(kampioen::Delen);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(1);   // the labels
    m_grid.setEditable(true);
    // The labels and the longest value side by side in the grid's width,
    // every row in its height.
    m_grid.setColWidth(0, 4200);
    m_grid.setColWidth(1, 2800);
    for (int k = 0; k < kampioen::Delen; ++k)
        m_grid.setRowHeight(k, 255);
    m_grid.setColAlignment(0, int(Qt::AlignRight | Qt::AlignVCenter));
    m_grid.setColAlignment(1, int(Qt::AlignLeft | Qt::AlignVCenter));
    m_grid.setRowHidden(kampioen::Selectie, true);
    for (int k = 0; k < kampioen::Delen; ++k) {
        m_grid.setTextMatrix(k, 0, QString::fromLatin1(kLabels[k]));
        m_grid.setTextMatrix(k, 1, toon(k, vskamp.textMatrix(rij, k)));
    }
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("VSkampnew"));
    m_view->setGrid(&m_grid);
    m_view->setGeometry(10, 34, 629, 260);
    auto *ok = knop(this, "Command1", QStringLiteral("Klaar / OK"), {480, 302, 159, 36});
    posities_bewaren();

    // The list of a row is set before it is edited.
    connect(&m_grid, &Grid::currentChanged, this,
            [this](int row, int) { m_grid.setColComboList(1, tekstlijst(row)); });
    connect(m_view, &GridView::cellEdited, this, &KampioenNieuw::naBewerking);
    connect(m_view, &GridView::rowDoubleClicked, this, [this](int, int) { dubbelklik(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_grid.setCurrent(kampioen::Selectie, 1);
}

void KampioenNieuw::naBewerking(int row, int col)
{
    using namespace kampioen;
    if (col != 1 || row == Selectie)
        return;
    QString waarde = m_grid.textMatrix(row, 1);
    if (row != No && row != Naam) {
        const QString c = code(row, waarde);
        if (c.isEmpty()) {
            // What the row cannot hold is refused; the stored value stays.
            msgbox(QStringLiteral("\"%1\" kan bij \"%2\" niet worden ingevoerd. Kies een waarde uit de lijst.")
                       .arg(waarde.trimmed(), QString::fromLatin1(kLabels[row]).trimmed()),
                   MsgIcon::Exclamation, windowTitle().trimmed());
            m_grid.setTextMatrix(row, 1, toon(row, m_kamp.textMatrix(m_rij, row)));
            return;
        }
        waarde = c;
        m_grid.setTextMatrix(row, 1, toon(row, waarde));
    }
    m_kamp.setTextMatrix(m_rij, row, waarde);
    if (row == Soort && waarde == QLatin1String("14"))
        samengesteldVragen(m_kamp, m_rij, this);
}

void KampioenNieuw::dubbelklik()
{
    // The championship number (row 0) can be edited only after a double
    // click has lifted it out of the fixed row; the next one fixes it again.
    if (m_grid.fixedRows() == 1 && m_grid.row() == kampioen::Selectie)
        m_grid.setFixedRows(0);
    else if (m_grid.fixedRows() == 0 && m_grid.row() != kampioen::Selectie)
        m_grid.setFixedRows(1);
}

} // namespace qor
