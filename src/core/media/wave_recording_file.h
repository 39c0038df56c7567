#pragma once
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>

#include "core/media/wave_file.h"

// What the temporary file of a recording adds to its target's name.
inline const QString kRecordingSuffix = QStringLiteral(".recording");

// A recording written to disk as it comes in, so that memory stays flat however long it runs.
// The frames go to a temporary file beside the target ("<target>.recording"), behind a wave
// header that is brought up to date at every pause; finish() completes the header, checks that
// every byte reached the disk and only then puts the file in the target's place. A write that
// fails (a full disk) fails the whole recording and leaves no file behind.
class WaveRecordingFile final : public QIODevice {
public:
    WaveRecordingFile() = default;
    ~WaveRecordingFile() override;

    // Creates the temporary file for a recording that finish() will place at `target`.
    bool begin(const QString& target);
    // The layout of the frames written from now on; set before the first frame.
    void setFormat(const PcmFormat& format) { m_format = format; }
    const PcmFormat& format() const { return m_format; }
    // Rewrites the header for what has been written so far; false after any failed write.
    bool updateHeader();
    // Completes the file and renames it to `path` (the target given to begin, unless the caller
    // saves elsewhere). False, with nothing left behind, when any write failed.
    bool finish(const QString& path);
    // Drops the recording and its temporary file.
    void discard();

    bool failed() const { return m_failed; }
    int64_t dataBytes() const { return m_dataBytes; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeAll(const char* data, qint64 size);

    QFile m_file;
    QString m_temporary;
    PcmFormat m_format;
    int64_t m_dataBytes = 0;
    bool m_failed = false;
};
