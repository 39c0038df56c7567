/*
 * Saves the clock's state as one settings file. The state is first brought up to date from the
 * window, then laid out in memory in a fixed order, and only then written through QSaveFile. The
 * shared group and its alarms are left out, and the group numbers behind it close the gap, so that
 * alarms and group list still agree in the file.
 */
#include "store/settings_save.h"

#include <QSaveFile>
#include <algorithm>

#include "store/field_writer.h"
#include "store/kuroba.h"
#include "store/settings_file.h"
#include "store/settings_format.h"
#include "store/settings_header.h"
#include "store/settings_records.h"
#include "store/settings_window.h"

namespace {

void writeRecords(FieldWriter& out, const Kuroba& k) {
    const auto first = k.Alarms.begin();
    const auto last = first + k.AlarmCount;
    const auto notShared = [&](const AlarmRecord& r) { return r.GroupIndex != k.SharedGroupIndex; };
    // The count stands before the records, so it must use the same test as the loop below.
    out.write(static_cast<int32_t>(std::count_if(first, last, notShared)));
    for (auto it = first; it != last; ++it) {
        if (!notShared(*it)) continue;
        // With shared group 2, an alarm of group 3 is written as group 2 and one of group 1 stays
        // 1, matching the list writeGroups leaves.
        const int32_t group =
            it->GroupIndex > k.SharedGroupIndex ? it->GroupIndex - 1 : it->GroupIndex;
        WriteAlarmRecord(out, *it, group);
    }
}

void writeGroups(FieldWriter& out, const Kuroba& k) {
    // An index outside the list takes no entry away, so the count must not drop by one then.
    const bool sharedListed = k.SharedGroupIndex >= 0 && k.SharedGroupIndex < k.GroupCount;
    out.write(static_cast<int32_t>(k.GroupCount - (sharedListed ? 1 : 0)));
    for (int32_t i = 0; i < k.GroupCount; ++i) {
        if (i != k.SharedGroupIndex) WriteFileString(out, k.Groups.value(i));
    }
}

void writeHistoryAndNotices(FieldWriter& out, const Kuroba& k) {
    // The count field is an int16_t: beyond 32767 lines only the first 32767 are written.
    const auto lines = static_cast<int16_t>(std::min<qsizetype>(k.HistoryLines.size(), INT16_MAX));
    out.write(lines);
    for (int i = 0; i < lines; ++i) WriteFileString(out, k.HistoryLines.at(i));
    // Serves as both the written count and the bound on the two arrays; SaveSettingsFile clamps it
    // before it gets here.
    out.write(k.BulletinCount);
    for (int i = 0; i < k.BulletinCount; ++i) {
        WriteFileString(out, k.BulletinText[i]);
        out.write(k.BulletinExpiry[i]);
    }
}

// `stage` says in Japanese what went wrong; the system's own reason follows in brackets.
bool failed(QString* error, const QString& path, const QString& stage, const QString& reason) {
    if (error) {
        *error = QStringLiteral("設定ファイルを保存できませんでした: %1\n%2（%3）")
                     .arg(path, stage, reason);
    }
    return false;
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

bool SaveSettingsFile(Kuroba& k, QString* error) {
    TakeSettingsFromWindow(k);
    k.OptionFlags = static_cast<int16_t>(static_cast<uint16_t>(k.OptionFlags) | kOptionWindowBlock);
    k.BulletinCount = std::clamp<int16_t>(k.BulletinCount, 0, kMaxSavedNotices);
    // Must come after the three updates above, as it writes what they leave in `k`.
    const QByteArray bytes = SettingsFileBytes(k);

    // The new file is complete on disk before it replaces the old one.
    const QString path = k.ProgramDir + kSettingsFileName;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(error, path, QStringLiteral("ファイルを作成できません"), file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before cancelWriting, which could change the file's error state. The
        // old settings file stays in place.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(error, path, QStringLiteral("書き込みに失敗しました"), reason);
    }
    // Only here does the new content take the old file's name; errors in flushing it show up here
    // too.
    if (!file.commit()) {
        return failed(error, path, QStringLiteral("ファイルを置き換えられません"),
                      file.errorString());
    }
    return true;
}
