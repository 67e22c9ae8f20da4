#pragma once
// The keyed record store behind all member, club, loft-ring and per-race data.
//
// A store is a set of five files sharing one base path (".ISD", ".ISF", ".ISL",
// ".ISM", ".isn"); the data lives in the ".ISD" file (SQLite), the others keep
// the set's naming so that copying, zipping and deleting treat it as a whole
// (fileSet()). Field 0 is always "Pkey"; fields 1..n follow the layout string:
//   "$*" + width  text of that many characters
//   "%"           16-bit integer
//   "#"           double
//   "D"           date-time
// and a leading "X" makes a field indexed (duplicates allowed). One index is
// current; it orders walks and serves seek(). A filter is a range on one field.
//
// Every write is committed before it returns, unless a StoreBatch is open (bulk
// work): then the writes are committed by the batch's commit(). Every call
// that writes reports whether it did; a caller shows a failure (naming what
// was not stored, with lastError()) and marks nothing as done. Another store of
// the program on the same files sees them at once. Moving away from a new or
// changed record writes it as update() would; cancelUpdate() drops it instead.
//
// Usual patterns: setIndex, moveFirst, seek; after a found seek walk with
// moveNext while the key field still equals the key. To insert or update: seek,
// on not found addNew, set fields, update.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/storebatch.h"

#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace qor {

// Field 0 of every store: the record key "Pkey".
inline constexpr int kPkeyVeld = 0;

class RecordStore {
public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    void setLayout(const QString &layoutstring);
    QString layout() const;
    void setFileName(const QString &basePath);   // without extension
    QString fileName() const;

    // An empty file set from the layout, with pages of `pageSize` bytes when
    // given; open afterwards.
    [[nodiscard]] bool create(int pageSize = 0);
    [[nodiscard]] bool open();     // the existing file set at fileName()
    // Adds to the open store the fields that `layoutstring` has after those
    // of its own layout, each with its name of `names` (field 0 first), every
    // record reading them empty; the store is opened again with them. A store
    // whose fields are not the first ones of `layoutstring` is left as it is
    // (false, lastError() says why); one that has them all already is left too.
    [[nodiscard]] bool extendLayout(const QString &layoutstring, const QStringList &names);
    // Writes what is pending and closes; harmless when closed. False when the
    // pending writes could not be committed (lastError() says why).
    [[nodiscard]] bool close();
    bool isOpen() const;

    // The five files of the set at `basePath`.
    static QStringList fileSet(const QString &basePath);
    // Deletes the whole file set (the store using it must be closed).
    [[nodiscard]] static bool removeFiles(const QString &basePath);
    // Copies a closed file set to another base path, replacing what is there.
    [[nodiscard]] static bool copyFiles(const QString &fromBase, const QString &toBase);
    static bool exists(const QString &basePath);   // the ".ISD" file is there
    // The number of data fields n of a layout string, -1 when it cannot be read.
    static int layoutFieldCount(const QString &layoutstring);

    int fieldCount() const;                        // the highest field number n
    QString fieldName(int i) const;
    void setFieldName(int i, const QString &name); // once, right after create()
    int fieldNumber(const QString &name) const;    // -1 when unknown; no case

    // Values of the current record. Text comes back without padding; an
    // unknown field or no current record gives an invalid QVariant. Setting an
    // unknown field, or a field without a current record, fails (lastError()
    // says which), and a new or changed record with such a failed set is not
    // written: update() refuses it until cancelUpdate() drops it.
    QVariant field(int i) const;
    // The most characters text field i keeps (what is longer is cut when it
    // is set); 0 for a field of another kind, an unknown one or no limit.
    int fieldWidth(int i) const;
    QVariant field(const QString &name) const;
    QString text(const QString &name) const;       // field(name).toString()
    double number(const QString &name) const;      // field(name).toDouble()
    bool setField(int i, const QVariant &value);
    bool setField(const QString &name, const QVariant &value);

    void setIndex(const QString &fieldName);       // "Pkey" or 0 is the key
    void setIndex(int field);
    QString index() const;

    int seek(const QString &key);                  // 0 = found, first of the key current
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    int recordCount() const;

    // The range expression: field("name")>="low" and field("name")<="high".
    // An empty text removes the filter. Returns false for a text it cannot read.
    bool setFilter(const QString &expression);
    // The same range given as values: records whose field `field` lies from
    // `low` to `high`. Values typed by a user go here, never into the text
    // of an expression. False for an unknown field.
    bool setRange(const QString &field, const QString &low, const QString &high);
    void findFirst();
    void findNext();

    void addNew();        // a new empty record with a fresh Pkey, readable at once
    void edit();          // optional: fields of the current record may be set directly
    [[nodiscard]] bool update();   // writes the new or changed current record
    // Drops a pending addNew() or the unwritten changes of the current record;
    // after a dropped addNew() the record current before it is current again.
    void cancelUpdate();
    [[nodiscard]] bool deleteRecord();   // moveNext afterwards continues with the record after it
    [[nodiscard]] bool deleteAll();

    // Gathers every write of this store made inside a batch into the batch's
    // one commit (see sqlite::Database::setWholeBatch): for bulk work that is
    // stored whole or not at all.
    void setWholeBatch(bool whole);
    // Bulk loading of an empty store inside a batch: until endBulk() the
    // indexes of the fields other than the key and the current index are set
    // aside (each is built again in one sort at the end, instead of one tree
    // insert per indexed field for every record). Reads in between see every
    // record in every order, only slower. The indexes are dropped and built
    // inside the batch's transaction: a rolled-back batch brings them back,
    // and a commit before endBulk() builds them first (or fails). Outside a
    // batch, or in a store that holds records, nothing is set aside.
    void beginBulk();
    // Builds the indexes set aside again; false when that failed (lastError()
    // says why), and the caller then fails its batch.
    [[nodiscard]] bool endBulk();

    QString lastError() const;

    // One record of readAll(): the values of the fields asked for, by their
    // place in that list, as field(i).toString(), .toInt(), .toDouble() and
    // .toDateTime() give them. A field the store does not have reads empty.
    class Row {
    public:
        QString text(int k) const;
        int integer(int k) const;
        double number(int k) const;
        QDateTime dateTime(int k) const;

    private:
        friend class RecordStore;
        Row(const RecordStore &store, sqlite3_stmt *st, const int *fields) : m_store(store), m_st(st), m_fields(fields) {}
        QVariant value(int k) const;
        const RecordStore &m_store;
        sqlite3_stmt *m_st;
        const int *m_fields;
    };
    // Hands every record to `row`, in the order of the index on `index` (as a
    // walk from moveFirst() meets them), reading only `fields`: one pass for a
    // reader of a whole store; `row` must not use this store meanwhile. The
    // current record stays as it was. False when the store is not open, the
    // index is unknown or the read failed (lastError() says why).
    bool readAll(const QString &index, const QStringList &fields, const std::function<void(const Row &)> &row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qor
