#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "clock_process.h"
#include "core/base/calendar.h"
#include "core/base/alarm_table.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/fake_host.h"

inline constexpr int kStartTimeoutMs = 15000;

class ClockE2E : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        const QString problem = DisplayProblem();
        if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(ClockProcess::InstallProgram(dir.path()));
    }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Writes the program directory's settings file with the real writer.
    void writeSettings(const std::vector<AlarmRecord>& alarms) {
        Kuroba k;
        FakeHost host;
        k.host.use(host);
        FixStartupPaths(k, dir.path());
        for (const AlarmRecord& a : alarms) {
            k.WorkAlarm = a;
            ASSERT_TRUE(AddAlarm(k));
        }
        EnsureDefaultAlarm(k, dir.path());
        QString error;
        ASSERT_TRUE(SaveSettingsFile(k, &error)) << error.toStdString();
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
