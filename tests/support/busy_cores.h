#pragma once
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Keeps every core of the machine busy while it lives: one spinning thread per core, as a build
// running on all of them would. The threads do nothing but spin, so they hold no lock the
// program under test could wait for.
class BusyCores final {
public:
    BusyCores() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores() {
        m_stop = true;
        for (std::thread& t : m_threads) t.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    size_t threads() const { return m_threads.size(); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
