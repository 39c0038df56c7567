#include "core/admin/voice_message.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/base/kuroba.h"
#include "core/base/pellory_log.h"
#include "core/base/prompter.h"
#include "core/media/media_control.h"
#include "core/media/wave_recording_file.h"
#include "core/store/stored_path.h"

namespace {

const QString kStartText = QStringLiteral("ただ今から録音します");
const QString kEndText = QStringLiteral("OKを押すと録音を終わります");
const QString kAllTakenText = QStringLiteral(
    "音声メッセージのファイル名がすべて使われています。使っていない音声メッセージのアラームを"
    "削除してから録音して下さい。");
const QString kFailedText = QStringLiteral("録音できませんでした。\n%1");

// An alarm may name the file by its full path or, under a folder name the settings file
// cannot hold, by its name in the program folder.
bool usedByAlarm(const Kuroba& k, const QString& path) {
    const auto first = k.Alarms.begin();
    return std::any_of(first, first + k.AlarmCount(), [&](const AlarmRecord& r) {
        return r.SoundFile == path || ResolveSoundPath(r.SoundFile, {k.ProgramDir}) == path;
    });
}

// A name that an alarm still names is not free even when its file has gone: recording there
// would change that alarm's sound.
QString freeVoiceFile(const Kuroba& k) {
    for (int n = 0; n < kVoiceFileCount; ++n) {
        const QString path = VoiceFilePath(k, n);
        if (!QFileInfo::exists(path) && !usedByAlarm(k, path)) return path;
    }
    return {};
}

QString failRecording(Kuroba& k, MediaControl& mci) {
    const QString reason = mci.ErrorMessage();
    mci.Command(QStringLiteral("Close"));
    mci.DeviceType.clear();
    k.prompter->tell(kFailedText.arg(reason), Prompter::Icon::Exclamation);
    return {};
}

}  // namespace

namespace {

// A voice file that stays only takes its number until the next clean-up.
void removeOrWarn(const QString& path) {
    if (!QFile::remove(path))
        qCWarning(lcPellory, "cannot remove the voice file %s", qUtf8Printable(path));
}

}  // namespace

QString VoiceFilePath(const Kuroba& k, int number) {
    return k.ProgramDir + QStringLiteral("msgv%1.wav").arg(number, 2, 10, QLatin1Char('0'));
}

void DeleteOrphanVoiceFiles(Kuroba& k) {
    k.mci->Command(QStringLiteral("Close"));
    for (int n = 0; n < kVoiceFileCount; ++n) {
        const QString path = VoiceFilePath(k, n);
        if (QFileInfo::exists(path) && !usedByAlarm(k, path)) removeOrWarn(path);
        // What a recording cut off by a crash left behind; no recording runs now.
        if (QFileInfo::exists(path + kRecordingSuffix)) removeOrWarn(path + kRecordingSuffix);
    }
}

QString RecordVoiceMessage(Kuroba& k) {
    const QString path = freeVoiceFile(k);
    if (path.isEmpty()) {
        k.prompter->tell(kAllTakenText, Prompter::Icon::Exclamation);
        return {};
    }
    if (!k.prompter->askOkCancel(kStartText)) return {};

    MediaControl& mci = *k.mci;
    mci.Command(QStringLiteral("Close"));
    mci.FileName = path;
    mci.DeviceType = QStringLiteral("WaveAudio");
    mci.Command(QStringLiteral("Open"));
    if (mci.Error() != 0) return failRecording(k, mci);
    mci.Command(QStringLiteral("Record"));
    if (mci.Error() != 0) return failRecording(k, mci);

    k.prompter->tell(kEndText);

    // The alarm check may have used the control meanwhile; then Stop or Save fails.
    mci.Command(QStringLiteral("Stop"));
    if (mci.Error() != 0) return failRecording(k, mci);
    mci.Command(QStringLiteral("Save"));
    if (mci.Error() != 0 || !QFileInfo::exists(path)) return failRecording(k, mci);
    mci.Command(QStringLiteral("Close"));
    // Playback leaves the device type unset: a missing sound file must not open a recording.
    mci.DeviceType.clear();
    return StorablePath(path, k.ProgramDir);
}
