/*
 * Pushes one arbitrary settings, shared or addition file through a whole clock and checks that
 * what the clock then saves reads back the same. The input is split into a file kind, a clock time
 * and the file bytes; a first clock reads the file, works with the records and saves, and a second
 * clock loads the result. All checks report to one Comparison, which keeps the first difference as
 * the returned text. Alarms of the shared group are left out of the expected table, because they
 * belong to the shared file and not to the clock's own.
 */
#include "support/settings_round_trip.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <vector>

#include "core/admin/alarm_list.h"
#include "core/base/calendar.h"
#include "core/base/cp932.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/engine/recurrence.h"
#include "core/notices/bulletin_board.h"
#include "core/notices/history.h"
#include "core/schedule/schedule_description.h"
#include "core/store/read_problems.h"
#include "core/store/settings_file.h"
#include "core/store/shared_alarms.h"
#include "core/store/startup.h"
#include "core/window/settings_window.h"
#include "support/alarm_fields.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"

namespace {

// Enough to reach every kind of rule without letting one input run for long.
constexpr int kCatchUpRounds = 8;
constexpr int kDescribedRecords = 200;
constexpr int kTicks = 4;

// CatchUpMissedAlarms needs a receiver for its reports; this one drops them, because the round
// trip looks only at the resulting table.
class SilentSink final : public MissedAlarmSink {
public:
    void IntervalRingsMissed(Kuroba&, int64_t) override {}
    void OccurrenceMissed(Kuroba&) override {}
};

// The clock's time comes from the system, not from the file: the days of the seed files, a
// time before any alarm, and one decades later (long catch-ups).
double nowFor(int index) {
    // Index 0 takes the default branch, as would an index outside 0..3.
    switch (index) {
        case 1:
            return MakeDate(1997, 10, 23) + MakeTime(9, 5, 0);
        case 2:
            return 0;  // 1899-12-30
        case 3:
            return MakeDate(2040, 1, 1) + MakeTime(12, 0, 0);
        default:
            return MakeDate(1997, 10, 24) + MakeTime(12, 0, 0);
    }
}

// Rings at kLastDate, so it stays behind the ordinary alarms. Its sound path follows `programDir`,
// so clocks with different directories get different records.
AlarmRecord defaultAlarm(const QString& programDir) {
    AlarmRecord r = MakeAlarm({.ringTime = kLastDate, .message = QStringLiteral("#defaultbeep")});
    r.SoundFile = programDir + QStringLiteral("default.wav");
    return r;
}

// The table a running clock has before it reads a shared or an addition file.
void fillLocalTable(Kuroba& k) {
    k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
    const double day = MakeDate(2029, 12, 31);
    // AddAlarm takes the new record from WorkAlarm, so each alarm has to be placed there before
    // the call. The table is sorted once, after the last one.
    k.WorkAlarm = MakeAlarm({.ringTime = day + MakeTime(9, 0, 0),
                             .message = QStringLiteral("朝会"),
                             .repeatStep = 7,
                             .endTime = kForeverDate + 1,
                             .group = 1});
    AddAlarm(k);
    k.WorkAlarm = MakeAlarm({.ringTime = day + MakeTime(8, 0, 0),
                             .message = QStringLiteral("#timesignal平日"),
                             .repeatStep = 430,
                             .weekdayMask = 4030,
                             .endTime = kForeverDate + 1});
    AddAlarm(k);
    k.WorkAlarm = defaultAlarm(k.ProgramDir);
    AddAlarm(k);
    SortAlarms(k);
}

// Compares bit patterns instead of values: a NaN from a damaged input equals itself when it
// survives unchanged, while -0.0 and 0.0 count as different. The == operator would give the
// opposite answer in both cases.
bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
bool sameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// What a text becomes in the file: characters outside code page 932 cannot survive.
QString asStored(const QString& s) {
    // Encoding and decoding once gives the text a reader should return, so a lossy character is
    // not reported as a fault of the round trip.
    return DecodeCp932(EncodeCp932(s));
}

// Collects the first difference found. Texts compare as the file stores them unless both sides
// were read from the same file.
class Comparison {
public:
    // Pass false when both sides have already been read from a file; their texts must then match
    // exactly, without the code page conversion.
    explicit Comparison(bool throughFile = true) : m_throughFile(throughFile) {}
    template <typename T>
    void value(const char* what, const T& saved, const T& reread) {
        // Once a difference is held, later ones are ignored, so the result names the earliest
        // check that failed and not a consequence of it.
        if (!m_first.empty() || saved == reread) return;
        std::ostringstream os;
        os << what << ": saved " << saved << ", read back " << reread;
        m_first = os.str();
    }
    void text(const std::string& what, const QString& saved, const QString& reread) {
        // Only the saved side is converted; the reread side has already been through the file.
        if (!m_first.empty() || (m_throughFile ? asStored(saved) : saved) == reread) return;
        m_first = what + ": saved \"" + saved.toStdString() + "\", read back \"" +
                  reread.toStdString() + "\"";
    }
    void bits(const std::string& what, double saved, double reread) {
        if (!m_first.empty() || sameBits(saved, reread)) return;
        std::ostringstream os;
        // Seventeen significant digits tell any two different finite doubles apart, so the message
        // does not show the same number twice for values that differ in the last bit.
        os.precision(17);
        os << what << ": saved " << saved << ", read back " << reread;
        m_first = os.str();
    }
    void fail(const std::string& what) {
        if (m_first.empty()) m_first = what;
    }
    const std::string& first() const { return m_first; }

private:
    bool m_throughFile;
    std::string m_first;
};

// Compares in table order, so both tables must be in the same order. A differing count is reported
// first; the loop then has nothing left to do.
void compareRecords(Comparison& c, const std::vector<AlarmRecord>& saved, const Kuroba& reread) {
    c.value("record count", static_cast<int64_t>(saved.size()),
            static_cast<int64_t>(reread.AlarmCount()));
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const size_t n = std::min(saved.size(), static_cast<size_t>(std::max(reread.AlarmCount(), 0)));
    for (size_t i = 0; i < n && c.first().empty(); ++i) {
        const AlarmRecord& a = saved[i];
        const AlarmRecord& b = reread.Alarms[i];
        const std::string at = "record " + std::to_string(i) + " ";
        c.bits(at + "RingTime", a.RingTime, b.RingTime);
        c.bits(at + "RepeatStep", a.RepeatStep, b.RepeatStep);
        c.bits(at + "WeekdayMask", a.WeekdayMask, b.WeekdayMask);
        c.bits(at + "EndTime", a.EndTime, b.EndTime);
        c.bits(at + "BulletinPeriod", a.BulletinPeriod, b.BulletinPeriod);
        c.text(at + "SoundFile", a.SoundFile, b.SoundFile);
        c.text(at + "Message", a.Message, b.Message);
        c.value((at + "GroupIndex").c_str(), a.GroupIndex, b.GroupIndex);
    }
}

// The records and group names the writer is to keep: all but the shared group's.
struct SavedTable {
    std::vector<AlarmRecord> records;
    QStringList groups;
};

// Computes independently of the writer what the saved file should contain. Without a valid shared
// group index, the whole table is expected.
SavedTable savedTable(const Kuroba& k) {
    SavedTable t;
    const bool shared =
        k.settings.SharedGroupIndex >= 0 && k.settings.SharedGroupIndex < k.GroupCount();
    for (int32_t i = 0; i < k.AlarmCount(); ++i) {
        AlarmRecord r = k.Alarms[static_cast<size_t>(i)];
        if (shared && r.GroupIndex == k.settings.SharedGroupIndex) continue;
        // Leaving out the shared group moves the later groups down by one. With groups A, shared,
        // B and SharedGroupIndex 1, an alarm in B has index 2 here and is expected with index 1 in
        // the file.
        if (shared && r.GroupIndex > k.settings.SharedGroupIndex) --r.GroupIndex;
        t.records.push_back(r);
    }
    for (int32_t g = 0; g < k.GroupCount(); ++g)
        if (!shared || g != k.settings.SharedGroupIndex) t.groups << k.Groups[g];
    return t;
}

// `a` is the clock that saved and `b` the one that read the file. Records and groups come from
// `table` and not from `a`, since `a` may still hold the shared group; everything else is taken
// from `a` directly.
void compareClocks(Comparison& c, const Kuroba& a, const SavedTable& table, const Kuroba& b) {
    c.value("OptionFlags", a.settings.OptionFlags, b.settings.OptionFlags);
    c.text("AmText", a.settings.AmText, b.settings.AmText);
    c.text("PmText", a.settings.PmText, b.settings.PmText);
    c.text("Hour24Text", a.settings.Hour24Text, b.settings.Hour24Text);
    if (!sameBits(a.settings.WindowLeft, b.settings.WindowLeft) ||
        !sameBits(a.settings.WindowTop, b.settings.WindowTop))
        c.fail("window position differs");
    c.value("TextColor", a.settings.TextColor, b.settings.TextColor);
    c.value("LabelBackColor", a.settings.LabelBackColor, b.settings.LabelBackColor);
    c.value("WindowBackColor", a.settings.WindowBackColor, b.settings.WindowBackColor);
    c.text("SharedAlarmFile", a.settings.SharedAlarmFile, b.settings.SharedAlarmFile);
    c.bits("SharedDoneTime", a.settings.SharedDoneTime, b.settings.SharedDoneTime);
    c.value("BeepOnce", a.settings.BeepOnce, b.settings.BeepOnce);
    compareRecords(c, table.records, b);
    c.value("group count", static_cast<int64_t>(table.groups.size()),
            static_cast<int64_t>(b.GroupCount()));
    // The loops over groups, history and notices stop at the shorter side, so a count mismatch is
    // reported without reading past the end.
    for (qsizetype g = 0; g < table.groups.size() && g < b.GroupCount(); ++g)
        c.text("group " + std::to_string(g), table.groups[g], b.Groups[g]);
    c.value("history lines", static_cast<int64_t>(a.history.HistoryLines.size()),
            static_cast<int64_t>(b.history.HistoryLines.size()));
    for (qsizetype i = 0; i < a.history.HistoryLines.size() && i < b.history.HistoryLines.size();
         ++i)
        c.text("history line " + std::to_string(i), a.history.HistoryLines[i],
               b.history.HistoryLines[i]);
    c.value("notice count", a.board.BulletinCount, b.board.BulletinCount);
    // The notice arrays have a fixed number of slots, so the index is limited by kBulletinSlots as
    // well as by both counts.
    for (int i = 0; i < a.board.BulletinCount && i < b.board.BulletinCount && i < kBulletinSlots;
         ++i) {
        c.text("notice " + std::to_string(i), a.board.BulletinText[static_cast<size_t>(i)],
               b.board.BulletinText[static_cast<size_t>(i)]);
        c.bits("notice expiry " + std::to_string(i), a.board.BulletinExpiry[static_cast<size_t>(i)],
               b.board.BulletinExpiry[static_cast<size_t>(i)]);
    }
}

// Two tables alike record by record, bit for bit, with the same groups.
void compareTables(Comparison& c, const std::string& what, const Kuroba& a, const Kuroba& b) {
    std::vector<AlarmRecord> records(a.Alarms.begin(), a.Alarms.begin() + a.AlarmCount());
    // Both tables were read from the same file, so texts are compared as they are. The separate
    // Comparison also lets the message be prefixed with `what` before it goes to `c`.
    Comparison inner(false);
    compareRecords(inner, records, b);
    inner.value("group count", a.GroupCount(), b.GroupCount());
    inner.value("shared group", a.settings.SharedGroupIndex, b.settings.SharedGroupIndex);
    for (qsizetype g = 0; g < a.GroupCount() && g < b.GroupCount(); ++g)
        inner.text("group " + std::to_string(g), a.Groups[g], b.Groups[g]);
    if (!inner.first().empty()) c.fail(what + ": " + inner.first());
}

const QString kSharedMessage = QStringLiteral("共有の朝礼");

// The shared file of the clock that reads an addition file: one alarm and its default alarm.
QString writeSharedFile(const QString& dir) {
    // The file has fixed content, so one left by an earlier input in the same scratch directory is
    // reused instead of being written again.
    const QString path = dir + QStringLiteral("zanbel.ini");
    if (QFile::exists(path)) return path;
    QDir().mkpath(dir);
    FakeHost host;
    Kuroba s;
    s.host.use(host);
    s.ProgramDir = dir;
    s.SettingsPath = path;
    s.Groups = {QStringLiteral("朝")};
    s.WorkAlarm = MakeAlarm({.ringTime = MakeDate(2029, 12, 30) + MakeTime(7, 0, 0),
                             .message = kSharedMessage,
                             .repeatStep = 1,
                             .endTime = kForeverDate + 1});
    AddAlarm(s);
    s.WorkAlarm = defaultAlarm(dir);
    AddAlarm(s);
    // No shared file at all when it could not be written.
    return SaveSettingsFile(s) ? path : QString();
}

// After an addition file the shared group is still the last group and holds exactly the
// shared file's alarm.
void checkSharedGroupLast(Comparison& c, const Kuroba& k) {
    // An addition file brings groups of its own. If they were appended behind the shared group, or
    // its index were not moved along, this check would fail.
    if (k.settings.SharedGroupIndex != k.GroupCount() - 1 ||
        k.Groups.value(k.settings.SharedGroupIndex) != QStringLiteral("共有ｱﾗｰﾑ")) {
        c.fail("the shared group is not the last group after an addition file");
        return;
    }
    int shared = 0;
    for (int32_t i = 0; i < k.AlarmCount(); ++i) {
        const AlarmRecord& r = k.Alarms[static_cast<size_t>(i)];
        if (r.GroupIndex != k.settings.SharedGroupIndex) continue;
        if (r.Message != kSharedMessage)
            c.fail("an alarm of the addition file went into the shared group: \"" +
                   r.Message.toStdString() + "\"");
        // The shared file has two records, but just the one with kSharedMessage is expected in the
        // group. A count of 0 means that it was lost, and 2 or more that something was duplicated
        // or misplaced.
        ++shared;
    }
    if (shared != 1) c.fail("the shared group holds " + std::to_string(shared) + " alarms");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too, so the clock is not tested on a truncated input.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What the clock does with freshly read records: the due ones catch up (as the alarm check
// does, one per tick), the list and the history describe them, the notice list shows the
// notices and the next-alarm line the first alarm; then the clock ticks.
void useRecords(Kuroba& k, double now) {
    // The loop below looks at record 0 only, so the table must be sorted before it starts and
    // again after each round.
    SortAlarms(k);
    SilentSink sink;
    for (int round = 0; round < kCatchUpRounds && k.AlarmCount() >= 1; ++round) {
        // Written as a negation so that a NaN ring time ends the loop: every comparison with NaN
        // is false, so `RingTime > now` would let it continue.
        if (!(k.Alarms[0].RingTime <= now)) break;
        CatchUpMissedAlarms(k, now, sink);
        // The handled record is removed after its catch-up, so the next round looks at a new front
        // record. At most kCatchUpRounds records are handled, even when more are due.
        RemoveAlarmAt(k, 0);
        SortAlarms(k);
    }
    for (int i = 0; i < std::min(k.AlarmCount(), kDescribedRecords); ++i) {
        DescribeAlarm(k.Alarms, k.settings, static_cast<int16_t>(i));
        HistoryEntryText(k.Alarms, k.settings, static_cast<int16_t>(i));
    }
    // Fills the list with each value of the flag, so both variants run on the same records.
    FillAlarmList(k, false);
    FillAlarmList(k, true);
    for (int i = 0; i < std::min<int>(k.board.BulletinCount, kBulletinSlots); ++i)
        BulletinListLine(k.board, k.settings, i);
    RefreshNextAlarm(k);
    // A few ticks of the clock itself: rings with their history lines and notices.
    for (int tick = 0; tick < kTicks; ++tick) Timer_Timer(k);
}

}  // namespace

SettingsFuzzInput SplitSettingsFuzzInput(const QByteArray& input) {
    SettingsFuzzInput in;
    // An empty input has no selector byte; the defaults stand, which means a settings file without
    // content at time 0.
    if (input.isEmpty()) return in;
    // Read as unsigned, so bytes from 128 up do not give a negative remainder. Byte 7, for
    // example, gives kind 7 % 3 = 1 (Shared) and time index 7 / 3 % 4 = 2, which is time 0.
    const auto selector = static_cast<uint8_t>(input[0]);
    in.kind = static_cast<FuzzFileKind>(selector % 3);
    in.now = nowFor((selector / 3) % 4);
    in.file = input.mid(1);
    return in;
}

char SettingsFuzzSelector(FuzzFileKind kind, int nowIndex) {
    // The inverse of the split above: Addition (2) with time index 3 gives 2 + 9 = 11, and 11 % 3
    // = 2 and 11 / 3 = 3 lead back to both. Several bytes select the same pair; this is the
    // smallest.
    return static_cast<char>(static_cast<int>(kind) + 3 * nowIndex);
}

std::string ExerciseSettingsInput(const SettingsFuzzInput& input, const QString& scratchDir) {
    const QString inDir = scratchDir + QStringLiteral("/in/");
    const QString outDir = scratchDir + QStringLiteral("/out/");
    QDir().mkpath(inDir);
    QDir().mkpath(outDir);
    // The scratch directory may be used for many inputs, so the result of an earlier one is
    // removed before this one starts.
    QFile::remove(outDir + QStringLiteral("zanbel.ini"));

    FakeHost host;
    host.now = input.now;
    ScriptedPrompter prompter;
    Kuroba k;
    k.host.use(host);
    k.prompter.use(prompter);
    // Input and output have separate directories: the clock reads its settings from `in`, and the
    // second clock reads the saved file from `out`, so the two files cannot be confused.
    k.ProgramDir = outDir;
    k.SettingsPath = inDir + QStringLiteral("zanbel.ini");

    QString path;
    switch (input.kind) {
        case FuzzFileKind::Settings:
            path = k.SettingsPath;
            break;
        case FuzzFileKind::Shared:
            path = inDir + QStringLiteral("shared.ini");
            break;
        case FuzzFileKind::Addition:
            path = inDir + QStringLiteral("addition.kra");
            break;
    }
    if (!writeFile(path, input.file)) return "could not write the input file";
    QFile::remove(inDir + QStringLiteral("national.kra"));

    Comparison c;
    switch (input.kind) {
        case FuzzFileKind::Settings:
            TellReadProblems(k, LoadOwnSettingsFile(k));
            // Only this kind needs the call, because the other two start from fillLocalTable,
            // which already adds a default alarm.
            EnsureDefaultAlarm(k, k.ProgramDir);
            ApplySettingsToWindow(k);
            break;
        case FuzzFileKind::Shared: {
            fillLocalTable(k);
            k.settings.SharedAlarmFile = path;
            ReloadSharedAlarms(k);
            // Reading the same shared file again gives the same table.
            const Kuroba first = k;
            ReloadSharedAlarms(k);
            compareTables(c, "the second read of the shared file", first, k);
            break;
        }
        case FuzzFileKind::Addition: {
            fillLocalTable(k);
            // The shared group has to be in place before the addition file is read; otherwise
            // there would be nothing whose position could be checked afterwards.
            k.settings.SharedAlarmFile = writeSharedFile(scratchDir + QStringLiteral("/shared/"));
            ReloadSharedAlarms(k);
            AddAlarmsFromFile(k, path);
            checkSharedGroupLast(c, k);
            break;
        }
    }
    useRecords(k, input.now);

    QString error;
    // A failed save is returned at once, even when `c` already holds a difference, because there
    // is no file to compare.
    if (!SaveSettingsFile(k, &error)) return "saving failed: " + error.toStdString();
    const SavedTable table = savedTable(k);

    FakeHost host2;
    // Both clocks run at the same time, so a difference cannot come from reading at another
    // moment.
    host2.now = input.now;
    ScriptedPrompter prompter2;
    Kuroba k2;
    k2.host.use(host2);
    k2.prompter.use(prompter2);
    k2.ProgramDir = outDir;
    k2.SettingsPath = outDir + QStringLiteral("zanbel.ini");
    TellReadProblems(k2, LoadOwnSettingsFile(k2));
    ApplySettingsToWindow(k2);

    // A box shown while loading counts as a difference, because a file the clock has just saved
    // must read without complaint. The first prompter is not checked: an arbitrary input may well
    // cause messages.
    if (!prompter2.shown.isEmpty())
        c.fail("reading the saved file showed \"" + prompter2.shown.front().toStdString() + "\"");
    compareClocks(c, k, table, k2);
    return c.first();
}
