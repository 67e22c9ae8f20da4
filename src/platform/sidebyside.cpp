#include "platform/sidebyside.h"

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

} // namespace qor
