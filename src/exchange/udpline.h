#pragma once
// What every exchange file of the UDP family shares: fixed-column lines
// built in a filled buffer, the 8-character check code at the end of each line,
// the 15-digit check numbers of the trailer records, and the progress report
// of the writers and the reader.
//
// The files are Windows-1252 bytes, one byte per character, with CR LF after
// every line. Check codes and check numbers are computed over exactly the bytes
// that end up in the file (platform/codec.h converts).

#include <QByteArray>
#include <QList>
#include <QString>

namespace qor::udp {

// Record-type codes at column 1 and the line lengths (check code included).
inline constexpr char16_t kLosplaatsCode[] = u"00005";   // race and release-site header
inline constexpr char16_t kNawCode[] = u"106";           // federation member, no check code
inline constexpr char16_t kLidCode[] = u"107";           // participating member
inline constexpr char16_t kPouleCode[] = u"202";         // pool sheet
inline constexpr char16_t kKlokCode[] = u"305";          // clock
inline constexpr char16_t kDuifCode[] = u"407";          // basketed pigeon
inline constexpr char16_t kPrijsCode[] = u"501";         // prize
inline constexpr char16_t kIdentCode[] = u"702C0201";    // identification of the result file
inline constexpr char16_t kLadiesCode[] = u"807";        // Ladies-L name of a pigeon
inline constexpr char16_t kUitslagControleCode[] = u"903"; // result-file trailer
inline constexpr char16_t kControleCode[] = u"904";      // race-file trailer

inline constexpr int kLosplaatsLengte = 157;        // race files of all levels
inline constexpr int kLosplaatsLengteEnkel = 143;   // single-level race file
inline constexpr int kNawLengte = 374;
inline constexpr int kLidLengte = 403;
inline constexpr int kPouleLengte = 137;
inline constexpr int kPouleLengteEnkel = 139;       // single-level race file
inline constexpr int kKlokLengte = 79;
inline constexpr int kDuifLengte = 162;
inline constexpr int kLadiesLengte = 100;
inline constexpr int kControleLengte = 170;

inline constexpr int kControlecodeLengte = 8;

// Readers tell the records apart by these leading characters.
inline constexpr char kFamilieLosplaats[] = "0000";
inline constexpr char kFamilieLid[] = "10";
inline constexpr char kFamiliePoule[] = "20";
inline constexpr char kFamilieKlok[] = "30";
inline constexpr char kFamilieDuif[] = "40";
inline constexpr char kFamiliePrijs[] = "50";
inline constexpr char kFamilieLadies[] = "80";
inline constexpr char kFamilieControle[] = "90";

// One line in the making: a buffer of the record's full length filled with
// the fill character ("0", or a blank for "807" and the pigeon lines of the
// loft-ring file), the record code at column 1, and the last 8 positions
// waiting for the check code.
class UdpRegel {
public:
    UdpRegel(const QString &recordcode, int lengte, QChar vulteken = u'0');

    // Places a formatted value at its first column (1-based) by overwriting:
    // a longer value is cut at the width, a shorter one overwrites only as many
    // positions as it has characters. Line breaks and other control characters
    // become blanks, so that a value can never split the line in two.
    void zet(int kolom, int breedte, const QString &waarde);

    int lengte() const { return m_regel.size(); }
    // The line as it stands (placeholders still at the end).
    QString tekst() const { return m_regel; }
    // The line with its check code in the last 8 positions.
    QString verzegeld() const;

    // A value that does not fit its field (a number cut would be read as
    // another): the line must not be written. The first reason counts.
    void weiger(const QString &waarom)
    {
        if (m_weigering.isEmpty())
            m_weigering = waarom;
    }
    QString weigering() const { return m_weigering; }

private:
    QString m_regel;
    QString m_weigering;
};

// The standard CRC-32 (as zlib computes it) of the text's Windows-1252 bytes,
// as 8 upper-case hexadecimal digits: "123456789" gives "CBF43926".
QString crc32hex(const QString &tekst);
QString crc32hex(const QByteArray &bytes);
// The same for the `n` bytes at `data`, its 8 digits written to `code`: a race
// file seals and checks tens of thousands of lines in place.
void crc32hexNaar(const char *data, qsizetype n, char *code);

// modus 0 seals `regel`: its last 8 characters become the check code of the
// characters before them (a line shorter than 8 becomes "00000000"); fout := 0.
// modus 1 verifies: fout := 0 when the last 8 characters equal the check code
// of the rest regardless of letter case, else 1; `regel` is left alone.
// Any other modus changes nothing.
void lijncontrolecode(QString &regel, qint16 modus, qint16 &fout);

// The lines of a file as read, each without its CR LF (a lone LF also ends a
// line); a final line break gives no empty last line.
QList<QByteArray> udpregels(const QByteArray &bestand);
// The same lines as views into `bestand`, not copied: valid only while
// `bestand` lives unchanged (for a reader that keeps the file's bytes).
QList<QByteArray> udpregelsIn(const QByteArray &bestand);
// The value of a field of plain digits, at most `max` of them; -1 for an
// empty field or one with any other character (its reader then goes the
// general way).
qint64 cijferwaarde(QStringView veld, qsizetype max);
// Reads a file's lines; false when it cannot be read.
bool leesudpregels(const QString &pad, QList<QByteArray> &regels);

// The check figure of one family of lines: the sum of the byte codes of every
// line that begins with `begin` (all its characters, check code included, or
// only the first `tekens` when that is above 0).
qint64 kontrolesom(const QList<QByteArray> &regels, const QByteArray &begin, int tekens = 0);
// The same figure written in 15 digits with leading zeros, as the trailers
// carry it.
QString kontrolegetal(const QList<QByteArray> &regels, const QByteArray &begin, int tekens = 0);

// A line's bytes as written to the file: Windows-1252 and CR LF.
QByteArray udpregelbytes(const QString &regel);

// The release-site part of a race name: the text after its first "-",
// trimmed (the whole name, trimmed, when it has no "-").
QString losplaatsdeel(const QString &wedvluchtnaam);
// A coordinate as the files carry it: the text read as a number (a decimal
// comma counts as a point), "+000000.00;-000000.00", always with a point.
QString udpcoordinaat(const QString &tekst);
// The program version written into the files: major.minor.revision.
QString programmaversie();

// The progress report of the writers and the reader. A window with a progress
// bar implements this and registers itself while it is loaded; the writers
// never touch a window's controls.
class UdpVoortgangsbalk {
public:
    virtual ~UdpVoortgangsbalk() = default;
    virtual void zetVoortgang(int waarde) = 0;   // 0..249
};

// Which bar a `keuze` moves: below 10 the import and export window's, above 10
// the race-file mail window's; 10 moves none.
enum class VoortgangVenster { Diskette, Udpmail };
// Registers the window's bar (nullptr removes it; a window removes itself
// when it closes).
void registreerVoortgang(VoortgangVenster venster, UdpVoortgangsbalk *balk);

// waarde := waarde mod 250 (handed back), then the chosen bar shows it. A bar
// that is not there, or fails, is ignored.
void udpvoortgang(qint32 &waarde, int keuze);

} // namespace qor::udp
