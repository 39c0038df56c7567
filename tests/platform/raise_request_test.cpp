#include <gtest/gtest.h>

#include "core/admin/command_line.h"
#include "platform/command_wire.h"

namespace {

// The raise request crosses the wire as any request does and is told apart from every
// command a command line can give, and from look-alikes.
TEST(RaiseRequest, IsKnownByItsExactWordsOnly) {
    const std::optional<QStringList> sent = [] {
        QByteArray buffer = RequestFrame(RaiseRequestWords());
        bool broken = false;
        const std::optional<QByteArray> payload = TakeFrame(buffer, &broken);
        return payload ? RequestWords(*payload) : std::nullopt;
    }();
    ASSERT_TRUE(sent.has_value());
    EXPECT_TRUE(IsRaiseRequest(*sent));

    const struct {
        const char* name;
        QStringList words;
    } others[] = {
        {"nothing", {}},
        {"a list command", {QStringLiteral("--list")}},
        {"the word and more", RaiseRequestWords() << QStringLiteral("--list")},
        {"the word changed", {RaiseRequestWords().first().toUpper()}},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        EXPECT_FALSE(IsRaiseRequest(o.words));
    }
    // No command line turns into the request.
    const ParsedCommand parsed = ParseCommandLine(RaiseRequestWords(), QStringLiteral("/tmp"));
    if (parsed.kind != CommandKind::RunClock && parsed.kind != CommandKind::Invalid) {
        EXPECT_FALSE(IsRaiseRequest(CommandWords(parsed)));
    }
}

}  // namespace
