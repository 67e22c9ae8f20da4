/*
 * Keeps championship records in one SQLite file and hands them out by competitor, by key or by
 * race column. A change packs the whole record into a blob, appends it to kversie and points the
 * competitor's row in kstand at it; readers follow that pointer and unpack the blob. Writes gather
 * in one transaction opened by begin(), which also reloads the generation marks that decide
 * whether a record's race counters still count. open() has to succeed first; it makes, converts or
 * accepts the file. A process-wide table of file stamps lets quickCheck() skip files unchanged
 * since they were closed.
 */
#include "championships/kamplog.h"

#include "core/keyedfile.h"
#include "core/sqlitedb.h"
#include "core/sqlitelib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace qor::kampioen {

namespace {

// The texts of a record with the widths the store keeps them in.
struct Tekstveld {
    QString Kamprecord::*veld;
    int breedte;
};
// The order here is the order of the texts in every packed record. inPakken(), uitPakken() and
// langsWaarden() all walk this table, so moving, adding or dropping an entry makes the blobs
// already stored unreadable or puts their texts in the wrong fields.
constexpr std::array<Tekstveld, 8> kTeksten = {{{&Kamprecord::Sleutel, Sleutellengte},
                                                 {&Kamprecord::Kamppunt, 16},
                                                 {&Kamprecord::Lid, 8},
                                                 {&Kamprecord::Aluring, 12},
                                                 {&Kamprecord::CC, 4},
                                                 {&Kamprecord::Ver, 4},
                                                 {&Kamprecord::Ploegnr, 12},
                                                 {&Kamprecord::Reserve, 25}}};
// Packed as two bytes each, straight after the texts; the order is part of the stored form, as
// with kTeksten.
constexpr std::array<qint16 Kamprecord::*, 5> kGetallen = {&Kamprecord::jaar, &Kamprecord::Score, &Kamprecord::Duiven,
                                                           &Kamprecord::Prijs, &Kamprecord::Prijsget};
// Written to kmeta when a store is made or converted. laadMeta() refuses a file that carries
// another text, so changing this shuts out the existing stores.
constexpr char kIndeling[] = "kampioenschap-log-1";
constexpr unsigned char kVorm = 1;   // the first byte of a packed record

// Cuts first and trims afterwards, so blanks that the cut leaves at the end go too: "AB  X" at
// width 4 becomes "AB  " and then "AB". The result is a view into the caller's text and must be
// used while that text lives.
QStringView bewaard(QStringView t, int breedte)
{
    if (t.size() > breedte)
        t = t.first(breedte);
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

// Appends the eight bytes of the double in little-endian order, so a store reads the same on any
// machine.
void dubbel(QByteArray &uit, double w)
{
    const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(w));
    uit.append(reinterpret_cast<const char *>(&bits), 8);
}

// memcpy is needed because the value can start at any byte of the blob, where a direct read as a
// 64-bit number could be misaligned.
double dubbelUit(const char *p)
{
    quint64 bits;
    std::memcpy(&bits, p, 8);
    return std::bit_cast<double>(qFromLittleEndian(bits));
}

// The race values of a packed record, without its texts read.
template<typename F>
bool langsWaarden(const char *p, int n, F doe)
{
    // The packed form is one form byte, then per text a length byte with its UTF-8 bytes, the five
    // numbers, the distance, a count byte, and per non-zero race value a column byte with eight
    // bytes of double.
    const char *eind = p + n;
    if (n < 1 || static_cast<unsigned char>(*p) != kVorm)
        return false;
    ++p;
    for (size_t i = 0; i < kTeksten.size(); ++i) {
        if (p >= eind)
            return false;
        // Steps over the length byte and the text itself; the check at the top of the next turn,
        // or the one after the loop, catches a length that runs past the end.
        p += 1 + static_cast<unsigned char>(*p);
    }
    // Skips the five two-byte numbers and the eight-byte distance, 18 bytes in all.
    p += 2 * kGetallen.size() + 8;
    if (p >= eind)
        return false;
    const int aantal = static_cast<unsigned char>(*p++);
    // Each value takes 9 bytes, so 4 values need 36 bytes left over; a shorter rest means a
    // cut-off record, and nothing is handed to `doe`.
    if (eind - p < aantal * 9)
        return false;
    for (int i = 0; i < aantal; ++i, p += 9)
        doe(static_cast<unsigned char>(*p), dubbelUit(p + 1));
    return true;
}

// The stores found sound, with their size and time of change as this
// program last closed them: a run checks each store it opens, and most are
// as the run before left them.
struct Stempel {
    // The default of -1 stands for a file that could not be measured; quickCheck() accepts no
    // stamp with a negative size.
    qint64 grootte = -1;
    qint64 tijd = 0;
    bool operator==(const Stempel &) const = default;
};
// Guards g_gezond, which all Kamplog objects of the process share.
std::mutex g_gezondSlot;
QHash<QString, Stempel> g_gezond;

// Gives the default stamp when either the size or the time cannot be read, so a half-filled stamp
// never gets compared.
Stempel stempel(const QString &file)
{
    std::error_code fout;
    const std::filesystem::path pad(QFile::encodeName(file).toStdString());
    Stempel s;
    s.grootte = qint64(std::filesystem::file_size(pad, fout));
    if (fout)
        return {};
    s.tijd = std::filesystem::last_write_time(pad, fout).time_since_epoch().count();
    return fout ? Stempel{} : s;
}

} // namespace

