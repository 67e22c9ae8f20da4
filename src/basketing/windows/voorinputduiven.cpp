// The basketing window's pigeon and ring tables: the focus and key handling
// of both tables and the pigeon buttons. What an edit does to the row and the
// store is duifinvoer's (basketing/pigeonentry.h); this file shows its
// questions and moves the focus as it says.

#include "basketing/windows/voorinput.h"

#include "basketing/basketingcycle.h"
#include "basketing/pigeonentry.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QRadioButton>

#include <utility>

namespace qor {

duifinvoer::Omgeving Voorinput::omgeving()
{
    duifinvoer::Omgeving o;
    o.gummibanden = racedata().gummibanden;
    o.ringtabelGetoond = m_tabel[Hok]->isVisible() && voorinput().Flexhok.rows() > 1;
    o.laatstering = &globals().laatstering;
    o.dekken = [this](int duiven) {
        // The sheet first, as every confirmed value of it is stored; the
        // pigeon then only has to fit the stored sheet.
        if (!poulestaatBewaren())
            return false;
        QString fout;
        if (poulestaatDekken(voorinput(), shared().vspoule, duiven, nullptr, &fout))
            return true;
        opslagresultaat(false, QStringLiteral("De duif"), fout);
        return false;
    };
    return o;
}

duifinvoer::Vragen Voorinput::vragen()
{
    duifinvoer::Vragen v;
    v.melding = [this](const QString &tekst, const QString &titel, bool kritiek) {
        dialogs().message(this, tekst, titel, kritiek ? MsgIcon::Critical : MsgIcon::None);
    };
    v.vraag = [this](const QString &tekst, const QString &titel) {
        // A question whose "Ja" would store or change anyway is answered
        // "Nee" by a stray Enter.
        return dialogs().message(this, tekst, titel, MsgIcon::Question, MsgButtons::YesNo, MsgDefault::No)
            == MsgResult::Yes;
    };
    return v;
}

void Voorinput::duifFocus()
{
    Globals &g = globals();
    Inkorftabellen &t = voorinput();
    Grid &fd = t.flexduif;
    fd.setColWidth(duifinvoer::Ring, 1000);
    if (fd.rows() <= 1)
        return;
    if (fd.row() < 1) {
        geefFocus(Ver);
        return;
    }
    if (t.flexpoul.rows() > 1 && duifinvoer::inleg(t) == 0) {
        dialogs().message(this, QStringLiteral("Er is nog geen inleg ingevoerd!"), QString(), MsgIcon::None);
        geefFocus(Poul);
        return;
    }
    fd.setEditable(true);
    kleur(Duif, true);
    fd.setColHidden(duifinvoer::Band2, racedata().gummibanden != duifinvoer::Series);
    // Pigeons read from a clock: a row for every pigeon still to be typed.
    if (t.flexpoul.rows() > 1 && g.klokingelezen == 99 && fd.rows() - 1 < duifinvoer::inleg(t)) {
        const int r = duifinvoer::nieuweRij(t, fd.rows());
        fd.setCurrent(r, duifinvoer::Band1);
    }
    g.klokingelezen = 0;
    m_tabgedrukt = false;
}

void Voorinput::duifCelGewijzigd(int row, int col)
{
    Grid &fd = voorinput().flexduif;
    if (m_duifcel || row < 1 || row >= fd.rows())
        return;
    m_duifcel = true;
    if (row != m_duifrij) {
        m_duifrij = row;
        // A row reached by the keyboard starts at its first band; a cell the
        // user clicked is the cell he means to type in.
        if (col != duifinvoer::Band1 && !m_tabel[Duif]->doorKlik()) {
            fd.setCurrent(row, duifinvoer::Band1);
            col = duifinvoer::Band1;
        }
    }
    // Reaching the basket column fills in the last basket and completes the row.
    if (col == duifinvoer::Mandnr && fd.editable()) {
        fd.setTextMatrix(row, duifinvoer::Mandnr, m_invoer.laatstemand);
        duifBewerkt(row, duifinvoer::Mandnr);
        // A completed row moved the cursor to the next row's first band.
        m_duifrij = fd.row();
    }
    m_duifcel = false;
}

void Voorinput::duifBewerkt(int row, int col)
{
    Inkorftabellen &t = voorinput();
    m_duivenBewerkt = true;
    uitkomstVolgen(row, duifinvoer::bewerkt(t, m_invoer, shared().duif, shared().hok, row, col, omgeving(), vragen()));
}

void Voorinput::uitkomstVolgen(int row, const duifinvoer::Uitkomst &u)
{
    if (u.ringkeuze > 0) {
        // The user chooses the ring in the ring table and confirms with Enter.
        m_ringkeuzeRij = row;
        m_tabel[Duif]->setEnabled(false);
        m_tabel[Hok]->scrollTo(m_tabel[Hok]->indexOf(u.ringkeuze, 0));
        geefFocus(Hok);
        return;
    }
    if (u.terugInBewerking)
        terugInBewerking(row, u.terugKolom, Duif);
    if (u.nieuweRij)
        QApplication::beep();
    if (u.alleenLezen)
        voorinput().flexduif.setEditable(false);
}

void Voorinput::duifDubbelklik(int col)
{
    Grid &fd = voorinput().flexduif;
    if (col <= 16)
        return;
    if (dialogs().message(this, QStringLiteral("Weet u zeker dat u deze kolom wilt verbergen?"),
                          QStringLiteral("Kolommen verbergen"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    const bool llModus = m_option1->isChecked() || m_option2->isChecked();
    if (!(col == duifinvoer::GetLL && llModus))
        fd.setColHidden(col, true);
    m_invoer.door = duifinvoer::laatsteInvoerkolom(voorinput());
}

void Voorinput::hokFocus()
{
    Inkorftabellen &t = voorinput();
    m_invoer.ringgetest = false;
    if (t.Flexhok.rows() <= 1 || t.flexduif.rows() <= 1) {
        geefFocus(Ver);
        return;
    }
    if (t.Flexhok.row() < 1)
        t.Flexhok.setCurrent(1, std::max(t.Flexhok.col(), 0));
    m_tabel[Hok]->scrollTo(m_tabel[Hok]->indexOf(t.Flexhok.row(), std::max(t.Flexhok.col(), 0)),
                           QAbstractItemView::PositionAtTop);
    kleur(Hok, true);
}

void Voorinput::hokEnter()
{
    Inkorftabellen &t = voorinput();
    const bool gekozen = std::exchange(m_ringkeuzeRij, -1) == t.flexduif.row();
    const int h = t.Flexhok.row();
    geefFocus(Duif);
    if (h < 1 || t.flexduif.rows() <= 1)
        return;
    const int r = duifinvoer::ringrij(t, t.flexduif.row(), gekozen, vragen());
    if (r < 1 || !t.flexduif.textMatrix(r, duifinvoer::ZuivTijd).trimmed().isEmpty())
        return;
    m_duivenBewerkt = true;
    uitkomstVolgen(r, duifinvoer::ringOvernemen(t, m_invoer, shared().duif, shared().hok, r, h, omgeving(), vragen()));
}

void Voorinput::duifToevoegen()
{
    Inkorftabellen &t = voorinput();
    const int r = duifinvoer::toevoegen(t, shared().duif, globals().stationmodus == -99, vragen());
    if (r < 0)
        return;
    geefFocus(Duif);
    t.flexduif.setEditable(true);
    t.flexduif.setCurrent(r, duifinvoer::Band1);
    kleur(Duif, true);
    m_tabgedrukt = true;
}

void Voorinput::duifVerwijderen()
{
    Inkorftabellen &t = voorinput();
    m_duivenBewerkt = true;
    duifinvoer::verwijderen(t, shared().duif, globals().stationmodus == -99, vragen());
    geefFocus(Duif);
    if (t.flexduif.rows() > 1) {
        t.flexduif.setCurrent(t.flexduif.rows() - 1, duifinvoer::Band1);
        m_tabel[Duif]->scrollTo(m_tabel[Duif]->indexOf(t.flexduif.rows() - 1, duifinvoer::Band1));
    }
}

} // namespace qor
