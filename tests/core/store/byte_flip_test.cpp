// Every single damaged byte of a settings file either changes no more than the field it lies
// in, or makes the file count as not read whole, so that start-up keeps a copy and says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "core/store/damaged_settings.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"

namespace {

using Fields = std::vector<std::string>;

std::string bitsOf(double v) {
    return std::to_string(std::bit_cast<uint64_t>(v));
}

std::string bitsOf(float v) {
    return std::to_string(std::bit_cast<uint32_t>(v));
}

std::string textOf(const QString& s) {
    return s.toStdString();
}

Fields recordFields(const AlarmRecord& r) {
    return {bitsOf(r.RingTime),  bitsOf(r.RepeatStep),     bitsOf(r.WeekdayMask),
            bitsOf(r.EndTime),   bitsOf(r.BulletinPeriod), std::to_string(r.GroupIndex),
            textOf(r.SoundFile), textOf(r.Message)};
}

// Everything but the records, one entry per field of the file.
Fields otherFields(const Kuroba& k) {
    const ClockSettings& s = k.settings;
    Fields f = {std::to_string(s.OptionFlags),
                textOf(s.AmText),
                textOf(s.PmText),
                textOf(s.Hour24Text),
                bitsOf(s.WindowLeft),
                bitsOf(s.WindowTop),
                std::to_string(s.TextColor),
                std::to_string(s.LabelBackColor),
                std::to_string(s.WindowBackColor),
                textOf(s.SharedAlarmFile),
                bitsOf(s.SharedDoneTime),
                std::to_string(s.BeepOnce)};
    f.push_back("groups " + std::to_string(k.GroupCount()));
    for (const QString& g : k.Groups) f.push_back(textOf(g));
    f.push_back("history " + std::to_string(k.history.HistoryLines.size()));
    for (const QString& line : k.history.HistoryLines) f.push_back(textOf(line));
    f.push_back("notices " + std::to_string(k.board.BulletinCount));
    for (int i = 0; i < k.board.BulletinCount; ++i) {
        f.push_back(textOf(k.board.BulletinText[i]));
        f.push_back(bitsOf(k.board.BulletinExpiry[i]));
    }
    return f;
}

int differences(const Fields& a, const Fields& b) {
    int n = static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

// The fields that differ between two tables: records are matched as a set, since a changed
// ring time moves its record within the sorted table.
int fieldsChanged(const Kuroba& read, const Kuroba& reference) {
    int changed = differences(otherFields(read), otherFields(reference));
    std::vector<Fields> left, right;
    for (const AlarmRecord& r : read.Alarms) left.push_back(recordFields(r));
    for (const AlarmRecord& r : reference.Alarms) right.push_back(recordFields(r));
    std::vector<Fields> unmatched;
    for (const Fields& r : left) {
        const auto same = std::find(right.begin(), right.end(), r);
        if (same != right.end())
            right.erase(same);
        else
            unmatched.push_back(r);
    }
    if (unmatched.size() != right.size()) return changed + 100;  // records lost or gained
    for (size_t i = 0; i < unmatched.size(); ++i) changed += differences(unmatched[i], right[i]);
    return changed;
}

QByteArray smallFile() {
    FixtureFile f;
    f.hour24 = QStringLiteral("時");
    f.sharedFile = QStringLiteral("/home/a/zanbel.ini");
    f.doneTime = 47000.25;
    f.records = {FixtureAlarm(47100.5, QStringLiteral("会議"), 1),
                 FixtureAlarm(47200.25, QStringLiteral("歯医者"), 0),
                 FixtureAlarm(47300.75, QStringLiteral("電話"), 1), FixtureDefaultAlarm()};
    f.records[1].step = 7;
    f.records[2].sound = QStringLiteral("/tmp/a.wav");
    f.groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
    f.history = {QStringLiteral("12/1 9:00 会議")};
    f.notices = {{QStringLiteral("お知らせ"), 47150.5}};
    return f.bytes();
}

QByteArray fortyAlarms() {
    FixtureFile f;
    for (int i = 0; i < 40; ++i)
        f.records.push_back(FixtureAlarm(47100 + i, QStringLiteral("予定%1").arg(i)));
    f.records.push_back(FixtureDefaultAlarm());
    f.groups = {QStringLiteral("一般のｱﾗｰﾑ")};
    return f.bytes();
}

SettingsReadReport::Outcome outcomeOf(const QByteArray& bytes, int32_t* alarms = nullptr) {
    SettingsEnv env;
    env.put(QStringLiteral("zanbel.ini"), bytes);
    const SettingsReadReport report = LoadOwnSettingsFile(env.k);
    if (alarms) *alarms = env.k.AlarmCount();
    return report.outcome;
}

// The window-block bit of the option word: without it the reader takes the window position for
// the record count and reads nothing of the table.
TEST(ByteFlip, TheWindowBlockBitOfALargeTableIsNoSilentWipe) {
    QByteArray bytes = fortyAlarms();
    int32_t alarms = 0;
    ASSERT_EQ(outcomeOf(bytes, &alarms), SettingsReadReport::Outcome::Whole);
    ASSERT_EQ(alarms, 41);
    bytes[32] = static_cast<char>(bytes[32] ^ 0xFF);
    EXPECT_EQ(outcomeOf(bytes, &alarms), SettingsReadReport::Outcome::Cut);
    EXPECT_LT(alarms, 41);
}

// A valid header followed by bytes of no save at all is not a file read whole.
TEST(ByteFlip, AHeaderFollowedByRandomBytesIsNotReadWhole) {
    FixtureFile::Ends ends;
    const QByteArray header = FixtureFile{}.bytes(&ends).left(ends.beepOnce);
    for (const quint32 seed : {1u, 2u, 3u, 7u, 11u, 42u, 1000u, 65535u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        quint32 state = seed;
        QByteArray bytes = header;
        for (int i = 0; i < 2000; ++i) {
            state = state * 1664525u + 1013904223u;  // a fixed sequence, the same on every run
            bytes.append(static_cast<char>(state >> 24));
        }
        EXPECT_NE(outcomeOf(bytes), SettingsReadReport::Outcome::Whole);
    }
}

TEST(ByteFlip, EveryFlipChangesOnlyItsFieldOrIsReportedAsDamaged) {
    const QByteArray original = smallFile();
    SettingsEnv plain;
    plain.put(QStringLiteral("zanbel.ini"), original);
    ASSERT_EQ(LoadOwnSettingsFile(plain.k).outcome, SettingsReadReport::Outcome::Whole);
    ASSERT_EQ(plain.k.AlarmCount(), 4);

    int damaged = 0;
    for (qsizetype at = 0; at < original.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        QByteArray bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
        SettingsEnv env;
        env.put(QStringLiteral("zanbel.ini"), bytes);
        const SettingsReadReport report = LoadOwnSettingsFile(env.k);
        if (report.outcome == SettingsReadReport::Outcome::Whole && report.recordsLeftOut == 0) {
            EXPECT_LE(fieldsChanged(env.k, plain.k), 1);
            continue;
        }
        ++damaged;
        // Start-up keeps the file's bytes aside before anything can be saved over them.
        const QString copy = KeepUnreadSettingsAside(env.k, report);
        ASSERT_FALSE(copy.isEmpty());
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        EXPECT_FALSE(env.prompter.shown.isEmpty());
    }
    // Most single flips of counts and string lengths put the reader out of step.
    EXPECT_GT(damaged, 0);
}

}  // namespace
