/*
 * Tests the dialog for date-times, intervals and periods control by control, without the modal
 * calls around it. A TimeDialogInput picks the mode: dateTime() gives the date mode, schedule() an
 * interval when its base is 0 or more and a period when it is negative. Most tests build a fresh
 * dialog for each case, move a bar or click a button, and then compare the bars' numbers, the
 * texts and lastValue(), which have to agree. The clock and the settings belong to the shared
 * fixture, so a test sets them before it builds the dialog that depends on them.
 */
#include "ui/schedule_editor/frm_time_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "support/faked_kuroba.h"
#include "support/time_dialog_driver.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

double at(int y, int mo, int d, int h, int mi) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, 0);
}

class TimeDialog : public ::testing::Test, protected FakedKuroba {
protected:
    // An early present keeps the dates around 2150 in the future; the tests of the past move it
    // per case.
    void SetUp() override { host.now = at(2030, 1, 1, 0, 0); }
};

// The texts the fields must show for a date-time. The minute is padded to two digits, the others
// are not. The hour caption is handed in, because its wording has a test of its own.
ShownFields dateTexts(double v, const QString& hourCaption) {
    const CalendarParts p = PartsOf(v);
    return {QString::number(p.year),
            QString::number(p.month),
            QString::number(p.day),
            QString::number(p.hour),
            QStringLiteral("%1").arg(p.minute, 2, 10, QLatin1Char('0')),
            hourCaption};
}

TEST_F(TimeDialog, DateModeArrowsCarryAndRefuseThePast) {
    const double start = at(2150, 1, 31, 10, 0);
    const struct {
        // The present against which a step is refused. At 9:30 an hour back from 10:00 gives 9:00
        // and is refused, while a minute back gives 9:59 and stands. Seconds do not count: at
        // 10:00:30 the minute 10:00 is still allowed, and 9:59 is not.
        double now;
        double start;
        // A pointer to member, so one table can name a bar of a dialog that is not built until the
        // loop runs.
        BarOf bar;
        Arrow arrow;
        // Presses are applied one after another, each to the result of the one before. From 31
        // January the first month step gives 31 February, which is 3 March; two more give 3 April
        // and 3 May, not 31 May.
        int times;
        // Equal to start where the step is refused as a whole. A date opened in the past is held,
        // but a step must reach the future: with the present at 1 June 2150, one day on from 15
        // January is refused and one year on is taken.
        double expected;
        const char* what;
    } cases[] = {
        {at(2030, 1, 1, 0, 0), start, &frmTimeDialog::scrMonth, Arrow::Up, 1, at(2150, 3, 3, 10, 0),
         "February 31st carries into March"},
        {at(2030, 1, 1, 0, 0), start, &frmTimeDialog::scrMonth, Arrow::Up, 3, at(2150, 5, 3, 10, 0),
         "then month by month"},
        {at(2030, 1, 1, 0, 0), at(2150, 12, 31, 10, 0), &frmTimeDialog::scrDay, Arrow::Up, 1,
         at(2151, 1, 1, 10, 0), "day 32 is the next year"},
        {at(2030, 1, 1, 0, 0), start, &frmTimeDialog::scrMinute, Arrow::Down, 1,
         at(2150, 1, 31, 9, 59), "minute -1 borrows an hour"},
        {at(2030, 1, 1, 0, 0), start, &frmTimeDialog::scrMinute, Arrow::Up, 60,
         at(2150, 1, 31, 11, 0), "minute 60 is the next hour"},
        {at(2030, 1, 1, 0, 0), at(2150, 1, 15, 10, 0), &frmTimeDialog::scrMonth, Arrow::Down, 1,
         at(2149, 12, 15, 10, 0), "month 0 is December before"},
        {at(2030, 1, 1, 0, 0), at(2150, 6, 30, 23, 59), &frmTimeDialog::scrMinute, Arrow::Up, 1,
         at(2150, 7, 1, 0, 0), "a minute carries up to the month"},
        {at(2030, 1, 1, 0, 0), at(2150, 3, 1, 0, 0), &frmTimeDialog::scrHour, Arrow::Down, 1,
         at(2150, 2, 28, 23, 0), "hour -1 borrows a day"},
        {at(2030, 1, 1, 0, 0), at(2152, 2, 29, 10, 0), &frmTimeDialog::scrYear, Arrow::Up, 1,
         at(2153, 3, 1, 10, 0), "29 February of a common year"},
        {at(2030, 1, 1, 0, 0), at(2200, 12, 31, 10, 0), &frmTimeDialog::scrDay, Arrow::Up, 1,
         at(2200, 12, 31, 10, 0), "2201 does not fit the year field"},
        {at(2150, 1, 31, 9, 30), start, &frmTimeDialog::scrHour, Arrow::Down, 1, start,
         "an hour back lies in the past"},
        {at(2150, 1, 31, 9, 30), start, &frmTimeDialog::scrMinute, Arrow::Down, 1,
         at(2150, 1, 31, 9, 59), "a minute back is still ahead"},
        {at(2150, 1, 31, 10, 0) + 30.0 / 86400, at(2150, 1, 31, 10, 1), &frmTimeDialog::scrMinute,
         Arrow::Down, 2, at(2150, 1, 31, 10, 0), "the current minute stands, the one before not"},
        {at(2150, 6, 1, 0, 0), at(2150, 1, 15, 10, 0), &frmTimeDialog::scrDay, Arrow::Up, 1,
         at(2150, 1, 15, 10, 0), "opened in the past: kept until a change reaches the future"},
        {at(2150, 6, 1, 0, 0), at(2150, 1, 15, 10, 0), &frmTimeDialog::scrYear, Arrow::Up, 1,
         at(2151, 1, 15, 10, 0), "a year on is ahead"},
    };
    for (const auto& c : cases) {
        host.now = c.now;
        frmTimeDialog d(k, TimeDialogInput::dateTime(c.start));
        ASSERT_EQ(d.mode(), TimeDialogMode::DateTime);
        // Opening must not alter the date, not even one that already lies in the past.
        EXPECT_DOUBLE_EQ(HeldDate(d), c.start) << c.what;
        Press((d.*c.bar), c.arrow, c.times);
        EXPECT_DOUBLE_EQ(HeldDate(d), c.expected) << c.what;
        // The remembered value has to follow the controls, also when a press was refused and the
        // controls were put back.
        EXPECT_DOUBLE_EQ(d.lastValue(), c.expected) << c.what;
        EXPECT_EQ(Shown(d), dateTexts(c.expected, d.lblHour->text())) << c.what;
    }
}

