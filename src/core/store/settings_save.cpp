/*
 * Turns the state into the bytes of a settings file and puts them on disk. SaveSettingsFile calls
 * WriteSettingsFile, which may refuse, then WriteSettingsFileTo, which has SettingsFileBytesToSave
 * update the state before SettingsFileBytes lays it out. Alarms and names of the shared and
 * calendar groups stay out of the file, and the remaining groups are renumbered without gaps, so
 * records and group list must leave out the same groups.
 */
#include "core/store/settings_save.h"

#include <algorithm>

#include "core/base/kuroba.h"
#include "core/store/checked_save_file.h"
#include "core/store/field_writer.h"
#include "core/store/settings_file.h"
#include "core/store/settings_format.h"
#include "core/store/settings_header.h"
#include "core/store/settings_records.h"
#include "core/window/settings_window.h"

namespace {

// Only a listed shared group takes its alarms out of the file and its place out of the
// numbering: without one, a damaged record that holds the "no shared group" number is kept.
bool sharedGroupListed(const Kuroba& k) {
    return k.settings.SharedGroupIndex >= 0 && k.settings.SharedGroupIndex < k.GroupCount();
}

// The calendar's reminders are read from the calendar again at every start.
bool calendarGroupListed(const Kuroba& k) {
    return k.calendar.GroupIndex >= 0 && k.calendar.GroupIndex < k.GroupCount();
}

void writeRecords(FieldWriter& out, const Kuroba& k) {
    const auto first = k.Alarms.begin();
    const auto last = first + k.AlarmCount();
    const bool shared = sharedGroupListed(k);
    const bool calendar = calendarGroupListed(k);
    const auto notShared = [&](const AlarmRecord& r) {
        return (!shared || r.GroupIndex != k.settings.SharedGroupIndex) &&
               (!calendar || r.GroupIndex != k.calendar.GroupIndex);
    };
    // The count precedes the records, so the same test must decide both, or a reader would run out
    // of step.
    out.write(static_cast<int32_t>(std::count_if(first, last, notShared)));
    for (auto it = first; it != last; ++it) {
        if (!notShared(*it)) continue;
        // Both comparisons use the index in the state, not the lowered one. With the shared group
        // at 3 and the calendar's at 4, an alarm of group 5 is written with 5 - 1 - 1 = 3.
        int32_t group = shared && it->GroupIndex > k.settings.SharedGroupIndex ? it->GroupIndex - 1
                                                                               : it->GroupIndex;
        if (calendar && it->GroupIndex > k.calendar.GroupIndex) --group;
        WriteAlarmRecord(out, *it, group);
    }
}

void writeGroups(FieldWriter& out, const Kuroba& k) {
    const bool sharedListed = sharedGroupListed(k);
    const bool calendarListed = calendarGroupListed(k);
    out.write(
        static_cast<int32_t>(k.GroupCount() - (sharedListed ? 1 : 0) - (calendarListed ? 1 : 0)));
    for (int32_t i = 0; i < k.GroupCount(); ++i) {
        // Needs no check that the group is listed: an index outside the list never equals `i`.
        if (i == k.settings.SharedGroupIndex) continue;
        if (calendarListed && i == k.calendar.GroupIndex) continue;
        WriteFileString(out, k.Groups.value(i));
    }
}

void writeHistoryAndNotices(FieldWriter& out, const Kuroba& k) {
    // The count is stored as an Int16; taking the minimum before the cast keeps a longer history
    // from wrapping, and only its first 32767 lines are written.
    const auto lines =
        static_cast<int16_t>(std::min<qsizetype>(k.history.HistoryLines.size(), INT16_MAX));
    out.write(lines);
    for (int i = 0; i < lines; ++i) WriteFileString(out, k.history.HistoryLines.at(i));
    // Written as it stands and used to index the notice arrays, so it must be in range by now;
    // SettingsFileBytesToSave clamps it.
    out.write(k.board.BulletinCount);
    for (int i = 0; i < k.board.BulletinCount; ++i) {
        WriteFileString(out, k.board.BulletinText[i]);
        out.write(k.board.BulletinExpiry[i]);
    }
}

}  // namespace

QByteArray SettingsFileBytes(const Kuroba& k) {
    FieldWriter out;
    out.write(kFormatWord);
    WriteFileString(out, kCurrentMagic);
    WriteSettingsHeader(out, k);
    writeRecords(out, k);
    writeGroups(out, k);
    writeHistoryAndNotices(out, k);
    return out.bytes();
}

// The name is appended directly, so ProgramDir must end with a separator. SettingsPath is not
// used, since it may name the initial file.
QString SettingsSaveTarget(const Kuroba& k) {
    return k.ProgramDir + kSettingsFileName;
}

QByteArray SettingsFileBytesToSave(Kuroba& k) {
    TakeSettingsFromWindow(k);
    // The block bit is set after the window's values are taken, so they cannot clear it. The bit
    // is the sign bit of an int16_t, hence the detour through uint16_t: a word of 1 is stored as
    // -32767.
    k.settings.OptionFlags =
        static_cast<int16_t>(static_cast<uint16_t>(k.settings.OptionFlags) | kOptionWindowBlock);
    // Lowers the count in the state too: 20 notices become 15 in `k`, not just in the file.
    k.board.BulletinCount = std::clamp<int16_t>(k.board.BulletinCount, 0, kMaxSavedNotices);
    return SettingsFileBytes(k);
}

// Does not look at SettingsFileUnread; a save to the clock's own file must go through
// WriteSettingsFile.
bool WriteSettingsFileTo(Kuroba& k, const QString& path, FileFailure* failure) {
    // The new file is whole on disk before it replaces the old one.
    return WriteWholeFile(path, SettingsFileBytesToSave(k), failure);
}

bool WriteSettingsFile(Kuroba& k, FileFailure* failure) {
    const QString target = SettingsSaveTarget(k);
    // Refusing here, before SettingsFileBytesToSave runs, leaves `k` unchanged.
    if (k.SettingsFileUnread) {
        // Its bytes are all there is of the user's alarms: nothing replaces them unseen.
        if (failure) {
            *failure = FileFailure{};
            failure->path = target;
            failure->explanation =
                QStringLiteral("起動時に読み込めなかったファイルなので、上書きしません。");
        }
        return false;
    }
    return WriteSettingsFileTo(k, target, failure);
}

bool SaveSettingsFile(Kuroba& k, QString* error) {
    FileFailure failure;
    if (WriteSettingsFile(k, &failure)) return true;
    if (error) {
        *error = QStringLiteral("設定ファイルを保存できませんでした: %1\n%2")
                     .arg(failure.path, failure.reasonText());
    }
    return false;
}
