#include "core/recordstore.h"

#include "core/fieldvalues.h"
#include "core/sqlitedb.h"
#include "platform/safefile.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Inside the ".ISD" file:
//   meta(key, value)   "layout", "nextkey" and "name.<i>" for each field name
//   rec(id, f0 .. fn)  one row per record; id orders records of equal key by
//                      their insertion; f0 is Pkey (unique)
// and one SQLite index per indexed field on (f<i>, id), so that every walk is
// an index range: the cursor keeps the current (key, id) and steps with
// "(f<i>, id) > (key, id)". A walk keeps one statement running and steps it;
// any write stops it and the next step starts a new one from (key, id).

namespace qor {

using fieldvalues::FieldSpec;
using fieldvalues::Kind;

namespace {

const char *const kExtensions[] = {".ISD", ".ISF", ".ISL", ".ISM", ".isn"};

// Fresh keys are ten digits; a counter beyond them would break the key order.
constexpr qint64 kMaxKey = 9999999999LL;
// More field names than any layout has fields are not read.
constexpr qint64 kMaxFields = 4096;

bool parseLayout(const QString &layout, std::vector<FieldSpec> &out)
{
    out.clear();
    out.push_back({Kind::Text, 0, true});   // Pkey
    const qsizetype n = layout.size();
    qsizetype i = 0;
    while (i < n) {
        FieldSpec f;
        if (layout.at(i) == QLatin1Char('X') || layout.at(i) == QLatin1Char('x')) {
            f.indexed = true;
            if (++i >= n)
                return false;
        }
        const QChar c = layout.at(i++);
        if (c == QLatin1Char('$')) {
            if (i >= n || layout.at(i) != QLatin1Char('*'))
                return false;
            ++i;
            int width = 0;
            const qsizetype start = i;
            while (i < n && layout.at(i).isDigit() && i - start < 6)
                width = width * 10 + layout.at(i++).digitValue();
            if (i == start || width <= 0)
                return false;
            f.kind = Kind::Text;
            f.width = width;
        } else if (c == QLatin1Char('%')) {
            f.kind = Kind::Int16;
        } else if (c == QLatin1Char('#')) {
            f.kind = Kind::Double;
        } else if (c == QLatin1Char('D') || c == QLatin1Char('d')) {
            f.kind = Kind::Date;
        } else {
            return false;
        }
        out.push_back(f);
    }
    return true;
}

QByteArray col(int i)
{
    return "f" + QByteArray::number(i);
}

bool sameKey(const FieldSpec &spec, const QVariant &a, const QVariant &b)
{
    if (spec.kind == Kind::Text)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

QByteArray indexSql(int i)
{
    return "CREATE INDEX ix" + QByteArray::number(i) + " ON rec(" + col(i) + ",id)";
}

[[nodiscard]] bool writeTextFile(const QString &path, const QByteArray &text)
{
    return saveFile(path, text);
}

} // namespace

struct RecordStore::Impl {
    enum class Pos { Bof, Eof, Row, Gone };
    enum class Walk { None, Forward, Backward, Find };
    enum Query : char { FwdAll, FwdAfter, FwdAt, FwdFrom, BwdAll, BwdBefore, BwdAt, FindAll, FindAfter, FindAt };
    // A walk statement and where each field is in its result row (-1: not selected).
    struct WalkQuery {
        sqlite3_stmt *st = nullptr;
        std::vector<int> at;
    };

    QString layoutText;
    QString base;
    QString error;

    sqlite::Database db;
    std::vector<FieldSpec> specs;   // 0..n
    QStringList names;
    QHash<QString, int> nameIndex;  // lower case, and as spelled
    bool namesChanged = false;
    QByteArray columns;             // "id,f0,..,fn"
    QByteArray insertSql;
    // The insert statement, prepared once per open file, and the UTF-8 of
    // the text columns of the record it writes: a store filled with tens of
    // thousands of records binds every text in place instead of copying it.
    sqlite3_stmt *insertSt = nullptr;
    std::vector<QByteArray> insertText;   // per field
    // Per field: the insert statement holds the field's empty value (an
    // empty text, 0) from an earlier insert. A binding stays until it is
    // replaced, so most records' many empty fields need none.
    std::vector<char> insertEmpty;
    QByteArray seekText;            // the UTF-8 of the key a walk from seek() is bound to
    QHash<QByteArray, std::shared_ptr<WalkQuery>> queries;   // stable while a walk uses one
    // The fields the program reads while walking: walks select only these
    // (and the key), which makes a step several times cheaper than reading
    // every column of a wide record. A field read for the first time joins
    // the set and the walk goes on with it from the same record.
    std::vector<char> hot;
    int hotChanges = 0;             // counts the changes of hot
    // The query asked for last: a run of seeks asks for the same one again.
    struct {
        const WalkQuery *wq = nullptr;
        Query q = FwdAll;
        int idx = 0, filterField = 0, hotChanges = 0;
    } lastQuery;

    int idx = 0;
    bool filterOn = false;
    int filterField = 0;
    QVariant filterLow, filterHigh;

    Pos pos = Pos::Bof;
    qint64 curId = 0;
    QVariant curKey;                // stored value of the current index field
    std::vector<QVariant> vals;
    std::vector<QVariant> empties;  // the values of a new record
    std::vector<char> loaded, dirty;
    bool anyDirty = false;
    bool adding = false;
    QString refused;                // why the pending record may not be written

    sqlite3_stmt *walk = nullptr;   // running statement positioned on the current row
    const std::vector<int> *walkAt = nullptr;
    Walk walkKind = Walk::None;
    bool keyPending = false;        // curKey not yet read from the walk

    qint64 count = -1;
    qint64 nextKey = 1;
    bool nextKeyDirty = false;
    // Indexed fields whose index a bulk load dropped in the open transaction.
    std::vector<int> setAside;

    ~Impl()
    {
        db.setBeforeCommit({});
        db.setAfterRollback({});
    }

