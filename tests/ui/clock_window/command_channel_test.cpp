#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/base/calendar.h"
#include "core/base/display_formats.h"
#include "core/engine/clock_tick.h"
#include "support/clock_fixture.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

class CommandChannel : public ClockWindowTest {
protected:
    // Chooses the menu item with this caption from the pop-up menu of the date line.
    void choose(const QString& item) {
        onMenu = [item](QMenu& menu) {
            for (QAction* a : menu.actions())
                if (a->isVisible() && a->text() == item) a->trigger();
        };
        QTest::mouseClick(clock->lblDate, Qt::RightButton, {}, QPoint(10, 5));
        onMenu = nullptr;
    }

    // The date line the tick writes: the long date, or the compact line of the small layout.
    bool showsTheDate() const {
        const QString line = clock->lblDate->text();
        const double now = CurrentDate();
        return clock->isClockVisible() ? line == FormatLongDate(now)
                                       : line.startsWith(FormatMonthDayWeekday(now) + u' ');
    }

    void standStill() {
        k.LastLeft = clock->windowLeft();
        k.LastTop = clock->windowTop();
    }
};

// Whatever the item does, the command word never stays in the date line.
TEST_F(CommandChannel, AfterAnyMenuCommandTheDateLineShowsTheDate) {
    clock->show();
    const struct {
        const char* item;
        const char* dialog;  // what it opened, if anything
        bool compact;        // the layout afterwards
    } cases[] = {
        {"設定(&S)", "frmAbout", false},  {"登録(&M)", nullptr, false},
        {"一覧(&L)", "frmAlarms", false}, {"掲示(&D)", "frmDisp", false},
        {"最小化(&N)", nullptr, true},    {"設定(&S)", "frmAbout", true},
        {"一覧(&L)", "frmAlarms", true},  {"最小化(&N)", nullptr, true},
        {"最大化(&X)", nullptr, false},   {"最大化(&X)", nullptr, false},
        {"終了(C)", nullptr, false},
    };
    QSignalSpy ended(clock.get(), &frmKuroba::programEnded);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        modals.clear();
        standStill();
        choose(QString::fromUtf8(c.item));
        EXPECT_EQ(modals, c.dialog ? QStringList{QString::fromUtf8(c.dialog)} : QStringList{});
        EXPECT_EQ(clock->isClockVisible(), !c.compact);
        EXPECT_TRUE(showsTheDate()) << clock->lblDate->text().toStdString();
    }
    EXPECT_EQ(commits, (std::vector<int16_t>{-1}));
    EXPECT_EQ(ended.count(), 1);
}

// Compact stays compact on 最小化; normal stays normal on 最大化, whose title bar lasts at most
// until the next tick that finds the window still.
TEST_F(CommandChannel, LayoutCommandsInTheirOwnLayoutChangeNothing) {
    clock->show();
    choose(QStringLiteral("最小化(&N)"));
    ASSERT_FALSE(clock->isClockVisible());
    choose(QStringLiteral("最小化(&N)"));
    EXPECT_FALSE(clock->isClockVisible());
    EXPECT_EQ(clock->height(), TwipsToPixels(k.CompactHeight));

    choose(QStringLiteral("最大化(&X)"));
    ASSERT_TRUE(clock->isClockVisible());
    EXPECT_EQ(clock->height(), TwipsToPixels(k.FullHeight));
    k.LastLeft = clock->windowLeft() + 300;  // as if it had just been dragged
    choose(QStringLiteral("最大化(&X)"));
    EXPECT_TRUE(clock->isClockVisible());
    EXPECT_EQ(clock->windowCaption(), QStringLiteral(" "));
    Timer_Timer(k);
    EXPECT_EQ(clock->windowCaption(), QString());
    EXPECT_EQ(clock->height(), TwipsToPixels(k.FullHeight));
}

// Only the eight words, exactly, are commands; other captions are just shown.
TEST_F(CommandChannel, OtherCaptionsRunNothing) {
    for (const char* text : {"mini", "Quit", "SETTINGS", " LIST", "DISP ", "STOPP", ""}) {
        clock->setLabelCaption(ClockLabel::Date, QString::fromUtf8(text));
        EXPECT_EQ(clock->lblDate->text(), QString::fromUtf8(text));
    }
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_TRUE(commits.empty());
    EXPECT_TRUE(clock->isClockVisible());
    EXPECT_FALSE(clock->isUnloaded());
}

// The settings reader and others write the words directly; each runs as from the menu.
TEST_F(CommandChannel, WordsWrittenIntoTheDateLineRun) {
    const struct {
        const char* word;
        QStringList dialogs;
        size_t commits;
    } cases[] = {
        {"SETTING", {QStringLiteral("frmAbout")}, 0},
        {"MOUNT", {}, 1},
        {"LIST", {QStringLiteral("frmAlarms")}, 0},
        {"DISP", {QStringLiteral("frmDisp")}, 0},
        {"STOP", {}, 0},
        {"MINI", {}, 0},
        {"MAX", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        modals.clear();
        commits.clear();
        clock->setLabelCaption(ClockLabel::Date, QString::fromUtf8(c.word));
        EXPECT_EQ(modals, c.dialogs);
        EXPECT_EQ(commits.size(), c.commits);
        EXPECT_NE(clock->lblDate->text(), QString::fromUtf8(c.word));
        EXPECT_EQ(clock->isClockVisible(), QByteArray(c.word) != "MINI");
    }
}

}  // namespace
