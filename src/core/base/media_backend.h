#pragma once
#include <QString>
#include <cstdint>

// Why a media command could not be carried out.
enum class MediaFault {
    None,
    NoDecoder,    // the file exists but nothing can play its type
    NotFound,     // no such file
    Unreadable,   // the file (or folder) cannot be read
    InvalidFile,  // an empty or broken medium
    NoDevice,     // no audio output or input to use
    WriteFailed,  // the recording could not be written
};

// What the open medium reports between commands. Times are in milliseconds.
struct MediaProgress {
    int64_t position = 0;
    int64_t length = 0;   // 0 while not yet known
    bool ended = false;   // playback reached the end of the medium by itself
    bool failed = false;  // playback broke down after it had started
};

// The device behind the media control: plays one file, or records from the default input until
// the recording is saved. MediaControl guarantees the order of calls: at most one medium is
// open, every open is preceded by close, and play/record/stop/save only follow a successful open.
// The real one uses Qt Multimedia; tests script one.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // Decides synchronously whether the file can be played (existence, type, decoder).
    virtual MediaFault openPlayback(const QString& path) = 0;
    // Starts playback from the beginning (or from where stop left it); returns at once.
    virtual MediaFault play() = 0;
    // Moves the open playback to `positionMs`, now or as soon as the medium allows it; the
    // next play() starts there. A backend that cannot seek starts from the beginning.
    virtual void seek(int64_t positionMs) { (void)positionMs; }
    // Prepares a new, empty recording that save() will place at `path`. What is captured may go
    // to disk as it comes: nothing is kept in memory.
    virtual MediaFault openRecording(const QString& path) = 0;
    // Starts or resumes capturing from the default input; returns at once.
    virtual MediaFault record() = 0;
    // Halts playback or capturing; the medium stays open.
    virtual void stop() = 0;
    // Writes what was recorded as a wave file; WriteFailed (and no file) when it could not.
    virtual MediaFault save(const QString& path) = 0;
    // Ends playback or recording and forgets the medium. Harmless when nothing is open.
    virtual void close() = 0;

    virtual MediaProgress progress() const = 0;

    // Starts whatever the first medium would otherwise wait for (the media framework, the
    // sound server), so that a sound expected soon starts on time. Opens no medium.
    virtual void warmUp() {}
    // Starts only what a wave file or a beep needs (the audio output and the sound server),
    // leaving the media player's framework unloaded; by default the whole warm-up.
    virtual void warmUpAudioOutput() { warmUp(); }
    // Starts what a MIDI file needs: the synthesizer with its sound font loaded, kept for the
    // run; by default the whole warm-up.
    virtual void warmUpMidi() { warmUp(); }
};
