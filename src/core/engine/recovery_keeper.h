#pragma once
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "core/base/change_signal.h"
#include "core/store/checked_save_file.h"

struct Kuroba;

// The wait from a change at `nowMs` (wall-clock milliseconds) to building the recovery file:
// about a second, moved to just after the next tick when it would fall close before one, so
// that building a large file never makes a tick late.
int RecoveryWriteDelayMs(int64_t nowMs);

// Keeps the recovery file up to date: a change marks the state dirty, and one write follows
// within about a second, however many changes came meanwhile. The file's bytes are built on the
// calling thread (the state is not shared); writing and syncing them runs on a thread of its
// own, so a slow disk never holds the clock up. A state equal to the last one written is not
// written again. A failed write is told once, the clock goes on, and the next change retries.
class RecoveryKeeper final {
public:
    using WallClock = std::function<int64_t()>;  // milliseconds since the epoch
    explicit RecoveryKeeper(Kuroba& k, WallClock wallMs = {});
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Follows the state's changes from now on; the state as it stands is written once. Once
    // started, later calls do nothing.
    void start();
    // Something changed: a write follows within the delay, taking in later changes.
    void noteChange();
    // Writes the state at once when it differs from the file, and waits for the disk (before
    // the machine sleeps). False when the write failed.
    bool writeNow();
    // Nothing more is written; a write under way is finished first (shut-down).
    void stop();

    bool isChangePending() const { return m_dirty || m_timer.isActive() || m_writer.joinable(); }
    int filesWritten() const { return m_filesWritten; }

private:
    struct Outcome {
        bool ok = false;
        FileFailure failure;
    };
    void writeDue();
    // Builds the bytes and hands them to the writer; false when nothing needed writing.
    bool beginWrite();
    // Waits for the writer, if one runs, and takes in its outcome.
    void collectWriter();
    void tellFailure(const FileFailure& failure);

    Kuroba& m_k;
    WallClock m_wallMs;
    QObject m_context;  // receives the writer's "done" on the clock's thread
    QTimer m_timer;
    std::thread m_writer;
    Outcome m_outcome;  // set by the writer, read after it has been joined
    std::size_t m_writingHash = 0;
    std::optional<std::size_t> m_writtenHash;
    bool m_started = false;
    bool m_stopped = false;
    bool m_dirty = false;
    bool m_failureTold = false;
    int m_filesWritten = 0;
    ChangeSignal::Connection m_stateConnection = 0;
    ChangeSignal::Connection m_boardConnection = 0;
};