// Only the race values that are not 0 are stored, each with its column number. Without its texts a
// record takes 28 bytes, and every value adds 9: with 30 bytes of text and 4 values it is 28 + 30
// + 36 = 94 bytes.
QByteArray Kamplog::inPakken(const Kamprecord &r)
{
    QByteArray uit;
    uit.reserve(160);
    uit.append(char(kVorm));
    for (const Tekstveld &t : kTeksten) {
        const QByteArray u = bewaard(r.*(t.veld), t.breedte).toUtf8();
        // The length has to fit in one byte. A UTF-16 unit becomes at most 3 bytes of UTF-8, so
        // the 25 units of Reserve stay within 75; a text field wide enough to pass 255 bytes would
        // be cut here, possibly inside a character.
        uit.append(char(std::min<qsizetype>(u.size(), 255)));
        uit.append(u.constData(), std::min<qsizetype>(u.size(), 255));
    }
    for (qint16 Kamprecord::*g : kGetallen) {
        const quint16 w = qToLittleEndian(quint16(r.*g));
        uit.append(reinterpret_cast<const char *>(&w), 2);
    }
    dubbel(uit, r.Afstand);
    // The count goes in front of the values, so they are counted in a pass of their own. Count and
    // column number are one byte each, which limits AantalVluchten to 255.
    int aantal = 0;
    for (const double v : r.V)
        aantal += v != 0 ? 1 : 0;
    uit.append(char(aantal));
    for (int k = 0; k < AantalVluchten; ++k) {
        if (r.V[size_t(k)] != 0) {
            uit.append(char(k));
            dubbel(uit, r.V[size_t(k)]);
        }
    }
    return uit;
}

// The reverse of inPakken(), with the remaining length tested before each part is read. On false
// `r` may already be partly filled and should not be used. Bytes left over after the last value
// are not treated as an error.
bool Kamplog::uitPakken(const char *p, int n, Kamprecord &r)
{
    const char *eind = p + n;
    // The length is tested first because SQLite gives a null pointer for an empty blob.
    if (n < 1 || static_cast<unsigned char>(*p) != kVorm)
        return false;
    ++p;
    for (const Tekstveld &t : kTeksten) {
        if (p >= eind)
            return false;
        const int lengte = static_cast<unsigned char>(*p++);
        if (eind - p < lengte)
            return false;
        r.*(t.veld) = QString::fromUtf8(p, lengte);
        p += lengte;
    }
    if (eind - p < qsizetype(2 * kGetallen.size() + 8))
        return false;
    for (qint16 Kamprecord::*g : kGetallen) {
        quint16 w;
        std::memcpy(&w, p, 2);
        r.*g = qint16(qFromLittleEndian(w));
        p += 2;
    }
    r.Afstand = dubbelUit(p);
    p += 8;
    // Columns absent from the blob were 0 when it was packed, so all of them start at 0.
    r.V.fill(0);
    if (p >= eind)
        return false;
    const int aantal = static_cast<unsigned char>(*p++);
    if (eind - p < aantal * 9)
        return false;
    for (int i = 0; i < aantal; ++i, p += 9) {
        const int k = static_cast<unsigned char>(*p);
        // A column number outside the array would write past the end of V, so the record counts as
        // unreadable.
        if (k >= AantalVluchten)
            return false;
        r.V[size_t(k)] = dubbelUit(p + 1);
    }
    return true;
}

Kamplog::Kamplog() = default;

Kamplog::~Kamplog()
{
    close();
}

// Returns false so that a caller can keep the reason and fail in one statement.
bool Kamplog::fout(const QString &waarom)
{
    m_fout = waarom;
    return false;
}

// Takes the message from the connection, so it must be called before another SQLite call replaces
// it.
bool Kamplog::sqlFout(const char *wat)
{
    return fout(QStringLiteral("%1: %2 (%3)")
                    .arg(QDir::toNativeSeparators(m_file), QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "niet geopend"),
                         QString::fromLatin1(wat)));
}

