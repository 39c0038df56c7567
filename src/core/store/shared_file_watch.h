#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// What one look at the shared alarm file found.
struct SharedFileLook {
    QString path;
    bool wantedBytes = false;  // the look was asked to read the file too
    bool isFile = false;       // it exists and is a regular file
    QDateTime modified;        // invalid when unknown
    int64_t size = -1;
    bool readable = false;  // with wantedBytes: the file was read whole into `bytes`
    QByteArray bytes;
};

// Looks at `path` (and reads it whole when `readBytes`). It may block for as long as the file
// system does: a network share that has gone away can hold it for ever.
using SharedFileLooker = std::function<SharedFileLook(const QString& path, bool readBytes)>;
SharedFileLook LookAtSharedFile(const QString& path, bool readBytes);

// Runs looks at the shared file on a thread of their own, one at a time, so that the clock's
// tick never hangs on the file system: the tick asks, collects the answer within a short time
// or at a later tick, and does not ask again while a look is still under way.
class SharedFileWatch final {
public:
    explicit SharedFileWatch(SharedFileLooker looker = LookAtSharedFile);
    ~SharedFileWatch();
    SharedFileWatch(const SharedFileWatch&) = delete;
    SharedFileWatch& operator=(const SharedFileWatch&) = delete;

    // True while a look has not answered yet.
    bool busy() const;
    // Starts a look unless one is under way; false when one is.
    bool ask(const QString& path, bool readBytes);
    // The answer of the last look, once it is there; waits for it at most `limit`.
    std::optional<SharedFileLook> collect(std::chrono::milliseconds limit);

private:
    struct State;
    SharedFileLooker m_looker;
    // Shared with the looking thread, which may outlive the watch when the file system holds it.
    std::shared_ptr<State> m_state;
};
