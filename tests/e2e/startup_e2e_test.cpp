/*
 * Drives the real program from outside, through its windows, the pixels on the screen, its exit
 * code and the settings file in the test's folder. One test starts in a folder without settings,
 * checks the painted face and then reads what termination saved. The other starts two copies on
 * one folder and checks that the second only shows a message and exits, while the first keeps
 * running and the file stays untouched.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>

#include "clock_e2e_fixture.h"

namespace {

bool isGreen(QRgb p) {
    return qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80;
}

// Both loops include the last row and column, since QRect::bottom() is top + height - 1. A null
// screenshot counts as 0, so a caller that polls simply tries again.
int greenPixels(const QImage& shot, const QRect& area) {
    if (shot.isNull()) return 0;
    int green = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) green += isGreen(shot.pixel(x, y));
    return green;
}

TEST_F(ClockE2E, FirstStartShowsTheClockAndTerminationSavesTheSettings) {
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    const auto window = clock.waitForWindow(IsClockWindow, kStartTimeoutMs);
    ASSERT_TRUE(window) << "no clock window";
    EXPECT_TRUE(
        WindowProperty(*window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE")));

    // The labels are painted green on black: wait until the time line shows.
    const QRect ampm(window->geometry.topLeft() + QPoint(4, 17), QSize(141, 21));
    ASSERT_TRUE(WaitFor([&] { return greenPixels(ScreenShot(), ampm) > 30; }, kEventTimeoutMs));
    const QImage shot = ScreenShot();
    const QPoint origin = window->geometry.topLeft();
    const QRgb background = shot.pixel(origin + QPoint(85, 55));  // between the buttons
    // Equal channels mean a pure grey; the bounds accept 64 give or take 8.
    EXPECT_EQ(qRed(background), qGreen(background));
    EXPECT_EQ(qGreen(background), qBlue(background));
    EXPECT_GE(qRed(background), 56);
    EXPECT_LE(qRed(background), 72);
    for (const QPoint label : {QPoint(140, 8), QPoint(140, 82), QPoint(140, 45)}) {
        const QRgb p = shot.pixel(origin + label);
        // Rebuilding the colour with qRgb sets alpha to 255 on both sides, so only red, green and
        // blue are compared.
        EXPECT_EQ(qRgb(qRed(p), qGreen(p), qBlue(p)), qRgb(0, 0, 0))
            << label.x() << "," << label.y();
    }

    // The file must still be absent here, which shows that the bytes read below were written on
    // termination.
    EXPECT_FALSE(QFileInfo::exists(file("zanbel.ini")));
    ASSERT_TRUE(clock.terminate());
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
    const QByteArray saved = contents(file("zanbel.ini"));
    ASSERT_GE(saved.size(), 31);
    // The explicit length is needed because the literal holds zero bytes: 4 leading bytes plus 27
    // characters make 31.
    EXPECT_EQ(saved.left(31), QByteArray("\x01\x00\x1b\x00Kuroba-Clock 973a AlarmData", 31));
}

TEST_F(ClockE2E, SecondCopyShowsTheMessageAndLeavesTheFileAlone) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    const QByteArray before = contents(file("zanbel.ini"));
    const QDateTime modified = QFileInfo(file("zanbel.ini")).lastModified();

    ClockProcess first(dir.path());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";

    ClockProcess second(dir.path());
    ASSERT_TRUE(second.start());
    const auto box = second.waitForWindow(
        [](const XWindow& w) { return w.name == QStringLiteral("ペロリー"); }, kStartTimeoutMs);
    ASSERT_TRUE(box) << "the second copy showed no message";
    for (const XWindow& w : second.windows()) EXPECT_FALSE(IsClockWindow(w));
    ASSERT_TRUE(second.closeWithKey(*box, "Return", kEventTimeoutMs));
    ASSERT_TRUE(second.waitForExit(kExitTimeoutMs));
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(first.running());
    EXPECT_EQ(contents(file("zanbel.ini")), before);
    // A rewrite with identical bytes would pass the comparison of contents, but not this one. Both
    // come before first.terminate(), which may save.
    EXPECT_EQ(QFileInfo(file("zanbel.ini")).lastModified(), modified);
    EXPECT_TRUE(first.waitForWindow(IsClockWindow, kEventTimeoutMs));
    EXPECT_TRUE(first.terminate());
}

}  // namespace
