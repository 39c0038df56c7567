/*
 * Runs the modal calls that edit a date-time or an interval through the real dialog and checks
 * what they hand back. Each test passes a lambda that works the bars, buttons and keys while the
 * dialog is up and has to end it, usually through end(); the call returns after that, so results
 * and captured flags are checked behind it. An empty optional stands for a cancelled edit. Dates
 * are day numbers with the time as a fraction. A plain interval is 512 for each month plus its
 * days plus the time, and a weekday rule has 430 in place of the days.
 */
#include "ui/schedule_editor/frm_edit_rule.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/faked_kuroba.h"
#include "support/time_dialog_driver.h"
#include "ui/schedule_editor/frm_time_dialog.h"

namespace {

double at(int y, int mo, int d, int h, int mi) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, 0);
}

// Cancel, FrameClose and Escape are different ways to the same outcome: no value is returned.
enum class Ending { Ok, Forever, Cancel, FrameClose, Escape };

void end(frmTimeDialog& d, Ending how) {
    switch (how) {
        case Ending::Ok:
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            break;
        case Ending::Forever:
            QTest::mouseClick(d.cmdPermanent, Qt::LeftButton);
            break;
        case Ending::Cancel:
            QTest::mouseClick(d.cmdUndo, Qt::LeftButton);
            break;
        case Ending::FrameClose:
            d.close();
            break;
        case Ending::Escape:
            QTest::keyClick(&d, Qt::Key_Escape);
            break;
    }
}

class EditRule : public ::testing::Test, protected FakedKuroba {
protected:
    // Far earlier than the dates under test, so the dialog's refusal of past dates does not
    // interfere.
    void SetUp() override { host.now = at(2030, 1, 1, 0, 0); }
};

TEST_F(EditRule, EditDateTimeOutcomes) {
    // Half a minute is 30 of the day's 86400 seconds; it shows that OK gives back whole minutes
    // even when no bar was touched.
    const double start = at(2150, 1, 15, 10, 0) + 30.0 / 86400;  // 10:00:30
    const struct {
        bool allowForever;
        Arrow monthArrow;
        int monthSteps;
        Ending ending;
        std::optional<double> expected;  // nothing: cancelled
    } cases[] = {
        {false, Arrow::Up, 0, Ending::Ok, at(2150, 1, 15, 10, 0)},  // seconds dropped
        {false, Arrow::Up, 2, Ending::Ok, at(2150, 3, 15, 10, 0)},
        {true, Arrow::Down, 1, Ending::Ok, at(2149, 12, 15, 10, 0)},
        {true, Arrow::Up, 1, Ending::Forever, MakeDate(9999, 0, 0)},
        {true, Arrow::Up, 1, Ending::Cancel, std::nullopt},
        {false, Arrow::Up, 1, Ending::Cancel, std::nullopt},
        {true, Arrow::Up, 1, Ending::FrameClose, std::nullopt},
        {false, Arrow::Up, 1, Ending::Escape, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        // The checks on title and button mean nothing if the lambda was never called, so this is
        // asserted first.
        bool ran = false;
        bool foreverShown = false;
        QString title;
        const std::optional<double> result = EditDateTimeDriven(
            k, QStringLiteral("鳴らし終わりの時刻"), start, c.allowForever, [&](frmTimeDialog& d) {
                ran = true;
                title = d.windowTitle();
                foreverShown = d.cmdPermanent->isVisible();
                // The bar moves before the dialog ends, so the cancelled cases also show that a
                // change already made is thrown away.
                Press(d.scrMonth, c.monthArrow, c.monthSteps);
                end(d, c.ending);
            });
        ASSERT_TRUE(ran);
        EXPECT_EQ(title, QStringLiteral("鳴らし終わりの時刻"));
        EXPECT_EQ(foreverShown, c.allowForever);
        // Both must be filled or both empty; only then may the values be dereferenced.
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_DOUBLE_EQ(*result, *c.expected);
        }
    }
    // Month 0 and day 0 count backwards: month 0 of 9999 is December 9998, and its day 0 is 30
    // November 9998, which is day number 2958069.
    EXPECT_EQ(MakeDate(9999, 0, 0), 2958069.0);
}