TEST_F(TimeDialog, TheUpArrowOnScreenAdds) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 1, 15, 10, 0)));
    // The mouse positions below need the bars laid out at their real size, and the key press needs
    // an active window.
    ASSERT_TRUE(ShowActive(d));
    VbScrollBar* bar = d.scrMonth;
    // Three pixels from the top edge falls inside the upper arrow; the point for the lower arrow
    // mirrors it from the bottom.
    const QPoint upArrow(bar->width() / 2, 3);
    const QPoint downArrow(bar->width() / 2, bar->height() - 4);
    QTest::mouseClick(bar, Qt::LeftButton, {}, upArrow);
    EXPECT_DOUBLE_EQ(HeldDate(d), at(2150, 2, 15, 10, 0));
    QTest::mouseClick(bar, Qt::LeftButton, {}, downArrow);
    // Two clicks back from February cross the turn of the year: January 2150, then December 2149.
    QTest::mouseClick(bar, Qt::LeftButton, {}, downArrow);
    EXPECT_DOUBLE_EQ(HeldDate(d), at(2149, 12, 15, 10, 0));
    // The thumb sits at the top for the top value.
    QTest::mouseClick(d.scrHour, Qt::LeftButton, {}, QPoint(d.scrHour->width() / 2, 3));
    EXPECT_EQ(d.txtHour->text(), QStringLiteral("11"));
    // The keyboard's Up key adds as well.
    d.scrMinute->setFocus();
    QTest::keyClick(d.scrMinute, Qt::Key_Up);
    EXPECT_EQ(d.txtMinute->text(), QStringLiteral("01"));
}

