#include "platform/qt_media_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "engine/file_kind.h"
#include "platform/video_window.h"

namespace {

// Voice recordings: mono, 16 bits, 22.05 kHz, unless the input insists on something else.
QAudioFormat RecordingFormat(const QAudioDevice& device) {
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format)) return format;
    return device.preferredFormat();
}

// A wave file without audio would end at once in silence; it is a broken medium.
bool IsSilentWave(const QString& path) {
    QFile file(path);
    const bool looksLikeWave =
        file.open(QIODevice::ReadOnly) && file.read(12).mid(8) == QByteArrayLiteral("WAVE");
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool namedWave = suffix == QLatin1String("wav") || suffix == QLatin1String("wave");
    return (namedWave || looksLikeWave) && !WaveFileHoldsAudio(path);
}

PcmFormat PcmFormatOf(const QAudioFormat& format) {
    PcmFormat pcm;
    pcm.sampleRate = format.sampleRate();
    pcm.channels = format.channelCount();
    pcm.bitsPerSample = format.bytesPerSample() * 8;
    pcm.isFloat = format.sampleFormat() == QAudioFormat::Float;
    return pcm;
}

}  // namespace

QtMediaBackend::QtMediaBackend() {
    m_sink.setBuffer(&m_pcm);
}

QtMediaBackend::~QtMediaBackend() {
    close();
}

MediaFault QtMediaBackend::openPlayback(const QString& path) {
    switch (ClassifyFile(path)) {
        case FileKind::Missing:
            return MediaFault::NotFound;
        case FileKind::Unreadable:
            return MediaFault::Unreadable;
        case FileKind::Empty:
            return MediaFault::InvalidFile;
        case FileKind::Program:
        case FileKind::Other:
            return MediaFault::NoDecoder;
        case FileKind::Media:
            break;
    }
    if (IsSilentWave(path)) return MediaFault::InvalidFile;
    if (m_wave.open(path)) return MediaFault::None;
    // A fresh player per medium: nothing a previous pipeline still reports can reach this one.
    m_failed = false;
    m_output = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    m_video = std::make_unique<VideoWindow>(path);
    m_player->setVideoSink(m_video->videoSink());
    QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                     [this](QMediaPlayer::Error error, const QString&) {
                         if (error != QMediaPlayer::NoError) m_failed = true;
                     });
    m_player->setSource(QUrl::fromLocalFile(path));
    return MediaFault::None;
}

MediaFault QtMediaBackend::play() {
    if (m_wave.isOpen()) return m_wave.play();
    if (!m_player) return MediaFault::InvalidFile;
    if (QMediaDevices::defaultAudioOutput().isNull()) return MediaFault::NoDevice;
    m_player->play();
    return MediaFault::None;
}

MediaFault QtMediaBackend::openRecording() {
    m_pcm.clear();
    m_recordingOpen = true;
    return MediaFault::None;
}

MediaFault QtMediaBackend::record() {
    if (!m_recordingOpen) return MediaFault::InvalidFile;
    if (!m_source) {
        const QAudioDevice input = QMediaDevices::defaultAudioInput();
        if (input.isNull()) return MediaFault::NoDevice;
        const QAudioFormat format = RecordingFormat(input);
        m_format = PcmFormatOf(format);
        m_source = std::make_unique<QAudioSource>(input, format);
    }
    // New audio is appended to what an earlier Record captured.
    if (!m_sink.isOpen()) m_sink.open(QIODevice::WriteOnly | QIODevice::Append);
    m_source->start(&m_sink);
    if (m_source->error() != QAudio::NoError) return MediaFault::NoDevice;
    return MediaFault::None;
}

void QtMediaBackend::stop() {
    m_wave.stop();
    if (m_player) m_player->pause();
    if (m_source) m_source->stop();
}

MediaFault QtMediaBackend::save(const QString& path) {
    if (!m_recordingOpen) return MediaFault::InvalidFile;
    if (m_source && m_source->state() == QAudio::ActiveState) m_source->stop();
    return WriteWaveFile(path, m_format, m_pcm) ? MediaFault::None : MediaFault::WriteFailed;
}

void QtMediaBackend::close() {
    releasePlayer();
    releaseRecorder();
}

MediaProgress QtMediaBackend::progress() const {
    if (m_wave.isOpen()) return m_wave.progress();
    MediaProgress p;
    if (m_player) {
        p.position = m_player->position();
        p.length = m_player->duration();
        const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
        p.ended = status == QMediaPlayer::EndOfMedia;
        p.failed = m_failed || status == QMediaPlayer::InvalidMedia;
        if (p.ended && p.length > 0) p.position = p.length;
    } else if (m_recordingOpen) {
        p.position = p.length = PcmMilliseconds(m_format, m_pcm.size());
        p.failed = m_source && m_source->error() != QAudio::NoError &&
                   m_source->error() != QAudio::UnderrunError;
    }
    return p;
}

void QtMediaBackend::releasePlayer() {
    m_wave.close();
    if (!m_player) return;
    m_player->stop();
    m_player.reset();
    m_output.reset();
    m_video.reset();
    m_failed = false;
}

void QtMediaBackend::releaseRecorder() {
    if (m_source) {
        m_source->stop();
        m_source.reset();
    }
    m_sink.close();
    m_pcm.clear();
    m_recordingOpen = false;
}
