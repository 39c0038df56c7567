/*
 * Checks that a beeper built on demand calls its factory at the first beep and not before, and
 * that a factory returning null is not asked again.
 */
#include "platform/lazy_beeper.h"

#include <gtest/gtest.h>

namespace {

// Counts through pointers to the test's locals, since the object itself is handed over to the lazy
// beeper.
struct CountingBeeper final : Beeper {
    int* beeps;
    int* stops;
    CountingBeeper(int* b, int* s) : beeps(b), stops(s) {}
    void Beep() override { ++*beeps; }
    void Stop() override { ++*stops; }
    bool IsBeeping() const override { return *beeps > *stops; }
};

TEST(LazyBeeper, TheRealBeeperIsMadeOnTheFirstBeepOnlyAndThenServesEveryCall) {
    int made = 0, beeps = 0, stops = 0;
    LazyBeeper lazy([&] {
        ++made;
        return std::make_unique<CountingBeeper>(&beeps, &stops);
    });
    lazy.Stop();
    EXPECT_FALSE(lazy.IsBeeping());
    EXPECT_EQ(made, 0) << "stopping or asking loads nothing";

    lazy.Beep();
    lazy.Beep();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(lazy.IsBeeping());
    lazy.Stop();
    // One, not two: the Stop before the first beep had no beeper to reach.
    EXPECT_EQ(stops, 1);
}

TEST(LazyBeeper, WithoutARealBeeperItIsAskedForOnceAndBeepsStillReturn) {
    int made = 0;
    LazyBeeper lazy([&] {
        ++made;
        return std::unique_ptr<Beeper>();
    });
    lazy.Beep();
    lazy.Beep();
    lazy.Stop();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(lazy.isLoaded());
    EXPECT_FALSE(lazy.IsBeeping());
}

}  // namespace
