/*
 * Finds the serial ports of this machine and tries them for a clock of one chosen system.
 * zoekSysteem walks the list of poortnummers, skips ports that are not free, and on each other
 * port either asks the Megasys library or opens the line with the settings from `wijze` and lets
 * `antwoordt` judge the reply. Each try closes its connection before the next port, and the first
 * hit ends the search. The result lines build up in order while the status is overwritten as the
 * search goes on.
 */
#include "clocks/poorttest.h"

#include "clocks/frames.h"
#include "clocks/koppelingen.h"
#include "clocks/megasys.h"
#include "clocks/primitives.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

namespace qor::clocks {

namespace {

// Port numbers as the lines write them: with a leading blank.
QString nr(int n)
{
    return QLatin1Char(' ') + QString::number(n);
}

QString beschikbaar(int n)
{
    return QStringLiteral("Comm.poort:") + nr(n) + QStringLiteral(" beschikbaar");
}

// Listens for `ms` milliseconds and keeps what arrived.
QByteArray luisteren(Verbinding &v, int ms)
{
    QByteArray ontvangen;
    const qint64 start = v.klok().ms();
    for (;;) {
        // At exactly `ms` the rest is 0 and one last read without waiting still takes place. A
        // time-out only goes round again; another failure ends the listening early with what came
        // so far.
        const qint64 rest = ms - (v.klok().ms() - start);
        if (rest < 0)
            return ontvangen;
        const Lezing l = v.leesBinnen(int(rest));
        if (l.uitkomst == Uitkomst::Ok)
            ontvangen += l.tekst;
        else if (l.uitkomst != Uitkomst::Timeout)
            return ontvangen;
        // Keeps a line that never stops sending from filling memory. Only the tail is kept,
        // because the caller tests how the text ends.
        if (ontvangen.size() > (1 << 16))
            ontvangen = ontvangen.right(7);
    }
}

struct Zoekwijze {
    const char *naam;       // as the lines write it
    const char *zoeken;     // the first line
    const char *instelling;
};

// Mega and Victory get empty texts: zoekSysteem reaches Mega through the library, without a first
// line or line settings, and leaves its loop for Victory before using them.
Zoekwijze wijze(Poortsysteem s)
{
    switch (s) {
    case Poortsysteem::Tipes:
        return {"TIPES systeem", "Tipes systeem zoeken", instelling::Tipes};
    case Poortsysteem::Unikon:
        return {"UNIKON systeem", "Unikon systeem zoeken", instelling::Unikon};
    case Poortsysteem::Atis:
        return {"ATIS-systeem", "ATIS-systeem zoeken", instelling::Atis};
    case Poortsysteem::Bricon:
        return {"BRICON-systeem", "BRICON-systeem zoeken", instelling::Bricon};
    case Poortsysteem::Tauris:
        return {"TAURIS-systeem", "TAURIS-systeem zoeken", instelling::Tauris};
    case Poortsysteem::Mega:
    case Poortsysteem::Victory:
        break;
    }
    return {"MEGA-systeem", "", ""};
}

// The system's command and answer on the open port; its own waits give no
// time-out message.
bool antwoordt(Verbinding &v, Poortsysteem s)
{
    // A wait of "more than one whole second" on the clock's seconds.
    constexpr int seconde = 2000;
    switch (s) {
    case Poortsysteem::Tipes: {
        // The clock has to echo the identification byte, and that alone decides; the text after it
        // is read off the line and its result ignored.
        if (!v.zendcom(QByteArray(1, char(tipes::Identificatie))))
            return false;
        const Lezing l = v.leesBinnen(seconde);
        if (!l.ok() || l.tekst != QByteArray(1, char(tipes::Identificatie)))
            return false;
        (void)v.leestoteot(QByteArray(), 4096);   // the identification follows
        return true;
    }
    case Poortsysteem::Unikon: {
        if (!v.zendcom(commando("X")))
            return false;
        const Lezing l = v.leesBinnen(seconde);
        // A refusal (NAK) counts as well as an ACK: either one shows that a clock is there.
        return l.ok() && (l.tekst.at(0) == teken::ACK || l.tekst.at(0) == teken::NAK);
    }
    case Poortsysteem::Atis: {
        // Nothing is sent to this system. Its hello is awaited for the full two seconds, and
        // either form at the end of what arrived is a find.
        const QByteArray ontvangen = luisteren(v, seconde);
        return ontvangen.endsWith(atisKlokHello('!')) || ontvangen.endsWith(atisKlokHello('U'));
    }
    case Poortsysteem::Bricon: {
        if (!v.zendcom(briconCommando('a')))
            return false;
        // The second passes first and the read itself does not wait, so the answer must be there
        // by then.
        v.wachten(1000);
        const Lezing l = v.leesBinnen(0);
        return l.ok() && l.tekst == "O";
    }
    case Poortsysteem::Tauris: {
        if (!v.zendcom(taurisCommando('3')))
            return false;
        const Lezing l = v.leesBinnen(seconde);
        return l.ok() && l.tekst == ">";
    }
    case Poortsysteem::Mega:
    case Poortsysteem::Victory:
        break;
    }
    return false;
}

} // namespace

QList<int> poortnummers()
{
    // An installed list is returned as it is, without the filter and the sorting below.
    if (const auto &lijst = koppelingen().poortnummers)
        return lijst();
    static const QRegularExpression naam(QStringLiteral("^tty(USB|ACM|S)(\\d+)$"));
    QList<int> uit;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QRegularExpressionMatch m = naam.match(info.portName());
        if (!m.hasMatch())
            continue;
        // Device names count from 0 and ports from 1: ttyUSB0 is port 1.
        const int n = m.captured(2).toInt() + 1;
        // ttyUSB0 and ttyS0 are both port 1: the port box reaches the first.
        if (poortpad(n) == info.systemLocation() && !uit.contains(n))
            uit << n;
    }
    std::sort(uit.begin(), uit.end());
    return uit;
}