// The reset comes before the result is judged, so the statement never stays active; after a failed
// step it leaves that step's error on the connection for sqlFout().
bool Kamplog::uitvoeren(sqlite3_stmt *st, const char *wat)
{
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || sqlFout(wat);
}

// Runs all statements in `sql` one after the other and stops at the first that fails. A
// transaction begun in the text is then still open, and the caller has to roll it back.
bool Kamplog::exec(const char *sql)
{
    if (!m_db)
        return false;
    char *melding = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &melding) == SQLITE_OK)
        return true;
    m_fout = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_file), QString::fromUtf8(melding ? melding : "?"));
    // SQLite allocated the message, so it goes back through sqlite3_free(), which accepts null;
    // the text was copied just before.
    sqlite3_free(melding);
    return false;
}

// Hands out one prepared statement per query and keeps ownership of it until the cache is emptied.
// Since a repeated request resets the same statement, a query must not be asked for again while an
// earlier walk over it is still running.
sqlite3_stmt *Kamplog::stmt(const char *sql) const
{
    if (!m_db)
        return nullptr;
    for (const auto &[tekst, st] : m_stmts) {
        // Compares addresses, not characters, so `sql` has to be a string literal or another text
        // that stays in place as long as the cache does.
        if (tekst == sql) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            return st;
        }
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        m_fout = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_file), QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(st);
        return nullptr;
    }
    m_stmts.emplace_back(sql, st);
    return st;
}

bool Kamplog::open(const QString &basis, bool maken)
{
    // An object can be opened again; writes of the previous store that were not committed are
    // dropped here.
    close();
    m_fout.clear();
    m_file = KeyedFile::fileSet(basis).value(0);
    // Remembered because it decides later whether SQLite may create the file and whether a failure
    // may delete it. A file that was already there is never removed.
    const bool bestond = QFileInfo::exists(m_file);
    if (!bestond && !maken)
        return fout(QStringLiteral("%1 bestaat niet").arg(QDir::toNativeSeparators(m_file)));
    if (bestond && !QFileInfo(m_file).isFile())
        return fout(QStringLiteral("%1 is geen bestand").arg(QDir::toNativeSeparators(m_file)));
    if (!bestond)
        QDir().mkpath(QFileInfo(m_file).absolutePath());
    // A keyed-file connection of this program that is still being closed
    // would fold its log into the file meanwhile.
    sqlite::Database::waitForClosing();
    sqlite::prepareLibrary();
    // The create flag is given only for a missing file. NOMUTEX leaves out SQLite's lock on the
    // connection, so one object must not be used by two threads at once.
    const int vlaggen = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (bestond ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(QFile::encodeName(m_file).constData(), &m_db, vlaggen, nullptr) != SQLITE_OK) {
        sqlFout("openen");
        // SQLite usually hands out a handle even when opening fails; sqlFout() needs it for the
        // message, and after that it still has to be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        if (!bestond)
            QFile::remove(m_file);
        return false;
    }
    // A statement that meets another connection's lock keeps trying for up to ten seconds before
    // it fails.
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_extended_result_codes(m_db, 1);
    // The file itself is a sound store at every moment; a race appends
    // mostly new pages, and only the pages it changes go to the journal.
    exec("PRAGMA synchronous=FULL");
    // A negative size counts in KiB, so the page cache is held to about 2 MB.
    exec("PRAGMA cache_size=-2048");
    bool ok = false;
    if (!bestond) {
        ok = maakIndeling();
        // A store made just now needs no check, so quickCheck() returns at once for it.
        m_gezond = ok;
    } else {
        // The table present tells the layout: kdeel for the current one, krec for the old one,
        // neither for some other database.
        sqlite3_stmt *st = stmt("SELECT name FROM sqlite_master WHERE type='table' AND name IN ('kdeel','krec')");
        QString tabel;
        int rc = SQLITE_DONE;
        // Once kdeel is seen it is kept, whatever order the rows come in, so a file with both
        // tables is not converted again.
        while (st && (rc = sqlite3_step(st)) == SQLITE_ROW)
            if (tabel != QLatin1String("kdeel"))
                tabel = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (st)
            sqlite3_reset(st);
        // Without a statement, stmt() has already kept the reason; a failed step still needs its
        // message fetched.
        if (!st || rc != SQLITE_DONE)
            ok = st ? sqlFout("lezen") : false;
        else if (tabel == QLatin1String("kdeel"))
            ok = laadMeta();
        else if (tabel == QLatin1String("krec"))
            ok = omzetten() && laadMeta();
        else
            ok = fout(QStringLiteral("%1 is geen kampioenschapsbestand").arg(QDir::toNativeSeparators(m_file)));
    }
    if (!ok) {
        // Set aside so that nothing close() runs can replace the reason for the failure.
        const QString waarom = m_fout;
        close();
        m_fout = waarom;
        if (!bestond) {
            // Half a store would be taken for a whole one next time.
            for (const QString &f : QStringList{m_file} + sqlite::Database::companions(m_file))
                QFile::remove(f);
        }
        return false;
    }
    return true;
}

