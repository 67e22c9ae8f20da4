/*
 * Turns rows of the race programme into sealed fixed-width lines and reads such lines back into a
 * table. Writing goes through regels, which has schrijffouten judge the whole table and calls
 * regel for the coded rows only when no fault was found. Reading goes through lees: coderingsfout
 * can refuse the file as a whole, then each line must pass the prefix, the check code with the
 * length, and veldfout before it becomes a row. The set of race numbers lives for one read and is
 * shared by its lines. Field positions and coordinate limits must stay equal on both sides.
 */
#include "exchange/wvlubestand.h"

#include "core/coordinaten.h"
#include "core/raceprogramme.h"
#include "exchange/udpline.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QDebug>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace qor::wvlu {

namespace {

using namespace programma;

// A fixed-width line has no empty field, so zeros stand for "no date". veldfout lets this value
// through before it tries the calendar, and lees turns it into an empty cell.
const QString kGeenDatum = QStringLiteral("000000");
const QString kGeenLosplCode = QStringLiteral("0000");

// "ddmmyy" of the programme's date cell; "000000" when it holds no date.
QString datum(const QString &cel)
{
    const QDate d = values::parseDate(cel.trimmed());
    return d.isValid() ? values::Format(d, QStringLiteral("ddmmyy")) : kGeenDatum;
}

// Only ASCII digits count, and an empty text fails. toInt alone would also accept a sign or
// leading blanks, such as "+12".
bool cijfers(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Why the file as a whole is no race-programme file, or empty.
QString coderingsfout(const QByteArray &bestand)
{
    static constexpr uchar kOngedefinieerd[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    bool hoog = false;
    for (qsizetype i = 0; i < bestand.size(); ++i) {
        const uchar b = uchar(bestand.at(i));
        // A NUL is also valid UTF-8, so it has to be caught here and not by the decoder below. The
        // reported position counts from 1.
        if (b == 0)
            return QStringLiteral("Het bestand bevat een NUL-teken (byte %1): het is geen wedvluchtenbestand.").arg(i + 1);
        hoog = hoog || b > 127;
    }
    // Plain ASCII reads the same in both encodings, so there is nothing left to decide. An empty
    // file also leaves here without a fault and yields no races.
    if (!hoog)
        return QString();
    // High bytes that form valid UTF-8 throughout are taken as UTF-8. In Windows-1252 an e-acute
    // is the single byte E9, which followed by an ordinary letter is an error in UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8.decode(bestand);
    if (!utf8.hasError() && !tekst.isEmpty())
        return QStringLiteral("Het bestand is in UTF-8 geschreven; een wedvluchtenbestand is een ANSI-bestand "
                              "(Windows-1252). Het is niet ingelezen.");
    // This comes after the UTF-8 test because UTF-8 text can hold these bytes too: an A-acute is
    // C3 81. The other order would report a wrong character instead of the wrong encoding.
    for (qsizetype i = 0; i < bestand.size(); ++i) {
        const uchar b = uchar(bestand.at(i));
        if (std::find(std::begin(kOngedefinieerd), std::end(kOngedefinieerd), b) != std::end(kOngedefinieerd))
            return QStringLiteral("Het bestand bevat een teken dat in Windows-1252 niet bestaat (byte %1, code %2): "
                                  "het is geen wedvluchtenbestand.")
                .arg(i + 1)
                .arg(int(b));
    }
    return QString();
}

// Why a sealed line's fields cannot be taken, or empty.
QString veldfout(const QString &lijn, QSet<int> &nummers)
{
    auto veld = [&lijn](int van, int lengte) { return lijn.mid(van - 1, lengte); };
    const QString d = veld(6, 6);
    // The date must exist in the calendar: "310424" is refused, as April has 30 days.
    if (d != kGeenDatum && (!cijfers(d) || !QDate::fromString(d, QStringLiteral("ddMMyy")).isValid()))
        return QStringLiteral("datum \"%1\" bestaat niet").arg(d);
    const QString nr = veld(106, 3);
    if (!cijfers(nr) || nr.toInt() < 1 || nr.toInt() > MaxWedvluchten)
        return QStringLiteral("vluchtnummer \"%1\" is geen nummer van 1 tot %2").arg(nr).arg(MaxWedvluchten);
    // `nummers` holds the numbers of the lines that passed earlier in the same file, so the first
    // line with a number wins.
    if (nummers.contains(nr.toInt()))
        return QStringLiteral("vluchtnummer %1 staat al in het bestand").arg(nr);
    if (!geldigCoordinaatveld(veld(74, 10), 90))
        return QStringLiteral("GPS-Noord \"%1\" is geen coordinaat").arg(veld(74, 10));
    if (!geldigCoordinaatveld(veld(84, 10), 99))
        return QStringLiteral("GPS-Oost \"%1\" is geen coordinaat").arg(veld(84, 10));
    // A site code is four characters or none ("0000"): a shorter one does not
    // come back as it was written.
    if (veld(16, 4) != kGeenLosplCode && veld(16, 4).trimmed().size() != 4)
        return QStringLiteral("losplaatscode \"%1\" heeft geen 4 tekens").arg(veld(16, 4));
    // Position 94 holds the letter regel puts before the code. The code itself must fill all of 95
    // to 97, without a blank at either end.
    if (veld(94, 1) != QStringLiteral("W") || veld(95, 3).trimmed().size() != 3)
        return QStringLiteral("vluchtcode \"%1\" heeft geen 3 tekens").arg(veld(95, 3));
    // The site code (16 to 19) and the name (20 to 39) lie side by side, so one span of 24
    // characters covers both.
    const QString naamEnCode = veld(16, 24);
    if (std::any_of(naamEnCode.begin(), naamEnCode.end(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; }))
        return QStringLiteral("naam of losplaatscode bevat een stuurteken");
    // Recorded only after every check: a line refused for another field does not block a later
    // correct line with the same number.
    nummers.insert(nr.toInt());
    return QString();
}

} // namespace

// Does not judge the row itself; regels calls it only after schrijffouten found nothing. The
// fields join up by position and width, so changing one width shifts its neighbours. Positions 60
// to 73 and those from 131 on are not set here.
QString regel(const Grid &flexprog, int rij, const QString &station)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kLosplaatsCode), kRegelLengte);
    const QString code = flexprog.textMatrix(rij, Vluchtcode).trimmed().left(3);
    r.zet(6, 6, datum(flexprog.textMatrix(rij, Datum)));
    r.zet(12, 4, QStringLiteral("0800"));
    r.zet(16, 4, flexprog.textMatrix(rij, LosplCode).trimmed());
    r.zet(20, 20, values::padRight(flexprog.textMatrix(rij, NaamLosplaats).trimmed(), 20));
    r.zet(40, 20, QStringLiteral("FCI-West-Europa     "));
    r.zet(74, 10, coordinaatveld(flexprog.textMatrix(rij, GpsNoord)));
    r.zet(84, 10, coordinaatveld(flexprog.textMatrix(rij, GpsOost)));
    // One letter, three of the code, four of the station and four of the extension make exactly 12
    // characters, 94 to 105. A two-character code would leave the field one short.
    r.zet(94, 12, QLatin1Char('W') + code + station.left(4) + QStringLiteral(".UDP"));
    // The number is the row's place in the table, not its Vluchtnr cell. With only rows 1 and 3
    // coded the file holds "001" and "003"; lees puts them in rows 1 and 2 but keeps those
    // numbers.
    r.zet(106, 3, values::Format(rij, QStringLiteral("000")));
    r.zet(109, 4, QStringLiteral("0000"));
    r.zet(113, 18, QString(18, QLatin1Char(' ')));
    return r.verzegeld();
}

