/*
 * Hooks a keyring read into the members layer, so toegangssleutel() looks the key up afresh at
 * each call.
 */
#include "members/windows/zezaridovsleutel.h"

#include "members/koppelingen.h"
#include "members/zezaridov.h"
#include "platform/windows/keyring.h"

namespace qor {

QString leesZezaridovSleutel()
{
    return keyring::read(QString::fromUtf16(kZezaridovSleutel));
}

void installeerKeyringSleutel()
{
    members::koppelingen().zezaridovSleutel = [] { return leesZezaridovSleutel(); };
}

} // namespace qor
