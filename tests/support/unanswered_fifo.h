#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A FIFO that nobody writes to: opening it for reading blocks until a writer comes. After
// `limit` the guard plays that writer, so that code which wrongly opens it fails its test
// (hadToRelease) instead of hanging the test program.
class UnansweredFifo final {
public:
    explicit UnansweredFifo(const QString& path,
                            std::chrono::milliseconds limit = std::chrono::seconds(15))
        : m_path(path), m_limit(limit) {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (m_made) m_watch = std::thread([this] { watch(); });
    }
    ~UnansweredFifo() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_watch.joinable()) m_watch.join();
    }
    UnansweredFifo(const UnansweredFifo&) = delete;
    UnansweredFifo& operator=(const UnansweredFifo&) = delete;

    bool made() const { return m_made; }
    const QString& path() const { return m_path; }
    // True when a reader was blocked on the FIFO and had to be let go.
    bool hadToRelease() const { return m_released; }

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, m_limit, [this] { return m_done; })) return;
        while (!m_done) {
            // Succeeds only while some reader has the FIFO open (or is blocked opening it).
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
        }
    }

    QString m_path;
    std::chrono::milliseconds m_limit;
    bool m_made = false;
    std::atomic<bool> m_released{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watch;
};
