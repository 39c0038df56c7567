/*
 * Drives the notice list window with mouse clicks against a real bulletin board, a fake host and a
 * prompter that answers for the user. Tests fill the board, open the window, act on its widgets or
 * on the board behind its back, and then compare the board's texts with the rows shown. Removing a
 * notice moves the last one into the freed slot, so neither a row nor a slot number names a notice
 * for long, and the checks go by text.
 */
#include "ui/notices/frm_disp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/notices/bulletin_board.h"
#include "support/fake_host.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

namespace {

// A confirmation box during which something else happens (the clock keeps ticking under it).
class BusyPrompter final : public Prompter {
public:
    // Runs inside askOkCancel before the answer is returned, so the board can change while the
    // code that asked is still waiting for its reply.
    std::function<void()> whileAsking;
    bool answer = true;
    QStringList shown;
    void tell(const QString& text, Icon) override { shown << text; }
    bool askOkCancel(const QString& text, Icon) override {
        shown << text;
        if (whileAsking) whileAsking();
        return answer;
    }
    QString askText(const QString&, const QString&, const QString&) override { return {}; }
};

const double kNow = MakeDate(1997, 10, 23) + MakeTime(9, 5, 0);

// The window is declared after the clock, the prompter and the host, so it is destroyed first,
// while the board it follows still exists.
struct DispWindow {
    FakeHost host;
    ScriptedPrompter prompter;
    Kuroba k;
    std::unique_ptr<frmDisp> window;
    QListWidget* lstDisp = nullptr;
    QPlainTextEdit* txtDisp = nullptr;
    QCheckBox* chkStop = nullptr;

    explicit DispWindow(const QStringList& notices, double expiry = kNow + 1) {
        host.now = kNow;
        k.host.use(host);
        k.prompter.use(prompter);
        for (const QString& n : notices) PostBulletin(k.board, *k.host, n, expiry);
        // Drops whatever posting the notices put on the display, so that a later check sees what
        // the window's own actions caused.
        host.disp.clear();
    }
    // Kept apart from the constructor so that a test can still change expiries, the stop state or
    // the prompter before the window reads them. The widget pointers are null until this has run,
    // and a failed ASSERT here leaves this method but not the calling test.
    void open() {
        window = std::make_unique<frmDisp>(k);
        window->show();
        lstDisp = window->lstDisp;
        txtDisp = window->txtDisp;
        chkStop = window->chkStop;
        ASSERT_NE(lstDisp, nullptr);
        ASSERT_NE(txtDisp, nullptr);
        ASSERT_NE(chkStop, nullptr);
    }
    // Selects as a user would, with a click in the middle of the row. Item views receive their
    // mouse events on the viewport, and visualItemRect is given in the viewport's coordinates.
    void select(int row) {
        const QRect r = lstDisp->visualItemRect(lstDisp->item(row));
        QTest::mouseClick(lstDisp->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Reads the first BulletinCount slots, which are the ones in use; their order changes when a
    // removal moves the last notice.
    QStringList board() const {
        QStringList out;
        for (int i = 0; i < k.board.BulletinCount; ++i) out << k.board.BulletinText[i];
        return out;
    }
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < lstDisp->count(); ++i) out << lstDisp->item(i)->text();
        return out;
    }
};

TEST(frmDisp, ListsEveryNoticeWithItsExpiry) {
    DispWindow w({QStringLiteral("会議")}, MakeDate(1997, 10, 23) + MakeTime(17, 0, 0));
    // Set before open() so that the rows are built with it: the expiry reads 17時00分, not an
    // afternoon hour.
    w.k.settings.OptionFlags = 1;  // 24-hour display
    PostBulletin(w.k.board, *w.k.host, QStringLiteral("昼食"),
                 MakeDate(1997, 10, 24) + MakeTime(12, 30, 0));
    w.open();
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("掲示一覧"));
    EXPECT_EQ(w.shown(),
              (QStringList{QStringLiteral("■会議 ▼1997年10月23日 木曜日 17時00分まで"),
                           QStringLiteral("■昼食 ▼1997年10月24日 金曜日 12時30分まで")}));
    EXPECT_EQ(w.chkStop->text(), QStringLiteral("次の掲示があるまで表示中止"));
    EXPECT_EQ(w.window->cmdDelete->text(), QStringLiteral("削除(&D)"));
    EXPECT_EQ(w.window->cmdClose->text(), QStringLiteral("閉じる(&C)"));
    w.select(1);
    EXPECT_EQ(w.txtDisp->toPlainText(), w.shown()[1]);
}

