#include "store/shared_alarms.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "alarm_admin/file_box.h"
#include "engine/alarm_host.h"
#include "engine/calendar.h"
#include "store/kuroba.h"
#include "store/prompter.h"
#include "store/regular_file.h"
#include "store/settings_file.h"

namespace {

const QString kUpdatedMessage = QStringLiteral("共有アラームが更新されました");
const QString kGivenUpText = QStringLiteral(
    "共有アラームファイルを読み込めませんでした。共有アラームを取り消しますので、設定をやり直して"
    "下さい。");

// A file written less than this long ago may still be in the middle of being written.
constexpr double kSettleDays = 2.0 / 86400.0;

double now(const Kuroba& k) {
    return k.host ? k.host->Now() : CurrentDate();
}

void giveUpSharedFile(Kuroba& k) {
    // First: the clock keeps ticking under the message box.
    k.SharedAlarmFile.clear();
    k.SharedSighting = {};
    if (k.prompter) k.prompter->tell(kGivenUpText);
}

void postUpdateAlarm(Kuroba& k) {
    const double when = now(k);
    k.WorkAlarm = AlarmRecord{};
    k.WorkAlarm.RingTime = when;
    k.WorkAlarm.EndTime = when;
    k.WorkAlarm.Message = kUpdatedMessage;
    k.WorkAlarm.GroupIndex = 0;
    AddAlarm(k);
    SortAlarms(k);
}

// Whether a changed file with these facts may be read now. Remembers what it saw otherwise.
bool hasSettled(Kuroba& k, double modified, int64_t size) {
    const double at = now(k);
    auto& seen = k.SharedSighting;
    const bool sawBefore = seen.size >= 0;
    const bool sameAsBefore = sawBefore && seen.modified == modified && seen.size == size;
    if (sawBefore && !sameAsBefore) {
        seen = {modified, size, at};
        return false;  // changed since the previous tick: still being written
    }
    if (at - modified >= kSettleDays) return true;
    // A time ahead of our clock (another machine's clock) cannot be judged by its age: the
    // file has settled once it has stayed the same for as long.
    if (sameAsBefore && at - seen.seenAt >= kSettleDays) return true;
    if (!sameAsBefore) seen = {modified, size, at};
    return false;
}

void removeSharedGroup(Kuroba& k) {
    const int32_t index = k.SharedGroupIndex;
    k.SharedGroupIndex = kNoSharedGroup;
    if (index < 0 || index >= k.GroupCount) return;
    k.Groups.resize(k.GroupCount);
    k.Groups.removeAt(index);
    --k.GroupCount;
    // The shared group is normally the last one; should it not be, later groups move down.
    for (int32_t i = 0; i < k.AlarmCount; ++i) {
        if (k.Alarms[i].GroupIndex > index) --k.Alarms[i].GroupIndex;
    }
}

}  // namespace

bool ReloadSharedAlarms(Kuroba& k) {
    k.SharedSighting = {};
    int32_t removed = 0;
    if (k.SharedGroupIndex != kNoSharedGroup) {
        const auto first = k.Alarms.begin();
        const auto kept = std::remove_if(first, first + k.AlarmCount, [&](const AlarmRecord& r) {
            return r.GroupIndex == k.SharedGroupIndex;
        });
        removed = static_cast<int32_t>(first + k.AlarmCount - kept);
        k.AlarmCount -= removed;
        k.Alarms.resize(static_cast<size_t>(k.AlarmCount));
    }
    // Read as the shared file, the clock's own settings file would replace the whole state.
    if (!k.SharedAlarmFile.isEmpty() && k.SharedAlarmFile == k.SettingsPath) {
        k.SharedAlarmFile.clear();
    }
    if (!k.SharedAlarmFile.isEmpty()) {
        QString path = k.SharedAlarmFile;
        LoadSettingsFile(k, path);
    } else if (k.SharedGroupIndex != kNoSharedGroup) {
        removeSharedGroup(k);
    }
    return removed > 0;
}

void CheckSharedAlarms(Kuroba& k) {
    if (k.SharedAlarmFile.isEmpty()) return;
    // One status query per tick: the file may lie on a slow network drive.
    const QFileInfo info(k.SharedAlarmFile);
    if (!info.isFile()) return giveUpSharedFile(k);
    const QDateTime modifiedAt = info.lastModified();
    if (!modifiedAt.isValid()) return giveUpSharedFile(k);
    const double modified = DateFromQDateTime(modifiedAt);
    if (!(modified > k.SharedFileTime)) {
        k.SharedSighting = {};
        return;
    }
    if (!hasSettled(k, modified, info.size())) return;
    // A file that is locked or unreadable is given up before the shared alarms are touched.
    if (QFile file; !OpenRegularFile(file, k.SharedAlarmFile)) {
        return giveUpSharedFile(k);
    }
    if (ReloadSharedAlarms(k)) postUpdateAlarm(k);
}

void AddAlarmsFromFile(Kuroba& k, const QString& chosen) {
    // A copy: the caller may pass one of the settings changed below.
    QString additionPath = chosen;
    if (additionPath.isEmpty()) return;
    const QString sharedFile = k.SharedAlarmFile;
    k.SharedAlarmFile.clear();
    ReloadSharedAlarms(k);
    // The reader tells the kind of file by its path: even the clock's own settings file, picked
    // as an addition file, must only add its alarms and groups.
    const QString settingsPath = k.SettingsPath;
    k.SettingsPath.clear();
    LoadSettingsFile(k, additionPath);
    k.SettingsPath = settingsPath;
    k.SharedAlarmFile = sharedFile;
    ReloadSharedAlarms(k);
}

void ReadAlarmAdditionFile(Kuroba& k) {
    AddFileFilter(k, QStringLiteral("アラームデータ"), QStringLiteral("*.kra"));
    QString path;
    if (!OpenFileDialog(k, QStringLiteral("ペロリーアラーム追加"), path)) return;
    AddAlarmsFromFile(k, path);
}
