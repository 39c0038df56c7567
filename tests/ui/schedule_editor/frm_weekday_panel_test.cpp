// The weekday rule panel (repeat intervals) and the n-th-weekday row (dates) of the time dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/faked_kuroba.h"
#include "support/time_dialog_driver.h"
#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

// A date is one double, whole days plus a fraction of a day, so the tests can write three hours as
// 3.0 / 24 and compare results with EXPECT_DOUBLE_EQ.
double at(int y, int mo, int d, int h, int mi) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, 0);
}

constexpr int32_t kWhite = VbRgb(255, 255, 255);
// Two greys are kept apart: 128 is read from a box that was never checked, 127 from one that was
// checked and then cleared.
constexpr int32_t kDesignGrey = VbRgb(128, 128, 128);
constexpr int32_t kClearedGrey = VbRgb(127, 127, 127);

// host, k and prompter come from FakedKuroba. GoogleTest builds a new fixture for each test, but
// within a test they are shared by all cases of a loop.
class WeekdayPanel : public ::testing::Test, protected FakedKuroba {
protected:
    // The clock is set well before the 2150 dates used below, so that no move counts as one into
    // the past unless a case sets a later clock.
    void SetUp() override { host.now = at(2030, 1, 1, 0, 0); }
    // Index 0 is Sunday and index 6 is Saturday.
    static std::vector<bool> days(const frmTimeDialog& d) {
        std::vector<bool> v;
        for (int i = 0; i < 7; ++i) v.push_back(d.chkDay[i]->isChecked());
        return v;
    }
    // Index 0 is the first week of the month and index 4 the fifth.
    static std::vector<bool> turns(const frmTimeDialog& d) {
        std::vector<bool> v;
        for (int i = 0; i < 5; ++i) v.push_back(d.chkTurn[i]->isChecked());
        return v;
    }
    // Checked boxes read white; unchecked ones grey.
    static void expectColoursFollowChecks(const frmTimeDialog& d) {
        // Unchecked boxes are only compared with white, because their grey depends on whether they
        // were ever checked.
        for (int i = 0; i < 7; ++i)
            if (d.chkDay[i]->isChecked())
                EXPECT_EQ(WidgetForeColour(d.chkDay[i]), kWhite) << i;
            else
                EXPECT_NE(WidgetForeColour(d.chkDay[i]), kWhite) << i;
        for (int i = 0; i < 5; ++i)
            if (d.chkTurn[i]->isChecked())
                EXPECT_EQ(WidgetForeColour(d.chkTurn[i]), kWhite) << i;
            else
                EXPECT_NE(WidgetForeColour(d.chkTurn[i]), kWhite) << i;
    }
    // Day 15 gives (15 - 1) / 7 + 1 = 3, the third week, so the boxes that follow from this date
    // are chkTurn[2] and chkDay[4].
    const double base = at(2150, 1, 15, 10, 0);  // the third Thursday of its month
};

