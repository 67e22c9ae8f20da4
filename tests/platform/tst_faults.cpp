#include "platform/faults.h"

#include <QTest>

#include <thread>
#include <vector>

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qor::faults::clear(); }

    // Stores are written from several threads at once (the results run's
    // work files, the race file reader's loft rings): a failing disk must
    // let through exactly the bytes it was given, however the writes of
    // the threads interleave, and refuse everything after them.
    void budgetSharedByThreads()
    {
        using qor::faults::Writer;
        constexpr qint64 budget = 300000;
        qor::faults::failAfter(Writer::Store, budget);
        std::vector<qint64> through(4, 0);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < through.size(); ++t)
            threads.emplace_back([&through, t] {
                for (int i = 0; i < 200000; ++i)
                    through[t] += qor::faults::allowed(Writer::Store, 1);
            });
        for (std::thread &t : threads)
            t.join();
        qint64 total = 0;
        for (const qint64 n : through)
            total += n;
        QCOMPARE(total, budget);
        QCOMPARE(qor::faults::allowed(Writer::Store, 10), qint64(0));
        // Other kinds are not touched.
        QCOMPARE(qor::faults::allowed(Writer::File, 10), qint64(10));
        qor::faults::clear();
        QCOMPARE(qor::faults::allowed(Writer::Store, 10), qint64(10));
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