// The question must quote the selected row as it stands in the list. Board and list are both
// checked after a refusal too, since a row dropped from the list alone would hide a notice that is
// still posted.
TEST(frmDisp, DeleteAsksAndRemovesOnlyOnOk) {
    struct Case {
        bool ok;
        QStringList board;
    };
    for (const Case& c :
         {Case{true, {QStringLiteral("A"), QStringLiteral("C")}},
          Case{false, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}}}) {
        DispWindow w({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // One scripted answer for the one question expected.
        w.prompter.okAnswers = {c.ok};
        w.open();
        w.select(1);
        const QString line = w.shown()[1];
        w.click(w.window->cmdDelete);
        ASSERT_EQ(w.prompter.shown.size(), 1);
        EXPECT_EQ(w.prompter.shown[0], line + QStringLiteral("\n本当に削除してよいですか？"));
        EXPECT_EQ(w.board(), c.board);
        EXPECT_EQ(w.lstDisp->count(), c.board.size());
        for (int i = 0; i < w.lstDisp->count(); ++i)
            EXPECT_TRUE(w.lstDisp->item(i)->text().startsWith(QStringLiteral("■") + c.board[i]));
    }
}

TEST(frmDisp, DeleteWithNothingSelectedAsksNothing) {
    DispWindow w({QStringLiteral("A"), QStringLiteral("B")});
    w.open();
    w.click(w.window->cmdDelete);
    EXPECT_TRUE(w.prompter.shown.isEmpty());
    EXPECT_EQ(w.board(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// The tick removes an expired notice while the list is open, before the user deletes or while
// the confirmation is up; either way the notice the user chose is the one that goes.
TEST(frmDisp, DeleteRemovesTheSelectedNoticeAfterTheTickRemovedAnother) {
    for (bool duringQuestion : {false, true}) {
        DispWindow w({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        w.k.board.BulletinExpiry[0] =
            kNow - 1;  // "A" has expired; the next tick shows it a last time
        BusyPrompter busy;
        w.k.prompter.use(busy);
        w.open();
        w.select(2);
        const auto tick = [&w] { Timer_Timer(w.k); };
        // With A, B, C on the board and row 2 selected, the tick drops A and leaves C, B. A
        // deletion by the remembered number 2 would then point past the end, so the window has to
        // find C again. Ticking before the click tests the moved selection, and ticking inside the
        // question tests a board that changes between choosing and removing.
        if (duringQuestion) {
            busy.whileAsking = tick;
        } else {
            tick();
            ASSERT_EQ(w.k.board.BulletinCount, 2);  // "C" moved into slot 0
        }
        w.click(w.window->cmdDelete);
        EXPECT_EQ(w.board(), QStringList{QStringLiteral("B")}) << duringQuestion;
        EXPECT_EQ(w.shown().size(), 1);
        EXPECT_TRUE(w.shown()[0].startsWith(QStringLiteral("■B")));
        // Exactly one question, and it names C in both orders of events.
        ASSERT_EQ(busy.shown.size(), 1);
        EXPECT_TRUE(busy.shown[0].startsWith(QStringLiteral("■C"))) << duringQuestion;
    }
}

TEST(frmDisp, TheListFollowsTheBoardAndKeepsTheSelection) {
    DispWindow w({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    w.open();
    w.select(2);
    // The board is changed directly, so the list has to learn of it through the board's change
    // notification. The selection must travel with C from row 2 to row 0.
    RemoveBulletin(w.k.board, 0);  // "C" moves into slot 0
    ASSERT_EQ(w.shown().size(), 2);
    EXPECT_TRUE(w.shown()[0].startsWith(QStringLiteral("■C")));
    EXPECT_TRUE(w.lstDisp->item(0)->isSelected());
    // B moves up into the slot C leaves, but it must not inherit the selection or the text box.
    RemoveBulletin(w.k.board, 0);  // the selected notice itself goes
    EXPECT_TRUE(w.lstDisp->selectedItems().isEmpty());
    EXPECT_TRUE(w.txtDisp->toPlainText().isEmpty());
}

TEST(frmDisp, StopBoxStopsTheDisplayAndANewNoticeEndsIt) {
    DispWindow w({QStringLiteral("A")});
    w.open();
    EXPECT_FALSE(w.chkStop->isChecked());
    QTest::mouseClick(w.chkStop, Qt::LeftButton);
    EXPECT_TRUE(w.k.board.DispStop);
    EXPECT_EQ(w.host.disp, QStringLiteral("- 停止中 -"));
    QTest::mouseClick(w.chkStop, Qt::LeftButton);
    EXPECT_FALSE(w.k.board.DispStop);
    EXPECT_EQ(w.host.disp, QStringLiteral(""));

    QTest::mouseClick(w.chkStop, Qt::LeftButton);
    // Posting a notice ends the stop, and the open window has to clear its box and add the row
    // without being touched.
    PostBulletin(w.k.board, *w.k.host, QStringLiteral("B"), kNow + 1);
    EXPECT_FALSE(w.chkStop->isChecked());
    EXPECT_EQ(w.shown().size(), 2);
}

TEST(frmDisp, OpensWithTheStopBoxMirroringTheClock) {
    DispWindow w({QStringLiteral("A")});
    // Set before the window exists, so the box has to be read from the board on opening and cannot
    // rely on a later change.
    w.k.board.DispStop = true;
    w.open();
    EXPECT_TRUE(w.chkStop->isChecked());
}

// The outside listener must hear both changes, one with the window open and one after its
// destruction. The window may therefore neither replace other listeners nor take them along when
// it goes. The last posting also notifies the board's remaining listeners at a time when a handler
// left by the window would reach a destroyed object.
TEST(frmDisp, ClosingLeavesTheBoardHookAsItWas) {
    DispWindow w({QStringLiteral("A")});
    int outside = 0;
    w.k.board.changed.connect([&outside] { ++outside; });
    w.open();
    RemoveBulletin(w.k.board, 0);
    EXPECT_EQ(outside, 1);
    w.click(w.window->cmdClose);
    EXPECT_FALSE(w.window->isVisible());
    w.window.reset();
    PostBulletin(w.k.board, *w.k.host, QStringLiteral("B"), kNow + 1);
    EXPECT_EQ(outside, 2);
}

}  // namespace
