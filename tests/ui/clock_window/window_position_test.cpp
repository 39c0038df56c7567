#include "ui/clock_window/window_position.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

// A platform that reports where the window stands is believed; one that places windows itself
// and reports (0, 0) keeps the position the clock was given, so the next save writes it back
// rather than 0,0.
TEST(WindowPosition, APositionNeverReportedIsNotOverwritten) {
    const struct {
        const char* name;
        bool reports;
        bool placed;
        QPoint reported;
        QPoint expected;
    } cases[] = {
        {"reported after a drag", true, true, QPoint(30, 40), QPoint(30, 40)},
        {"reported, never placed", true, false, QPoint(5, 6), QPoint(5, 6)},
        {"kept to itself", false, true, QPoint(0, 0), QPoint(400, 300)},
        {"kept to itself, never placed", false, false, QPoint(0, 0), QPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPosition position(c.reports);
        if (c.placed) position.placed(c.reports ? QPoint(1, 2) : QPoint(400, 300));
        EXPECT_EQ(position.current(c.reported), c.expected);
    }
}

// Only native Wayland keeps positions to itself among the platforms the clock runs on.
TEST(WindowPosition, TheOffscreenPlatformReportsPositions) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_TRUE(WindowPosition::PlatformReports());
}

}  // namespace
