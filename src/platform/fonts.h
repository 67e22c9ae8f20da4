#pragma once
// Fonts that the settings and print layouts name after the Windows fonts they
// were made with ("Letter Gothic", "Courier New", "MS Sans Serif") are not on
// Linux, and an unknown name silently falls back to a proportional font, which
// breaks the columns of every printed list. Each is mapped to an installed
// font of the same kind: monospaced to DejaVu Sans Mono, sans serif to DejaVu
// Sans (both installed by tools/install-deps). The stored names stay as the
// user chose them; only drawing and measuring use the mapped family.

#include <QString>

namespace qor {

inline const QString kMonoFont = QStringLiteral("DejaVu Sans Mono");
inline const QString kSansFont = QStringLiteral("DejaVu Sans");

// The installed family that draws text named `family`: the mapped one for a
// known Windows font, else `family` itself.
QString installedFamily(const QString &family);

} // namespace qor
