#include "members/windows/zezaridovsleutel.h"

#include "members/koppelingen.h"
#include "members/zezaridov.h"
#include "platform/windows/keyring.h"

namespace qor {

namespace {

const QString kEntry = QStringLiteral("zezaridov-apikey");

} // namespace

QString leesZezaridovSleutel()
{
    return keyring::read(kEntry);
}

bool bewaarZezaridovSleutel(const QString &sleutel)
{
    return keyring::write(kEntry, sleutel.trimmed());
}

void installeerKeyringSleutel()
{
    members::koppelingen().zezaridovSleutel = [] { return leesZezaridovSleutel(); };
}

} // namespace qor
