#pragma once
#include <QTimer>
#include <functional>
#include <memory>

#include "core/base/media_backend.h"
#include "core/media/wave_file.h"
#include "core/media/wave_recording_file.h"
#include "platform/midi_synth.h"
#include "platform/pcm_capture.h"
#include "platform/video_sink_thread.h"
#include "platform/wave_device.h"

class QAudioOutput;
class QMediaPlayer;
class VideoWindow;

// Plays through Qt Multimedia (GStreamer on Linux: wave, MIDI through fluidsynth, the sound of
// video files) on the default output, and records PCM from the default input straight to its
// wave file. Whether a file can be played is decided before anything is loaded (its name first,
// then its content). A video's picture is shown in a window of its own while the medium is open.
class QtMediaBackend final : public MediaBackend {
public:
    // Where recordings come from; the default input unless a test scripts it.
    using CaptureFactory = std::function<std::unique_ptr<PcmCapture>()>;
    explicit QtMediaBackend(CaptureFactory makeCapture = MakeDefaultInputCapture);
    ~QtMediaBackend() override;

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

    // The window showing the open medium's picture; null when nothing is open. Hidden until the
    // first picture arrives.
    const VideoWindow* videoWindow() const { return m_video.get(); }

private:
    void releasePlayer();
    // Carries out a seek that waited for the medium, and the play that waited for the seek.
    void resumeNow();
    void releaseRecorder();

    // Plain PCM wave files play here; every other medium through the media player.
    WaveDevice m_wave;
    // MIDI files play here while the synthesizer can be had.
    MidiSynth m_midi;
    // Started with the first medium that goes through the media player.
    std::unique_ptr<VideoSinkThread> m_sinkThread;
    // Declared before the player, so that the player goes first.
    VideoSinkThread::Sink m_sink{nullptr, {nullptr}};
    std::unique_ptr<VideoWindow> m_video;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    bool m_failed = false;
    int64_t m_resumeAt = 0;  // a seek asked for before the medium could seek; 0 for none
    bool m_playAfterSeek = false;
    static constexpr int kResumeGiveUpMs = 3000;
    QTimer m_resumeGiveUp;
    bool m_warm = false;
    bool m_outputWarm = false;

    CaptureFactory m_makeCapture;
    bool m_recordingOpen = false;
    WaveRecordingFile m_recording;
    // After m_recording: it stops writing into the file before the file goes.
    std::unique_ptr<PcmCapture> m_capture;
};
