/*
 * Forwards commands to a backend made on demand and drops it once it has been idle with nothing
 * open. Commands that need a device go through real(), which creates the backend and restarts the
 * release timer; seek, stop, close and progress use only one that exists already. m_open, set by a
 * successful open and cleared by close, keeps the timer from releasing a backend in use.
 */
#include "platform/lazy_media_backend.h"

#include <utility>

#include "platform/memory_return.h"

LazyMediaBackend::LazyMediaBackend(Factory factory, int releaseAfterIdleMs)
    : m_factory(std::move(factory)) {
    m_release.setSingleShot(true);
    m_release.setInterval(releaseAfterIdleMs);
    m_release.callOnTimeout([this] { releaseIfIdle(); });
}

MediaBackend* LazyMediaBackend::real() {
    if (!m_real && m_factory && !m_factoryFailed) {
        m_real = m_factory();
        m_factoryFailed = m_real == nullptr;
    }
    // With a delay of 0 the timer never starts, and the backend stays as long as this object.
    if (m_real && m_release.interval() > 0) m_release.start();
    return m_real.get();
}

void LazyMediaBackend::releaseIfIdle() {
    // An open medium or recording is let go only after its close and the delay again.
    if (!m_real || m_open) return;
    // The backend goes first, so that its memory is already free when the allocator is trimmed.
    m_real.reset();
    ReturnFreedMemory();
}

MediaFault LazyMediaBackend::openPlayback(const QString& path) {
    MediaBackend* backend = real();
    if (!backend) return MediaFault::NoDevice;
    const MediaFault fault = backend->openPlayback(path);
    // A failed open leaves the flag as it was: a medium opened earlier and not closed still holds
    // off the release.
    m_open = m_open || fault == MediaFault::None;
    return fault;
}

MediaFault LazyMediaBackend::play() {
    MediaBackend* backend = real();
    return backend ? backend->play() : MediaFault::NoDevice;
}

void LazyMediaBackend::seek(int64_t positionMs) {
    if (m_real) m_real->seek(positionMs);
}

MediaFault LazyMediaBackend::openRecording(const QString& path) {
    MediaBackend* backend = real();
    if (!backend) return MediaFault::NoDevice;
    const MediaFault fault = backend->openRecording(path);
    m_open = m_open || fault == MediaFault::None;
    return fault;
}

MediaFault LazyMediaBackend::record() {
    MediaBackend* backend = real();
    return backend ? backend->record() : MediaFault::NoDevice;
}

void LazyMediaBackend::stop() {
    if (m_real) m_real->stop();
}

MediaFault LazyMediaBackend::save(const QString& path) {
    MediaBackend* backend = real();
    return backend ? backend->save(path) : MediaFault::NoDevice;
}

void LazyMediaBackend::close() {
    if (!m_real) return;
    m_real->close();
    m_open = false;
    // The delay counts from the close.
    if (m_release.interval() > 0) m_release.start();
}

MediaProgress LazyMediaBackend::progress() const {
    return m_real ? m_real->progress() : MediaProgress{};
}

void LazyMediaBackend::warmUp() {
    if (MediaBackend* backend = real()) backend->warmUp();
}

void LazyMediaBackend::warmUpAudioOutput() {
    if (MediaBackend* backend = real()) backend->warmUpAudioOutput();
}

void LazyMediaBackend::warmUpMidi() {
    if (MediaBackend* backend = real()) backend->warmUpMidi();
}
