#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/store/shared_file_watch.h"
#include "support/settings_fixture_file.h"
#include "support/ticking_clock.h"

namespace {

using namespace std::chrono_literals;

// A file system that stops answering: looks of the kind it holds block until the test lets
// them go. Should the clock wait on one, the gate gives way by itself after a long time and
// says so, so that the test fails instead of hanging.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> looks{0};
    std::atomic<int> held{0};
    std::atomic<bool> gaveWay{false};

    void release() {
        const std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    void hold() {
        ++held;
        std::unique_lock lock(mutex);
        if (!opened.wait_for(lock, 30s, [this] { return open; })) gaveWay = true;
    }
};

enum class Stuck { Look, Read };

class DeadShare : public ::testing::TestWithParam<Stuck> {
protected:
    void SetUp() override {
        c.host.now = c.at(9, 0);
        FixtureFile shared;
        shared.records = {FixtureAlarm(c.at(11, 0), QStringLiteral("共有の朝礼")),
                          FixtureDefaultAlarm()};
        shared.groups = {QStringLiteral("よそ")};
        const QString path = dir.filePath(QStringLiteral("shared.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(shared.bytes());
        // Written a minute before the clock's time: settled.
        ASSERT_TRUE(f.setFileTime(QDateTimeFromDate(c.host.now - 60.0 / 86400),
                                  QFileDevice::FileModificationTime));
        f.close();
        c.k.Groups = {QStringLiteral("一般のｱﾗｰﾑ")};
        c.k.settings.SharedAlarmFile = path;
        const Stuck stuck = GetParam();
        c.k.sharedWatch = std::make_shared<SharedFileWatch>(
            [gate = gate, stuck](const QString& p, bool readBytes) {
                ++gate->looks;
                if (readBytes == (stuck == Stuck::Read)) gate->hold();
                return LookAtSharedFile(p, readBytes);
            });
    }
    void TearDown() override { gate->release(); }

    // Two seconds of the clock's time, one tick.
    void tickOn() {
        c.host.now += 2.0 / 86400;
        c.tick();
    }
    QStringList sharedAlarms() const {
        QStringList out;
        for (int32_t i = 0; i < c.k.AlarmCount(); ++i)
            if (c.k.Alarms[i].GroupIndex == c.k.settings.SharedGroupIndex)
                out << c.k.Alarms[i].Message;
        return out;
    }

    QTemporaryDir dir;
    TickingClock c;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

// The shared file's check hangs (a network share that has gone away): the clock ticks on,
// rings a local alarm at its time, starts no other look meanwhile and says nothing; once the
// share answers again, the shared alarms come in.
TEST_P(DeadShare, TheClockTicksOnAndRingsALocalAlarmOnTime) {
    const double ring = c.at(9, 0) + 19.0 / 86400;
    c.add({.ringTime = ring, .message = QStringLiteral("会議")});
    int rangAtTick = -1;
    for (int tick = 1; tick <= 30; ++tick) {
        tickOn();
        ASSERT_FALSE(gate->gaveWay) << "the tick waited on the file system";
        if (rangAtTick < 0 && c.messages() == QStringList{QStringLiteral("会議")})
            rangAtTick = tick;
    }
    EXPECT_EQ(rangAtTick, 10) << "due after 19 s, the local alarm rings at the tenth tick";
    EXPECT_EQ(gate->held, 1) << "one look hangs, no other is started";
    EXPECT_TRUE(c.prompter.shown.isEmpty());
    EXPECT_EQ(c.k.settings.SharedAlarmFile, dir.filePath(QStringLiteral("shared.ini")));
    EXPECT_TRUE(sharedAlarms().isEmpty());

    gate->release();
    // The look answers on its own thread: tick on until its alarms are in, within a generous
    // limit for a slow build.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (sharedAlarms().isEmpty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(50ms);
        tickOn();
    }
    EXPECT_EQ(sharedAlarms(), QStringList{QStringLiteral("共有の朝礼")});
    EXPECT_FALSE(gate->gaveWay);
}

INSTANTIATE_TEST_SUITE_P(Phases, DeadShare, ::testing::Values(Stuck::Look, Stuck::Read),
                         [](const auto& test) {
                             return std::string(test.param == Stuck::Look ? "Look" : "Read");
                         });

}  // namespace
