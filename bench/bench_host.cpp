#include "bench_host.h"

MessageWindowOutcome BenchHost::showMessageWindow(const MessageWindowContent&) {
    // A figure that opens a message window measures the wrong thing: count it so the
    // benchmark can say so.
    ++messagesShown;
    return {};
}
