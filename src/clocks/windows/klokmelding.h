#pragma once
// A message of a clock dialogue shown through the dialog service.

#include "clocks/link.h"
#include "clocks/megasys.h"
#include "clocks/racestore.h"
#include "core/windows/opslagmelding.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QProgressBar>
#include <QWidget>

#include <initializer_list>

namespace qor::clocks {

// What the Tauris and Megasys windows ask before the PC link: the option
// to choose on the clock's control unit, under this title.
inline const QString kPcVerbinding = QStringLiteral("Kies op het bedieningsapparaat de optie < 3=verb->PC >");
inline const QString kVerzenden = QStringLiteral("Koppeltabel verzenden");

inline MsgIcon meldingIcoon(Melding::Icoon i)
{
    switch (i) {
    case Melding::Icoon::Informatie:
        return MsgIcon::Information;
    case Melding::Icoon::Uitroep:
        return MsgIcon::Exclamation;
    case Melding::Icoon::Kritiek:
        return MsgIcon::Critical;
    case Melding::Icoon::Geen:
        break;
    }
    return MsgIcon::None;
}

inline void toonMelding(const Melding &m)
{
    msgbox(m.tekst, meldingIcoon(m.icoon), m.titel);
}

// Megasys clocks need the vendor's library, which this computer lacks: a
// command that would talk to one says so first, under `titel`, and asks
// nothing (no "< 3=verb->PC >" before a refusal). False then.
inline bool megasysBruikbaar(const QString &titel)
{
    if (Megasys::huidig().beschikbaar())
        return true;
    msgbox(QLatin1String(MegasysNietBeschikbaar), MsgIcon::Critical, titel);
    return false;
}

// A command of a clock window: its messages through the dialog service, one
// message for a command that fails (`Verbinding::eenMelding`).
inline void inVenster(Verbinding &v)
{
    v.melder = toonMelding;
    v.eenMelding = true;
}

// A dialogue with a clock in a window: as above, the progress bar `balk`
// following it from empty, and `afbreken` (set by Escape or the window's
// cancel) stopping it.
inline void inVenster(Verbinding &v, QProgressBar *balk, bool &afbreken)
{
    inVenster(v);
    v.voortgang = [balk](int waarde) { balk->setValue(waarde); };
    v.afbreken = [&afbreken] { return afbreken; };
    afbreken = false;
    balk->setValue(0);
}

// A window busy with a clock, or done: the controls of `uit` off while it
// lasts, and the wait cursor.
inline void bezigTonen(std::initializer_list<QList<QWidget *>> uit, bool aan)
{
    for (const QList<QWidget *> &deel : uit)
        for (QWidget *w : deel)
            w->setEnabled(!aan);
    if (aan)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// What a reader stored, told the user: why it stopped (a refused third
// clock under its own title, or a store's refusal), else the rings it
// passed over. For the readers whose outcome keeps `ok`, `fout`,
// `foutTitel` and `overgeslagenRingen`. True when the read stored.
template <class Uitkomst>
bool meldLeesuitkomst(const Uitkomst &uit)
{
    if (!uit.ok) {
        if (!uit.foutTitel.isEmpty())
            msgbox(uit.fout, MsgIcon::Critical, uit.foutTitel);
        else
            (void)opslagresultaat(false, QStringLiteral("De wedvlucht van de klok"), uit.fout);
        return false;
    }
    if (!uit.overgeslagenRingen.isEmpty())
        msgbox(overgeslagenDuiven(uit.overgeslagenRingen), MsgIcon::Exclamation, QLatin1String(OvergeslagenTitel));
    return true;
}

} // namespace qor::clocks
