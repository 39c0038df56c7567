#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The PulseAudio server of the test run (PULSE_SERVER). Tests that need it skip with the
// reason this gives when it is not empty.
QString SoundServerSkipReason();
// A microphone for the test: Qt offers no sink monitor as an input, so the default source (the
// monitor of a sink, see scripts/test-services) is remapped into a source of its own, which is
// the default until this is destroyed. Sound played into speakerSink() is what it "hears".
class TestMicrophone {
public:
    TestMicrophone();
    ~TestMicrophone();
    QString skipReason() const { return m_reason; }
    QString speakerSink() const { return m_sink; }

private:
    QString m_previousSource;
    QString m_module;
    QString m_sink;
    QString m_reason;
};
// Plays raw 16-bit mono PCM into `sink` in the background until the returned process is killed
// or the sound ends.
std::unique_ptr<QProcess> PlayInto(const QString& sink, const QByteArray& pcm16, int sampleRate);
// Listens to the monitor of `sink` until something sounds on it, for at most `timeoutMs`; false
// when nothing did. What PlayInto starts takes a moment to reach the sink.
bool WaitUntilSounding(const QString& sink, int timeoutMs);

// Records the default sink's monitor: what the program puts on the speakers.
class SinkMonitor {
public:
    static constexpr int kRate = 22050;
    // Returns once the monitor delivers sound (the recorder takes a while to start).
    SinkMonitor();
    ~SinkMonitor();
    bool live() const { return m_received > 0; }
    // Keeps the event loop running until `milliseconds` more of sound have been recorded.
    void listen(int milliseconds);
    // The samples recorded since the start or the last take().
    std::vector<int16_t> take();
    // Listens until `done` holds for what was heard since the call, or `timeoutMs` has passed;
    // returns what was heard. The sound a test waits for may come late on a loaded machine.
    std::vector<int16_t> listenUntil(const std::function<bool(const std::vector<int16_t>&)>& done,
                                     int timeoutMs);
    // Listens until the last half second heard holds `frequency` above `level`; what was heard
    // up to then, which ends with the tone unless `timeoutMs` passed first.
    std::vector<int16_t> listenForTone(double frequency, double level, int timeoutMs);
    // Listens until a tenth of a second below `level` (RMS) has been heard: what was already on
    // its way to the speakers has passed.
    std::vector<int16_t> listenForQuiet(double level, int timeoutMs);

private:
    QProcess m_parec;
    QByteArray m_data;
    qsizetype m_received = 0;
};