// Gathers the faults of all coded rows instead of stopping at the first, so the user can mend them
// in one go.
QStringList schrijffouten(const Grid &flexprog)
{
    QStringList fouten;
    for (int i = 1; i < flexprog.rows(); ++i) {
        const QString code = flexprog.textMatrix(i, Vluchtcode).trimmed();
        if (code.isEmpty())
            continue;
        const QString rij = QStringLiteral("rij %1: ").arg(i);
        // Only a code that is too short is a fault; of a longer one regel writes the first three
        // characters.
        if (code.size() < 3)
            fouten << rij + QStringLiteral("vluchtcode \"%1\" heeft minder dan 3 tekens").arg(code);
        // An empty code is allowed. A literal "0000" is not, since lees would read it back as an
        // empty cell.
        const QString lospl = flexprog.textMatrix(i, LosplCode).trimmed();
        if (!lospl.isEmpty() && lospl.size() != 4)
            fouten << rij + QStringLiteral("losplaatscode \"%1\" heeft geen 4 tekens").arg(lospl);
        else if (lospl == kGeenLosplCode)
            fouten << rij + QStringLiteral("losplaatscode \"0000\" betekent: geen code");
        const QString d = flexprog.textMatrix(i, Datum).trimmed();
        if (!d.isEmpty() && !values::parseDate(d).isValid())
            fouten << rij + QStringLiteral("datum \"%1\" bestaat niet").arg(d);
        const QString naam = flexprog.textMatrix(i, NaamLosplaats).trimmed().left(20);
        if (!codec::fitsCp1252(naam + code + lospl))
            fouten << rij + QStringLiteral("\"%1\" bevat een teken dat een ANSI-bestand niet kan bevatten").arg(naam);
        // The test runs on the converted text, the same that regel writes, and with the limits
        // veldfout applies on reading.
        if (!geldigCoordinaatveld(coordinaatveld(flexprog.textMatrix(i, GpsNoord)), 90))
            fouten << rij + QStringLiteral("GPS-Noord \"%1\" is geen coordinaat").arg(flexprog.textMatrix(i, GpsNoord));
        if (!geldigCoordinaatveld(coordinaatveld(flexprog.textMatrix(i, GpsOost)), 99))
            fouten << rij + QStringLiteral("GPS-Oost \"%1\" is geen coordinaat").arg(flexprog.textMatrix(i, GpsOost));
    }
    return fouten;
}

