#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

class QFile;
struct FileFailure;

// True when `path` names a regular file (or a link to one). FIFOs, sockets and devices are not:
// opening one for reading can block for ever or have side effects.
bool IsRegularFile(const QString& path);

// Opens `path` for reading into `file` only when it is a regular file. The file is opened
// without blocking and its type checked again on the open descriptor, so a file swapped for a
// FIFO between the two steps cannot hang the caller. False (and `file` closed) otherwise.
[[nodiscard]] bool OpenRegularFile(QFile& file, const QString& path);

// The whole content of the regular file `path`, opened as OpenRegularFile does; nothing, with
// what stopped the read in `failure`, when it is no regular file or could not be read whole.
[[nodiscard]] std::optional<QByteArray> ReadRegularFile(const QString& path,
                                                        FileFailure* failure = nullptr);

// What `path` names when it is there but no regular file, in Japanese ("フォルダ", "名前付き
// パイプ（FIFO）", "デバイス", "ソケット"); empty for a regular file or nothing at all.
QString SpecialFileKind(const QString& path);
// The error number a reader reports for such a file, so that its reason says what it is.
int SpecialFileErrorNumber(const QString& path);
