#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CommandServer;
struct Kuroba;
class ProgramPaths;

// How long a clock or a command waits while another command holds the lock.
inline constexpr int kCommandLockWaitMs = 10000;

// When the program's words ask for a command (--add, --list, --delete, --help, --version, or
// anything it does not know), carries it out without a window and returns the exit status:
// handed to the running copy over its socket, or done on the settings file under the lock
// when none runs. Nothing when the clock is to start. `paths` (asked once the core application
// exists) are the folders of the clock whose settings file is used.
std::optional<int> RunCommandLineIfAsked(int argc, char** argv,
                                         const std::function<ProgramPaths()>& paths);

// The running copy's side: serves the commands beside the lock of `settingsPath`, carrying them
// out on `k` in the event loop once `loaded` is true (start-up is over) and no modal window
// holds the table. Commands that come during start-up wait for it.
// An installed copy serves under the user's runtime folder. When it cannot listen, the server's
// listenProblemText() says why.
std::unique_ptr<CommandServer> ServeCommands(Kuroba& k, const QString& settingsPath,
                                             const bool& loaded, bool installed = false);
