#pragma once
// The race documents of a basketing centre by mail: the basketing statements
// ("\inkorven", names "D" + race code ...) or the arrival statements
// ("\lichten", names "W" + race code ...) of one race packed into one zip
// archive, with the subject and text the mail window sends it with.

#include <QString>
#include <QStringList>

namespace qor::wedvluchtbescheiden {

enum class Soort { Inkorven = 1, Lichten = 2 };

struct Bescheiden {
    QString map;          // the folder of the statements
    QString voorvoegsel;  // "D" or "W" + race code: the statements' names begin with it
    QString archief;      // "D-" + centre + "-" + code + "-inkorven.ZIP" in that folder (or W-..-lichten)
    QString onderwerp;
    QString tekst;
};

// `code` the race code, `centrum` the basketing centre's NPO number,
// `wedvluchtnaam` the race name trimmed.
Bescheiden bescheiden(Soort soort, const QString &programmapad, const QString &code, const QString &centrum,
                      const QString &wedvluchtnaam);

// The statements of the race in the folder (names compared without regard to
// case); never the archive itself.
QStringList statements(const Bescheiden &b);

struct Inpakken {
    bool gelukt = false;
    int bestanden = 0;
    QString fout;
};
// Creates the archive anew with the statements. A race code or centre that
// cannot be part of a file name, or no statement at all, packs nothing.
[[nodiscard]] Inpakken inpakken(const Bescheiden &b);

} // namespace qor::wedvluchtbescheiden
