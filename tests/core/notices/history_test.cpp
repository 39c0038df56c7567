/*
 * Checks the two ways a line enters HistoryLines and the cut it gets on the way in. AppendRingLine
 * and AppendAwayLine both add at the end and drop from the front, but they differ in how long the
 * list may become. Each length case starts from a fresh Kuroba filled with numbered lines, so the
 * first text left tells how many were dropped. FitHistoryLine is tested alone and then through
 * both append functions.
 */
#include "core/notices/history.h"

#include <gtest/gtest.h>

#include "core/base/cp932.h"
#include "core/base/kuroba.h"

namespace {

// Line i holds the number i as text, so a first line of "6" means that "0" to "5" were dropped.
QStringList numbered(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) lines << QString::number(i);
    return lines;
}

TEST(History, RingLinesNeverPushTheHistoryPastItsLimit) {
    struct Case {
        int before;
        int after;
        QString first;  // the oldest line kept
    };
    // Below 100 lines nothing leaves: 99 grows to 100 and still starts with "0". From 100 on, one
    // old line goes for each new one.
    const Case cases[] = {
        {0, 1, QStringLiteral("new")},
        {99, 100, QStringLiteral("0")},
        {100, 100, QStringLiteral("1")},
        {150, 150, QStringLiteral("1")},  // away lines made it longer: one line out, one in
    };
    for (const Case& c : cases) {
        Kuroba k;
        k.history.HistoryLines = numbered(c.before);
        AppendRingLine(k, QStringLiteral("new"));
        EXPECT_EQ(k.history.HistoryLines.size(), c.after) << c.before;
        EXPECT_EQ(k.history.HistoryLines.first(), c.first) << c.before;
        EXPECT_EQ(k.history.HistoryLines.last(), QStringLiteral("new"));
    }
}

TEST(History, AwayLinesGrowPastOneHundredUpToTheFilesCount) {
    struct Case {
        int before;
        int after;
        QString first;
    };
    // The last row starts five lines over the limit. One more comes in, so six must go. Unlike a
    // ring line, an away line brings an overlong list back to its limit.
    const Case cases[] = {
        {100, 101, QStringLiteral("0")},
        {kHistoryMaxLines - 1, kHistoryMaxLines, QStringLiteral("0")},
        {kHistoryMaxLines, kHistoryMaxLines, QStringLiteral("1")},
        {kHistoryMaxLines + 5, kHistoryMaxLines, QStringLiteral("6")},
    };
    for (const Case& c : cases) {
        Kuroba k;
        k.history.HistoryLines = numbered(c.before);
        AppendAwayLine(k, QStringLiteral("away"));
        EXPECT_EQ(k.history.HistoryLines.size(), c.after) << c.before;
        EXPECT_EQ(k.history.HistoryLines.first(), c.first) << c.before;
        EXPECT_EQ(k.history.HistoryLines.last(), QStringLiteral("away"));
    }
}

TEST(History, LongLinesAreCutToWhatTheSettingsReaderTakes) {
    const QString kana = QStringLiteral("あ");               // two bytes
    const QString halfKana = QStringLiteral("ｱ");            // one byte
    const QString emoji = QString::fromUcs4(U"\U0001F514");  // not in the code page: "?"
    struct Case {
        const char* name;
        QString line;
        QString expected;
    };
    // The limit counts CP932 bytes, not QString units. 511 kana take 1022 bytes and one more would
    // need 1024, so a byte stays unused; a leading "a" fills it. An emoji is two UTF-16 units but
    // encodes to one byte, so it fits whole after 1022 letters and is dropped whole after 1023.
    const Case cases[] = {
        {"fits exactly", QString(1023, QLatin1Char('a')), QString(1023, QLatin1Char('a'))},
        {"ascii", QString(1500, QLatin1Char('a')), QString(1023, QLatin1Char('a'))},
        {"two-byte characters", kana.repeated(600), kana.repeated(511)},
        {"no half character", QStringLiteral("a") + kana.repeated(600),
         QStringLiteral("a") + kana.repeated(511)},
        {"half-width kana", halfKana.repeated(1100), halfKana.repeated(1023)},
        {"pair not split", QString(1022, QLatin1Char('a')) + emoji + emoji,
         QString(1022, QLatin1Char('a')) + emoji},
        {"pair at the edge",
         QString(1023, QLatin1Char('a')).left(1022) + QStringLiteral("b") + emoji,
         QString(1022, QLatin1Char('a')) + QStringLiteral("b")},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        const QString fitted = FitHistoryLine(c.line);
        EXPECT_EQ(fitted, c.expected) << c.name;
        // Measured on the encoded form, since size() of the QString would count a two-byte kana as
        // 1.
        EXPECT_LE(EncodeCp932(fitted).size(), kHistoryLineMaxBytes) << c.name;
    }
}

TEST(History, EveryAppendedLineIsFitted) {
    Kuroba k;
    AppendRingLine(k, QString(2000, QLatin1Char('r')));
    // Each of these characters takes two bytes, so the 700 make 1400 bytes and 511 remain.
    AppendAwayLine(k, QStringLiteral("留").repeated(700));
    ASSERT_EQ(k.history.HistoryLines.size(), 2);
    EXPECT_EQ(k.history.HistoryLines[0], QString(1023, QLatin1Char('r')));
    EXPECT_EQ(k.history.HistoryLines[1], QStringLiteral("留").repeated(511));
}

}  // namespace
