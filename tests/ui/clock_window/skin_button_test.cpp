/*
 * Checks the four picture buttons of the clock window: which picture they show at rest, while held
 * and after release, and when a release runs the command. A shared table pairs each button with
 * its built-in picture and bitmap file names, and the tests loop over it. Bitmaps are written into
 * the test directory just before a press, and the button has to pick them up without a reload.
 * Whether a command ran is read from its side effects: the hidden lblAMPM label, the recorded
 * commits and modals, and the programEnded signal.
 */
#include "ui/clock_window/skin_button.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "support/clock_fixture.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/clock_window/skin_pictures.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

// Brings both sides of a comparison to one pixel format, so that a difference in format or alpha
// channel does not count as a difference in picture.
QImage plain(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

// Returns the image it saved, so a test can compare the button with it directly. It uses
// EXPECT_TRUE because the ASSERT macros need a function returning void.
QImage writeBitmap(const QString& path, QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "BMP"));
    return image;
}

struct ButtonCase {
    const char* name;
    // A pointer to member rather than a button: the table is built before any clock exists, and
    // each test resolves it against its own clock with (*clock).*c.button.
    SkinButton* const frmKuroba::*button;
    SkinPicture builtIn;
    const char* pressedFile;
    const char* releasedFile;
};

const ButtonCase kButtons[] = {
    {"cmdMount", &frmKuroba::cmdMount, SkinPicture::Mount, "b21.bmp", "b11.bmp"},
    {"cmdSet", &frmKuroba::cmdSet, SkinPicture::Set, "b22.bmp", "b12.bmp"},
    {"cmdQuit", &frmKuroba::cmdQuit, SkinPicture::Quit, "b23.bmp", "b13.bmp"},
    {"cmdMin", &frmKuroba::cmdMin, SkinPicture::Min, "b24.bmp", "b14.bmp"},
};

using SkinButtons = ClockWindowTest;

TEST_F(SkinButtons, BuiltInPicturesFillTheirButtons) {
    for (const auto& c : kButtons) {
        SCOPED_TRACE(c.name);
        SkinButton* b = (*clock).*c.button;
        EXPECT_EQ(b->picture().size(), BuiltInPictureSize(c.builtIn));
        EXPECT_EQ(b->size(), BuiltInPictureSize(c.builtIn));
        EXPECT_EQ(plain(b->picture()), plain(BuiltInPicture(c.builtIn)));
    }
}

// Press shows the pressed bitmap; a release off the button shows the released one and runs
// nothing, so the program keeps running after a press on quit that slides off.
TEST_F(SkinButtons, ReleaseOutsideShowsTheReleasedBitmapAndRunsNothing) {
    clock->show();
    QSignalSpy ended(clock.get(), &frmKuroba::programEnded);
    // Steps through 10, 50, 90 and 130, in red for pressed and green for released, so all eight
    // bitmaps differ and one loaded for the wrong button or state fails the comparison.
    int colour = 10;
    for (const auto& c : kButtons) {
        SCOPED_TRACE(c.name);
        SkinButton* b = (*clock).*c.button;
        const QImage pressed = writeBitmap(file(c.pressedFile), QColor(colour, 0, 0), b->size());
        const QImage released = writeBitmap(file(c.releasedFile), QColor(0, colour, 0), b->size());
        colour += 40;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(plain(b->picture()), pressed);
        // Eight pixels beyond the right edge, yet still delivered to b, as a widget holding the
        // mouse would receive it.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() + 8, 5));
        EXPECT_EQ(plain(b->picture()), released);
    }
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(clock->isUnloaded());
    EXPECT_TRUE(clock->lblAMPM->isVisibleTo(clock.get()));
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_TRUE(commits.empty());
}

