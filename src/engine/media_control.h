#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

// The device behind the media control: plays one file, records from the default input.
// The real one uses Qt Multimedia; tests may script one.
class MediaBackend;

// The multimedia control of the clock window (mciPlayer): properties and command strings.
// Commands are matched without regard to case ("Close" and "CLOSE" are the same command).
class MediaControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kModeNotOpen = 524;

    explicit MediaControl(std::unique_ptr<MediaBackend> backend, QObject* parent = nullptr);
    ~MediaControl() override;

    QString FileName;    // the medium to open; set before "Open"
    QString DeviceType;  // "WaveAudio" before opening a file for recording

    // "Open", "Play", "Close", "Record", "Stop", "Save". Play and Record return at once.
    void Command(const QString& command);

    int Error() const { return m_error; }             // 0 after a successful command
    QString ErrorMessage() const { return m_errorMessage; }
    int Mode() const;                                  // kModeNotOpen when nothing is open
    int64_t Position() const;
    int64_t Length() const;

signals:
    // Raised periodically while a medium is open.
    void StatusUpdate();

private:
    std::unique_ptr<MediaBackend> m_backend;
    int m_error = 0;
    QString m_errorMessage;
    bool m_open = false;
};
