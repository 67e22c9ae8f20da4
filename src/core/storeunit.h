#pragma once
// An operation that writes several record stores as one unit (a race file
// read into the members, loft rings, pool sheets, clocks and pigeons): after
// it every store has its writes or none has, also when the program is killed
// half-way or a disk fills while one store commits and another does not.
//
// SQLite commits each file on its own, and in the write-ahead log that the
// stores keep, several files cannot share one transaction. So the unit keeps
// a journal of its own: before the first write, the committed state of every
// store is copied beside it ("<data file>-eenheid.db") and marked
// ("<data file>-eenheid", naming the store and the unit's list), and the list
// of the unit's stores is written last ("-eenheid.lijst" beside the first
// store, ending with its own count). While that list exists the unit is
// under way: a failed commit puts every store back from its copy at once,
// and the next opening of any of its stores (after a kill) does so before it
// reads. Removing the list is the moment the unit is done; the copies and
// marks are removed after it.
//
// Marks and list name the stores relative to the unit's folder (the folder
// that holds all its stores, for an import the program folder), so that a
// folder renamed or reached by another path finds them again. What a kill
// left is checked as outside input before it is obeyed: a put-back replaces
// no store before every copy is there and passes SQLite's own check; a mark
// or list that cannot be read whole leaves every file as it is, and the
// user is told which file the next step needs.
//
// Usual pattern:
//   StoreUnit unit({&a, &b, &c});
//   if (!unit.begin()) -> message: nothing stored, unit.error()
//   StoreBatch batch;
//   ... writes ...
//   if (!unit.commit(batch)) -> message: unit.error() says what is stored
// A unit dropped after begin() without commit() puts the stores back.

#include "core/storebatch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

class RecordStore;

class StoreUnit {
public:
    explicit StoreUnit(const QList<RecordStore *> &stores);
    ~StoreUnit();
    StoreUnit(const StoreUnit &) = delete;
    StoreUnit &operator=(const StoreUnit &) = delete;

    // Copies and marks every store's committed state. Call before the
    // batch's first write. False (error() says why) when that could not be
    // done; nothing is changed then.
    [[nodiscard]] bool begin();
    // Commits `batch`. When that fails, every store is put back as it was at
    // begin(); false then, and error() says why and what is stored: nothing,
    // or (when putting back failed too) that the next opening puts it back.
    [[nodiscard]] bool commit(StoreBatch &batch);
    // Puts every store back as it was at begin() (the work failed before its
    // commit; drop the batch first). False when that failed (error() says
    // which; the next opening puts them back).
    [[nodiscard]] bool undo();
    // Whether the stores are as they were at begin() after a failed commit
    // (or a unit dropped): false only when putting them back failed.
    bool restored() const { return m_restored; }
    QString error() const { return m_error; }

    // Puts back the stores of a unit that a killed run left under way when
    // `dataFile` (a store's data file) is marked; called by the connection
    // layer when it opens a file no connection has open. A unit that was
    // done leaves only its copies, which are removed. Empty, or what was put
    // back or why nothing could be (for the start-up report).
    static QString recover(const QString &dataFile);
    // The start-up step, for each of `folders`: recover() for every marked
    // store, and the copies that no mark names removed (a kill before the
    // marks: no store had been written yet).
    static void startup(const QStringList &folders);
    // What recover() put back since the program started, and clears it.
    static QStringList takeRecovered();
    // The units recover() found under way but could not put back (a copy
    // missing or unsound, a mark or list damaged), each naming its file; and
    // clears them. Their stores were left as they were.
    static QStringList takeUnrecovered();

    // The files of the journal beside a data file (companions of the file).
    static QStringList journalFiles(const QString &dataFile);

    // For tests: called at "gekopieerd" (the copies are written, no mark
    // yet), "begonnen" (the list is written, nothing committed) and
    // "gecommit" (every store committed, the list not yet removed).
    static void setTestHook(std::function<void(const char *stap)> hook);

private:
    bool putBack();
    void removeJournal();
    QList<RecordStore *> m_stores;
    QStringList m_files;
    QString m_folder;
    QString m_list;
    QString m_error;
    bool m_begun = false;
    bool m_done = false;
    bool m_restored = true;
};

} // namespace qor
