#pragma once
// The lines of a Bricon clock's race data, for the tests: the clock line
// "3", a pigeon line "4" and a pool-sheet line "2" of member `BriconLid`.

#include <QList>
#include <QString>

namespace qortest::bricon {

inline const QString BriconLid = QStringLiteral("12345678");

// Times "ddMMhhmmss": set, reference stop, the clock's own stop.
QString klokregel(const QString &zet, const QString &mk, const QString &lk);
// Arrival and basketing "ddMMhhmmss" (arrival zeros: not clocked).
QString duifregel(const QString &jaar, const QString &ring, const QString &aankomst, const QString &inkorf,
                  const QString &ornik = QStringLiteral("7 "), int volgnr = 1);
// Level and the 33 counts.
QString pouleregel(int niveau, const QList<int> &tellingen);

} // namespace qortest::bricon