TEST_F(TimeDialog, HourCaptionFollowsTheHour) {
    const struct {
        // With flag value 1 the caption is Hour24Text followed by the hour; with 0 it is 午前 or 午後
        // and a twelve-hour number, where midnight is 午前0 and noon 午後12.
        int16_t flags;
        int hour;
        const char16_t* caption;
    } cases[] = {
        {0, 0, u"午前0"},   {0, 12, u"午後12"}, {0, 23, u"午後11"},
        {0, 11, u"午前11"}, {1, 23, u"24時23"},
    };
    k.settings.Hour24Text = QStringLiteral("24時");
    for (const auto& c : cases) {
        // Set before the dialog is built, since its first caption already depends on the flag.
        k.settings.OptionFlags = c.flags;
        frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 1, 15, c.hour, 0)));
        EXPECT_EQ(d.lblHour->text(), QString::fromUtf16(c.caption)) << c.hour;
        // The box keeps the 24-hour number whatever the caption says.
        EXPECT_EQ(d.txtHour->text(), QString::number(c.hour));
    }
    // The last case left the flag at 1.
    k.settings.OptionFlags = 0;
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 1, 15, 11, 0)));
    // From 11 to 12 both the word and the number could change, so a caption fixed at opening would
    // be noticed.
    Press(d.scrHour, Arrow::Up);
    EXPECT_EQ(d.lblHour->text(), QStringLiteral("午後12"));
}

TEST_F(TimeDialog, IntervalModesClampAndCarry) {
    const double base = at(2150, 1, 15, 10, 0);
    const struct {
        // The opening value. Steps down stop at nothing: 5 minutes less an hour is 0, not a
        // negative interval. Steps up carry as in a date: 23:59 and one minute make 1 day.
        double step;
        // -1 turns the case into a period, which clamps at 0 and carries hours into days in the
        // same way.
        double base;
        BarOf bar;
        Arrow arrow;
        // The upper limit is 63 months, 63 * 512 = 32256, with nothing beside it: a day more is
        // refused, and going from 62 months 10 days to 63 months drops the 10 days. Without months
        // the days end at 365, so an hour more than 365 days 23:00 changes nothing.
        double value;
        int months, days, hour, minute;
    } cases[] = {
        {0, base, &frmTimeDialog::scrMinute, Arrow::Down, 0, 0, 0, 0, 0},
        {5.0 / 1440, base, &frmTimeDialog::scrHour, Arrow::Down, 0, 0, 0, 0, 0},
        {1, base, &frmTimeDialog::scrHour, Arrow::Down, 23.0 / 24, 0, 0, 23, 0},
        {23.0 / 24 + 59.0 / 1440, base, &frmTimeDialog::scrMinute, Arrow::Up, 1, 0, 1, 0, 0},
        {512, base, &frmTimeDialog::scrHour, Arrow::Down, 512 - 1.0 / 24, 1, 1, 23, 0},
        {32256, base, &frmTimeDialog::scrDay, Arrow::Up, 32256, 63, 0, 0, 0},
        {62 * 512 + 10, base, &frmTimeDialog::scrMonth, Arrow::Up, 32256, 63, 0, 0, 0},
        {365 + 23.0 / 24, base, &frmTimeDialog::scrHour, Arrow::Up, 365 + 23.0 / 24, 0, 365, 23, 0},
        {0, -1, &frmTimeDialog::scrMinute, Arrow::Down, 0, 0, 0, 0, 0},
        {1, -1, &frmTimeDialog::scrHour, Arrow::Down, 23.0 / 24, 0, 0, 23, 0},
        {2 + 23.0 / 24, -1, &frmTimeDialog::scrHour, Arrow::Up, 3, 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        frmTimeDialog d(k, TimeDialogInput::schedule(c.step, 0, c.base));
        ASSERT_EQ(d.mode(), c.base >= 0 ? TimeDialogMode::Interval : TimeDialogMode::Period);
        Press((d.*c.bar), c.arrow);
        // Hours and minutes are fractions of a day without an exact binary form, so a small
        // tolerance is needed.
        EXPECT_NEAR(d.lastValue(), c.value, 1e-9) << c.step;
        EXPECT_EQ((std::array{d.scrMonth->number(), d.scrDay->number(), d.scrHour->number(),
                              d.scrMinute->number()}),
                  (std::array{c.months, c.days, c.hour, c.minute}))
            << c.step;
        // In these modes the year field shows 000, and the text under the hour box is the bare
        // number of hours, with no 午前 or 午後.
        const ShownFields expected{QStringLiteral("000"),
                                   QString::number(c.months),
                                   QString::number(c.days),
                                   QString::number(c.hour),
                                   QStringLiteral("%1").arg(c.minute, 2, 10, QLatin1Char('0')),
                                   QString::number(c.hour)};
        EXPECT_EQ(Shown(d), expected) << c.step;
    }
}

TEST_F(TimeDialog, IntervalModesOpenOnTheirValue) {
    const double base = at(2150, 1, 15, 10, 0);
    const struct {
        // 942 is 512 + 430: one month and, in place of the days, the mark of a weekday rule. The
        // day bar then stands at 0. 365.5 lies below 430 and is read as 365 days and 12 hours.
        double step, mask;
        int months, days, hour, minute;
        bool rule;
    } cases[] = {
        {514 + 184.0 / 1440, 0, 1, 2, 3, 4, false},
        {942 + 570.0 / 1440, 1282, 1, 0, 9, 30, true},
        {430, 4030, 0, 0, 0, 0, true},
        {365.5, 0, 0, 365, 12, 0, false},
    };
    for (const auto& c : cases) {
        frmTimeDialog d(k, TimeDialogInput::schedule(c.step, c.mask, base));
        EXPECT_EQ((std::array{d.scrMonth->number(), d.scrDay->number(), d.scrHour->number(),
                              d.scrMinute->number()}),
                  (std::array{c.months, c.days, c.hour, c.minute}))
            << c.step;
        // The box is ticked by the stored value alone; no click is needed to bring a rule back.
        EXPECT_EQ(d.chkYobi->isChecked(), c.rule) << c.step;
        EXPECT_EQ(d.lblYear->text(), QStringLiteral("000"));
        // Outside the date mode the n-th-weekday row keeps its design values.
        EXPECT_EQ(d.scrDai->number(), 5);
        EXPECT_EQ(d.scrYobi->number(), 2);
    }
}

TEST_F(TimeDialog, LayoutOfEachMode) {
    const double base = at(2150, 1, 15, 10, 0);
    const struct {
        // A negative step marks the date mode in this table only; it is not passed to the dialog.
        double step, base;
        TimeDialogMode mode;
        // The interval mode is 915 twips taller than the other two, which have no weekday check
        // box.
        int heightTwips;
    } modes[] = {{-1, base, TimeDialogMode::DateTime, 2430},
                 {2, base, TimeDialogMode::Interval, 2430 + 915},
                 {2, -1, TimeDialogMode::Period, 2430}};
    for (const auto& m : modes) {
        frmTimeDialog d(k, m.step < 0 ? TimeDialogInput::dateTime(m.base)
                                      : TimeDialogInput::schedule(m.step, 0, m.base));
        ASSERT_EQ(d.mode(), m.mode);
        EXPECT_EQ(d.size(), QSize(TwipsToPixels(5220), TwipsToPixels(m.heightTwips)));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("時刻を入力"));
        const bool date = m.mode == TimeDialogMode::DateTime;
        const struct {
            // Three controls are hidden in every mode here: cmdPermanent because allowForever was
            // not asked for, and frmYobi, the weekday frame, because no rule is set. The year bar
            // is the third such case outside the date mode, while the year's label stays.
            QWidget* w;
            bool shown;
        } visibility[] = {
            {d.scrYear, date},     {d.lblYear, true},
            {d.txtMonth, true},    {d.txtDay, true},
            {d.lblHour, true},     {d.cmdOK, true},
            {d.cmdUndo, true},     {d.cmdPermanent, false},
            {d.scrDai, date},      {d.scrYobi, date},
            {d.lblDai, date},      {d.lblYobi, date},
            {d.lblDaiLabel, date}, {d.chkYobi, m.mode == TimeDialogMode::Interval},
            {d.frmYobi, false},
        };
        // The dialog is never shown, so isVisible() would be false throughout; isVisibleTo() tells
        // what would appear if it were.
        for (const auto& v : visibility)
            EXPECT_EQ(v.w->isVisibleTo(&d), v.shown)
                << "mode " << static_cast<int>(m.mode) << " " << v.w->metaObject()->className();
    }
}