QStringList beschikbarePoorten(Verbinding &v)
{
    QStringList regels;
    for (int n : poortnummers())
        if (v.poortvrij(n))
            regels << beschikbaar(n);
    return regels;
}

// Once the time-out messages are off, the loop is left only by `break`, so that the closing and
// the restoring at the end always run. A `return` inside it would leave the messages off for the
// caller's later work.
Poortzoek zoekSysteem(Verbinding &v, Megasys &mega, Poortsysteem systeem)
{
    Poortzoek z;
    // Without the vendor's library no port can show a Megasys clock: the
    // search says what every Megasys window says.
    if (systeem == Poortsysteem::Mega && !mega.beschikbaar()) {
        z.status = QLatin1String(MegasysNietBeschikbaar);
        z.regels << z.status;
        return z;
    }
    const bool oud = v.meldTimeouts;
    v.meldTimeouts = false;
    const Zoekwijze w = wijze(systeem);
    for (int n : poortnummers()) {
        // Victory has no test, so it ends at the first port with the general "not found" status; a
        // search broken off by the user ends the same way.
        if (systeem == Poortsysteem::Victory || v.afgebroken())
            break;
        if (!v.poortvrij(n))
            continue;
        bool gevonden = false;
        if (systeem == Poortsysteem::Mega) {
            // The library opens the port itself, so `v` stays out of it. The close follows even
            // when the opening failed.
            const bool open = mega.openMegaConnection(QString::number(n)) != 0;
            gevonden = open && mega.readMega(999) != 0;
            mega.closeMegaConnection();
            if (!open)
                continue;   // the library could not open it: no line
        } else {
            z.regels << beschikbaar(n) << QLatin1String(w.zoeken);
            // The command goes out only if the port opened; a port that does not open is reported
            // like one without an answer.
            gevonden = v.openen(n, QLatin1String(w.instelling)) && antwoordt(v, systeem);
            v.sluiten();
        }
        if (gevonden) {
            z.status = QLatin1String(w.naam) + QStringLiteral(" gevonden op comm. poort:") + nr(n);
            z.regels << z.status;
            z.gevonden = n;
            break;
        }
        z.status = QStringLiteral("Geen ") + QLatin1String(w.naam) + QStringLiteral(" gevonden op comm. poort:") + nr(n);
        z.regels << z.status << QString();
    }
    // Replaces the status of the last port tried, and also serves when there were no ports. It is
    // not added to `regels`, which keep the outcome per port.
    if (!z.gevonden)
        z.status = QStringLiteral("Geen EC-systeem op de comm-poorten gevonden!");
    v.sluiten();
    v.meldTimeouts = oud;
    return z;
}

} // namespace qor::clocks
