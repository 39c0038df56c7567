#pragma once
#include <QString>

// What a file is, as far as playing it or handing it to another program goes.
enum class FileKind {
    Missing,     // no such file
    Unreadable,  // a folder, a FIFO, socket or device, or a file that cannot be opened for reading
    Empty,       // zero bytes
    Media,       // sound or video by its name (or by its content when the name says nothing)
    Program,     // a program, script or launcher: never started as an alarm's sound
    Other,       // anything else: a document for its associated program
};

// Decides by the name's extension first, as the multimedia control picks its device; the
// content counts only for names without a known extension, and to recognise programs.
FileKind ClassifyFile(const QString& path);
