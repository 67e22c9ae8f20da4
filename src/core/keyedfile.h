#pragma once
// The second kind of keyed file: championships, performances, the result work
// files and the clock-upload dates. A file is created with a fixed record
// size; its fields are added by name afterwards, each with a type ('$' text,
// '%' 16-bit, '&' 32-bit, '#' double), a length and a key flag. Key fields can
// be looked up and walked in order. An open file has one record buffer: get()
// fills it, fetch()/store() read and change its fields, put() writes it under
// a record key (a record with that key is replaced). A few named values can be
// kept with the file (readDict/writeDict). Text keys compare without regard
// to case: "eerstever" finds "Eerstever...".
//
// The file set at a base path is the one file fileSet() names; it holds an
// SQLite database.

#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <QStringList>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace qor {

class KeyedFile {
public:
    // get() modes. Other mode numbers are read by their low bits: 1, 2 or 4
    // plus 64 for the prefix walk (so 2050 and 4114 walk as 2, 4116 as 4).
    enum Mode { Exact = 1, Next = 2, Previous = 4, NextSamePrefix = 66 };

    KeyedFile();
    ~KeyedFile();
    KeyedFile(const KeyedFile &) = delete;
    KeyedFile &operator=(const KeyedFile &) = delete;

    // A new empty file at `path` (without extension). Fails when one exists.
    [[nodiscard]] static bool create(const QString &path, int recordSize);
    struct FieldDef;
    // How most of a file's records get written: one at a time as they are
    // typed or read, or most of them again by one piece of work (a race
    // counted into a championship store). The second keeps the records in
    // larger pages: such a sweep then writes and syncs the same bytes in far
    // fewer writes, and its look-ups walk fewer pages.
    enum class Writes { OneByOne, MostAtOnce };
    // The same with its fields (see addFields()), made in one step: the file
    // is there with all of them or not at all.
    [[nodiscard]] static bool create(const QString &path, int recordSize, const QList<FieldDef> &fields,
                                     Writes writes = Writes::OneByOne);
    // Deletes the whole file set; true when nothing of it is left.
    [[nodiscard]] static bool deleteFiles(const QString &path);
    static QStringList fileSet(const QString &path);
    static bool exists(const QString &path);

    bool open(const QString &path, int mode = 3);   // mode 3: read and write
    // open() for work that rewrites most of the file in one batch (a race
    // counted into a championship): the file is held whole in memory and each
    // commit writes it whole (see sqlite::Database::Holding). Outside a batch
    // every write rewrites the whole file.
    bool openWhole(const QString &path);
    // SQLite's quick check of the open file: false (lastError() says what it
    // found) when the file is damaged or could not be checked. A file held
    // whole whose bytes are, to the last one, those this program found sound
    // before, or wrote from a file found sound, is not checked again.
    [[nodiscard]] bool quickCheck();
    // Writes what is pending and closes; harmless when closed. False when
    // the pending writes could not be committed (lastError() says why).
    [[nodiscard]] bool close();
    bool isOpen() const;
    int recordSize() const;

    // type: '$', '%', '&' or '#'; length in bytes (the width of a text).
    bool addField(const QString &name, QChar type, int length, bool key);
    struct FieldDef {
        QString name;
        QChar type;
        int length = 0;
        bool key = false;
    };
    // Adds the fields in order in one step: all of them or none.
    bool addFields(const QList<FieldDef> &defs);
    // A new empty file as create() makes it, with the fields `fields` but
    // without their key indexes yet, for a file that is thrown away after one
    // piece of work (see setThrowaway()): nothing of it waits for the disk.
    [[nodiscard]] static bool createThrowaway(const QString &path, int recordSize, const QList<FieldDef> &fields);
    QStringList fieldNames() const;

    // 0 = found (the buffer holds the record), 1 = not found (the buffer is
    // cleared for a new record). Exact looks `key` up in `keyField`; Next and
    // Previous step from the current position in `keyField` order (key not
    // used); NextSamePrefix steps to the next record whose key starts with
    // `key`, starting at the first such key when the current record's key does
    // not start with it.
    int get(const QString &keyField, int mode, const QString &key = QString());
    // Position before the first / after the last key of a key field; walk on
    // with Next / Previous.
    bool beforeFirst(const QString &keyField);
    bool afterLast(const QString &keyField);

