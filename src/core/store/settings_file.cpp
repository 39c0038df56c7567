#include "core/store/settings_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "core/base/calendar.h"
#include "core/base/directory_of.h"
#include "core/base/kuroba.h"
#include "core/base/regular_file.h"
#include "core/base/sound_markers.h"
#include "core/store/field_reader.h"
#include "core/store/settings_format.h"
#include "core/store/settings_header.h"
#include "core/store/settings_records.h"
#include "core/window/settings_window.h"

namespace {

// The initial file is read exactly as the settings file.
enum class FileKind { Settings, Shared, Addition };

FileKind readAs(SettingsFileKind kind) {
    switch (kind) {
        case SettingsFileKind::Settings:
        case SettingsFileKind::Initial:
            return FileKind::Settings;
        case SettingsFileKind::Shared:
            return FileKind::Shared;
        case SettingsFileKind::Addition:
            return FileKind::Addition;
    }
    return FileKind::Addition;
}

// The same directory as `path` (either separator), file name "national.kra".
QString initialFilePath(const QString& path) {
    return DirectoryOf(path) + kInitialFileName;
}

void resetSettings(Kuroba& k) {
    k.settings.OptionFlags = 0;
    k.settings.AmText = kDefaultAmText;
    k.settings.PmText = kDefaultPmText;
    k.settings.Hour24Text.clear();
    TakeWindowPosition(k);
    k.settings.TextColor = kDefaultTextColor;
    k.settings.LabelBackColor = kDefaultLabelBackColor;
    k.settings.WindowBackColor = kDefaultWindowBackColor;
    k.settings.SharedGroupIndex = kNoSharedGroup;
    k.settings.BeepOnce = 0;
    k.Alarms.clear();
}

void ensureSharedGroup(Kuroba& k, const QDateTime& modified) {
    if (k.settings.SharedGroupIndex == kNoSharedGroup) {
        // A damaged record that already names the place the shared group takes would count as
        // a shared alarm, be dropped at the next re-read and never be saved: it joins group 0.
        for (int32_t i = 0; i < k.AlarmCount(); ++i) {
            int32_t& group = k.Alarms[static_cast<size_t>(i)].GroupIndex;
            if (group == k.GroupCount()) group = 0;
        }
        AddGroup(k);
        k.Groups[k.GroupCount() - 1] = kSharedGroupName;
        k.settings.SharedGroupIndex = k.GroupCount() - 1;
    }
    if (modified.isValid()) k.settings.SharedFileTime = DateFromQDateTime(modified);
}

// Where a record of this file goes: the settings file keeps the file's group, the shared file
// files everything into its own (last) group, an addition file shifts its groups past the
// existing ones. Old files bring no groups of their own, so their alarms join group 0.
int32_t groupFor(const Kuroba& k, FileKind kind, SettingsFormat format, int32_t fromFile) {
    switch (kind) {
        case FileKind::Settings:
            return fromFile;
        case FileKind::Shared:
            return k.GroupCount() - 1;
        case FileKind::Addition: {
            if (format == SettingsFormat::Old) return 0;
            const int64_t shifted = int64_t{fromFile} + k.GroupCount();
            return shifted <= INT32_MAX ? static_cast<int32_t>(shifted) : fromFile;
        }
    }
    return fromFile;
}

// A count no writer produces: reading goes on in step, but the file was not read whole.
void countNoWriterWrote(FieldReader& in) {
    in.markDamaged();
}

// Returns how many of the file's records did not fit into the table.
int32_t readRecords(Kuroba& k, FieldReader& in, SettingsFormat format, FileKind kind) {
    int32_t count = 0;
    if (format == SettingsFormat::Current) {
        if (!in.read(count)) return 0;
    } else {
        int16_t shortCount = 0;
        if (!in.read(shortCount)) return 0;
        count = shortCount;
    }
    // No writer ever wrote a negative count: the reader is out of step.
    if (count < 0) countNoWriterWrote(in);
    count = std::max(count, 0);
    const int32_t firstOfFile = k.AlarmCount();
    // The last place of a full table belongs to the default alarm: the settings file's own (its
    // last record) or the one start-up adds. A table that already ends with it may fill up.
    const bool defaultInTable = kind != FileKind::Settings && k.AlarmCount() > 0 &&
                                IsDefaultAlarmMessage(k.Alarms.back().Message);
    const int32_t othersLimit = defaultInTable ? kMaxAlarms : kMaxAlarms - 1;
    // Room is made only for what the file can hold and the table may take.
    const int64_t room = std::min({int64_t{count}, in.bytesLeft() / MinRecordBytes(format),
                                   int64_t{kMaxAlarms - k.AlarmCount()}});
    k.Alarms.reserve(k.AlarmCount() + static_cast<int32_t>(std::max<int64_t>(room, 0)));
    int32_t leftOut = 0;
    // Records left out that another copy's trailing default alarms may end: those would be
    // dropped below anyway and are only counted once a real alarm follows them.
    int32_t leftOutDefaults = 0;
    for (int32_t i = 0; i < count; ++i) {
        AlarmRecord r;
        if (!ReadAlarmRecord(in, format, r)) break;
        const bool ownDefault =
            kind == FileKind::Settings && i == count - 1 && IsDefaultAlarmMessage(r.Message);
        // Records past the table's limit are read, so that later fields stay in step, and left
        // out.
        if (k.AlarmCount() >= (ownDefault ? kMaxAlarms : othersLimit)) {
            if (kind != FileKind::Settings && StartsWithDefaultMarker(r.Message)) {
                ++leftOutDefaults;
            } else {
                leftOut += leftOutDefaults + 1;
                leftOutDefaults = 0;
            }
            continue;
        }
        r.GroupIndex = groupFor(k, kind, format, r.GroupIndex);
        if (format == SettingsFormat::Old) ConvertOldRepeatStep(r);
        k.Alarms.add(r);
    }
    // Another copy's default alarm does not join this table; the settings file keeps its own.
    if (kind != FileKind::Settings) {
        while (k.AlarmCount() > firstOfFile && StartsWithDefaultMarker(k.Alarms.back().Message)) {
            k.Alarms.removeLast();
        }
    }
    return leftOut;
}

void readGroups(Kuroba& k, FieldReader& in, SettingsFormat format, FileKind kind) {
    if (format == SettingsFormat::Old) {
        // Old files had no groups: their alarms all belong to one general group.
        if (kind == FileKind::Settings) {
            k.Groups = GroupList{kGeneralGroupName};
        }
        return;
    }
    int32_t count = 0;
    if (!in.read(count)) return;
    if (count < 0) countNoWriterWrote(in);
    count = std::max(count, 0);
    QStringList names;
    names.reserve(static_cast<qsizetype>(std::min<int64_t>(count, in.bytesLeft() / 2)));
    for (int32_t i = 0; i < count; ++i) {
        QString name;
        if (!ReadFileString(in, name)) break;
        names << name;
    }
    switch (kind) {
        case FileKind::Settings:
            k.Groups = names;
            break;
        case FileKind::Shared:
            break;
        case FileKind::Addition:
            k.Groups.append(names);
            break;
    }
}

void readHistoryAndNotices(Kuroba& k, FieldReader& in) {
    int16_t lineCount = 0;
    if (!in.read(lineCount)) return;
    if (lineCount < 0) countNoWriterWrote(in);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i) {
        QString line;
        if (!ReadFileString(in, line)) break;
        lines << line;
    }
    k.history.HistoryLines = lines;

