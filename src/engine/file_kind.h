#pragma once
#include <QString>

// What a file is, as far as playing it or handing it to another program goes.
enum class FileKind {
    Missing,     // no such file
    Unreadable,  // a folder, a FIFO, socket or device, or a file that cannot be opened for reading
    Empty,       // zero bytes
    Media,       // sound or video by its content (or by its name when the content says nothing)
    Program,     // a program, script or launcher: never started as an alarm's sound
    Other,       // anything else: a document for its associated program
};

// Looks at the file's content first: players decide by content, whatever the name says.
FileKind ClassifyFile(const QString& path);
