#include "platform/qt_media_backend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "core/base/regular_file.h"
#include "core/media/file_kind.h"
#include "ui/widgets/video_window.h"

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "pellory.sound")

// A wave file without audio would end at once in silence; it is a broken medium.
bool IsSilentWave(const QString& path) {
    QFile file(path);
    const bool looksLikeWave =
        OpenRegularFile(file, path) && file.read(12).mid(8) == QByteArrayLiteral("WAVE");
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool namedWave = suffix == QLatin1String("wav") || suffix == QLatin1String("wave");
    return (namedWave || looksLikeWave) && !WaveFileHoldsAudio(path);
}

}  // namespace

QtMediaBackend::QtMediaBackend(CaptureFactory makeCapture) : m_makeCapture(std::move(makeCapture)) {
    // A medium that never becomes seekable plays from where it can rather than not at all.
    m_resumeGiveUp.setSingleShot(true);
    m_resumeGiveUp.setInterval(kResumeGiveUpMs);
    m_resumeGiveUp.callOnTimeout([this] {
        if (m_player) resumeNow();
    });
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
    // MIDI plays through the synthesizer kept for the run, when there is one to be had.
    if (MidiSynth::IsMidiFile(path) && m_midi.open(path)) return MediaFault::None;
    // A fresh player per medium: nothing a previous pipeline still reports can reach this one.
    m_failed = false;
    m_output = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    if (!m_sinkThread) m_sinkThread = std::make_unique<VideoSinkThread>();
    m_sink = m_sinkThread->makeSink();
    m_video = std::make_unique<VideoWindow>(path, m_sink.get());
    m_player->setVideoSink(m_sink.get());
    QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                     [this, path](QMediaPlayer::Error error, const QString& text) {
                         if (error == QMediaPlayer::NoError) return;
                         m_failed = true;
                         // The media control decides what follows; the log keeps why.
                         qCWarning(lcPlayer, "the media player stopped playing %s: %s",
                                   qPrintable(path), qPrintable(text));
                     });
    // A seek asked for while the medium still loads is done once it can be; a play asked for
    // meanwhile follows the seek, so the medium is heard from there and not from its start.
    QObject::connect(m_player.get(), &QMediaPlayer::seekableChanged, m_player.get(),
                     [this](bool seekable) {
                         if (seekable) resumeNow();
                     });
    m_player->setSource(QUrl::fromLocalFile(path));
    return MediaFault::None;
}

MediaFault QtMediaBackend::play() {
    if (m_wave.isOpen()) return m_wave.play();
    if (m_midi.isOpen()) return m_midi.play();
    if (!m_player) return MediaFault::InvalidFile;
    if (QMediaDevices::defaultAudioOutput().isNull()) return MediaFault::NoDevice;
    if (m_resumeAt > 0 && !m_player->isSeekable()) {
        // Loaded without a sound, so that the seek can be done before anything is heard.
        m_playAfterSeek = true;
        m_player->pause();
        m_resumeGiveUp.start();
    } else {
        m_player->play();
    }
    return MediaFault::None;
}

void QtMediaBackend::resumeNow() {
    m_resumeGiveUp.stop();
    if (m_resumeAt > 0 && m_player->isSeekable()) m_player->setPosition(m_resumeAt);
    m_resumeAt = 0;
    if (m_playAfterSeek) m_player->play();
    m_playAfterSeek = false;
}

void QtMediaBackend::seek(int64_t positionMs) {
    // A plain wave file starts again from its beginning: it is loaded whole and starts at once.
    if (!m_player) return;
    if (m_player->isSeekable()) {
        m_player->setPosition(positionMs);
        m_resumeAt = 0;
    } else {
        m_resumeAt = positionMs;
    }
}

MediaFault QtMediaBackend::openRecording(const QString& path) {
    releaseRecorder();
    if (!m_recording.begin(path)) return MediaFault::WriteFailed;
    m_recordingOpen = true;
    return MediaFault::None;
}

MediaFault QtMediaBackend::record() {
    if (!m_recordingOpen) return MediaFault::InvalidFile;
    if (!m_capture) {
        m_capture = m_makeCapture ? m_makeCapture() : nullptr;
        if (!m_capture) return MediaFault::NoDevice;
        m_recording.setFormat(m_capture->format());
    }
    // New audio is appended to what an earlier Record captured.
    if (!m_capture->start(&m_recording)) return MediaFault::NoDevice;
    return MediaFault::None;
}

void QtMediaBackend::stop() {
    m_wave.stop();
    m_midi.stop();
    if (m_player) m_player->pause();
    if (m_capture) m_capture->stop();
    // A pause leaves a complete wave file behind the recording so far.
    if (m_recordingOpen) m_recording.updateHeader();
}

MediaFault QtMediaBackend::save(const QString& path) {
    if (!m_recordingOpen) return MediaFault::InvalidFile;
    if (m_capture) m_capture->stop();
    m_recordingOpen = false;
    return m_recording.finish(path) ? MediaFault::None : MediaFault::WriteFailed;
}

void QtMediaBackend::close() {
    releasePlayer();
    releaseRecorder();
}

MediaProgress QtMediaBackend::progress() const {
    if (m_wave.isOpen()) return m_wave.progress();
    if (m_midi.isOpen()) return m_midi.progress();
    MediaProgress p;
    if (m_player) {
        p.position = m_player->position();
        p.length = m_player->duration();
        const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
        p.ended = status == QMediaPlayer::EndOfMedia;
        p.failed = m_failed || status == QMediaPlayer::InvalidMedia;
        if (p.ended && p.length > 0) p.position = p.length;
    } else if (m_recordingOpen) {
        p.position = p.length = PcmMilliseconds(m_recording.format(), m_recording.dataBytes());
        p.failed = m_recording.failed() || (m_capture && m_capture->failed());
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

void QtMediaBackend::warmUpAudioOutput() {
    if (m_warm || m_outputWarm) return;
    m_outputWarm = true;
    // A wave file plays through the audio output alone: the device query connects to the
    // sound server and no player, so the media framework stays unloaded.
    QMediaDevices::defaultAudioOutput();
}

void QtMediaBackend::warmUpMidi() {
    m_midi.warmUp();
    warmUpAudioOutput();
}

void QtMediaBackend::releasePlayer() {
    m_wave.close();
    m_midi.close();
    if (!m_player) return;
    m_player->stop();
    // Without a source the player starts taking its pipeline down before it goes.
    m_player->setSource(QUrl());
    m_player.reset();
    m_output.reset();
    m_video.reset();
    m_sink.reset();
    m_failed = false;
    m_resumeAt = 0;
    m_playAfterSeek = false;
    m_resumeGiveUp.stop();
}

void QtMediaBackend::releaseRecorder() {
    m_capture.reset();
    m_recording.discard();
    m_recordingOpen = false;
}
