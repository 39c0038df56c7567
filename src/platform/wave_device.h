#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>

#include "core/base/media_backend.h"
#include "core/media/wave_file.h"

class QAudioSink;

// Plays a plain PCM wave file straight to the default audio output: no decoder pipeline stands
// between the alarm's tick and its first sound (a media player takes a few hundred
// milliseconds to start one). Other files are left to the media player.
class WaveDevice final {
public:
    WaveDevice();
    ~WaveDevice();

    // Loads the file when it is a wave file this device plays; false leaves it closed.
    bool open(const QString& path);
    bool isOpen() const { return m_open; }
    MediaFault play();
    void stop();
    void close();
    MediaProgress progress() const;

private:
    static constexpr qint64 kLargestFile = 256LL << 20;

    bool m_open = false;
    PcmFormat m_format;
    QByteArray m_pcm;
    QBuffer m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};
