#include "core/engine/recovery_keeper.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/base/regular_file.h"
#include "core/engine/tick_phase.h"
#include "core/store/recovery_file.h"
#include "core/store/settings_save.h"

Q_LOGGING_CATEGORY(lcRecovery, "pellory.recovery")

namespace {

// About a second after a change; a large table takes tens of milliseconds to build.
constexpr int kWriteDelayMs = 1000;
// Building may not start closer than this before a tick ...
constexpr int kClearBeforeTickMs = 250;
// ... and then starts this long after the tick instead.
constexpr int kAfterTickMs = 100;

}  // namespace

int RecoveryWriteDelayMs(int64_t nowMs) {
    const int64_t at = nowMs + kWriteDelayMs;
    // Where that falls after the last tick (ticks come kTickLagMs after the even seconds).
    int64_t sinceTick = (at - kTickLagMs) % kTickGridMs;
    if (sinceTick < 0) sinceTick += kTickGridMs;
    int64_t later = 0;
    if (sinceTick < kAfterTickMs)
        later = kAfterTickMs - sinceTick;  // the tick may still be running
    else if (sinceTick > kTickGridMs - kClearBeforeTickMs)
        later = kTickGridMs - sinceTick + kAfterTickMs;  // past the coming tick instead
    return static_cast<int>(kWriteDelayMs + later);
}

RecoveryKeeper::RecoveryKeeper(Kuroba& k, WallClock wallMs) : m_k(k), m_wallMs(std::move(wallMs)) {
    if (!m_wallMs) m_wallMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { writeDue(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    stop();
}

void RecoveryKeeper::start() {
    if (m_started) return;
    m_started = true;
    m_stateConnection = m_k.stateChanged.connect([this] { noteChange(); });
    m_boardConnection = m_k.board.changed.connect([this] { noteChange(); });
    noteChange();
}

void RecoveryKeeper::noteChange() {
    if (!m_started || m_stopped) return;
    m_dirty = true;
    // A write already due or under way takes this change in, or is followed by another.
    if (m_timer.isActive() || m_writer.joinable()) return;
    m_timer.start(RecoveryWriteDelayMs(m_wallMs()));
}

void RecoveryKeeper::writeDue() {
    if (m_stopped || m_writer.joinable()) return;
    beginWrite();
}

bool RecoveryKeeper::beginWrite() {
    m_dirty = false;
    const QByteArray bytes = SettingsFileBytesToSave(m_k);
    const std::size_t hash = qHash(bytes);
    if (m_writtenHash && *m_writtenHash == hash) return false;
    const QString path = RecoveryFilePath(m_k);
    // Something of the user's at the file's name (a folder, a FIFO, a device) is left alone.
    if (QFileInfo::exists(path) && !IsRegularFile(path)) {
        FileFailure failure;
        failure.path = path;
        failure.explanation = QStringLiteral("普通のファイルではないため、書き込みません。");
        tellFailure(failure);
        return false;
    }
    m_writingHash = hash;
    m_writer = std::thread([this, path, bytes] {
        Outcome outcome;
        outcome.ok = WriteWholeFile(path, bytes, &outcome.failure);
        m_outcome = outcome;
        QMetaObject::invokeMethod(
            &m_context, [this] { collectWriter(); }, Qt::QueuedConnection);
    });
    return true;
}

void RecoveryKeeper::collectWriter() {
    if (!m_writer.joinable()) return;
    m_writer.join();
    if (m_outcome.ok) {
        m_writtenHash = m_writingHash;
        m_failureTold = false;
        ++m_filesWritten;
    } else {
        // The file on disk is the one before; the next change tries again.
        m_writtenHash.reset();
        tellFailure(m_outcome.failure);
    }
    if (m_dirty && !m_stopped && !m_timer.isActive())
        m_timer.start(RecoveryWriteDelayMs(m_wallMs()));
}

bool RecoveryKeeper::writeNow() {
    if (m_stopped) return false;
    m_timer.stop();
    collectWriter();
    m_timer.stop();
    if (beginWrite()) collectWriter();
    m_timer.stop();
    return m_writtenHash.has_value();
}

void RecoveryKeeper::stop() {
    if (m_stopped) return;
    m_stopped = true;
    m_timer.stop();
    collectWriter();
    if (m_started) {
        m_k.stateChanged.disconnect(m_stateConnection);
        m_k.board.changed.disconnect(m_boardConnection);
    }
}

void RecoveryKeeper::tellFailure(const FileFailure& failure) {
    qCWarning(lcRecovery) << "recovery file not written:" << failure.path << failure.reasonText();
    if (m_failureTold) return;
    m_failureTold = true;
    m_k.prompter->tell(RecoveryWriteFailedText(failure), Prompter::Icon::Exclamation);
}
