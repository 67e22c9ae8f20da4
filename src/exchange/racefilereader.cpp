#include "exchange/racefilereader.h"

#include "core/coordinaten.h"
#include "core/records.h"
#include "core/storebatch.h"
#include "core/storeunit.h"
#include "exchange/racefilerecords.h"
#include "exchange/udpline.h"
#include "platform/checkednumber.h"
#include "platform/codec.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/sidebyside.h"
#include "platform/values.h"
#include "race_setup/kosten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <latch>
#include <system_error>
#include <thread>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <unistd.h>
#endif

namespace qor::racefile {

namespace {

// A race file of a very large race holds some tens of thousands of lines of
// at most 403 characters; anything far beyond that is no race file.
constexpr qint64 kMaxBestand = 64 * 1024 * 1024;

const QString kCrlf = QStringLiteral("\r\n");

// The whole of an open file, as readAll() gives it. Reading a file of
// megabytes is mostly the system handing out fresh memory page by page, at
// a cost on a virtual machine: parts of the file are read side by side.
QByteArray leesGeheel(QFile &f)
{
#if defined(Q_OS_UNIX)
    constexpr int kDelen = 4;
    constexpr qint64 kKlein = 1024 * 1024;   // below this one part is as quick
    const qint64 grootte = f.size();
    const int fd = f.handle();
    if (fd >= 0 && grootte >= kKlein && f.pos() == 0) {
        QByteArray bytes(grootte, Qt::Uninitialized);
        char *const data = bytes.data();
        std::array<bool, kDelen> gelezen{};
        sideBySideParts(grootte, kDelen, [&](qint64 begin, qint64 eind, int deel) {
            for (qint64 at = begin; at < eind;) {
                const ssize_t n = ::pread(fd, data + at, size_t(eind - at), off_t(at));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return;
                at += n;
            }
            // The program's first look at a page the system filled costs
            // about as much again: the part's thread takes it too.
            const volatile char *const gezien = data;
            for (qint64 at = begin; at < eind; at += 4096)
                (void)gezien[at];
            gelezen[size_t(deel)] = true;
        });
        // A file that changed size meanwhile is read as readAll() reads it.
        char meer = 0;
        if (std::all_of(gelezen.cbegin(), gelezen.cend(), [](bool b) { return b; })
            && ::pread(fd, &meer, 1, off_t(grootte)) == 0)
            return bytes;
    }
#endif
    return f.readAll();
}

// The checks of controleerBestand() on the file's lines as split already.
Bestandscontrole controleerRegels(const QByteArray &bytes, QList<QByteArray> regels);

// Characters `kolom`.. (1-based) of a line, `breedte` of them.
QString veld(const QString &r, int kolom, int breedte)
{
    return r.mid(kolom - 1, breedte);
}

// A whole number of the file in its field's range; 0 when it is none.
qint64 getal(const QString &r, int kolom, int breedte)
{
    // Most fields are plain digits: those are read in place (twelve digits
    // at most are always in the range).
    const qsizetype begin = kolom - 1, eind = qMin<qsizetype>(r.size(), begin + breedte);
    if (breedte <= 12 && begin < eind)
        if (const qint64 n = udp::cijferwaarde(QStringView(r).mid(begin, eind - begin), 12); n >= 0)
            return n;
    return values::wholeVal(veld(r, kolom, breedte), 0, 999999999999LL, 0);
}

// A text field the writer wrote as stored, blanks after it: the stored text.
// (A file of an older writer has "0" after it, which is taken as it stands.)
QString zoalsBewaard(const QString &r, int kolom, int breedte)
{
    QString t = veld(r, kolom, breedte);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

QString rechts(qint64 n, int breedte)
{
    return QString::number(n).rightJustified(breedte, u' ');
}

// Every pass asks each of the file's lines for its family: with the code a
// literal this compiles to a compare of its few bytes in place.
inline bool begintMet(const QByteArray &r, const char *familie)
{
    const std::size_t n = std::strlen(familie);
    return std::size_t(r.size()) >= n && std::memcmp(r.constData(), familie, n) == 0;
}

qint64 bytesom(const QByteArray &r, int tekens = 0)
{
    const int n = tekens > 0 ? qMin(tekens, int(r.size())) : int(r.size());
    qint64 s = 0;
    const auto *p = reinterpret_cast<const uchar *>(r.constData());
    for (int i = 0; i < n; ++i)
        s += p[i];
    return s;
}

// Whether the last eight characters of a line are the check code of the
// rest, in hexadecimal digits of either case (udp::crc32hex writes them),
// compared in place: a large file has tens of thousands of lines.
bool codeKlopt(const QByteArray &r)
{
    const qsizetype n = r.size() - udp::kControlecodeLengte;
    if (n < 0)
        return false;
    char code[udp::kControlecodeLengte];
    udp::crc32hexNaar(r.constData(), n, code);
    return qstrnicmp(code, udp::kControlecodeLengte, r.constData() + n, udp::kControlecodeLengte) == 0;
}

// A coordinate of a member line ("+DDMMSS.ss"; a comma counts as a point):
// its value at the file's two decimals, and the text it is stored as (the
// one coordinate form of the program).
struct Coordinaat {
    double waarde = 0;
    QString tekst;
};

Coordinaat coordinaat(const QString &bestandstekst)
{
    Coordinaat c;
    const QString t = bestandstekst.trimmed();
    // The usual field is already in that form (all but a negative zero, which
    // is stored as "+000000.00"): its value is read from its digits.
    if (t.size() == 10 && (t[0] == u'+' || t[0] == u'-') && t[7] == u'.') {
        qint64 n = 0;
        int i = 1;
        for (; i < 10; ++i) {
            if (i == 7)
                continue;
            if (t[i] < u'0' || t[i] > u'9')
                break;
            n = n * 10 + (t[i].unicode() - u'0');
        }
        if (i == 10 && (n != 0 || t[0] == u'+')) {
            c.tekst = t;
            c.waarde = (t[0] == u'-' ? -double(n) : double(n)) / 100.0;
            return c;
        }
    }
    c.tekst = coordinaatveld(t);
    double v = 0;
    if (!values::realNumber(c.tekst, -1e7, 1e7, &v))
        v = 0;
    c.waarde = std::round(v * 100.0) / 100.0;
    return c;
}

// A stored coordinate of the member store, at the file's precision.
double opgeslagenCoordinaat(const QString &tekst)
{
    double v = 0;
    QString t = tekst.trimmed();
    t.replace(u',', u'.');
    if (!values::realNumber(t, -1e7, 1e7, &v))
        v = 0;
    return std::round(v * 100.0) / 100.0;
}

QString samenvattingsregel(const QString &label, qint64 getal, std::optional<int> aantal, bool ok)
{
    QString r = label + rechts(getal, 15);
    if (aantal)
        r += QStringLiteral("  AANTAL RECS: ") + rechts(*aantal, 5);
    return r + QStringLiteral("     ") + (ok ? QStringLiteral("OK") : QStringLiteral("Niet OK"));
}

// The two-letter organisation codes with a level of their own: "R05" a
// rayon at level 5, "S12" a combination at level 12.
int codeniveau(const QString &org, QChar letter)
{
    if (org.size() == 3 && org.at(0).toUpper() == letter && org.at(1).isDigit() && org.at(2).isDigit())
        return org.mid(1).toInt();
    return 0;
}

bool niveauvlag(const QString &naam, int niveau)
{
    const QString n = naam.toUpper();
    return (n.contains(QStringLiteral("AFD")) && (niveau == 7 || niveau == 8))
           || (n.contains(QStringLiteral("NAT")) && niveau == 9) || (n.contains(QStringLiteral("ZLU")) && niveau == 11)
           || (n.contains(QStringLiteral("INT")) && niveau == 13);
}

// A pool sheet or pigeon is stored during a results run only in the zone
// the run works on: the sheet's zone begins with "X" or its first letter is
// the zone letter at the end of `zonesleutel`.
bool zonePast(const QString &zonesleutel, const QString &zone)
{
    if (zonesleutel.isEmpty())
        return true;
    const QString z = zone.trimmed().toUpper();
    return !z.isEmpty() && (z.at(0) == u'X' || z.at(0) == zonesleutel.back().toUpper());
}

// The five stores gather their writes into the one commit of the reader's
// batch while it lives (see RecordStore::setWholeBatch).
class Geheel {
public:
    explicit Geheel(Bron s)
        : m_s(s)
    {
        zet(true);
    }
    ~Geheel() { zet(false); }
    Geheel(const Geheel &) = delete;
    Geheel &operator=(const Geheel &) = delete;

private:
    Bron m_s;
    void zet(bool geheel)
    {
        for (RecordStore *st : {&m_s.vspoule, &m_s.duif, &m_s.klok, &m_s.lid, &m_s.hok})
            st->setWholeBatch(geheel);
    }
};

// The fields of a new loft ring from pigeon line `r`; with `korf` below 0
// its vaccination and basketing stay unset.
bool hokringVelden(RecordStore &hok, const QString &r, const QString &pkey, int korf, bool vaccin)
{
    const QString ring = veld(r, 23, 10);
    const QString ringtekst = QString::number(values::wholeVal(ring, 0, 9999999999LL, 0)).rightJustified(7, u'0');
    hok.addNew();
    bool ok = hok.setField(hokveld("Pkey"), pkey);
    ok = ok && hok.setField(hokveld("Jaar"), veld(r, 21, 2));
    ok = ok && hok.setField(hokveld("Ringnummer"), ringtekst);
    // The file's fill "0" is no sex, for the ring as for its pigeon.
    ok = ok && hok.setField(hokveld("M/V"), sexeUitUdp(veld(r, 16, 1)));
    ok = ok && hok.setField(hokveld("Land"), veld(r, 17, 4).left(3));
    ok = ok && hok.setField(hokveld("Chipring"), veld(r, 80, 8));
    ok = ok && hok.setField(hokveld("Sleutel"), veld(r, 8, 8) + ringtekst.right(3));
    ok = ok && hok.setField(hokveld("Lid"), veld(r, 8, 8));
    ok = ok && hok.setField(hokveld("Systeem"), QStringLiteral("UDP-bestand"));
    if (korf >= 0) {
        ok = ok && hok.setField(hokveld("Vaccin"), vaccin ? 1 : 0);
        ok = ok && hok.setField(hokveld("Korf"), korf);
    }
    return ok;
}

// Decides which loft rings of a file go into the register and stores them
// there on a thread of its own, then builds the indexes the register set
// aside (RecordStore::endBulk), while the reader fills the other stores.
// besloten() waits for the decisions; nothing else may use the register
// until wacht() has returned, which gives the first failure (empty: none).
class Hokschrijver {
public:
    // A ring to store from line `regel`, or (with `ladies`) the Ladies-L name
    // of a ring stored before it.
    struct Klus {
        qsizetype regel = 0;
        QString pkey;
        int korf = -1;
        QString ladies;
    };
    // `besluit` (may be empty) gives the rings to store; about `warm` bytes
    // of the thread's memory for them are touched while it decides
    // (WarmMemory).
    Hokschrijver(RecordStore &hok, const QList<QByteArray> &regels, std::function<std::vector<Klus>()> besluit,
                 std::size_t warm = 0)
        : m_hok(hok), m_regels(regels), m_besluit(std::move(besluit)), m_warm(warm)
    {
        try {
            m_draad = std::thread([this] { schrijf(); });
        } catch (const std::system_error &) {
            schrijf();   // no thread to be had: this one does it now
        }
    }
    ~Hokschrijver() { wacht(); }
    Hokschrijver(const Hokschrijver &) = delete;
    Hokschrijver &operator=(const Hokschrijver &) = delete;
    QString wacht()
    {
        if (m_draad.joinable())
            m_draad.join();
        return m_fout;
    }
    void besloten() { m_besloten.wait(); }

private:
    // As the reader's own writes: a field that cannot be set gives the
    // store's error, a record that cannot be written its key as well.
    void schrijf()
    {
        adviseHugePages();   // the register's rings and pages: megabytes of fresh memory
        // Two threads touch the pages: the decisions leave them little time.
        WarmMemory warm(m_warm, 2);
        if (m_besluit)
            m_klussen = m_besluit();
        m_besloten.count_down();
        warm.ready();
        for (const Klus &k : m_klussen) {
            const bool velden = k.ladies.isNull()
                                    ? hokringVelden(m_hok, codec::fromCp1252(m_regels.at(k.regel)), k.pkey, k.korf, false)
                                    : m_hok.seek(k.pkey) != 0 || m_hok.setField(hokveld("Ladies-L"), k.ladies);
            if (!velden) {
                m_fout = m_hok.lastError();
                m_hok.cancelUpdate();
                return;
            }
            if (!m_hok.update()) {
                m_fout = QStringLiteral("hokring ") + k.pkey + QStringLiteral(": ") + m_hok.lastError();
                m_hok.cancelUpdate();
                return;
            }
        }
        if (!m_hok.endBulk())
            m_fout = m_hok.lastError();
    }

    RecordStore &m_hok;
    const QList<QByteArray> &m_regels;
    std::function<std::vector<Klus>()> m_besluit;
    std::size_t m_warm = 0;
    std::vector<Klus> m_klussen;
    std::latch m_besloten{1};
    QString m_fout;
    std::thread m_draad;
};

class Lezer {
public:
    Lezer(Bron s, const LeesInvoer &in, Leeslijsten &l, const LeesKoppeling &k)
        : m_s(s), m_in(in), m_l(l), m_k(k)
    {
    }

    ~Lezer()
    {
        if (m_klokdraad.joinable())
            m_klokdraad.join();
    }
    Lezer(const Lezer &) = delete;
    Lezer &operator=(const Lezer &) = delete;

    LeesUitkomst run();

private:
    Bron m_s;
    const LeesInvoer &m_in;
    Leeslijsten &m_l;
    const LeesKoppeling &m_k;
    LeesUitkomst m_u;

    QString m_org, m_naam, m_wedvluchtnaam;
    QDateTime m_losdatum;   // the release time taken from the file (valid only then)
    int m_racejaar = 0;
    int m_losjaarcijfer = 0;
    bool m_klokkingen = false;
    bool m_log = false;
    QStringList m_logregels;
    QByteArray m_bytes;                         // the file; m_regels are views into it
    // The lines as read; each pass decodes the lines of the family it reads
    // when it reads them (a large file's lines are not all kept decoded).
    QList<QByteArray> m_regels;
    QList<bool> m_goed;
    int m_duifregels = 0;                       // the file's pigeon lines
    QHash<QString, int> m_ladiestelling;
    QHash<QString, int> m_zondagvlag;          // member -> Sunday flag of its member line
    // The loft rings stored from this file when the register was empty
    // before it, with what the pigeons' pass reads of them: that pass then
    // needs no look-up in the register.
    struct Ring {
        int korf = 0;
        QString ladies;
        bool ladiesBekend = true;   // false: the register has it
    };
    std::vector<Ring> m_ringlijst;
    std::optional<QHash<QString, int>> m_ringen;   // key -> m_ringlijst
    std::vector<int> m_ringregel;                  // pigeon line -> m_ringlijst (-1: none)
    std::optional<Hokschrijver> m_hokschrijver;
    // The clocks' pass, on a thread of its own beside the members' and
    // sheets' passes (see run()), and what it found.
    std::thread m_klokdraad;
    bool m_klokOk = true;
    QString m_klokfout;
    qint32 m_voortgang = 0;
    QString m_storefout;
    int m_geweigerdeDeelnemers = 0;   // refused in this call for want of a registration

    QString regel(int i) const { return codec::fromCp1252(m_regels.at(i)); }
    bool familie(int i, const char *f) const { return begintMet(m_regels.at(i), f); }

    void status(const QString &t)
    {
        if (m_k.status)
            m_k.status(t);
    }
    // The reading is over: a file read fills the bar, one not read empties
    // it; the bar never stops part-way while the closing message is up.
    void voortgangKlaar(bool gelezen)
    {
        m_voortgang = 0;
        if (m_k.voortgang)
            m_k.voortgang(gelezen ? 250 : 0);
    }
    void stap()
    {
        m_voortgang = (m_voortgang + 1) % 250;
        if (m_k.voortgang)
            m_k.voortgang(m_voortgang);
    }
    // A message or a question waits on the user in an event loop of its
    // own, in which any window may read the stores: the loft rings' thread
    // is let finish first (what it reports is taken after the last pass).
    void stilAanHokken()
    {
        if (m_hokschrijver)
            (void)m_hokschrijver->wacht();
        if (m_klokdraad.joinable())
            m_klokdraad.join();
    }
    void melding(const QString &tekst, const QString &titel = QString(), bool kritiek = false)
    {
        stilAanHokken();
        if (m_k.melding)
            m_k.melding(tekst, titel, kritiek);
    }
    bool vraag(const QString &tekst, const QString &titel, bool standaardNee = false)
    {
        stilAanHokken();
        return m_k.vraag ? m_k.vraag(tekst, titel, standaardNee) : true;
    }
    void log(const QString &regel)
    {
        if (m_log)
            m_logregels << regel;
    }
    void rapport(const QString &regel)
    {
        ++m_u.meldingen;
        log(regel);
    }
    bool vraagbaar() const { return !m_in.stil; }
    bool clubfilter(const QString &r) const
    {
        return m_in.inleesvereniging == QStringLiteral("9999") || m_in.inleesvereniging == veld(r, 8, 4);
    }

    // Store helpers: a failure ends the run; the batch then rolls back.
    bool zet(RecordStore &st, int veld, const QVariant &waarde)
    {
        if (!m_storefout.isEmpty())
            return false;
        if (!st.setField(veld, waarde)) {
            m_storefout = st.lastError();
            st.cancelUpdate();
            return false;
        }
        return true;
    }
    bool bewaar(RecordStore &st, const QString &wat) { return bewaar(st, wat, m_storefout); }
    // As bewaar(), with the failure in `fout`.
    bool bewaar(RecordStore &st, const QString &wat, QString &fout)
    {
        if (!fout.isEmpty()) {
            st.cancelUpdate();
            return false;
        }
        if (!st.update()) {
            fout = wat + QStringLiteral(": ") + st.lastError();
            st.cancelUpdate();
            return false;
        }
        return true;
    }

    void schrijfLog(const QString &samenvatting);
    // Shows the check-code log of a run that reported something (the first
    // organisation's call, not a quiet one).
    void logTonen();
    bool vanDezeWedvlucht(QString &fout) const;
    bool lostijd(QString &bevestiging, QString &fout);
    void pas1Lijsten();
    bool pas1Hokringen();
    bool hokringenKiezen(const QSet<QString> &zondag, bool leeg, std::vector<Hokschrijver::Klus> &klussen);
    bool pas2Leden();
    bool pas3Poulen();
    bool pas4Klokken(QString &fout);
    bool pas5Duiven();
    bool hokringToevoegen(const QString &r, const QString &pkey, int korf, bool vaccin);

    // A pigeon line's clocking as the pigeons are read: the clock time that
    // counts and the moment it stands for.
    struct Klokking {
        QString ddmm;
        int klokjaar = 0;
        QString kloktijd;
        std::optional<QDateTime> constatering;
    };
    bool natour() const { return m_in.wedvluchtcode.startsWith(u'N', Qt::CaseInsensitive); }
    // A pigeon line whose clock time is zeros or blanks when only clocked
    // pigeons are read in: duifGelezen() would say no, here without decoding
    // the line.
    bool nietGeklokt(int i) const
    {
        if ((!m_klokkingen && !m_in.alleslezen) || m_in.taak == 1)
            return false;
        const QByteArray &b = m_regels.at(i);
        for (qsizetype k = 56; k < qMin<qsizetype>(b.size(), 62); ++k)
            if (b.at(k) != '0' && b.at(k) != ' ')
                return false;
        return true;
    }
    QSet<QString> zondagsrust() const;
    QStringList waarschuwingen();
    bool duifGelezen(const QString &r, const QSet<QString> &zondag, Klokking &k, bool moment = true) const;
    std::optional<QDateTime> kontroleVervangt(const QString &r, const Klokking &k) const;
    int aankomstenDieVervallen();
};

bool Lezer::vanDezeWedvlucht(QString &fout) const
{
    // The first header line names the release: its date and its site.
    for (int i = 0; i < m_regels.size(); ++i) {
        if (!familie(i, "0000") || !m_goed.at(i))
            continue;
        const QString r = regel(i);
        const QString datum = veld(r, 6, 6);
        const QString losdatum = m_in.losdatum.date().toString(QStringLiteral("ddMMyy"));
        const qint64 code = getal(r, 16, 4);
        if (datum != losdatum || (m_in.npoLoscode > 0 && code > 0 && code != m_in.npoLoscode)) {
            fout = QStringLiteral("Het bestand: ") + m_in.bestand
                   + QStringLiteral(" hoort bij een andere wedvlucht (losplaats ") + veld(r, 20, 20).trimmed()
                   + QStringLiteral(", losdatum ") + datum + QStringLiteral(").") + kCrlf
                   + QStringLiteral("Er is niets ingelezen.");
            return false;
        }
        return true;
    }
    fout = QStringLiteral("Het bestand: ") + m_in.bestand
           + QStringLiteral(" heeft geen losplaatsregel en is geen wedvluchtbestand.") + kCrlf
           + QStringLiteral("Er is niets ingelezen.");
    return false;
}

// The release time of a file with clockings against the race's own: speeds
// are worked out from it. A race whose release time is still 00:00 takes the
// file's, which the confirmation then names (a run without a confirmation
// cannot take it); a race whose time differs from the file's refuses it,
// naming both. False with `fout` when the file is refused.
bool Lezer::lostijd(QString &bevestiging, QString &fout)
{
    for (int i = 0; i < m_regels.size(); ++i) {
        if (!familie(i, "0000") || !m_goed.at(i))
            continue;
        const QString r = regel(i);
        const QTime bestand(int(getal(r, 12, 2)), int(getal(r, 14, 2)));
        if (!bestand.isValid() || bestand == QTime(0, 0))
            return true;   // the file names no release time
        const QTime eigen = m_in.losdatum.time();
        const QString hhmm = bestand.toString(QStringLiteral("HH:mm"));
        if (eigen == QTime(0, 0)) {
            const bool bevestigd = (m_in.modus == 1 || m_in.modus == 999) && !m_in.stil && !m_in.automatisch;
            // Without clockings no speed hangs on it: a run that asks
            // nothing leaves the race as it is, and reads the pigeons.
            if (!bevestigd && !m_klokkingen)
                return true;
            if (!bevestigd) {
                fout = QStringLiteral("De wedvlucht heeft nog geen lostijd (00:00); het bestand: ") + m_in.bestand
                       + QStringLiteral(" zegt gelost om ") + hhmm + QStringLiteral(". Vul de lostijd in of lees het "
                                                                          "bestand met bevestiging in.")
                       + kCrlf + QStringLiteral("Er is niets ingelezen.");
                return false;
            }
            m_losdatum = QDateTime(m_in.losdatum.date(), bestand, m_in.losdatum.timeZone());
            bevestiging += QStringLiteral("De wedvlucht heeft nog geen lostijd: de lostijd ") + hhmm
                           + QStringLiteral(" uit het bestand wordt overgenomen en de snelheden worden daarmee berekend.")
                           + kCrlf + kCrlf;
            return true;
        }
        if (QTime(eigen.hour(), eigen.minute()) != bestand) {
            // A basketing file written before the release was moved carries
            // no speed: the race keeps its own time, and the question says so.
            if (!m_klokkingen) {
                bevestiging += QStringLiteral("De wedvlucht houdt haar eigen lostijd ")
                               + eigen.toString(QStringLiteral("HH:mm")) + QStringLiteral("; het bestand zegt ") + hhmm
                               + QStringLiteral(".") + kCrlf + kCrlf;
                return true;
            }
            fout = QStringLiteral("De lostijd van de wedvlucht (") + eigen.toString(QStringLiteral("HH:mm"))
                   + QStringLiteral(") verschilt van die in het bestand: ") + m_in.bestand + QStringLiteral(" (gelost: ")
                   + hhmm + QStringLiteral(").") + kCrlf + QStringLiteral("Er is niets ingelezen.");
            return false;
        }
        return true;
    }
    return true;
}

void Lezer::logTonen()
{
    if (m_in.orgrij == 1 && !m_in.stil && m_u.meldingen > 0 && !m_u.logbestand.isEmpty() && m_k.toonLog)
        m_k.toonLog(m_u.logbestand);
}

void Lezer::schrijfLog(const QString &samenvatting)
{
    // Only the first organisation's call writes the whole log; a later one
    // adds the participants it refused, so that the log names every one.
    if (!m_log && m_geweigerdeDeelnemers > 0) {
        m_log = true;
        m_logregels = QStringList{QString(), QStringLiteral("Organisatie ") + m_naam + QLatin1Char(':')}
                      + m_l.nietIngetekend.mid(m_l.nietIngetekend.size() - m_geweigerdeDeelnemers);
        const QString alleen = m_logregels.join(kCrlf);
        m_logregels.clear();
        return schrijfLog(alleen);
    }
    if (!m_log)
        return;
    if (!paths::isSafeFileNamePart(m_in.wedvluchtcode.trimmed()))
        return;
    m_logregels << QString() << samenvatting << QString() << QString();
    const QString naam = QStringLiteral("crclogfile") + m_in.wedvluchtcode.trimmed() + QStringLiteral(".log");
    const QString pad = paths::join(m_in.werkmap, naam);
    QFile f(pad);
    if (!QDir().mkpath(m_in.werkmap) || !f.open(QIODevice::Append))
        return;
    QString tekst = m_logregels.join(kCrlf) + kCrlf;
    const bool geschreven = f.write(codec::toCp1252(tekst)) >= 0;
    f.close();
    m_u.logbestand = pad;
    // A copy beside the race's files; a missing folder is no fault.
    if (geschreven && paths::isSafeFileNamePart(m_wedvluchtnaam)) {
        const QString map = paths::join(m_in.transmitmap, m_wedvluchtnaam);
        if (QFileInfo(map).isDir()) {
            const QString kopie = paths::join(map, naam);
            QFile::remove(kopie);
            (void)QFile::copy(pad, kopie);   // a convenience copy; the log itself is written
        }
    }
}

// What the file says in two places that do not agree, or in a form its
// record does not have: warnings in the summary and the log; nothing that is
// stored changes by them.
QStringList Lezer::waarschuwingen()
{
    QStringList w;
    const auto waarschuw = [&](int i, const QString &tekst) {
        const QString t = QStringLiteral("WAARSCHUWING regel %1: ").arg(i + 1) + tekst;
        w << t;
        log(t);
        ++m_u.meldingen;
    };
    bool ladies = false;
    for (int i = 0; i < m_regels.size(); ++i) {
        const QByteArray &b = m_regels.at(i);
        if (familie(i, "0000") && b.size() >= 93 && b.mid(73, 20).contains(',')) {
            waarschuw(i, QStringLiteral("een coordinaat van de losplaats met een decimale komma"));
        } else if (familie(i, "40") && b.size() >= 62) {
            bool geklokt = false;
            for (int k = 56; k < 62; ++k)
                geklokt = geklokt || (b.at(k) != '0' && b.at(k) != ' ');
            if (!geklokt && (b.at(47) != '0' || b.at(48) != '0'))
                waarschuw(i, QStringLiteral("niet geklokte duif met kloknummer %1 (lid %2)")
                                 .arg(QString::fromLatin1(b.mid(47, 2)), QString::fromLatin1(b.mid(7, 8))));
        } else if (familie(i, "80")) {
            ladies = true;
        }
    }
    if (!ladies)
        return w;
    QHash<QString, qint64> ladiesnummer;   // loft-ring key -> Ladies-L number of its pigeon line
    for (int i = 0; i < m_regels.size(); ++i)
        if (familie(i, "40") && m_regels.at(i).size() >= 79) {
            const QString r = regel(i);
            ladiesnummer.insert(ringkey(int(getal(r, 21, 2)), getal(r, 23, 10)), getal(r, 77, 3));
        }
    for (int i = 0; i < m_regels.size(); ++i) {
        if (!familie(i, "80"))
            continue;
        const QString r = regel(i);
        const QString sleutel = veld(r, 20, 12).trimmed();
        const auto er = ladiesnummer.constFind(sleutel);
        if (er != ladiesnummer.constEnd() && *er != getal(r, 16, 4))
            waarschuw(i, QStringLiteral("Ladies-L nummer %1 van ring %2 verschilt van %3 op de duivenregel")
                             .arg(getal(r, 16, 4))
                             .arg(sleutel)
                             .arg(*er));
    }
    return w;
}

// Pass 1: the participant lists of the import window, the Sunday flags, the
// Ladies-L names, whether the file holds clockings, the race year.
void Lezer::pas1Lijsten()
{
    const bool zlu = m_naam.toUpper().contains(QStringLiteral("ZLU"));
    for (int i = 0; i < m_regels.size(); ++i) {
        stap();
        if (familie(i, "0000")) {
            const int jaar = 2000 + int(getal(regel(i), 10, 2));
            if (m_goed.at(i) && jaar >= 2010)
                m_racejaar = jaar;
            continue;
        }
        if (familie(i, "80")) {
            const QString naam = veld(regel(i), 32, 20);
            if (!naam.trimmed().isEmpty())
                ++m_ladiestelling[naam];
            continue;
        }
        if (!m_goed.at(i))
            continue;
        if (familie(i, "10")) {
            const QString r = regel(i);
            m_zondagvlag.insert(veld(r, 8, 8), int(getal(r, 50, 1)));
            if (zlu && getal(r, 137, 1) == 0)
                m_l.bingo12.append({veld(r, 8, 8), QString::number(getal(r, 134, 3)), QString()});
        } else if (familie(i, "20")) {
            const QString r = regel(i);
            if (getal(r, 16, 2) == 2 && m_in.aantalgezet)
                m_l.bingo12.append({veld(r, 8, 8), QString::number(getal(r, 20, 3)), QStringLiteral("2")});
        } else if (familie(i, "40")) {
            if (!m_klokkingen && getal(regel(i), 57, 6) > 0)
                m_klokkingen = true;
        }
    }
}

bool Lezer::hokringToevoegen(const QString &r, const QString &pkey, int korf, bool vaccin)
{
    RecordStore &hok = m_s.hok;
    if (!m_storefout.isEmpty())
        return false;
    if (!hokringVelden(hok, r, pkey, korf, vaccin)) {
        m_storefout = hok.lastError();
        hok.cancelUpdate();
        return false;
    }
    ++m_u.hokringen;
    if (!bewaar(hok, QStringLiteral("hokring ") + pkey))
        return false;
    if (m_ringen) {
        m_ringen->insert(pkey, int(m_ringlijst.size()));
        m_ringlijst.push_back({hok.field(hokveld("Korf")).toInt(), hok.field(hokveld("Ladies-L")).toString()});
    }
    return true;
}

// The members who do not race on Sunday once the member lines are read:
// those the caller listed and those whose member line says so.
QSet<QString> Lezer::zondagsrust() const
{
    QSet<QString> z(m_l.zondag.cbegin(), m_l.zondag.cend());
    for (int i = 0; i < m_regels.size(); ++i)
        if (m_goed.at(i) && familie(i, "10")) {
            const QString r = regel(i);
            if (getal(r, 50, 1) == 1)
                z.insert(veld(r, 8, 8));
        }
    return z;
}

// Whether the pigeon of a pigeon line is read in: in a Ladies race only its
// Ladies pigeons; in a file with clockings only the clocked pigeons (a
// clocking on a Sunday does not count for a member who does not race on
// Sunday), unless every pigeon is to be read. `k` receives its clocking;
// its moment only with `moment`.
bool Lezer::duifGelezen(const QString &r, const QSet<QString> &zondag, Klokking &k, bool moment) const
{
    if (m_in.ladiesvlucht && !QString::number(getal(r, 23, 10)).rightJustified(7, u'0').startsWith(QStringLiteral("70"))
        && getal(r, 77, 3) == 0)
        return false;
    k.kloktijd = veld(r, 57, 6);
    if (k.kloktijd.trimmed().isEmpty())
        k.kloktijd = QStringLiteral("000000");
    k.ddmm = veld(r, 53, 4);
    k.klokjaar = udpjaar(k.ddmm.left(2).toInt(), k.ddmm.mid(2, 2).toInt(), m_racejaar, m_in.losdatum.date());
    if (moment)
        k.constatering = udpdatumtijd(k.ddmm, k.klokjaar, k.kloktijd);
    if (m_in.nietopzondag && values::wholeVal(k.kloktijd, 0, 999999, 0) > 0 && zondag.contains(veld(r, 8, 8))) {
        const auto op = moment ? k.constatering : udpdatumtijd(k.ddmm, k.klokjaar, k.kloktijd);
        if (op && op->date().dayOfWeek() == Qt::Sunday)
            k.kloktijd = QStringLiteral("000000");
    }
    const bool geklokt = values::wholeVal(k.kloktijd, 0, 999999, 0) > 0;
    return geklokt || (!m_klokkingen && !m_in.alleslezen) || m_in.taak == 1;
}

// A control time more than a quarter of an hour from the clocking takes
// its place: the moment it stands for (nothing when the clocking stands).
std::optional<QDateTime> Lezer::kontroleVervangt(const QString &r, const Klokking &k) const
{
    if (!k.constatering || r.size() <= 75 || getal(r, 69, 6) <= 0)
        return std::nullopt;
    const auto kontrole = udpdatumtijd(k.ddmm, k.klokjaar, veld(r, 69, 6));
    if (kontrole && std::llabs(k.constatering->secsTo(*kontrole)) > 900)
        return kontrole;
    return std::nullopt;
}

// How many arrivals stored in the race the file's clockings would replace
// by another: the pigeons that pass 5 reads with a clocking other than the
// stored one. A line without a clocking replaces none (pass 5 keeps the
// stored arrival), nor does a line that is not stored at all.
int Lezer::aankomstenDieVervallen()
{
    RecordStore &duif = m_s.duif;
    if (!m_klokkingen || duif.recordCount() == 0)
        return 0;
    const QSet<QString> zondag = m_in.nietopzondag ? zondagsrust() : QSet<QString>();
    QHash<QString, bool> leden;
    m_s.lid.setIndex(QStringLiteral("NPO-lidnr"));
    int n = 0;
    for (int i = 0; i < m_regels.size(); ++i) {
        if (!m_goed.at(i) || !familie(i, "40") || nietGeklokt(i))
            continue;
        const QString r = regel(i);
        Klokking kl;
        if (!duifGelezen(r, zondag, kl))
            continue;
        const QString kloktijd = kontroleVervangt(r, kl) ? veld(r, 69, 6) : kl.kloktijd;
        const qint64 nieuw = values::wholeVal(kloktijd, 0, 999999, 0);
        if (nieuw <= 0)
            continue;
        const QString lidnr = veld(r, 8, 8);
        if (!zoekDuif(duif, int(getal(r, 21, 2)), getal(r, 23, 10))
            || duif.field(QStringLiteral("Lid")).toString().trimmed() != lidnr.trimmed())
            continue;
        const qint64 bewaard = values::wholeVal(duif.field(duifveld("Const-tijd")).toString(), 0, 999999, 0);
        if (bewaard <= 0 || bewaard == nieuw)
            continue;
        auto isLid = leden.find(lidnr);
        if (isLid == leden.end())
            isLid = leden.insert(lidnr, m_s.lid.seek(lidnr) == 0);
        if (isLid.value())
            ++n;
    }
    return n;
}

// After the confirmation: every pigeon's ring into the loft-ring register,
// and the Ladies-L names the file carries.
bool Lezer::pas1Hokringen()
{
    RecordStore &hok = m_s.hok;
    hok.setIndex(QStringLiteral("Pkey"));
    // A ring whose pigeon is read in later is marked basketed as it is
    // stored, rather than stored and then changed (the same record).
    const bool korfVooraf = !natour();
    const QSet<QString> zondag = korfVooraf && m_in.nietopzondag ? zondagsrust() : QSet<QString>();
    // An empty register: which rings the file brings, and what of them the
    // pigeons' pass needs, is known without it; they are written beside the
    // other passes.
    const bool leeg = hok.recordCount() == 0;
    m_ringen.reset();
    m_ringlijst.clear();
    m_ringregel.clear();
    if (!leeg) {
        std::vector<Hokschrijver::Klus> geen;
        return hokringenKiezen(zondag, false, geen);
    }
    m_ringen.emplace();
    m_ringen->reserve(m_regels.size());
    m_ringregel.assign(size_t(m_regels.size()), -1);
    // The decisions too are made on the rings' thread, beside the next
    // passes: only the pigeons' pass reads them (after besloten()).
    // The rings of a large file fill about as many megabytes as the file.
    const std::size_t warm = m_bytes.size() >= 1024 * 1024 ? std::size_t(m_bytes.size()) * 3 / 2 : 0;
    m_hokschrijver.emplace(
        hok, m_regels,
        [this, zondag] {
            std::vector<Hokschrijver::Klus> klussen;
            (void)hokringenKiezen(zondag, true, klussen);
            return klussen;
        },
        warm);
    return true;
}

// Pass 1's loop: with `leeg` it only decides (into `klussen`, m_ringen, the
// lists beside it and the count of rings), touching neither the register nor
// anything the other passes use; otherwise it writes the register as it goes.
bool Lezer::hokringenKiezen(const QSet<QString> &zondag, bool leeg, std::vector<Hokschrijver::Klus> &klussen)
{
    RecordStore &hok = m_s.hok;
    const bool korfVooraf = !natour();
    if (leeg) {
        klussen.reserve(size_t(m_regels.size()));
        m_ringlijst.reserve(size_t(m_regels.size()));
    }
    for (int i = 0; i < m_regels.size(); ++i) {
        if (!m_goed.at(i) || !(familie(i, "40") || familie(i, "80")))
            continue;
        const QString r = regel(i);
        if (r.startsWith(QStringLiteral("40"))) {
            const QString pkey = ringkey(int(getal(r, 21, 2)), getal(r, 23, 10));
            if (leeg) {
                if (const auto er = m_ringen->constFind(pkey); er != m_ringen->constEnd()) {
                    m_ringregel[size_t(i)] = *er;
                    continue;
                }
            } else if (zoekHokring(hok, pkey)) {
                continue;
            }
            Klokking k;
            const int korf = korfVooraf && !nietGeklokt(i) && duifGelezen(r, zondag, k, false) ? 1 : -1;
            if (!leeg) {
                if (!hokringToevoegen(r, pkey, korf, false))
                    return false;
                continue;
            }
            klussen.push_back({i, pkey, korf, QString()});
            m_ringregel[size_t(i)] = int(m_ringlijst.size());
            m_ringen->insert(pkey, int(m_ringlijst.size()));
            m_ringlijst.push_back({korf == 1 ? 1 : 0, QString(), true});
            ++m_u.hokringen;
        } else if (r.startsWith(QStringLiteral("80"))) {
            const QString naam = veld(r, 32, 20);
            const QString sleutel = eenRingkey(veld(r, 20, 12));
            if (naam.trimmed().isEmpty() || sleutel.isEmpty()
                || (leeg ? !m_ringen->contains(sleutel) : !zoekHokring(hok, sleutel)))
                continue;
            if (leeg) {
                klussen.push_back({i, sleutel, -1, naam});
                m_ringlijst[size_t(m_ringen->value(sleutel))].ladiesBekend = false;
            } else if (!zet(hok, hokveld("Ladies-L"), naam) || !bewaar(hok, QStringLiteral("hokring ") + sleutel)) {
                return false;
            }
            ++m_u.hokringen;
        }
    }
    return true;
}

bool Lezer::pas2Leden()
{
    status(QStringLiteral("Bezig met ledenbestand kontroleren."));
    RecordStore &lid = m_s.lid;
    RecordStore &vs = m_s.vspoule;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    const bool hogerNiveau = m_in.aantalgezet && niveauvlag(m_naam, m_in.niveau);
    for (int i = 0; i < m_regels.size(); ++i) {
        stap();
        if (!m_goed.at(i) || !familie(i, "10"))
            continue;
        const QString r = regel(i);
        const QString lidnr = veld(r, 8, 8);
        const Coordinaat noord = coordinaat(veld(r, 30, 10));
        const Coordinaat oost = coordinaat(veld(r, 40, 10));
        if (lid.seek(lidnr) != 0) {
            // A file written for privacy carries the fill "0" where the name,
            // address, postcode and telephone are: the member is added with
            // his number, coordinates and place, and those fields empty (his
            // pigeons and amounts need him in the store).
            const auto prive = [&r](int kolom, int breedte) {
                const QString t = veld(r, kolom, breedte);
                return t.count(u'0') == t.size() ? QString() : t;
            };
            const QString naam = prive(51, 20), adres = prive(71, 30), postcode = prive(101, 7);
            const QString telefoon = prive(148, 15);
            const auto tekst = [&] {
                return lidnr + kCrlf + naam + kCrlf + adres + kCrlf + postcode + QStringLiteral("  ") + veld(r, 112, 22)
                       + kCrlf + QStringLiteral("GPS-Noord = ") + noord.tekst + kCrlf + QStringLiteral("GPS-Oost  = ")
                       + oost.tekst + kCrlf + kCrlf + QStringLiteral("Niet in het ledenbestand!") + kCrlf + kCrlf
                       + QStringLiteral(" Aan ledenbestand toevoegen? ") + kCrlf;
            };
            const bool ja = !(m_in.modus == 1 && vraagbaar()) || vraag(tekst(), QStringLiteral("Kontrole leden"));
            if (ja) {
                rapport(lidnr + QStringLiteral(" Lid toegevoegd"));
                lid.addNew();
                zet(lid, lidveld("NPO-lidnr"), lidnr);
                zet(lid, lidveld("Naam"), naam.toUpper());
                zet(lid, lidveld("Adres"), adres.toUpper());
                zet(lid, lidveld("Postcode"), postcode.toUpper());
                zet(lid, lidveld("Woonplaats"), veld(r, 112, 22).toUpper());
                zet(lid, lidveld("Telefoon"), telefoon.trimmed());
                zet(lid, lidveld("GPS-Noord"), noord.tekst);
                zet(lid, lidveld("GPS-Oost"), oost.tekst);
                zet(lid, lidveld("Kombinatie"), QStringLiteral("    "));
                for (int v : {lidveld("Vo"), lidveld("Pe"), lidveld("Se"), lidveld("HB"), lidveld("Ri"), lidveld("Je")})
                    zet(lid, v, 0);
                zet(lid, lidveld("Zone"), QStringLiteral("  "));
                zet(lid, lidveld("Naam/plaats"), (naam.left(3) + veld(r, 112, 3)).toUpper());
                zet(lid, lidveld("Geb-datum"), QStringLiteral("01/01/1900"));
                zet(lid, lidveld("NPO-vernr"), veld(r, 8, 4));
                if (!bewaar(lid, QStringLiteral("lid ") + lidnr))
                    return false;
                ++m_u.leden;
            }
        } else {
            const QString gn = lid.text(QStringLiteral("GPS-Noord"));
            const QString go = lid.text(QStringLiteral("GPS-Oost"));
            const double n = opgeslagenCoordinaat(gn), o = opgeslagenCoordinaat(go);
            if (n != noord.waarde || o != oost.waarde) {
                if (m_in.modus == 1 && vraagbaar()) {
                    const QString tekst = lidnr + kCrlf + veld(r, 51, 20) + kCrlf + kCrlf
                                          + QStringLiteral("GPS-Noord in UDP = ") + veld(r, 30, 10) + kCrlf
                                          + QStringLiteral("GPS-Oost  in UDP = ") + veld(r, 40, 10) + kCrlf + kCrlf
                                          + QStringLiteral("GPS-Noord in ledenbestand = ") + gn + kCrlf
                                          + QStringLiteral("GPS-Oost  in ledenbestand = ") + go + kCrlf + kCrlf
                                          + QStringLiteral("Verschillende koordinaten in UDP en ledenbestand!")
                                          + kCrlf + kCrlf + QStringLiteral("Coordinaten wijzigen? J/N") + kCrlf;
                    if (vraag(tekst, QStringLiteral("Kontrole koordinaten"))) {
                        rapport(lidnr + QStringLiteral(" Coordinaten gewijzigd"));
                        zet(lid, lidveld("GPS-Noord"), noord.tekst);
                        zet(lid, lidveld("GPS-Oost"), oost.tekst);
                        if (!bewaar(lid, QStringLiteral("lid ") + lidnr))
                            return false;
                        ++m_u.leden;
                    }
                } else {
                    rapport(lidnr + QStringLiteral(" Coordinaten gewijzigd"));
                    zet(lid, lidveld("GPS-Noord"), n == 0 ? noord.tekst : QString(gn).replace(u',', u'.'));
                    zet(lid, lidveld("GPS-Oost"), o == 0 ? oost.tekst : QString(go).replace(u',', u'.'));
                    if (!bewaar(lid, QStringLiteral("lid ") + lidnr))
                        return false;
                    ++m_u.leden;
                }
            }
        }

        // A pool sheet of the higher level from the pigeons entered at level 2.
        if (hogerNiveau) {
            qint64 aantal = 0;
            for (const QStringList &b : m_l.bingo12)
                if (b.value(0) == lidnr) {
                    aantal = values::wholeVal(b.value(1), 0, 999, 0);
                    break;
                }
            vs.setIndex(QStringLiteral("OrgLid"));
            if (aantal > 0 && vs.seek(m_org + lidnr) != 0) {
                const QString station = veld(r, 4, 4);
                vs.addNew();
                zet(vs, pouleveld("Pkey"), m_org + veld(r, 4, 12));
                zet(vs, pouleveld("reserve"), m_org + veld(r, 4, 12));
                zet(vs, pouleveld("Lokaal"), station);
                zet(vs, pouleveld("orglok"), m_org + station);
                zet(vs, pouleveld("Org"), m_in.organisatie);
                zet(vs, pouleveld("Lid"), lidnr);
                zet(vs, pouleveld("OrgLid"), m_org + lidnr);
                zet(vs, pouleveld("orgver"), m_org + veld(r, 8, 4));
                zet(vs, pouleveld("niv"), QString::number(m_in.niveau));
                zet(vs, pouleveld("Uitslag"), QStringLiteral("0"));
                zet(vs, pouleveld("Afd"), m_org);
                zet(vs, pouleveld("Inleg"), int(aantal));
                zet(vs, pouleveld("Invlieg"), 0);
                zet(vs, pouleveld("Zondag"), int(getal(r, 50, 1)));
                if (!bewaar(vs, QStringLiteral("poulestaat ") + m_org + lidnr))
                    return false;
                ++m_u.poulestaten;
                m_l.overschrijven = true;
            }
        }

        if (getal(r, 50, 1) == 1) {
            m_l.zondag.append(lidnr);
            log(lidnr + QStringLiteral(" Speelt niet op zondag"));
        }
    }
    return true;
}

bool Lezer::pas3Poulen()
{
    status(QStringLiteral("Bezig met het inlezen van de poule-gegevens."));
    RecordStore &vs = m_s.vspoule;
    RecordStore &lid = m_s.lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    const PouleSysteemRecord &ps = m_in.poulesysteem;
    const QList<int> codes = genoemdePoules(ps.poulenaam);
    const int rayon = codeniveau(m_org, u'R');
    const int samenspel = codeniveau(m_org, u'S');
    const bool olm = m_org.toUpper() == QStringLiteral("OLM");
    const bool mid = m_org.toUpper() == QStringLiteral("MID") || rayon > 0;
    const bool vlag = niveauvlag(m_naam, m_in.niveau);
    const bool verplicht = m_in.uitslagverplicht.toUpper() == QStringLiteral("VERPLICHT");
    const int midfondveld = lid.fieldNumber(QStringLiteral("Midfond"));

    for (int i = 0; i < m_regels.size(); ++i) {
        stap();
        if (!m_goed.at(i) || !familie(i, "20"))
            continue;
        const QString r = regel(i);
        if (!clubfilter(r))
            continue;
        const QString lidnr = veld(r, 8, 8);
        const QString station = veld(r, 4, 4);
        int orgniveau = m_in.niveau;
        int regelniveau = int(getal(r, 16, 2));
        qint64 betaald = getal(r, 119, 6);
        const bool bekend = lid.seek(lidnr) == 0;
        if (!bekend)
            betaald = 0;
        else {
            if (rayon > 0) {
                const QString lidrayon = lid.field(lidveld("Rayon")).toString().trimmed().toUpper();
                if (regelniveau == 8 && !lidrayon.isEmpty() && lidrayon == m_org.toUpper())
                    orgniveau = regelniveau = rayon;
                else
                    regelniveau = 0;
            }
            if (samenspel > 0) {
                const QString lidcombi = lid.field(lidveld("Ladies-L")).toString().trimmed().toUpper();
                if (regelniveau == 1 && !lidcombi.isEmpty() && lidcombi == m_org.toUpper())
                    orgniveau = regelniveau = samenspel;
                else
                    regelniveau = 0;
            }
        }
        if (regelniveau != orgniveau)
            continue;
        // A sheet without basketing location cannot be placed: it is
        // reported and the lines after it are read all the same.
        if (station == QStringLiteral("0000")) {
            rapport(lidnr + QStringLiteral(" Poulestaat zonder inkorflokaal (0000) niet ingelezen"));
            continue;
        }
        if (bekend) {
            // The name is read only for a member refused below.
            const auto printnaam = [&lid] {
                return (lid.text(QStringLiteral("Naam op uitslag")).trimmed().isEmpty()
                            ? lid.text(QStringLiteral("Naam"))
                            : lid.text(QStringLiteral("Naam op uitslag")))
                    .trimmed();
            };
            // A participant who is not registered is refused with its message
            // in every run, quiet ones too; the summary and the log name him.
            const auto weiger = [&](const QString &wat, const QString &titel) {
                const QString tekst = lidnr + QStringLiteral(", ") + printnaam() + QStringLiteral(" niet ingetekend voor de ")
                                      + wat + QLatin1Char('!');
                melding(tekst, titel, true);
                const QString regel = m_naam + QStringLiteral(": ") + tekst;
                m_l.nietIngetekend << regel;
                rapport(regel);
                ++m_geweigerdeDeelnemers;
            };
            if (olm && lid.number(QStringLiteral("Fond")) != 1) {
                weiger(QStringLiteral("grote fond"), QStringLiteral("Fond deelnemers Olmerveld"));
                continue;
            }
            // A store made before the member record kept the registration
            // reads as not registered.
            if (mid && (midfondveld < 0 || lid.field(midfondveld).toInt() != 1)) {
                weiger(QStringLiteral("midfond"), QStringLiteral("Midfond deelnemers Olmerveld"));
                continue;
            }
        }
        const QString zone = bekend ? lid.text(QStringLiteral("Zone")).trimmed() : QString();
        const QString postcode = bekend ? lid.text(QStringLiteral("Postcode")) : QString();

        vs.setIndex(QStringLiteral("OrgLid"));
        const bool bestond = vs.seek(m_org + lidnr) == 0;
        if (!bestond) {
            const bool dbestand = m_in.bestandsnaam.startsWith(u'D', Qt::CaseInsensitive);
            if (!(m_in.udppoulenlezen == 0 || (m_in.udppoulenlezen == 1 && dbestand)))
                continue;
        } else if (!m_l.overschrijven) {
            continue;   // an existing sheet is changed only when overwriting is on
        }
        const QString oudStation = bestond ? vs.text(QStringLiteral("Lokaal")) : QString();
        Samenvoeging sv;
        sv.inleg = bestond ? int(vs.number(QStringLiteral("Inleg"))) : 0;
        sv.combi = bestond ? int(values::wholeVal(vs.text(QStringLiteral("Combi")), 0, 99999, 0)) : 0;
        std::array<int, AantalPoules + 1> poul{};
        for (int k = 1; k <= AantalPoules; ++k)
            poul[size_t(k)] = bestond ? int(vs.field(pouleTelling(k)).toInt()) : 0;
        if (!bestond)
            vs.addNew();

        zet(vs, pouleveld("Pkey"), m_org + veld(r, 4, 12));
        zet(vs, pouleveld("reserve"), m_org + veld(r, 4, 12));
        zet(vs, pouleveld("Lokaal"), station);
        zet(vs, pouleveld("orglok"), m_org + station);
        zet(vs, pouleveld("Org"), m_org);
        zet(vs, pouleveld("Lid"), lidnr);
        zet(vs, pouleveld("OrgLid"), m_org + lidnr);
        zet(vs, pouleveld("orgver"), m_org + veld(r, 8, 4));
        zet(vs, pouleveld("niv"), QString::number(orgniveau));
        int uitslag = int(getal(r, 18, 2));
        if (verplicht)
            uitslag = 1;
        zet(vs, pouleveld("Uitslag"), QString::number(uitslag));
        if (bekend) {
            zet(vs, pouleveld("Zone"), zone);
            zet(vs, pouleveld("Postcode"), postcode);
        }
        zet(vs, pouleveld("Afd"), m_org);

        const int inzet = int(getal(r, 20, 3));
        const bool zelfdeStation = bestond && oudStation == station;
        bool toegevoegd = false;
        for (int j = 1; j <= codes.size(); ++j) {
            const int p = codes.at(j - 1);
            const int telling = int(getal(r, 20 + 3 * (j - 1), 3));
            const int soort = ps.soortpoule[size_t(p)];
            const bool inzetpoule = (soort == poolsysteem::VerplichtePoule || soort == poolsysteem::AlleenOpInleg)
                                    && !m_in.poulenniettesten;
            if (inzetpoule && m_in.aantalgezet && vlag)
                continue;
            const int waarde = inzetpoule ? inzet : telling;
            if (!m_in.samenvoegen) {
                poul[size_t(p)] = waarde;
                if (p == 1)
                    sv.inleg = waarde;
                continue;
            }
            Samenvoeging s = sv;
            s.veld = poul[size_t(p)];
            s.toegevoegd = toegevoegd;
            samenvoegen(s, p, waarde, inzet, zelfdeStation);
            poul[size_t(p)] = s.veld;
            toegevoegd = s.toegevoegd;
            sv.inleg = p == 1 ? s.veld : sv.inleg;
            sv.combi = s.combi;
        }
        for (int k = 1; k <= AantalPoules; ++k)
            zet(vs, pouleTelling(k), qBound(-32768, poul[size_t(k)], 32767));
        if (m_in.samenvoegen)
            zet(vs, pouleveld("Combi"), QString::number(sv.combi));
        zet(vs, pouleveld("Betaald"), QString::number(betaald));
        if (m_in.udpinkorven) {
            if (ps.extralid >= 1)
                zet(vs, pouleveld("Extra-lid"), QStringLiteral("1"));
            if (ps.extraduif > 0)
                zet(vs, pouleveld("Extra-duif"), QString::number(poul[1]));
            if (ps.uitslagkosten >= 1)
                zet(vs, pouleveld("Uitslag"), QString::number(uitslag = 1));
            if (ps.briefkosten >= 1)
                zet(vs, pouleveld("Brief"), QStringLiteral("1"));
            if (ps.klokkosten >= 1)
                zet(vs, pouleveld("Klok"), QStringLiteral("1"));
        }
        // The amount due as every writer of a sheet stores it: the counts
        // and fees just set, the freight included.
        zet(vs, pouleveld("Bedrag"), bedragtekst(teBetalen(leesPoulestaat(vs), ps)));
        if (m_in.bestandsnaam.startsWith(u'W', Qt::CaseInsensitive))
            zet(vs, pouleveld("Klaar"), QStringLiteral("klaar"));
        zet(vs, pouleveld("Invlieg"), 0);
        zet(vs, pouleveld("Zondag"), m_zondagvlag.value(lidnr, 0));

        if (!zonePast(m_in.zonesleutel, bekend ? zone : vs.text(QStringLiteral("Zone")))) {
            vs.cancelUpdate();
            continue;
        }
        if (!bewaar(vs, QStringLiteral("poulestaat ") + m_org + lidnr))
            return false;
        ++m_u.poulestaten;
    }
    return true;
}

// The clock lines into the clock store. The pass reads only what was set
// before the members' pass and writes only the clock store and the count of
// clocks, its failure into `fout`: it runs beside the members' and sheets'
// passes, so it gives no status or progress (run() gives them in its place).
bool Lezer::pas4Klokken(QString &fout)
{
    RecordStore &klok = m_s.klok;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    for (int i = 0; i < m_regels.size(); ++i) {
        if (!m_goed.at(i) || !familie(i, "30"))
            continue;
        const QString r = regel(i);
        if (!clubfilter(r))
            continue;
        const QString lidnr = veld(r, 8, 8);
        int nr = int(getal(r, 16, 2));
        if (nr == 0)
            nr = 1;
        const QString sleutel = klokSleutel(lidnr, nr);
        if (klok.seek(sleutel) != 0)
            klok.addNew();
        if (!klokregelVelden(klok, r, m_racejaar, m_in.losdatum.date())) {
            fout = klok.lastError();
            klok.cancelUpdate();
            return false;
        }
        if (!bewaar(klok, QStringLiteral("klok ") + sleutel, fout))
            return false;
        ++m_u.klokken;
    }
    return true;
}

bool Lezer::pas5Duiven()
{
    status(QStringLiteral("Bezig met het inlezen van de duiven-gegevens."));
    RecordStore &hok = m_s.hok;
    RecordStore &duif = m_s.duif;
    RecordStore &lid = m_s.lid;
    RecordStore &vs = m_s.vspoule;
    RecordStore &klok = m_s.klok;
    if (!m_hokschrijver)
        hok.setIndex(QStringLiteral("Pkey"));
    duif.setIndex(QStringLiteral("Ringkey"));
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    vs.setIndex(QStringLiteral("OrgLid"));
    klok.setIndex(QStringLiteral("SLEUTEL"));
    const bool natour = this->natour();
    const QSet<QString> zondag(m_l.zondag.cbegin(), m_l.zondag.cend());
    if (natour) {
        log(QString());
        log(QStringLiteral("Kontrole Natour"));
        log(QStringLiteral("Onderstaande duiven zijn reeds eerder ingekorfd!!!"));
        log(QString(50, u'-'));
    }

    // Members, their sheets and clocks are few beside the pigeons: each is
    // looked up once.
    struct Blad {
        QString lokaal;
        int offset = 0;
    };
    QHash<QString, std::optional<Blad>> bladen;
    QHash<QString, bool> leden;
    QHash<QString, std::optional<ClockedArrival>> klokken;
    // The loft-ring register is done with its bulk: its indexes are built
    // beside this pass (after its rings, when those are still being
    // written), which waits for them before it uses the register.
    if (!m_hokschrijver)
        m_hokschrijver.emplace(hok, m_regels, nullptr);
    m_hokschrijver->besloten();
    const auto hokKlaar = [&] {
        const QString fout = m_hokschrijver->wacht();
        if (fout.isEmpty())
            return true;
        m_storefout = fout;
        return false;
    };
    // The pigeons stored from this file when the store was empty before it.
    std::optional<QSet<QString>> duiven;
    if (duif.recordCount() == 0) {
        duiven.emplace();
        duiven->reserve(m_duifregels);
    }
    // The midnight of the release date is the same for every pigeon.
    RaceContext race = m_in.race;
    if (m_losdatum.isValid())
        race.losdatum = m_losdatum;   // the file's release time, confirmed
    race.middernacht = middernachtVan(race.losdatum);

    for (int i = 0; i < m_regels.size(); ++i) {
        stap();
        if (!m_goed.at(i) || !familie(i, "40") || nietGeklokt(i))
            continue;
        const QString r = regel(i);
        const QString lidnr = veld(r, 8, 8);
        const qint64 ringnr = getal(r, 23, 10);
        const int jaar = int(getal(r, 21, 2));
        const QString ringtekst = QString::number(ringnr).rightJustified(7, u'0');
        // A ring its key cannot hold is reported and left out, never stored
        // under a key cut short: that key is another ring's.
        if (ringTeLang(ringnr)) {
            rapport(QStringLiteral("NPOlidnr: ") + lidnr + QStringLiteral(", Alu-ringnr: ") + ringtekst
                    + QStringLiteral(" niet ingelezen: een ringnummer heeft ten hoogste %1 cijfers").arg(kRingcijfers));
            continue;
        }
        const qint64 getLL = getal(r, 77, 3);
        Klokking kl;
        if (!duifGelezen(r, zondag, kl))
            continue;
        const bool ladiesduif = m_in.ladiesvlucht && ringtekst.startsWith(QStringLiteral("70")) && getLL > 0;

        auto blad = bladen.find(lidnr);
        if (blad == bladen.end()) {
            std::optional<Blad> b;
            if (vs.seek(m_org + lidnr) == 0) {
                b = Blad{vs.text(QStringLiteral("Lokaal")), 0};
                const int inleg = int(vs.number(QStringLiteral("Inleg")));
                const int combi = int(values::wholeVal(vs.text(QStringLiteral("Combi")), 0, 99999, 0));
                if (m_in.samenvoegen && inleg > combi)
                    b->offset = combi;
            }
            blad = bladen.insert(lidnr, b);
        }
        const QString station = blad.value() ? blad.value()->lokaal : veld(r, 4, 4);
        const int offset = blad.value() ? blad.value()->offset : 0;

        QString kloktijd = kl.kloktijd;
        std::optional<QDateTime> constatering = kl.constatering;
        const std::optional<QDateTime> kontrole = kontroleVervangt(r, kl);
        if (kontrole) {
            kloktijd = veld(r, 69, 6);
            constatering = kontrole;
        }
        const bool geklokt = values::wholeVal(kloktijd, 0, 999999, 0) > 0;

        // The loft ring: basketed in this race, or reported in a Natour race.
        QString ladiesnaam;
        const int ix = m_ringen ? m_ringregel[size_t(i)] : -1;
        if (!natour && ix >= 0 && m_ringlijst[size_t(ix)].korf == 1 && m_ringlijst[size_t(ix)].ladiesBekend) {
            // A ring of this file marked basketed already, as the register
            // holds it: nothing to change.
            ladiesnaam = m_ringlijst[size_t(ix)].ladies;
        } else {
            if (!hokKlaar())
                return false;
            const QString pkey = ringkey(jaar, ringnr);
            int korf = 0;
            const bool ringGevonden = zoekHokring(hok, jaar, ringnr);
            if (ringGevonden) {
                ladiesnaam = hok.field(hokveld("Ladies-L")).toString();
                korf = hok.field(hokveld("Korf")).toInt();
            }
            if (!natour) {
                if (ringGevonden) {
                    if (korf != 1) {
                        if (!zet(hok, hokveld("Korf"), 1) || !bewaar(hok, QStringLiteral("hokring ") + pkey))
                            return false;
                        if (m_ringen)
                            if (const auto er = m_ringen->constFind(pkey); er != m_ringen->constEnd())
                                m_ringlijst[size_t(*er)].korf = 1;
                    }
                } else if (!hokringToevoegen(r, pkey, 1, false)) {
                    return false;
                }
            } else if (ringGevonden) {
                if (korf == 1)
                    rapport(QStringLiteral("NPOlidnr: ") + lidnr + QStringLiteral(", Alu-ringnr: ") + pkey
                            + QStringLiteral(" geen natour duif!"));
            } else if (!hokringToevoegen(r, pkey, jaar % 10 == m_losjaarcijfer ? 0 : 1, false)) {
                return false;
            }
        }

        const QString duifsleutel = ringkey(jaar, ringnr);
        // A pigeon stored before this file is looked up; one of this file
        // only when it is there twice.
        const bool nieuw = (duiven && !duiven->contains(duifsleutel)) || !zoekDuif(duif, jaar, ringnr);
        int get1 = 0;
        if (nieuw) {
            duif.addNew();
            get1 = int(getal(r, 33, 3)) + offset;
            zet(duif, duifveld("Get(1)"), get1);
        } else {
            // The same ring for another member is a second pigeon under one
            // key: it is reported, never merged into the first.
            const QString anderLid = duif.field(QStringLiteral("Lid")).toString().trimmed();
            if (!anderLid.isEmpty() && anderLid != lidnr.trimmed()) {
                rapport(QStringLiteral("NPOlidnr: ") + lidnr + QStringLiteral(", Alu-ringnr: ") + duifsleutel
                        + QStringLiteral(" niet ingelezen: deze ring is al een duif van lid ") + anderLid);
                continue;
            }
            get1 = duif.field(QStringLiteral("Get(1)")).toInt();
        }
        // A line without a clocking says nothing of an arrival: one stored
        // before (typed, from a clock or the home-stop import) stays whole.
        const bool aankomstBlijft =
            !nieuw && !geklokt && values::wholeVal(duif.field(duifveld("Const-tijd")).toString(), 0, 999999, 0) > 0;
        zet(duif, duifveld("Ver"), station);
        zet(duif, duifveld("Lid"), lidnr);
        zet(duif, duifveld("Sexe"), sexeUitUdp(veld(r, 16, 1)));
        zet(duif, duifveld("Land"), veld(r, 17, 4));
        for (const auto &[naam, kolom, nr] :
             {std::tuple{"1e-band", 36, duifveld("1e-band")}, std::tuple{"2e-band", 42, duifveld("2e-band")}}) {
            // The store keeps a rubber band in 16 bits: a larger number is
            // reported, not wrapped.
            qint64 band = getal(r, kolom, 6);
            if (band > 32767) {
                rapport(lidnr + QStringLiteral(" ") + ringtekst + QStringLiteral(" ") + QString::fromLatin1(naam)
                        + QStringLiteral(" te groot: ") + QString::number(band));
                band = 0;
            }
            zet(duif, nr, int(band));
        }
        int kloknr = int(getal(r, 48, 2));
        if (kloknr == 0)
            kloknr = 1;
        if (aankomstBlijft)
            kloknr = duif.field(duifveld("Kloknr-1")).toInt();
        else
            zet(duif, duifveld("Kloknr-1"), kloknr);
        zet(duif, duifveld("Jaar"), jaar);
        zet(duif, duifveld("Alu-ring"), ringtekst);
        zet(duif, duifveld("Ringkey"), duifsleutel);
        if (r.size() < 88) {
            zet(duif, duifveld("Vl-merk"), QString(6, u' '));
            if (!aankomstBlijft) {
                zet(duif, duifveld("Kloknr-2"), 0);
                zet(duif, duifveld("Kontr-tijd"), QStringLiteral("000000"));
            }
            zet(duif, duifveld("Chipring"), QStringLiteral("00000000"));
        } else {
            zet(duif, duifveld("Vl-merk"), veld(r, 63, 6));
            if (!aankomstBlijft) {
                zet(duif, duifveld("Kloknr-2"), int(getal(r, 75, 2)));
                zet(duif, duifveld("Kontr-tijd"), veld(r, 69, 6));
            }
            zet(duif, duifveld("Chipring"), veld(r, 80, 8));
            if (m_in.ladiesvlucht)
                zet(duif, duifveld("Get(LL)"), ladiesnaam.trimmed().isEmpty() ? 0 : int(getLL));
        }
        if (ladiesduif && !ladiesnaam.isEmpty()) {
            zet(duif, duifveld("Ladies-L naam"), ladiesnaam);
            const QString naam20 = ladiesnaam.leftJustified(20, u' ', true);
            if (m_ladiestelling.contains(naam20))
                zet(duif, duifveld("Mandnr"), m_ladiestelling.value(naam20));
        }
        zet(duif, duifveld("Lidget"), lidnr + QString::number(get1).rightJustified(4, u'0'));
        int vak = int(getal(r, 50, 3));
        if (vak <= 0)
            vak = int(getal(r, 33, 3));
        zet(duif, duifveld("vak"), vak);

        auto isLid = leden.find(lidnr);
        if (isLid == leden.end())
            isLid = leden.insert(lidnr, lid.seek(lidnr) == 0);
        if (!isLid.value()) {
            duif.cancelUpdate();
            continue;
        }
        const double afstand = m_in.afstand ? m_in.afstand(lidnr) : 0.0;
        zet(duif, duifveld("Afstand"), afstand);

        // A control time far from the clocking replaced it (above).
        if (kontrole)
            log(lidnr + QStringLiteral(" Kontroletijd te laat! Geklokt: ")
                + kl.constatering->toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) + QStringLiteral("  controletijd: ")
                + kontrole->toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
        // The arrival: a line without a clocking leaves the stored one whole.
        if (!aankomstBlijft) {
            if (constatering)
                zet(duif, duifveld("Dag"), values::weekdayFromFriday(constatering->date()));

            const QString sleutel = klokSleutel(lidnr, kloknr);
            auto k = klokken.find(sleutel);
            if (k == klokken.end()) {
                std::optional<ClockedArrival> a;
                if (klok.seek(sleutel) == 0) {
                    a = ClockedArrival{};
                    a->zetslag = klok.field(QStringLiteral("ZETSLAG")).toDateTime();
                    a->mklok = klok.field(QStringLiteral("M_KLOK")).toDateTime();
                    a->lklok = klok.field(QStringLiteral("L_KLOK")).toDateTime();
                    a->kloktype = qint16(klok.field(QStringLiteral("Type")).toInt());
                }
                k = klokken.insert(sleutel, a);
            }
            if (k.value()) {
                ClockedArrival a = *k.value();
                double snelheid = 0;
                QDateTime zuiver = constatering.value_or(QDateTime());
                if (values::wholeVal(kloktijd, 0, 999999, 0) > 0 && constatering) {
                    a.constatering = *constatering;
                    a.afstand = afstand;
                    a.vak = qint16(vak);
                    const FlightResult fr = berekenVliegtijd(race, a);
                    snelheid = fr.snelheid;
                    zuiver = fr.constatering;
                    schrijfVliegtijd(duif, fr);
                }
                // Speeds are kept in metres per second whatever unit is shown.
                zet(duif, duifveld("Zuiv-tijd"), zuiver);
                zet(duif, duifveld("Snelheid"), snelheid);
            }
            zet(duif, duifveld("Const-tijd"), kloktijd);
        }
        zet(duif, duifveld("Afd"), m_org);
        const QString inkorfddmm = veld(r, 88, 4);
        if (const auto ingekorfd =
                udpdatumtijd(inkorfddmm,
                             udpjaar(inkorfddmm.left(2).toInt(), inkorfddmm.mid(2, 2).toInt(), m_racejaar,
                                     m_in.losdatum.date()),
                             veld(r, 92, 6)))
            zet(duif, duifveld("Ingekorfd"), *ingekorfd);
        zet(duif, duifveld("Kontrole"), zoalsBewaard(r, 98, 12));
        zet(duif, duifveld("Gewijzigd"), veld(r, 110, 1));
        zet(duif, duifveld("CRC"), zoalsBewaard(r, 111, 4));
        QString ornik = veld(r, 115, 2);
        if (ornik.trimmed().size() == 1)
            ornik = QStringLiteral("0") + ornik.trimmed();
        zet(duif, duifveld("Ornik"), ornik);
        zet(duif, duifveld("ESA"), zoalsBewaard(r, 117, 8));
        zet(duif, duifveld("EFA"), zoalsBewaard(r, 125, 8));
        if (!m_in.zonesleutel.isEmpty() && (nieuw || !zonePast(m_in.zonesleutel, duif.text(QStringLiteral("Zone"))))) {
            duif.cancelUpdate();
            continue;
        }
        if (!bewaar(duif, QStringLiteral("duif ") + duifsleutel))
            return false;
        if (duiven)
            duiven->insert(duifsleutel);
        ++m_u.duiven;
    }
    return true;   // the rings' thread is waited for after this pass
}

LeesUitkomst Lezer::run()
{
    m_wedvluchtnaam = m_in.wedvlucht.trimmed();
    m_org = m_in.organisatie.left(3);
    m_naam = m_in.organisatie.trimmed();
    m_racejaar = m_in.losdatum.date().year();
    m_losjaarcijfer = m_in.losdatum.date().year() % 10;
    m_log = m_in.orgrij == 1;
    if (m_in.modus == 1 || m_in.modus == 999) {
        m_l.nietIngetekend.clear();
        m_l.aankomstenVervangen = 0;
    }
    m_l.bingo12.clear();

    status(QStringLiteral("Kontroleren of bestand gelezen kan worden gelezen!"));
    QFile f(m_in.bestand);
    const bool open = f.open(QIODevice::ReadOnly);
    if (!open || f.size() == 0 || f.size() > kMaxBestand) {
        m_u.fout = QStringLiteral("Het bestand: ") + m_in.bestand + QStringLiteral(" bevat geen wedvluchtgegevens");
        if (!m_in.stil)
            melding(m_u.fout);
        return m_u;
    }
    m_bytes = leesGeheel(f);
    f.close();
    // The pigeons of a large file fill megabytes of fresh memory on this
    // thread (their store's pages above all): those pages are touched on
    // threads of their own while the passes before the pigeons' run.
    const bool groot = m_bytes.size() >= 1024 * 1024;
    WarmMemory warm(groot ? std::size_t(m_bytes.size()) * 3 / 2 : 0);
    // The members' and sheets' passes take some too; theirs are made after
    // the pigeons' (which then are not in their way) and are freed before.
    WarmMemory warmLeden(groot ? std::size_t(m_bytes.size()) / 4 : 0);

    const Bestandscontrole c = controleerRegels(m_bytes, udp::udpregelsIn(m_bytes));
    m_u.regels = c.nietLeeg;
    m_goed = c.goed;
    m_regels = c.regels;
    m_duifregels = c.aantal[3];
    for (qsizetype i = 0; i < m_regels.size(); ++i)
        stap();
    m_voortgang = 0;

    log(QString());
    log(QStringLiteral("Van onderstaande inkorflokaal zijn gegevens gewijzigd!!"));
    log(QStringLiteral("Inkorflokaal ") + m_in.bestand);
    log(QString(55, u'-'));

    status(QStringLiteral("Bezig met het berekenen van de kontrole-getallen!"));
    QString bevestiging = QStringLiteral("BEZIG MET GEGEVENS INLEZEN VOOR CC/SPEL: ") + m_naam
                          + QStringLiteral(", niveau: ") + (m_in.niveau < 0 ? QString() : QStringLiteral(" "))
                          + QString::number(m_in.niveau) + kCrlf + QStringLiteral("LOSPLAATS: ") + m_wedvluchtnaam
                          + QStringLiteral(", lOSDATUM: ") + m_in.losdatum.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"))
                          + kCrlf + QString(58, u'*') + kCrlf + kCrlf
                          + QStringLiteral("In het UDP-bestand staan de volgende wedvluchtgegevens.") + kCrlf + kCrlf;
    QString niveaus = QStringLiteral("*");
    QList<int> kontrolefouten;   // the numbers of the lines whose check code fails
    for (int i = 0; i < m_regels.size(); ++i) {
        // Most lines are neither shown nor reported: only those are decoded.
        const bool getoond = familie(i, "0000") || familie(i, "20") || !m_goed.at(i)
                             || (familie(i, "40") && m_regels.at(i).size() > 109 && m_regels.at(i).at(109) == '1');
        const QString r = getoond ? regel(i) : QString();
        if (r.startsWith(QStringLiteral("0000")))
            bevestiging += QStringLiteral("Losplaats: ") + veld(r, 20, 20).trimmed() + QStringLiteral(", Losdatum: ")
                           + veld(r, 6, 6) + QStringLiteral(", gelost: ") + veld(r, 12, 4) + kCrlf + kCrlf;
        else if (r.startsWith(QStringLiteral("20")) && m_goed.at(i)) {
            const QString niv = veld(r, 16, 2);
            if (!niveaus.contains(u'*' + niv + u'*'))
                niveaus += niv + u'*';
        }
        const bool verifieerd = !r.startsWith(QStringLiteral("80")) && !r.startsWith(QStringLiteral("90"));
        if (verifieerd && !m_goed.at(i) && !r.isEmpty()) {
            ++m_u.foutregels;
            kontrolefouten << i + 1;
            rapport((r.startsWith(QStringLiteral("40")) ? QStringLiteral("CRC ") : QString()) + r);
        } else if (r.startsWith(QStringLiteral("40")) && veld(r, 110, 1) == QStringLiteral("1")) {
            rapport(QStringLiteral("** ") + r);
        }
    }
    pas1Lijsten();

    // The summary compares every figure with the trailer.
    const std::array<const char *, 6> labels = {
        "KONTROLE-GETAL LOSPLAATS  (0):", "KONTROLE-GETAL DEELNEMERS (1):", "KONTROLE-GETAL POULESTATEN(2):",
        "KONTROLE-GETAL KLOKKEN    (3):", "KONTROLE-GETAL DUIVEN     (4):", "KONTROLE-GETAL INKORVEN   (5):"};
    QStringList samenvatting{samenvattingsregel(QStringLiteral("AANTAL RECORDS IN HET BESTAND:"), c.nietLeeg,
                                                std::nullopt, c.slotRegels == c.nietLeeg)};
    for (int f6 = 0; f6 < 6; ++f6) {
        std::optional<int> aantal;
        if (f6 > 0)
            aantal = c.aantal[size_t(qMin(f6, 4) - 1)];
        samenvatting << samenvattingsregel(QString::fromLatin1(labels[size_t(f6)]), c.figuur[size_t(f6)], aantal,
                                           c.slotFiguur[size_t(f6)] == c.figuur[size_t(f6)]);
    }
    // Lines that are not what their record says are listed below the
    // figures; so are the warnings about what does not agree.
    constexpr int kGetoond = 20;
    QStringList foutenGenoemd;
    for (int k = 0; k < kontrolefouten.size() && k < kGetoond; ++k) {
        samenvatting << QStringLiteral("FOUTE KONTROLECODE regel %1").arg(kontrolefouten.at(k));
        foutenGenoemd << QString::number(kontrolefouten.at(k));
    }
    if (kontrolefouten.size() > kGetoond) {
        samenvatting << QStringLiteral("FOUTE KONTROLECODE: en nog %1 regel(s)").arg(kontrolefouten.size() - kGetoond);
        foutenGenoemd << QStringLiteral("...");
    }
    for (int k = 0; k < c.onleesbaar.size() && k < kGetoond; ++k) {
        samenvatting << QStringLiteral("ONLEESBAAR ") + c.onleesbaar.at(k);
        log(QStringLiteral("Onleesbaar ") + c.onleesbaar.at(k));
        ++m_u.meldingen;
    }
    if (c.onleesbaar.size() > kGetoond)
        samenvatting << QStringLiteral("ONLEESBAAR: en nog %1 regel(s)").arg(c.onleesbaar.size() - kGetoond);
    samenvatting += waarschuwingen();
    m_u.samenvatting = samenvatting.join(kCrlf) + kCrlf;

    // A file that is not whole, or not of this race, is not read at all.
    QString weigering = c.fout;
    if (!c.onleesbaar.isEmpty())
        weigering = QStringLiteral("%1 regel(s) die niet zijn wat hun record zegt; ").arg(c.onleesbaar.size())
                    + weigering;
    if (m_u.foutregels > 0)
        weigering = QStringLiteral("%1 regel(s) met een foute kontrolecode (%2 %3); ")
                        .arg(m_u.foutregels)
                        .arg(m_u.foutregels == 1 ? QStringLiteral("regel") : QStringLiteral("regels"),
                             foutenGenoemd.join(QStringLiteral(", ")))
                    + weigering;
    if (!weigering.isEmpty()) {
        m_u.fout = QStringLiteral("Het bestand: ") + m_in.bestand + QStringLiteral(" is beschadigd of niet volledig: ")
                   + weigering + kCrlf + QStringLiteral("Er is niets ingelezen.") + kCrlf + kCrlf + m_u.samenvatting;
    } else if (!vanDezeWedvlucht(m_u.fout) || !lostijd(bevestiging, m_u.fout)) {
        rapport(m_u.fout);
    }
    if (!m_u.fout.isEmpty()) {
        m_u.soort = LeesUitkomst::Geweigerd;
        voortgangKlaar(false);
        status(QStringLiteral("Het bestand is niet ingelezen."));
        if (!m_in.stil)
            melding(m_u.fout, QStringLiteral("UDP-bestand inlezen"), true);
        schrijfLog(m_u.samenvatting);
        // The log holds the lines themselves: it is shown as after a read.
        logTonen();
        return m_u;
    }

    // Arrivals stored in the race that the file's clockings replace are
    // named, and then No is the answer Enter gives.
    m_u.aankomstenVervangen = aankomstenDieVervallen();
    if (m_u.aankomstenVervangen > 0)
        bevestiging += QStringLiteral("LET OP: het bestand vervangt %1 aankomst(en) die al in de wedvlucht zijn "
                                      "opgeslagen door de klokking uit het bestand.")
                           .arg(m_u.aankomstenVervangen)
                       + kCrlf + kCrlf;
    bevestiging += QStringLiteral("Niveau('s): ") + niveaus + kCrlf + kCrlf + QStringLiteral("Doorgaan?   klik op Ja of Nee");
    if ((m_in.modus == 1 || m_in.modus == 999) && !m_in.stil && !m_in.automatisch
        && !vraag(bevestiging, QStringLiteral("UDP-bestand inlezen"), m_u.aankomstenVervangen > 0)) {
        m_u.soort = LeesUitkomst::Afgebroken;
        return m_u;
    }

    if (m_in.aantalgezet)
        std::stable_sort(m_l.bingo12.begin(), m_l.bingo12.end(),
                         [](const QStringList &a, const QStringList &b) { return a.value(2) > b.value(2); });

    // The five stores are one unit: every one of them has the file or none
    // has, also when the program is killed or a disk fills as they commit.
    StoreUnit eenheid({&m_s.vspoule, &m_s.duif, &m_s.klok, &m_s.lid, &m_s.hok});
    const auto mislukt = [&](const QString &waarom, bool teruggezet) {
        m_u.soort = LeesUitkomst::Mislukt;
        m_u.fout = QStringLiteral("Het bestand: ") + m_in.bestand
                   + (teruggezet ? QStringLiteral(" kon niet worden ingelezen; er is niets opgeslagen.")
                                 : QStringLiteral(" kon niet worden ingelezen; wat al was opgeslagen kon niet worden "
                                                  "teruggezet en wordt bij de volgende opening teruggezet."))
                   + kCrlf + QStringLiteral("Niet opgeslagen: ") + waarom;
        m_u.leden = m_u.poulestaten = m_u.klokken = m_u.duiven = m_u.hokringen = 0;
        voortgangKlaar(false);
        status(QStringLiteral("Het bestand is niet ingelezen."));
        melding(m_u.fout, QStringLiteral("UDP-bestand inlezen"), true);
        schrijfLog(m_u.samenvatting);
        return m_u;
    };
    if (!eenheid.begin())
        return mislukt(eenheid.error(), true);
    bool ok = false;
    {
        // Everything the file brings is committed at once, after the whole
        // file went in, or not at all.
        const Geheel geheel(m_s);
        StoreBatch batch;
        // The loft rings and pigeons of a race usually go into empty stores:
        // their indexes are built once at the end, but for the look-up keys.
        m_s.hok.setIndex(QStringLiteral("Pkey"));
        m_s.hok.beginBulk();
        m_s.duif.setIndex(QStringLiteral("Ringkey"));
        m_s.duif.beginBulk();
        ok = pas1Hokringen();
        if (ok) {
            // The clocks share no store and nothing that changes with the
            // members and sheets: their pass runs beside those two.
            bool beside = true;
            try {
                m_klokdraad = std::thread([this] { m_klokOk = pas4Klokken(m_klokfout); });
            } catch (const std::system_error &) {
                beside = false;   // no thread to be had: the clocks are read after the sheets
            }
            warmLeden.ready();
            ok = pas2Leden() && pas3Poulen();
            if (m_klokdraad.joinable())
                m_klokdraad.join();
            if (!beside && ok)
                m_klokOk = pas4Klokken(m_klokfout);
            if (ok) {
                status(QStringLiteral("Bezig met het inlezen van de klok-gegevens."));
                for (qsizetype i = 0; i < m_regels.size(); ++i)
                    stap();
                if (!m_klokOk) {
                    m_storefout = m_klokfout;
                    ok = false;
                }
            }
        }
        warm.ready();
        ok = ok && pas5Duiven();
        // The pigeons' indexes are built while the rings' thread may still be
        // at work.
        if (ok && !m_s.duif.endBulk()) {
            m_storefout = m_s.duif.lastError();
            ok = false;
        }
        // The register's rings came first in the file: a failure there is the one reported.
        if (m_hokschrijver) {
            const QString fout = m_hokschrijver->wacht();
            m_hokschrijver.reset();
            if (!fout.isEmpty()) {
                m_storefout = fout;
                ok = false;
            }
        }
        if (ok && !m_s.hok.endBulk()) {
            m_storefout = m_s.hok.lastError();
            ok = false;
        }
        if (ok && m_storefout.isEmpty()) {
            if (!eenheid.commit(batch))
                return mislukt(eenheid.error(), eenheid.restored());
        } else {
            ok = false;
        }
    }   // a batch not committed is dropped here
    if (!ok) {
        // What a question's wait made the stores commit meanwhile goes too.
        const bool teruggezet = eenheid.undo();
        return mislukt(m_storefout + (teruggezet ? QString() : eenheid.error()), teruggezet);
    }

    m_u.soort = LeesUitkomst::Gelezen;
    m_u.losdatum = m_losdatum;
    // The refused participants: the summary of the series' last call names
    // those of every organisation, the summary of any other call its own.
    const bool laatste = m_in.modus == 99 || m_in.modus == 999;
    const QStringList geweigerd =
        laatste ? m_l.nietIngetekend : m_l.nietIngetekend.mid(m_l.nietIngetekend.size() - m_geweigerdeDeelnemers);
    if (!geweigerd.isEmpty())
        m_u.samenvatting += QStringLiteral("NIET INGETEKEND, NIET INGELEZEN: %1 deelnemer(s)").arg(geweigerd.size())
                            + kCrlf + geweigerd.join(kCrlf) + kCrlf;
    m_l.aankomstenVervangen += m_u.aankomstenVervangen;
    if (const int vervangen = laatste ? m_l.aankomstenVervangen : m_u.aankomstenVervangen; vervangen > 0)
        m_u.samenvatting += QStringLiteral("AANKOMSTEN VERVANGEN DOOR DE KLOKKING UIT HET BESTAND: %1").arg(vervangen)
                            + kCrlf;
    voortgangKlaar(true);
    status(QStringLiteral("De gegevens zijn ingelezen, het programma is klaar!"));
    if (!m_in.automatisch && (m_in.modus == 99 || m_in.modus == 999))
        melding(m_u.samenvatting);
    schrijfLog(m_u.samenvatting);
    logTonen();
    return m_u;
}

} // namespace

namespace {

// Whether the `breedte` characters at column `kolom` (1-based) are digits.
bool cijfers(const QByteArray &r, int kolom, int breedte)
{
    if (r.size() < kolom - 1 + breedte)
        return false;
    for (int i = kolom - 1; i < kolom - 1 + breedte; ++i)
        if (r.at(i) < '0' || r.at(i) > '9')
            return false;
    return true;
}

// Whether the `breedte` characters at `kolom` are all `teken`: a field the
// writer left at its fill.
bool gevuld(const QByteArray &r, int kolom, int breedte, char teken = '0')
{
    if (r.size() < kolom - 1 + breedte)
        return false;
    for (int i = kolom - 1; i < kolom - 1 + breedte; ++i)
        if (r.at(i) != teken)
            return false;
    return true;
}

int tweeCijfers(const QByteArray &r, int at)
{
    return (r.at(at) - '0') * 10 + (r.at(at + 1) - '0');
}

// A day and month "ddMM" at `kolom` that is a date of the race year or the
// year after it (a December race clocked in January).
bool dagMaand(const QByteArray &r, int kolom, int jaar)
{
    if (!cijfers(r, kolom, 4))
        return false;
    const int dag = tweeCijfers(r, kolom - 1), maand = tweeCijfers(r, kolom + 1);
    return QDate(jaar, maand, dag).isValid() || QDate(jaar + 1, maand, dag).isValid();
}

// A time "hhmmss" (or "hhmm" with `seconden` false); 24:00:00 is the end of its day.
bool tijd(const QByteArray &r, int kolom, bool seconden = true)
{
    const int n = seconden ? 6 : 4;
    if (!cijfers(r, kolom, n))
        return false;
    const int h = tweeCijfers(r, kolom - 1), m = tweeCijfers(r, kolom + 1);
    const int s = seconden ? tweeCijfers(r, kolom + 3) : 0;
    return (h == 24 && m == 0 && s == 0) || QTime::isValid(h, m, s);
}

// A date "ddMM" and time "hhmmss" at `kolom`, or the fill of a moment the
// writer did not have.
bool momentOfLeeg(const QByteArray &r, int kolom, int jaar)
{
    return gevuld(r, kolom, 10) || (dagMaand(r, kolom, jaar) && tijd(r, kolom + 4));
}

// A coordinate of a member line: a sign, digits, a decimal point or comma
// and digits, blanks around it.
bool coordinaatveldLeesbaar(const QByteArray &r, int kolom)
{
    const QByteArray t = r.mid(kolom - 1, 10).trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == '+' || t.at(i) == '-'))
        ++i;
    int voor = 0, na = 0;
    while (i < t.size() && t.at(i) >= '0' && t.at(i) <= '9')
        ++i, ++voor;
    if (i < t.size() && (t.at(i) == '.' || t.at(i) == ','))
        for (++i; i < t.size() && t.at(i) >= '0' && t.at(i) <= '9'; ++i)
            ++na;
    return i == t.size() && voor + na > 0;
}

// Why line `r` is not what its record says; empty when it is. Every field
// the reader takes as a number or a moment is checked, by the record's
// columns; text fields are taken as they stand.
QString regelgebrek(const QByteArray &r, int jaar)
{
    const auto lengte = [&r](std::initializer_list<int> toegestaan) -> QString {
        for (int n : toegestaan)
            if (r.size() == n)
                return {};
        QStringList l;
        for (int n : toegestaan)
            l << QString::number(n);
        return QStringLiteral("%1 tekens, de record heeft er %2").arg(r.size()).arg(l.join(QStringLiteral(" of ")));
    };
    const auto velden = [&r](std::initializer_list<std::pair<int, int>> kolommen) -> QString {
        for (const auto &[kolom, breedte] : kolommen)
            if (!cijfers(r, kolom, breedte))
                return QStringLiteral("geen getal in kolom %1-%2").arg(kolom).arg(kolom + breedte - 1);
        return {};
    };
    // A control character is another text than the station meant (a writer
    // puts a blank in its place): no field of the line takes it.
    for (qsizetype i = 0; i < r.size(); ++i)
        if (codec::isControlByte(r.at(i)))
            return QStringLiteral("stuurteken in kolom %1").arg(i + 1);
    QString fout;
    if (begintMet(r, udp::kFamilieLosplaats)) {
        if (!(fout = lengte({udp::kLosplaatsLengte, udp::kLosplaatsLengteEnkel})).isEmpty())
            return fout;
        if (!cijfers(r, 6, 6) || !QDate(2000 + tweeCijfers(r, 9), tweeCijfers(r, 7), tweeCijfers(r, 5)).isValid())
            return QStringLiteral("geen losdatum in kolom 6-11");
        if (!tijd(r, 12, false))
            return QStringLiteral("geen lostijd in kolom 12-15");
        return velden({{16, 4}, {106, 3}, {109, 4}});
    }
    if (begintMet(r, udp::kFamilieLid)) {
        if (!(fout = lengte({udp::kLidLengte})).isEmpty())
            return fout;
        if (!coordinaatveldLeesbaar(r, 30) || !coordinaatveldLeesbaar(r, 40))
            return QStringLiteral("geen coordinaat in kolom 30-49");
        return velden({{50, 1}, {134, 3}, {137, 1}});
    }
    if (begintMet(r, udp::kFamiliePoule)) {
        if (!(fout = lengte({udp::kPouleLengte, udp::kPouleLengteEnkel})).isEmpty())
            return fout;
        return velden({{16, 2}, {18, 2}, {20, 99}, {119, 6}});
    }
    if (begintMet(r, udp::kFamilieKlok)) {
        if (!(fout = lengte({udp::kKlokLengte})).isEmpty())
            return fout;
        if (!(fout = velden({{16, 2}, {58, 1}})).isEmpty())
            return fout;
        for (int kolom : {18, 28, 38, 48})
            if (!momentOfLeeg(r, kolom, jaar))
                return QStringLiteral("geen datum en tijd in kolom %1-%2").arg(kolom).arg(kolom + 9);
        return {};
    }
    if (begintMet(r, udp::kFamilieDuif)) {
        // An older writer's pigeon line ends after the chip ring.
        constexpr int kOudeDuifLengte = 87;
        if (!(fout = lengte({udp::kDuifLengte, kOudeDuifLengte})).isEmpty())
            return fout;
        if (!(fout = velden({{21, 2}, {23, 10}, {33, 3}, {36, 6}, {42, 6}, {48, 2}, {50, 3}})).isEmpty())
            return fout;
        if (r.size() >= 88 && !(fout = velden({{75, 2}, {77, 3}})).isEmpty())
            return fout;
        const bool blanco = gevuld(r, 57, 6, ' ');
        if (!blanco && !cijfers(r, 57, 6))
            return QStringLiteral("geen kloktijd in kolom 57-62");
        if (!blanco && !gevuld(r, 57, 6) && !(dagMaand(r, 53, jaar) && tijd(r, 57)))
            return QStringLiteral("geen klokdatum en -tijd in kolom 53-62");
        if (r.size() >= 97 && !momentOfLeeg(r, 88, jaar))
            return QStringLiteral("geen inkorfdatum en -tijd in kolom 88-97");
        return {};
    }
    if (begintMet(r, udp::kFamilieLadies)) {
        if (!(fout = lengte({udp::kLadiesLengte})).isEmpty())
            return fout;
        return velden({{16, 4}});
    }
    if (begintMet(r, udp::kFamilieControle)) {
        if (!(fout = lengte({udp::kControleLengte})).isEmpty())
            return fout;
        return velden({{4, 6}, {10, 90}});
    }
    return QStringLiteral("onbekende recordsoort \"%1\"").arg(QString::fromLatin1(r.left(3)));
}

// The figures of lines [begin, eind) of a file: each line's check code into
// `goed`, and the sums and counts the trailer compares (it is not read here);
// each line that is not what its record says into `onleesbaar`.
void telRegels(const QList<QByteArray> &regels, qsizetype begin, qsizetype eind, bool *goed, int jaar,
               Bestandscontrole &c)
{
    for (qsizetype i = begin; i < eind; ++i) {
        const QByteArray &r = regels.at(i);
        if (!r.isEmpty()) {
            ++c.nietLeeg;
            if (const QString gebrek = regelgebrek(r, jaar); !gebrek.isEmpty())
                c.onleesbaar << QStringLiteral("regel %1: %2").arg(i + 1).arg(gebrek);
        }
        const bool verifieerd = !begintMet(r, udp::kFamilieLadies) && !begintMet(r, udp::kFamilieControle);
        goed[i] = !r.isEmpty() && (!verifieerd || codeKlopt(r));
        if (begintMet(r, udp::kFamilieLosplaats)) {
            c.figuur[0] += bytesom(r);
        } else if (begintMet(r, udp::kFamilieLid)) {
            c.figuur[1] += bytesom(r);
            ++c.aantal[0];
        } else if (begintMet(r, udp::kFamiliePoule)) {
            c.figuur[2] += bytesom(r);
            ++c.aantal[1];
        } else if (begintMet(r, udp::kFamilieKlok)) {
            c.figuur[3] += bytesom(r);
            ++c.aantal[2];
        } else if (begintMet(r, udp::kFamilieDuif)) {
            c.figuur[4] += bytesom(r);
            c.figuur[5] += bytesom(r, 35);
            ++c.aantal[3];
        }
    }
}

Bestandscontrole controleerRegels(const QByteArray &bytes, QList<QByteArray> regels)
{
    Bestandscontrole c;
    c.regels = std::move(regels);
    c.goed.resize(c.regels.size());
    // The lines are independent: a large file is counted in portions side by
    // side, each line's result in its place, the sums added up after. A
    // portion without a thread to be had is counted by this one.
    const qsizetype n = c.regels.size();
    const int delen = n < 4096 ? 1 : int(qBound(1u, std::thread::hardware_concurrency(), 4u));
    std::vector<Bestandscontrole> deel(static_cast<size_t>(delen));
    bool *goed = c.goed.data();
    // The year that completes the file's dates: that of its release.
    int jaar = QDate::currentDate().year();
    for (const QByteArray &r : std::as_const(c.regels))
        if (begintMet(r, udp::kFamilieLosplaats)) {
            if (cijfers(r, 10, 2))
                jaar = 2000 + tweeCijfers(r, 9);
            break;
        }
    sideBySideParts(n, delen,
                    [&](qint64 van, qint64 tot, int d) { telRegels(c.regels, van, tot, goed, jaar, deel[size_t(d)]); });
    for (const Bestandscontrole &d : deel) {
        c.onleesbaar += d.onleesbaar;
        c.nietLeeg += d.nietLeeg;
        for (size_t k = 0; k < c.figuur.size(); ++k)
            c.figuur[k] += d.figuur[k];
        for (size_t k = 0; k < c.aantal.size(); ++k)
            c.aantal[k] += d.aantal[k];
    }
    for (const QByteArray &r : std::as_const(c.regels)) {
        if (begintMet(r, udp::kFamilieControle)) {
            const QString s = QString::fromLatin1(r);
            c.slot = true;
            c.slotRegels = values::wholeVal(s.mid(3, 6), 0, 999999, -1);
            for (int i = 0; i < 6; ++i)
                c.slotFiguur[size_t(i)] = values::wholeVal(s.mid(9 + 15 * i, 15), 0, 999999999999999LL, -1);
        }
    }

    // A race file is written in the Windows code page and read so, whatever
    // its bytes happen to look like (a name "Ã©" is valid UTF-8 as well),
    // unless it says otherwise: a file with a UTF-8 byte-order mark was saved
    // again by an editor and holds other bytes than its check codes were
    // made of. A file whose lines do not hold and that reads as UTF-8 is
    // refused for its lines; the message says what probably happened.
    if (codec::hasUtf8Bom(bytes)) {
        c.fout = QStringLiteral("het is als UTF-8 opgeslagen, niet in de tekenset waarin het gemaakt is.");
        return c;
    }
    bool heel = c.onleesbaar.isEmpty();
    for (qsizetype i = 0; heel && i < n; ++i)
        heel = c.goed.at(i) || c.regels.at(i).isEmpty();
    if (!heel) {
        const bool hoog = std::any_of(bytes.begin(), bytes.end(), [](char ch) { return uchar(ch) >= 0x80; });
        if (hoog && codec::fromUtf8Strict(bytes)) {
            c.fout = QStringLiteral("het lijkt als UTF-8 opgeslagen, niet in de tekenset waarin het gemaakt is.");
            return c;
        }
    }
    QStringList verschillen;
    if (!c.slot) {
        c.fout = QStringLiteral("de slotregel ontbreekt (het bestand is afgebroken).");
        return c;
    }
    if (c.slotRegels != c.nietLeeg)
        verschillen << QStringLiteral("aantal regels");
    const char *namen[] = {"losplaats", "deelnemers", "poulestaten", "klokken", "duiven", "inkorven"};
    for (int i = 0; i < 6; ++i)
        if (c.slotFiguur[size_t(i)] != c.figuur[size_t(i)])
            verschillen << QString::fromLatin1(namen[i]);
    if (!verschillen.isEmpty())
        c.fout = QStringLiteral("de kontrolegetallen van de slotregel kloppen niet (") + verschillen.join(QStringLiteral(", "))
                 + QStringLiteral(").");
    return c;
}

} // namespace

