#include "platform/qt_media_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "engine/file_kind.h"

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
    // A fresh player per medium: nothing a previous pipeline still reports can reach this one.
    m_failed = false;
    m_output = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                     [this](QMediaPlayer::Error error, const QString&) {
                         if (error != QMediaPlayer::NoError) m_failed = true;
                     });
    m_player->setSource(QUrl::fromLocalFile(path));
    return MediaFault::None;
}

MediaFault QtMediaBackend::play() {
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

void QtMediaBackend::warmUp() {
    if (m_warm) return;
    m_warm = true;
    // The first player starts the media framework (GStreamer, its plug-in registry) and the
    // first device query connects to the sound server; both stay up for the rest of the run.
    QMediaDevices::defaultAudioOutput();
    QMediaPlayer player;
}

void QtMediaBackend::releasePlayer() {
    if (!m_player) return;
    m_player->stop();
    m_player.reset();
    m_output.reset();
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
