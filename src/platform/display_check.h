#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Before the toolkit starts: whether the clock has anywhere to show its window. Qt's window
// system plug-ins abort the process (a core dump, exit 134) when they find no display; the
// clock says why in one line and ends with status 1 instead.

// The line to print when the platform the clock would use needs a display and none is named;
// empty when it may try. `args` are the words after the program's name (-platform, -display),
// `env` reads an environment variable.
QString MissingDisplayReason(const QStringList& args,
                             const std::function<QString(const char*)>& env);

// While it lives, a fatal message from the toolkit (a display that is named but cannot be
// reached) prints one line and ends the process with status 1.
class FatalDisplayGuard final {
public:
    FatalDisplayGuard();
    ~FatalDisplayGuard();
    FatalDisplayGuard(const FatalDisplayGuard&) = delete;
    FatalDisplayGuard& operator=(const FatalDisplayGuard&) = delete;
};

inline constexpr int kNoDisplayStatus = 1;
