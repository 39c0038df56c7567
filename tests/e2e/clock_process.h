#pragma once
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <optional>

#include "support/wait_limits.h"

// Running the real program under an X display (Xvfb in the test services) and looking at its
// windows with xdotool, xprop and ImageMagick's import.

inline QString TestDisplay() {
    const QString d = qEnvironmentVariable("PELLORY_TEST_DISPLAY");
    return d.isEmpty() ? qEnvironmentVariable("DISPLAY") : d;
}

inline QString RunTool(const QString& display, const QString& program, const QStringList& args,
                       int* exitCode = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Empty when the tools or the display are missing; the reason otherwise.
inline QString DisplayProblem() {
    const QString display = TestDisplay();
    if (display.isEmpty()) return QStringLiteral("no X display (PELLORY_TEST_DISPLAY)");
    for (const char* tool : {"xdotool", "xprop", "import", "xdpyinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("missing tool ") + QString::fromLatin1(tool);
    int code = -1;
    RunTool(display, QStringLiteral("xdpyinfo"), {}, &code);
    if (code != 0) return QStringLiteral("display not reachable: ") + display;
    return {};
}

struct XWindow {
    QString id;
    QString name;
    QRect geometry;
};

// Polls `probe` until it holds or `timeoutMs` has passed: the one wait of the end-to-end tests.
inline bool WaitFor(const std::function<bool()>& probe, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    do {
        if (probe()) return true;
        QThread::msleep(100);
    } while (t.elapsed() < timeoutMs);
    return probe();
}

// A program directory with the binary, its multimedia module and the default sound, and the
// program running in it.
class ClockProcess {
public:
    explicit ClockProcess(const QString& programDir) : m_dir(programDir) {}
    ~ClockProcess() { kill(); }

    static bool InstallProgram(const QString& dir) {
        const QString binary = QStringLiteral(PELLORY_BINARY_PATH);
        const QString sound = QFileInfo(binary).dir().filePath(QStringLiteral("default.wav"));
        const QString module =
            QFileInfo(binary).dir().filePath(QStringLiteral(PELLORY_MULTIMEDIA_MODULE));
        const QString network =
            QFileInfo(binary).dir().filePath(QStringLiteral(PELLORY_NETWORK_MODULE));
        return QFile::copy(binary, QDir(dir).filePath(QStringLiteral("pellory"))) &&
               QFile::copy(sound, QDir(dir).filePath(QStringLiteral("default.wav"))) &&
               QFile::copy(module, QDir(dir).filePath(QStringLiteral(PELLORY_MULTIMEDIA_MODULE))) &&
               QFile::copy(network, QDir(dir).filePath(QStringLiteral(PELLORY_NETWORK_MODULE)));
    }

    // Runs `program` instead of the program directory's copy, in `env` instead of this one's.
    void runInstead(const QString& program, const QProcessEnvironment& env) {
        m_program = program;
        m_env = env;
    }

    bool start() {
        QProcessEnvironment env =
            m_env.isEmpty() ? QProcessEnvironment::systemEnvironment() : m_env;
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the program picks xcb by itself
        env.insert(QStringLiteral("DISPLAY"), TestDisplay());
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            m_program.isEmpty() ? QDir(m_dir).filePath(QStringLiteral("pellory")) : m_program, {});
        return m_process.waitForStarted(10000);
    }

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }

    // The mapped windows of this process.
    QList<XWindow> windows() const {
        QList<XWindow> result;
        const QString display = TestDisplay();
        const QString ids = RunTool(display, QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(pid())});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            XWindow w;
            w.id = id.trimmed();
            w.name =
                RunTool(display, QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), w.id})
                    .trimmed();
            const QString shell =
                RunTool(display, QStringLiteral("xdotool"),
                        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), w.id});
            int x = 0, y = 0, width = 0, height = 0;
            for (const QString& line : shell.split(QLatin1Char('\n'))) {
                const QString value = line.section(QLatin1Char('='), 1);
                if (line.startsWith(QLatin1String("X="))) x = value.toInt();
                if (line.startsWith(QLatin1String("Y="))) y = value.toInt();
                if (line.startsWith(QLatin1String("WIDTH="))) width = value.toInt();
                if (line.startsWith(QLatin1String("HEIGHT="))) height = value.toInt();
            }
            w.geometry = QRect(x, y, width, height);
            result << w;
        }
        return result;
    }

    std::optional<XWindow> waitForWindow(const std::function<bool(const XWindow&)>& matches,
                                         int timeoutMs) const {
        std::optional<XWindow> found;
        WaitFor(
            [&] {
                for (const XWindow& w : windows())
                    if (matches(w)) {
                        found = w;
                        return true;
                    }
                return !running();
            },
            timeoutMs);
        return found;
    }

    // True once no mapped window of this process matches (or the process has ended).
    bool waitUntilGone(const std::function<bool(const XWindow&)>& matches, int timeoutMs) const {
        return WaitFor(
            [&] {
                if (!running()) return true;
                for (const XWindow& w : windows())
                    if (matches(w)) return false;
                return true;
            },
            timeoutMs);
    }

    // Presses `keyName` in `w` until the window has gone. A key that comes before the window has
    // the focus is lost on a loaded machine, so it is pressed again while the window stays.
    bool closeWithKey(const XWindow& w, const char* keyName, int timeoutMs) const {
        const auto isIt = [&](const XWindow& other) { return other.id == w.id; };
        return WaitFor(
            [&] {
                if (waitUntilGone(isIt, 0)) return true;
                key(w, keyName);
                // Time for the key to take effect before the next press.
                return waitUntilGone(isIt, 3000);
            },
            timeoutMs);
    }

    // Ends the program as the desktop does at log-out; false when it is still running after
    // the time limit.
    bool terminate() { return signal(SIGTERM) && waitForExit(kExitTimeoutMs); }
    // Ends the program at once, wherever it is.
    void kill() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(kExitTimeoutMs);
    }

    // Types a key into one of this process's windows.
    void key(const XWindow& w, const char* keyName) const {
        const QString display = TestDisplay();
        RunTool(display, QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), w.id});
        RunTool(display, QStringLiteral("xdotool"),
                {QStringLiteral("key"), QString::fromLatin1(keyName)});
    }

    bool signal(int number) { return ::kill(static_cast<pid_t>(pid()), number) == 0; }
    bool waitForExit(int timeoutMs) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QString m_dir;
    QString m_program;
    QProcessEnvironment m_env;
    QProcess m_process;
};

inline bool IsClockWindow(const XWindow& w) {
    return w.geometry.size() == QSize(149, 90);
}

inline bool IsMessageWindow(const XWindow& w) {
    return w.name == QStringLiteral("アラーム");
}

inline QImage ScreenShot() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), TestDisplay());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    p.waitForFinished(15000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

inline QString WindowProperty(const XWindow& w, const char* property) {
    return RunTool(TestDisplay(), QStringLiteral("xprop"),
                   {QStringLiteral("-id"), w.id, QString::fromLatin1(property)});
}
