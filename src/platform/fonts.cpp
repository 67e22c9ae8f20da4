/*
 * Looks a font name up in a small fixed table of Windows families, trimmed and ignoring case, and
 * gives the installed replacement; a name outside the table comes back exactly as passed in,
 * surrounding spaces included.
 */
#include "platform/fonts.h"

namespace qor {

QString installedFamily(const QString &family)
{
    struct Mapping {
        const char *windows;
        const QString &installed;
    };
    static const Mapping mappings[] = {
        {"Letter Gothic", kMonoFont},   {"Letter Gothic 12 Pitch", kMonoFont},
        {"Courier New", kMonoFont},     {"Courier", kMonoFont},
        {"Consolas", kMonoFont},        {"Lucida Console", kMonoFont},
        {"MS Sans Serif", kSansFont},   {"Microsoft Sans Serif", kSansFont},
    };
    const QString naam = family.trimmed();
    for (const Mapping &m : mappings)
        if (naam.compare(QLatin1String(m.windows), Qt::CaseInsensitive) == 0)
            return m.installed;
    return family;
}

} // namespace qor
