#include "core/media/media_control.h"

#include <QFileInfo>
#include <utility>

namespace {

struct ErrorText {
    int number;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {MediaControl::kErrNoDevice, "このファイルの種類を扱えるデバイスがありません。"},
    {MediaControl::kErrUnknownCommand, "認識できないコマンドです。"},
    {MediaControl::kErrNoHardware, "音の出力または入力に使えるデバイスがありません。"},
    {MediaControl::kErrNotOpen, "デバイスが開かれていません。"},
    {MediaControl::kErrUnsupported, "開いているメディアではこの機能は使えません。"},
    {MediaControl::kErrFileNotFound, "ファイルが見つかりません。"},
    {MediaControl::kErrInvalidFile, "ファイルが空か、壊れています。"},
    {MediaControl::kErrFileRead, "ファイルを読み込めません。"},
    {MediaControl::kErrFileWrite, "ファイルに書き込めません。"},
};

QString MessageFor(int number) {
    QString message = QStringLiteral("MMSYSTEM%1 ").arg(number);
    for (const ErrorText& e : kErrorTexts)
        if (e.number == number) message += QString::fromUtf8(e.text);
    return message;
}

int NumberFor(MediaFault fault) {
    switch (fault) {
        case MediaFault::None:
            return 0;
        case MediaFault::NoDecoder:
            return MediaControl::kErrNoDevice;
        case MediaFault::NotFound:
            return MediaControl::kErrFileNotFound;
        case MediaFault::Unreadable:
            return MediaControl::kErrFileRead;
        case MediaFault::InvalidFile:
            return MediaControl::kErrInvalidFile;
        case MediaFault::NoDevice:
            return MediaControl::kErrNoHardware;
        case MediaFault::WriteFailed:
            return MediaControl::kErrFileWrite;
    }
    return MediaControl::kErrInvalidFile;
}

}  // namespace

MediaControl::MediaControl(std::unique_ptr<MediaBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {
    m_statusTimer.setInterval(kStatusIntervalMs);
    connect(&m_statusTimer, &QTimer::timeout, this, &MediaControl::PollStatus);
}

MediaControl::~MediaControl() {
    if (m_medium != Medium::None) m_backend->close();
}

void MediaControl::Command(const QString& command) {
    m_error = 0;
    m_errorMessage.clear();
    const QString c = command.trimmed();
    const auto is = [&c](const char* name) {
        return c.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Open")) {
        open();
    } else if (is("Play")) {
        play();
    } else if (is("Close")) {
        close();
    } else if (is("Record")) {
        record();
    } else if (is("Stop")) {
        stop();
    } else if (is("Save")) {
        save();
    } else {
        failWith(kErrUnknownCommand);
    }
}

int MediaControl::Mode() const {
    if (m_medium == Medium::None) return kModeNotOpen;
    if (m_mode == kModePlaying && m_backend->progress().ended) return kModeStopped;
    return m_mode;
}

int64_t MediaControl::Position() const {
    return m_medium == Medium::None ? 0 : m_backend->progress().position;
}

int64_t MediaControl::Length() const {
    return m_medium == Medium::None ? 0 : m_backend->progress().length;
}

void MediaControl::PollStatus() {
    if (m_medium == Medium::None) return;
    emit StatusUpdate();
    mciPlayer_StatusUpdate();
}

void MediaControl::setPlaybackFailedHandler(std::function<void()> handler) {
    m_onPlaybackFailed = std::move(handler);
}

void MediaControl::setStandInStop(std::function<void()> stop) {
    m_standInStop = std::move(stop);
}

void MediaControl::mciPlayer_StatusUpdate() {
    // A slot of StatusUpdate may already have closed or replaced the medium.
    if (m_medium != Medium::Playback || m_mode != kModePlaying) return;
    const MediaProgress p = m_backend->progress();
    if (p.failed) {
        // A pipeline that gave up mid-play (starved of CPU, a passing device error) usually
        // plays on when started afresh; a medium that breaks down again is given up on.
        if (!m_reopened) {
            m_reopened = true;
            if (reopenAt(p.position > 0 ? p.position : m_lastPosition)) return;
        }
        std::function<void()> handler = std::move(m_onPlaybackFailed);
        Command(QStringLiteral("Close"));
        if (handler) handler();
        return;
    }
    m_lastPosition = p.position;
    if (m_repeat) {
        // Again only once the last play has been heard to its end: a device that has taken
        // all of the medium may still be sounding its tail.
        if (p.ended && !playAgain()) Command(QStringLiteral("Close"));
        return;
    }
    // While the length is still unknown the medium has not begun; it is not at its end.
    if (p.ended || (p.length > 0 && p.position + 1 >= p.length)) Command(QStringLiteral("Close"));
}

bool MediaControl::reopenAt(int64_t positionMs) {
    m_backend->close();
    if (m_backend->openPlayback(m_openPath) != MediaFault::None) return false;
    if (positionMs > 0) m_backend->seek(positionMs);
    return m_backend->play() == MediaFault::None;
}

void MediaControl::setRepeatUntilClosed(bool on) {
    m_repeat = on && m_medium == Medium::Playback;
}

void MediaControl::endRepeat() {
    if (!m_repeat) return;
    m_repeat = false;
    Command(QStringLiteral("Close"));
}

bool MediaControl::playAgain() {
    // A medium played to its end plays again from its start; one that will not is opened
    // afresh.
    if (m_backend->play() == MediaFault::None && !m_backend->progress().ended) return true;
    m_backend->close();
    if (m_backend->openPlayback(FileName) == MediaFault::None &&
        m_backend->play() == MediaFault::None)
        return true;
    m_repeat = false;
    return false;
}

bool MediaControl::wantsRecording() const {
    return DeviceType.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) == 0;
}

