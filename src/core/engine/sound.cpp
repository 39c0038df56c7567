#include "core/engine/sound.h"

#include <QMimeDatabase>
#include <utility>

#include "core/base/alarm_host.h"
#include "core/base/beeper.h"
#include "core/base/directory_of.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/base/shell_opener.h"
#include "core/media/file_kind.h"
#include "core/media/media_control.h"
#include "core/media/sound_parts.h"
#include "core/store/own_options_state.h"
#include "core/store/stored_path.h"
#include "core/window/top_most.h"

namespace {

// The beeps sound in place of the medium: the next "Close" (a new alarm's sound, the stop
// command) silences those not yet heard.
void BeepFallback(Kuroba& k) {
    Beeper* beeper = &*k.beeper;
    const int count = k.settings.BeepOnce == 1 ? 1 : kFallbackBeeps;
    for (int i = 0; i < count; ++i) beeper->Beep();
    k.mci->setStandInStop([beeper] { beeper->Stop(); });
}

// Logs the parts `path` lacks and keeps those not yet told this run for the user. Only
// queued here: the sound starts while the message window opens, and a box must neither
// delay the ring nor stand over its window.
void NoteMissingSoundParts(Kuroba& k, const QString& path) {
    std::vector<MissingSoundPart> untold;
    for (const MissingSoundPart& part : ReportMissingSoundParts(path)) {
        if (k.SoundPartsTold.contains(part.package)) continue;
        k.SoundPartsTold << part.package;
        untold.push_back(part);
    }
    if (untold.empty()) return;
    k.SoundPartsToTell << MissingSoundPartsLine(path, untold) +
                              QStringLiteral(
                                  "。\n代わりにビープ音を鳴らしました。"
                                  "パッケージを入れると、この種類の音も鳴らせます。");
}

// A video's picture is not shown again and again: only sounds repeat.
bool IsVideoName(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.name().startsWith(QLatin1String("video/"));
}

}  // namespace

void PlayAlarmSound(Kuroba& k, QString& file) {
    if (file.isEmpty() && k.AlarmCount() > 0) file = k.Alarms.back().SoundFile;

    // A sound the program made may be kept by its name: a voice message in the folder the
    // program writes, the default sound in the folder of what it ships.
    const QString path = ResolveSoundPath(file, {k.ProgramDir, k.ShippedDir});
    MediaControl& mci = *k.mci;
    mci.FileName = path;
    mci.Command(QStringLiteral("Close"));
    mci.Command(QStringLiteral("Open"));
    // A decoder that gives up after playback began leaves no error here; the same beeps as
    // for a failed Play follow once the control has found out.
    mci.setPlaybackFailedHandler([&k, path] {
        NoteMissingSoundParts(k, path);
        BeepFallback(k);
    });
    mci.Command(QStringLiteral("Play"));
    if (mci.Error() == 0) return;
    NoteMissingSoundParts(k, path);

    // The reason is the failed command's; the Close after it reports its own success.
    const bool noDevice = mci.ErrorMessage().contains(QLatin1String("MMSYSTEM257"));
    mci.Command(QStringLiteral("Close"));
    if (noDevice) {
        // Only documents go to their associated program: a program or launcher named as a
        // sound (a shared alarm file comes from someone else) is never started.
        if (ClassifyFile(path) != FileKind::Program) {
            k.shell->Open(path, DirectoryOf(path));
            return;
        }
    }
    BeepFallback(k);
}

void TellMissingSoundParts(Kuroba& k) {
    // Taken first: a tick inside the box finds nothing left to tell.
    const QStringList texts = std::exchange(k.SoundPartsToTell, {});
    for (const QString& text : texts) k.prompter->tell(text, Prompter::Icon::Exclamation);
}

int ShowAlarmMessage(Kuroba& k, const AlarmRecord& alarm, const QString& text,
                     const QString& note) {
    ClockDisplay& host = *k.host;
    MessageWindows& windows = *k.host;
    const bool wasMinimized = host.isMinimized();
    if (wasMinimized) host.setMinimized(false);
    host.stopTimer();

    MessageWindowContent content;
    content.nowText = FormatAlarmTime(k.settings, alarm.RingTime);
    content.message = text;
    content.useTextBox = text.size() >= kTextBoxMessageLength;
    content.note = note;
    // A held-back ring comes again by itself and leaves the table as it is; it asks nothing of
    // the desktop either.
    content.snoozable = note.isEmpty();
    content.snoozeMinutes = k.options.snoozeMinutes;
    content.notify = content.snoozable && k.options.desktopNotifications;

    MediaControl& mci = *k.mci;
    const bool repeating = k.options.repeatSound && mci.Mode() == MediaControl::kModePlaying &&
                           !IsVideoName(mci.FileName);
    if (repeating) mci.setRepeatUntilClosed(true);

    // The clock may already be below another of its windows (the alarm list, a dialog).
    const bool wasTopMost = host.isTopMostWindow();
    SetTopMost(k, false);
    const MessageWindowOutcome outcome = windows.showMessageWindow(content);
    if (repeating) mci.endRepeat();
    if (outcome.closedByItself && !outcome.inputSeen) {
        // Nobody was at the screen: the clock shows the away mark.
        host.setMinimized(false);
        host.setMidokuVisible(true);
    }
    host.setMinimized(wasMinimized);
    // The clock gave way to the message window only while it was open: the user's choice to
    // keep it in front holds again.
    if (wasTopMost) SetTopMost(k, true);
    host.startTimer();
    if (!content.snoozable || (outcome.closedByItself && !outcome.inputSeen)) return 0;
    if (outcome.snoozeMinutes >= OwnOptions::kMinSnoozeMinutes &&
        outcome.snoozeMinutes <= OwnOptions::kMaxSnoozeMinutes &&
        outcome.snoozeMinutes != k.options.snoozeMinutes) {
        k.options.snoozeMinutes = outcome.snoozeMinutes;
        SaveOwnOptions(k);
    }
    return outcome.snoozed ? k.options.snoozeMinutes : 0;
}