// A date from a shared or addition file may lie outside the years the dialog offers: it opens
// showing that date, OK unchanged gives it back, and a change moves on from it.
TEST_F(EditRule, EditDateTimeKeepsADateBeyondTheUsualYears) {
    // 2200 is the last year that cannot be stepped out of: one minute after 23:59 on 31 December
    // is refused and the date stays. A date already past it, such as 2250, still takes a step of a
    // minute.
    const struct {
        double opened;
        int minuteSteps;
        const char* yearShown;
        double expected;
    } cases[] = {
        {at(2250, 6, 15, 10, 0), 0, "2250", at(2250, 6, 15, 10, 0)},
        {at(2250, 6, 15, 10, 0), 1, "2250", at(2250, 6, 15, 10, 1)},
        {at(2200, 12, 31, 23, 59), 1, "2200", at(2200, 12, 31, 23, 59)},  // no step into 2201
        {at(5000, 1, 1, 0, 0), 0, "5000", at(5000, 1, 1, 0, 0)},
    };
    for (const auto& c : cases) {
        QString yearShown;
        const std::optional<double> result = EditDateTimeDriven(
            k, QStringLiteral("鳴らし終わりの時刻"), c.opened, true, [&](frmTimeDialog& d) {
                // Read before any press, so it is the year the dialog opened with.
                yearShown = d.lblYear->text();
                Press(d.scrMinute, Arrow::Up, c.minuteSteps);
                end(d, Ending::Ok);
            });
        EXPECT_EQ(yearShown, QString::fromLatin1(c.yearShown));
        ASSERT_TRUE(result.has_value()) << c.yearShown;
        EXPECT_DOUBLE_EQ(*result, c.expected) << c.yearShown << " +" << c.minuteSteps;
    }
}

TEST_F(EditRule, EditDateTimeKeepsATypedValue) {
    const std::optional<double> result =
        EditDateTimeDriven(k, QStringLiteral("鳴らしはじめの時刻"), at(2150, 1, 15, 10, 0), false,
                           [](frmTimeDialog& d) {
                               // Focus moves once the modal window is active.
                               if (!QTest::qWaitForWindowActive(&d)) {
                                   ADD_FAILURE() << "the dialog never became active";
                                   // The modal call would go on waiting if the lambda returned
                                   // with the dialog still open.
                                   d.reject();
                                   return;
                               }
                               d.txtHour->setFocus();
                               // Nothing is selected first: the expected 17:45 depends on the
                               // typed digits replacing the 10 and 00 on show. Return then ends
                               // the entry in each box.
                               QTest::keyClicks(d.txtHour, QStringLiteral("17"));
                               QTest::keyClick(d.txtHour, Qt::Key_Return);
                               QTest::keyClicks(d.txtMinute, QStringLiteral("45"));
                               QTest::keyClick(d.txtMinute, Qt::Key_Return);
                               QTest::keyClick(d.cmdOK, Qt::Key_Return);
                           });
    ASSERT_TRUE(result.has_value());
    EXPECT_DOUBLE_EQ(*result, at(2150, 1, 15, 17, 45));
}

// Sets a plain interval with arrow steps.
void stepTo(frmTimeDialog& d, int months, int days, int hours, int minutes) {
    // A count of 0 leaves its bar alone, so a caller can set just the parts it needs.
    Press(d.scrMonth, Arrow::Up, months);
    Press(d.scrDay, Arrow::Up, days);
    Press(d.scrHour, Arrow::Up, hours);
    Press(d.scrMinute, Arrow::Up, minutes);
}

