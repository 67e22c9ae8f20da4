#pragma once
// The seam that makes the program's writers fail on request, so that tests can
// show what every caller does with a failed save, commit or print. Three
// kinds of writer: the files the program saves (the safe-save routine and the
// grid files), the record stores and keyed files (their SQLite writes), and
// the printer (a document sent with endDoc(), to paper or PDF). A writer of a
// kind that was told to fail behaves as a full or broken device: it writes the
// bytes it still may, then fails, with the error text such a device gives.
// Nothing fails unless a test asks; file permissions are no way to make a
// write fail (a test running as root may write anywhere).

#include <QIODevice>
#include <QString>

namespace qor::faults {

enum class Writer { File, Store, Printer };

// From now on, writes of `kind` fail once `bytes` more bytes were written
// (0: the next write fails). For the printer the byte count is not used: the
// next document fails. The failure stays until clear().
void failAfter(Writer kind, qint64 bytes = 0);
// Every writer works again.
void clear();
// The test guard: fails `kind` after `bytes` while it lives.
class FailingWrites {
public:
    explicit FailingWrites(Writer kind, qint64 bytes = 0) { failAfter(kind, bytes); }
    ~FailingWrites() { clear(); }
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;
};

// For the writers themselves: takes `bytes` from the budget of `kind`. Returns
// how many of them may still be written (all of them when `kind` is not
// failing); fewer means the write fails after that many.
qint64 allowed(Writer kind, qint64 bytes);
// The error text of a refused write.
QString deviceFullText();

// Makes the record stores opened from now on write through the seam (SQLite
// opens its files through a layer that asks allowed(Writer::Store, ...)).
// Tests call it once at start-up; the program itself never does.
void routeStoresThroughSeam();

// A device that writes through to `inner` while allowed(Writer::File, ...)
// lets it, then fails; a failed write to a QSaveFile cancels it, so that its
// commit() fails and the old file stays. The safe-save routine and the
// result lists write through it. Open it (write only) with its file.
class FileWriter : public QIODevice {
public:
    explicit FileWriter(QIODevice &inner);
    bool isSequential() const override { return true; }
    // A write failed since it was opened.
    bool failed() const { return m_failed; }
    bool open(OpenMode mode) override;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    QIODevice &m_inner;
    bool m_failed = false;
};

} // namespace qor::faults
