#include "bench_host.h"

MessageWindowOutcome BenchHost::showMessageWindow(const MessageWindowContent& content) {
    if (messageWindow) return messageWindow(content);
    // A figure that opens a message window measures the wrong thing: count it so the
    // benchmark can say so.
    ++messagesShown;
    return {};
}
