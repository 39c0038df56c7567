#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The frames a command and its answer travel in between two copies of the program over the
// local socket: a 4-byte big-endian length, then fields that are each a 4-byte length and UTF-8
// bytes, the first field naming the kind of frame.

struct CommandAnswer {
    int status = 0;
    QString out;
    QString err;
};

// No longer command is ever read: a command line is a few hundred bytes.
inline constexpr qsizetype kMaxCommandFrame = 64 * 1024;
// An answer lists at most the whole table: a few megabytes.
inline constexpr qsizetype kMaxAnswerFrame = 256 * 1024 * 1024;

QByteArray RequestFrame(const QStringList& words);
QByteArray AnswerFrame(const CommandAnswer& answer);

// Takes one whole frame off the front of `buffer` and returns its payload; nothing while the
// frame is incomplete. `broken` is set when the buffer can never hold a valid frame.
std::optional<QByteArray> TakeFrame(QByteArray& buffer, bool* broken,
                                    qsizetype limit = kMaxCommandFrame);

std::optional<QStringList> RequestWords(const QByteArray& payload);
std::optional<CommandAnswer> AnswerOf(const QByteArray& payload);
