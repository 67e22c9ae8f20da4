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

} // namespace qor
