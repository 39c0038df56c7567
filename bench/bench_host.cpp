#include "bench_host.h"

bool BenchHost::showMessageWindow(const MessageWindowContent&) {
    // A figure that opens a message window measures the wrong thing: count it so the
    // benchmark can say so.
    ++messagesShown;
    return false;
}