// Leaves three rows in kmeta, which schrijfMeta() relies on because it only updates. The index on
// kdeel uses the same NOCASE comparison as zoekSleutel() and ends in cid, so the first competitor
// of a key is found without reading the whole table.
bool Kamplog::maakIndeling()
{
    // Has to come before BEGIN, since SQLite does not change to or from write-ahead logging inside
    // a transaction.
    if (!exec("PRAGMA journal_mode=DELETE"))
        return false;
    const QByteArray sql = QByteArrayLiteral("BEGIN;"
                                             "CREATE TABLE kmeta(key TEXT PRIMARY KEY,value);"
                                             "CREATE TABLE kdict(name TEXT PRIMARY KEY,value TEXT);"
                                             "CREATE TABLE kdeel(cid INTEGER PRIMARY KEY,pk TEXT NOT NULL,sleutel TEXT NOT NULL);"
                                             "CREATE INDEX kdeelsleutel ON kdeel(sleutel COLLATE NOCASE,cid);"
                                             "CREATE TABLE kstand(cid INTEGER PRIMARY KEY,vid INTEGER NOT NULL);"
                                             "CREATE TABLE kversie(vid INTEGER PRIMARY KEY,cid INTEGER NOT NULL,"
                                             "gen INTEGER NOT NULL,rec BLOB NOT NULL);"
                                             "INSERT INTO kmeta VALUES('indeling','")
                            + kIndeling + "'),('generatie',0),('geleegd',0);COMMIT;";
    if (!exec(sql.constData())) {
        exec("ROLLBACK");
        return false;
    }
    return laadMeta();
}