    bool isOpen() const { return db.isOpen(); }
    int n() const { return int(specs.size()) - 1; }

    void setSchema(const std::vector<FieldSpec> &s)
    {
        specs = s;
        names = QStringList();
        for (size_t i = 0; i < specs.size(); ++i)
            names << QString();
        names[0] = QStringLiteral("Pkey");
        rebuildNames();
        columns = "id";
        QByteArray marks;
        for (int i = 0; i <= n(); ++i) {
            columns += "," + col(i);
            marks += i ? ",?" : "?";
        }
        insertSql = "INSERT INTO rec(" + columns.mid(3) + ") VALUES(" + marks + ")";
        insertSt = nullptr;
        vals.assign(specs.size(), QVariant());
        insertText.assign(specs.size(), QByteArray());
        insertEmpty.assign(specs.size(), 0);
        empties.clear();
        for (const FieldSpec &spec : specs)
            empties.push_back(fieldvalues::emptyValue(spec));
        hot.assign(specs.size(), 0);
        lastQuery.wq = nullptr;
        loaded.assign(specs.size(), 0);
        dirty.assign(specs.size(), 0);
    }

    void rebuildNames()
    {
        nameIndex.clear();
        for (int i = int(names.size()) - 1; i >= 0; --i)
            if (!names.at(i).isEmpty())
                nameIndex.insert(names.at(i).toLower(), i);
        // Each name as spelled too, where its lower case finds that field (of
        // names alike only the first is found): a name asked as it is spelled
        // is then found without lower-casing it.
        for (int i = 0; i < int(names.size()); ++i)
            if (!names.at(i).isEmpty() && nameIndex.value(names.at(i).toLower(), -1) == i)
                nameIndex.insert(names.at(i), i);
    }

    int number(const QString &name) const
    {
        auto it = nameIndex.constFind(name);   // most callers spell it as named
        if (it != nameIndex.constEnd())
            return *it;
        it = nameIndex.constFind(name.toLower());
        return it == nameIndex.constEnd() ? -1 : *it;
    }

    const WalkQuery *query(Query q)
    {
        if (lastQuery.wq && lastQuery.q == q && lastQuery.idx == idx && lastQuery.filterField == filterField
            && lastQuery.hotChanges == hotChanges) {
            sqlite3_reset(lastQuery.wq->st);
            return lastQuery.wq;
        }
        QByteArray key(3 + hot.size(), '\0');
        key[0] = char(q);
        key[1] = char(idx);
        key[2] = char(filterField);
        for (size_t i = 0; i < hot.size(); ++i)
            key[qsizetype(3 + i)] = hot[i];
        auto it = queries.constFind(key);
        if (it != queries.constEnd()) {
            sqlite3_reset((*it)->st);
            lastQuery = {it->get(), q, idx, filterField, hotChanges};
            return it->get();
        }
        auto made = std::make_shared<WalkQuery>();
        WalkQuery &wq = *made;
        wq.at.assign(specs.size(), -1);
        const QByteArray k = col(idx);
        const QByteArray f = col(filterField);
        QByteArray sel = "SELECT id," + k;
        wq.at[idx] = 1;
        for (int i = 0; i <= n(); ++i) {
            if (hot[i] && i != idx) {
                wq.at[i] = int(sel.count(',')) + 1;
                sel += "," + col(i);
            }
        }
        sel += " FROM rec ";
        const QByteArray asc = " ORDER BY " + k + ",id";
        const QByteArray desc = " ORDER BY " + k + " DESC,id DESC";
        const QByteArray range = f + ">=?3 AND " + f + "<=?4";
        QByteArray sql;
        switch (q) {
        case FwdAll: sql = sel + asc; break;
        case FwdAfter: sql = sel + "WHERE (" + k + ",id)>(?1,?2)" + asc; break;
        case FwdAt: sql = sel + "WHERE (" + k + ",id)>=(?1,?2)" + asc; break;
        case FwdFrom: sql = sel + "WHERE " + k + ">=?1" + asc; break;
        case BwdAll: sql = sel + desc; break;
        case BwdBefore: sql = sel + "WHERE (" + k + ",id)<(?1,?2)" + desc; break;
        case BwdAt: sql = sel + "WHERE (" + k + ",id)<=(?1,?2)" + desc; break;
        case FindAll: sql = sel + "WHERE " + range + asc; break;
        case FindAfter: sql = sel + "WHERE " + range + " AND (" + k + ",id)>(?1,?2)" + asc; break;
        case FindAt: sql = sel + "WHERE " + range + " AND (" + k + ",id)>=(?1,?2)" + asc; break;
        }
        wq.st = db.prepare(sql);
        if (!wq.st) {
            error = db.error();
            return nullptr;
        }
        queries.insert(key, made);
        lastQuery = {made.get(), q, idx, filterField, hotChanges};
        return made.get();
    }

    // The key of the current record is read from the walk only when needed:
    // most steps of a walk never need it.
    void captureKey()
    {
        if (keyPending && walk && pos == Pos::Row)
            curKey = fieldvalues::column(walk, 1, specs[idx]);
        keyPending = false;
    }

    void stopWalk()
    {
        captureKey();
        if (walk)
            sqlite3_reset(walk);
        walk = nullptr;
        walkAt = nullptr;
        walkKind = Walk::None;
    }

    void clearRow()
    {
        std::fill(loaded.begin(), loaded.end(), 0);
        std::fill(dirty.begin(), dirty.end(), 0);
        anyDirty = false;
        refused.clear();
    }