    // The record buffer. Names match without regard to case; an unknown name
    // gives an invalid value and a store to it is ignored.
    QVariant fetch(const QString &field) const;
    QString fetchText(const QString &field) const;
    void store(const QString &field, const QVariant &value);
    // The same by field number (1..n; fieldNumber() of a name, -1 when
    // unknown), for work that reads or writes every field of many records.
    int fieldNumber(const QString &field) const;
    QVariant fetch(int field) const;
    void store(int field, const QVariant &value);
    void clearBuffer();

    // Writes the buffer as the record with key `key` (replacing one with that key).
    [[nodiscard]] bool put(const QString &key);

    // Typed writing, for bulk work that writes many thousands of records: a
    // record's fields go from their values straight to the file, without the
    // record buffer (which is left alone). startRecord() begins a record with
    // every field empty, set() gives the field numbered `field` its value,
    // putRecord() writes the record under `key` as put() does. What is stored
    // is exactly what store() and put() store for the same values.
    void startRecord();
    void set(int field, QStringView text);
    void set(int field, double number);
    [[nodiscard]] bool putRecord(QStringView key);
    // Writes the fields set() since startRecord(), and only those, into the
    // existing record with identity `id` (see forEachKeyValue()); its other
    // fields keep what they hold. What is stored is what store() and
    // putFieldsAt() store for the same values. False when there is no such
    // record or the file refused it.
    [[nodiscard]] bool putSetFieldsAt(qint64 id);

    // For a work file that is made afresh for one piece of work and thrown
    // away after it: its writes need not survive a crash, so the journal is
    // kept in memory and nothing is synced to disk. Other connections open it
    // as any keyed file. A file made by createThrowaway() has no key indexes
    // yet, and endBulk() leaves them out: each one is built when a walk or
    // look-up by its key (get() on any connection) first needs it. False when
    // the file is not open or what was pending could not be committed.
    [[nodiscard]] bool setThrowaway();

    // Bulk writing, for a file that gets many thousands of records at once
    // (a work file moments after it was made, a store's first fill): until
    // endBulk() the key indexes are set aside (they are built again in one
    // sort at the end, instead of one tree insert per key field for every
    // record). The file keeps its own sync setting (a work file has none, see
    // setThrowaway()). Reads in between see every record, only slower.
    // endBulk() builds the indexes again in the pending transaction, so call
    // it before the batch commits; the file's layout is then as if every
    // record had been put one by one. False (lastError() says why) when that
    // failed; closing the file also ends a bulk write.
    [[nodiscard]] bool beginBulk();
    [[nodiscard]] bool endBulk();
    // Writes only the fields numbered in `fields` of the buffer into the
    // existing record with key `key`; the others keep what they hold. Cheaper
    // than put() when a few fields of a wide record change. False when there
    // is no such record or the file refused it.
    [[nodiscard]] bool putFields(const QString &key, const QList<int> &fields);
    // Empties the number fields numbered in `fields` (0, as store() of 0
    // stores it) in every record with an identity in `ids` (see
    // forEachKeyValue()), in one statement: for a correction that empties a
    // few counters in thousands of records. An identity without a record is
    // passed over. False when the file refused it or a field is no number field.
    [[nodiscard]] bool putZeroAt(const QList<qint64> &ids, const QList<int> &fields);
    // Adds to number fields of the existing record with identity `id` (each
    // pair: field number, amount) and sets its text field `field` to what
    // `make` makes of the record's number fields `from` (their values in that
    // order, as they stand after the additions), in one statement and without
    // reading the record first: for a count that adds a race to thousands of
    // records and makes each one's total again from its race values. What is
    // stored is what store() stores for the same values. The number fields
    // `emptied` count from 0, as after putZeroAt() of them: an added one is
    // set to its amount, the others to 0. False when there is no such record,
    // a field is no number field, or the file refused it.
    [[nodiscard]] bool addAt(qint64 id, const QList<std::pair<int, double>> &adds, int field, const QList<int> &from,
                             const std::function<QString(const std::vector<double> &values)> &make,
                             const QList<int> &emptied = {});
    // putFields() for the record with identity `id` (see forEachKeyValue()):
    // for work that read the record moments before and so knows it, without
    // looking its key up again.
    [[nodiscard]] bool putFieldsAt(qint64 id, const QList<int> &fields);
    // Walks every record in storage order in one read: for each, the buffer
    // holds the record while `perRecord` runs with its record key (the key of
    // put()). `perRecord` must not use the file. Afterwards the position is
    // before the first record. False when the file could not be read.
    [[nodiscard]] bool forEach(const std::function<void(const QString &key)> &perRecord);
    // Like forEach(), but only the records with the identities in `ids` (see
    // forEachKeyValue()); an identity without a record is passed over.
    // `perRecord` gets the record's identity and its record key.
    [[nodiscard]] bool forEachOf(const QList<qint64> &ids,
                                 const std::function<void(qint64 id, const QString &key)> &perRecord);
    // Like forEach(), but only the records in which one of the number fields
    // numbered in `fields` holds something other than 0.
    [[nodiscard]] bool forEachNonZero(const QList<int> &fields,
                                      const std::function<void(qint64 id, const QString &key)> &perRecord);