void MediaControl::open() {
    if (m_medium != Medium::None) close();
    // A wave-audio device opened on a file that does not exist yet is a new recording; any
    // existing file is played, whatever the device type left over from a recording says.
    const bool newRecording = wantsRecording() && !QFileInfo::exists(FileName);
    const MediaFault fault =
        newRecording ? m_backend->openRecording(FileName) : m_backend->openPlayback(FileName);
    if (fault != MediaFault::None) {
        m_openFault = fault;
        fail(fault);
        return;
    }
    m_openFault = MediaFault::None;
    m_openPath = FileName;
    m_lastPosition = 0;
    m_reopened = false;
    m_medium = newRecording ? Medium::Recording : Medium::Playback;
    m_mode = kModeOpen;
    m_statusTimer.start();
}

void MediaControl::play() {
    if (m_medium == Medium::None) return failNotOpen();
    if (m_medium == Medium::Recording) return failWith(kErrUnsupported);
    if (m_mode == kModePlaying && !m_backend->progress().ended) return;
    const MediaFault fault = m_backend->play();
    if (fault != MediaFault::None) return fail(fault);
    m_mode = kModePlaying;
}

void MediaControl::record() {
    if (m_medium == Medium::None) return failNotOpen();
    if (m_medium == Medium::Playback) {
        if (!wantsRecording()) return failWith(kErrUnsupported);
        // Recording over an existing wave file replaces its content when it is saved.
        close();
        const MediaFault fault = m_backend->openRecording(FileName);
        if (fault != MediaFault::None) {
            m_openFault = fault;
            return fail(fault);
        }
        m_medium = Medium::Recording;
        m_mode = kModeOpen;
        m_statusTimer.start();
    }
    if (m_mode == kModeRecording) return;
    const MediaFault fault = m_backend->record();
    if (fault != MediaFault::None) return fail(fault);
    m_mode = kModeRecording;
}

void MediaControl::stop() {
    if (m_medium == Medium::None) return failNotOpen();
    m_backend->stop();
    m_mode = kModeStopped;
}

void MediaControl::save() {
    if (m_medium == Medium::None) return failNotOpen();
    if (m_medium != Medium::Recording) return failWith(kErrUnsupported);
    fail(m_backend->save(FileName));
}

void MediaControl::close() {
    if (std::function<void()> stop = std::move(m_standInStop)) {
        m_standInStop = nullptr;
        stop();
    }
    m_statusTimer.stop();
    if (m_medium != Medium::None) m_backend->close();
    m_medium = Medium::None;
    m_mode = kModeNotOpen;
    m_openFault = MediaFault::None;
    m_onPlaybackFailed = nullptr;
    m_repeat = false;
}

void MediaControl::failNotOpen() {
    // Until the next "Close", commands after a failed "Open" report why it failed, so that the
    // caller of Open-then-Play still learns whether the file type had no device.
    if (m_openFault != MediaFault::None) return fail(m_openFault);
    failWith(kErrNotOpen);
}

void MediaControl::fail(MediaFault fault) {
    if (fault == MediaFault::None) return;
    failWith(NumberFor(fault));
}

void MediaControl::failWith(int number) {
    m_error = number;
    m_errorMessage = MessageFor(number);
}
