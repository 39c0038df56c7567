#include "ui/clock_window/frm_kuroba.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/engine/clock_tick.h"
#include "core/engine/sound.h"
#include "core/window/top_most.h"
#include "support/clock_fixture.h"
#include "support/platform_fakes.h"
#include "support/scripted_media_backend.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/clock_window/skin_button.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

using ClockWindow = ClockWindowTest;

TEST_F(ClockWindow, LinesStandOneUnderTheOtherWithTheButtonsInARowAllInsideTheWindow) {
    const QRect window = clock->rect();
    QWidget* const lines[] = {clock->lblDate, clock->lblAMPM, clock->lblDisp, clock->cmdSet,
                              clock->lblNext};
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i]->objectName().toStdString());
        if (i > 0) {
            EXPECT_GT(lines[i]->y(), lines[i - 1]->y());
        }
    }
    // The three text lines share one left edge and one width, the whole window but a margin.
    for (QWidget* w : {clock->lblAMPM, clock->lblDisp, clock->lblMidoku}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->x(), clock->lblDate->x());
        EXPECT_EQ(w->width(), clock->lblDate->width());
    }
    EXPECT_GT(clock->lblDate->x(), 0);
    EXPECT_GT(clock->lblDate->width(), window.width() * 9 / 10);
    // The buttons: one row, left to right, none over another; set and register on the left,
    // minimise and quit on the right.
    SkinButton* const row[] = {clock->cmdSet, clock->cmdMount, clock->cmdMin, clock->cmdQuit};
    for (size_t i = 1; i < std::size(row); ++i) {
        SCOPED_TRACE(row[i]->objectName().toStdString());
        EXPECT_EQ(row[i]->y(), row[0]->y());
        EXPECT_EQ(row[i]->height(), row[0]->height());
        EXPECT_GE(row[i]->x(), row[i - 1]->geometry().right());
    }
    EXPECT_LT(clock->cmdMount->geometry().right(), window.center().x());
    EXPECT_GT(clock->cmdMin->x(), window.center().x());
    // "次" stands before the next alarm; the away mark covers that line when it shows.
    EXPECT_EQ(clock->Label1->y(), clock->lblNext->y());
    EXPECT_LE(clock->Label1->geometry().right(), clock->lblNext->x());
    EXPECT_EQ(clock->lblMidoku->y(), clock->lblNext->y());
    EXPECT_EQ(clock->lblMidoku->geometry().right(), clock->lblNext->geometry().right());
    QWidget* const everything[] = {clock->lblDate,  clock->lblAMPM,  clock->lblDisp, clock->cmdSet,
                                   clock->cmdMount, clock->cmdMin,   clock->cmdQuit, clock->Label1,
                                   clock->lblNext,  clock->lblMidoku};
    for (QWidget* w : everything) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(window.contains(w->geometry()))
            << w->geometry().x() << "," << w->geometry().y();
        EXPECT_FALSE(w->geometry().isEmpty());
    }
    // Nothing cut off: the ink of the fixed texts fits their labels whole.
    for (QLabel* l : {static_cast<QLabel*>(clock->lblAMPM), static_cast<QLabel*>(clock->Label1),
                      static_cast<QLabel*>(clock->lblMidoku)}) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QRect ink = l->fontMetrics().tightBoundingRect(l->text());
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
        EXPECT_LE(ink.height(), l->contentsRect().height());
    }
    EXPECT_EQ(clock->size(), QSize(TwipsToPixels(k.FullWidth), TwipsToPixels(k.FullHeight)));
    EXPECT_EQ(clock->minimumSize(), clock->maximumSize());
    EXPECT_EQ(clock->lblAMPM->font().pointSizeF(), 13.5);
    EXPECT_TRUE(clock->lblAMPM->font().bold());
    for (QWidget* w : {static_cast<QWidget*>(clock->lblDate), static_cast<QWidget*>(clock->lblDisp),
                       static_cast<QWidget*>(clock->lblNext), static_cast<QWidget*>(clock->Label1)})
        EXPECT_EQ(w->font().pointSizeF(), 9.0);
    EXPECT_EQ(clock->Label1->text(), QStringLiteral("次"));
    EXPECT_EQ(clock->lblMidoku->text(), QStringLiteral("留守中にｱﾗｰﾑが鳴りました"));
    EXPECT_TRUE(clock->lblMidoku->isHidden());
    EXPECT_EQ(WidgetForeColour(clock->Label1), VbRgb(255, 255, 255));
    EXPECT_EQ(WidgetBackColour(clock->Label1), VbRgb(64, 64, 64));
}