    // Starts a walk with `q` (bound to the current key where it needs one) and
    // takes its first row.
    void startWalk(Query q, Walk kind)
    {
        stopWalk();
        syncForRead();
        const WalkQuery *wq = query(q);
        if (!wq) {
            pos = kind == Walk::Backward ? Pos::Bof : Pos::Eof;
            return;
        }
        sqlite3_stmt *st = wq->st;
        if (q == FwdAfter || q == FwdAt || q == BwdBefore || q == BwdAt || q == FindAfter || q == FindAt) {
            fieldvalues::bind(st, 1, specs[idx], curKey);
            sqlite3_bind_int64(st, 2, curId);
        }
        if (q == FindAll || q == FindAfter || q == FindAt) {
            fieldvalues::bind(st, 3, specs[filterField], filterLow);
            fieldvalues::bind(st, 4, specs[filterField], filterHigh);
        }
        walk = st;
        walkAt = &wq->at;
        walkKind = kind;
        step();
    }

    // The walk goes on from the current record with the hot fields as they are now.
    void rewalkHere()
    {
        captureKey();
        const qint64 id = curId;
        const QVariant key = curKey;
        const Walk kind = walkKind;
        startWalk(kind == Walk::Backward ? BwdAt : kind == Walk::Find ? FindAt : FwdAt, kind);
        if (pos != Pos::Row || curId != id) {
            // The record went away under us (another program wrote): stay on
            // it and read what is left without a walk.
            stopWalk();
            pos = Pos::Row;
            curId = id;
            curKey = key;
            clearRow();
        }
    }

    void step()
    {
        clearRow();
        keyPending = false;
        const int rc = sqlite3_step(walk);
        if (rc == SQLITE_ROW) {
            pos = Pos::Row;
            curId = sqlite3_column_int64(walk, 0);
            keyPending = true;
            return;
        }
        if (rc != SQLITE_DONE)
            error = db.sqliteError();
        pos = walkKind == Walk::Backward ? Pos::Bof : Pos::Eof;
        stopWalk();
    }

    bool loadRow()
    {
        syncForRead();
        sqlite3_stmt *st = db.prepare("SELECT " + columns + " FROM rec WHERE id=?1");
        if (!st)
            return false;
        sqlite3_bind_int64(st, 1, curId);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        if (found) {
            for (int i = 0; i <= n(); ++i) {
                if (!loaded[i]) {
                    vals[i] = fieldvalues::column(st, 1 + i, specs[i]);
                    loaded[i] = 1;
                }
            }
        }
        sqlite3_reset(st);
        return found;
    }

    const QVariant *value(int i)
    {
        if (i < 0 || i > n())
            return nullptr;
        if (adding)
            return &vals[i];
        if (pos != Pos::Row)
            return nullptr;
        if (!loaded[i]) {
            if (walk && (*walkAt)[i] < 0 && !anyDirty) {
                hot[i] = 1;
                ++hotChanges;
                rewalkHere();
            }
            if (walk && (*walkAt)[i] >= 0) {
                vals[i] = fieldvalues::column(walk, (*walkAt)[i], specs[i]);
                loaded[i] = 1;
            } else if (!loadRow()) {
                return nullptr;
            }
        }
        return &vals[i];
    }

    // Before a read: another connection's gathered writes are committed first.
    // One that fails is reported by the batch that made it; it is noted here.
    void syncForRead()
    {
        if (!db.syncPeers())
            error = db.error();
    }

    // Runs one prepared write statement inside the gathering transaction.
    bool write(sqlite3_stmt *st)
    {
        if (!st)
            return false;
        stopWalk();
        return db.stepWrite(st, error);
    }

    // The counter of fresh keys is written once per transaction, with the
    // records that used it.
    void saveNextKey()
    {
        if (!nextKeyDirty)
            return;
        sqlite3_stmt *st = db.prepare("INSERT OR REPLACE INTO meta(key,value) VALUES('nextkey',?1)");
        if (!st)
            return;
        sqlite3_bind_int64(st, 1, nextKey);
        if (sqlite3_step(st) == SQLITE_DONE)
            nextKeyDirty = false;
        sqlite3_reset(st);
    }

    // Binds the values of the new record to the insert statement; texts
    // are bound from insertText, which stays as it is until the next insert.
    void bindInsert(sqlite3_stmt *st)
    {
        for (int i = 0; i <= n(); ++i) {
            // Stored forms: whole numbers as int, other numbers and dates as double.
            const int type = vals[i].typeId();
            const void *v = vals[i].constData();
            bool leeg = false;
            if ((specs[i].kind == Kind::Int16 || specs[i].kind == Kind::Int32) && type == QMetaType::Int) {
                leeg = *static_cast<const int *>(v) == 0;
                if (!leeg || !insertEmpty[i])
                    sqlite3_bind_int64(st, i + 1, *static_cast<const int *>(v));
            } else if ((specs[i].kind == Kind::Double || specs[i].kind == Kind::Date) && type == QMetaType::Double) {
                const double d = *static_cast<const double *>(v);
                leeg = d == 0 && !std::signbit(d);
                if (!leeg || !insertEmpty[i])
                    sqlite3_bind_double(st, i + 1, d);
            } else if (specs[i].kind == Kind::Text && type == QMetaType::QString) {
                const QString &t = *static_cast<const QString *>(v);
                leeg = t.isEmpty();
                if (!leeg || !insertEmpty[i])
                    fieldvalues::bindText(st, i + 1, t, insertText[i]);
            } else {
                fieldvalues::bind(st, i + 1, specs[i], vals[i]);
            }
            insertEmpty[i] = leeg;
        }
    }

    bool insert()
    {
        adding = false;
        if (!insertSt) {
            insertSt = db.prepare(insertSql);   // with every parameter unbound
            std::fill(insertEmpty.begin(), insertEmpty.end(), 0);
        }
        sqlite3_stmt *st = insertSt;
        if (!st)
            return false;
        bindInsert(st);
        if (!write(st)) {
            clearRow();
            pos = Pos::Bof;
            return false;
        }
        if (count >= 0)
            ++count;
        pos = Pos::Row;
        curId = db.lastInsertId();
        curKey = vals[idx];
        std::fill(loaded.begin(), loaded.end(), 1);
        std::fill(dirty.begin(), dirty.end(), 0);
        anyDirty = false;
        return true;
    }