QStringList regels(const Grid &flexprog, const QString &station, QStringList *fouten)
{
    // The whole table is judged before the first line is made, so a partial file cannot result. An
    // empty result without faults means that no row has a race code.
    const QStringList f = schrijffouten(flexprog);
    if (fouten)
        *fouten = f;
    if (!f.isEmpty())
        return {};
    QStringList uit;
    for (int i = 1; i < flexprog.rows(); ++i) {
        if (!flexprog.textMatrix(i, Vluchtcode).trimmed().isEmpty())
            uit << regel(flexprog, i, station);
    }
    return uit;
}

QString Leesresultaat::samenvatting() const
{
    if (!bestandsfout.isEmpty())
        return bestandsfout;
    if (afgekeurd == 0 && overgeslagen == 0)
        return QString();
    QString t = QStringLiteral("Ingelezen wedvluchten: %1").arg(gelezen);
    if (afgekeurd > 0)
        t += QStringLiteral("\nAfgekeurde regels (onjuiste controlecode of velden, niet ingelezen): %1").arg(afgekeurd);
    if (overgeslagen > 0)
        t += QStringLiteral("\nOvergeslagen regels (geen wedvlucht of programma vol): %1").arg(overgeslagen);
    for (const QString &r : afgekeurdeRegels)
        t += QStringLiteral("\n  ") + r;
    return t;
}

Leesresultaat lees(Grid &nieuw, const QByteArray &bestand)
{
    Leesresultaat res;
    // The table is reset before the file is judged, so a refused file leaves just the heading row
    // and nothing of an earlier content.
    editoropmaken(nieuw);
    nieuw.setRows(1);
    res.bestandsfout = coderingsfout(bestand);
    if (!res.bestandsfout.isEmpty()) {
        qWarning().noquote() << "Wedvluchtenprogramma:" << res.bestandsfout;
        return res;
    }
    QSet<int> nummers;
    const QStringList lijnen = codec::splitLines(bestand);
    for (int n = 0; n < lijnen.size(); ++n) {
        QString lijn = lijnen.at(n);
        // The caller passes the counter to raise, so refused and skipped lines share one path. The
        // two texts go into a single arg call: a "%1" inside the quoted line is then not taken for
        // a placeholder.
        auto weiger = [&](const QString &waarom, int &teller) {
            const QString melding = QStringLiteral("regel %1: %2: %3").arg(n + 1).arg(waarom, lijn.left(40));
            ++teller;
            res.afgekeurdeRegels << melding;
            qWarning().noquote() << "Wedvluchtenprogramma:" << melding;
        };
        if (!lijn.startsWith(QString::fromUtf16(udp::kLosplaatsCode))) {
            weiger(QStringLiteral("geen wedvluchtregel"), res.overgeslagen);
            continue;
        }
        qint16 fout = 0;
        udp::lijncontrolecode(lijn, 1, fout);
        // The length counts as well, because the fields are cut by position and a short line would
        // give short or empty ones.
        if (fout != 0 || lijn.size() != kRegelLengte) {
            weiger(QStringLiteral("onjuiste controlecode"), res.afgekeurd);
            continue;
        }
        const QString waarom = veldfout(lijn, nummers);
        if (!waarom.isEmpty()) {
            weiger(waarom, res.afgekeurd);
            continue;
        }
        if (nieuw.rows() > MaxWedvluchten) {
            weiger(QStringLiteral("het programma is vol"), res.overgeslagen);
            continue;
        }
        // Positions are 1-based in the record layout.
        auto veld = [&lijn](int van, int lengte) { return lijn.mid(van - 1, lengte); };
        // The two-digit year parses as 19yy: "150624" gives 1924 and is moved on to 2024 below.
        // "000000" gives no valid date and so an empty cell.
        const QDate d = QDate::fromString(veld(6, 6), QStringLiteral("ddMMyy"));
        // The row count before the growth is the index of the new row: with only the heading
        // present it is 1.
        const int r = nieuw.rows();
        nieuw.setRows(r + 1);
        nieuw.setTextMatrix(r, Vluchtnr, QStringLiteral("0") + veld(106, 3));
        // Two-digit years belong to this century.
        nieuw.setTextMatrix(r, Datum, d.isValid() ? values::Format(d.year() < 2000 ? d.addYears(100) : d,
                                                                  QStringLiteral("dd/mm/yyyy"))
                                                 : QString());
        nieuw.setTextMatrix(r, Vluchtcode, veld(95, 3));
        nieuw.setTextMatrix(r, NaamLosplaats, veld(20, 20));
        nieuw.setTextMatrix(r, GpsNoord, veld(74, 10));
        nieuw.setTextMatrix(r, GpsOost, veld(84, 10));
        nieuw.setTextMatrix(r, LosplCode, veld(16, 4) == kGeenLosplCode ? QString() : veld(16, 4));
        // The line carries neither this column nor the next, so every race read starts with the
        // same values.
        nieuw.setTextMatrix(r, SoortUitslag, QStringLiteral("1"));
        nieuw.setCellChecked(r, NaarECKlok, CellCheck::Unchecked);
        ++res.gelezen;
    }
    return res;
}

} // namespace qor::wvlu