TEST_F(ClockWindow, StartUpFixesTheMetricsOfTheDesign) {
    EXPECT_EQ(k.FullWidth, 2235);
    EXPECT_EQ(k.FullHeight, 1350);
    EXPECT_EQ(k.CompactHeight, 321);
    EXPECT_EQ(k.ProgramDir, DirectoryPrefix(dir.path()));
    EXPECT_TRUE(clock->Timer->isActive());
    EXPECT_EQ(clock->Timer->interval(), 2000);
    ASSERT_GE(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep"));
}

// The labels take the configured colours as a set; the clock reads them back from lblAMPM.
TEST_F(ClockWindow, LabelColoursFollowTheSettings) {
    clock->setLabelForeColour(VbRgb(10, 20, 30));
    clock->setLabelBackColour(VbRgb(200, 100, 50));
    clock->setWindowBackColour(VbRgb(1, 2, 3));
    for (QWidget* l :
         {static_cast<QWidget*>(clock->lblAMPM), static_cast<QWidget*>(clock->lblDate),
          static_cast<QWidget*>(clock->lblDisp), static_cast<QWidget*>(clock->lblNext)}) {
        EXPECT_EQ(WidgetForeColour(l), VbRgb(10, 20, 30));
        EXPECT_EQ(WidgetBackColour(l), VbRgb(200, 100, 50));
    }
    EXPECT_EQ(clock->labelForeColour(), VbRgb(10, 20, 30));
    EXPECT_EQ(clock->labelBackColour(), VbRgb(200, 100, 50));
    EXPECT_EQ(clock->windowBackColour(), VbRgb(1, 2, 3));
    EXPECT_EQ(WidgetBackColour(clock->Label1), VbRgb(64, 64, 64));
}

TEST_F(ClockWindow, PositionAndSizeAreInTwips) {
    clock->moveWindow(1500, 3000);
    EXPECT_EQ(clock->pos(), QPoint(100, 200));
    EXPECT_EQ(clock->windowLeft(), 1500);
    EXPECT_EQ(clock->windowTop(), 3000);
    clock->resizeWindow(2235, 321);
    EXPECT_EQ(clock->height(), 21);
    EXPECT_EQ(clock->windowWidth(), 2235);
}

// Top-most on and off keeps the window shown where it stands; the option bit withdraws it.
TEST_F(ClockWindow, TopMostKeepsThePosition) {
    clock->show();
    clock->move(120, 80);
    const struct {
        int16_t options;
        bool on, topMost;
    } cases[] = {{0, true, true}, {0, false, false}, {0x0002, true, false}, {0x0002, false, false}};
    for (const auto& c : cases) {
        k.settings.OptionFlags = c.options;
        SetTopMost(k, c.on);
        EXPECT_EQ(clock->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.topMost)
            << c.options << " " << c.on;
        EXPECT_TRUE(clock->isVisible());
        EXPECT_EQ(clock->pos(), QPoint(120, 80));
    }
}

// A caption brings the clock's own title bar holding the whole caption; the window manager
// never gets to frame the clock, so it adds no buttons and no window menu.
TEST_F(ClockWindow, CaptionBringsTheTitleBar) {
    clock->show();
    EXPECT_TRUE(clock->windowFlags().testFlag(Qt::FramelessWindowHint));
    for (const QString& caption :
         {QStringLiteral("この部分をつかんで移動"), QStringLiteral(" "), QString()}) {
        SCOPED_TRACE(caption.toStdString());
        clock->setWindowCaption(caption);
        EXPECT_EQ(clock->windowCaption(), caption);
        EXPECT_EQ(clock->windowTitle(), caption.isEmpty() ? QStringLiteral("ペロリー") : caption);
        EXPECT_TRUE(clock->windowFlags().testFlag(Qt::FramelessWindowHint));
        for (const Qt::WindowType button :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint,
              Qt::WindowSystemMenuHint})
            EXPECT_FALSE(clock->windowFlags().testFlag(button));
        EXPECT_EQ(clock->dragTitle->isVisible(), !caption.isEmpty());
        if (caption.isEmpty()) continue;
        EXPECT_EQ(clock->dragTitle->text(), caption);
        EXPECT_EQ(clock->dragTitle->shownText(), caption);
        EXPECT_LE(clock->dragTitle->fontMetrics().horizontalAdvance(caption),
                  clock->dragTitle->contentsRect().width() - clock->dragTitle->indent())
            << "the caption does not fit its title bar";
        EXPECT_EQ(clock->dragTitle->width(), clock->width());
        EXPECT_EQ(clock->dragTitle->pos(), QPoint(0, 0));
    }
}

