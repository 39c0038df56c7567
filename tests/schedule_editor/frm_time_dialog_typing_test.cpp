// Typing into the value boxes of the time dialog, with real keys and real focus changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "schedule_editor/frm_time_dialog.h"
#include "support/fake_host.h"
#include "support/time_dialog_driver.h"

namespace {

// The date and the time of day added into the one double that the dialog's date is compared as,
// with the seconds at 0.
double at(int y, int mo, int d, int h, int mi) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, 0);
}

// Gives each test a fresh host whose clock stands at the start of 2030, so the dates in 2150 lie
// ahead of it. `k` keeps a pointer to `host`, so both live in the fixture.
class Typing : public ::testing::Test {
protected:
    void SetUp() override {
        k.host = &host;
        host.now = at(2030, 1, 1, 0, 0);
    }
    // Focuses the box, types over its text and leaves it with Enter.
    static void type(QLineEdit* box, const QString& text) {
        // The window must be active for the focus to arrive, hence ShowActive before each use.
        // QLineEdit does not select its text by itself for this focus reason, so typing replaces
        // the old text only if the dialog selects it.
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    Kuroba k;
    FakeHost host;
};

TEST_F(Typing, TypedNumbersArePulledIntoRangeAndCarried) {
    const double may = at(2150, 5, 15, 10, 0);
    // Each row starts from 15 May 2150, 10:00. One step past the top carries (month 13 gives
    // January 2151, hour 24 gives midnight of the 16th), while far larger numbers stop at the top
    // (month 99 gives December 2150). Text that is no number ends in December of the year before;
    // with the clock at 2150 that month has passed, so May stays.
    const struct {
        double now;
        QLineEdit* (frmTimeDialog::*box)() const;
        const char* typed;
        const char* boxAfter;
        double expected;
    } cases[] = {
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMonth, "99", "12", at(2150, 12, 15, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMonth, "-5", "1", at(2150, 1, 15, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMonth, "abc", "12", at(2149, 12, 15, 10, 0)},
        {at(2150, 1, 1, 0, 0), &frmTimeDialog::txtMonth, "abc", "5", may},  // December lies past
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMonth, "13", "1", at(2151, 1, 15, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMonth, "99999", "12", at(2150, 12, 15, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMonth, " 7 ", "7", at(2150, 7, 15, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtDay, "40", "31", at(2150, 5, 31, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtDay, "32", "1", at(2150, 6, 1, 10, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtHour, "24", "0", at(2150, 5, 16, 0, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtHour, "7.5", "8", at(2150, 5, 15, 8, 0)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMinute, "-1", "59", at(2150, 5, 15, 9, 59)},
        {at(2030, 1, 1, 0, 0), &frmTimeDialog::txtMinute, "75", "59", at(2150, 5, 15, 10, 59)},
    };
    for (const auto& c : cases) {
        // The clock is set before the dialog loads, and each row gets a new dialog, so no result
        // builds on the row before.
        host.now = c.now;
        LoadDateMode(k, may);
        frmTimeDialog d(k);
        ASSERT_TRUE(ShowActive(d));
        // Calls the accessor that the row names through its member pointer, giving this dialog's
        // box.
        QLineEdit* box = (d.*c.box)();
        type(box, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(HeldDate(d), c.expected) << c.typed;
        const QString shown = box->text();
        // The minute box shows two digits once its scroll bar moved.
        if (box == d.txtMinute())
            EXPECT_EQ(shown.toInt(), QString::fromLatin1(c.boxAfter).toInt()) << c.typed;
        else
            EXPECT_EQ(shown, QString::fromLatin1(c.boxAfter)) << c.typed;
    }
}

TEST_F(Typing, IntervalBoxesStopShortOfTheirTop) {
    // Intervals do not carry: 400 days stop at 364 and leave the months at 0, and -3 days end at
    // 1.
    const struct {
        QLineEdit* (frmTimeDialog::*box)() const;
        const char* typed;
        int months, days;
    } cases[] = {
        {&frmTimeDialog::txtMonth, "99", 62, 0},
        {&frmTimeDialog::txtDay, "400", 0, 364},
        {&frmTimeDialog::txtDay, "-3", 0, 1},
    };
    for (const auto& c : cases) {
        LoadIntervalMode(k, 0, 0, -1);
        frmTimeDialog d(k);
        ASSERT_TRUE(ShowActive(d));
        type((d.*c.box)(), QString::fromLatin1(c.typed));
        // Both bars are read in each case, so a value spilling from one unit into the other would
        // show.
        EXPECT_EQ(d.scrMonth()->number(), c.months) << c.typed;
        EXPECT_EQ(d.scrDay()->number(), c.days) << c.typed;
    }
}

TEST_F(Typing, FocusSelectsAllAndEnterMovesOn) {
    LoadDateMode(k, at(2150, 5, 15, 10, 5));
    frmTimeDialog d(k);
    ASSERT_TRUE(ShowActive(d));
    EXPECT_EQ(QApplication::focusWidget(), d.txtMonth());
    // The order in which Enter is expected to move the focus when the day box is shown.
    const std::vector<QWidget*> path = {d.txtMonth(), d.txtDay(), d.txtHour(), d.txtMinute(),
                                        d.cmdOK()};
    // Stops before the last entry: the OK button is no line edit, and Enter on it would press it.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        auto* box = static_cast<QLineEdit*>(path[i]);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), path[i + 1]);
    }
    // Enter was swallowed by the boxes: nothing was confirmed on the way.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.cmdUndo()->isEnabled());
    // Leaving the minute box unchanged rewrites "05" as the plain number: the scroll bar kept
    // its value, so its change handler did not run.
    EXPECT_EQ(d.txtMinute()->text(), QStringLiteral("5"));
}

TEST_F(Typing, EnterPressesOnlyTheFocusedButton) {
    LoadDateMode(k, at(2150, 5, 15, 10, 0));
    frmTimeDialog d(k);
    d.cmdPermanent()->show();
    ASSERT_TRUE(ShowActive(d));
    // In a plain QDialog, Enter on a widget that ignores it can press a default button. With the
    // focus on a scroll bar it must press nothing, so the dialog stays open and its buttons stay
    // enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{d.scrMinute(), d.scrYear()}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_TRUE(d.cmdPermanent()->isEnabled());
    EXPECT_TRUE(d.cmdUndo()->isEnabled());
    d.cmdUndo()->setFocus();
    QTest::keyClick(d.cmdUndo(), Qt::Key_Return);
    // Pressing Undo by Enter hides the dialog and disables the other two buttons, which tells a
    // real press from a dialog that was merely closed.
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.cmdOK()->isEnabled());
    EXPECT_FALSE(d.cmdPermanent()->isEnabled());
}

TEST_F(Typing, EnterSkipsTheHiddenDayBox) {
    LoadIntervalMode(k, 430, 4030, at(2150, 1, 15, 10, 0));
    frmTimeDialog d(k);
    ASSERT_TRUE(ShowActive(d));
    // The premise of this test: with this box checked the day box is hidden, so Enter in the month
    // box has to go straight to the hour.
    ASSERT_TRUE(d.chkYobi()->isChecked());
    d.txtMonth()->setFocus();
    QTest::keyClick(d.txtMonth(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.txtHour());
}

TEST_F(Typing, ClickingTheHourCaptionFocusesTheHourBar) {
    LoadDateMode(k, at(2150, 5, 15, 10, 0));
    frmTimeDialog d(k);
    ASSERT_TRUE(ShowActive(d));
    QTest::mouseClick(d.lblHour(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), d.scrHour());
    // The month box held the focus when the dialog opened; losing it to the click must leave its
    // value as it was.
    EXPECT_EQ(d.txtMonth()->text(), QStringLiteral("5"));
}

}  // namespace
