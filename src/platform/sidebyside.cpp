#include "platform/sidebyside.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qor {

void sideBySide(int n, const std::function<void(int)> &piece)
{
    std::vector<std::thread> threads;
    std::vector<int> here{0};
    for (int i = 1; i < n; ++i) {
        try {
            threads.emplace_back(piece, i);
        } catch (const std::system_error &) {
            here.push_back(i);
        }
    }
    if (n > 0)
        for (const int i : here)
            piece(i);
    for (std::thread &t : threads)
        t.join();
}

void sideBySideParts(long long n, int parts, const std::function<void(long long, long long, int)> &portion)
{
    sideBySide(parts, [&](int part) { portion(n * part / parts, n * (part + 1) / parts, part); });
}

namespace {

// What the calling thread and its helpers share. A helper that starts after
// the caller has finished finds it closed and leaves without touching the
// work, which may be gone by then; the caller waits only for helpers that
// came in before it closed.
struct Chunks {
    long long n = 0, chunk = 1;
    const std::function<void(long long, long long)> *work = nullptr;
    std::atomic<long long> next{0};
    std::mutex m;
    std::condition_variable cv;
    int active = 0;
    bool closed = false;

    void drain()
    {
        for (long long begin = next.fetch_add(chunk); begin < n; begin = next.fetch_add(chunk))
            (*work)(begin, std::min(n, begin + chunk));
    }
};

} // namespace

void sideBySideChunks(long long n, long long chunk, const std::function<void(long long, long long)> &work)
{
    if (n <= 0)
        return;
    auto state = std::make_shared<Chunks>();
    state->n = n;
    state->chunk = std::max(1LL, chunk);
    state->work = &work;
    QThreadPool *pool = QThreadPool::globalInstance();
    const long long chunks = (n + state->chunk - 1) / state->chunk;
    const long long helpers = std::min<long long>(chunks - 1, std::max(0, pool->maxThreadCount() - 1));
    for (long long i = 0; i < helpers; ++i)
        pool->start([state] {
            {
                const std::lock_guard<std::mutex> l(state->m);
                if (state->closed)
                    return;
                ++state->active;
            }
            state->drain();
            const std::lock_guard<std::mutex> l(state->m);
            if (--state->active == 0)
                state->cv.notify_all();
        });
    // However the work ends here (an exception included), no helper is still
    // in it when this returns.
    struct Closing {
        Chunks &c;
        ~Closing()
        {
            std::unique_lock<std::mutex> l(c.m);
            c.closed = true;
            c.cv.wait(l, [this] { return c.active == 0; });
        }
    } closing{*state};
    state->drain();
}

} // namespace qor
