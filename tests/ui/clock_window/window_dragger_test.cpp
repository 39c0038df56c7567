/*
 * Drags real frameless windows with WindowDragger and compares the window's position after each
 * tracked pointer step. A drag opens with begin at the press point; track then takes the held
 * buttons with the pointer's position and moves the window once the drag distance is passed.
 * Letting go of the buttons or calling end closes the drag, and later calls to track must leave
 * the window where it is.
 */
#include "ui/clock_window/window_dragger.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

// On a platform without system moves the window follows the pointer by its deltas, once the
// pointer has left the press point by the drag distance, until the button is let go.
TEST(WindowDragger, FollowsThePointerPastTheDragDistance) {
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(100, 50);
    window.show();
    window.move(200, 150);
    WindowDragger dragger(&window);
    const QPointF press(250, 170);
    const int d = QApplication::startDragDistance();
    dragger.begin(press);
    // Expected positions are the start (200, 150) plus the pointer's offset from the press, so
    // (-40, 30) gives (160, 180). Any held button keeps the drag going, as the right one does.
    // After the release a pressed left button does not resume it without a new begin.
    const struct {
        QPointF pointer;
        Qt::MouseButtons buttons;
        QPoint window;
    } steps[] = {
        {press + QPointF(1, 1), Qt::LeftButton, {200, 150}},
        {press + QPointF(d - 1, 0), Qt::LeftButton, {200, 150}},
        {press + QPointF(d + 5, 0), Qt::LeftButton, {200 + d + 5, 150}},
        {press + QPointF(-40, 30), Qt::LeftButton, {160, 180}},
        {press + QPointF(-41, 29), Qt::RightButton, {159, 179}},
        {press + QPointF(90, 90), Qt::NoButton, {159, 179}},  // released
        {press + QPointF(95, 95), Qt::LeftButton, {159, 179}},
    };
    for (const auto& s : steps) {
        dragger.track(s.buttons, s.pointer);
        EXPECT_EQ(window.pos(), s.window) << s.pointer.x() << "," << s.pointer.y();
    }
    EXPECT_FALSE(dragger.isFollowing());
}

TEST(WindowDragger, EndStopsFollowing) {
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.show();
    window.move(10, 10);
    WindowDragger dragger(&window);
    dragger.begin(QPointF(20, 20));
    // The pointer goes 40 to the right, past the drag distance, which takes the window from x 10
    // to 50.
    dragger.track(Qt::LeftButton, QPointF(60, 20));
    EXPECT_TRUE(dragger.isFollowing());
    EXPECT_EQ(window.pos(), QPoint(50, 10));
    dragger.end();
    dragger.track(Qt::LeftButton, QPointF(90, 90));
    EXPECT_EQ(window.pos(), QPoint(50, 10));
}

}  // namespace
