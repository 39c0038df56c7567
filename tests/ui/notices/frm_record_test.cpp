/*
 * Opens the window of past alarms over a prepared history and checks that erasing, closing and
 * reopening keep its rows equal to the clock's HistoryLines. The rows are read from that list when
 * the window is shown, and the erase buttons change both the list and the rows. RecordWindow fills
 * the history first and then shows the window, so each test starts with the lines already on
 * screen.
 */
#include "ui/notices/frm_record.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/base/kuroba.h"
#include "support/fake_host.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_helpers.h"

namespace {

struct RecordWindow {
    FakeHost host;
    Kuroba k;
    std::unique_ptr<frmRecord> window;
    QListWidget* lstOld = nullptr;
    QPlainTextEdit* txtInfo = nullptr;

    explicit RecordWindow(const QStringList& lines) {
        k.host.use(host);
        // Filled before show(), which is when the window reads the history.
        k.history.HistoryLines = lines;
        window = std::make_unique<frmRecord>(k);
        window->show();
        lstOld = window->lstOld;
        txtInfo = window->txtInfo;
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < lstOld->count(); ++i) out << lstOld->item(i)->text();
        return out;
    }
};

const QStringList kFive = {QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"),
                           QStringLiteral("L3"), QStringLiteral("L4")};

TEST(frmRecord, ShowsTheHistoryWithItsCaptions) {
    RecordWindow w(kFive);
    ASSERT_NE(w.lstOld, nullptr);
    ASSERT_NE(w.txtInfo, nullptr);
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("過去鳴ったアラーム"));
    EXPECT_EQ(w.shown(), kFive);
    EXPECT_EQ(w.window->cmdDelete->text(), QStringLiteral("消去(&C)"));
    EXPECT_EQ(w.window->cmdDeleteAll->text(), QStringLiteral("全て消去(&A)"));
    EXPECT_EQ(w.window->cmdClose->text(), QStringLiteral("閉じる(&C)"));
}

// Rows shift while lines are removed. Erasing 0, 1 and 3 from the top by their old numbers would
// take L0, then L2, and then find no row 3, where L2 and L4 should remain. An empty selection must
// erase nothing, and a full one must leave an empty list.
TEST(frmRecord, EraseRemovesExactlyTheSelectedLines) {
    struct Case {
        std::vector<int> selected;
        QStringList left;
    };
    const Case cases[] = {
        {{0, 1, 3}, {QStringLiteral("L2"), QStringLiteral("L4")}},
        {{4},
         {QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}},
        {{0, 1, 2, 3, 4}, {}},
        {{}, kFive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        RecordWindow w(kFive);
        // Marks the rows directly instead of clicking, because plain clicks would replace the
        // selection. More than one row stays marked only while the list allows multiple selection.
        for (int row : c.selected) w.lstOld->item(row)->setSelected(true);
        w.click(w.window->cmdDelete);
        EXPECT_EQ(w.k.history.HistoryLines, c.left);
        EXPECT_EQ(w.shown(), c.left);
    }
}

TEST(frmRecord, EraseAllEmptiesTheHistory) {
    RecordWindow w(kFive);
    // Nothing is selected here, so this button must not depend on the selection.
    w.click(w.window->cmdDeleteAll);
    EXPECT_TRUE(w.k.history.HistoryLines.isEmpty());
    EXPECT_EQ(w.lstOld->count(), 0);
}

TEST(frmRecord, ClickingALineShowsItWhole) {
    const QString longLine = QStringLiteral("1997年10月23日 木曜日 午後1時05分  ") +
                             QStringLiteral("長い").repeated(80) + QStringLiteral("  bell.wav");
    RecordWindow w({QStringLiteral("L0"), longLine});
    const QRect r = w.lstOld->visualItemRect(w.lstOld->item(1));
    QTest::mouseClick(w.lstOld->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w.txtInfo->toPlainText(), longLine);
}

TEST(frmRecord, CloseHidesAndTheNextShowingReadsTheHistoryAgain) {
    RecordWindow w(kFive);
    w.click(w.window->cmdClose);
    EXPECT_FALSE(w.window->isVisible());
    // Added while the window is hidden but still alive. Showing it again must replace the rows,
    // giving six; adding to the old ones would give eleven.
    w.k.history.HistoryLines << QStringLiteral("L5");
    w.window->show();
    EXPECT_EQ(w.shown(), w.k.history.HistoryLines);
}

TEST(frmRecord, TakesTheClockColoursWhenOpenedFromTheAlarmList) {
    RecordWindow w(kFive);
    w.host.fore = VbRgb(255, 255, 0);
    w.host.back = VbRgb(0, 0, 128);
    w.host.windowBack = VbRgb(10, 20, 30);
    // The colours changed after the window was built and shown, so this call has to recolour
    // widgets that already exist.
    w.window->ApplyClockColoursFrom(w.host);
    for (QWidget* control : {static_cast<QWidget*>(w.lstOld), static_cast<QWidget*>(w.txtInfo)}) {
        EXPECT_EQ(WidgetForeColour(control), w.host.fore);
        EXPECT_EQ(WidgetBackColour(control), w.host.back);
    }
    // The window's background is read from its palette and turned back into the host's colour
    // format for the comparison.
    EXPECT_EQ(VbFromColor(w.window->palette().color(QPalette::Window)), w.host.windowBack);
}

}  // namespace
