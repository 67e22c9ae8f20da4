#include "platform/sidebyside.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <vector>

class TestSideBySide : public QObject {
    Q_OBJECT
private slots:
    // Every index is done exactly once, in chunks of the size asked for (the
    // last one shorter), whatever threads take them.
    void chunksCoverTheRangeOnce_data()
    {
        QTest::addColumn<qlonglong>("n");
        QTest::addColumn<qlonglong>("chunk");
        QTest::newRow("nothing") << 0LL << 16LL;
        QTest::newRow("one short chunk") << 5LL << 16LL;
        QTest::newRow("exact chunks") << 4096LL << 256LL;
        QTest::newRow("a shorter last chunk") << 10007LL << 100LL;
        QTest::newRow("chunk of one") << 300LL << 1LL;
        QTest::newRow("chunk below one is one") << 50LL << 0LL;
    }
    void chunksCoverTheRangeOnce()
    {
        QFETCH(qlonglong, n);
        QFETCH(qlonglong, chunk);
        std::vector<std::atomic<int>> gedaan(static_cast<size_t>(n));
        std::mutex m;
        std::vector<std::pair<qlonglong, qlonglong>> chunks;
        qor::sideBySideChunks(n, chunk, [&](long long begin, long long end) {
            for (long long i = begin; i < end; ++i)
                ++gedaan[size_t(i)];
            const std::lock_guard<std::mutex> l(m);
            chunks.emplace_back(begin, end);
        });
        for (long long i = 0; i < n; ++i)
            QCOMPARE(gedaan[size_t(i)].load(), 1);
        const qlonglong stap = std::max(1LL, chunk);
        QCOMPARE(qlonglong(chunks.size()), (n + stap - 1) / stap);
        for (const auto &[begin, end] : chunks) {
            QCOMPARE(begin % stap, 0);
            QCOMPARE(end, std::min(n, begin + stap));
        }
    }

    // With every thread of the pool busy, the calling thread does all the
    // work and returns at once; the helpers that start later find nothing
    // to do and leave the work alone (it is gone by then).
    void aBusyPoolLeavesTheWorkToTheCaller()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore bezig, los;
        const int threads = pool->maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool->start([&] {
                bezig.release();
                los.acquire();
            });
        QVERIFY(bezig.tryAcquire(threads, 10000));

        std::atomic<int> aanroepen{0};
        bool opDezeThread = true;
        const Qt::HANDLE hier = QThread::currentThreadId();
        {
            std::function<void(long long, long long)> werk = [&](long long, long long) {
                ++aanroepen;
                if (QThread::currentThreadId() != hier)
                    opDezeThread = false;
            };
            qor::sideBySideChunks(1000, 10, werk);
        }
        QCOMPARE(aanroepen.load(), 100);
        QVERIFY(opDezeThread);

        los.release(threads);
        pool->waitForDone();
        QCOMPARE(aanroepen.load(), 100);
    }
};

QTEST_GUILESS_MAIN(TestSideBySide)
#include "tst_sidebyside.moc"
