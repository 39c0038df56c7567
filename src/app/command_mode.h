#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CommandServer;
struct Kuroba;

// When the program's words ask for a command (--add, --list, --delete, --help, --version, or
// anything it does not know), carries it out without a window and returns the exit status:
// handed to the running copy over its socket, or done on the settings file under the lock
// when none runs. Nothing when the clock is to start. `programDir` (asked once the core
// application exists) is the folder whose settings file the clock uses.
std::optional<int> RunCommandLineIfAsked(int argc, char** argv,
                                         const std::function<QString()>& programDir);

// The running copy's side: serves the commands beside the lock of `settingsPath`, carrying them
// out on `k` in the event loop once `loaded` is true (start-up is over) and no modal window
// holds the table. Commands that come during start-up wait for it.
std::unique_ptr<CommandServer> ServeCommands(Kuroba& k, const QString& settingsPath,
                                             const bool& loaded);