    int16_t noticeCount = 0;
    if (!in.read(noticeCount)) return;
    if (noticeCount < 0) countNoWriterWrote(in);
    const int wanted = std::clamp<int>(noticeCount, 0, kBulletinSlots);
    int16_t taken = 0;
    for (int i = 0; i < wanted; ++i) {
        QString text;
        double expiry = 0;
        if (!ReadFileString(in, text) || !in.read(expiry)) break;
        k.board.BulletinText[i] = text;
        k.board.BulletinExpiry[i] = expiry;
        ++taken;
    }
    k.board.BulletinCount = taken;
}

// A record naming no group would ring and be saved but never be listed: it joins group 0.
// `first` is the first record of this file, which may name the groups from `firstGroup` on.
void regroupStrays(Kuroba& k, int32_t first, int32_t firstGroup) {
    for (int32_t i = std::max(first, 0); i < k.AlarmCount(); ++i) {
        int32_t& group = k.Alarms[static_cast<size_t>(i)].GroupIndex;
        if (group < firstGroup || group >= k.GroupCount()) group = 0;
    }
}

}  // namespace

bool TailLeftByAnEarlierSave(qint64 consumed, qint64 size) {
    const qint64 tail = size - consumed;
    return tail >= 0 && tail <= consumed / 2;
}