// A missing bitmap and one that cannot be read both keep the built-in picture, and the
// button still does its work.
TEST_F(SkinButtons, MissingOrUnreadableBitmapKeepsTheBuiltInPicture) {
    clock->show();
    for (bool garbage : {false, true}) {
        SCOPED_TRACE(garbage ? "unreadable" : "missing");
        if (garbage) {
            for (const auto& c : kButtons)
                for (const char* name : {c.pressedFile, c.releasedFile}) {
                    QFile f(file(name));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    // Begins with the BMP signature "BM" but has no valid header after it, so the
                    // file is found and decoding fails.
                    f.write("BM not a bitmap at all");
                }
        }
        for (const auto& c : kButtons) {
            SkinButton* b = (*clock).*c.button;
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_EQ(plain(b->picture()), plain(BuiltInPicture(c.builtIn))) << c.name;
        }
        // cmdQuit is left out of the releases, since running it would end the program before the
        // second round.
        QTest::mouseRelease(clock->cmdMin, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(clock->cmdMount, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(clock->cmdSet, Qt::LeftButton, {}, QPoint(5, 5));
        for (const auto& c : kButtons) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(plain(((*clock).*c.button)->picture()), plain(BuiltInPicture(c.builtIn)));
        }
        EXPECT_TRUE(clock->lblAMPM->isHidden());
        // cmdMin hid the label; showing it again lets the second round prove that the command ran
        // anew.
        clock->lblAMPM->show();
    }
    // One entry per round, from the missing and the unreadable pass.
    EXPECT_EQ(commits, (std::vector<int16_t>{-1, -1}));
    EXPECT_EQ(modals, (QStringList{QStringLiteral("frmAbout"), QStringLiteral("frmAbout")}));
}

// Without bitmap files a held button shows its built-in picture sunken: shifted a pixel down and
// right inside a dark top-left and light bottom-right edge; released, it shows it flat again.
// A pressed bitmap shows as it is.
TEST_F(SkinButtons, HeldButtonsLookPressed) {
    clock->show();
    for (const auto& c : kButtons) {
        SCOPED_TRACE(c.name);
        SkinButton* b = (*clock).*c.button;
        const QImage flat = plain(BuiltInPicture(c.builtIn));
        ASSERT_EQ(plain(b->grab()), flat);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage held = plain(b->grab());
        EXPECT_TRUE(b->looksPressed());
        EXPECT_NE(held, flat);
        // The ranges leave out the corners, where a dark and a light edge meet. For a button 17
        // pixels wide, x runs from 1 to 14 and the bottom edge is read at 2 to 15.
        for (int x = 1; x < held.width() - 2; ++x) {
            EXPECT_LT(qGray(held.pixel(x, 0)), 100) << "top edge at " << x;
            EXPECT_LT(qGray(held.pixel(x, 1)), 100) << "the picture's own light edge is covered";
            EXPECT_GT(qGray(held.pixel(x + 1, held.height() - 1)), 200) << "bottom edge at " << x;
        }
        for (int y = 1; y < held.height() - 2; ++y) {
            EXPECT_LT(qGray(held.pixel(0, y)), 100) << "left edge at " << y;
            EXPECT_GT(qGray(held.pixel(held.width() - 1, y + 1)), 200) << "right edge at " << y;
        }
        // The inside is the picture moved by one pixel.
        int moved = 0, same = 0;
        // Starts at 2 because rows and columns 0 and 1 are dark edge, and stops before the light
        // one. Held pixel (2, 2) must equal flat pixel (1, 1); a 17 by 20 button gives 14 * 17 =
        // 238 such pixels.
        for (int y = 2; y < held.height() - 1; ++y)
            for (int x = 2; x < held.width() - 1; ++x) {
                if (held.pixel(x, y) == flat.pixel(x - 1, y - 1)) ++moved;
                ++same;
            }
        EXPECT_EQ(moved, same);
        // Released off the button so that no command runs.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() + 8, 5));
        EXPECT_FALSE(b->looksPressed());
        EXPECT_EQ(plain(b->grab()), flat);
    }

    // With a pressed bitmap on disk the sunken drawing is not applied, so the grab must equal the
    // file pixel for pixel.
    SkinButton* b = clock->cmdMin;
    const QImage pressed = writeBitmap(file("b24.bmp"), QColor(200, 10, 10), b->size());
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b->looksPressed());
    EXPECT_EQ(plain(b->grab()), pressed);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() + 8, 5));
}

// The release point counts only strictly inside the image, in twips; any mouse button.
TEST_F(SkinButtons, ReleaseRunsTheCommandOnlyStrictlyInside) {
    // At 15 twips to the pixel, a 17 by 20 pixel button measures 255 by 300. Half a twip inside a
    // border, as at 254.5, still runs the command, while 0 and 255 themselves do not.
    const float w = PixelsToTwips(clock->cmdMin->width());   // 255
    const float h = PixelsToTwips(clock->cmdMin->height());  // 300
    const struct {
        float x, y;
        Qt::MouseButton button;
        bool runs;
    } cases[] = {
        {w / 2, h / 2, Qt::LeftButton, true},       {w / 2, h / 2, Qt::RightButton, true},
        {w / 2, h / 2, Qt::MiddleButton, true},     {0.5f, 0.5f, Qt::LeftButton, true},
        {w - 0.5f, h - 0.5f, Qt::LeftButton, true}, {0, h / 2, Qt::LeftButton, false},
        {w, h / 2, Qt::LeftButton, false},          {w / 2, 0, Qt::LeftButton, false},
        {w / 2, h, Qt::LeftButton, false},          {-1, h / 2, Qt::LeftButton, false},
        {w / 2, h + 15, Qt::LeftButton, false},
    };
    for (const auto& c : cases) {
        // Undoes the hiding by an earlier case; otherwise a case that runs nothing would find the
        // label already hidden and fail.
        clock->lblAMPM->show();
        clock->cmdMin_MouseUp(c.button, Qt::NoModifier, c.x, c.y);
        EXPECT_EQ(clock->lblAMPM->isHidden(), c.runs) << c.x << "," << c.y;
    }
}

// A click with the right button on a skin button runs its command like a left click.
TEST_F(SkinButtons, RightClickRunsTheCommand) {
    clock->show();
    QTest::mouseClick(clock->cmdMount, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(clock->cmdSet, Qt::RightButton, {}, QPoint(10, 10));
    // The two clicks together leave exactly one commit and one modal window, so neither command
    // ran twice.
    EXPECT_EQ(commits, (std::vector<int16_t>{-1}));
    EXPECT_EQ(modals, (QStringList{QStringLiteral("frmAbout")}));
}

// Press on one button, release over another: neither runs.
TEST_F(SkinButtons, PressOnOneReleaseOnAnotherRunsNothing) {
    clock->show();
    QSignalSpy ended(clock.get(), &frmKuroba::programEnded);
    // geometry() is in the parent's coordinates, while the release is sent to cmdMin and needs a
    // point relative to it, hence the subtraction.
    const QPoint overQuit = clock->cmdQuit->geometry().center() - clock->cmdMin->pos();
    QTest::mousePress(clock->cmdMin, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(clock->cmdMin, Qt::LeftButton, {}, overQuit);
    EXPECT_FALSE(clock->lblAMPM->isHidden());
    EXPECT_EQ(ended.count(), 0);
}

}  // namespace
