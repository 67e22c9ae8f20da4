#pragma once
// Bulk work on the stores (imports, a results run, renumbering) opens a batch:
// the writes made while it lives are gathered into one commit per connection,
// made by commit() of the outermost batch. A batch that ends without commit()
// (an early return, an error) is rolled back: its writes since the last
// intermediate commit are dropped, and an enclosing batch then fails too.
// Outside a batch every write of a record store or keyed file is durable
// before it returns.
//
// Usual pattern:
//   StoreBatch batch;
//   ... writes, each checked ...
//   if (!batch.commit()) -> message naming the work and batch.error()

#include <QString>

#include <memory>

namespace qor {

namespace sqlite {
struct BatchScope;
}

class StoreBatch {
public:
    StoreBatch();
    ~StoreBatch();
    StoreBatch(const StoreBatch &) = delete;
    StoreBatch &operator=(const StoreBatch &) = delete;

    // Ends the batch. The outermost batch commits every connection's gathered
    // writes; false when that commit or an intermediate one failed (those
    // writes are rolled back), or when an inner batch was dropped (error()
    // says why).
    // An inner batch reports a failure known so far. Once only.
    [[nodiscard]] bool commit();
    QString error() const { return m_error; }

    // True while any batch is open.
    static bool active();

private:
    bool m_ended = false;
    QString m_error;
};

// Work on a thread of its own, on stores it opens itself (one of several
// championships counted side by side), keeps its batches apart: while a
// StoreBatchScope lives, the batches opened on its thread gather and commit
// only the connections opened on that thread meanwhile, and fail or roll back
// without touching any other thread's. A thread without one shares the
// process's batches: the helpers of a results run or of a race file's reading
// write inside their caller's batch. One file is worked on by one scope at a
// time.
class StoreBatchScope {
public:
    StoreBatchScope();
    ~StoreBatchScope();
    StoreBatchScope(const StoreBatchScope &) = delete;
    StoreBatchScope &operator=(const StoreBatchScope &) = delete;

private:
    std::unique_ptr<sqlite::BatchScope> m_scope;
    sqlite::BatchScope *m_outer;
};

} // namespace qor
