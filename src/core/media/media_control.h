#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/media_backend.h"

// The multimedia control of the clock window (mciPlayer): properties and command strings.
// Commands are matched without regard to case ("Close" and "CLOSE" are the same command).
class MediaControl : public QObject {
    Q_OBJECT
public:
    // Mode() values.
    static constexpr int kModeNotOpen = 524;
    static constexpr int kModeStopped = 525;
    static constexpr int kModePlaying = 526;
    static constexpr int kModeRecording = 527;
    static constexpr int kModeOpen = 530;  // opened, neither played nor recorded yet

    // Error() values; ErrorMessage() starts with "MMSYSTEM" and the number.
    static constexpr int kErrNoDevice = 257;  // no device can handle this type of file
    static constexpr int kErrUnknownCommand = 261;
    static constexpr int kErrNoHardware = 262;  // no audio output or input
    static constexpr int kErrNotOpen = 263;
    static constexpr int kErrUnsupported = 274;  // the open medium cannot do this
    static constexpr int kErrFileNotFound = 275;
    static constexpr int kErrInvalidFile = 296;
    static constexpr int kErrFileRead = 348;
    static constexpr int kErrFileWrite = 349;

    static constexpr int kStatusIntervalMs = 250;

    explicit MediaControl(std::unique_ptr<MediaBackend> backend, QObject* parent = nullptr);
    ~MediaControl() override;

    QString FileName;    // the medium to open; set before "Open"
    QString DeviceType;  // "WaveAudio" before opening a file for recording

    // "Open", "Play", "Close", "Record", "Stop", "Save". Play and Record return at once.
    void Command(const QString& command);

    int Error() const { return m_error; }  // 0 after a successful command
    QString ErrorMessage() const { return m_errorMessage; }
    int Mode() const;          // kModeNotOpen when nothing is open
    int64_t Position() const;  // milliseconds
    int64_t Length() const;    // milliseconds; 0 while not yet known

    // One status update, as the periodic timer runs it: raises StatusUpdate, then closes a
    // medium that has played to its end or broken down.
    void PollStatus();

    // Runs once when the medium now playing breaks down after "Play" had succeeded (a decoder
    // or device failure found late) and playing it again from where it stopped failed too: a
    // medium gets one second chance. "Close" forgets it.
    void setPlaybackFailedHandler(std::function<void()> handler);
    // Runs once at the next "Close" (or the Open that closes first): whatever sounds in place
    // of a medium that could not be played ends with it.
    void setStandInStop(std::function<void()> stop);
    // While on, the medium now playing starts again from the beginning each time it ends,
    // instead of being closed. "Close" (the next sound, the stop command) turns it off.
    void setRepeatUntilClosed(bool on);
    bool repeatsUntilClosed() const { return m_repeat; }
    // Ends a repeating medium (closes it) and turns the repeat off; a medium that does not
    // repeat, or beeps standing in for one, go on.
    void endRepeat();

signals:
    // Raised periodically while a medium is open.
    void StatusUpdate();

private:
    enum class Medium { None, Playback, Recording };

    void open();
    void play();
    void record();
    void stop();
    void save();
    void close();
    void fail(MediaFault fault);
    void failWith(int number);
    // Play, Record, Stop and Save on a control with nothing open.
    void failNotOpen();
    bool wantsRecording() const;
    // The end-of-medium rule of the status event.
    void mciPlayer_StatusUpdate();
    // Opens the medium that broke down once more and plays it from `positionMs`; false when
    // it cannot be opened or played again.
    bool reopenAt(int64_t positionMs);
    // Plays the open medium again from its beginning; false when it cannot be.
    bool playAgain();

    std::unique_ptr<MediaBackend> m_backend;
    QTimer m_statusTimer;
    Medium m_medium = Medium::None;
    int m_mode = kModeNotOpen;
    MediaFault m_openFault = MediaFault::None;
    QString m_openPath;          // what the open medium was opened from
    int64_t m_lastPosition = 0;  // where the playing medium was at the last status update
    bool m_reopened = false;     // the open medium already had its second chance
    std::function<void()> m_onPlaybackFailed;
    std::function<void()> m_standInStop;
    bool m_repeat = false;
    int m_error = 0;
    QString m_errorMessage;
};

// The media control of a state without sound (the command line's): it has no device, so every
// medium fails to open.
std::shared_ptr<MediaControl> MakeQuietService(MediaControl*);
