#pragma once
#include <memory>

class AlarmHost;
class Beeper;
class FilePicker;
class Prompter;
class ShellOpener;

// The stand-ins of the services for a state that has none: no window, no questions (every
// question is answered "no" or left empty), no sound, no pickers. The current time is real.
std::shared_ptr<AlarmHost> MakeQuietService(AlarmHost*);
std::shared_ptr<Prompter> MakeQuietService(Prompter*);
std::shared_ptr<Beeper> MakeQuietService(Beeper*);
std::shared_ptr<ShellOpener> MakeQuietService(ShellOpener*);
std::shared_ptr<FilePicker> MakeQuietService(FilePicker*);
