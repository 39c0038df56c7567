// What --status prints, one fact per line.
#include "core/admin/status_text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/admin/alarm_commands.h"
#include "core/admin/command_line.h"
#include "support/ticking_clock.h"

namespace {

// The whole list of lines is compared, so an extra line fails the test just as a missing or wrong
// one does. With no copy running, the reply still gives the next alarm but has no wake line.
TEST(StatusText, SaysWhetherACopyRunsTheNextAlarmAndTheWakeState) {
    const struct {
        const char* name;
        bool running;
        bool alarm;
        QStringList lines;
    } cases[] = {
        {"a running copy with an alarm",
         true,
         true,
         {QStringLiteral("起動中のペロリー: あり（PID %1）")
              .arg(QCoreApplication::applicationPid()),
          QStringLiteral("次のアラーム: 1997-10-24 07:30 起きる"),
          QStringLiteral("スリープからの復帰: 理由の文")}},
        {"a running copy with only the default alarm",
         true,
         false,
         {QStringLiteral("起動中のペロリー: あり（PID %1）")
              .arg(QCoreApplication::applicationPid()),
          QStringLiteral("次のアラーム: なし"), QStringLiteral("スリープからの復帰: 理由の文")}},
        {"no copy running",
         false,
         true,
         {QStringLiteral("起動中のペロリー: なし"),
          QStringLiteral("次のアラーム: 1997-10-24 07:30 起きる")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TickingClock clock;
        Kuroba bare;  // no clock window: what the command line reads with no copy running
        Kuroba& k = c.running ? clock.k : bare;
        // Set in every case, so the wake line is absent from the last case because no copy runs,
        // not because there is no text for it.
        k.WakeState = QStringLiteral("理由の文");
        if (c.alarm) {
            k.WorkAlarm = MakeAlarm(
                {.ringTime = TickingClock::at(7, 30, 1), .message = QStringLiteral("起きる")});
            AddAlarm(k);
            // AddAlarm appends at the end, so the sort is what brings the new alarm ahead of later
            // ones.
            SortAlarms(k);
        }
        // Skipping empty parts drops the piece after a closing line break, so the test does not
        // depend on one being there.
        EXPECT_EQ(StatusText(k).split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.lines);
    }
}

TEST(StatusText, IsAskedForByItsOwnWordAndAnsweredByARunningCopy) {
    const ParsedCommand parsed = ParseCommandLine({QStringLiteral("--status")}, QString());
    EXPECT_EQ(parsed.kind, CommandKind::Status);
    EXPECT_EQ(CommandWords(parsed), QStringList{QStringLiteral("--status")});
    // The command takes no argument: one further word makes it invalid instead of being ignored.
    EXPECT_EQ(ParseCommandLine({QStringLiteral("--status"), QStringLiteral("x")}, QString()).kind,
              CommandKind::Invalid);

    TickingClock clock;
    clock.k.WakeState = QStringLiteral("設定なし");
    // A status changes nothing, so an open window does not hold it back.
    const std::optional<CommandReply> reply =
        AnswerRunningCopyCommand(clock.k, {QStringLiteral("--status")}, true);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, kCommandDone);
    // The reply must equal the text built directly from the same state.
    EXPECT_EQ(reply->out, StatusText(clock.k));
    EXPECT_TRUE(reply->out.contains(QStringLiteral("スリープからの復帰: 設定なし")));
}

}  // namespace
