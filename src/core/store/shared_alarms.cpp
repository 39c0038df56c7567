#include "core/store/shared_alarms.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <optional>

#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "core/base/calendar_group.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/dialogs/file_box.h"
#include "core/store/read_problems.h"
#include "core/store/settings_file.h"
#include "core/store/shared_file_watch.h"

namespace {

const QString kUpdatedMessage = QStringLiteral("共有アラームが更新されました");
const QString kGivenUpText = QStringLiteral(
    "共有アラームファイルを読み込めませんでした。共有アラームを取り消しますので、設定をやり直して"
    "下さい。");

// A file written less than this long ago may still be in the middle of being written.
constexpr double kSettleDays = 2.0 / 86400.0;
// How long a tick waits for a look it has just asked for; a look that takes longer is taken at
// a later tick, and until then the file counts as unchanged.
constexpr std::chrono::milliseconds kLookLimit{300};

double now(const Kuroba& k) {
    return k.host->Now();
}

void giveUpSharedFile(Kuroba& k) {
    // First: the clock keeps ticking under the message box.
    k.settings.SharedAlarmFile.clear();
    k.SharedSighting = {};
    k.prompter->tell(kGivenUpText);
}

void postUpdateAlarm(Kuroba& k) {
    const double when = now(k);
    AlarmRecord notice;
    notice.RingTime = when;
    notice.EndTime = when;
    notice.Message = kUpdatedMessage;
    notice.GroupIndex = 0;
    AddAlarm(k, notice);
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
    const int32_t index = k.settings.SharedGroupIndex;
    k.settings.SharedGroupIndex = kNoSharedGroup;
    if (index < 0 || index >= k.GroupCount()) return;
    k.Groups.removeAt(index);
    // The shared group is normally the last one; should it not be, later groups move down.
    for (int32_t i = 0; i < k.AlarmCount(); ++i) {
        if (k.Alarms[i].GroupIndex > index) --k.Alarms[i].GroupIndex;
    }
}

// Takes the shared alarms out of the table; returns how many there were.
int32_t takeOutSharedAlarms(Kuroba& k) {
    if (k.settings.SharedGroupIndex == kNoSharedGroup) return 0;
    const int32_t shared = k.settings.SharedGroupIndex;
    return k.Alarms.removeIf([shared](const AlarmRecord& r) { return r.GroupIndex == shared; });
}

// The shared alarms and their group go, as a reload with no shared file does.
void dropSharedAlarms(Kuroba& k) {
    const CalendarGroupAside aside(k);
    k.SharedSighting = {};
    takeOutSharedAlarms(k);
    if (k.settings.SharedGroupIndex != kNoSharedGroup) removeSharedGroup(k);
}

// ReloadSharedAlarms with the content the watch has read.
bool reloadFrom(Kuroba& k, const SharedFileLook& look) {
    if (k.settings.SharedAlarmFile == k.SettingsPath) return ReloadSharedAlarms(k);
    const CalendarGroupAside aside(k);  // the shared group comes before the calendar's
    k.SharedSighting = {};
    const int32_t removed = takeOutSharedAlarms(k);
    TellReadProblems(k, LoadSharedAlarmBytes(k, look.bytes, look.modified, CatchUp::On));
    return removed > 0;
}

SharedFileWatch& watchOf(Kuroba& k) {
    if (!k.sharedWatch) k.sharedWatch = std::make_shared<SharedFileWatch>();
    return *k.sharedWatch;
}

// What the tick does with one answer of the watch; true when the file was read.
bool takeLook(Kuroba& k, SharedFileWatch& watch, const SharedFileLook& look) {
    if (!look.isFile || !look.modified.isValid()) {
        giveUpSharedFile(k);
        return false;
    }
    const double modified = DateFromQDateTime(look.modified);
    if (!(modified > k.settings.SharedFileTime)) {
        k.SharedSighting = {};
        return false;
    }
    if (look.wantedBytes) {
        // A file that is locked or unreadable is given up before the shared alarms are touched.
        if (!look.readable) {
            giveUpSharedFile(k);
            return false;
        }
        if (reloadFrom(k, look)) postUpdateAlarm(k);
        return true;
    }
    if (!hasSettled(k, modified, look.size)) return false;
    watch.ask(look.path, true);
    const std::optional<SharedFileLook> read = watch.collect(kLookLimit);
    return read && read->wantedBytes && read->path == k.settings.SharedAlarmFile &&
           takeLook(k, watch, *read);
}

}  // namespace

bool ReloadSharedAlarms(Kuroba& k) {
    const CalendarGroupAside aside(k);  // the shared group comes before the calendar's
    k.SharedSighting = {};
    const int32_t removed = takeOutSharedAlarms(k);
    // Read as the shared file, the clock's own settings file would replace the whole state.
    if (!k.settings.SharedAlarmFile.isEmpty() && k.settings.SharedAlarmFile == k.SettingsPath) {
        k.settings.SharedAlarmFile.clear();
    }
    if (!k.settings.SharedAlarmFile.isEmpty()) {
        const QString path = k.settings.SharedAlarmFile;
        TellReadProblems(k, LoadSettingsFile(k, SettingsFileKind::Shared, path, CatchUp::On));
    } else if (k.settings.SharedGroupIndex != kNoSharedGroup) {
        removeSharedGroup(k);
    }
    return removed > 0;
}

bool CheckSharedAlarms(Kuroba& k) {
    if (k.settings.SharedAlarmFile.isEmpty()) return false;
    SharedFileWatch& watch = watchOf(k);
    // An answer that came after an earlier tick stopped waiting is taken now. While a look is
    // still under way (a share that has gone away) the file counts as unchanged and no other
    // look is started.
    std::optional<SharedFileLook> look = watch.collect(std::chrono::milliseconds(0));
    if (!look && watch.ask(k.settings.SharedAlarmFile, false)) look = watch.collect(kLookLimit);
    if (!look || look->path != k.settings.SharedAlarmFile) return false;
    return takeLook(k, watch, *look);
}

void AddAlarmsFromFile(Kuroba& k, const QString& chosen) {
    // A copy: the caller may pass a path the state holds.
    const QString additionPath = chosen;
    if (additionPath.isEmpty()) return;
    const CalendarGroupAside aside(k);
    // The shared group stays last: it goes while the file's groups join, and comes back after.
    dropSharedAlarms(k);
    // Even the clock's own settings file, picked as an addition file, only adds its alarms and
    // groups.
    TellReadProblems(k, LoadSettingsFile(k, SettingsFileKind::Addition, additionPath, CatchUp::On));
    ReloadSharedAlarms(k);
}

void ReadAlarmAdditionFile(Kuroba& k) {
    const QList<FileFilter> filters{{QStringLiteral("アラームデータ"), QStringLiteral("*.kra")}};
    QString path;
    if (!OpenFileDialog(k, QStringLiteral("ペロリーアラーム追加"), filters, path)) return;
    AddAlarmsFromFile(k, path);
}
