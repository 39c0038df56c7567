#pragma once
#include <functional>
#include <memory>

#include "core/base/media_backend.h"

// Stands in for the real backend until a command needs a device: the first open, the first
// recording or a warm-up creates it through the factory. Until then nothing of the media
// framework is loaded, and stop, close and progress answer as a backend with nothing open.
class LazyMediaBackend final : public MediaBackend {
public:
    using Factory = std::function<std::unique_ptr<MediaBackend>()>;
    explicit LazyMediaBackend(Factory factory);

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
    // The real backend, created on the first call; null only when the factory gave none.
    MediaBackend* real();

    Factory m_factory;
    std::unique_ptr<MediaBackend> m_real;
};