TEST_F(TimeDialog, ControlsStandInOrderInsideTheDialogInTheirColours) {
    // A value with a weekday rule, so that the frame with turns and days is in use.
    frmTimeDialog d(k, TimeDialogInput::schedule(430, 4030, at(2150, 1, 15, 10, 0)));
    const QRect dialog = d.rect();
    // The value row, left to right: each box with its caption above and its bar touching it.
    const struct {
        const char* name;
        QWidget* box;
        QWidget* bar;
        QLabel* caption;
    } row[] = {
        {"year", d.lblYear, d.scrYear, d.lblLabel[0]},
        {"month", d.txtMonth, d.scrMonth, d.lblLabel[1]},
        {"day", d.txtDay, d.scrDay, d.lblNichi},
        {"hour", d.txtHour, d.scrHour, d.lblLabel[3]},
        {"minute", d.txtMinute, d.scrMinute, d.lblLabel[4]},
    };
    for (size_t i = 0; i < std::size(row); ++i) {
        SCOPED_TRACE(row[i].name);
        const QRect box = row[i].box->geometry();
        EXPECT_EQ(box.y(), row[0].box->y());
        EXPECT_EQ(row[i].bar->y(), box.y());
        // Positions come from twips and are rounded to pixels one by one, so a gap or overlap of
        // one pixel is allowed.
        EXPECT_LE(std::abs(row[i].bar->x() - (box.x() + box.width())), 1);
        EXPECT_GT(row[i].bar->height(), box.height());
        EXPECT_EQ(row[i].caption->x(), box.x());
        EXPECT_LT(row[i].caption->geometry().bottom(), box.y());
        // The first box has no neighbour on its left.
        if (i > 0) {
            EXPECT_GE(box.x(), row[i - 1].bar->geometry().right());
        }
    }
    // The hour's text under its box; OK above Cancel on the right, below the value row.
    EXPECT_EQ(d.lblHour->x(), d.txtHour->x());
    EXPECT_GT(d.lblHour->y(), d.txtHour->geometry().bottom());
    EXPECT_EQ(d.cmdUndo->x(), d.cmdOK->x());
    EXPECT_EQ(d.cmdUndo->width(), d.cmdOK->width());
    EXPECT_GT(d.cmdUndo->y(), d.cmdOK->geometry().bottom());
    EXPECT_GT(d.cmdOK->y(), d.txtMinute->geometry().bottom());
    EXPECT_GT(d.cmdOK->geometry().right(), dialog.center().x());
    // The weekday frame left of the buttons, its check box over the frame's top edge; inside
    // it the turns, the days and the quick buttons in three columns.
    EXPECT_LT(d.frmYobi->geometry().right(), d.cmdOK->x());
    EXPECT_LE(d.chkYobi->y(), d.frmYobi->y());
    EXPECT_GE(d.chkYobi->geometry().bottom(), d.frmYobi->y());
    // geometry() is relative to the parent, so the frame's children are held against its own
    // rectangle and not the dialog's.
    const QRect frame = d.frmYobi->rect();
    // The first and last of each column are enough to show that the columns fit.
    for (QWidget* w : std::initializer_list<QWidget*>{d.chkTurn[0], d.chkTurn[4], d.chkDay[0],
                                                      d.chkDay[6], d.cmdAllTurn, d.cmd6Weekday}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(frame.contains(w->geometry()));
    }
    EXPECT_LT(d.chkTurn[0]->geometry().right(), d.chkDay[0]->x());
    EXPECT_LT(d.chkDay[0]->geometry().right(), d.cmdAllTurn->x());
    // Starts at 1 because each box is compared with the one above it.
    for (size_t i = 1; i < d.chkDay.size(); ++i) {
        SCOPED_TRACE(d.chkDay[i]->objectName().toStdString());
        EXPECT_EQ(d.chkDay[i]->x(), d.chkDay[0]->x());
        EXPECT_GE(d.chkDay[i]->y(), d.chkDay[i - 1]->geometry().bottom());
    }
    // The rule row (第 n, weekday) on one line, each value with its bar touching it.
    EXPECT_EQ(d.lblDai->y(), d.lblDaiLabel->y());
    EXPECT_EQ(d.lblYobi->y(), d.lblDai->y());
    EXPECT_LE(std::abs(d.scrDai->x() - (d.lblDai->x() + d.lblDai->width())), 1);
    EXPECT_LE(std::abs(d.scrYobi->x() - (d.lblYobi->x() + d.lblYobi->width())), 1);
    // Nothing stands outside the dialog, and the button texts fit whole.
    for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(dialog.contains(w->geometry()));
    }
    for (QPushButton* b : {d.cmdOK, d.cmdUndo, d.cmdAllTurn, d.cmd5Weekday, d.cmd6Weekday}) {
        SCOPED_TRACE(b->objectName().toStdString());
        QString text = b->text();
        // The ampersand marks the shortcut key and is not drawn as a character, so it must not
        // count towards the width.
        text.remove(QLatin1Char('&'));
        EXPECT_LT(b->fontMetrics().horizontalAdvance(text), b->width());
    }

    const int32_t white = VbRgb(255, 255, 255), black = 0, grey = VbRgb(64, 64, 64);
    EXPECT_EQ(WidgetBackColour(&d), grey);
    for (QWidget* box : std::initializer_list<QWidget*>{d.lblYear, d.txtMonth, d.txtMinute,
                                                        d.lblHour, d.lblDai, d.lblYobi}) {
        EXPECT_EQ(WidgetForeColour(box), white);
        EXPECT_EQ(WidgetBackColour(box), black);
    }
    EXPECT_EQ(WidgetBackColour(d.chkYobi), VbRgb(0, 128, 128));
    EXPECT_EQ(WidgetForeColour(d.frmYobi), white);
    EXPECT_EQ(d.cmdUndo->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    // The Japanese texts are drawn in the IPA substitute of ＭＳ Ｐゴシック.
    EXPECT_EQ(QFontInfo(d.lblYobi->font()).family(), QStringLiteral("IPAPGothic"));
}

