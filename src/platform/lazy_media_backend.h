#pragma once
#include <QTimer>
#include <functional>
#include <memory>

#include "core/base/media_backend.h"

// Stands in for the real backend until a command needs a device: the first open, the first
// recording or a warm-up creates it through the factory. Until then nothing of the media
// framework is loaded, and stop, close and progress answer as a backend with nothing open.
// Given a release delay, a backend with nothing open that nobody used for that long is let go
// (its players, outputs and synthesizer with them), and the next command makes a new one.
class LazyMediaBackend final : public MediaBackend {
public:
    using Factory = std::function<std::unique_ptr<MediaBackend>()>;
    explicit LazyMediaBackend(Factory factory, int releaseAfterIdleMs = 0);

    bool isLoaded() const { return m_real != nullptr; }

    MediaFault openPlayback(const QString& path) override;
    MediaFault play() override;
    void seek(int64_t positionMs) override;
    MediaFault openRecording(const QString& path) override;
    MediaFault record() override;
    void stop() override;
    MediaFault save(const QString& path) override;
    void close() override;
    MediaProgress progress() const override;
    void warmUp() override;
    void warmUpAudioOutput() override;
    void warmUpMidi() override;

private:
    // The real backend, created on the first call; null only when the factory gave none. Every
    // call through here counts as a use.
    MediaBackend* real();
    void releaseIfIdle();

    Factory m_factory;
    bool m_factoryFailed = false;  // one attempt: a factory that failed would fail again
    std::unique_ptr<MediaBackend> m_real;
    bool m_open = false;  // a medium or a recording is open in m_real
    QTimer m_release;
};
