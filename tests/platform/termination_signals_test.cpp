/*
 * Raises SIGTERM, SIGINT and SIGHUP in the test's own process and checks that one watcher reports
 * each of them once, from the event loop.
 */
#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>
#include <vector>

namespace {

// The handler only queues the signal; it reaches the program from the event loop.
TEST(TerminationSignals, EachSignalArrivesThroughTheEventLoop) {
    TerminationSignals watcher;
    // By default these signals end the process, so nothing may be raised unless the watcher is
    // active.
    ASSERT_TRUE(watcher.isActive());
    std::vector<int> received;
    QObject::connect(&watcher, &TerminationSignals::received,
                     [&received](int s) { received.push_back(s); });
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        const size_t before = received.size();
        ASSERT_EQ(std::raise(s), 0);
        EXPECT_EQ(received.size(), before) << "delivered inside the signal handler";
        // Stops at the first arrival; after 100 passes a lost signal fails the size check instead
        // of hanging.
        for (int i = 0; i < 100 && received.size() == before; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back(), s);
    }
}

}  // namespace
