#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <memory>

#include "core/base/beeper.h"

class QAudioSink;
class QMediaDevices;

// Beeps with a tone of our own on the default audio output: the desktop's bell is muted on
// most desktops and silent under Xvfb and Wayland. Beeps asked for in a row sound as one
// series, a tone every kBeepPeriodMs, while the event loop goes on. The audio output is made on
// the first beep, so that a clock that never beeps never loads the multimedia stack. Without
// any audio output the desktop's bell stands in.
class QtBeeper final : public QObject, public Beeper {
public:
    QtBeeper();
    ~QtBeeper() override;

    void Beep() override;
    void Stop() override;
    bool IsBeeping() const override;

    // Tones asked for and not yet handed to the output (0 once a series is under way).
    int pendingBeeps() const { return m_pending; }

private:
    void sound();
    bool openOutput();
    // Sounds the beeps once the sound server has listed its outputs, or after a while.
    void awaitDevices(int count);
    static constexpr int kDevicesAwaitedMs = 1500;

    int m_pending = 0;
    bool m_soundQueued = false;
    bool m_noOutput = false;
    bool m_devicesAwaited = false;
    std::unique_ptr<QMediaDevices> m_devices;
    QByteArray m_pcm;
    QBuffer m_buffer;
    // After the buffer it reads from: the output goes first.
    std::unique_ptr<QAudioSink> m_sink;
};
