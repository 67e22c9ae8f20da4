#include "core/windows/mailwachtwoord.h"

#include "core/koppelingen.h"
#include "core/mailinstellingen.h"
#include "platform/windows/keyring.h"

namespace qor {

QString leesMailwachtwoord()
{
    return keyring::read(QStringLiteral("mail-paswoord"));
}

void installeerMailwachtwoord()
{
    core::koppelingen().mailwachtwoordbron = [] { return leesMailwachtwoord(); };
}

} // namespace qor