TEST_F(TimeDialog, TabOrderStartsInTheMonthBox) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 1, 15, 10, 0)));
    // Without an active window there is no focus widget to start from.
    ASSERT_TRUE(ShowActive(d));
    // The month box stands at both ends, which shows that the chain closes. The hidden
    // cmdPermanent and chkYobi are not part of it.
    const std::vector<QWidget*> expected = {
        d.txtMonth,  d.scrMonth, d.txtDay,  d.scrDay,  d.txtHour, d.scrHour, d.txtMinute,
        d.scrMinute, d.cmdOK,    d.cmdUndo, d.scrYear, d.scrDai,  d.scrYobi, d.txtMonth};
    // The first entry is where the focus stands on opening, before any Tab.
    std::vector<QWidget*> seen = {QApplication::focusWidget()};
    for (size_t i = 1; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus by now, so a wrong stop shows up in the
        // list at its own place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(seen, expected);
}

// The result names the way out the user took and, for OK only, the value the controls hold: a
// date-time, or a schedule value with its weekday mask (none for a plain interval or a period).
TEST_F(TimeDialog, ResultSaysHowTheDialogEnded) {
    const double when = at(2150, 1, 15, 10, 0);  // a Thursday
    using Outcome = TimeDialogResult::Outcome;
    using Button = QPushButton* const frmTimeDialog::*;
    // The second argument allows the choice of no end, which makes cmdPermanent visible and lets a
    // case click it.
    const TimeDialogInput date = TimeDialogInput::dateTime(when, true);
    const TimeDialogInput rule = TimeDialogInput::schedule(942 + 0.25, 1282, when);
    const struct {
        const char* what;
        TimeDialogInput input;
        // A pointer to member, as the dialog is built inside the loop.
        Button button;  // nullptr: closed through the frame
        Outcome outcome;
        // A cancelled dialog reports 0 for both, whatever it was opened with. The period opened
        // with a mask of 77 returns 0 as its mask, because a period has no weekdays.
        double value, mask;
    } cases[] = {
        {"date, OK", date, &frmTimeDialog::cmdOK, Outcome::Ok, when, 0},
        {"date, for ever", date, &frmTimeDialog::cmdPermanent, Outcome::Forever, kEditorForeverDate,
         0},
        {"date, cancel", date, &frmTimeDialog::cmdUndo, Outcome::Cancelled, 0, 0},
        {"date, frame", date, nullptr, Outcome::Cancelled, 0, 0},
        {"weekday rule, OK", rule, &frmTimeDialog::cmdOK, Outcome::Ok, 942 + 0.25, 1282},
        {"weekday rule, cancel", rule, &frmTimeDialog::cmdUndo, Outcome::Cancelled, 0, 0},
        {"weekday rule, frame", rule, nullptr, Outcome::Cancelled, 0, 0},
        {"plain interval, OK", TimeDialogInput::schedule(2.5, 0, when), &frmTimeDialog::cmdOK,
         Outcome::Ok, 2.5, 0},
        {"period, OK", TimeDialogInput::schedule(3, 77, -1), &frmTimeDialog::cmdOK, Outcome::Ok, 3,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmTimeDialog d(k, c.input);
        // Shown without a modal loop, so a click or close takes effect before the next line runs
        // and the result can be read directly.
        d.show();
        EXPECT_EQ(d.cmdPermanent->isVisible(), c.input.allowForever);
        if (c.button)
            (d.*c.button)->click();
        else
            d.close();
        EXPECT_FALSE(d.isVisible());
        // Read after the dialog has closed: the outcome has to outlast the window.
        const TimeDialogResult r = d.result();
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_DOUBLE_EQ(r.value, c.value);
        EXPECT_EQ(r.mask, c.mask);
    }
}

}  // namespace
