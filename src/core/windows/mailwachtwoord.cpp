#include "core/windows/mailwachtwoord.h"

#include "core/mailinstellingen.h"
#include "platform/windows/keyring.h"

namespace qor {

QString leesMailwachtwoord()
{
    return keyring::read(QStringLiteral("mail-paswoord"));
}

void installeerMailwachtwoord()
{
    setMailwachtwoordbron([] { return leesMailwachtwoord(); });
}

} // namespace qor