// Presses on the window's background and on the clock line start a move with any button,
// on the date line with the left button only; the other labels keep their presses.
TEST_F(ClockWindow, PressesThatStartAMove) {
    clock->show();
    const QPoint background = clock->cmdMount->geometry().topRight() + QPoint(20, 5);
    const struct {
        QWidget* w;
        QPoint at;
        Qt::MouseButton button;
        bool moves;
    } cases[] = {
        {clock.get(), background, Qt::LeftButton, true},
        {clock.get(), background, Qt::RightButton, true},
        {clock->lblAMPM, {10, 5}, Qt::LeftButton, true},
        {clock->lblAMPM, {10, 5}, Qt::RightButton, true},
        {clock->lblDate, {10, 5}, Qt::LeftButton, true},
        {clock->lblDate, {10, 5}, Qt::RightButton, false},
        {clock->lblNext, {10, 5}, Qt::LeftButton, false},
        {clock->Label1, {5, 5}, Qt::LeftButton, false},
        {clock->lblDisp, {10, 5}, Qt::LeftButton, false},
    };
    for (const auto& c : cases) {
        clock->setWindowCaption(QString());
        clock->move(200, 150);
        k.LastLeft = k.LastTop = -1;
        QTest::mousePress(c.w, c.button, {}, c.at);
        const bool moving = clock->windowCaption() == QStringLiteral("この部分をつかんで移動");
        EXPECT_EQ(moving, c.moves) << c.w->metaObject()->className() << " " << c.button;
        if (moving) {
            EXPECT_EQ(k.LastLeft, 200 * 15);
            EXPECT_EQ(k.LastTop, 150 * 15);
        }
        QTest::mouseRelease(c.w, c.button, {}, c.at);
    }
}

// A drag from the clock line carries the window along; a shaky click leaves it in place.
TEST_F(ClockWindow, DragFromTheClockLineMovesTheWindow) {
    clock->show();
    clock->move(200, 150);
    const QPointF press = clock->lblAMPM->mapToGlobal(QPointF(10, 5));
    QTest::mousePress(clock->lblAMPM, Qt::LeftButton, {}, QPoint(10, 5));
    const QPoint atPress = clock->geometry().topLeft();
    const auto dragBy = [&](QPointF delta) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(10, 5) + delta, press + delta, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(clock->lblAMPM, &drag);
    };
    dragBy(QPointF(2, 1));
    EXPECT_EQ(clock->geometry().topLeft(), atPress);
    dragBy(QPointF(60, 40));
    const QPoint moved = clock->geometry().topLeft() - atPress;
    // The offscreen platform puts a frame round a captioned window; allow for its margin.
    EXPECT_NEAR(moved.x(), 60, 3);
    EXPECT_NEAR(moved.y(), 40, 3);
    QTest::mouseRelease(clock->lblAMPM, Qt::LeftButton, {}, QPoint(70, 45));
}