// Copies each krec row through toevoegen() into the new tables, then drops the old ones, all in
// one transaction; any failure before the commit rolls back to the old layout.
bool Kamplog::omzetten()
{
    // The old layout: table krec (id, pk, c1..cn), the field names in kfields.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    // Takes the SQLite message before the rollback, which would otherwise replace it. The result
    // is always false.
    auto mislukt = [&](const char *wat) {
        const bool ok = sqlFout(wat);
        exec("ROLLBACK");
        return fout(QStringLiteral("Het bestand kon niet worden omgezet: %1").arg(m_fout)) && ok;
    };
    QHash<QString, int> kolommen;
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT no,name FROM kfields", -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return mislukt("velden lezen");
        }
        // Maps each field name in lower case to its column number, so the lookups below do not
        // depend on how the old store wrote the names.
        while (sqlite3_step(st) == SQLITE_ROW)
            kolommen.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toLower(),
                            sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    // The 89 fields as a SELECT of krec: a field the old store lacks reads NULL.
    QStringList namen = {"sleutel", "kamppunt", "lid", "jaar", "alu-ring", "score", "duiven", "cc",
                         "prijs", "prijsget", "ver", "ploegnr", "afstand"};
    for (int k = 1; k <= AantalVluchten; ++k)
        namen << vluchtveld(k).toLower();
    namen << QStringLiteral("reserve");
    QByteArray select = "SELECT pk";
    for (const QString &naam : std::as_const(namen)) {
        const int no = kolommen.value(naam, 0);
        // A field numbered 6 becomes ",c6"; a missing one becomes ",NULL", which is later read as
        // an empty text or 0 and keeps the positions of the columns after it.
        select += no > 0 ? ",c" + QByteArray::number(no) : QByteArray(",NULL");
    }
    // Reading by id gives the new cids the same order as the old ids, so the first competitor
    // stored under a key stays the first.
    select += " FROM krec ORDER BY id";
    // kmeta is emptied because its rows are inserted afresh at the end, and a key still present
    // would break the primary key.
    if (!exec("CREATE TABLE IF NOT EXISTS kmeta(key TEXT PRIMARY KEY,value);"
              "CREATE TABLE IF NOT EXISTS kdict(name TEXT PRIMARY KEY,value TEXT);"
              "CREATE TABLE kdeel(cid INTEGER PRIMARY KEY,pk TEXT NOT NULL,sleutel TEXT NOT NULL);"
              "CREATE INDEX kdeelsleutel ON kdeel(sleutel COLLATE NOCASE,cid);"
              "CREATE TABLE kstand(cid INTEGER PRIMARY KEY,vid INTEGER NOT NULL);"
              "CREATE TABLE kversie(vid INTEGER PRIMARY KEY,cid INTEGER NOT NULL,gen INTEGER NOT NULL,rec BLOB NOT NULL);"
              "DELETE FROM kmeta;")) {
        exec("ROLLBACK");
        return fout(QStringLiteral("Het bestand kon niet worden omgezet: %1").arg(m_fout));
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, select.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return mislukt("records lezen");
    }
    // The converted records get generation 1 and the emptied mark stays 0; as 1 is not <= 0, their
    // Prijs, Prijsget and Afstand are kept.
    m_generatie = 1;
    m_geleegd = 0;
    // Set by hand because the transaction was begun through exec(). Without it toevoegen() would
    // call BEGIN a second time, which SQLite refuses inside a transaction.
    m_inTransactie = true;
    auto tekst = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    int rc;
    bool ok = true;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        Kamprecord r;
        int c = 1;
        r.Sleutel = tekst(c++);
        r.Kamppunt = tekst(c++);
        r.Lid = tekst(c++);
        r.jaar = qint16(sqlite3_column_int(st, c++));
        r.Aluring = tekst(c++);
        r.Score = qint16(sqlite3_column_int(st, c++));
        r.Duiven = qint16(sqlite3_column_int(st, c++));
        r.CC = tekst(c++);
        r.Prijs = qint16(sqlite3_column_int(st, c++));
        r.Prijsget = qint16(sqlite3_column_int(st, c++));
        r.Ver = tekst(c++);
        r.Ploegnr = tekst(c++);
        r.Afstand = sqlite3_column_double(st, c++);
        for (int k = 0; k < AantalVluchten; ++k)
            r.V[size_t(k)] = sqlite3_column_double(st, c++);
        r.Reserve = tekst(c++);
        ok = toevoegen(tekst(0), r) != 0;
    }
    if (ok && rc != SQLITE_DONE)
        ok = sqlFout("records lezen");
    // The SELECT on krec must be finished before the table is dropped, because SQLite will not
    // drop a table that is still being read.
    sqlite3_finalize(st);
    m_inTransactie = false;
    if (!ok) {
        exec("ROLLBACK");
        return fout(QStringLiteral("Het bestand kon niet worden omgezet: %1").arg(m_fout));
    }
    const QByteArray meta = QByteArrayLiteral("DROP TABLE krec;DROP TABLE IF EXISTS kfields;"
                                              "INSERT INTO kmeta VALUES('indeling','")
                            + kIndeling + "'),('generatie',1),('geleegd',0);";
    // The commit can fail too, for instance on a lock; the rollback then brings krec back whole.
    if (!exec(meta.constData()) || !exec("COMMIT")) {
        exec("ROLLBACK");
        return fout(QStringLiteral("Het bestand kon niet worden omgezet: %1").arg(m_fout));
    }
    for (auto &[tekst2, s] : m_stmts)
        sqlite3_finalize(s);
    m_stmts.clear();
    // Out of the write-ahead log of the old layout; a store still open
    // elsewhere keeps it for now, which is as sound.
    exec("PRAGMA journal_mode=DELETE");
    return true;
}

// Reads the marks and refuses a file of another layout. It runs at opening, at the start of every
// transaction and after a rollback, so the members follow what the file holds.
bool Kamplog::laadMeta()
{
    sqlite3_stmt *st = stmt("SELECT key,value FROM kmeta");
    if (!st)
        return false;
    QString indeling;
    qint64 generatie = 0;
    m_geleegd = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QByteArray sleutel(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (sleutel == "indeling")
            indeling = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        else if (sleutel == "generatie")
            generatie = sqlite3_column_int64(st, 1);
        else if (sleutel == "geleegd")
            m_geleegd = sqlite3_column_int64(st, 1);
    }
    sqlite3_reset(st);
    if (indeling != QLatin1String(kIndeling))
        return fout(QStringLiteral("%1 is geen kampioenschapsbestand van deze indeling").arg(QDir::toNativeSeparators(m_file)));
    // New records get one more than the last stored generation: with 4 in the file they are
    // written as 5, which keeps them apart from everything committed before.
    m_generatie = generatie + 1;
    m_metaGewijzigd = false;
    return true;
}

// Must run inside the transaction that wrote the records, so that marks and records are committed
// together or not at all.
bool Kamplog::schrijfMeta()
{
    sqlite3_stmt *st = stmt("UPDATE kmeta SET value=?2 WHERE key=?1");
    if (!st)
        return false;
    for (const auto &[sleutel, waarde] : {std::pair{"generatie", m_generatie}, std::pair{"geleegd", m_geleegd}}) {
        sqlite3_bind_text(st, 1, sleutel, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, waarde);
        if (!uitvoeren(st, "bijwerken"))
            return false;
    }
    return true;
}

