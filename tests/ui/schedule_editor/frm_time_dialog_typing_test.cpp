// Typing into the value boxes of the time dialog, with real keys and real focus changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/fake_host.h"
#include "support/time_dialog_driver.h"
#include "ui/schedule_editor/frm_time_dialog.h"

namespace {

double at(int y, int mo, int d, int h, int mi) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, 0);
}

class Typing : public ::testing::Test {
protected:
    void SetUp() override {
        k.host.use(host);
        host.now = at(2030, 1, 1, 0, 0);
    }
    // Focuses the box, types over its text and leaves it with Enter.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    Kuroba k;
    FakeHost host;
};

TEST_F(Typing, TypedNumbersArePulledIntoRangeAndCarried) {
    const double may = at(2150, 5, 15, 10, 0);
    const struct {
        double now;
        QLineEdit* const frmTimeDialog::*box;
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
        host.now = c.now;
        frmTimeDialog d(k, TimeDialogInput::dateTime(may));
        ASSERT_TRUE(ShowActive(d));
        QLineEdit* box = (d.*c.box);
        type(box, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(HeldDate(d), c.expected) << c.typed;
        const QString shown = box->text();
        // The minute box shows two digits once its scroll bar moved.
        if (box == d.txtMinute)
            EXPECT_EQ(shown.toInt(), QString::fromLatin1(c.boxAfter).toInt()) << c.typed;
        else
            EXPECT_EQ(shown, QString::fromLatin1(c.boxAfter)) << c.typed;
    }
}

TEST_F(Typing, IntervalBoxesStopShortOfTheirTop) {
    const struct {
        QLineEdit* const frmTimeDialog::*box;
        const char* typed;
        int months, days;
    } cases[] = {
        {&frmTimeDialog::txtMonth, "99", 62, 0},
        {&frmTimeDialog::txtDay, "400", 0, 364},
        {&frmTimeDialog::txtDay, "-3", 0, 1},
    };
    for (const auto& c : cases) {
        frmTimeDialog d(k, TimeDialogInput::schedule(0, 0, -1));
        ASSERT_TRUE(ShowActive(d));
        type((d.*c.box), QString::fromLatin1(c.typed));
        EXPECT_EQ(d.scrMonth->number(), c.months) << c.typed;
        EXPECT_EQ(d.scrDay->number(), c.days) << c.typed;
    }
}

TEST_F(Typing, FocusSelectsAllAndEnterMovesOn) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 5)));
    ASSERT_TRUE(ShowActive(d));
    EXPECT_EQ(QApplication::focusWidget(), d.txtMonth);
    const std::vector<QWidget*> path = {d.txtMonth, d.txtDay, d.txtHour, d.txtMinute, d.cmdOK};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        auto* box = static_cast<QLineEdit*>(path[i]);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), path[i + 1]);
    }
    // Enter was swallowed by the boxes: nothing was confirmed on the way.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.cmdUndo->isEnabled());
    // Leaving the minute box unchanged rewrites "05" as the plain number: the scroll bar kept
    // its value, so its change handler did not run.
    EXPECT_EQ(d.txtMinute->text(), QStringLiteral("5"));
}

TEST_F(Typing, EnterPressesOnlyTheFocusedButton) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 0)));
    d.cmdPermanent->show();
    ASSERT_TRUE(ShowActive(d));
    for (QWidget* w : std::initializer_list<QWidget*>{d.scrMinute, d.scrYear}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_TRUE(d.cmdPermanent->isEnabled());
    EXPECT_TRUE(d.cmdUndo->isEnabled());
    d.cmdUndo->setFocus();
    QTest::keyClick(d.cmdUndo, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_FALSE(d.cmdPermanent->isEnabled());
}

TEST_F(Typing, EnterSkipsTheHiddenDayBox) {
    frmTimeDialog d(k, TimeDialogInput::schedule(430, 4030, at(2150, 1, 15, 10, 0)));
    ASSERT_TRUE(ShowActive(d));
    ASSERT_TRUE(d.chkYobi->isChecked());
    d.txtMonth->setFocus();
    QTest::keyClick(d.txtMonth, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.txtHour);
}

// A click puts the cursor where it lands; the box selects its whole text all the same, so that
// what is typed replaces the number, whichever way the focus came.
TEST_F(Typing, ClickingIntoABoxSelectsItsTextSoTypingReplacesIt) {
    const struct {
        QLineEdit* const frmTimeDialog::*box;
        const char* typed;
        double expected;
    } cases[] = {
        {&frmTimeDialog::txtMinute, "50", at(2150, 5, 15, 10, 50)},
        {&frmTimeDialog::txtHour, "7", at(2150, 5, 15, 7, 47)},
        {&frmTimeDialog::txtDay, "3", at(2150, 5, 3, 10, 47)},
        {&frmTimeDialog::txtMonth, "11", at(2150, 11, 15, 10, 47)},
    };
    for (const auto& c : cases) {
        frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 47)));
        ASSERT_TRUE(ShowActive(d));
        QLineEdit* box = (d.*c.box);
        SCOPED_TRACE(box->objectName().toStdString() + " " + c.typed);
        if (QApplication::focusWidget() == box) d.cmdOK->setFocus(Qt::TabFocusReason);
        // Near the end of the text: a cursor placed there would append.
        const QPoint nearEnd(box->width() - 4, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, nearEnd);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(HeldDate(d), c.expected);
    }
}

