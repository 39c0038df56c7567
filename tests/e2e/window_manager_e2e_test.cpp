#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>

#include "clock_e2e_fixture.h"
#include "support/scoped_env.h"

namespace {

// The window manager's answer about the display, or empty when none runs there.
QString WindowManagerCheck() {
    return RunTool(TestDisplay(), QStringLiteral("xprop"),
                   {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
}

// The numbers of a CARDINAL property ("_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1").
QList<long> Cardinals(const QString& property) {
    QList<long> numbers;
    const QString values = property.section(QLatin1Char('='), 1);
    for (const QString& v : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long n = v.trimmed().toLong(&ok);
        if (ok) numbers << n;
    }
    return numbers;
}

// The window that has the focus, as the window manager says, in xdotool's decimal form.
QString ActiveWindow() {
    const QString line = RunTool(TestDisplay(), QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).match(line);
    if (!m.hasMatch()) return {};
    bool ok = false;
    const qulonglong id = m.captured().toULongLong(&ok, 16);
    return ok ? QString::number(id) : QString();
}

// On the test services' display with a window manager (openbox).
class WindowManagerE2E : public ClockE2E {
protected:
    std::unique_ptr<ScopedEnv> m_display;

    void SetUp() override {
        const QString wmDisplay = qEnvironmentVariable("PELLORY_TEST_WM_DISPLAY");
        if (wmDisplay.isEmpty()) GTEST_SKIP() << "no display with a window manager";
        m_display = std::make_unique<ScopedEnv>("PELLORY_TEST_DISPLAY", wmDisplay);
        ClockE2E::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!WindowManagerCheck().contains(QStringLiteral("window id")))
            GTEST_SKIP() << "no window manager on the test display";
    }
};

// Under a window manager the clock names itself and carries the program's icon; the title bar
// it shows for dragging holds the whole caption and offers no buttons: no close, minimise or
// maximise, no window menu.
TEST_F(WindowManagerE2E, TheDragTitleHasNoButtonsAndTheWindowItsIcon) {
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    const auto window = clock.waitForWindow(IsClockWindow, kStartTimeoutMs);
    ASSERT_TRUE(window) << "no clock window";
    EXPECT_EQ(window->name, QStringLiteral("ペロリー"));
    const QString icon = WindowProperty(*window, "_NET_WM_ICON");
    EXPECT_TRUE(icon.contains(QStringLiteral("_NET_WM_ICON(CARDINAL)"))) << icon.toStdString();
    EXPECT_TRUE(icon.contains(QStringLiteral("Icon (16 x 16)"))) << "no small picture";
    EXPECT_TRUE(icon.contains(QStringLiteral("Icon (128 x 128)"))) << "no large picture";

    // A press on the clock line brings the drag title.
    RunTool(
        TestDisplay(), QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), window->id, QStringLiteral("70"),
         QStringLiteral("25"), QStringLiteral("mousedown"), QStringLiteral("1")});
    QString name;
    EXPECT_TRUE(WaitFor(
        [&] {
            name = RunTool(TestDisplay(), QStringLiteral("xdotool"),
                           {QStringLiteral("getwindowname"), window->id})
                       .trimmed();
            return name == QStringLiteral("この部分をつかんで移動");
        },
        kEventTimeoutMs))
        << "no caption: " << name.toStdString();
    // The window manager draws no frame round the clock, so no buttons and no window menu.
    const QList<long> extents = Cardinals(WindowProperty(*window, "_NET_FRAME_EXTENTS"));
    EXPECT_EQ(extents, QList<long>({0, 0, 0, 0}));
    // The clock's own title bar: its dark blue across the top and the caption's white text,
    // which stops short of the right edge (the whole caption fits).
    const QImage shot = ScreenShot();
    const QPoint origin = window->geometry.topLeft();
    const QRgb bar = shot.pixel(origin + QPoint(146, 2));
    EXPECT_EQ(qRgb(qRed(bar), qGreen(bar), qBlue(bar)), qRgb(0, 0, 128));
    int whiteColumns = 0, lastWhite = -1;
    for (int x = 0; x < 149; ++x) {
        bool white = false;
        for (int y = 1; y < 17; ++y) white |= qGray(shot.pixel(origin + QPoint(x, y))) > 200;
        if (white) {
            ++whiteColumns;
            lastWhite = x;
        }
    }
    EXPECT_GE(whiteColumns, 60) << "no caption text in the title bar";
    EXPECT_LT(lastWhite, 146) << "the caption runs to the edge";
    RunTool(TestDisplay(), QStringLiteral("xdotool"),
            {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(clock.terminate());
}

// A second copy still says that one runs, with its box; once the box is closed the running
// clock is in front with the focus, taken back from another program's window.
TEST_F(WindowManagerE2E, SecondCopyBringsTheRunningClockToTheFront) {
    ClockProcess first(dir.path());
    ASSERT_TRUE(first.start());
    const auto clock = first.waitForWindow(IsClockWindow, kStartTimeoutMs);
    ASSERT_TRUE(clock) << "no clock window";

    // Another program takes the focus: a clock of another program folder.
    QTemporaryDir otherDir;
    ASSERT_TRUE(ClockProcess::InstallProgram(otherDir.path()));
    ClockProcess other(otherDir.path());
    ASSERT_TRUE(other.start());
    const auto otherClock = other.waitForWindow(IsClockWindow, kStartTimeoutMs);
    ASSERT_TRUE(otherClock);
    RunTool(TestDisplay(), QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherClock->id});
    ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == otherClock->id; }, kEventTimeoutMs));

    ClockProcess second(dir.path());
    ASSERT_TRUE(second.start());
    const auto box = second.waitForWindow(
        [](const XWindow& w) { return w.name == QStringLiteral("ペロリー") && !IsClockWindow(w); },
        kStartTimeoutMs);
    ASSERT_TRUE(box) << "the second copy showed no message";
    EXPECT_NE(ActiveWindow(), clock->id) << "the clock came forward before the box was closed";
    ASSERT_TRUE(second.closeWithKey(*box, "Return", kEventTimeoutMs));
    ASSERT_TRUE(second.waitForExit(kExitTimeoutMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == clock->id; }, kEventTimeoutMs))
        << "the focus is on " << ActiveWindow().toStdString();
    EXPECT_TRUE(first.terminate());
    EXPECT_TRUE(other.terminate());
}

}  // namespace
