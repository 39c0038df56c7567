#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "core/base/media_backend.h"
#include "core/media/media_control.h"
#include "core/media/wave_file.h"

// A media device driven by the test: opening succeeds unless `openFaults` names the path, and
// progress() reports `state`, which the test moves along (position, ended, failed). Every call
// is logged in `calls` as "openPlayback <path>", "play", "seek <ms>", "openRecording", "record",
// "stop", "save <path>" or "close". A successful save writes a real wave file of `recordedPcm`.
class ScriptedMediaBackend final : public MediaBackend {
public:
    QStringList calls;
    std::map<QString, MediaFault> openFaults;  // by path
    MediaFault playFault = MediaFault::None;
    MediaFault recordFault = MediaFault::None;
    MediaFault saveFault = MediaFault::None;
    int64_t lengthOnOpen = 1000;  // what state.length becomes when a file is opened
    MediaProgress state;
    PcmFormat recordedFormat;
    QByteArray recordedPcm = QByteArray(2205 * 2, '\0');  // 0.1 s of silence
    bool playing = false;
    bool recording = false;

    MediaFault openPlayback(const QString& path) override {
        calls << QStringLiteral("openPlayback ") + path;
        const auto it = openFaults.find(path);
        if (it != openFaults.end()) return it->second;
        state = MediaProgress{0, lengthOnOpen, false, false};
        return MediaFault::None;
    }
    MediaFault play() override {
        calls << QStringLiteral("play");
        if (playFault == MediaFault::None) playing = true;
        return playFault;
    }
    void seek(int64_t positionMs) override {
        calls << QStringLiteral("seek %1").arg(positionMs);
        state.position = positionMs;
    }
    MediaFault openRecording(const QString&) override {
        calls << QStringLiteral("openRecording");
        state = MediaProgress{};
        return MediaFault::None;
    }
    MediaFault record() override {
        calls << QStringLiteral("record");
        if (recordFault == MediaFault::None) recording = true;
        return recordFault;
    }
    void stop() override {
        calls << QStringLiteral("stop");
        playing = recording = false;
    }
    MediaFault save(const QString& path) override {
        calls << QStringLiteral("save ") + path;
        if (saveFault != MediaFault::None) return saveFault;
        return WriteWaveFile(path, recordedFormat, recordedPcm) ? MediaFault::None
                                                                : MediaFault::WriteFailed;
    }
    void close() override {
        calls << QStringLiteral("close");
        playing = recording = false;
        state = MediaProgress{};
    }
    MediaProgress progress() const override { return state; }
};

// A media control over a scripted backend; `backend` stays valid as long as `control` lives.
struct ScriptedMci {
    ScriptedMediaBackend* backend = new ScriptedMediaBackend;
    MediaControl control{std::unique_ptr<MediaBackend>(backend)};
};
