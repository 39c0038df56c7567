#pragma once
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "clock_process.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/faked_kuroba.h"

// What a run of the program as a command left: -1 when it crashed or did not end.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Where the program may show windows: the test's X server, nowhere, or a display that is
// named but has no server.
enum class Screen { Test, None, Unreachable };

// An X display number no server listens on.
inline QString UnservedDisplay() {
    for (int n = 917; n < 999; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return {};
}

class ClockE2E : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Runs the installed program as a command in its directory, on `screen`.
    CommandRun commandOn(const QStringList& words, Screen screen) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_SOCKET"));
        switch (screen) {
            case Screen::Test:
                env.insert(QStringLiteral("DISPLAY"), TestDisplay());
                break;
            case Screen::None:
                env.remove(QStringLiteral("DISPLAY"));
                break;
            case Screen::Unreachable:
                env.insert(QStringLiteral("DISPLAY"), UnservedDisplay());
                break;
        }
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(dir.filePath(QStringLiteral("pellory")), words);
        CommandRun r;
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished(5000);
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    void SetUp() override {
        const QString problem = DisplayProblem();
        if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(ClockProcess::InstallProgram(dir.path()));
    }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The state as the program directory's settings file holds it now.
    Kuroba saved() const {
        Kuroba k;
        FixStartupPaths(k, dir.path());
        (void)LoadOwnSettingsFile(k);
        return k;
    }

    // Writes the program directory's settings file with the real writer.
    void writeSettings(const std::vector<AlarmRecord>& alarms) {
        FakedKuroba f;
        Kuroba& k = f.k;
        FixStartupPaths(k, dir.path());
        for (const AlarmRecord& a : alarms) {
            k.WorkAlarm = a;
            ASSERT_TRUE(AddAlarm(k));
        }
        EnsureDefaultAlarm(k, dir.path());
        QString error;
        ASSERT_TRUE(SaveSettingsFile(k, &error)) << error.toStdString();
    }

    // The alarms a test needs for a ring at `ring`.
    using AlarmsRingingAt = std::function<std::vector<AlarmRecord>(double ring)>;

    // Writes `alarms` for a ring `leadSeconds` from now, starts `clock` and gives the ring time
    // once the clock window is up before the ring. A start slower than the lead would ring them
    // during start-up instead, before the clock shows: the program is then stopped and started
    // again with a lead beyond the time its start took.
    std::optional<double> startBeforeRing(ClockProcess& clock, const AlarmsRingingAt& alarms,
                                          int leadSeconds) {
        // Time enough after the clock window for a test to look at the windows before the ring.
        constexpr int kMarginSeconds = 3;
        int lead = leadSeconds;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QFile::remove(file("zanbel.ini"));
            const double ring = CurrentDate() + MakeTime(0, 0, lead);
            writeSettings(alarms(ring));
            if (::testing::Test::HasFatalFailure()) return std::nullopt;
            QElapsedTimer took;
            took.start();
            if (!clock.start()) {
                ADD_FAILURE() << "the program did not start";
                return std::nullopt;
            }
            const auto first = clock.waitForWindow(
                [](const XWindow& w) { return IsClockWindow(w) || IsMessageWindow(w); },
                kStartTimeoutMs + lead * 1000);
            if (!first) {
                ADD_FAILURE() << "neither the clock nor a message window appeared";
                return std::nullopt;
            }
            if (IsClockWindow(*first) && CurrentDate() < ring - MakeTime(0, 0, kMarginSeconds))
                return ring;
            // Ended as at log-out, so that the next start finds what a clean exit leaves.
            if (!clock.terminate()) clock.kill();
            const int tookSeconds = static_cast<int>(took.elapsed() / 1000);
            lead += 2 * tookSeconds + kMarginSeconds;
            std::fprintf(stderr,
                         "the start took %d s, more than the lead allowed: again with %d s\n",
                         tookSeconds, lead);
        }
        ADD_FAILURE() << "the clock window never came up before the ring";
        return std::nullopt;
    }

    // Milliseconds from now until `date`, none once it has passed.
    static int msUntil(double date) {
        return static_cast<int>(std::max(0.0, std::ceil((date - CurrentDate()) * 86400000.0)));
    }

    static AlarmRecord once(double ringTime, const char* message) {
        AlarmRecord a;
        a.RingTime = ringTime;
        a.EndTime = ringTime;
        a.Message = QString::fromUtf8(message);
        return a;
    }

    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
