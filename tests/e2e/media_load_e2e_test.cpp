#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "clock_e2e_fixture.h"
#include "core/base/calendar.h"
#include "core/media/media_warm_up.h"

namespace {

// The shared objects mapped into the process.
QString MappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

// What a loaded media framework leaves in the maps.
bool MediaLoaded(const QString& maps) {
    return maps.contains(QLatin1String(PELLORY_MULTIMEDIA_MODULE)) ||
           maps.contains(QLatin1String("libQt6Multimedia")) ||
           maps.contains(QLatin1String("libgstreamer-1.0"));
}

bool IsMessageWindow(const XWindow& w) {
    return w.name == QStringLiteral("アラーム");
}

TEST_F(ClockE2E, ClockWhoseNextAlarmIsFarAwayLoadsNoMediaFramework) {
    writeSettings({once(CurrentDate() + 1, "明日の会議")});
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    // Over its first ticks the clock shows the time and loads nothing for sound.
    QElapsedTimer watched;
    watched.start();
    bool loaded = false;
    while (!loaded && watched.elapsed() < 5000 && clock.running()) {
        const QString maps = MappedFiles(clock.pid());
        ASSERT_FALSE(maps.isEmpty());
        loaded = MediaLoaded(maps);
        QThread::msleep(200);
    }
    EXPECT_FALSE(loaded) << "the media framework was loaded with no alarm near";
    EXPECT_TRUE(clock.running());
}

TEST_F(ClockE2E, MediaFrameworkIsReadyBeforeANearAlarmRings) {
    // Near enough to warm up on the first ticks, far enough that the ring follows later.
    const double ring = CurrentDate() + MakeTime(0, 0, 40);
    static_assert(kMediaWarmUpLeadSeconds > 40);
    writeSettings({once(ring, "まもなく会議です")});
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    ASSERT_TRUE(WaitFor([&] { return MediaLoaded(MappedFiles(clock.pid())); }, 30000))
        << "nothing was loaded for the alarm due in 40 seconds";
    // The module is mapped first and the framework a moment later, within the same warm-up.
    EXPECT_TRUE(WaitFor(
        [&] { return MappedFiles(clock.pid()).contains(QLatin1String("libgstreamer-1.0")); },
        30000))
        << "the framework itself";
    EXPECT_LT(CurrentDate(), ring) << "the warm-up came only with the ring";
    for (const XWindow& w : clock.windows()) EXPECT_FALSE(IsMessageWindow(w));
    // And the alarm still rings.
    EXPECT_TRUE(clock.waitForWindow(IsMessageWindow, 60000)) << "the alarm did not ring";
}

}  // namespace
