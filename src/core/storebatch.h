#pragma once
// Bulk work on the stores (imports, a results run, renumbering) opens a batch:
// the writes made while it lives are gathered into one commit per connection,
// made when the last open batch ends. Outside a batch every write of a record
// store or keyed file is durable before it returns.

namespace qor {

class StoreBatch {
public:
    StoreBatch();
    ~StoreBatch();
    StoreBatch(const StoreBatch &) = delete;
    StoreBatch &operator=(const StoreBatch &) = delete;
    // True while any batch is open.
    static bool active();
};

} // namespace qor