// The order matters: roll back, finalize the statements, close, and only then take the stamp.
// sqlite3_close() refuses a connection that still has statements, and a stamp taken earlier could
// miss a change made while closing.
void Kamplog::close()
{
    if (!m_db)
        return;
    if (m_inTransactie)
        rollback();
    for (auto &[tekst, st] : m_stmts)
        sqlite3_finalize(st);
    m_stmts.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
    // Clears the flag for the next store this object opens. Only a store checked or made here
    // leaves a stamp behind.
    if (std::exchange(m_gezond, false)) {
        const Stempel s = stempel(m_file);
        const std::lock_guard<std::mutex> slot(g_gezondSlot);
        g_gezond.insert(m_file, s);
    }
}

// Goes from cheap to costly: the flag of this object, then the stamp of the last close, and only
// then SQLite's own check, which reads through the file.
bool Kamplog::quickCheck()
{
    if (m_db && !m_gezond) {
        const Stempel s = stempel(m_file);
        const std::lock_guard<std::mutex> slot(g_gezondSlot);
        m_gezond = s.grootte >= 0 && g_gezond.value(m_file) == s;
    }
    if (m_gezond)
        return true;
    sqlite3_stmt *st = stmt("PRAGMA quick_check");
    if (!st)
        return false;
    const QStringList bevindingen = sqlite::checkFindings(st);
    if (bevindingen.isEmpty()) {
        m_gezond = true;
        return true;
    }
    // At most three findings go into the error text.
    return fout(bevindingen.mid(0, 3).join(QStringLiteral("; ")));
}

// Safe to call when a transaction is already open; every writing method does so first.
bool Kamplog::begin()
{
    if (!m_db)
        return fout(QStringLiteral("Het kampioenschapsbestand is niet geopend."));
    if (m_inTransactie)
        return true;
    // IMMEDIATE takes the write lock at once, so no other connection can change the marks between
    // reading them here and the commit.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    // Set before laadMeta() because rollback() does nothing while this flag is down.
    m_inTransactie = true;
    // Another connection may have written since this one read its marks.
    if (!laadMeta()) {
        rollback();
        return false;
    }
    return true;
}

// Without an open transaction there is nothing to do and it succeeds. On failure everything is
// rolled back and the first reason is kept.
bool Kamplog::commit()
{
    if (!m_inTransactie)
        return true;
    // The marks are written only when a record was stored or the counters were emptied; a
    // transaction with nothing but named values leaves them alone.
    if ((m_metaGewijzigd && !schrijfMeta()) || !exec("COMMIT")) {
        const QString waarom = m_fout;
        rollback();
        return fout(waarom);
    }
    m_inTransactie = false;
    m_metaGewijzigd = false;
    ++m_generatie;
    return true;
}

void Kamplog::rollback()
{
    if (!m_db || !m_inTransactie)
        return;
    // After some errors, such as a full disk, SQLite has already rolled back by itself; a second
    // ROLLBACK would then fail.
    if (!sqlite3_get_autocommit(m_db))
        exec("ROLLBACK");
    m_inTransactie = false;
    // laadMeta() may fail in its turn, and the error that led to this rollback is the one to
    // report.
    const QString waarom = m_fout;
    (void)laadMeta();   // the marks as they were
    m_fout = waarom;
}

// Gives an empty text for a missing name as well as for an empty value.
QString Kamplog::readDict(const QString &name) const
{
    sqlite3_stmt *st = stmt("SELECT value FROM kdict WHERE name=?1");
    if (!st)
        return {};
    // Bound as SQLITE_STATIC, so SQLite does not copy the bytes; `n` has to live until the
    // statement has run. The other text bindings here rest on the same rule.
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    QString w;
    if (sqlite3_step(st) == SQLITE_ROW)
        w = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_reset(st);
    return w;
}

QList<std::pair<QString, QString>> Kamplog::dict() const
{
    QList<std::pair<QString, QString>> l;
    sqlite3_stmt *st = stmt("SELECT name,value FROM kdict ORDER BY name");
    while (st && sqlite3_step(st) == SQLITE_ROW)
        l.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1))});
    if (st)
        sqlite3_reset(st);
    return l;
}

bool Kamplog::writeDict(const QString &name, const QString &value)
{
    if (!begin())
        return false;
    // An existing name keeps its row and gets the new value, so a repeated write is no error.
    sqlite3_stmt *st = stmt("INSERT INTO kdict(name,value) VALUES(?1,?2) ON CONFLICT(name) DO UPDATE SET value=excluded.value");
    if (!st)
        return false;
    const QByteArray n = name.toUtf8(), w = value.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, w.constData(), int(w.size()), SQLITE_STATIC);
    return uitvoeren(st, "opslaan");
}

int Kamplog::info() const
{
    sqlite3_stmt *st = stmt("SELECT count(*) FROM kdeel");
    if (!st)
        return 0;
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_reset(st);
    return n;
}