TEST_F(WeekdayPanel, TurningTheRuleOnStartsFromTheBaseDate) {
    // Opens as a plain interval of two days and three hours. Turning the rule on must drop the two
    // days and keep the three hours, as both bars are checked below.
    frmTimeDialog d(k, TimeDialogInput::schedule(2 + 3.0 / 24, 0, base));
    ASSERT_TRUE(ShowActive(d));
    EXPECT_FALSE(d.frmYobi->isVisible());
    QTest::mouseClick(d.chkYobi, Qt::LeftButton);
    ASSERT_TRUE(d.chkYobi->isChecked());
    EXPECT_TRUE(d.frmYobi->isVisible());
    EXPECT_EQ(turns(d), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(days(d), (std::vector<bool>{false, false, false, false, true, false, false}));
    EXPECT_EQ(WidgetForeColour(d.chkTurn[2]), kWhite);
    EXPECT_EQ(WidgetForeColour(d.chkDay[4]), kWhite);
    EXPECT_EQ(WidgetForeColour(d.chkDay[0]), kDesignGrey);
    EXPECT_EQ(d.scrDay->number(), 0);
    EXPECT_FALSE(d.txtDay->isVisible());
    EXPECT_FALSE(d.scrDay->isVisible());
    EXPECT_FALSE(d.lblNichi->isVisible());
    EXPECT_EQ(d.scrHour->number(), 3);

    // Turning the rule off brings the day controls back, but the day stays 0: the two days it
    // opened with are not restored.
    QTest::mouseClick(d.chkYobi, Qt::LeftButton);
    EXPECT_FALSE(d.frmYobi->isVisible());
    EXPECT_TRUE(d.txtDay->isVisible());
    EXPECT_TRUE(d.scrDay->isVisible());
    EXPECT_EQ(d.txtDay->text(), QStringLiteral("0"));
}

TEST_F(WeekdayPanel, BoxesOfAStoredRule) {
    const struct {
        // Bits 0 to 6 are the weekdays from Sunday, bits 7 to 11 the weeks. 1282 = 2 + 256 + 1024
        // is Monday in the second and fourth week; 4030 = 62 + 3968 is Monday to Friday in all
        // five.
        double mask;
        std::vector<bool> turns, days;
    } cases[] = {
        {1282, {false, true, false, true, false}, {false, true, false, false, false, false, false}},
        {4030, {true, true, true, true, true}, {false, true, true, true, true, true, false}},
        // A rule without a mask falls back to the base date's boxes.
        {0, {false, false, true, false, false}, {false, false, false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        frmTimeDialog d(k, TimeDialogInput::schedule(942 + 9.5 / 24, c.mask, base));
        EXPECT_TRUE(d.chkYobi->isChecked());
        // The dialog is never shown in this test, so isVisible() would be false for every child;
        // isVisibleTo() tells whether the panel would appear along with the dialog.
        EXPECT_TRUE(d.frmYobi->isVisibleTo(&d));
        EXPECT_EQ(turns(d), c.turns) << c.mask;
        EXPECT_EQ(days(d), c.days) << c.mask;
        expectColoursFollowChecks(d);
        EXPECT_EQ(d.txtMonth->text(), QStringLiteral("1"));
        EXPECT_EQ(d.scrDay->number(), 0);
    }
}

TEST_F(WeekdayPanel, AnHourCarryIntoADayEndsTheRule) {
    frmTimeDialog d(k, TimeDialogInput::schedule(430 + 23.0 / 24, 4030, base));
    ASSERT_TRUE(d.chkYobi->isChecked());
    // One step up from hour 23 carries to hour 0 and day 1. A rule goes with a day of 0, so the
    // carried day switches the rule off and the day box returns showing 1.
    Press(d.scrHour, Arrow::Up);
    EXPECT_FALSE(d.chkYobi->isChecked());
    EXPECT_FALSE(d.frmYobi->isVisibleTo(&d));
    EXPECT_TRUE(d.txtDay->isVisibleTo(&d));
    EXPECT_EQ(d.txtDay->text(), QStringLiteral("1"));
    EXPECT_EQ(d.txtHour->text(), QStringLiteral("0"));
}

TEST_F(WeekdayPanel, OkWantsAWeekdayAndAWeek) {
    const struct {
        std::vector<int> days, turns;
        bool accepted;
    } cases[] = {
        {{1}, {}, false}, {{}, {0}, false}, {{}, {}, false}, {{1}, {0}, true}, {{0, 6}, {4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        // The prompter outlives the dialog of each case, so messages from an earlier refusal would
        // otherwise be counted again.
        prompter.shown.clear();
        frmTimeDialog d(k, TimeDialogInput::schedule(430, 0, base));
        ASSERT_TRUE(ShowActive(d));
        // With a mask of 0 the dialog opens with the boxes of the base date checked, the third
        // week and Thursday. Both are cleared so that a case holds just the boxes it lists.
        d.chkTurn[2]->setChecked(false);
        d.chkDay[4]->setChecked(false);
        for (int i : c.days) d.chkDay[i]->setChecked(true);
        for (int t : c.turns) d.chkTurn[t]->setChecked(true);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_EQ(d.isVisible(), !c.accepted);
        // A refused OK leaves the dialog open with cmdUndo still enabled; an accepted one hides it
        // and disables cmdUndo. cmdOK stays enabled either way.
        EXPECT_EQ(d.cmdUndo->isEnabled(), !c.accepted);
        EXPECT_TRUE(d.cmdOK->isEnabled());
        EXPECT_EQ(prompter.shown, c.accepted
                                      ? QStringList{}
                                      : QStringList{QStringLiteral("曜日指定をしてください")});
    }
}

TEST_F(WeekdayPanel, EveryWeekButtonMakesTheRefusedOkPass) {
    // The mask must not be 0 here: that would fall back to the base date and fill in a week, and
    // OK would pass at once.
    frmTimeDialog d(k, TimeDialogInput::schedule(430, 2, base));  // Monday, no week
    ASSERT_TRUE(ShowActive(d));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(prompter.shown.size(), 1);
    ASSERT_TRUE(d.isVisible());
    QTest::mouseClick(d.cmdAllTurn, Qt::LeftButton);
    EXPECT_EQ(turns(d), (std::vector<bool>(5, true)));
    expectColoursFollowChecks(d);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // Still the one message from the first attempt, so the second OK went through without a
    // prompt.
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_FALSE(d.cmdUndo->isEnabled());
    EXPECT_FALSE(d.cmdPermanent->isEnabled());
}

TEST_F(WeekdayPanel, WeekdayButtonsSetTheWeekdaysOnly) {
    const struct {
        QPushButton* const frmTimeDialog::*button;
        std::vector<bool> days;
    } cases[] = {
        {&frmTimeDialog::cmd5Weekday, {false, true, true, true, true, true, false}},
        {&frmTimeDialog::cmd6Weekday, {false, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        // 1 + 64 + 256 checks both ends of the week. Each button has to clear Sunday, only
        // cmd6Weekday keeps Saturday, and the second week must survive both.
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        // Sunday and Saturday, second week
        frmTimeDialog d(k, TimeDialogInput::schedule(430, 1 + 64 + 256, base));
        ASSERT_TRUE(ShowActive(d));
        QTest::mouseClick((d.*c.button), Qt::LeftButton);
        EXPECT_EQ(days(d), c.days);
        EXPECT_EQ(turns(d), (std::vector<bool>{false, true, false, false, false}));
        // Sunday was checked when the dialog opened, so once cleared it shows the other grey than
        // a box that was never checked.
        EXPECT_EQ(WidgetForeColour(d.chkDay[0]), kClearedGrey);
        expectColoursFollowChecks(d);
    }
}

TEST_F(WeekdayPanel, PeriodModeOffersNoRule) {
    // The same arguments with a real base date and a nonzero first value give the rule controls;
    // with a base of -1 neither the rule's checkbox nor the n-th-weekday row is offered.
    frmTimeDialog d(k, TimeDialogInput::schedule(0, 0, -1));
    EXPECT_FALSE(d.chkYobi->isVisibleTo(&d));
    EXPECT_FALSE(d.frmYobi->isVisibleTo(&d));
    EXPECT_FALSE(d.scrDai->isVisibleTo(&d));
}

// The bar is held as a pointer to member, so the table can be written before any dialog exists and
// applied to the one each walk opens.
struct RowStep {
    BarOf bar;
    Arrow arrow;
    double date;  // what the dialog then holds
    const char16_t* dai;
    const char16_t* yobi;
};

// A step picks the n-th weekday of the same month anew instead of adding days: from Sunday the
// 4th, one step down gives the first Saturday, the 3rd, and not the 10th.
TEST_F(WeekdayPanel, NthWeekdayRowWalksTheMonth) {
    const BarOf dai = &frmTimeDialog::scrDai;
    const BarOf yobi = &frmTimeDialog::scrYobi;
    const struct {
        double now;
        double start;
        std::vector<RowStep> steps;
    } walks[] = {
        // The fifth Thursday on to Friday and Saturday; January 2150 has no fifth Sunday, so the
        // wrap to Sunday snaps back.
        {at(2030, 1, 1, 0, 0),
         at(2150, 1, 29, 10, 0),
         {{yobi, Arrow::Up, at(2150, 1, 30, 10, 0), u"5", u"金曜日"},
          {yobi, Arrow::Up, at(2150, 1, 31, 10, 0), u"5", u"土曜日"},
          {yobi, Arrow::Up, at(2150, 1, 31, 10, 0), u"5", u"土曜日"}}},
        {at(2030, 1, 1, 0, 0),
         at(2150, 1, 15, 10, 0),
         {{dai, Arrow::Up, at(2150, 1, 22, 10, 0), u"4", u"木曜日"},
          {dai, Arrow::Up, at(2150, 1, 29, 10, 0), u"5", u"木曜日"}}},
        {at(2030, 1, 1, 0, 0),
         at(2150, 1, 15, 10, 0),
         {{dai, Arrow::Down, at(2150, 1, 8, 10, 0), u"2", u"木曜日"},
          {dai, Arrow::Down, at(2150, 1, 1, 10, 0), u"1", u"木曜日"}}},
        // Sunday down wraps to Saturday, Saturday up to Sunday, keeping the occurrence.
        {at(2030, 1, 1, 0, 0),
         at(2150, 1, 4, 10, 0),
         {{yobi, Arrow::Down, at(2150, 1, 3, 10, 0), u"1", u"土曜日"},
          {yobi, Arrow::Up, at(2150, 1, 4, 10, 0), u"1", u"日曜日"},
          {yobi, Arrow::Up, at(2150, 1, 5, 10, 0), u"1", u"月曜日"}}},
        // A move into the past is undone and the row follows the date back.
        {at(2150, 1, 20, 0, 0),
         at(2150, 1, 22, 10, 0),
         {{dai, Arrow::Down, at(2150, 1, 22, 10, 0), u"4", u"木曜日"},
          {yobi, Arrow::Up, at(2150, 1, 23, 10, 0), u"4", u"金曜日"}}},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(::testing::Message() << "case " << (&w - walks));
        // The clock has to be set before the dialog opens. In the last walk it stands at 20
        // January, so stepping from the 22nd down to the 15th lands in the past and is undone.
        host.now = w.now;
        frmTimeDialog d(k, TimeDialogInput::dateTime(w.start));
        EXPECT_EQ(d.lblDai->text(), QString::number(WeekOfMonth(w.start)));
        int n = 0;
        for (const RowStep& s : w.steps) {
            // The steps of a walk share one dialog, so each starts from the date the previous one
            // left. After an undone step, the next shows that the bars went back too, not just the
            // labels.
            Press((d.*s.bar), s.arrow);
            EXPECT_DOUBLE_EQ(HeldDate(d), s.date) << "step " << n;
            EXPECT_EQ(d.txtDay->text(), QString::number(DayOf(s.date))) << "step " << n;
            EXPECT_EQ(d.lblDai->text(), QString::fromUtf16(s.dai)) << "step " << n;
            EXPECT_EQ(d.lblYobi->text(), QString::fromUtf16(s.yobi)) << "step " << n;
            ++n;
        }
    }
}

TEST_F(WeekdayPanel, RowShowsTheOpenedDate) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 1, 29, 10, 0)));
    EXPECT_EQ(d.lblDai->text(), QStringLiteral("5"));
    EXPECT_EQ(d.lblYobi->text(), QStringLiteral("木曜日"));
    // The two fives differ in meaning: day 29 gives (29 - 1) / 7 + 1 = 5, the fifth occurrence,
    // while scrYobi counts from Sunday as 1, so Thursday is 5 although its checkbox is chkDay[4].
    EXPECT_EQ((std::array{d.scrDai->number(), d.scrYobi->number()}), (std::array{5, 5}));
}

}  // namespace
