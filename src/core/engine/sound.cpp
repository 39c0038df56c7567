#include "core/engine/sound.h"

#include "core/base/alarm_host.h"
#include "core/base/beeper.h"
#include "core/base/directory_of.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "core/base/shell_opener.h"
#include "core/media/file_kind.h"
#include "core/media/media_control.h"
#include "core/media/sound_parts.h"
#include "core/store/stored_path.h"
#include "core/store/top_most.h"

namespace {

// The beeps sound in place of the medium: the next "Close" (a new alarm's sound, the stop
// command) silences those not yet heard.
void BeepFallback(Kuroba& k) {
    Beeper* beeper = &*k.beeper;
    const int count = k.settings.BeepOnce == 1 ? 1 : kFallbackBeeps;
    for (int i = 0; i < count; ++i) beeper->Beep();
    k.mci->setStandInStop([beeper] { beeper->Stop(); });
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
        ReportMissingSoundParts(path);
        BeepFallback(k);
    });
    mci.Command(QStringLiteral("Play"));
    if (mci.Error() == 0) return;
    ReportMissingSoundParts(path);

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

int ShowAlarmMessage(Kuroba& k, const AlarmRecord& alarm, const QString& text,
                     const QString& note) {
    ClockDisplay& host = *k.host;
    MessageWindows& windows = *k.host;
    const bool wasMinimized = host.isMinimized();
    if (wasMinimized) host.setMinimized(false);
    host.stopTimer();

    MessageWindowContent content;
    content.nowText = FormatAlarmTime(k, alarm.RingTime);
    content.message = text;
    content.useTextBox = text.size() >= kTextBoxMessageLength;
    content.note = note;
    // A held-back ring comes again by itself and leaves the table as it is.
    content.snoozable = note.isEmpty();
    content.snoozeMinutes = k.SnoozeMinutes;

    SetTopMost(k, false);
    const MessageWindowOutcome outcome = windows.showMessageWindow(content);
    if (outcome.closedByItself) {
        // Nobody was at the screen: the clock shows the away mark.
        host.setMinimized(false);
        host.setMidokuVisible(true);
    }
    host.setMinimized(wasMinimized);
    host.startTimer();
    if (!content.snoozable || outcome.closedByItself) return 0;
    if (outcome.snoozeMinutes >= kMinSnoozeMinutes && outcome.snoozeMinutes <= kMaxSnoozeMinutes)
        k.SnoozeMinutes = outcome.snoozeMinutes;
    return outcome.snoozed ? k.SnoozeMinutes : 0;
}
