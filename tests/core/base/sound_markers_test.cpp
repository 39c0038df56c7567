/*
 * Tests the markers at the start of an alarm message that choose its sound. A marker is turned
 * into a kind, 2 for the default beep, -1 for the time signal and 0 for none, and can be cut off
 * so that the rest is left as text. Matching is case-sensitive and begins at the very first
 * character.
 */
#include "core/base/sound_markers.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"

namespace {

// The default alarm is recognised two ways: its own record carries exactly the marker, while
// readers of other files drop anything that merely begins with it.
TEST(SoundMarkers, ExactAndPrefixTestsOfTheDefaultMarker) {
    const struct {
        const char* message;
        bool exact;
        bool prefix;
        int16_t kind;
        const char* stripped;
    } cases[] = {
        {"#defaultbeep", true, true, 2, ""},
        {"#defaultbeep ", false, true, 2, " "},
        {"#defaultbeepお知らせ", false, true, 2, "お知らせ"},
        {"#DefaultBeep", false, false, 0, "#DefaultBeep"},
        {" #defaultbeep", false, false, 0, " #defaultbeep"},
        {"#defaultbee", false, false, 0, "#defaultbee"},
        {"", false, false, 0, ""},
        {"#timesignal", false, false, -1, ""},
        {"#timesignal#defaultbeep", false, false, -1, "#defaultbeep"},
        {"会議", false, false, 0, "会議"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(IsDefaultAlarmMessage(message), c.exact);
        EXPECT_EQ(StartsWithDefaultMarker(message), c.prefix);
        EXPECT_EQ(SoundMarkerKind(message), c.kind);
        // 7 is none of the kinds, so the check below proves that kind is written even when no
        // marker is found.
        int16_t kind = 7;
        // A single marker is cut off: #timesignal#defaultbeep leaves #defaultbeep.
        EXPECT_EQ(StripSoundMarker(message, kind), QString::fromUtf8(c.stripped));
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(SoundMarkers, LabelsOfTheKinds) {
    EXPECT_EQ(SoundMarkerLabel(-1), QStringLiteral("時報: "));
    EXPECT_EQ(SoundMarkerLabel(2), QStringLiteral("DefaultBeep"));
    EXPECT_EQ(SoundMarkerLabel(0), QString());
    EXPECT_EQ(SoundMarkerLabel(1), QString());
}

}  // namespace
