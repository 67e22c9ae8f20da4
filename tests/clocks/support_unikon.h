#pragma once
// The records of a Unikon clock's race block, built the way the clock
// writes them, for the read-out tests.

#include <QByteArray>
#include <QString>

namespace qortest::unikon {

// UnikonRaceHeader: member "NNNN" + "NNNN", serial, set/stop/own times as
// twelve digits each, race number, name, code, letter, printed mark.
QByteArray kop(const QString &lidnr, int vluchtnr, const QString &naam, const QString &code,
               const QString &zet = QStringLiteral("170524063000"), const QString &mklok = QStringLiteral("180524203000"),
               const QString &lklok = QStringLiteral("180524203005"), bool afgedrukt = true);
// UnikonPigeonRecord: `ring` is the ring field as the clock writes it
// (positions 1-12), `inkorf` hhmmssddMM (ten zeros: not basketed),
// `aankomst` hhmmssddMM (empty: not clocked).
QByteArray duif(const QString &ring, bool pop, const QString &chip, const QString &inkorf, const QString &aankomst,
                int volgnr, int vak = 0);
// UnikonPoolListRecord: level, count, result mark and the pool counts.
QByteArray poulelijst(int niveau, int aantal, int uitslag, const QList<int> &poules);

} // namespace qortest::unikon
