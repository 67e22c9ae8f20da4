/*
 * Hooks two callbacks into the shared koppelingen: one fetches the mail password from the desktop
 * keyring, the other asks the user for a secret in a dialog.
 */
#include "core/windows/mailwachtwoord.h"

#include "core/koppelingen.h"
#include "core/mailinstellingen.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/keyring.h"

namespace qor {

QString leesMailwachtwoord()
{
    return keyring::read(QString::fromUtf16(kMailwachtwoordSleutel));
}

void installeerMailwachtwoord()
{
    // The keyring is read when this source is called, not at installation.
    core::koppelingen().mailwachtwoordbron = [] { return leesMailwachtwoord(); };
    core::koppelingen().geheimvrager = [](const QString &wat) {
        // A cancelled box gives a null QString, which a caller sees as empty.
        QString geheim;
        if (!dialogs().secret(nullptr,
                              QStringLiteral("Voer ") + wat
                                  + QStringLiteral(" in.\n\nHet wordt niet bewaard: het programma onthoudt het tot het "
                                                   "wordt afgesloten."),
                              QStringLiteral("Wachtwoord invoeren"), geheim))
            return QString();
        return geheim;
    };
}

} // namespace qor
