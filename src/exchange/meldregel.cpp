/*
 * Turns one classified pigeon into an "@"-separated report line and reads such a line back from a
 * stored message. For writing, regel and tekst both take the ring from ringveld, so subject and
 * body show it alike. For reading, lees finds and splits the line and fills a Gelezen with the
 * help of ringkey and tijdstip; vanWedvlucht then matches that Gelezen to a race, and the two
 * afwijzing functions quote it in a reply. The places regel writes to must stay equal to the
 * numbers in Veld.
 */
#include "exchange/meldregel.h"

#include "core/records.h"
#include "platform/values.h"

#include <QRegularExpression>

namespace qor::meldregel {

namespace {

const QString kCrlf = QStringLiteral("\r\n");
const QString kMoment = QStringLiteral("dd/MM/yyyy HH:mm:ss");
// Text past this length is cut off before the line is split, so fields beyond it read as empty.
constexpr int kRegellengte = 255;
constexpr int kRegels = 25;

} // namespace

QString ringveld(const QString &ringtekst)
{
    // From "R 24 1234567" this leaves "24 1234567"; the pattern then yields "4" and "1234567".
    QString r = ringtekst.trimmed().mid(2);
    // The classification writes a ring as "R 24 1234567". Cut the old way
    // that would report "2/ 1234567", which every reader takes for a ring of
    // 2022; the year's last digit and the number read back as 24-1234567.
    static const QRegularExpression jaarEnNummer(QStringLiteral("^\\d(\\d)\\s+(\\d+)$"));
    const QRegularExpressionMatch m = jaarEnNummer.match(r);
    if (m.hasMatch())
        return m.captured(1) + QLatin1Char('/') + m.captured(2);
    // Index 1 exists only from two characters on; a shorter remainder is returned unchanged.
    if (r.size() >= 2)
        r[1] = QLatin1Char('/');
    return r;
}

QString regel(const Melding &m)
{
    // Fills one unused field. The number of fillers matters: two keep fields 7 and 8 so that the
    // station lands in 9, three more keep 10 to 12 before "QOR" in 13. With field 12 blank,
    // vanWedvlucht can match such a line by release-site code only.
    const QString leeg = QStringLiteral("   @");
    return QStringLiteral("@Melden@") + QString::number(m.npoLoscode) + QLatin1Char('@') + m.lidnr.trimmed()
           + QLatin1Char('@') + ringveld(m.ringtekst) + QLatin1Char('@') + m.aankomst.toString(kMoment)
           + QLatin1Char('@') + m.verzonden.toString(kMoment) + QLatin1Char('@') + leeg + leeg + m.station
           + QLatin1Char('@') + leeg + leeg + leeg + QStringLiteral("QOR@");
}

QString tekst(const QString &naam, const Melding &m, const QString &wedvluchtnaam)
{
    return naam.trimmed() + kCrlf + QStringLiteral("NPO-lidnr: ") + m.lidnr.trimmed() + kCrlf
           + QStringLiteral("Losplaats: ") + wedvluchtnaam + kCrlf + kCrlf + QStringLiteral("Jaar / alu-ringnummer = ")
           + ringveld(m.ringtekst) + QStringLiteral(" Aankomstdag / tijd = ")
           + m.aankomst.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

QString ringkey(const QString &veld)
{
    const QString s = QString(veld).replace(QLatin1Char('/'), QLatin1Char('-')).trimmed();
    const qsizetype streep = s.indexOf(QLatin1Char('-'));
    if (streep < 0)
        return s;
    // A one-digit year is of this century's twenties: 4 is 24. A year
    // written with two digits is taken as it stands, four digits by its last
    // two.
    const QString jaartekst = s.left(streep).trimmed();
    // "2024/1234567" gives 2024 here, and the remainder by 100 makes it 24.
    qint64 jaar = values::ValInt(jaartekst);
    if (jaartekst.size() <= 1)
        jaar += 20;
    else
        jaar %= 100;
    const qint64 nummer = values::ValInt(s.mid(streep + 1).trimmed());
    return qor::ringkey(int(jaar), nummer);
}

QDateTime tijdstip(const QString &veld)
{
    // Seconds may be missing: in "05/06/24 14:30" group 6 is empty and counts as 0, giving 5 June
    // 2024, 14:30:00. A three-digit year does not match.
    static const QRegularExpression patroon(
        QStringLiteral("^\\s*(\\d{1,2})\\D(\\d{1,2})\\D(\\d{2}|\\d{4})\\s+(\\d{1,2})\\D(\\d{2})(?:\\D(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = patroon.match(veld);
    if (!m.hasMatch())
        return {};
    int jaar = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        jaar += 2000;
    const QDate d(jaar, m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digits only, so 31/02 or hour 25 is stopped here. Callers must test the
    // result with isValid.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

std::optional<Gelezen> lees(const QStringList &bericht, const QDateTime &nu)
{
    for (qsizetype i = 0; i < bericht.size() && i < kRegels; ++i) {
        const QString &r = bericht.at(i);
        if (!r.contains(QLatin1String("@Melden@")) && !r.contains(QLatin1String("@Turven@")))
            continue;
        Gelezen g;
        g.velden = r.leftJustified(kRegellengte, QLatin1Char(' '), true).trimmed().split(QLatin1Char('@'));
        // The kind has to be in field 1. In "a@b@Melden@" that field is "b", so the result is
        // nothing and later lines are not tried.
        const QString soort = g.veld(Veld::Soort).toUpper();
        if (soort.contains(QLatin1String("MELDEN")))
            g.soort = Gelezen::Melden;
        else if (soort.contains(QLatin1String("TURVEN")))
            g.soort = Gelezen::Turven;
        else
            return std::nullopt;
        if (g.soort == Gelezen::Melden)
            g.ringkey = ringkey(g.veld(Veld::Ring));
        const QString gemeld = g.veld(Veld::Gemeld).trimmed();
        // Only a short field falls back to nu. One of 13 characters or more that tijdstip cannot
        // read leaves meldtijd empty.
        const QDateTime t = gemeld.size() < 13 ? nu : tijdstip(gemeld);
        if (t.isValid())
            g.meldtijd = t.toString(QStringLiteral("dd-MM-yy HH:mm:ss"));
        return g;
    }
    return std::nullopt;
}

// One matching field is enough. A blank field 12 is ruled out first, or it would equal an empty
// race code.
bool vanWedvlucht(const Gelezen &g, qint32 npoLoscode, const QString &wedvluchtcode)
{
    return values::ValInt(g.veld(Veld::Loscode)) == npoLoscode
           || (!g.veld(Veld::Wedvluchtcode).trimmed().isEmpty()
               && g.veld(Veld::Wedvluchtcode).trimmed().compare(wedvluchtcode.trimmed(), Qt::CaseInsensitive) == 0);
}

QString afwijzingOnderwerp(const Gelezen &g, const QString &wedvlucht)
{
    // A tally report has no ringkey, because lees fills it for arrival reports only, so its ring
    // field is quoted as received.
    return QStringLiteral("(Melden mislukt!) Duif: ") + (g.soort == Gelezen::Melden ? g.ringkey : g.veld(Veld::Ring))
           + QStringLiteral(" melden voor wedvlucht: ") + wedvlucht.trimmed() + QStringLiteral(" mislukt.");
}

QString afwijzingTekst(const QString &onderwerp, const Gelezen &g, bool geenCoordinaten)
{
    return onderwerp + kCrlf + kCrlf + QStringLiteral(" NPO-lidnr: ") + g.veld(Veld::Lidnr)
           + (geenCoordinaten ? QStringLiteral(" Geen coordinaten in het ledenbestand van de NPO!")
                              : QStringLiteral(" niet in het ledenbestand van de NPO!"))
           + kCrlf + QStringLiteral("S.V.P. duif melden met het juiste NPO-lidnummer.");
}

} // namespace qor::meldregel
