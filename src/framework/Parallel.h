#pragma once
// Independent work on many items spread over a few threads: work(from, to) is called for
// consecutive ranges that together cover 0..n-1, each range on one thread. The caller
// waits until every range is done. Small counts run on the calling thread alone.

#include <algorithm>
#include <thread>
#include <vector>

template <class Work>
void ParallelFor(int n, Work work, int minPerThread = 64) {
    const int cores = int(std::thread::hardware_concurrency());
    const int threads = std::clamp(std::min(cores, n / std::max(1, minPerThread)), 1, 4);
    if (threads <= 1) {
        if (n > 0) work(0, n);
        return;
    }
    std::vector<std::thread> pool;
    const int step = (n + threads - 1) / threads;
    for (int t = 1; t < threads; ++t)
        if (t * step < n) pool.emplace_back(work, t * step, std::min(n, (t + 1) * step));
    work(0, std::min(n, step));
    for (std::thread& th : pool) th.join();
}
