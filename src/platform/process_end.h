#pragma once

// Ends the process with `status` once main's own objects are gone: the output is flushed and,
// in a sanitizer build, the leak check runs as at a normal exit, but the libraries' at-exit
// teardown is skipped. The sound stack's global objects (the sound server's client loop, the
// media framework's device monitor) would otherwise be taken down while their own threads still
// run, a race that now and then aborts or crashes a program that has already done its work.
[[noreturn]] void EndProcess(int status);
