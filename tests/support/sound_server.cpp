/*
 * Lets tests play and hear real sound through a PulseAudio server by running its command-line
 * tools as child processes. SetUp-like code first asks SoundServerSkipReason whether a server is
 * usable; TestMicrophone then makes a sink's monitor act as the default input, and PlayInto speaks
 * into that sink. SinkMonitor records the default sink's monitor into a buffer, which the listen
 * functions fill by running the event loop and take() empties. Waiting without the event loop
 * would leave both the recorder's and the players' pipes unserved.
 */
#include "support/sound_server.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "support/audio_probe.h"
#include "support/wait_limits.h"

namespace {

// Returns true only for a normal exit with code 0 within five seconds. `out` is filled for a
// failing exit code too, but is left untouched after a timeout.
bool Run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// An empty result means that the tests can run. The checks go from cheap to costly: the variable,
// the installed tools, then a real request to the server.
QString SoundServerSkipReason() {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return QStringLiteral("no sound server: PULSE_SERVER is not set (scripts/test starts one)");
    for (const char* tool : {"pactl", "parec", "pacat"}) {
        if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (pulseaudio-utils)")
                .arg(QLatin1String(tool));
    }
    if (!Run(QStringLiteral("pactl"), {QStringLiteral("info")}))
        return QStringLiteral("no sound server answers at PULSE_SERVER=") +
               qEnvironmentVariable("PULSE_SERVER");
    return {};
}

TestMicrophone::TestMicrophone() {
    QByteArray out;
    if (!Run(QStringLiteral("pactl"), {QStringLiteral("get-default-source")}, &out)) {
        m_reason = QStringLiteral("the sound server names no default source");
        return;
    }
    // pactl ends its output with a newline, which would break the suffix test below and the later
    // commands.
    m_previousSource = QString::fromUtf8(out).trimmed();
    // Only a monitor source delivers what is played into a sink, so with another kind of default
    // source PlayInto could not be heard.
    if (!m_previousSource.endsWith(QLatin1String(".monitor"))) {
        m_reason = QStringLiteral("the default source is not a sink's monitor: nothing can speak");
        return;
    }
    if (!Run(QStringLiteral("pactl"),
             {QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
              QStringLiteral("master=") + m_previousSource,
              QStringLiteral("source_name=pellory_test_voice")},
             &out)) {
        m_reason = QStringLiteral("module-remap-source cannot be loaded");
        return;
    }
    // load-module prints the index of the new module, which unload-module needs. A non-empty value
    // also tells the destructor that there is something to undo.
    m_module = QString::fromUtf8(out).trimmed();
    Run(QStringLiteral("pactl"),
        {QStringLiteral("set-default-source"), QStringLiteral("pellory_test_voice")});
    // Removes the eight characters of ".monitor", so "null.monitor" becomes "null", the sink to
    // play into.
    m_sink = m_previousSource.chopped(8);
}

TestMicrophone::~TestMicrophone() {
    if (m_module.isEmpty()) return;
    // The old default is restored before the module goes, so the default does not name a source
    // that is disappearing.
    Run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), m_previousSource});
    Run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), m_module});
}

// The caller has to keep the returned process while the sound plays, because destroying a running
// QProcess kills it.
std::unique_ptr<QProcess> PlayInto(const QString& sink, const QByteArray& pcm16, int sampleRate) {
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral("pacat"),
             {QStringLiteral("--playback"), QStringLiteral("--device=") + sink,
              QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
              QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(sampleRate)});
    p->waitForStarted(5000);
    p->write(pcm16);
    // The channel closes only after the queued samples have been written; pacat then sees the end
    // of its input and can finish by itself.
    p->closeWriteChannel();
    return p;
}

