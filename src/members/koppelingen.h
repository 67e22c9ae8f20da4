#pragma once
// The hooks of the members layer: windows the member, club and loft-ring
// windows open but other subsystems own, the release sites and distances the
// race set-up supplies, and where the Zezaridov access key comes from. The
// program wires them at start-up; a button whose window is not wired stays
// disabled, and an empty hook means the part is not there.

#include "members/afstanden.h"
#include "members/zezaridov.h"

#include <QString>

#include <functional>

class QWidget;

namespace qor::members {

// What the loft-ring file exchange did.
struct Hokringuitwisseling {
    bool herstart = false;    // "Klaar / stoppen": the program restarts at once
    bool gewijzigd = false;   // an import or a clean-up changed the loft-ring store
};

struct Koppelingen {
    // Windows of the member and club windows, each shown modally and
    // returning when it closes.
    std::function<void(QWidget *)> ledenprint;       // "Afdrukken / E-mail"
    std::function<void(QWidget *)> geodist;          // "Afstanden/snelheid"
    std::function<void(QWidget *)> leeftijdsopbouw;  // "Leeftijdsopbouw"
    std::function<void(QWidget *)> kaart;            // "Kaart tonen"
    std::function<void(QWidget *)> contributie;      // "Contributie etc."
    // The member mail window `ledenmail` of the print desk, with the member
    // group chosen there (-1 none).
    std::function<void(QWidget *, int groep)> ledenmail;
    // The backup window `archief` with an archive and a file mask (members,
    // clubs).
    std::function<void(QWidget *, const QString &zip, const QString &masker)> archief;
    // The chosen release sites and the distance to a member's loft.
    AfstandenKoppeling afstanden;
    // "Im/Exporteren/Opschonen" of the loft-ring register opens the loft-ring
    // file exchange (exchange layer).
    std::function<Hokringuitwisseling(QWidget *parent)> hokringenKopieeren;
    // The backup window offered when the loft-ring register closes after an
    // edit: archive file and file mask of what goes into it.
    std::function<void(QWidget *parent, const QString &archief, const QString &masker)> hokringBackup;
    // Where the Zezaridov access key comes from (without one, or when it has
    // none, the key is the standard one).
    zezaridov::SleutelBron zezaridovSleutel;
};
Koppelingen &koppelingen();

} // namespace qor::members
