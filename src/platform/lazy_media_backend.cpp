#include "platform/lazy_media_backend.h"

#include <utility>

LazyMediaBackend::LazyMediaBackend(Factory factory) : m_factory(std::move(factory)) {}

MediaBackend* LazyMediaBackend::real() {
    if (!m_real && m_factory) {
        m_real = m_factory();
        m_factory = nullptr;  // one attempt: a factory that failed would fail again
    }
    return m_real.get();
}

MediaFault LazyMediaBackend::openPlayback(const QString& path) {
    MediaBackend* backend = real();
    return backend ? backend->openPlayback(path) : MediaFault::NoDevice;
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
    return backend ? backend->openRecording(path) : MediaFault::NoDevice;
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
    if (m_real) m_real->close();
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
