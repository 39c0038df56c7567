#pragma once
#include <QElapsedTimer>
#include <QString>

#include "core/base/media_backend.h"

// Plays Standard MIDI files through one synthesizer kept for the run with its General MIDI
// sound font loaded: a MIDI ring then waits for no sound font, only for its audio stream. The
// synthesizer is made by the warm-up (or the first MIDI file); each medium gets a player and a
// stream of its own, which go with it.
class MidiSynth final {
public:
    MidiSynth();
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // A file that starts as a Standard MIDI file does ("MThd").
    static bool IsMidiFile(const QString& path);
    // The sound font used: the system's default General MIDI font; empty when none is there.
    static QString SoundFontPath();

    // Makes the synthesizer and loads the sound font, once; false when that cannot be done.
    bool warmUp();
    // Takes the file when it is a MIDI file the synthesizer can play; false leaves it closed.
    bool open(const QString& path);
    bool isOpen() const { return m_player != nullptr; }
    MediaFault play();
    void stop();
    void close();
    MediaProgress progress() const;

private:
    // fluidsynth's objects, kept opaque here.
    void* m_settings = nullptr;
    void* m_synth = nullptr;
    void* m_player = nullptr;
    void* m_driver = nullptr;
    bool m_failedToWarm = false;
    bool m_playing = false;
    QElapsedTimer m_playedFor;
    qint64 m_playedBefore = 0;  // milliseconds played before the last pause
};
