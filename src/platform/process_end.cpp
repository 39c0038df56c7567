#include "platform/process_end.h"

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

void EndProcess(int status) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // Ends the process itself when it finds a leak, with the sanitizer's exit status.
    __lsan_do_leak_check();
#endif
    _exit(status);
}