Bestandscontrole controleerBestand(const QByteArray &bytes)
{
    return controleerRegels(bytes, udp::udpregels(bytes));
}

std::optional<QDateTime> udpdatumtijd(const QString &ddmm, int jaar, const QString &hhmmss)
{
    const auto cijfers = [](const QString &t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (ddmm.size() != 4 || hhmmss.size() != 6 || !cijfers(ddmm) || !cijfers(hhmmss))
        return std::nullopt;
    // Two digits at `at`, checked above.
    const auto twee = [](const QString &t, int at) { return (t.at(at).unicode() - u'0') * 10 + (t.at(at + 1).unicode() - u'0'); };
    const QDate d(jaar, twee(ddmm, 2), twee(ddmm, 0));
    if (!d.isValid())
        return std::nullopt;
    const int h = twee(hhmmss, 0), m = twee(hhmmss, 2), s = twee(hhmmss, 4);
    if (h == 24 && m == 0 && s == 0)
        return QDateTime(d, QTime(23, 59, 59));
    const QTime t(h, m, s);
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

int udpjaar(int dag, int maand, int jaar, const QDate &losdatum)
{
    const QDate d(jaar, maand, dag);
    if (d.isValid() && losdatum.isValid() && losdatum.year() == jaar && d.daysTo(losdatum) > 183)
        return jaar + 1;
    return jaar;
}

void samenvoegen(Samenvoeging &s, int poule, int telling, int inzet, bool zelfdeStation)
{
    if (s.inleg + s.combi == 0) {
        s.veld += telling;
        if (poule == 1) {
            s.inleg = s.veld;
            s.combi = inzet;
        }
        s.toegevoegd = true;
        return;
    }
    // A sheet that holds the counts of one file only takes those of a second
    // file of another station; the same file read again adds nothing.
    const bool eenBestand = s.combi == 0 || (s.inleg == s.combi && !zelfdeStation);
    if (s.toegevoegd || eenBestand) {
        if (s.combi == 0 && poule == 1)
            s.combi = s.inleg;
        s.veld += telling;
        if (poule == 1)
            s.inleg = s.veld;
        s.toegevoegd = true;
    }
}

bool klokregelVelden(RecordStore &klok, const QString &r, int racejaar, const QDate &losdatum)
{
    const QString lidnr = veld(r, 8, 8);
    int nr = int(getal(r, 16, 2));
    if (nr == 0)
        nr = 1;
    bool ok = klok.setField(klokveld("Ver"), veld(r, 4, 4));
    ok = ok && klok.setField(klokveld("Lid"), lidnr);
    ok = ok && klok.setField(klokveld("SLEUTEL"), klokSleutel(lidnr, nr));
    ok = ok && klok.setField(klokveld("Kloknr"), nr);
    const auto moment = [&](int kolom) {
        const QString ddmm = veld(r, kolom, 4);
        const int jaar = udpjaar(ddmm.left(2).toInt(), ddmm.mid(2, 2).toInt(), racejaar, losdatum);
        return udpdatumtijd(ddmm, jaar, veld(r, kolom + 4, 6));
    };
    ok = ok && klok.setField(klokveld("TIJD1"), veld(r, 32, 6));
    if (const auto zetslag = moment(28)) {
        ok = ok && klok.setField(klokveld("ZETSLAG"), *zetslag);
        ok = ok && klok.setField(klokveld("DAG1"), values::weekdayFromFriday(zetslag->date()));
    }
    ok = ok && klok.setField(klokveld("TIJD2"), veld(r, 42, 6));
    const auto mklok = moment(38);
    if (mklok) {
        ok = ok && klok.setField(klokveld("M_KLOK"), *mklok);
        ok = ok && klok.setField(klokveld("DAG2"), values::weekdayFromFriday(mklok->date()));
    }
    const auto lklok = moment(48);
    if (lklok)
        ok = ok && klok.setField(klokveld("L_KLOK"), *lklok);
    if (mklok && lklok) {
        const qint64 verloop = mklok->secsTo(*lklok);
        ok = ok && klok.setField(klokveld("VERLOOP"),
                                 (verloop < 0 ? QString() : QStringLiteral(" ")) + QString::number(verloop));
    }
    const qint64 soort = getal(r, 58, 1);
    ok = ok && klok.setField(klokveld("Type"), soort == 0 ? 1 : 2);
    ok = ok && klok.setField(klokveld("Invoer"), soort >= 2 ? 2 : 1);
    // The serial number is stored in at most 10 characters.
    ok = ok && klok.setField(klokveld("Serienr"), zoalsBewaard(r, 59, 10));
    return ok;
}

LeesUitkomst udpinlezen(Bron stores, const LeesInvoer &invoer, Leeslijsten &lijsten, const LeesKoppeling &koppeling)
{
    return Lezer(stores, invoer, lijsten, koppeling).run();
}

} // namespace qor::racefile