// True with `id` 0 means that the key is not there, false that reading failed. SQLite hands out
// row numbers from 1 here, which leaves 0 free for this.
bool Kamplog::zoekSleutel(const QString &sleutel, qint64 &id)
{
    id = 0;
    sqlite3_stmt *st = stmt("SELECT cid FROM kdeel WHERE sleutel=?1 COLLATE NOCASE ORDER BY cid LIMIT 1");
    if (!st)
        return false;
    // Shortened the same way as when it was stored; a longer text or one with trailing blanks
    // would otherwise never match.
    const QByteArray k = bewaard(sleutel, Sleutellengte).toUtf8();
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        id = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || sqlFout("lezen");
}

// If competitors 3 and 8 share a key, 3 gives true and 8 gives false. An unknown id yields no row:
// `eerste` stays false and the call still succeeds.
bool Kamplog::eersteVanSleutel(qint64 id, bool &eerste)
{
    eerste = false;
    sqlite3_stmt *st = stmt("SELECT NOT EXISTS(SELECT 1 FROM kdeel e WHERE e.sleutel=d.sleutel COLLATE NOCASE "
                            "AND e.cid<d.cid) FROM kdeel d WHERE d.cid=?1");
    if (!st)
        return false;
    sqlite3_bind_int64(st, 1, id);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        eerste = sqlite3_column_int(st, 0) != 0;
    sqlite3_reset(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || sqlFout("lezen");
}

// Walks a bound statement and resets it at the end. `per` is called while the walk is under way,
// so it must not start the same query again. On false, earlier rows may already have been passed
// on.
bool Kamplog::lezen(sqlite3_stmt *st, int eerste, const Lezer &per)
{
    // Columns from `eerste`: cid, pk, gen, rec.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Kamprecord r;
        const char *data = static_cast<const char *>(sqlite3_column_blob(st, eerste + 3));
        if (!uitPakken(data, sqlite3_column_bytes(st, eerste + 3), r)) {
            sqlite3_reset(st);
            return fout(QStringLiteral("%1: een record is onleesbaar").arg(QDir::toNativeSeparators(m_file)));
        }
        // The stored blob is left as it is; the counters are blanked only in the copy handed out.
        // With the mark at 5, a record of generation 5 reads 0 and one of generation 6 keeps its
        // own.
        if (sqlite3_column_int64(st, eerste + 2) <= m_geleegd) {
            r.Prijs = 0;
            r.Prijsget = 0;
            r.Afstand = 0;
        }
        const QString pk = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, eerste + 1)),
                                             sqlite3_column_bytes(st, eerste + 1));
        per(sqlite3_column_int64(st, eerste), pk, std::move(r));
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE || sqlFout("lezen");
}

bool Kamplog::leesAlles(const Lezer &per)
{
    // The join through kstand picks the latest record of each competitor; older rows in kversie do
    // not show.
    sqlite3_stmt *st = stmt("SELECT d.cid,d.pk,v.gen,v.rec FROM kdeel d JOIN kstand s ON s.cid=d.cid "
                            "JOIN kversie v ON v.vid=s.vid ORDER BY d.cid");
    return st && lezen(st, 0, per);
}

bool Kamplog::lees(std::vector<qint64> ids, const Lezer &per)
{
    // Sorting gives storage order, since each id is looked up by itself, and removing duplicates
    // hands every competitor over once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The empty text stands in the place of pk, so that lezen() finds gen and rec in the columns
    // it expects.
    sqlite3_stmt *st = stmt("SELECT s.cid,'',v.gen,v.rec FROM kstand s JOIN kversie v ON v.vid=s.vid WHERE s.cid=?1");
    if (!st)
        return false;
    for (const qint64 id : ids) {
        sqlite3_bind_int64(st, 1, id);
        if (!lezen(st, 0, per))
            return false;
    }
    return true;
}

// Looks through the latest record of every competitor without building its texts, which saves most
// of the unpacking. The emptied mark plays no part, as it does not touch the race values.
bool Kamplog::metWaarde(int novlucht, std::vector<qint64> &ids)
{
    ids.clear();
    sqlite3_stmt *st = stmt("SELECT s.cid,v.rec FROM kstand s JOIN kversie v ON v.vid=s.vid ORDER BY s.cid");
    if (!st)
        return false;
    int rc;
    bool ok = true;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        bool telt = false;
        // Race columns count from 1 and the packed ones from 0: `novlucht` 3 matches the stored
        // column 2.
        ok = langsWaarden(static_cast<const char *>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1),
                          [&](int k, double v) { telt = telt || (k == novlucht - 1 && v > 0); });
        if (telt)
            ids.push_back(sqlite3_column_int64(st, 0));
    }
    sqlite3_reset(st);
    if (!ok)
        return fout(QStringLiteral("%1: een record is onleesbaar").arg(QDir::toNativeSeparators(m_file)));
    return rc == SQLITE_DONE || sqlFout("lezen");
}

