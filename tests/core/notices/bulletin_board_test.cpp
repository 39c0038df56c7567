/*
 * Checks how notices are posted to, removed from and found on the board held in a Kuroba, whose
 * live entries fill slots 0 to BulletinCount - 1. Each test builds a Board, which joins a Kuroba
 * to a FakeHost and counts the board's change signals. It loads notices through fill or by posting
 * directly, runs an operation, then reads the slots, the display line or the signal count.
 */
#include "core/notices/bulletin_board.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/base/kuroba.h"
#include "support/fake_host.h"

namespace {

// The signal handler captures this, so a Board must stay where it was built: a copy would leave
// the handler counting into the first object. Members are destroyed in reverse order, so host
// outlives k, which is wired to it.
struct Board {
    FakeHost host;
    Kuroba k;
    int changes = 0;
    Board() {
        k.host.use(host);
        k.board.changed.connect([this] { ++changes; });
    }
    void fill(const QStringList& texts) {
        // A failed ASSERT_TRUE leaves fill but not the calling test, and the reset of changes
        // below is then skipped.
        for (const QString& t : texts) ASSERT_TRUE(PostBulletin(k, t, 100 + t.size()));
        changes = 0;
    }
    // Stops at BulletinCount, because slots beyond it can hold leftovers that are no longer
    // notices.
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < k.board.BulletinCount; ++i) out << k.board.BulletinText[i];
        return out;
    }
};

TEST(BulletinBoard, PostFillsTheNextSlotEndsAStoppedDisplayAndAnnouncesIt) {
    Board b;
    b.fill({QStringLiteral("a")});
    // Set after fill, because a successful post clears DispStop and rewrites the display line.
    b.k.board.DispStop = true;
    b.host.disp = QStringLiteral("- 停止中 -");
    EXPECT_TRUE(PostBulletin(b.k, QStringLiteral("会議"), 35000.5));
    EXPECT_EQ(b.k.board.BulletinCount, 2);
    EXPECT_EQ(b.k.board.BulletinText[1], QStringLiteral("会議"));
    EXPECT_EQ(b.k.board.BulletinExpiry[1], 35000.5);
    EXPECT_FALSE(b.k.board.DispStop);
    EXPECT_EQ(b.host.disp, QStringLiteral("- 新しい掲示が出ました -"));
    EXPECT_EQ(b.changes, 1);
}

TEST(BulletinBoard, PostIntoABoardOfFifteenIsRefusedAndChangesNothing) {
    Board b;
    QStringList fifteen;
    for (int i = 0; i < 15; ++i) fifteen << QString::number(i);
    b.fill(fifteen);
    b.k.board.DispStop = true;
    b.host.disp = QStringLiteral("old");
    // Slot 15 is the first one past a full board of 0 to 14. Marking it shows that a refused post
    // does not write there before it checks the count.
    b.k.board.BulletinText[15] = QStringLiteral("stale");
    EXPECT_FALSE(PostBulletin(b.k, QStringLiteral("one too many"), 1));
    EXPECT_EQ(b.k.board.BulletinCount, 15);
    EXPECT_EQ(b.k.board.BulletinText[15], QStringLiteral("stale"));
    EXPECT_TRUE(b.k.board.DispStop);
    EXPECT_EQ(b.host.disp, QStringLiteral("old"));
    EXPECT_EQ(b.changes, 0);
}

TEST(BulletinBoard, RemoveMovesTheLastNoticeIntoTheFreedSlot) {
    struct Case {
        QStringList board;
        int index;
        QStringList after;
        bool changed;
    };
    const Case cases[] = {
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
         1,
         {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("C")},
         true},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
         0,
         {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("C")},
         true},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
         3,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         true},
        {{QStringLiteral("A")}, 0, {}, true},
        {{QStringLiteral("A"), QStringLiteral("B")},
         2,
         {QStringLiteral("A"), QStringLiteral("B")},
         false},
        {{QStringLiteral("A"), QStringLiteral("B")},
         -1,
         {QStringLiteral("A"), QStringLiteral("B")},
         false},
        {{}, 0, {}, false},
    };
    for (const Case& c : cases) {
        Board b;
        b.fill(c.board);
        // Read before the removal, while the last notice is still live. For four notices that is
        // slot 3; an empty board has no last slot, so 0 is used.
        const double movedExpiry =
            c.board.isEmpty() ? 0 : b.k.board.BulletinExpiry[c.board.size() - 1];
        RemoveBulletin(b.k, c.index);
        EXPECT_EQ(b.texts(), c.after)
            << c.board.join(QLatin1Char(',')).toStdString() << " - " << c.index;
        EXPECT_EQ(b.changes, c.changed ? 1 : 0);
        // Removing the last notice moves nothing: index 3 of four leaves a count of 3, and 3 < 3
        // skips the expiry check.
        if (c.changed && c.index < b.k.board.BulletinCount) {
            EXPECT_EQ(b.k.board.BulletinExpiry[c.index], movedExpiry);
        }
    }
}

TEST(BulletinBoard, FindMatchesTextAndExpiryTogether) {
    Board b;
    ASSERT_TRUE(PostBulletin(b.k, QStringLiteral("x"), 10));
    ASSERT_TRUE(PostBulletin(b.k, QStringLiteral("x"), 20));
    ASSERT_TRUE(PostBulletin(b.k, QStringLiteral("y"), 10));
    EXPECT_EQ(FindBulletin(b.k, QStringLiteral("x"), 20), 1);
    EXPECT_EQ(FindBulletin(b.k, QStringLiteral("y"), 10), 2);
    EXPECT_EQ(FindBulletin(b.k, QStringLiteral("y"), 20), std::nullopt);
    // This moves y from slot 2 into slot 1, so the index found for y above is out of date. A found
    // index holds only until the next removal.
    RemoveBulletin(b.k, 1);
    EXPECT_EQ(FindBulletin(b.k, QStringLiteral("y"), 10), 1);
    EXPECT_EQ(FindBulletin(b.k, QStringLiteral("x"), 20), std::nullopt);
}

}  // namespace