// Once the box has the focus, a click places the cursor as usual.
TEST_F(Typing, ASecondClickPlacesTheCursor) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 47)));
    ASSERT_TRUE(ShowActive(d));
    QTest::mouseClick(d.txtMinute, Qt::LeftButton, {}, QPoint(4, d.txtMinute->height() / 2));
    ASSERT_TRUE(d.txtMinute->hasSelectedText());
    QTest::mouseClick(d.txtMinute, Qt::LeftButton, {}, QPoint(d.txtMinute->width() - 4, 8),
                      QApplication::doubleClickInterval() + 10);
    EXPECT_FALSE(d.txtMinute->hasSelectedText());
    EXPECT_EQ(d.txtMinute->cursorPosition(), d.txtMinute->text().size());
}

// An input method left in full-width mode: the digits and the sign count as typed in ASCII.
TEST_F(Typing, FullWidthDigitsReadAsNumbers) {
    const struct {
        QLineEdit* const frmTimeDialog::*box;
        const char16_t* typed;
        double expected;
    } cases[] = {
        {&frmTimeDialog::txtMonth, u"１２", at(2150, 12, 15, 10, 0)},
        {&frmTimeDialog::txtDay, u"３１", at(2150, 5, 31, 10, 0)},
        {&frmTimeDialog::txtHour, u"１７", at(2150, 5, 15, 17, 0)},
        {&frmTimeDialog::txtMinute, u"－１", at(2150, 5, 15, 9, 59)},
        {&frmTimeDialog::txtMonth, u"＋１１", at(2150, 11, 15, 10, 0)},
        // still no number: 0, December of the year before
        {&frmTimeDialog::txtMonth, u"十二", at(2149, 12, 15, 10, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 0)));
        ASSERT_TRUE(ShowActive(d));
        // As an input method hands over its text: committed in one piece over the selection.
        QLineEdit* box = (d.*c.box);
        box->setFocus(Qt::TabFocusReason);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf16(c.typed));
        QApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text(), QString::fromUtf16(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(HeldDate(d), c.expected) << QString::fromUtf16(c.typed).toStdString();
    }
}

// Reached by Tab, a scroll bar shows that it has the focus.
TEST_F(Typing, AFocusedScrollBarShowsAFocusFrame) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 0)));
    ASSERT_TRUE(ShowActive(d));
    const QImage unfocused = d.scrMonth->grab().toImage();
    ASSERT_EQ(QApplication::focusWidget(), d.txtMonth);
    QTest::keyClick(d.txtMonth, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.scrMonth);
    const QImage focused = d.scrMonth->grab().toImage();
    EXPECT_NE(focused, unfocused);
    // The frame runs along the edges, not just somewhere inside.
    int changedEdge = 0;
    for (int y = 0; y < focused.height(); ++y)
        if (focused.pixel(0, y) != unfocused.pixel(0, y)) ++changedEdge;
    EXPECT_GT(changedEdge, focused.height() / 4);
    QTest::keyClick(d.scrMonth, Qt::Key_Tab);
    EXPECT_EQ(d.scrMonth->grab().toImage(), unfocused);
}

TEST_F(Typing, ClickingTheHourCaptionFocusesTheHourBar) {
    frmTimeDialog d(k, TimeDialogInput::dateTime(at(2150, 5, 15, 10, 0)));
    ASSERT_TRUE(ShowActive(d));
    QTest::mouseClick(d.lblHour, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), d.scrHour);
    EXPECT_EQ(d.txtMonth->text(), QStringLiteral("5"));
}

}  // namespace