namespace {

// Reads an opened file (or the bytes of one) of the given kind; `report` names its path.
SettingsReadReport readFrom(Kuroba& k, QIODevice& device, FileKind kind,
                            SettingsReadReport report) {
    FieldReader in(device);
    int16_t formatWord = 0;
    in.read(formatWord);
    const QString magic = ReadFileString(in);
    SettingsFormat format = SettingsFormat::Current;
    if (magic == kOldMagic) {
        format = SettingsFormat::Old;
    } else if (magic != kCurrentMagic) {
        report.outcome = SettingsReadReport::Outcome::UnknownMagic;
        return report;
    }
    const SettingsHeader header = ReadSettingsHeader(in, format);
    if (kind == FileKind::Settings) ApplySettingsHeader(k, header);
    const int32_t firstOfFile = k.AlarmCount();
    const int32_t groupsBefore = kind == FileKind::Addition ? k.GroupCount() : 0;
    report.recordsLeftOut = readRecords(k, in, format, kind);
    readGroups(k, in, format, kind);
    if (kind == FileKind::Settings) readHistoryAndNotices(k, in);
    if (kind == FileKind::Addition && format == SettingsFormat::Current)
        regroupStrays(k, firstOfFile, groupsBefore);
    // Read whole only when the last field ended the file, or left a tail an earlier save could
    // have left: a damaged count makes the reader stop early with most of the file unread.
    const bool whole =
        in.ok() && !in.damaged() && TailLeftByAnEarlierSave(in.position(), device.size());
    report.outcome = whole ? SettingsReadReport::Outcome::Whole : SettingsReadReport::Outcome::Cut;
    return report;
}

SettingsReadReport readFile(Kuroba& k, const QString& path, FileKind kind) {
    SettingsReadReport report;
    report.path = path;
    if (!QFileInfo::exists(path)) return report;
    QFile file;
    errno = 0;
    // Only a regular file is opened: a FIFO or a device named here would block for ever.
    if (!OpenRegularFile(file, path)) {
        report.outcome = SettingsReadReport::Outcome::CannotOpen;
        // A folder or a special file is refused by our own check, which leaves no error number.
        const int special = SpecialFileErrorNumber(path);
        report.failure = {path,
                          errno != 0     ? errno
                          : special != 0 ? special
                                         : EACCES,
                          QString(), FileFailure::Action::Read};
        return report;
    }
    return readFrom(k, file, kind, report);
}

}  // namespace

SettingsReadReport LoadSettingsFile(Kuroba& k, SettingsFileKind kind, const QString& path,
                                    CatchUp catchUp) {
    if (catchUp == CatchUp::On) k.StartupCatchUp = true;
    QString read = path;
    if (kind == SettingsFileKind::Settings && !QFileInfo::exists(path)) {
        read = initialFilePath(path);
        kind = SettingsFileKind::Initial;
    }
    const FileKind as = readAs(kind);
    if (as == FileKind::Settings) {
        resetSettings(k);
    } else if (as == FileKind::Shared) {
        ensureSharedGroup(k, QFileInfo(read).lastModified());
    }
    SettingsReadReport report = readFile(k, read, as);
    report.kind = kind;
    if (as == FileKind::Settings) {
        // Group 0 must exist whatever the file supplied: new alarms go there.
        if (k.GroupCount() == 0) {
            AddGroup(k);
            k.Groups[0] = kGeneralGroupName;
        }
        regroupStrays(k, 0, 0);
    }
    SortAlarms(k);
    return report;
}

SettingsReadReport LoadOwnSettingsFile(Kuroba& k) {
    const SettingsReadReport report =
        LoadSettingsFile(k, SettingsFileKind::Settings, k.SettingsPath, CatchUp::On);
    if (report.kind == SettingsFileKind::Initial) k.SettingsPath = report.path;
    return report;
}

QString RecordsLeftOutText(const SettingsReadReport& report) {
    return QStringLiteral(
               "アラームが多すぎるため、「%1」のアラームのうち %2 件を読み込めませんでした"
               "（アラームはデフォルトアラームを含めて %3 件までです）。")
        .arg(report.path)
        .arg(report.recordsLeftOut)
        .arg(kMaxAlarms);
}

SettingsReadReport LoadSharedAlarmBytes(Kuroba& k, const QByteArray& bytes,
                                        const QDateTime& modified, CatchUp catchUp) {
    if (catchUp == CatchUp::On) k.StartupCatchUp = true;
    ensureSharedGroup(k, modified);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    SettingsReadReport report;
    report.kind = SettingsFileKind::Shared;
    report.path = k.settings.SharedAlarmFile;
    report = readFrom(k, buffer, FileKind::Shared, report);
    SortAlarms(k);
    return report;
}
