#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "core/base/file_failure.h"

// The message of a failed save of the settings file: the failure once, its reason in Japanese,
// the file, and that the alarms are still only in memory.
QString FailedSaveText(const FileFailure& failure);

// A file that replaces `path` only once it is whole on disk. A bare QSaveFile does not notice
// when the flush of its write buffer fails at commit and then puts the short file in place of
// the good one; here every write goes straight to the temporary file and is checked, and the
// temporary file's size is compared with what was written before it replaces the old file.
// After any failure the file at `path` is as it was and commit() refuses.
class CheckedSaveFile final {
public:
    explicit CheckedSaveFile(const QString& path);
    ~CheckedSaveFile();  // an uncommitted file is thrown away
    CheckedSaveFile(const CheckedSaveFile&) = delete;
    CheckedSaveFile& operator=(const CheckedSaveFile&) = delete;

    [[nodiscard]] bool open();
    // Appends `bytes`.
    [[nodiscard]] bool write(const QByteArray& bytes);
    // Rewrites bytes already written from `offset` on (a header completed at the end); the file
    // may grow, and writing goes on at its end afterwards.
    [[nodiscard]] bool writeAt(qint64 offset, const QByteArray& bytes);
    qint64 size() const { return m_written; }
    [[nodiscard]] bool commit();
    void cancel();

    bool failed() const { return m_failed; }
    const FileFailure& failure() const { return m_failure; }

private:
    bool fail(int errorNumber);
    bool writeChecked(const QByteArray& bytes);

    QSaveFile m_file;
    qint64 m_written = 0;
    bool m_failed = false;
    FileFailure m_failure;
};

// Writes `bytes` as the whole new content of `path` through a CheckedSaveFile. False, with the
// reason in `failure`, when the file could not be replaced; `path` is then untouched.
[[nodiscard]] bool WriteWholeFile(const QString& path, const QByteArray& bytes,
                                  FileFailure* failure = nullptr);

// The last step of a save written elsewhere first (a recording, which grows on disk while it
// runs): puts the finished, synced file `finished` in the place of `path` in one rename, and
// syncs the folder so that the new name outlasts a power cut. False, with the reason in
// `failure`, when `finished` is still where it was and `path` untouched.
[[nodiscard]] bool PutFinishedFileInPlace(const QString& finished, const QString& path,
                                          FileFailure* failure = nullptr);