// Appends the record and then lets kstand point at it: with an INSERT for a new competitor,
// otherwise with an UPDATE. The caller must have called begin(), which sets the generation written
// here.
bool Kamplog::versie(qint64 id, const Kamprecord &rec, bool nieuw)
{
    sqlite3_stmt *st = stmt("INSERT INTO kversie(cid,gen,rec) VALUES(?1,?2,?3)");
    sqlite3_stmt *stand = nieuw ? stmt("INSERT INTO kstand(cid,vid) VALUES(?1,?2)")
                                : stmt("UPDATE kstand SET vid=?2 WHERE cid=?1");
    if (!st || !stand)
        return false;
    const QByteArray blob = inPakken(rec);
    sqlite3_bind_int64(st, 1, id);
    sqlite3_bind_int64(st, 2, m_generatie);
    sqlite3_bind_blob(st, 3, blob.constData(), int(blob.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        return sqlFout("opslaan");
    sqlite3_bind_int64(stand, 1, id);
    // Read before `stand` runs, because its INSERT into kstand would replace the last row number
    // with its own.
    sqlite3_bind_int64(stand, 2, sqlite3_last_insert_rowid(m_db));
    rc = sqlite3_step(stand);
    sqlite3_reset(stand);
    // Makes commit() store the generation, so the next transaction writes with a higher one.
    m_metaGewijzigd = true;
    if (rc != SQLITE_DONE)
        return sqlFout("opslaan");
    // The record appended above stays behind unreferenced when the store
    // holds no such competitor: the transaction is then not committed.
    return nieuw || sqlite3_changes(m_db) == 1
        || fout(QStringLiteral("%1: geen deelnemer %2").arg(QDir::toNativeSeparators(m_file)).arg(id));
}

bool Kamplog::bijwerken(qint64 id, const Kamprecord &rec, bool sleutelAnders)
{
    if (!begin())
        return false;
    // kdeel holds its own copy of the key, and zoekSleutel() searches there. A caller that changes
    // Sleutel must say so, or the competitor is still found under the old key.
    if (sleutelAnders) {
        sqlite3_stmt *st = stmt("UPDATE kdeel SET sleutel=?2 WHERE cid=?1");
        if (!st)
            return false;
        const QByteArray sleutel = bewaard(rec.Sleutel, Sleutellengte).toUtf8();
        sqlite3_bind_int64(st, 1, id);
        sqlite3_bind_text(st, 2, sleutel.constData(), int(sleutel.size()), SQLITE_STATIC);
        if (!uitvoeren(st, "opslaan"))
            return false;
    }
    return versie(id, rec, false);
}

qint64 Kamplog::toevoegen(const QString &pk, const Kamprecord &rec)
{
    if (!begin())
        return 0;
    sqlite3_stmt *st = stmt("INSERT INTO kdeel(pk,sleutel) VALUES(?1,?2)");
    if (!st)
        return 0;
    const QByteArray p = pk.toUtf8(), sleutel = bewaard(rec.Sleutel, Sleutellengte).toUtf8();
    sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, sleutel.constData(), int(sleutel.size()), SQLITE_STATIC);
    if (!uitvoeren(st, "opslaan"))
        return 0;
    // Taken before versie() adds its rows, which change the last inserted row number.
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    return versie(id, rec, true) ? id : 0;
}

// Both rows have to go: kdeel is what the key search and info() read, kstand is what leads to the
// record. An unknown id is not an error.
bool Kamplog::verwijderen(qint64 id)
{
    if (!begin())
        return false;
    // Its earlier records stay behind as history, unreferenced.
    for (const char *sql : {"DELETE FROM kdeel WHERE cid=?1", "DELETE FROM kstand WHERE cid=?1"}) {
        sqlite3_stmt *st = stmt(sql);
        if (!st)
            return false;
        sqlite3_bind_int64(st, 1, id);
        if (!uitvoeren(st, "verwijderen"))
            return false;
    }
    return true;
}

bool Kamplog::legen()
{
    if (!begin())
        return false;
    // What was written so far reads its counters as 0; what follows in this
    // transaction keeps its own.
    m_geleegd = m_generatie;
    // With 5 as the current generation the mark becomes 5 and writing goes on as 6, so records
    // written earlier in this same transaction read 0 and later ones do not. commit() then stores
    // 6, and the next transaction writes as 7.
    ++m_generatie;
    m_metaGewijzigd = true;
    return true;
}

} // namespace qor::kampioen