TEST_F(EditRule, EditIntervalEncodings) {
    const double base = at(2150, 1, 15, 10, 0);  // third Thursday
    // step0 and mask0 are what the dialog opens with, step and mask what OK must return. A base of
    // -1 asks for a period, which has no weekday rule: the mask of 77 in the last case comes back
    // as 0. In the first case 514 is 512 + 2 and 184 minutes are 3:04.
    const struct {
        const char* what;
        double step0, mask0, base;
        std::function<void(frmTimeDialog&)> drive;
        double step, mask;
    } cases[] = {
        {"1 month 2 days 3:04", 0, 0, base, [](frmTimeDialog& d) { stepTo(d, 1, 2, 3, 4); },
         514 + 184.0 / 1440, 0},
        {"every week Monday to Friday at 9:30", 0, 0, base,
         [](frmTimeDialog& d) {
             // In the mask Monday to Friday are 2 + 4 + 8 + 16 + 32 = 62, and the five turns of
             // the month are 128 + 256 + 512 + 1024 + 2048 = 3968. All turns together mean every
             // week.
             QTest::mouseClick(d.chkYobi, Qt::LeftButton);
             QTest::mouseClick(d.cmd5Weekday, Qt::LeftButton);
             QTest::mouseClick(d.cmdAllTurn, Qt::LeftButton);
             stepTo(d, 0, 0, 9, 30);
         },
         430 + 570.0 / 1440, 62 + 3968},
        {"2nd and 4th Monday one month later", 0, 0, base,
         [](frmTimeDialog& d) {
             Press(d.scrMonth, Arrow::Up);
             QTest::mouseClick(d.chkYobi, Qt::LeftButton);
             // Switching the rule on ticks the turn and weekday of the base date, here the third
             // Thursday. The clicks on chkTurn[2] and chkDay[4] therefore clear those two, and the
             // other three set the 2nd and 4th turn and Monday.
             for (QCheckBox* b :
                  {d.chkTurn[2], d.chkDay[4], d.chkTurn[1], d.chkTurn[3], d.chkDay[1]})
                 QTest::mouseClick(b, Qt::LeftButton);
         },
         942, 2 + 256 + 1024},
        {"rule on and off again leaves no days", 5 + 0.5, 0, base,
         [](frmTimeDialog& d) {
             // The rule takes the place of the 5 days, and switching it off does not bring them
             // back; the half day of time survives both clicks.
             QTest::mouseClick(d.chkYobi, Qt::LeftButton);
             QTest::mouseClick(d.chkYobi, Qt::LeftButton);
         },
         0.5, 0},
        {"stored rule kept as it was", 942 + 0.25, 1282, base, [](frmTimeDialog&) {}, 942.25, 1282},
        {"period of nothing", 0, 0, -1, [](frmTimeDialog&) {}, 0, 0},
        {"period of 2 days", 0, 77, -1, [](frmTimeDialog& d) { stepTo(d, 0, 2, 0, 0); }, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<IntervalChoice> r = EditIntervalDriven(
            k, QStringLiteral("鳴らす間隔"), c.step0, c.mask0, c.base, [&](frmTimeDialog& d) {
                EXPECT_FALSE(d.cmdPermanent->isVisible());
                c.drive(d);
                end(d, Ending::Ok);
            });
        ASSERT_TRUE(r.has_value());
        // The time is a binary fraction of a day and may be off in the last digits; the mask is a
        // whole number and is compared exactly.
        EXPECT_NEAR(r->step, c.step, 1e-9);
        EXPECT_EQ(r->mask, c.mask);
    }
}

TEST_F(EditRule, EditIntervalCancelGivesNothing) {
    for (const Ending how : {Ending::Cancel, Ending::FrameClose, Ending::Escape}) {
        SCOPED_TRACE(static_cast<int>(how));
        bool ran = false;
        const std::optional<IntervalChoice> r =
            EditIntervalDriven(k, QStringLiteral("表示時間"), 942 + 0.25, 1282,
                               at(2150, 1, 15, 10, 0), [&](frmTimeDialog& d) {
                                   ran = true;
                                   // Both the step and the turns are changed, so neither may leak
                                   // out of a cancelled edit.
                                   stepTo(d, 2, 0, 1, 0);
                                   QTest::mouseClick(d.cmdAllTurn, Qt::LeftButton);
                                   end(d, how);
                               });
        EXPECT_TRUE(ran);
        EXPECT_FALSE(r.has_value());
    }
}

TEST_F(EditRule, RefusedOkKeepsTheDialogOpen) {
    int attempts = 0;
    const std::optional<IntervalChoice> r = EditIntervalDriven(
        k, QStringLiteral("鳴らす間隔"), 0, 0, at(2150, 1, 15, 10, 0), [&](frmTimeDialog& d) {
            QTest::mouseClick(d.chkYobi, Qt::LeftButton);
            // Clears the one turn that the base date had ticked, which leaves a weekday without a
            // turn, and OK refuses that.
            QTest::mouseClick(d.chkTurn[2], Qt::LeftButton);
            end(d, Ending::Ok);
            // Counts the refused OK: the dialog must still be up after it.
            attempts += d.isVisible() ? 1 : 0;
            QTest::mouseClick(d.cmdAllTurn, Qt::LeftButton);
            end(d, Ending::Ok);
        });
    EXPECT_EQ(attempts, 1);
    // A single entry also shows that the second OK, with all turns set, raised no prompt.
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("曜日指定をしてください")});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->step, 430);
    EXPECT_EQ(r->mask, 16 + 3968);  // Thursday, every week
}

}  // namespace