// While the caption shows, the clock's own title bar is what the user grabs: a drag on it
// carries the window along, as on a window manager's title bar.
TEST_F(ClockWindow, DragOnTheTitleBarMovesTheWindow) {
    clock->show();
    clock->move(200, 150);
    clock->BeginMove();
    ASSERT_TRUE(clock->dragTitle->isVisible());
    const QPoint inTitle(20, clock->dragTitle->height() / 2);
    const QPointF press = clock->dragTitle->mapToGlobal(QPointF(inTitle));
    QTest::mousePress(clock->dragTitle, Qt::LeftButton, {}, inTitle);
    const QPoint atPress = clock->geometry().topLeft();
    QMouseEvent drag(QEvent::MouseMove, QPointF(inTitle) + QPointF(-50, 30),
                     press + QPointF(-50, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(clock->dragTitle, &drag);
    const QPoint moved = clock->geometry().topLeft() - atPress;
    EXPECT_NEAR(moved.x(), -50, 3);
    EXPECT_NEAR(moved.y(), 30, 3);
    QTest::mouseRelease(clock->dragTitle, Qt::LeftButton, {}, inTitle + QPoint(-50, 30));
    EXPECT_EQ(clock->windowCaption(), QStringLiteral("この部分をつかんで移動"));
}

TEST_F(ClockWindow, CompactButtonShrinksToTheDateLine) {
    QTest::mouseClick(clock->cmdMin, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(clock->lblAMPM->isHidden());
    EXPECT_FALSE(clock->isClockVisible());
    EXPECT_EQ(clock->height(), TwipsToPixels(k.CompactHeight));
    EXPECT_EQ(clock->windowWidth(), k.FullWidth);
}

// The compact line ends in "…" when the notice after the date and time is too long for it;
// the caption itself stays whole, and a short line is drawn as it is.
TEST_F(ClockWindow, CompactLineElidesALongNotice) {
    clock->show();
    clock->cmdMin_MouseUp(Qt::LeftButton, Qt::NoModifier, 100, 100);
    ASSERT_FALSE(clock->isClockVisible());
    const struct {
        const char* name;
        QString notice;
        bool elided;
    } cases[] = {
        {"short", QStringLiteral("会議"), false},
        {"long", QStringLiteral("午後の会議の資料を印刷して三階の大会議室へ持っていくこと"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock->setLabelCaption(ClockLabel::Date, QStringLiteral("12/21月 10:00 ") + c.notice);
        const QString caption = clock->lblDate->text();
        EXPECT_TRUE(caption.endsWith(c.notice));
        const QString shown = clock->lblDate->shownText();
        const int room = clock->lblDate->contentsRect().width();
        EXPECT_LE(clock->lblDate->fontMetrics().horizontalAdvance(shown), room);
        if (c.elided) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(caption.startsWith(shown.chopped(1)));
        } else {
            EXPECT_EQ(shown, caption);
        }
    }
}

// The clock line comes back at once; the full height with the first tick that finds the
// window still, which is the same tick unless the window has just been moved.
TEST_F(ClockWindow, DoubleClickOnTheDateLineRestoresTheClockLine) {
    clock->show();
    for (bool justMoved : {false, true}) {
        SCOPED_TRACE(justMoved ? "just moved" : "standing still");
        clock->cmdMin_MouseUp(Qt::LeftButton, Qt::NoModifier, 100, 100);
        ASSERT_FALSE(clock->isClockVisible());
        k.LastLeft = clock->windowLeft() + (justMoved ? 150 : 0);
        k.LastTop = clock->windowTop();
        clock->lblDate_DblClick();
        EXPECT_TRUE(clock->isClockVisible());
        EXPECT_FALSE(clock->lblAMPM->text().isEmpty());
        EXPECT_EQ(clock->windowCaption(), justMoved ? QStringLiteral(" ") : QString());
        EXPECT_EQ(clock->height(), TwipsToPixels(justMoved ? k.CompactHeight : k.FullHeight));
        Timer_Timer(k);
        EXPECT_EQ(clock->windowCaption(), QString());
        EXPECT_EQ(clock->height(), TwipsToPixels(k.FullHeight));
    }
    // In the normal layout a double-click does nothing.
    const QString clockLine = clock->lblAMPM->text();
    clock->lblDate_DblClick();
    EXPECT_TRUE(clock->isClockVisible());
    EXPECT_EQ(clock->windowCaption(), QString());
    EXPECT_EQ(clock->lblAMPM->text(), clockLine);
}

// The menu on a right release over the date line; 再生中止 only while a sound is open.
TEST_F(ClockWindow, MenuWithoutSoundOffersSevenItems) {
    clock->show();
    QStringList seen;
    onMenu = [&seen](QMenu& menu) { seen = offered(menu); };
    QTest::mouseClick(clock->lblDate, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("設定(&S)"), QStringLiteral("登録(&M)"),
                                 QStringLiteral("一覧(&L)"), QStringLiteral("掲示(&D)"),
                                 QStringLiteral("最大化(&X)"), QStringLiteral("最小化(&N)"),
                                 QStringLiteral("終了(C)")}));
    QTest::mouseClick(clock->lblDate, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(menus, 1);
}

TEST_F(ClockWindow, MenuWhileASoundPlaysOffersStop) {
    ScriptedMci mci;
    k.mci.use(mci.control);
    mci.control.FileName = dir.filePath(QStringLiteral("ring.wav"));
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Play"));
    ASSERT_NE(mci.control.Mode(), MediaControl::kModeNotOpen);
    clock->show();
    QStringList seen;
    onMenu = [&seen](QMenu& menu) {
        seen = offered(menu);
        for (QAction* a : menu.actions())
            if (a->text() == QStringLiteral("再生中止(&T)")) a->trigger();
    };
    QTest::mouseClick(clock->lblDate, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("設定(&S)"), QStringLiteral("登録(&M)"),
                                 QStringLiteral("一覧(&L)"), QStringLiteral("掲示(&D)"),
                                 QStringLiteral("再生中止(&T)"), QStringLiteral("最大化(&X)"),
                                 QStringLiteral("最小化(&N)"), QStringLiteral("終了(C)")}));
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
    EXPECT_EQ(mci.backend->calls.back(), QStringLiteral("close"));
    EXPECT_FALSE(mci.backend->playing);
    k.mci.useQuiet();
}

TEST_F(ClockWindow, MenuWhileFallbackBeepsSoundOffersStopAndItSilencesThem) {
    ScriptedMci mci;
    CountingBeeper beeper;
    k.mci.use(mci.control);
    k.beeper.use(beeper);
    QString missing = dir.filePath(QStringLiteral("gone.wav"));
    mci.backend->openFaults[missing] = MediaFault::NotFound;
    PlayAlarmSound(k, missing);
    ASSERT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
    clock->show();
    QStringList seen;
    onMenu = [&seen](QMenu& menu) {
        seen = offered(menu);
        for (QAction* a : menu.actions())
            if (a->text() == QStringLiteral("再生中止(&T)")) a->trigger();
    };
    beeper.beeping = true;
    QTest::mouseClick(clock->lblDate, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_TRUE(seen.contains(QStringLiteral("再生中止(&T)")));
    EXPECT_EQ(beeper.stops, 1);

    // Once the beeps are over there is nothing to stop.
    beeper.beeping = false;
    QTest::mouseClick(clock->lblDate, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_FALSE(seen.contains(QStringLiteral("再生中止(&T)")));
    k.mci.useQuiet();
    k.beeper.useQuiet();
}

// Both lists lower the clock from top-most while they are open; only the alarm list puts it
// back, the notice list leaves it as it is.
TEST_F(ClockWindow, ValueLabelsOpenTheirListsWithAPressedLook) {
    const struct {
        MouseLabel* label;
        const char* dialog;
        bool topMostAfter;
    } cases[] = {{clock->lblNext, "frmAlarms", true}, {clock->lblDisp, "frmDisp", false}};
    clock->show();
    for (const auto& c : cases) {
        bool pressedLook = false, topMost = true;
        onModal = [&](QDialog&) {
            pressedLook = !c.label->autoFillBackground();
            topMost = clock->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        };
        modals.clear();
        QTest::mouseClick(c.label, Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_EQ(modals, QStringList{QString::fromUtf8(c.dialog)});
        EXPECT_TRUE(pressedLook) << c.dialog;
        EXPECT_FALSE(topMost) << c.dialog;
        EXPECT_TRUE(c.label->autoFillBackground());
        EXPECT_EQ(clock->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.topMostAfter)
            << c.dialog;
        SetTopMost(k, true);
    }
}

TEST_F(ClockWindow, AwayMarkHidesOnClick) {
    clock->show();
    clock->setMidokuVisible(true);
    EXPECT_TRUE(clock->lblMidoku->isVisible());
    QTest::mouseClick(clock->lblMidoku, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(clock->lblMidoku->isHidden());
}

// However many ways the end is asked for, the settings are written once.
TEST_F(ClockWindow, ShutDownRunsOnce) {
    clock->show();
    QSignalSpy ended(clock.get(), &frmKuroba::programEnded);
    k.ProgramDir = QStringLiteral("/nonexistent/pellory-test/");  // the save fails visibly
    k.SettingsPath = k.ProgramDir + QStringLiteral("zanbel.ini");
    prompter.shown.clear();
    QTest::mouseClick(clock->cmdQuit, Qt::LeftButton, {}, QPoint(8, 10));
    clock->Form_Unload();
    clock->close();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(clock->isUnloaded());
    EXPECT_FALSE(clock->Timer->isActive());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].startsWith(QStringLiteral("設定ファイルを保存できませんでした")));
}

}  // namespace
