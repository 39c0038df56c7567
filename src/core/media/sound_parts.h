#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Some sounds need parts of the system that the package only recommends: the General MIDI
// sound font and the GStreamer plug-ins for MIDI, MP3 and video. When such a sound cannot be
// played the clock beeps as for any other failure, and says which of those parts is missing.

// The line naming the missing parts a sound like `path` needs (by its name's type), each with
// the Debian package that brings it; empty when its kind needs none or all are there.
// `pluginDirs` are GStreamer's plug-in folders, `exists` answers whether a file exists.
QString MissingSoundPartsText(const QString& path, const QStringList& pluginDirs,
                              const std::function<bool(const QString&)>& exists);

// The folders this system's GStreamer loads its plug-ins from.
QStringList GStreamerPluginDirs();

// Writes the line of MissingSoundPartsText for `path` to the program's log, if there is one.
void ReportMissingSoundParts(const QString& path);