    bool saveChanges()
    {
        QByteArray sql = "UPDATE rec SET ";
        bool first = true;
        for (int i = 0; i <= n(); ++i) {
            if (dirty[i]) {
                sql += (first ? "" : ",") + col(i) + "=?" + QByteArray::number(i + 1);
                first = false;
            }
        }
        sqlite3_stmt *st = db.prepare(sql + " WHERE id=?" + QByteArray::number(n() + 2));
        if (!st)
            return false;
        for (int i = 0; i <= n(); ++i)
            if (dirty[i])
                fieldvalues::bind(st, i + 1, specs[i], vals[i]);
        sqlite3_bind_int64(st, n() + 2, curId);
        const bool ok = write(st);
        if (ok && dirty[idx])
            curKey = vals[idx];
        std::fill(dirty.begin(), dirty.end(), 0);
        anyDirty = false;
        if (!ok) {
            // What is in memory was not written: read the record afresh.
            std::fill(loaded.begin(), loaded.end(), 0);
        }
        return ok;
    }

    // Values set on a record are never dropped silently: moving away from a
    // new or changed record writes it, as update() would.
    // False when that write failed (error says why).
    bool settle()
    {
        if (!refused.isEmpty()) {
            // A record with a failed set is never written half.
            error = refused;
            adding = false;
            clearRow();
            return false;
        }
        if (adding)
            return insert();
        if (anyDirty && pos == Pos::Row)
            return saveChanges();
        return true;
    }

    // Builds the indexes a bulk load set aside, in the open transaction.
    bool buildSetAside()
    {
        if (setAside.empty())
            return true;
        stopWalk();
        bool ok = db.beginWrite();
        for (size_t k = 0; k < setAside.size() && ok; ++k)
            ok = db.exec(indexSql(setAside[k]));
        if (!ok) {
            error = db.error();
            return false;
        }
        setAside.clear();
        return true;
    }

    // Right before a commit: a store is never committed without its indexes;
    // when they cannot be built the transaction is dropped, so that the
    // commit fails and its batch with it.
    void beforeCommit()
    {
        if (!buildSetAside()) {
            db.exec("ROLLBACK");
            return;
        }
        saveNextKey();
    }

    // The gathered writes were rolled back: what is kept in memory of them
    // is read afresh, and the key counter is written again with the next
    // write (a key is never handed out twice). Indexes dropped in the
    // transaction are there again.
    void rolledBack()
    {
        count = -1;
        nextKeyDirty = true;
        setAside.clear();
        for (size_t i = 0; i < loaded.size(); ++i)
            if (!dirty[i])
                loaded[i] = 0;
    }

    void moveFirst()
    {
        settle();
        startWalk(FwdAll, Walk::Forward);
    }

    void moveLast()
    {
        settle();
        startWalk(BwdAll, Walk::Backward);
    }

    void writeCompanions() const
    {
        QByteArray isf = "QOR2000 record store: fields of " + QFileInfo(base).fileName().toUtf8() + "\r\n";
        isf += "layout=" + layoutText.toUtf8() + "\r\n";
        for (int i = 0; i < names.size(); ++i)
            isf += QByteArray::number(i) + "=" + names.at(i).toUtf8() + "\r\n";
        // The companions only describe the store to someone reading its folder;
        // nothing reads them back, and the records are safe without them.
        (void)writeTextFile(base + QLatin1String(kExtensions[1]), isf);
        const QByteArray note = "QOR2000 record store; the records are in the .ISD file of this set.\r\n";
        for (int e = 2; e < 5; ++e) {
            const QString p = base + QLatin1String(kExtensions[e]);
            if (!QFile::exists(paths::existingNoCase(p)))
                (void)writeTextFile(p, note);   // a note only, as above
        }
    }

