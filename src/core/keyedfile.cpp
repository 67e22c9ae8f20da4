#include "core/keyedfile.h"

#include "core/fieldvalues.h"
#include "core/sqlitedb.h"
#include "core/sqlitelib.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <type_traits>
#include <vector>

// Inside the file:
//   kmeta(key, value)      "recordsize"
//   kfields(no, name, type, length, iskey)
//   kdict(name, value)     the named values kept with the file
//   krec(id, pk, c1 .. cn) one row per record; pk is the record key of put()
// with an SQLite index on (c<i>, id) for every key field. The position is the
// current (key field, key, id), so a walk steps with "(c<i>, id) > (key, id)".

namespace qor {

using fieldvalues::FieldSpec;
using fieldvalues::Kind;

namespace {

const char kExtension[] = ".kfd";

QByteArray col(int i)
{
    return "c" + QByteArray::number(i);
}

QString fileOf(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return paths::existingNoCase(p + QLatin1String(kExtension));
}

bool bindText(sqlite3_stmt *st, int pos, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

QString columnText(sqlite3_stmt *st, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

} // namespace

struct KeyedFile::Impl {
    struct Field {
        QString name;
        QChar type;
        int length = 0;
        FieldSpec spec;
    };
    enum class Pos { Bof, Eof, At };

    sqlite::Database db;
    QString error;
    std::function<void()> afterClose;   // see setStandIn()
    qint64 standInChanges = 0;          // the connection's row changes when last written back
    int recordSize = 0;
    std::vector<Field> fields;      // [0] unused: field numbers start at 1
    QHash<QString, int> byName;     // lower case
    std::vector<QVariant> buffer;

    Pos pos = Pos::Bof;
    int posField = 0;
    QVariant posKey;                // stored value of posField at the position
    qint64 posId = 0;               // 0: between records (after a failed Exact)

    int number(const QString &name) const { return byName.value(name.toLower(), -1); }

    // Before a read: another connection's gathered writes are committed first.
    // One that fails is reported by the batch that made it; it is noted here.
    void syncForRead()
    {
        if (!db.syncPeers())
            error = db.error();
    }

    int keyField(const QString &name)
    {
        const int f = number(name);
        if (f < 1 || !fields[f].spec.indexed) {
            error = QStringLiteral("\"%1\" is no key field").arg(name);
            return -1;
        }
        return f;
    }

    void clear()
    {
        buffer.assign(fields.size(), QVariant());
        for (size_t i = 1; i < fields.size(); ++i)
            buffer[i] = fieldvalues::emptyValue(fields[i].spec);
    }

    bool loadFields()
    {
        fields.assign(1, Field());
        byName.clear();
        sqlite3_stmt *st = db.prepare("SELECT no,name,type,length,iskey FROM kfields ORDER BY no");
        if (!st)
            return false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            Field f;
            f.name = columnText(st, 1);
            { const QString t = columnText(st, 2); f.type = t.isEmpty() ? QChar(u'$') : t.at(0); }
            f.length = sqlite3_column_int(st, 3);
            f.spec = specOf(f.type, f.length, sqlite3_column_int(st, 4) != 0);
            if (sqlite3_column_int(st, 0) != int(fields.size()))
                break;   // numbered without gaps by addField
            byName.insert(f.name.toLower(), int(fields.size()));
            fields.push_back(f);
        }
        sqlite3_reset(st);
        fieldsChanged();
        clear();
        return true;
    }

    static FieldSpec specOf(QChar type, int length, bool key)
    {
        FieldSpec s;
        s.indexed = key;
        switch (type.unicode()) {
        case '%': s.kind = Kind::Int16; break;
        case '&': s.kind = Kind::Int32; break;
        case '#': s.kind = Kind::Double; break;
        default: s.kind = Kind::Text; s.width = length; break;
        }
        return s;
    }

    QByteArray selectCols;   // "id,c1,..,cn"
    QByteArray putSql;

    void fieldsChanged()
    {
        dropTypedPut();   // its statement names the old columns
        selectCols = "id";
        QByteArray names = "pk", marks = "?1", updates = "pk=excluded.pk";
        for (size_t i = 1; i < fields.size(); ++i) {
            selectCols += "," + col(int(i));
            names += "," + col(int(i));
            marks += ",?" + QByteArray::number(i + 1);
            updates += "," + col(int(i)) + "=excluded." + col(int(i));
        }
        putSql = "INSERT INTO krec(" + names + ") VALUES(" + marks + ") ON CONFLICT(pk) DO UPDATE SET " + updates;
    }

    const QByteArray &columns() const { return selectCols; }

    // Runs `st` (already bound) and, on a row, makes it the buffer and the
    // position in `field`. False when no row came.
    bool take(sqlite3_stmt *st, int field)
    {
        const bool row = sqlite3_step(st) == SQLITE_ROW;
        if (row) {
            posId = sqlite3_column_int64(st, 0);
            for (size_t i = 1; i < fields.size(); ++i)
                buffer[i] = fieldvalues::column(st, int(i), fields[i].spec);
            pos = Pos::At;
            posField = field;
            posKey = buffer[field];
        }
        sqlite3_reset(st);
        return row;
    }

    // The current record's value in `field` (the position may be in another key field).
    bool keyIn(int field, QVariant &key)
    {
        if (field == posField) {
            key = posKey;
            return true;
        }
        if (posId == 0)
            return false;
        sqlite3_stmt *st = db.prepare("SELECT " + col(field) + " FROM krec WHERE id=?1");
        if (!st)
            return false;
        sqlite3_bind_int64(st, 1, posId);
        const bool ok = sqlite3_step(st) == SQLITE_ROW;
        if (ok)
            key = fieldvalues::column(st, 0, fields[field].spec);
        sqlite3_reset(st);
        return ok;
    }

    bool step(int field, bool forward)
    {
        const QByteArray c = col(field);
        const QByteArray order = forward ? " ORDER BY " + c + ",id LIMIT 1" : " ORDER BY " + c + " DESC,id DESC LIMIT 1";
        QVariant key;
        sqlite3_stmt *st = nullptr;
        if (pos == Pos::At && keyIn(field, key)) {
            st = db.prepare("SELECT " + columns() + " FROM krec WHERE (" + c + ",id)" + (forward ? ">" : "<")
                            + "(?1,?2)" + order);
            if (!st)
                return false;
            fieldvalues::bind(st, 1, fields[field].spec, key);
            sqlite3_bind_int64(st, 2, posId);
        } else if ((pos == Pos::Bof && forward) || (pos == Pos::Eof && !forward) || pos == Pos::At) {
            st = db.prepare("SELECT " + columns() + " FROM krec" + order);
        } else {
            return false;   // already past that end
        }
        if (!st)
            return false;
        if (take(st, field))
            return true;
        pos = forward ? Pos::Eof : Pos::Bof;
        posField = field;
        return false;
    }

    bool exact(int field, const QString &key)
    {
        const QVariant k = fieldvalues::normalize(fields[field].spec, key);
        sqlite3_stmt *st = db.prepare("SELECT " + columns() + " FROM krec WHERE " + col(field) + "=?1 ORDER BY id LIMIT 1");
        if (!st)
            return false;
        fieldvalues::bind(st, 1, fields[field].spec, k);
        if (take(st, field))
            return true;
        // Between records: a walk goes on from where the key would be.
        pos = Pos::At;
        posField = field;
        posKey = k;
        posId = 0;
        return false;
    }

    bool firstFrom(int field, const QString &prefix)
    {
        sqlite3_stmt *st = db.prepare("SELECT " + columns() + " FROM krec WHERE " + col(field) + ">=?1 ORDER BY "
                                      + col(field) + ",id LIMIT 1");
        if (!st)
            return false;
        bindText(st, 1, prefix);
        return take(st, field);
    }

    bool write(sqlite3_stmt *st)
    {
        return db.stepWrite(st, error);
    }

    // Runs "SELECT <every field>,pk FROM krec" + `where` (with `arg` as ?1
    // when given) in storage order; for each record the buffer holds it while
    // `perRecord` runs with its identity and record key.
    bool walk(const QByteArray &where, const QByteArray &arg,
              const std::function<void(qint64 id, const QString &key)> &perRecord)
    {
        return walkSelect(columns(), where, arg, [&](sqlite3_stmt *st, qint64 id, const QString &key) {
            for (size_t i = 1; i < fields.size(); ++i)
                buffer[i] = fieldvalues::column(st, int(i), fields[i].spec);
            perRecord(id, key);
        });
    }

    // The walk of a Row: only the fields numbered in `read` (all when
    // empty) are selected; rowColumn says where each one is.
    std::vector<int> rowColumn;   // result column by field number; -1: not read
    bool rowAll = false;          // rowColumn holds every field where columns() has it

    bool walkRows(const QByteArray &where, const QByteArray &arg, const QList<int> &read,
                  const KeyedFile::RowFunction &perRecord)
    {
        auto perRow = [&](sqlite3_stmt *st, qint64 id, const QString &key) {
            perRecord(id, key, KeyedFile::Row(*this, st));
        };
        if (read.isEmpty()) {
            // Every field, as the buffer walks select them (one record at a
            // time is read this way too: nothing is made anew for it).
            if (!rowAll || rowColumn.size() != fields.size()) {
                rowColumn.resize(fields.size());
                for (size_t i = 1; i < fields.size(); ++i)
                    rowColumn[i] = int(i);
                rowAll = true;
            }
            return walkSelect(columns(), where, arg, perRow);
        }
        rowAll = false;
        rowColumn.assign(fields.size(), -1);
        QByteArray select = "id";
        int c = 1;
        for (const int f : read) {
            if (f < 1 || f >= int(fields.size()) || rowColumn[size_t(f)] >= 0)
                continue;
            select += "," + col(f);
            rowColumn[size_t(f)] = c++;
        }
        return walkSelect(select, where, arg, perRow);
    }

    QByteArray walkSelected, walkWhere, walkSql;   // the last walk's statement

    // addAt(): the statements of the last few sets of fields asked for, and
    // the function that makes the text field, which SQLite calls while the
    // statement runs (registered on the connection at its first use).
    struct AddStatement {
        std::vector<int> signature;
        sqlite3_stmt *st = nullptr;   // the connection's own, until it closes
    };
    std::vector<AddStatement> addStmts;
    sqlite3 *addFunctionOn = nullptr;
    const std::function<QString(const std::vector<double> &)> *addMake = nullptr;
    const FieldSpec *addSpec = nullptr;   // the text field's
    std::vector<double> addValues;

    static void addMakeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
    {
        auto *self = static_cast<Impl *>(sqlite3_user_data(ctx));
        if (!self->addMake) {
            sqlite3_result_error(ctx, "no text to make", -1);
            return;
        }
        self->addValues.resize(size_t(argc));
        for (int i = 0; i < argc; ++i)
            self->addValues[size_t(i)] = sqlite3_value_double(argv[i]);
        // As store() keeps it.
        const QString made = (*self->addMake)(self->addValues);
        const QByteArray utf8 = fieldvalues::storedText(*self->addSpec, made).toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    // Runs "SELECT " + `select` + ",pk FROM krec" + `where` (`arg` as ?1 when
    // given) in storage order, `select` starting with the identity; the
    // position is before the first record afterwards.
    bool walkSelect(const QByteArray &select, const QByteArray &where, const QByteArray &arg,
                    const std::function<void(sqlite3_stmt *st, qint64 id, const QString &key)> &perRow)
    {
        if (!db.isOpen())
            return false;
        syncForRead();
        // A count reads its records one at a time: the statement's text is
        // made once for a run of walks alike.
        if (select != walkSelected || where != walkWhere) {
            walkSelected = select;
            walkWhere = where;
            walkSql = "SELECT " + select + ",pk FROM krec" + where + " ORDER BY id";
        }
        sqlite3_stmt *st = db.prepare(walkSql);
        if (!st) {
            error = db.error();
            return false;
        }
        if (!arg.isNull())
            sqlite3_bind_text(st, 1, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
        const int pkColumn = sqlite3_column_count(st) - 1;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            perRow(st, sqlite3_column_int64(st, 0), columnText(st, pkColumn));
        if (rc != SQLITE_DONE)
            error = db.sqliteError();
        sqlite3_reset(st);
        pos = Pos::Bof;
        posId = 0;
        return rc == SQLITE_DONE;
    }

    // A Row's field as `convert` makes it of the value fetch() would give; a
    // number or text of a field of that kind is read straight from the row,
    // as fetch() would hold it. A field not read gives what an invalid value
    // converts to (0, a null text).
    template<typename Convert>
    static auto rowValue(const KeyedFile::Row &row, int field, Convert convert)
    {
        using T = decltype(convert(QVariant()));
        const int c = row.column(field);
        if (c < 0)
            return T();
        const FieldSpec &spec = row.m_d.fields[size_t(field)].spec;
        sqlite3_stmt *st = row.m_st;
        const bool whole = spec.kind == Kind::Int16 || spec.kind == Kind::Int32;
        if constexpr (std::is_same_v<T, QString>) {
            if (spec.kind == Kind::Text)
                return columnText(st, c);
        } else {
            if (whole)
                return T(sqlite3_column_int(st, c));
            if (std::is_same_v<T, double> && spec.kind == Kind::Double)
                return T(sqlite3_column_double(st, c));
        }
        return convert(fieldvalues::present(spec, fieldvalues::column(st, c, spec)));
    }

    // The selection of forEachOf(): one identity, or a JSON list of them.
    static std::pair<QByteArray, QByteArray> ofIds(const QList<qint64> &ids)
    {
        // One record, as a count that reads each competitor when first asked
        // for does: found by its identity at once.
        if (ids.size() == 1)
            return {" WHERE id=?1", QByteArray::number(ids.first())};
        // The identities go in as one JSON array: one statement, whatever their number.
        QByteArray lijst = "[";
        for (const qint64 id : ids) {
            if (lijst.size() > 1)
                lijst += ',';
            lijst += QByteArray::number(id);
        }
        lijst += ']';
        return {" WHERE id IN (SELECT value FROM json_each(?1))", lijst};
    }

    // The condition of forEachNonZero() ("c3<>0 OR c7<>0"; empty for no
    // field); false (and the error) for a field that is no number field, and
    // when the file is not open.
    bool nonZero(const QList<int> &velden, QByteArray &conditie)
    {
        if (!db.isOpen())
            return false;
        for (const int f : velden) {
            if (f < 1 || f >= int(fields.size()) || fields[size_t(f)].spec.kind == Kind::Text) {
                error = QStringLiteral("no number field %1").arg(f);
                return false;
            }
            conditie += (conditie.isEmpty() ? "" : " OR ") + col(f) + "<>0";
        }
        return true;
    }

    // Writes the buffer's fields `velden` into the one record that `where`
    // (its ?1 bound by `bindRecord`) finds; `absent` says the error when none.
    bool updateFields(const QByteArray &where, const std::function<void(sqlite3_stmt *)> &bindRecord,
                      const QList<int> &velden, const std::function<QString()> &absent)
    {
        return updateFields(where, bindRecord, velden, absent, [this](sqlite3_stmt *st, int pos, int f) {
            fieldvalues::bind(st, pos, fields[size_t(f)].spec, buffer[size_t(f)]);
        });
    }
    // The same with each field's value bound by `bindField` (at its position).
    bool updateFields(const QByteArray &where, const std::function<void(sqlite3_stmt *)> &bindRecord,
                      const QList<int> &velden, const std::function<QString()> &absent,
                      const std::function<void(sqlite3_stmt *st, int pos, int field)> &bindField)
    {
        if (!db.isOpen())
            return false;
        if (velden.isEmpty())
            return true;
        // Written in place: a race writes thousands of records this way.
        QByteArray sql;
        sql.reserve(16 + 12 * velden.size() + where.size());
        sql += "UPDATE krec SET ";
        char getal[16];
        auto erbij = [&](int n) { sql.append(getal, std::to_chars(getal, getal + sizeof getal, n).ptr - getal); };
        for (int i = 0; i < velden.size(); ++i) {
            const int f = velden[i];
            if (f < 1 || f >= int(fields.size())) {
                error = QStringLiteral("no field number %1").arg(f);
                return false;
            }
            sql += i ? ",c" : "c";
            erbij(f);
            sql += "=?";
            erbij(i + 2);
        }
        sql += where;
        sqlite3_stmt *st = db.prepare(sql);
        if (!st) {
            error = db.error();
            return false;
        }
        bindRecord(st);
        for (int i = 0; i < velden.size(); ++i)
            bindField(st, i + 2, velden[i]);
        if (!write(st))
            return false;
        if (sqlite3_changes(db.handle()) > 0)
            return true;
        error = absent();
        return false;
    }

    // True when `defs` can be added to a file whose fields are `present`
    // (lower-case names): named, new, not twice, a length and a known type.
    // `bad` gets the name of the first that cannot.
    static bool validFields(const QHash<QString, int> &present, const QList<FieldDef> &defs, QString *bad = nullptr)
    {
        QSet<QString> nieuw;
        for (const FieldDef &f : defs) {
            if (f.name.isEmpty() || present.contains(f.name.toLower()) || nieuw.contains(f.name.toLower())
                || f.length <= 0 || !QStringLiteral("$%&#").contains(f.type)) {
                if (bad)
                    *bad = f.name;
                return false;
            }
            nieuw.insert(f.name.toLower());
        }
        return true;
    }

    // The column of field number `no`, as it stands in the table's definition.
    static QByteArray columnDef(int no, const FieldDef &f)
    {
        const FieldSpec spec = specOf(f.type, f.length, f.key);
        return col(no) + " " + fieldvalues::sqlType(spec) + (spec.kind == Kind::Text ? " COLLATE NOCASE" : "");
    }

    // Lists field number `no` (its column made) and, `indexed`, makes its
    // key index.
    static bool registerField(sqlite::Database &db, int no, const FieldDef &f, bool indexed = true)
    {
        if (f.key && indexed && !db.exec(indexSql(no)))
            return false;
        sqlite3_stmt *st = db.prepare("INSERT INTO kfields(no,name,type,length,iskey) VALUES(?1,?2,?3,?4,?5)");
        if (!st)
            return false;
        sqlite3_bind_int(st, 1, no);
        bindText(st, 2, f.name);
        bindText(st, 3, QString(f.type));
        sqlite3_bind_int(st, 4, f.length);
        sqlite3_bind_int(st, 5, f.key ? 1 : 0);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    }

    // Adds field number `no` to the file of `db`, inside its open transaction.
    static bool addFieldTo(sqlite::Database &db, int no, const FieldDef &f)
    {
        return db.exec("ALTER TABLE krec ADD COLUMN " + columnDef(no, f)) && registerField(db, no, f);
    }

    // create() and createThrowaway(): the file with its fields in one
    // transaction, so one commit (and one sync, none when not `synced`)
    // and the file is there whole or not at all.
    static bool createFile(const QString &path, int recordSize, const QList<FieldDef> &fields, bool synced,
                           Writes writes = Writes::OneByOne)
    {
        const QString file = fileOf(path);
        if (path.isEmpty() || recordSize <= 0 || QFileInfo::exists(file) || !validFields({}, fields))
            return false;
        sqlite::Database db;
        const int pageSize = writes == Writes::MostAtOnce ? 65536 : 0;
        if (!db.open(file, true, pageSize, sqlite::Database::Holding::OnDisk, synced))
            return false;
        // The record table is made with its columns written as adding them
        // one by one writes them (", " and the column before the closing
        // parenthesis): the file is the same, without the schema being read
        // again for every field.
        QByteArray records = "CREATE TABLE krec(id INTEGER PRIMARY KEY,pk TEXT NOT NULL UNIQUE";
        for (int i = 0; i < fields.size(); ++i)
            records += ", " + columnDef(i + 1, fields[i]);
        records += ");";
        bool ok = db.exec("BEGIN;"
                          "CREATE TABLE kmeta(key TEXT PRIMARY KEY,value);"
                          "CREATE TABLE kfields(no INTEGER PRIMARY KEY,name TEXT NOT NULL,type TEXT NOT NULL,"
                          "length INTEGER NOT NULL,iskey INTEGER NOT NULL);"
                          "CREATE TABLE kdict(name TEXT PRIMARY KEY,value TEXT);"
                          + records
                          + "INSERT INTO kmeta VALUES('recordsize'," + QByteArray::number(recordSize) + ");");
        // A throwaway file gets its key indexes when a walk first needs one
        // (see needIndex()).
        for (int i = 0; i < fields.size() && ok; ++i)
            ok = registerField(db, i + 1, fields[i], synced);
        ok = ok && db.exec("COMMIT");
        if (!db.close() || !ok) {
            (void)KeyedFile::deleteFiles(path);   // a store is created whole or not at all
            return false;
        }
        return true;
    }

    // The typed write path (startRecord, set, putRecord): a statement of its
    // own whose bindings carry over from one record to the next, so that a
    // record binds only the fields it sets and those the previous one set.
    // Text is bound from per-field UTF-8 buffers that live until the next
    // record.
    sqlite3_stmt *typedPut = nullptr;
    std::vector<QByteArray> typedText;   // per field; [0] is the record key
    std::vector<char> typedBound;        // per field: holds something else than the empty value
    // What set() gave since startRecord(), for putSetFieldsAt(): the fields
    // in the order first set, and each one's value as bound (text in
    // typedText).
    struct TypedValue {
        enum { Text, Whole, Number } kind = Text;
        qint64 whole = 0;
        double number = 0;
    };
    QList<int> typedSet;
    std::vector<TypedValue> typedValue;   // per field
    std::vector<char> typedInRecord;      // per field: set since startRecord()

    void noteTyped(int field, const TypedValue &v)
    {
        if (!typedInRecord[size_t(field)]) {
            typedInRecord[size_t(field)] = 1;
            typedSet.append(field);
        }
        typedValue[size_t(field)] = v;
    }

    // A new record: the fields the last one set are empty again in it.
    void startTyped()
    {
        for (const int f : std::as_const(typedSet))
            typedInRecord[size_t(f)] = 0;
        typedSet.clear();
    }

    // Before the put: a field the record did not set gets the empty value
    // where the statement still holds another (a field left empty by every
    // record is never bound again).
    void emptyUnset()
    {
        for (size_t i = 1; i < fields.size(); ++i)
            if (typedBound[i] && !typedInRecord[i]) {
                bindEmpty(typedPut, int(i) + 1, fields[i].spec);
                typedBound[i] = 0;
            }
    }

    void dropTypedPut()
    {
        if (typedPut)
            sqlite3_finalize(typedPut);
        typedPut = nullptr;
        typedSet.clear();
    }

    static void bindEmpty(sqlite3_stmt *st, int pos, const FieldSpec &spec)
    {
        if (spec.kind == Kind::Text)
            sqlite3_bind_text(st, pos, "", 0, SQLITE_STATIC);
        else if (spec.kind == Kind::Double || spec.kind == Kind::Date)
            sqlite3_bind_double(st, pos, 0.0);
        else
            sqlite3_bind_int64(st, pos, 0);
    }

    bool prepareTypedPut()
    {
        if (typedPut)
            return true;
        if (sqlite3_prepare_v3(db.handle(), putSql.constData(), int(putSql.size()), SQLITE_PREPARE_PERSISTENT,
                               &typedPut, nullptr)
            != SQLITE_OK) {
            error = db.sqliteError();
            dropTypedPut();
            return false;
        }
        typedText.assign(fields.size(), QByteArray());
        typedBound.assign(fields.size(), 0);
        typedValue.assign(fields.size(), TypedValue());
        typedInRecord.assign(fields.size(), 0);
        typedSet.clear();
        for (size_t i = 1; i < fields.size(); ++i)
            bindEmpty(typedPut, int(i) + 1, fields[i].spec);
        return true;
    }

    // Whether `text` is all ASCII and the same as the bytes of `bound`.
    static bool sameAscii(QStringView text, const QByteArray &bound)
    {
        if (text.size() != bound.size())
            return false;
        const char *b = bound.constData();
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].unicode() >= 0x80 || text[i].unicode() != char16_t(uchar(b[i])))
                return false;
        return true;
    }

    // A value is bound only where it changes what the statement holds: the
    // empty value (the most common in a wide record) where the statement
    // holds it already is not bound again.
    void bindTypedText(int field, QStringView text)
    {
        noteTyped(field, TypedValue());
        if (text.isEmpty() && !typedBound[size_t(field)]) {
            typedText[size_t(field)].clear();
            return;
        }
        // Nor the text the statement holds already (records written in bulk
        // mostly repeat the member, club and address of the one before).
        if (typedBound[size_t(field)] && sameAscii(text, typedText[size_t(field)]))
            return;
        fieldvalues::bindText(typedPut, field + 1, text, typedText[size_t(field)]);
        typedBound[size_t(field)] = !text.isEmpty();
    }

    // A number as a number field `field` holds it.
    TypedValue typedNumber(int field, double number) const
    {
        const FieldSpec &spec = fields[size_t(field)].spec;
        TypedValue v;
        v.kind = TypedValue::Whole;
        if (spec.kind == Kind::Int16)
            v.whole = values::CInt(number);
        else if (spec.kind == Kind::Int32)
            v.whole = std::clamp<qint64>(values::CLng(number), std::numeric_limits<qint32>::min(),
                                         std::numeric_limits<qint32>::max());
        else {
            v.kind = TypedValue::Number;
            v.number = number;
        }
        return v;
    }

    void bindTypedNumber(int field, double number)
    {
        const TypedValue v = typedNumber(field, number);
        noteTyped(field, v);
        const bool leeg = v.kind == TypedValue::Whole ? v.whole == 0 : (v.number == 0 && !std::signbit(v.number));
        if (leeg && !typedBound[size_t(field)])
            return;
        bindTypedValue(typedPut, field + 1, field, v);
        typedBound[size_t(field)] = !leeg;
    }

    void bindTypedValue(sqlite3_stmt *st, int pos, int field, const TypedValue &v) const
    {
        if (v.kind == TypedValue::Whole)
            sqlite3_bind_int64(st, pos, v.whole);
        else if (v.kind == TypedValue::Number)
            sqlite3_bind_double(st, pos, v.number);
        else if (const QByteArray &t = typedText[size_t(field)]; t.isEmpty())
            sqlite3_bind_text(st, pos, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_STATIC);
    }

    bool bulk = false;

    static QByteArray indexSql(int no)
    {
        return "CREATE INDEX IF NOT EXISTS kix" + QByteArray::number(no) + " ON krec(" + col(no) + ",id)";
    }

    // The key indexes this connection knows the file to have, by field
    // number. A throwaway file is made without them and gets each one when a
    // walk or look-up by its key first needs it: most of a run's work files
    // are written in bulk and never walked by most of their keys, and
    // sorting every key of every record at the end of the write was most of
    // their cost.
    std::vector<char> indexKnown;
    bool lazyIndexes = false;   // setThrowaway(): endBulk() leaves them to the walks

    // Before a walk or look-up by key field `field`: makes its index when the
    // file has none (never in the middle of this connection's bulk write).
    // Each step of a walk without it would read the whole file. A failure
    // leaves the walk to go on without it (slower, the same answer).
    void needIndex(int field)
    {
        if (bulk)
            return;
        if (indexKnown.size() != fields.size())
            indexKnown.assign(fields.size(), 0);
        if (indexKnown[size_t(field)])
            return;
        sqlite3_stmt *st = db.prepare("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?1");
        if (!st)
            return;
        const QByteArray naam = "kix" + QByteArray::number(field);
        sqlite3_bind_text(st, 1, naam.constData(), int(naam.size()), SQLITE_TRANSIENT);
        bool er = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_reset(st);
        // In a batch the index goes into the gathering transaction: one that
        // is rolled back takes it back too (forgetIndexes()).
        if (!er) {
            er = db.beginWrite() && db.exec(indexSql(field)) && db.wrote();
            if (!er)
                error = db.error();
        }
        indexKnown[size_t(field)] = er;
    }

    void forgetIndexes() { indexKnown.clear(); }

    // Builds the key indexes set aside by a bulk write (a throwaway file
    // leaves them to the walks that need them). The indexes go into the
    // gathering transaction, with the records: a batch that is rolled back
    // takes both back, and the file keeps its indexes.
    bool endBulk()
    {
        if (!bulk)
            return true;
        bulk = false;
        bool ok = db.beginWrite();
        for (size_t i = 1; i < fields.size() && ok && !lazyIndexes; ++i)
            if (fields[i].spec.indexed)
                ok = db.exec(indexSql(int(i)));
        if (!ok) {
            error = db.error();
            db.rollback();
        } else if (!db.wrote()) {
            error = db.error();
            ok = false;
        }
        // The pages made so far go to the file now, still inside the
        // transaction, so that the commit ending the batch has little left
        // to write (the work files of a run are filled side by side, and
        // this part of their writing with them). A file another connection
        // is reading keeps its pages for the commit.
        const int rc = ok ? sqlite3_db_cacheflush(db.handle()) : SQLITE_OK;
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            error = db.sqliteError();
            ok = false;
        }
        return ok;
    }
};

KeyedFile::KeyedFile()
    : d(std::make_unique<Impl>())
{
}

KeyedFile::~KeyedFile()
{
    // Outside a batch nothing is pending; inside one the batch reports.
    (void)close();
}

bool KeyedFile::create(const QString &path, int recordSize)
{
    return Impl::createFile(path, recordSize, {}, true);
}

bool KeyedFile::create(const QString &path, int recordSize, const QList<FieldDef> &fields, Writes writes)
{
    return Impl::createFile(path, recordSize, fields, true, writes);
}

bool KeyedFile::createThrowaway(const QString &path, int recordSize, const QList<FieldDef> &fields)
{
    return Impl::createFile(path, recordSize, fields, false);
}

QStringList KeyedFile::fileSet(const QString &path)
{
    return {fileOf(path)};
}

bool KeyedFile::exists(const QString &path)
{
    return QFileInfo(fileOf(path)).isFile();
}

bool KeyedFile::deleteFiles(const QString &path)
{
    // A failed commit of other work is reported by the batch that made it.
    (void)sqlite::Database::commitAll();
    // A connection still being closed would remove the log of a new file
    // made at the same place.
    sqlite::Database::waitForClosing();
    const QString file = fileOf(path);
    bool ok = true;
    for (const QString &p : QStringList{file} + sqlite::Database::companions(file))
        if (QFileInfo::exists(p) && !QFile::remove(p))
            ok = false;
    return ok;
}

bool KeyedFile::open(const QString &path, int mode)
{
    Q_UNUSED(mode)
    return openHeld(path, false);
}

bool KeyedFile::openWhole(const QString &path)
{
    return openHeld(path, true);
}

bool KeyedFile::openHeld(const QString &path, bool whole)
{
    if (!close())
        return false;
    // A failed commit of other work is reported by the batch that made it.
    (void)sqlite::Database::commitAll();
    const QString file = fileOf(path);
    if (!QFileInfo(file).isFile()) {
        d->error = QStringLiteral("no keyed file at %1").arg(path);
        return false;
    }
    if (!d->db.open(file, false, 0, whole ? sqlite::Database::Holding::Whole : sqlite::Database::Holding::OnDisk)) {
        d->error = d->db.error();
        return false;
    }
    sqlite3_stmt *st = d->db.prepare("SELECT value FROM kmeta WHERE key='recordsize'");
    const bool ok = st && sqlite3_step(st) == SQLITE_ROW;
    d->recordSize = ok ? sqlite3_column_int(st, 0) : 0;
    if (st)
        sqlite3_reset(st);
    if (!ok || !d->loadFields()) {
        d->error = QStringLiteral("%1 is no keyed file").arg(file);
        (void)d->db.close();   // nothing was written
        return false;
    }
    d->pos = Impl::Pos::Bof;
    d->posField = 0;
    d->posId = 0;
    // An index made in a transaction that is rolled back is gone again.
    d->db.setAfterRollback([impl = d.get()] { impl->forgetIndexes(); });
    return true;
}

bool KeyedFile::quickCheck()
{
    // A file held whole whose bytes are those of one found sound: a run
    // checks each store it opens, and most are what the run before wrote.
    if (isOpen() && d->db.knownSound())
        return true;
    sqlite3_stmt *st = isOpen() ? d->db.prepare("PRAGMA quick_check") : nullptr;
    if (!st) {
        d->error = isOpen() ? d->db.error() : QStringLiteral("the keyed file is not open");
        return false;
    }
    const QStringList bevindingen = sqlite::checkFindings(st);
    if (bevindingen.isEmpty()) {
        d->db.setSound();
        return true;
    }
    d->error = bevindingen.mid(0, 3).join(QStringLiteral("; "));
    return false;
}

void KeyedFile::setStandIn(std::function<bool(QString &)> beforeCommit, std::function<void()> afterClose)
{
    Impl *impl = d.get();
    impl->standInChanges = impl->db.isOpen() ? sqlite3_total_changes64(impl->db.handle()) : 0;
    impl->afterClose = std::move(afterClose);
    if (!beforeCommit) {
        impl->db.setCommitGuard({});
        return;
    }
    // Only a commit with records or named values written runs it (not one
    // that made a key index a walk needed), and the walk in progress goes
    // on from where it was.
    impl->db.setCommitGuard([impl, guard = std::move(beforeCommit)](QString &error) {
        const qint64 changes = sqlite3_total_changes64(impl->db.handle());
        if (changes == impl->standInChanges)
            return true;
        const Impl::Pos pos = impl->pos;
        const int posField = impl->posField;
        const QVariant posKey = impl->posKey;
        const qint64 posId = impl->posId;
        const bool ok = guard(error);
        impl->pos = pos;
        impl->posField = posField;
        impl->posKey = posKey;
        impl->posId = posId;
        if (ok)
            impl->standInChanges = changes;
        return ok;
    });
}

bool KeyedFile::close()
{
    bool ok = d->endBulk();
    d->dropTypedPut();
    d->addFunctionOn = nullptr;   // a later connection gets it anew
    d->addStmts.clear();
    ok = d->db.close() && ok;
    d->db.setAfterRollback({});
    d->forgetIndexes();
    d->lazyIndexes = false;
    if (!ok)
        d->error = d->db.error();
    d->fields.clear();
    d->byName.clear();
    d->buffer.clear();
    d->pos = Impl::Pos::Bof;
    d->db.setCommitGuard({});
    if (auto gesloten = std::exchange(d->afterClose, {}))
        gesloten();
    return ok;
}

bool KeyedFile::isOpen() const
{
    return d->db.isOpen();
}

int KeyedFile::recordSize() const
{
    return d->recordSize;
}

QString KeyedFile::lastError() const
{
    return d->error;
}

bool KeyedFile::addField(const QString &name, QChar type, int length, bool key)
{
    return addFields({FieldDef{name, type, length, key}});
}

bool KeyedFile::addFields(const QList<FieldDef> &defs)
{
    if (!isOpen())
        return false;
    QString fout;
    if (!Impl::validFields(d->byName, defs, &fout)) {
        d->error = QStringLiteral("cannot add field \"%1\"").arg(fout);
        return false;
    }
    if (!d->db.commit()) {
        d->error = d->db.error();
        return false;
    }
    bool ok = d->db.exec("BEGIN");
    int no = int(d->fields.size());
    for (const FieldDef &f : defs)
        ok = ok && Impl::addFieldTo(d->db, no++, f);
    ok = ok && d->db.exec("COMMIT");
    if (!ok) {
        d->error = d->db.sqliteError();
        d->db.exec("ROLLBACK");
        return false;
    }
    for (const FieldDef &f : defs) {
        const FieldSpec spec = Impl::specOf(f.type, f.length, f.key);
        d->byName.insert(f.name.toLower(), int(d->fields.size()));
        d->fields.push_back(Impl::Field{f.name, f.type, f.length, spec});
        d->buffer.push_back(fieldvalues::emptyValue(spec));
    }
    d->fieldsChanged();
    return true;
}

QStringList KeyedFile::fieldNames() const
{
    QStringList out;
    for (size_t i = 1; i < d->fields.size(); ++i)
        out << d->fields[i].name;
    return out;
}

int KeyedFile::get(const QString &keyField, int mode, const QString &key)
{
    const int f = isOpen() ? d->keyField(keyField) : -1;
    bool found = false;
    d->syncForRead();
    if (f > 0) {
        d->needIndex(f);
        const int walk = mode & 7;
        if (mode & 64) {
            QVariant current;
            const bool onPrefix = d->pos == Impl::Pos::At && d->posId != 0 && d->keyIn(f, current)
                && current.toString().startsWith(key, Qt::CaseInsensitive);
            const auto before = std::make_tuple(d->pos, d->posField, d->posKey, d->posId);
            found = onPrefix ? d->step(f, true) : d->firstFrom(f, key);
            found = found && d->buffer[f].toString().startsWith(key, Qt::CaseInsensitive);
            if (!found)   // a failed prefix step leaves the position where it was
                std::tie(d->pos, d->posField, d->posKey, d->posId) = before;
        } else if (walk == Exact) {
            found = d->exact(f, key);
        } else if (walk == Next || walk == Previous) {
            found = d->step(f, walk == Next);
        }
    }
    if (!found && !d->fields.empty())
        d->clear();
    return found ? 0 : 1;
}

bool KeyedFile::beforeFirst(const QString &keyField)
{
    const int f = isOpen() ? d->keyField(keyField) : -1;
    if (f < 0)
        return false;
    d->pos = Impl::Pos::Bof;
    d->posField = f;
    return true;
}

bool KeyedFile::afterLast(const QString &keyField)
{
    const int f = isOpen() ? d->keyField(keyField) : -1;
    if (f < 0)
        return false;
    d->pos = Impl::Pos::Eof;
    d->posField = f;
    return true;
}

QVariant KeyedFile::fetch(const QString &field) const
{
    const int f = d->number(field);
    if (f < 1)
        return {};
    return fieldvalues::present(d->fields[f].spec, d->buffer[f]);
}

int KeyedFile::fieldNumber(const QString &field) const
{
    return d->number(field);
}

QVariant KeyedFile::fetch(int f) const
{
    if (f < 1 || f >= int(d->fields.size()))
        return {};
    return fieldvalues::present(d->fields[size_t(f)].spec, d->buffer[size_t(f)]);
}

void KeyedFile::store(int f, const QVariant &value)
{
    if (f >= 1 && f < int(d->fields.size()))
        d->buffer[size_t(f)] = fieldvalues::normalize(d->fields[size_t(f)].spec, value);
}

QString KeyedFile::fetchText(const QString &field) const
{
    return fetch(field).toString();
}

void KeyedFile::store(const QString &field, const QVariant &value)
{
    const int f = d->number(field);
    if (f >= 1)
        d->buffer[f] = fieldvalues::normalize(d->fields[f].spec, value);
}

void KeyedFile::clearBuffer()
{
    d->clear();
}

bool KeyedFile::put(const QString &key)
{
    if (!isOpen())
        return false;
    sqlite3_stmt *st = d->db.prepare(d->putSql);
    if (!st) {
        d->error = d->db.error();
        return false;
    }
    bindText(st, 1, key);
    for (size_t i = 1; i < d->fields.size(); ++i)
        fieldvalues::bind(st, int(i) + 1, d->fields[i].spec, d->buffer[i]);
    return d->write(st);
}

void KeyedFile::startRecord()
{
    if (!isOpen() || !d->prepareTypedPut())
        return;   // putRecord() reports it
    d->startTyped();
}

void KeyedFile::set(int field, QStringView text)
{
    if (!d->typedPut || field < 1 || field >= int(d->fields.size()))
        return;
    const FieldSpec &spec = d->fields[size_t(field)].spec;
    if (spec.kind != Kind::Text) {
        d->bindTypedNumber(field, fieldvalues::normalize(spec, text.toString()).toDouble());
        return;
    }
    d->bindTypedText(field, fieldvalues::storedText(spec, text));   // as store() keeps it
}

void KeyedFile::set(int field, double number)
{
    if (!d->typedPut || field < 1 || field >= int(d->fields.size()))
        return;
    const FieldSpec &spec = d->fields[size_t(field)].spec;
    if (spec.kind == Kind::Text)
        d->bindTypedText(field, fieldvalues::normalize(spec, number).toString());
    else
        d->bindTypedNumber(field, number);
}

bool KeyedFile::putRecord(QStringView key)
{
    if (!isOpen())
        return false;
    if (!d->prepareTypedPut())
        return false;
    d->emptyUnset();
    fieldvalues::bindText(d->typedPut, 1, key, d->typedText[0]);
    return d->write(d->typedPut);
}

bool KeyedFile::setThrowaway()
{
    if (!isOpen() || !d->db.commit()) {
        d->error = isOpen() ? d->db.error() : QStringLiteral("not open");
        return false;
    }
    // Speed only: a mode the file refuses (another connection has it open)
    // leaves it as safe as before.
    // Unsynced first, so that leaving the write-ahead log waits for nothing.
    d->db.exec("PRAGMA synchronous=OFF");
    d->db.exec("PRAGMA journal_mode=MEMORY");
    d->db.exec("PRAGMA temp_store=MEMORY");
    // A throwaway file is written once and read back by the same run; the
    // system's file cache holds its pages already, and a large cache of the
    // connection's own would keep a second copy of them for every such file.
    d->db.exec("PRAGMA cache_size=-4096");
    d->lazyIndexes = true;
    return true;
}

bool KeyedFile::beginBulk()
{
    if (!isOpen())
        return false;
    if (d->bulk)
        return true;
    // The indexes are dropped inside the gathering transaction (opened here
    // when none is), so that a rolled-back batch brings them back.
    bool ok = d->db.beginWrite();
    for (size_t i = 1; i < d->fields.size() && ok; ++i)
        if (d->fields[i].spec.indexed)
            ok = d->db.exec("DROP INDEX IF EXISTS kix" + QByteArray::number(i));
    if (!ok) {
        d->error = d->db.error();
        d->db.rollback();
        return false;
    }
    d->bulk = true;
    d->forgetIndexes();
    return true;
}

bool KeyedFile::endBulk()
{
    return d->endBulk();
}

bool KeyedFile::putFieldsAt(qint64 id, const QList<int> &velden)
{
    return d->updateFields(" WHERE id=?1", [id](sqlite3_stmt *st) { sqlite3_bind_int64(st, 1, id); }, velden,
                           [id] { return QStringLiteral("no record with identity %1").arg(id); });
}

bool KeyedFile::addAt(qint64 id, const QList<std::pair<int, double>> &adds, int field, const QList<int> &from,
                      const std::function<QString(const std::vector<double> &values)> &make,
                      const QList<int> &emptied)
{
    if (!isOpen())
        return false;
    auto isField = [this](int f) { return f >= 1 && f < int(d->fields.size()); };
    auto isNumber = [&](int f) {
        const Kind k = isField(f) ? d->fields[size_t(f)].spec.kind : Kind::Text;
        return k == Kind::Double || k == Kind::Int16 || k == Kind::Int32;
    };
    for (const auto &[f, amount] : adds)
        if (!isNumber(f)) {
            d->error = QStringLiteral("no number field %1").arg(f);
            return false;
        }
    for (const QList<int> *l : {&from, &emptied})
        for (const int f : *l)
            if (!isNumber(f)) {
                d->error = QStringLiteral("no number field %1").arg(f);
                return false;
            }
    if (!isField(field) || d->fields[size_t(field)].spec.kind != Kind::Text) {
        d->error = QStringLiteral("no text field %1").arg(field);
        return false;
    }
    if (d->addFunctionOn != d->db.handle()) {
        if (sqlite3_create_function_v2(d->db.handle(), "qor_make", -1, SQLITE_UTF8, d.get(), &Impl::addMakeFunction,
                                       nullptr, nullptr, nullptr)
            != SQLITE_OK) {
            d->error = d->db.sqliteError();
            return false;
        }
        d->addFunctionOn = d->db.handle();
    }
    // Records alike: each statement is made once. Its fields in order: the
    // added ones, the text field (negative), those it is made from, a mark,
    // the emptied ones.
    auto sameAs = [&](const std::vector<int> &sig) {
        if (sig.size() != size_t(adds.size() + from.size() + emptied.size() + 2))
            return false;
        size_t at = 0;
        for (const auto &[f, amount] : adds)
            if (sig[at++] != f)
                return false;
        if (sig[at++] != -field)
            return false;
        for (const int f : from)
            if (sig[at++] != f)
                return false;
        if (sig[at++] != 0)
            return false;
        for (const int f : emptied)
            if (sig[at++] != f)
                return false;
        return true;
    };
    sqlite3_stmt *st = nullptr;
    for (const Impl::AddStatement &a : d->addStmts)
        if (sameAs(a.signature))
            st = a.st;
    if (!st) {
        std::vector<int> signature;
        signature.reserve(size_t(adds.size() + from.size() + emptied.size() + 2));
        for (const auto &[f, amount] : adds)
            signature.push_back(f);
        signature.push_back(-field);
        signature.insert(signature.end(), from.begin(), from.end());
        signature.push_back(0);
        signature.insert(signature.end(), emptied.begin(), emptied.end());
        // The additions are seen by the text's function too: the statement's
        // expressions all read the record as it was. A field added to the
        // file after the record was written holds nothing yet: it reads as 0,
        // as fetch() gives it.
        const int nulVanaf = int(adds.size()) + 2;   // the emptied fields' zeros
        auto waarde = [&](int f) -> QByteArray {
            const qsizetype leeg = emptied.indexOf(f);
            for (int i = 0; i < adds.size(); ++i)
                if (adds[i].first == f)
                    return leeg >= 0 ? "?" + QByteArray::number(i + 2)
                                     : "(coalesce(" + col(f) + ",0)+?" + QByteArray::number(i + 2) + ")";
            return leeg >= 0 ? "?" + QByteArray::number(nulVanaf + leeg) : col(f);
        };
        QByteArray sql = "UPDATE krec SET ";
        for (int i = 0; i < adds.size(); ++i)
            sql += col(adds[i].first) + "=" + waarde(adds[i].first) + ",";
        for (const int f : emptied)
            if (std::none_of(adds.begin(), adds.end(), [f](const auto &a) { return a.first == f; }))
                sql += col(f) + "=" + waarde(f) + ",";
        sql += col(field) + "=qor_make(";
        for (int i = 0; i < from.size(); ++i)
            sql += (i ? "," : "") + waarde(from[i]);
        sql += ") WHERE id=?1";
        st = d->db.prepare(sql);
        if (!st) {
            d->error = d->db.error();
            return false;
        }
        // A few kinds of record take turns: the oldest statement goes.
        if (d->addStmts.size() >= 4)
            d->addStmts.erase(d->addStmts.begin());
        d->addStmts.push_back({std::move(signature), st});
    }
    sqlite3_bind_int64(st, 1, id);
    for (int i = 0; i < adds.size(); ++i)
        d->bindTypedValue(st, i + 2, adds[i].first, d->typedNumber(adds[i].first, adds[i].second));
    // The zeros as putZeroAt() binds them, unused ones too: a statement
    // asks for each of its numbers.
    for (int i = 0; i < emptied.size(); ++i)
        d->bindTypedValue(st, int(adds.size()) + 2 + i, emptied[i], d->typedNumber(emptied[i], 0));
    d->addMake = &make;
    d->addSpec = &d->fields[size_t(field)].spec;
    const bool ok = d->write(st);
    d->addMake = nullptr;
    d->addSpec = nullptr;
    if (!ok)
        return false;
    if (sqlite3_changes(d->db.handle()) > 0)
        return true;
    d->error = QStringLiteral("no record with identity %1").arg(id);
    return false;
}

bool KeyedFile::putSetFieldsAt(qint64 id)
{
    if (!isOpen() || !d->prepareTypedPut())
        return false;
    const QList<int> velden = d->typedSet;
    return d->updateFields(
        " WHERE id=?1", [id](sqlite3_stmt *st) { sqlite3_bind_int64(st, 1, id); }, velden,
        [id] { return QStringLiteral("no record with identity %1").arg(id); },
        [this](sqlite3_stmt *st, int pos, int f) { d->bindTypedValue(st, pos, f, d->typedValue[size_t(f)]); });
}

bool KeyedFile::putZeroAt(const QList<qint64> &ids, const QList<int> &velden)
{
    QByteArray nietNul;
    if (!d->nonZero(velden, nietNul))
        return false;
    if (ids.isEmpty() || velden.isEmpty())
        return true;
    const auto [where, arg] = Impl::ofIds(ids);
    QByteArray sql = "UPDATE krec SET ";
    for (int i = 0; i < velden.size(); ++i)
        sql += (i ? "," : "") + col(velden[i]) + "=?" + QByteArray::number(i + 2);
    // Records that hold 0 in every field already are left as they are, as
    // putFieldsAt() of the same values leaves them.
    sqlite3_stmt *st = d->db.prepare(sql + where + " AND (" + nietNul + ")");
    if (!st) {
        d->error = d->db.error();
        return false;
    }
    // The identities are bound as a walk of them binds them.
    sqlite3_bind_text(st, 1, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
    for (int i = 0; i < velden.size(); ++i)
        d->bindTypedValue(st, i + 2, velden[i], d->typedNumber(velden[i], 0));
    return d->write(st);
}

bool KeyedFile::putFields(const QString &key, const QList<int> &velden)
{
    return d->updateFields(" WHERE pk=?1", [&key](sqlite3_stmt *st) { bindText(st, 1, key); }, velden,
                           [&key] { return QStringLiteral("no record with key \"%1\"").arg(key); });
}

bool KeyedFile::forEach(const std::function<void(const QString &key)> &perRecord)
{
    return d->walk("", {}, [&](qint64, const QString &key) { perRecord(key); });
}

bool KeyedFile::forEachOf(const QList<qint64> &ids, const std::function<void(qint64, const QString &)> &perRecord)
{
    if (ids.isEmpty())
        return isOpen();
    const auto [where, arg] = Impl::ofIds(ids);
    return d->walk(where, arg, perRecord);
}

bool KeyedFile::forEachNonZero(const QList<int> &fields, const std::function<void(qint64, const QString &)> &perRecord)
{
    QByteArray nietNul;
    return d->nonZero(fields, nietNul) && (nietNul.isEmpty() || d->walk(" WHERE " + nietNul, {}, perRecord));
}

bool KeyedFile::forEachRow(const QList<int> &read, const RowFunction &perRecord)
{
    return d->walkRows("", {}, read, perRecord);
}

bool KeyedFile::forEachRowOf(const QList<qint64> &ids, const QList<int> &read, const RowFunction &perRecord)
{
    if (ids.isEmpty())
        return isOpen();
    const auto [where, arg] = Impl::ofIds(ids);
    return d->walkRows(where, arg, read, perRecord);
}

bool KeyedFile::forEachRowNonZero(const QList<int> &fields, const QList<int> &read, const RowFunction &perRecord)
{
    QByteArray nietNul;
    return d->nonZero(fields, nietNul)
           && (nietNul.isEmpty() || d->walkRows(" WHERE " + nietNul, {}, read, perRecord));
}

int KeyedFile::Row::column(int field) const
{
    return field >= 1 && field < int(m_d.rowColumn.size()) ? m_d.rowColumn[size_t(field)] : -1;
}

int KeyedFile::Row::toInt(int field) const
{
    return Impl::rowValue(*this, field, [](const QVariant &v) { return v.toInt(); });
}

double KeyedFile::Row::toDouble(int field) const
{
    return Impl::rowValue(*this, field, [](const QVariant &v) { return v.toDouble(); });
}

QString KeyedFile::Row::toString(int field) const
{
    return Impl::rowValue(*this, field, [](const QVariant &v) { return v.toString(); });
}

bool KeyedFile::forEachKeyValue(const QString &keyField, const std::function<void(qint64, QUtf8StringView)> &perValue)
{
    const int f = isOpen() ? d->keyField(keyField) : -1;
    if (f < 0)
        return false;
    d->syncForRead();
    // The key field's index (value, id) holds both: SQLite reads it alone.
    sqlite3_stmt *st = d->db.prepare("SELECT id," + col(f) + " FROM krec");
    if (!st) {
        d->error = d->db.error();
        return false;
    }
    const FieldSpec &spec = d->fields[size_t(f)].spec;
    int rc = SQLITE_ROW;
    // The text as SQLite holds it: a large file's keys are not copied.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (spec.kind == Kind::Text) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            perValue(sqlite3_column_int64(st, 0), QUtf8StringView(t, t ? sqlite3_column_bytes(st, 1) : 0));
        } else {
            perValue(sqlite3_column_int64(st, 0), fieldvalues::column(st, 1, spec).toString().toUtf8());
        }
    }
    if (rc != SQLITE_DONE)
        d->error = d->db.sqliteError();
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

void KeyedFile::setWholeBatch(bool whole)
{
    d->db.setWholeBatch(whole);
}

void KeyedFile::setClosedAside(bool aside)
{
    d->db.setClosedAside(aside);
}

bool KeyedFile::remove(const QString &key)
{
    if (!isOpen())
        return false;
    sqlite3_stmt *st = d->db.prepare("DELETE FROM krec WHERE pk=?1");
    if (!st)
        return false;
    bindText(st, 1, key);
    return d->write(st) && sqlite3_changes(d->db.handle()) > 0;
}

int KeyedFile::info() const
{
    if (!isOpen())
        return 0;
    d->syncForRead();
    sqlite3_stmt *st = d->db.prepare("SELECT count(*) FROM krec");
    int n = 0;
    if (st && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    if (st)
        sqlite3_reset(st);
    return n;
}

QString KeyedFile::readDict(const QString &name) const
{
    if (!isOpen())
        return {};
    d->syncForRead();
    sqlite3_stmt *st = d->db.prepare("SELECT value FROM kdict WHERE name=?1");
    if (!st)
        return {};
    bindText(st, 1, name);
    QString value;
    if (sqlite3_step(st) == SQLITE_ROW)
        value = columnText(st, 0);
    sqlite3_reset(st);
    return value;
}

bool KeyedFile::writeDict(const QString &name, const QString &value)
{
    if (!isOpen())
        return false;
    sqlite3_stmt *st = d->db.prepare("INSERT OR REPLACE INTO kdict(name,value) VALUES(?1,?2)");
    if (!st)
        return false;
    bindText(st, 1, name);
    bindText(st, 2, value);
    return d->write(st);
}

} // namespace qor
