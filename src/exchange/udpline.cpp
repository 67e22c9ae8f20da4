/*
 * Builds, seals, splits and sums the fixed-column lines of the exchange files. A line starts as a
 * filled buffer, zet() overwrites columns in it, verzegeld() returns it with its check code, and
 * udpregelbytes() turns that text into file bytes. In the other direction udpregelsIn() cuts a
 * file into lines, which lijncontrolecode() can verify as text and kontrolesom() adds up per
 * record family. The progress bars are unowned pointers kept in the shared
 * exchange::koppelingen(), set by registreerVoortgang() and used by udpvoortgang().
 */
#include "exchange/udpline.h"

#include "core/coordinaten.h"
#include "exchange/koppelingen.h"
#include "platform/codec.h"
#include "platform/values.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>

namespace qor::udp {

UdpRegel::UdpRegel(const QString &recordcode, int lengte, QChar vulteken)
    : m_regel(qMax(lengte, 0), vulteken)
{
    zet(1, recordcode.size(), recordcode);
}

void UdpRegel::zet(int kolom, int breedte, const QString &waarde)
{
    if (kolom < 1 || breedte <= 0)
        return;
    const int start = kolom - 1;
    // The smallest of field width, value length and room left in the line: "1234567" at column
    // 155, width 5, in a line of 157 writes only "123". Past the end the count is negative and
    // nothing is written.
    const int aantal = std::min({breedte, int(waarde.size()), int(m_regel.size()) - start});
    for (int i = 0; i < aantal; ++i) {
        const QChar c = waarde.at(i);
        // Replaced one for one, not dropped, so that the characters after it keep their columns.
        m_regel[start + i] = (c.unicode() < 32 || c.unicode() == 127) ? QChar(u' ') : c;
    }
}

QString UdpRegel::verzegeld() const
{
    // Sealing works on a copy, so the buffer can still take values and be sealed again.
    QString regel = m_regel;
    qint16 fout = 0;
    lijncontrolecode(regel, 0, fout);
    return regel;
}

void crc32hexNaar(const char *data, qsizetype n, char *code)
{
    const uLong c = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data), uInt(n));
    static constexpr char hex[] = "0123456789ABCDEF";
    // Highest four bits first: i = 0 shifts by 28, i = 7 by 0. No terminating zero is written, so
    // the caller must pass the length along.
    for (int i = 0; i < kControlecodeLengte; ++i)
        code[i] = hex[(c >> (4 * (kControlecodeLengte - 1 - i))) & 0xF];
}

QString crc32hex(const QByteArray &bytes)
{
    char code[kControlecodeLengte];
    crc32hexNaar(bytes.constData(), bytes.size(), code);
    return QString::fromLatin1(code, kControlecodeLengte);
}

QString crc32hex(const QString &tekst)
{
    return crc32hex(codec::toCp1252(tekst));
}

void lijncontrolecode(QString &regel, qint16 modus, qint16 &fout)
{
    if (modus != 0 && modus != 1)
        return;
    const qsizetype datalengte = qMax<qsizetype>(regel.size() - kControlecodeLengte, 0);
    const QString code = crc32hex(regel.left(datalengte));
    if (modus == 0) {
        regel = regel.left(datalengte) + code;
        fout = 0;
        return;
    }
    // A line shorter than 8 gives its whole text here, which can never equal an 8-digit code, so
    // it fails.
    const QString staart = regel.right(kControlecodeLengte);
    fout = code.compare(staart, Qt::CaseInsensitive) == 0 ? 0 : 1;
}

QList<QByteArray> udpregelsIn(const QByteArray &bestand)
{
    QList<QByteArray> regels;
    const char *data = bestand.constData();
    qsizetype begin = 0;
    while (begin < bestand.size()) {
        qsizetype eind = bestand.indexOf('\n', begin);
        if (eind < 0)
            eind = bestand.size();
        // At most one CR is dropped. The test on eind keeps an empty line from looking at the byte
        // before its own start.
        const qsizetype lengte = eind - begin - (eind > begin && data[eind - 1] == '\r' ? 1 : 0);
        regels.append(QByteArray::fromRawData(data + begin, lengte));
        begin = eind + 1;
    }
    return regels;
}

