#pragma once
// The federation result file of one organisation level ("U" + race code + CC
// number + ".UDP"): a header "00005", a record "501" per listed pigeon (prize
// pigeons with "1", the pigeons without a prize with "0"), the
// identification line "702C0201" and the control record "903". Every line is
// a fixed-length text filled with "0" and sealed with its check code.

#include "results/assembly.h"
#include "results/prizefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace qor::uitslag {

inline constexpr int kUKopLengte = 157;
inline constexpr int kUPrijsLengte = 92;
inline constexpr int kUIdentLengte = 63;
inline constexpr int kUControleLengte = 134;

// A stored speed (metres per second) in the file's unit, millimetres per
// minute, rounded to a whole number. The only place the file converts a speed.
qint64 millimeterPerMinuut(double meterPerSeconde);

// "U" + code + CC number + ".UDP", both trimmed and in capitals.
QString uBestandsnaam(const QString &vluchtcode, const QString &cc);

struct UKop {
    QDateTime losdatum;
    QString uitslagnaam;       // the release site is the part after its first "-"
    QString gpsNoord, gpsOost; // as written in the race programme
    QString bestandsnaam;
    QDateTime gemaakt;
    int niveau = 0;            // "Niveau EC" of the organisation
    QString cc;
    qint64 aantalduiven = 0;
};
QString uKopregel(const UKop &kop);

// One "501": `lijstnummer`, prize or not, the pigeon's work record and the
// record of the prize-record file it got (ring, designation number, order,
// distance, pigeons entered, points), and the prize money in cents.
QString uPrijsregel(int lijstnummer, bool prijs, const TempPrijs &duif, const PrRecord &record, qint64 centen);

// "702C0201" with the product name and the program version.
QString uIdentregel();

// The "903" of the lines written so far (header, "501"s, identification):
// their count plus one, and the character sums of the header lines and of
// the prize lines.
QString uControleregel(const QList<QByteArray> &regels, const QString &bestandsnaam);

// The whole federation result file: the lines given (header and "501"s),
// the identification line and the control record over all of them.
QByteArray uBestand(const QStringList &regels, const QString &bestandsnaam);

} // namespace qor::uitslag