    // A record as a walk reads it, field by field, straight from the file
    // and without the record buffer, for work that reads many records whole:
    // toInt(), toDouble() and toString() of a field give what fetch() of it
    // would give, converted as QVariant converts it. Only the fields the walk
    // was asked for are there; any other reads as an unknown field (0, an
    // empty text). Valid while the walk's `perRecord` runs.
    class Row;
    using RowFunction = std::function<void(qint64 id, const QString &key, const Row &row)>;
    // forEach(), forEachOf() and forEachNonZero() that give each record as a
    // Row of the fields numbered in `read` (every field when empty; numbers
    // the file lacks are left out). The record buffer is left alone.
    [[nodiscard]] bool forEachRow(const QList<int> &read, const RowFunction &perRecord);
    [[nodiscard]] bool forEachRowOf(const QList<qint64> &ids, const QList<int> &read, const RowFunction &perRecord);
    [[nodiscard]] bool forEachRowNonZero(const QList<int> &fields, const QList<int> &read,
                                         const RowFunction &perRecord);
    // The value of key field `keyField` in every record, as UTF-8 text valid
    // for the call only, with the record's identity (a number that grows
    // with storage order), in no set order (most often the index's).
    // Reads the key field's index only, not the records, where the file has
    // one: a cheap way to learn which keys a large file holds. The buffer is left alone. False when the
    // file could not be read or `keyField` is no key field.
    [[nodiscard]] bool forEachKeyValue(const QString &keyField,
                                       const std::function<void(qint64 id, QUtf8StringView value)> &perValue);
    // Gathers every write of the file made inside a batch into the batch's
    // one commit (see sqlite::Database::setWholeBatch); for work that rewrites
    // most of the file.
    void setWholeBatch(bool whole);
    // Closes the file on a thread of its own (see
    // sqlite::Database::setClosedAside): for work that closes many large files.
    void setClosedAside(bool aside);
    // For a file that stands in for another store (a throwaway copy a window
    // works on): `beforeCommit` runs inside every commit of the file's writes
    // and may refuse it (the commit then fails as a refused disk write does,
    // and lastError() gives its reason); `afterClose` runs once the file is
    // closed. Both are dropped at closing.
    void setStandIn(std::function<bool(QString &error)> beforeCommit, std::function<void()> afterClose);
    // Deletes the record with key `key`; false when there is none.
    bool remove(const QString &key);
    int info() const;   // the number of records

    QString readDict(const QString &name) const;
    [[nodiscard]] bool writeDict(const QString &name, const QString &value);

    QString lastError() const;

private:
    bool openHeld(const QString &path, bool whole);

    struct Impl;
    std::unique_ptr<Impl> d;
};

class KeyedFile::Row {
public:
    int toInt(int field) const;
    double toDouble(int field) const;
    QString toString(int field) const;

private:
    friend struct KeyedFile::Impl;
    Row(const Impl &d, sqlite3_stmt *st) : m_d(d), m_st(st) {}
    int column(int field) const;
    const Impl &m_d;
    sqlite3_stmt *m_st;
};

} // namespace qor