bool WaitUntilSounding(const QString& sink, int timeoutMs) {
    constexpr int kRate = 22050;
    // A twentieth of a second at this level is far above the silence of a null sink.
    constexpr double kLevel = 100;
    constexpr qsizetype kChunk = qsizetype{kRate} * 2 / 20;
    QProcess parec;
    QByteArray pending;
    bool heard = false;
    QObject::connect(&parec, &QProcess::readyReadStandardOutput, &parec, [&] {
        pending += parec.readAllStandardOutput();
        while (!heard && pending.size() >= kChunk) {
            heard = Rms(SamplesOf(pending.left(kChunk))) > kLevel;
            pending.remove(0, kChunk);
        }
    });
    parec.start(
        QStringLiteral("parec"),
        {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
         QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
         QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--latency-msec=20")});
    // The event loop runs meanwhile: it also feeds the players PlayInto started.
    if (parec.waitForStarted(timeoutMs)) (void)QTest::qWaitFor([&] { return heard; }, timeoutMs);
    // parec records until it is stopped, so it is ended here whether sound was heard or the time
    // ran out.
    parec.kill();
    parec.waitForFinished(5000);
    return heard;
}

SinkMonitor::SinkMonitor() {
    QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, &m_parec, [this] {
        const QByteArray bytes = m_parec.readAllStandardOutput();
        m_received += bytes.size();
        m_data += bytes;
    });
    m_parec.start(QStringLiteral("parec"),
                  {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                   QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--latency-msec=20")});
    // Waits until the recording is live, so that a sound started right after construction is not
    // missed while parec connects.
    if (m_parec.waitForStarted(kEventTimeoutMs))
        (void)QTest::qWaitFor([this] { return live(); }, kEventTimeoutMs);
}

SinkMonitor::~SinkMonitor() {
    m_parec.kill();
    m_parec.waitForFinished(2000);
}

void SinkMonitor::listen(int milliseconds) {
    // Counts from what is already buffered, two bytes per sample, so the call waits for new sound.
    // The wait may exceed the requested time by kEventTimeoutMs, since data can arrive late.
    const qsizetype target = m_data.size() + qsizetype{kRate} * 2 * milliseconds / 1000;
    (void)QTest::qWaitFor([&] { return m_data.size() >= target; }, milliseconds + kEventTimeoutMs);
}

std::vector<int16_t> SinkMonitor::take() {
    m_data += m_parec.readAllStandardOutput();
    // A read can end in the middle of a sample. Of 7 bytes, 6 are returned as three samples and
    // the last stays for the next call, which keeps later samples aligned.
    const qsizetype whole = m_data.size() - m_data.size() % 2;
    std::vector<int16_t> samples = SamplesOf(m_data.left(whole));
    m_data.remove(0, whole);
    return samples;
}

std::vector<int16_t> SinkMonitor::listenUntil(
    const std::function<bool(const std::vector<int16_t>&)>& done, int timeoutMs) {
    // Starts with what was recorded before the call. `done` gets everything heard so far each
    // time, and after a timeout that same data is returned, so the caller must check the samples
    // itself.
    std::vector<int16_t> heard = take();
    QElapsedTimer waited;
    waited.start();
    while (!done(heard) && waited.elapsed() < timeoutMs) {
        listen(50);
        const std::vector<int16_t> part = take();
        heard.insert(heard.end(), part.begin(), part.end());
    }
    return heard;
}

std::vector<int16_t> SinkMonitor::listenForTone(double frequency, double level, int timeoutMs) {
    return listenUntil(
        [&](const std::vector<int16_t>& heard) {
            // Judges only the latest half second, so earlier silence or another sound does not
            // dilute the tone.
            constexpr size_t kWindow = kRate / 2;
            if (heard.size() < kWindow) return false;
            const std::vector<int16_t> last(heard.end() - kWindow, heard.end());
            return ToneLevel(last, kRate, frequency) > level;
        },
        timeoutMs);
}

std::vector<int16_t> SinkMonitor::listenForQuiet(double level, int timeoutMs) {
    return listenUntil(
        [&](const std::vector<int16_t>& heard) {
            // A tenth of a second is enough to notice silence; the loud part before it stays in
            // the result but does not affect the test.
            constexpr size_t kWindow = kRate / 10;
            if (heard.size() < kWindow) return false;
            const std::vector<int16_t> last(heard.end() - kWindow, heard.end());
            return Rms(last) < level;
        },
        timeoutMs);
}

// Read by LeakSanitizer in sanitizer builds: GLib, PulseAudio and GStreamer keep some
// allocations until the process ends; none of them is ours.
extern "C" const char* __lsan_default_suppressions() {
    // Each entry is matched against the function, source file and module names in a leak's
    // allocation stack. The last one names a function instead of a library.
    return "leak:libglib-2.0.so\n"
           "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libgstpulseaudio.so\n"
           "leak:__vasprintf_internal\n";
}
