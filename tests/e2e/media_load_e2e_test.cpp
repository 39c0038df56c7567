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

TEST_F(ClockE2E, ClockWhoseNextAlarmIsFarAwayLoadsNoMediaFramework) {
    writeSettings({once(CurrentDate() + 1, "明日の会議")});
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    // Over its first ticks the clock shows the time and loads nothing for sound. Something that
    // must not happen can only be watched for a while: five seconds from the clock window on,
    // which shows the program is up, are a few ticks even of a slow build.
    bool readable = true;
    const bool loaded = WaitFor(
        [&] {
            const QString maps = MappedFiles(clock.pid());
            readable = readable && !maps.isEmpty();
            return MediaLoaded(maps) || !clock.running();
        },
        5000);
    EXPECT_TRUE(readable) << "the process's maps could not be read";
    EXPECT_FALSE(loaded) << "the media framework was loaded with no alarm near";
    EXPECT_TRUE(clock.running());
}

TEST_F(ClockE2E, MediaFrameworkIsReadyBeforeANearAlarmRings) {
    // Near enough to warm up on the first ticks, far enough that the ring follows later.
    constexpr int kLeadSeconds = 40;
    static_assert(kMediaWarmUpLeadSeconds > kLeadSeconds);
    ClockProcess clock(dir.path());
    // A sound for the media player (a wave file needs only the audio output, below).
    const QString sound = dir.filePath(QStringLiteral("tune.ogg"));
    const auto due = startBeforeRing(
        clock,
        [&sound](double ring) {
            AlarmRecord a = once(ring, "まもなく会議です");
            a.SoundFile = sound;
            return std::vector<AlarmRecord>{a};
        },
        kLeadSeconds);
    ASSERT_TRUE(due) << "no clock window before the ring";
    const double ring = *due;
    ASSERT_TRUE(WaitFor([&] { return MediaLoaded(MappedFiles(clock.pid())); }, msUntil(ring)))
        << "nothing was loaded for the alarm due in " << kLeadSeconds << " seconds";
    // The module comes first and the framework follows it a moment later: wait for the
    // framework itself.
    EXPECT_TRUE(WaitFor(
        [&] { return MappedFiles(clock.pid()).contains(QLatin1String("libgstreamer-1.0")); },
        msUntil(ring)))
        << "the framework itself";
    EXPECT_LT(CurrentDate(), ring) << "the warm-up came only with the ring";
    for (const XWindow& w : clock.windows()) EXPECT_FALSE(IsMessageWindow(w));
    // And the alarm still rings.
    EXPECT_TRUE(clock.waitForWindow(IsMessageWindow, msUntil(ring) + kEventTimeoutMs))
        << "the alarm did not ring";
}

// A wave alarm (here the default sound) plays through the audio output alone: its warm-up
// loads the module and connects to the sound server, and leaves the media player's framework
// unloaded.
TEST_F(ClockE2E, ANearWaveAlarmWarmsOnlyTheAudioOutput) {
    constexpr int kLeadSeconds = 40;
    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock, [](double ring) { return std::vector<AlarmRecord>{once(ring, "まもなく会議です")}; },
        kLeadSeconds);
    ASSERT_TRUE(due) << "no clock window before the ring";
    const double ring = *due;
    ASSERT_TRUE(WaitFor(
        [&] { return MappedFiles(clock.pid()).contains(QLatin1String(PELLORY_MULTIMEDIA_MODULE)); },
        msUntil(ring)))
        << "nothing was loaded for the alarm due in " << kLeadSeconds << " seconds";
    EXPECT_TRUE(
        WaitFor([&] { return MappedFiles(clock.pid()).contains(QLatin1String("libpulse")); },
                msUntil(ring)))
        << "the sound server's client";
    EXPECT_LT(CurrentDate(), ring) << "the warm-up came only with the ring";
    EXPECT_FALSE(MappedFiles(clock.pid()).contains(QLatin1String("libgstreamer-1.0")))
        << "the media player's framework was loaded for a wave file";
    EXPECT_TRUE(clock.waitForWindow(IsMessageWindow, msUntil(ring) + kEventTimeoutMs))
        << "the alarm did not ring";
}

}  // namespace
