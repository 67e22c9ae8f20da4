#pragma once
// A championship store as it is kept on disk. A race changes a fifth of the
// competitors of a large store, scattered all over it: rewriting their wide
// records in place rewrote nearly every page of the file at every race. So
// the store keeps, per competitor, one row with its record key and
// competitor key, and per change of the competitor one appended row with its
// whole record as it then stood; a narrow table points each competitor at its
// latest row. A race appends the records it changed and moves their
// pointers, and nothing else.
//
// The counters of the race computed last (Prijs, Prijsget, Afstand) go to 0
// in every record before each race is counted: one mark in the store does
// that, a record written before the mark reads them as 0.
//
// Windows and lists see a store as a keyed file (see openbestand()); the
// count works on it directly, reading only the competitors of its race.

#include "championships/store.h"

#include <QList>
#include <QString>
#include <QUtf8StringView>

#include <functional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qor::kampioen {

class Kamplog {
public:
    Kamplog();
    ~Kamplog();
    Kamplog(const Kamplog &) = delete;
    Kamplog &operator=(const Kamplog &) = delete;

    // Opens the store at the base path `basis` (see kampioenbestand());
    // with `maken` a missing one is made first, whole or not at all. A store
    // of the older layout (one wide record per competitor) is converted at
    // opening, in one transaction: a conversion that fails leaves the file
    // as it was. False when it could not be opened (lastError() says why).
    [[nodiscard]] bool open(const QString &basis, bool maken = true);
    // Closes; writes not committed are dropped.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_fout; }
    QString file() const { return m_file; }
    // SQLite's quick check of the open store; false (lastError()) when it
    // is damaged.
    [[nodiscard]] bool quickCheck();

    // Every write goes into one transaction, opened by the first write (or
    // begin()), until commit(); rollback() drops it, as closing does.
    [[nodiscard]] bool begin();
    [[nodiscard]] bool commit();
    void rollback();

    QString readDict(const QString &name) const;
    [[nodiscard]] bool writeDict(const QString &name, const QString &value);
    // Every named value, by name.
    QList<std::pair<QString, QString>> dict() const;
    // The number of competitors.
    int info() const;

    // The identity of the first stored competitor whose key is `sleutel`
    // (compared without regard to case, as stored: at most 16 characters,
    // without trailing blanks); 0 when there is none. False when the store
    // could not be read.
    [[nodiscard]] bool zoekSleutel(const QString &sleutel, qint64 &id);
    // Whether competitor `id` is the first stored one under its key.
    [[nodiscard]] bool eersteVanSleutel(qint64 id, bool &eerste);
    using Lezer = std::function<void(qint64 id, const QString &pk, Kamprecord &&rec)>;
    // Every competitor's record with its identity and record key, in
    // storage order.
    [[nodiscard]] bool leesAlles(const Lezer &perDeelnemer);
    // The records of the competitors `ids`, in storage order, without their
    // record keys (empty); an identity without a competitor is passed over.
    [[nodiscard]] bool lees(std::vector<qint64> ids, const Lezer &perDeelnemer);
    // The identities of the competitors whose race column `novlucht` holds
    // something above 0, in storage order.
    [[nodiscard]] bool metWaarde(int novlucht, std::vector<qint64> &ids);

    // The competitor `id` gets `rec` as its record; `sleutelAnders`: with
    // another key than it had. False when the store refused it or holds no
    // such competitor.
    [[nodiscard]] bool bijwerken(qint64 id, const Kamprecord &rec, bool sleutelAnders = false);
    // A new competitor under record key `pk` with the record `rec`; its
    // identity, 0 when the store refused it.
    [[nodiscard]] qint64 toevoegen(const QString &pk, const Kamprecord &rec);
    [[nodiscard]] bool verwijderen(qint64 id);
    // Prijs, Prijsget and Afstand of every record go to 0.
    [[nodiscard]] bool legen();

    // A record as the store keeps it: its texts cut to their widths and
    // without trailing blanks, as a keyed file keeps them.
    static QByteArray inPakken(const Kamprecord &rec);
    [[nodiscard]] static bool uitPakken(const char *data, int lengte, Kamprecord &rec);

private:
    bool fout(const QString &waarom);
    bool sqlFout(const char *wat);
    // Runs the bound statement `st` to its end and resets it; false (the
    // error kept as for `wat`) when it did not finish.
    bool uitvoeren(sqlite3_stmt *st, const char *wat);
    bool exec(const char *sql);
    sqlite3_stmt *stmt(const char *sql) const;
    bool maakIndeling();
    bool omzetten();
    bool laadMeta();
    bool schrijfMeta();
    bool versie(qint64 id, const Kamprecord &rec, bool nieuw);
    bool lezen(sqlite3_stmt *st, int eerste, const Lezer &perDeelnemer);

    sqlite3 *m_db = nullptr;
    QString m_file;
    mutable QString m_fout;
    mutable std::vector<std::pair<const char *, sqlite3_stmt *>> m_stmts;
    bool m_inTransactie = false;
    qint64 m_generatie = 1;   // of the records written now
    qint64 m_geleegd = 0;     // a record written in this generation or before has its race counters at 0
    bool m_metaGewijzigd = false;
    bool m_gezond = false;   // checked and found sound (or made here)
};

} // namespace qor::kampioen
