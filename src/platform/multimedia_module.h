#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "core/base/beeper.h"
#include "core/base/media_backend.h"

// Qt Multimedia and what it brings along (GStreamer, the sound server's client libraries) live
// in a module of their own that the clock loads on its first sound, recording or file probe.
// The module exports this function, which returns a new backend the caller owns.
inline constexpr char kMediaBackendFactory[] = "pellory_new_media_backend";
using MediaBackendFactoryFunction = MediaBackend* (*)();
// And this one, which returns a new beeper playing a tone of our own.
inline constexpr char kBeeperFactory[] = "pellory_new_beeper";
using BeeperFactoryFunction = Beeper* (*)();

// Where the module is looked for, in order: next to the executable (a build or an unpacked
// folder), then the module folder of an installed copy.
QStringList MultimediaModulePaths(const QString& executableDir);

// The named function of the module, which is loaded on the first call and stays loaded; null
// when no module can be loaded or it lacks the function (the reason goes to the warnings, and
// to `failure` when given).
QFunctionPointer ResolveMultimediaFunction(const QString& executableDir, const char* name,
                                           QString* failure = nullptr);

// The module's backend; null when there is none.
std::unique_ptr<MediaBackend> LoadMultimediaBackend(const QString& executableDir,
                                                    QString* failure = nullptr);
// The module's beeper; null when there is none.
std::unique_ptr<Beeper> LoadMultimediaBeeper(const QString& executableDir,
                                             QString* failure = nullptr);

// Whether a module file lies where it is looked for. Cheap: nothing is loaded, so the start-up
// can tell a copy without it at once, and a module that is there but cannot be loaded is found
// out on the first sound.
bool MultimediaModuleFilePresent(const QString& executableDir);
// What the user is told when sounds cannot be played, with the file looked for and why.
QString NoSoundText(const QString& executableDir, const QString& failure);
