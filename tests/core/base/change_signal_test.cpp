#include "core/base/change_signal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChangeSignal, ListenersHearEveryNoticeInTheOrderTheyConnected) {
    ChangeSignal signal;
    std::string heard;
    signal.notify();  // nobody listens: nothing happens
    const auto a = signal.connect([&] { heard += 'a'; });
    signal.connect([&] { heard += 'b'; });
    signal.notify();
    signal.notify();
    EXPECT_EQ(heard, "abab");
    signal.disconnect(a);
    signal.disconnect(a);  // a second time changes nothing
    signal.notify();
    EXPECT_EQ(heard, "ababb");
}

TEST(ChangeSignal, ChangesMadeWhileNotifyingTakeEffectSafely) {
    ChangeSignal signal;
    std::string heard;
    ChangeSignal::Connection second = 0;
    ChangeSignal::Connection self = 0;
    // The first listener drops the second (a window that closes another) and adds a third.
    signal.connect([&] {
        heard += '1';
        if (second != 0) {
            signal.disconnect(second);
            second = 0;
            signal.connect([&] { heard += '3'; });
        }
    });
    second = signal.connect([&] { heard += '2'; });
    // This one disconnects itself while it is being called.
    self = signal.connect([&] {
        heard += 's';
        signal.disconnect(self);
    });
    signal.notify();
    EXPECT_EQ(heard, "1s");
    signal.notify();
    EXPECT_EQ(heard, "1s13");
}

}  // namespace
