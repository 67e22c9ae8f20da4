#pragma once
// The answers of a simulated Tipes clock: pigeon records of races, pool
// lists and set/stop times, built the way the clock lays them out.

#include <QByteArray>
#include <QList>
#include <QString>

namespace clocksim {

class TipesApparaat;

struct TipesRecord {
    QString chip = QStringLiteral("0A1B2C3D");
    QString ornik = QStringLiteral("01");
    QString land = QStringLiteral("NL");
    int jaar = 23;
    QString ring = QStringLiteral("1234567");
    QString sexe = QStringLiteral("M");
    QString inkorftijd = QStringLiteral("193000");
    int inkorfdag = 17, inkorfmaand = 5;
    QString aankomsttijd = QStringLiteral("000000");
    int aankomstdag = 0, aankomstmaand = 0;
    int apparaat = 0;
    QString vluchtnr = QStringLiteral("0001");
    QString vluchtnaam = QStringLiteral("A24BOURGES");
    int volgnummer = 1;
    QString status = QStringLiteral("*");
    int vak = 0;
    QString crc = QStringLiteral("7F");

    QByteArray tekst() const;   // 76 characters
};

// The records joined by TAB (as command 186 answers, without EOT).
QByteArray tipesVlucht(const QList<TipesRecord> &records);

// One level record of a pool list: level, entries of pools 2.. (3 digits
// each), stake count and the "Uitslag" value at the positions of the
// version (old: below "V3.00NL").
QByteArray tipesNiveau(int niveau, const QList<int> &poulen, int inleg, int uitslag, bool oud);
// One race block of the pool lists.
QByteArray tipesPoulblok(const QString &vluchtnr, const QString &naam, const QList<QByteArray> &niveaus);

// Set and stop times: set, the clock's own reading at the stop, the
// reference at the stop (each "DDMMYY", "HHMMSS"), check code.
QByteArray tipesUlz(const QString &zetdatum, const QString &zettijd, const QString &klokdatum,
                    const QString &kloktijd, const QString &refdatum, const QString &reftijd);

// A clock of member `npolidnr` with every read answer set.
void tipesKlokInstellen(TipesApparaat &klok, const QString &npolidnr, const QByteArray &vlucht,
                        const QByteArray &poul = {}, const QByteArray &ulz = {},
                        const QByteArray &masterslave = QByteArrayLiteral("0001 0\t0002 0"));

} // namespace clocksim
