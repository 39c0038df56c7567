#pragma once
#include <QBuffer>
#include <QByteArray>
#include <memory>

#include "engine/media_backend.h"
#include "engine/wave_file.h"

class QAudioOutput;
class QAudioSource;
class QMediaPlayer;

// Plays through Qt Multimedia (GStreamer on Linux: wave, MIDI through fluidsynth, the sound of
// video files) on the default output, and records PCM from the default input into memory.
// Whether a file can be played is decided from its content before anything is loaded.
class QtMediaBackend final : public MediaBackend {
public:
    QtMediaBackend();
    ~QtMediaBackend() override;

    MediaFault openPlayback(const QString& path) override;
    MediaFault play() override;
    MediaFault openRecording() override;
    MediaFault record() override;
    void stop() override;
    MediaFault save(const QString& path) override;
    void close() override;
    MediaProgress progress() const override;
    void warmUp() override;

private:
    void releasePlayer();
    void releaseRecorder();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    bool m_failed = false;
    bool m_warm = false;

    bool m_recordingOpen = false;
    std::unique_ptr<QAudioSource> m_source;
    QByteArray m_pcm;
    QBuffer m_sink;
    PcmFormat m_format;
};
