/*
 * Sends real key presses to the active clock window and checks that its pop-up menu and its
 * commands can be used without a mouse. The fixture calls onMenu with the open menu, where a test
 * can read items or press further keys, and gathers what happened in menus, modals and commits.
 * Those records add up over a test, so loops clear the ones they check before each key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "support/clock_fixture.h"
#include "ui/clock_window/clock_commands.h"
#include "ui/clock_window/frm_kuroba.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/widgets/twips.h"

namespace {

class ClockKeyboard : public ClockWindowTest {
protected:
    // The base SetUp comes first because it provides the clock. Shortcuts work only in an active
    // window, so a window that does not become active fails here and the test body is not run.
    void SetUp() override {
        ClockWindowTest::SetUp();
        clock->show();
        clock->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(clock.get()));
    }
};

// The Menu key and Shift+F10 open the pop-up menu once, next to the clock window.
TEST_F(ClockKeyboard, MenuKeyAndShiftF10OpenThePopUpAtTheWindow) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Menu", Qt::Key_Menu, Qt::NoModifier},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menus = 0;
        QPoint at;
        QStringList items;
        onMenu = [&](QMenu& menu) {
            at = menu.pos();
            items = offered(menu);
        };
        QTest::keyClick(clock.get(), c.key, c.modifiers);
        EXPECT_EQ(menus, 1);
        // Seven items are offered while no sound is open; the stop item would be an eighth.
        EXPECT_EQ(items.size(), 7);
        // Four pixels of slack on each side let a menu that starts just outside the frame still
        // count as next to it.
        const QRect near = clock->frameGeometry().adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(near.contains(at)) << at.x() << "," << at.y();
    }
}

// In the menu the arrows move through the items and an access key chooses one.
TEST_F(ClockKeyboard, MenuItemsAreReachedByArrowsAndAccessKeys) {
    QStringList passed;
    onMenu = [&](QMenu& menu) {
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&menu, Qt::Key_Down);
            passed << (menu.activeAction() ? menu.activeAction()->text() : QString());
        }
        QTest::keyClick(&menu, Qt::Key_Up);
        passed << (menu.activeAction() ? menu.activeAction()->text() : QString());
        // The highlight is on 登録 by now, so opening frmAlarms proves that the letter chose the
        // item, not the highlight.
        QTest::keyClick(&menu, Qt::Key_L);  // 一覧(&L)
    };
    QTest::keyClick(clock.get(), Qt::Key_Menu);
    EXPECT_EQ(passed, QStringList({QStringLiteral("設定(&S)"), QStringLiteral("登録(&M)"),
                                   QStringLiteral("一覧(&L)"), QStringLiteral("登録(&M)")}));
    EXPECT_EQ(modals, QStringList({QStringLiteral("frmAlarms")}));
    // LIST is the command word that passes through the date line; it must not be left standing
    // there.
    EXPECT_NE(clock->lblDate->text(), QStringLiteral("LIST"));
}

// The commands have keys of their own in the clock window, and the menu shows them.
TEST_F(ClockKeyboard, CommandKeysRunTheirCommandAndStandInTheMenu) {
    const struct {
        const char* name;
        QKeyCombination key;
        ClockCommand command;
        const char* item;
        const char* opens;  // the window the command runs modally, if any
    } cases[] = {
        {"Ctrl+,", Qt::CTRL | Qt::Key_Comma, ClockCommand::Setting, "設定(&S)", "frmAbout"},
        {"Ctrl+N", Qt::CTRL | Qt::Key_N, ClockCommand::Mount, "登録(&M)", nullptr},
        {"Ctrl+L", Qt::CTRL | Qt::Key_L, ClockCommand::List, "一覧(&L)", "frmAlarms"},
        {"Ctrl+D", Qt::CTRL | Qt::Key_D, ClockCommand::Disp, "掲示(&D)", "frmDisp"},
    };
    QList<QPair<QString, QKeySequence>> shown;
    onMenu = [&](QMenu& menu) {
        // Collects only shortcuts the menu really displays: an action can have a key and still
        // hide it in a context menu.
        for (const QAction* a : menu.actions())
            if (a->isVisible() && a->isShortcutVisibleInContextMenu())
                shown << qMakePair(a->text(), a->shortcut());
    };
    // The menu is opened once, before the loop, to fill shown; the loop then presses the keys with
    // no menu open.
    QTest::keyClick(clock.get(), Qt::Key_Menu);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClockCommandShortcut(c.command), QKeySequence(c.key));
        EXPECT_TRUE(shown.contains(qMakePair(QString::fromUtf8(c.item), QKeySequence(c.key))));
        modals.clear();
        commits.clear();
        // The window opened by the case before may have taken the activation, and the next
        // shortcut would then not reach the clock.
        clock->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(clock.get()));
        QTest::keyClick(clock.get(), c.key.key(), c.key.keyboardModifiers());
        // Mount opens no window, so it is recognised by its single commit of -1 instead.
        if (c.opens)
            EXPECT_EQ(modals, QStringList({QString::fromLatin1(c.opens)}));
        else
            EXPECT_EQ(commits, std::vector<int16_t>({-1}));
    }
}

// Ctrl+M is the compact button's key.
TEST_F(ClockKeyboard, CompactKeyShrinksTheClock) {
    // Makes sure the clock starts in the normal layout, so that the hidden line below is the key's
    // doing.
    ASSERT_FALSE(clock->lblAMPM->isHidden());
    QTest::keyClick(clock.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(clock->lblAMPM->isHidden());
    // CompactHeight is in twips, 15 to a pixel: 321 gives a window 21 pixels high.
    EXPECT_EQ(clock->height(), TwipsToPixels(k.CompactHeight));
}

}  // namespace