    void resetCursor()
    {
        stopWalk();
        pos = Pos::Bof;
        adding = false;
        curId = 0;
        curKey = QVariant();
        clearRow();
    }
};

RecordStore::RecordStore()
    : d(std::make_unique<Impl>())
{
    d->db.setBeforeCommit([impl = d.get()] { impl->beforeCommit(); });
    d->db.setAfterRollback([impl = d.get()] { impl->rolledBack(); });
}

RecordStore::~RecordStore()
{
    // Outside a batch nothing is pending; inside one the batch reports.
    (void)close();
}

void RecordStore::setLayout(const QString &layoutstring)
{
    d->layoutText = layoutstring;
}

QString RecordStore::layout() const
{
    return d->layoutText;
}

void RecordStore::setFileName(const QString &basePath)
{
    QString p = basePath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    d->base = p;
}

QString RecordStore::fileName() const
{
    return d->base;
}

bool RecordStore::isOpen() const
{
    return d->isOpen();
}

QString RecordStore::lastError() const
{
    return d->error;
}

int RecordStore::layoutFieldCount(const QString &layoutstring)
{
    std::vector<FieldSpec> specs;
    return parseLayout(layoutstring, specs) ? int(specs.size()) - 1 : -1;
}

bool RecordStore::create(int pageSize)
{
    if (!close())
        return false;
    std::vector<FieldSpec> specs;
    if (d->base.isEmpty() || !parseLayout(d->layoutText, specs)) {
        d->error = QStringLiteral("cannot read the layout \"%1\"").arg(d->layoutText);
        return false;
    }
    if (!removeFiles(d->base)) {
        d->error = QStringLiteral("cannot replace the store at %1").arg(d->base);
        return false;
    }
    const QString file = d->base + QLatin1String(kExtensions[0]);
    if (!d->db.open(file, true, pageSize)) {
        d->error = d->db.error();
        return false;
    }
    d->setSchema(specs);
    QByteArray ddl = "BEGIN;CREATE TABLE meta(key TEXT PRIMARY KEY,value);"
                     "CREATE TABLE rec(id INTEGER PRIMARY KEY,f0 TEXT NOT NULL";
    for (int i = 1; i <= d->n(); ++i)
        ddl += "," + col(i) + " " + fieldvalues::sqlType(specs[i]);
    ddl += ");CREATE UNIQUE INDEX ix0 ON rec(f0);";
    for (int i = 1; i <= d->n(); ++i)
        if (specs[i].indexed)
            ddl += indexSql(i) + ";";
    ddl += "COMMIT;";
    sqlite3_stmt *st = nullptr;
    bool ok = d->db.exec(ddl);
    if (ok) {
        st = d->db.prepare("INSERT INTO meta(key,value) VALUES('layout',?1)");
        const QByteArray l = d->layoutText.toUtf8();
        ok = st && sqlite3_bind_text(st, 1, l.constData(), int(l.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && d->write(st) && d->db.commit();
    }
    if (!ok) {
        d->error = d->db.error();
        (void)d->db.close();
        (void)removeFiles(d->base);   // a store is created whole or not at all
        return false;
    }
    d->nextKey = 1;
    d->count = 0;
    d->idx = 0;
    d->filterOn = false;
    d->resetCursor();
    d->writeCompanions();
    return true;
}

bool RecordStore::open()
{
    if (!close())
        return false;
    // A failed commit of other work is reported by the batch that made it.
    (void)sqlite::Database::commitAll();
    const QString file = paths::existingNoCase(d->base + QLatin1String(kExtensions[0]));
    if (d->base.isEmpty() || !QFileInfo(file).isFile()) {
        d->error = QStringLiteral("het bestand %1 is er niet").arg(d->base);
        return false;
    }
    if (!d->db.open(file, false)) {
        d->error = d->db.error();
        return false;
    }
    // The file knows its own layout; a different layout set by the caller
    // must not reinterpret stored columns.
    QString storedLayout;
    QStringList storedNames;
    qint64 nextKey = 1;
    bool ok = false;
    if (sqlite3_stmt *st = d->db.prepare("SELECT key,value FROM meta")) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (key == QLatin1String("layout")) {
                storedLayout = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                ok = true;
            } else if (key == QLatin1String("nextkey")) {
                nextKey = sqlite3_column_int64(st, 1);
            } else if (key.startsWith(QLatin1String("name."))) {
                // A field number outside the layout is no field of this store.
                qint64 i = 0;
                if (values::wholeNumber(key.mid(5), 0, kMaxFields, &i)) {
                    while (storedNames.size() <= i)
                        storedNames << QString();
                    storedNames[i] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                }
            }
        }
        sqlite3_reset(st);
    }
    std::vector<FieldSpec> specs;
    if (!ok || !parseLayout(storedLayout, specs)) {
        d->error = QStringLiteral("%1 is not a record store").arg(file);
        (void)d->db.close();   // nothing was written
        return false;
    }
    if (!d->layoutText.isEmpty() && d->layoutText != storedLayout)
        d->error = QStringLiteral("layout differs from the stored one; the stored one is used");
    d->layoutText = storedLayout;
    d->setSchema(specs);
    for (int i = 0; i < storedNames.size() && i < d->names.size(); ++i)
        if (!storedNames.at(i).isEmpty())
            d->names[i] = storedNames.at(i);
    d->rebuildNames();
    d->nextKey = std::clamp<qint64>(nextKey, 1, kMaxKey + 1);
    d->count = -1;
    d->idx = 0;
    d->filterOn = false;
    d->resetCursor();
    d->moveFirst();
    return true;
}

bool RecordStore::extendLayout(const QString &layoutstring, const QStringList &names)
{
    if (!d->isOpen()) {
        d->error = QStringLiteral("het bestand %1 is niet geopend").arg(d->base);
        return false;
    }
    std::vector<FieldSpec> specs;
    if (!parseLayout(layoutstring, specs)) {
        d->error = QStringLiteral("cannot read the layout \"%1\"").arg(layoutstring);
        return false;
    }
    const int oud = d->n();
    const int nieuw = int(specs.size()) - 1;
    if (nieuw <= oud)
        return true;
    for (int i = 1; i <= oud; ++i) {
        const FieldSpec &a = d->specs[size_t(i)];
        const FieldSpec &b = specs[size_t(i)];
        if (a.kind != b.kind || a.width != b.width || a.indexed != b.indexed) {
            d->error = QStringLiteral("the fields of %1 are not the first ones of \"%2\"").arg(d->base, layoutstring);
            return false;
        }
    }
    // Pending writes go first: the new fields come in a transaction of their own.
    if (!d->settle() || !d->db.commit() || !d->db.beginWrite()) {
        d->error = d->db.error();
        return false;
    }
    QByteArray ddl;
    for (int i = oud + 1; i <= nieuw; ++i) {
        ddl += "ALTER TABLE rec ADD COLUMN " + col(i) + " " + fieldvalues::sqlType(specs[size_t(i)]) + ";";
        if (specs[size_t(i)].indexed)
            ddl += indexSql(i) + ";";
    }
    const auto meta = [this](const QByteArray &key, const QString &value) {
        sqlite3_stmt *st = d->db.prepare("INSERT OR REPLACE INTO meta(key,value) VALUES(?1,?2)");
        if (!st)
            return false;
        const QByteArray v = value.toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    };
    bool ok = d->db.exec(ddl) && meta("layout", layoutstring);
    for (int i = oud + 1; ok && i <= nieuw && i < names.size(); ++i)
        ok = meta("name." + QByteArray::number(i), names.at(i));
    if (ok)
        ok = d->db.commit();
    else
        d->db.rollback();
    if (!ok) {
        d->error = QStringLiteral("%1: the new fields could not be added: %2").arg(d->base, d->db.error());
        return false;
    }
    d->layoutText = layoutstring;
    return open();
}

bool RecordStore::close()
{
    if (!d->isOpen())
        return true;
    const bool settled = d->settle();
    const QString why = d->error;
    d->stopWalk();
    if (d->namesChanged) {
        d->writeCompanions();
        d->namesChanged = false;
    }
    d->queries.clear();
    d->lastQuery.wq = nullptr;
    d->insertSt = nullptr;
    const bool closed = d->db.close();
    if (!closed)
        d->error = d->db.error();
    else if (!settled)
        d->error = why;
    d->resetCursor();
    d->count = -1;
    return settled && closed;
}

QStringList RecordStore::fileSet(const QString &basePath)
{
    QString base = basePath;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList out;
    for (const char *ext : kExtensions)
        out << paths::existingNoCase(base + QLatin1String(ext));
    return out;
}

bool RecordStore::removeFiles(const QString &basePath)
{
    // A failed commit of other work is reported by the batch that made it.
    (void)sqlite::Database::commitAll();
    sqlite::Database::waitForClosing();
    bool ok = true;
    const QStringList set = fileSet(basePath);
    for (int e = 0; e < set.size(); ++e) {
        QStringList doomed{set.at(e)};
        if (e == 0)
            doomed << sqlite::Database::companions(set.at(e));
        for (const QString &p : doomed)
            if (QFileInfo::exists(p) && !QFile::remove(p))
                ok = false;
    }
    return ok;
}

bool RecordStore::copyFiles(const QString &fromBase, const QString &toBase)
{
    // A copy must hold every write made so far.
    if (!sqlite::Database::commitAll())
        return false;
    const QStringList from = fileSet(fromBase);
    if (!QFileInfo(from.at(0)).isFile())
        return false;
    sqlite::Database::settle(from.at(0));
    if (!removeFiles(toBase))
        return false;
    QString to = toBase;
    to.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool ok = true;
    for (int e = 0; e < from.size(); ++e) {
        if (QFileInfo::exists(from.at(e)) && !QFile::copy(from.at(e), to + QLatin1String(kExtensions[e])))
            ok = false;
    }
    return ok;
}

bool RecordStore::exists(const QString &basePath)
{
    return QFileInfo(fileSet(basePath).at(0)).isFile();
}

int RecordStore::fieldCount() const
{
    return d->isOpen() ? d->n() : 0;
}

QString RecordStore::fieldName(int i) const
{
    return i >= 0 && i < d->names.size() ? d->names.at(i) : QString();
}

void RecordStore::setFieldName(int i, const QString &name)
{
    if (!d->isOpen() || i < 0 || i > d->n())
        return;
    d->names[i] = name;
    d->rebuildNames();
    d->namesChanged = true;
    sqlite3_stmt *st = d->db.prepare("INSERT OR REPLACE INTO meta(key,value) VALUES(?1,?2)");
    if (!st)
        return;
    const QByteArray key = "name." + QByteArray::number(i);
    const QByteArray value = name.toUtf8();
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    d->write(st);
}

int RecordStore::fieldNumber(const QString &name) const
{
    return d->number(name);
}

int RecordStore::fieldWidth(int i) const
{
    if (i < 0 || i > d->n() || d->specs[size_t(i)].kind != fieldvalues::Kind::Text)
        return 0;
    return d->specs[size_t(i)].width;
}

QVariant RecordStore::field(int i) const
{
    const QVariant *v = d->value(i);
    return v ? fieldvalues::present(d->specs[i], *v) : QVariant();
}

QVariant RecordStore::field(const QString &name) const
{
    return field(d->number(name));
}

QString RecordStore::text(const QString &name) const
{
    return field(name).toString();
}

double RecordStore::number(const QString &name) const
{
    return field(name).toDouble();
}

bool RecordStore::setField(int i, const QVariant &value)
{
    if (!d->adding && d->pos != Impl::Pos::Row) {
        d->error = QStringLiteral("er is geen record gekozen om veld %1 in te vullen (het bestand is gesloten of het record bestaat niet meer)").arg(i);
        return false;
    }
    if (i < 0 || i > d->n()) {
        d->error = QStringLiteral("veld %1 bestaat niet in %2").arg(i).arg(d->base);
        d->refused = d->error;
        return false;
    }
    QVariant nieuw = fieldvalues::normalize(d->specs[i], value);
    // A stored record given the value it holds is not changed: its update
    // writes nothing for it, so that a window that changed nothing leaves
    // the store, its date and the backup question alone.
    if (!d->adding && !d->dirty[i]) {
        const QVariant *nu = d->value(i);
        if (nu && nu->isNull() == nieuw.isNull() && nu->typeId() == nieuw.typeId() && *nu == nieuw)
            return true;
    }
    d->vals[i] = std::move(nieuw);
    d->loaded[i] = 1;
    d->dirty[i] = 1;
    d->anyDirty = true;
    return true;
}

bool RecordStore::setField(const QString &name, const QVariant &value)
{
    const int i = d->number(name);
    if (i < 0 && (d->adding || d->pos == Impl::Pos::Row)) {
        d->error = QStringLiteral("veld \"%1\" bestaat niet in %2").arg(name, d->base);
        d->refused = d->error;
        qWarning("RecordStore: %s", qPrintable(d->error));
        return false;
    }
    return setField(i, value);
}

void RecordStore::setIndex(const QString &fieldName)
{
    if (fieldName.trimmed() == QLatin1String("0")) {
        setIndex(0);
        return;
    }
    const int i = d->number(fieldName.trimmed());
    if (i < 0) {
        d->error = QStringLiteral("no field \"%1\"").arg(fieldName);
        return;
    }
    setIndex(i);
}

void RecordStore::setIndex(int field)
{
    if (!d->isOpen() || field < 0 || field > d->n() || field == d->idx)
        return;
    d->settle();
    d->stopWalk();
    d->idx = field;
    if (d->pos == Impl::Pos::Row) {
        if (const QVariant *v = d->value(field))
            d->curKey = *v;
    } else if (d->pos == Impl::Pos::Gone) {
        d->pos = Impl::Pos::Bof;
    }
}

QString RecordStore::index() const
{
    return fieldName(d->idx);
}

int RecordStore::seek(const QString &key)
{
    if (!d->isOpen())
        return 1;
    d->settle();
    d->curKey = fieldvalues::normalize(d->specs[d->idx], key);
    if (d->specs[d->idx].kind != Kind::Text)
        d->curKey = fieldvalues::normalizeBound(d->specs[d->idx], key);
    const QVariant wanted = d->curKey;
    d->curId = 0;
    d->stopWalk();
    d->syncForRead();
    const Impl::WalkQuery *wq = d->query(Impl::FwdFrom);
    if (!wq)
        return 1;
    if (d->specs[d->idx].kind == Kind::Text && wanted.typeId() == QMetaType::QString) {
        // Bound in place: the walk is stopped before the next seek rewrites it.
        fieldvalues::bindText(wq->st, 1, *static_cast<const QString *>(wanted.constData()), d->seekText);
    } else {
        fieldvalues::bind(wq->st, 1, d->specs[d->idx], wanted);
    }
    d->walk = wq->st;
    d->walkAt = &wq->at;
    d->walkKind = Impl::Walk::Forward;
    d->step();
    d->captureKey();
    return d->pos == Impl::Pos::Row && sameKey(d->specs[d->idx], d->curKey, wanted) ? 0 : 1;
}

void RecordStore::moveFirst()
{
    if (d->isOpen())
        d->moveFirst();
}

void RecordStore::moveLast()
{
    if (d->isOpen())
        d->moveLast();
}

void RecordStore::moveNext()
{
    if (!d->isOpen())
        return;
    d->settle();
    switch (d->pos) {
    case Impl::Pos::Bof:
        d->moveFirst();
        break;
    case Impl::Pos::Eof:
        break;
    case Impl::Pos::Row:
        if (d->walk && d->walkKind == Impl::Walk::Forward)
            d->step();
        else
            d->startWalk(Impl::FwdAfter, Impl::Walk::Forward);
        break;
    case Impl::Pos::Gone:
        d->startWalk(Impl::FwdAfter, Impl::Walk::Forward);
        break;
    }
}

void RecordStore::movePrevious()
{
    if (!d->isOpen())
        return;
    d->settle();
    switch (d->pos) {
    case Impl::Pos::Bof:
        break;
    case Impl::Pos::Eof:
        d->moveLast();
        break;
    case Impl::Pos::Row:
        if (d->walk && d->walkKind == Impl::Walk::Backward)
            d->step();
        else
            d->startWalk(Impl::BwdBefore, Impl::Walk::Backward);
        break;
    case Impl::Pos::Gone:
        d->startWalk(Impl::BwdBefore, Impl::Walk::Backward);
        break;
    }
}

// Both are true in an empty store; the count is only asked for at the ends.
bool RecordStore::bof() const
{
    if (!d->isOpen() || d->pos == Impl::Pos::Bof)
        return true;
    return d->pos == Impl::Pos::Eof && !d->adding && recordCount() == 0;
}

bool RecordStore::eof() const
{
    if (!d->isOpen() || d->pos == Impl::Pos::Eof)
        return true;
    return d->pos == Impl::Pos::Bof && !d->adding && recordCount() == 0;
}

int RecordStore::recordCount() const
{
    if (!d->isOpen())
        return 0;
    d->syncForRead();
    if (d->count < 0 || d->db.hasPeers()) {   // a peer may have added or deleted
        if (sqlite3_stmt *st = d->db.prepare("SELECT count(*) FROM rec")) {
            if (sqlite3_step(st) == SQLITE_ROW)
                d->count = sqlite3_column_int64(st, 0);
            sqlite3_reset(st);
        }
    }
    return int(qMax<qint64>(0, d->count));
}

bool RecordStore::setFilter(const QString &expression)
{
    if (expression.trimmed().isEmpty()) {
        d->filterOn = false;
        return true;
    }
    static const QRegularExpression re(
        QStringLiteral("^\\s*field\\s*\\(\\s*\"([^\"]*)\"\\s*\\)\\s*>=\\s*\"([^\"]*)\"\\s+and\\s+"
                       "field\\s*\\(\\s*\"([^\"]*)\"\\s*\\)\\s*<=\\s*\"([^\"]*)\"\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(expression);
    const int f = m.hasMatch() ? d->number(m.captured(1)) : -1;
    if (f < 0 || d->number(m.captured(3)) != f) {
        d->error = QStringLiteral("cannot read the filter %1").arg(expression);
        return false;
    }
    return setRange(m.captured(1), m.captured(2), m.captured(4));
}

bool RecordStore::setRange(const QString &field, const QString &low, const QString &high)
{
    const int f = d->number(field);
    if (f < 0) {
        d->error = QStringLiteral("no field %1 to filter on").arg(field);
        return false;
    }
    d->settle();
    d->stopWalk();
    d->filterOn = true;
    d->filterField = f;
    d->filterLow = fieldvalues::normalizeBound(d->specs[f], low);
    d->filterHigh = fieldvalues::normalizeBound(d->specs[f], high);
    return true;
}

void RecordStore::findFirst()
{
    if (!d->isOpen())
        return;
    if (!d->filterOn) {
        d->moveFirst();
        return;
    }
    d->settle();
    d->startWalk(Impl::FindAll, Impl::Walk::Find);
}

void RecordStore::findNext()
{
    if (!d->isOpen())
        return;
    if (!d->filterOn) {
        moveNext();
        return;
    }
    d->settle();
    switch (d->pos) {
    case Impl::Pos::Bof:
        d->startWalk(Impl::FindAll, Impl::Walk::Find);
        break;
    case Impl::Pos::Eof:
        break;
    case Impl::Pos::Row:
        if (d->walk && d->walkKind == Impl::Walk::Find)
            d->step();
        else
            d->startWalk(Impl::FindAfter, Impl::Walk::Find);
        break;
    case Impl::Pos::Gone:
        d->startWalk(Impl::FindAfter, Impl::Walk::Find);
        break;
    }
}

void RecordStore::addNew()
{
    if (!d->isOpen())
        return;
    d->settle();
    d->stopWalk();
    std::copy(d->empties.cbegin(), d->empties.cend(), d->vals.begin());
    std::fill(d->loaded.begin(), d->loaded.end(), 1);
    std::fill(d->dirty.begin(), d->dirty.end(), 1);
    d->anyDirty = true;
    d->adding = true;
    if (d->nextKey > kMaxKey) {
        // No fresh key is left: the new record can never be written.
        d->refused = QStringLiteral("the store %1 has used every key").arg(d->base);
        return;
    }
    // Ten digits, leading zeros: keys order as their numbers.
    QString key(10, u'0');
    for (qint64 k = d->nextKey++, at = 9; k > 0; k /= 10, --at)
        key[at] = QChar(u'0' + int(k % 10));
    d->vals[0] = key;
    d->nextKeyDirty = true;
}

void RecordStore::edit()
{
    // Fields of the current record can be set at any time; update() writes them.
}

void RecordStore::cancelUpdate()
{
    if (d->adding) {
        // The fresh key stays used: keys are never handed out twice.
        d->adding = false;
    }
    d->clearRow();   // the current record is read afresh from the store
}

bool RecordStore::update()
{
    if (!d->isOpen()) {
        d->error = QStringLiteral("het bestand %1 is niet geopend").arg(d->base);
        return false;
    }
    if (!d->refused.isEmpty()) {
        d->error = d->refused;
        return false;
    }
    if (d->adding)
        return d->insert();
    if (d->pos != Impl::Pos::Row)
        return false;
    return !d->anyDirty || d->saveChanges();
}

bool RecordStore::deleteRecord()
{
    if (!d->isOpen())
        return false;
    if (d->adding) {   // a record not yet written is simply dropped
        d->adding = false;
        d->clearRow();
        return true;
    }
    if (d->pos != Impl::Pos::Row)
        return false;
    sqlite3_stmt *st = d->db.prepare("DELETE FROM rec WHERE id=?1");
    if (!st)
        return false;
    sqlite3_bind_int64(st, 1, d->curId);
    d->clearRow();
    if (!d->write(st))
        return false;
    if (d->count > 0)
        --d->count;
    // The deleted record's (key, id) stays the cursor, so the next step
    // continues after it.
    d->pos = Impl::Pos::Gone;
    return true;
}

QVariant RecordStore::Row::value(int k) const
{
    const int i = m_fields[k];
    if (i < 0)
        return {};
    const FieldSpec &spec = m_store.d->specs[i];
    return fieldvalues::present(spec, fieldvalues::column(m_st, k, spec));
}

QString RecordStore::Row::text(int k) const
{
    const int i = m_fields[k];
    if (i >= 0 && m_store.d->specs[i].kind == Kind::Text)
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_st, k)),
                                 sqlite3_column_bytes(m_st, k));
    return value(k).toString();
}

int RecordStore::Row::integer(int k) const
{
    const int i = m_fields[k];
    if (i >= 0 && (m_store.d->specs[i].kind == Kind::Int16 || m_store.d->specs[i].kind == Kind::Int32))
        return sqlite3_column_int(m_st, k);
    return value(k).toInt();
}

double RecordStore::Row::number(int k) const
{
    const int i = m_fields[k];
    if (i >= 0 && m_store.d->specs[i].kind == Kind::Double)
        return sqlite3_column_double(m_st, k);
    return value(k).toDouble();
}

QDateTime RecordStore::Row::dateTime(int k) const
{
    const int i = m_fields[k];
    if (i >= 0 && m_store.d->specs[i].kind == Kind::Date)
        return fieldvalues::fromDayNumber(sqlite3_column_double(m_st, k));
    return value(k).toDateTime();
}

bool RecordStore::readAll(const QString &index, const QStringList &fields, const std::function<void(const Row &)> &row)
{
    if (!d->isOpen())
        return false;
    const int ix = index.trimmed() == QLatin1String("0") ? 0 : d->number(index.trimmed());
    if (ix < 0) {
        d->error = QStringLiteral("no field \"%1\"").arg(index);
        return false;
    }
    // Pending values are written first, as any move would; the walk that
    // holds the current record is stopped and resumes from it on the next move.
    d->settle();
    d->stopWalk();
    d->syncForRead();
    std::vector<int> numbers;
    QByteArray sql = "SELECT ";
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const int i = d->number(fields.at(k));
        numbers.push_back(i);
        sql += (k ? "," : "") + (i < 0 ? QByteArray("NULL") : col(i));
    }
    if (fields.isEmpty())
        sql += "id";
    sql += " FROM rec ORDER BY " + col(ix) + ",id";
    sqlite3_stmt *st = d->db.prepare(sql);
    if (!st) {
        d->error = d->db.error();
        return false;
    }
    const Row r(*this, st, numbers.data());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(r);
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        d->error = d->db.sqliteError();
    sqlite3_reset(st);
    return ok;
}

bool RecordStore::deleteAll()
{
    if (!d->isOpen())
        return false;
    d->adding = false;
    d->resetCursor();
    sqlite3_stmt *st = d->db.prepare("DELETE FROM rec");
    if (!d->write(st))
        return false;
    d->count = 0;
    return true;
}

void RecordStore::setWholeBatch(bool whole)
{
    d->db.setWholeBatch(whole);
}

void RecordStore::beginBulk()
{
    if (!d->isOpen() || !StoreBatch::active() || !d->setAside.empty() || !d->settle() || recordCount() != 0)
        return;
    // Dropping an index needs no statement of this connection running.
    d->stopWalk();
    if (!d->db.beginWrite())
        return;
    for (int i = 1; i <= d->n(); ++i) {
        // An index that cannot be dropped simply stays.
        if (d->specs[i].indexed && i != d->idx && d->db.exec("DROP INDEX ix" + QByteArray::number(i)))
            d->setAside.push_back(i);
    }
}

bool RecordStore::endBulk()
{
    return d->buildSetAside();
}

} // namespace qor
