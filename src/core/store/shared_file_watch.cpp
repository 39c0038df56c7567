/*
 * Looks at a file on a detached thread and hands the result over through a shared State. `ask`
 * marks the state busy and starts the thread, which stores its answer and clears the mark;
 * `collect` takes that answer out once. The mutex guards both fields, and the thread's own pointer
 * keeps them alive after the watch is gone.
 */
#include "core/store/shared_file_watch.h"

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/base/regular_file.h"

SharedFileLook LookAtSharedFile(const QString& path, bool readBytes) {
    SharedFileLook look;
    look.path = path;
    look.wantedBytes = readBytes;
    const QFileInfo info(path);
    look.isFile = info.isFile();
    if (!look.isFile) return look;
    look.modified = info.lastModified();
    look.size = info.size();
    if (!readBytes) return look;
    QFile file;
    // The time and size stay filled in with `readable` false, which tells an unreadable file from
    // a missing one.
    if (!OpenRegularFile(file, path)) return look;
    look.bytes = file.readAll();
    look.readable = file.error() == QFileDevice::NoError;
    if (!look.readable) look.bytes.clear();
    return look;
}

struct SharedFileWatch::State {
    std::mutex mutex;
    std::condition_variable answered;
    bool busy = false;
    std::optional<SharedFileLook> answer;
};

SharedFileWatch::SharedFileWatch(SharedFileLooker looker)
    : m_looker(std::move(looker)), m_state(std::make_shared<State>()) {}

SharedFileWatch::~SharedFileWatch() = default;

bool SharedFileWatch::busy() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->busy;
}

bool SharedFileWatch::ask(const QString& path, bool readBytes) {
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->busy) return false;
        m_state->busy = true;
        // An answer nobody collected is dropped, so `collect` cannot return it for the new
        // question.
        m_state->answer.reset();
    }
    // Detached: a look the file system never answers must not hold up the program's end.
    std::thread([state = m_state, looker = m_looker, path, readBytes] {
        // Runs without the lock, so `busy` and a timed `collect` still return while the file
        // system blocks.
        SharedFileLook look = looker(path, readBytes);
        const std::lock_guard lock(state->mutex);
        state->answer = std::move(look);
        state->busy = false;
        state->answered.notify_all();
    }).detach();
    return true;
}

std::optional<SharedFileLook> SharedFileWatch::collect(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_state->mutex);
    // Returns at once when no look is under way, and a limit of 0 merely polls.
    m_state->answered.wait_for(lock, limit, [this] { return !m_state->busy; });
    std::optional<SharedFileLook> answer = std::move(m_state->answer);
    // A moved-from optional still counts as filled; without the reset the next `collect` would
    // return a hollow answer.
    m_state->answer.reset();
    return answer;
}
