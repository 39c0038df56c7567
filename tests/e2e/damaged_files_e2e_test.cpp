// The real program with lock and settings files that a crash or a disk fault spoilt.
#include <gtest/gtest.h>

#include <QDir>

#include "clock_e2e_fixture.h"

namespace {

// Starts the real clock on a folder whose lock or settings file has been spoilt and watches which
// window appears first. A message box can carry the same title as the clock window, so a title
// match counts as a box only once IsClockWindow has ruled the window out. Each wait accepts either
// kind, so an unwanted message is reported as such instead of running into the timeout.
bool IsMessageBox(const XWindow& w) {
    return w.name == QStringLiteral("ペロリー") && !IsClockWindow(w);
}

TEST_F(ClockE2E, BrokenLockFilesDoNotPreventAStart) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"empty", {}}, {"garbage", "\x13garbage\nnot a lock"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile lock(file("zanbel.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(c.content);
        // Closing flushes the buffered bytes, so the program starts on the complete spoilt file.
        lock.close();

        ClockProcess clock(dir.path());
        ASSERT_TRUE(clock.start());
        const auto window = clock.waitForWindow(
            [](const XWindow& w) { return IsClockWindow(w) || IsMessageBox(w); }, kStartTimeoutMs);
        ASSERT_TRUE(window) << "the program showed nothing";
        EXPECT_TRUE(IsClockWindow(*window)) << "a message instead of the clock";
        // The next case reuses this folder, so the process has to be gone first.
        ASSERT_TRUE(clock.terminate());
        EXPECT_EQ(clock.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(file("zanbel.ini")));
    }
}

TEST_F(ClockE2E, ADamagedSettingsFileIsKeptBesideTheNewOneAndToldOnce) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    QByteArray damaged = contents(file("zanbel.ini"));
    // Four bytes precede the text, so offset 6 is the "r" of "Kuroba"; the length stays the same.
    damaged[6] = 'X';  // one byte of the magic
    {
        QFile f(file("zanbel.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(damaged), damaged.size());
    }

    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    // The reader's old-format message, then where the file's bytes were kept.
    int boxes = 0;
    std::optional<XWindow> shown;
    // Ends at the clock window, at a timeout (empty result) or at a sixth box. Box, box, clock
    // leaves boxes at 2.
    while ((shown = clock.waitForWindow(
                [](const XWindow& w) { return IsClockWindow(w) || IsMessageBox(w); },
                kStartTimeoutMs)) &&
           IsMessageBox(*shown) && boxes < 5) {
        ++boxes;
        ASSERT_TRUE(clock.closeWithKey(*shown, "Return", kEventTimeoutMs));
    }
    ASSERT_TRUE(shown && IsClockWindow(*shown)) << "no clock window after " << boxes << " boxes";
    EXPECT_EQ(boxes, 2);
    const QStringList copies =
        QDir(dir.path()).entryList({QStringLiteral("zanbel.ini.damaged-*")}, QDir::Files);
    // Fatal, because copies[0] is read below.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(contents(dir.filePath(copies[0])), damaged);

    ASSERT_TRUE(clock.terminate());
    // Compared again after the exit, since shutting down must leave the copy alone too.
    EXPECT_EQ(contents(dir.filePath(copies[0])), damaged);
    EXPECT_TRUE(contents(file("zanbel.ini")).startsWith("\x01\x00\x1b\x00Kuroba-Clock 973a"));

    // The new file is whole: the next start shows the clock straight away and keeps no copy.
    ClockProcess next(dir.path());
    ASSERT_TRUE(next.start());
    const auto first = next.waitForWindow(
        [](const XWindow& w) { return IsClockWindow(w) || IsMessageBox(w); }, kStartTimeoutMs);
    ASSERT_TRUE(first);
    EXPECT_TRUE(IsClockWindow(*first));
    ASSERT_TRUE(next.terminate());
    // Equal name lists mean no copy was added, renamed or removed.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("zanbel.ini.damaged-*")}, QDir::Files),
              copies);
}

}  // namespace