QList<QByteArray> udpregels(const QByteArray &bestand)
{
    QList<QByteArray> regels = udpregelsIn(bestand);
    // Building from pointer and size makes a real copy; a plain assignment would go on pointing
    // into `bestand`.
    for (QByteArray &regel : regels)
        regel = QByteArray(regel.constData(), regel.size());
    return regels;
}

qint64 cijferwaarde(QStringView veld, qsizetype max)
{
    if (veld.isEmpty() || veld.size() > max)
        return -1;
    // With `max` at 18 or less the sum cannot overflow a qint64. Leading zeros are fine: "007"
    // gives 7.
    qint64 n = 0;
    for (const QChar c : veld) {
        if (c < u'0' || c > u'9')
            return -1;
        n = 10 * n + (c.unicode() - u'0');
    }
    return n;
}

bool leesudpregels(const QString &pad, QList<QByteArray> &regels)
{
    QFile file(pad);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    regels = udpregels(file.readAll());
    return true;
}

qint64 kontrolesom(const QList<QByteArray> &regels, const QByteArray &begin, int tekens)
{
    qint64 som = 0;
    for (const QByteArray &regel : regels) {
        if (!regel.startsWith(begin))
            continue;
        const qsizetype n = tekens > 0 ? qMin<qsizetype>(tekens, regel.size()) : regel.size();
        // As unsigned bytes, so that an accented letter such as 0xE9 adds 233 and not -23.
        for (qsizetype i = 0; i < n; ++i)
            som += quint8(regel.at(i));
    }
    return som;
}

QString kontrolegetal(const QList<QByteArray> &regels, const QByteArray &begin, int tekens)
{
    // A double holds whole numbers of 15 digits exactly, so nothing is lost on the way to the
    // format.
    return values::Format(double(kontrolesom(regels, begin, tekens)), QStringLiteral("000000000000000"));
}

QByteArray udpregelbytes(const QString &regel)
{
    return codec::toCp1252(regel) + "\r\n";
}

QString losplaatsdeel(const QString &wedvluchtnaam)
{
    // Only the first dash divides: "A-B-C" gives "B-C".
    const qsizetype streep = wedvluchtnaam.indexOf(QLatin1Char('-'));
    return (streep < 0 ? wedvluchtnaam : wedvluchtnaam.mid(streep + 1)).trimmed();
}

QString udpcoordinaat(const QString &tekst)
{
    return coordinaatveld(tekst);
}

QString programmaversie()
{
    return QStringLiteral("%1.%2.%3").arg(QOR_VERSION_MAJOR).arg(QOR_VERSION_MINOR).arg(QOR_VERSION_PATCH);
}

void registreerVoortgang(VoortgangVenster venster, UdpVoortgangsbalk *balk)
{
    exchange::Koppelingen &k = exchange::koppelingen();
    (venster == VoortgangVenster::Diskette ? k.diskettevoortgang : k.udpmailvoortgang) = balk;
}

void udpvoortgang(qint32 &waarde, int keuze)
{
    // Wraps before looking for a bar, so the caller's counter goes from 249 to 0 even when none is
    // registered.
    waarde %= 250;
    UdpVoortgangsbalk *balk = nullptr;
    if (keuze < 10)
        balk = exchange::koppelingen().diskettevoortgang;
    else if (keuze > 10)
        balk = exchange::koppelingen().udpmailvoortgang;
    if (!balk)
        return;
    try {
        balk->zetVoortgang(waarde);
    } catch (...) {
        // A progress bar that cannot show the value must not stop a file.
    }
}

} // namespace qor::udp
