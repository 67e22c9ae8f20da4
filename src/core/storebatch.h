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

namespace qor {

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

} // namespace qor
