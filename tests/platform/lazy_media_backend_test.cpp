/*
 * Exercises a media backend that puts off building the real one until a command needs it, with
 * factories that count how often they are asked. The earlier tests check when the factory runs,
 * that calls and faults pass through, and that a factory returning null gives NoDevice, also with
 * a MediaControl on top. The later ones set a release delay and let Qt events run, to see an idle
 * backend destroyed and made again on the next use, but kept while a medium or recording is open.
 */
#include "platform/lazy_media_backend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

#include "core/media/media_control.h"
#include "support/scripted_media_backend.h"
#include "support/wait_limits.h"

namespace {

// A lazy backend whose factory hands out one scripted backend and counts its calls.
struct LazyOverScripted {
    int made = 0;
    // Borrowed from the backend the lazy one owns, and null until the factory has run, so read it
    // only after a call that makes the backend.
    ScriptedMediaBackend* real = nullptr;
    // The lambda captures this, so the struct must stay where it was built. The members it writes
    // are declared above it and so are ready first.
    LazyMediaBackend lazy{[this] {
        ++made;
        auto backend = std::make_unique<ScriptedMediaBackend>();
        real = backend.get();
        return std::unique_ptr<MediaBackend>(std::move(backend));
    }};
};

TEST(LazyMediaBackend, NothingIsMadeUntilACommandNeedsTheDevice) {
    LazyOverScripted m;
    m.lazy.close();
    m.lazy.stop();
    const MediaProgress p = m.lazy.progress();
    EXPECT_EQ(p.position, 0);
    EXPECT_EQ(p.length, 0);
    EXPECT_FALSE(p.ended);
    EXPECT_FALSE(p.failed);
    EXPECT_EQ(m.made, 0);
    EXPECT_FALSE(m.lazy.isLoaded());
}

TEST(LazyMediaBackend, FirstOpenMakesTheBackendOnceAndEveryCallReachesIt) {
    LazyOverScripted m;
    EXPECT_EQ(m.lazy.openPlayback(QStringLiteral("/s/bell.wav")), MediaFault::None);
    // An ASSERT, because m.real is dereferenced below and would still be null if nothing had been
    // made.
    ASSERT_EQ(m.made, 1);
    EXPECT_TRUE(m.lazy.isLoaded());
    EXPECT_EQ(m.lazy.play(), MediaFault::None);
    // Set behind the lazy backend's back, so a 250 read from progress() must have come from the
    // real one.
    m.real->state.position = 250;
    EXPECT_EQ(m.lazy.progress().position, 250);
    m.lazy.stop();
    m.lazy.close();
    EXPECT_EQ(m.lazy.openRecording(QStringLiteral("x.wav")), MediaFault::None);
    EXPECT_EQ(m.lazy.record(), MediaFault::None);
    // A fault planted in the real backend has to come out of the lazy one unchanged.
    m.real->saveFault = MediaFault::WriteFailed;
    EXPECT_EQ(m.lazy.save(QStringLiteral("/s/msgv00.wav")), MediaFault::WriteFailed);
    EXPECT_EQ(m.made, 1);
    // Seven commands in call order, with the second open served by the same backend. The
    // progress() query is not among them.
    EXPECT_EQ(m.real->calls,
              QStringList({QStringLiteral("openPlayback /s/bell.wav"), QStringLiteral("play"),
                           QStringLiteral("stop"), QStringLiteral("close"),
                           QStringLiteral("openRecording"), QStringLiteral("record"),
                           QStringLiteral("save /s/msgv00.wav")}));
}

TEST(LazyMediaBackend, RecordingAloneAlsoMakesTheBackend) {
    LazyOverScripted m;
    // Comes before there is a backend, so it is absent from the recorded calls below.
    m.lazy.close();
    EXPECT_EQ(m.lazy.openRecording(QStringLiteral("x.wav")), MediaFault::None);
    EXPECT_EQ(m.made, 1);
    EXPECT_EQ(m.real->calls, QStringList({QStringLiteral("openRecording")}));
}

TEST(LazyMediaBackend, WarmUpMakesTheBackendAheadOfTheFirstSound) {
    int made = 0, warmUps = 0;
    class CountingWarmUp final : public MediaBackend {
    public:
        explicit CountingWarmUp(int& warmUps) : m_warmUps(warmUps) {}
        MediaFault openPlayback(const QString&) override { return MediaFault::None; }
        MediaFault play() override { return MediaFault::None; }
        MediaFault openRecording(const QString&) override { return MediaFault::None; }
        MediaFault record() override { return MediaFault::None; }
        void stop() override {}
        MediaFault save(const QString&) override { return MediaFault::None; }
        void close() override {}
        MediaProgress progress() const override { return {}; }
        void warmUp() override { ++m_warmUps; }

    private:
        // Refers to the test's local, because the lazy backend owns this object and the test keeps
        // no pointer to it.
        int& m_warmUps;
    };
    LazyMediaBackend lazy([&] {
        ++made;
        return std::make_unique<CountingWarmUp>(warmUps);
    });
    lazy.warmUp();
    EXPECT_TRUE(lazy.isLoaded());
    lazy.warmUp();
    EXPECT_EQ(lazy.openPlayback(QStringLiteral("/s/bell.wav")), MediaFault::None);
    EXPECT_EQ(made, 1);
    // Two, because the warm-up that caused the backend to be made is also passed on to it.
    EXPECT_EQ(warmUps, 2);
}

// A module that cannot be loaded leaves a control that reports no device, never a crash.
TEST(LazyMediaBackend, WithoutABackendEveryCommandReportsNoDevice) {
    int attempts = 0;
    auto lazy = std::make_unique<LazyMediaBackend>([&attempts] {
        ++attempts;
        return std::unique_ptr<MediaBackend>();
    });
    LazyMediaBackend* raw = lazy.get();
    EXPECT_EQ(raw->openPlayback(QStringLiteral("/s/bell.wav")), MediaFault::NoDevice);
    EXPECT_EQ(raw->play(), MediaFault::NoDevice);
    EXPECT_EQ(raw->openRecording(QStringLiteral("x.wav")), MediaFault::NoDevice);
    EXPECT_EQ(raw->record(), MediaFault::NoDevice);
    EXPECT_EQ(raw->save(QStringLiteral("/s/msgv00.wav")), MediaFault::NoDevice);
    raw->warmUp();
    raw->stop();
    raw->close();
    EXPECT_FALSE(raw->isLoaded());
    EXPECT_EQ(attempts, 1);  // a failed load is not retried on every command

    // The control gets the same lazy backend, with its one load attempt already failed. Close with
    // nothing open is no error, while Open turns NoDevice into kErrNoHardware and leaves the mode
    // at not open.
    MediaControl mci(std::move(lazy));
    mci.FileName = QStringLiteral("/s/bell.wav");
    mci.Command(QStringLiteral("Close"));
    EXPECT_EQ(mci.Error(), 0);
    mci.Command(QStringLiteral("Open"));
    EXPECT_EQ(mci.Error(), MediaControl::kErrNoHardware);
    EXPECT_FALSE(mci.ErrorMessage().contains(QLatin1String("MMSYSTEM257")));
    EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
}

// A lazy backend that lets its backend go after `releaseMs` without use; `gone` counts the
// backends destroyed.
struct ReleasingLazy {
    // Short, because the tests wait it out: six delays come to 300 ms.
    static constexpr int kReleaseMs = 50;
    int made = 0;
    // Must stay declared before lazy: members are destroyed in reverse order, and a backend still
    // loaded then adds to this count from its destructor.
    int gone = 0;
    // CountedBackend is declared further down, which is allowed because a default member
    // initializer sees the complete class.
    LazyMediaBackend lazy{[this] {
                              ++made;
                              auto backend = std::make_unique<CountedBackend>(gone);
                              return std::unique_ptr<MediaBackend>(std::move(backend));
                          },
                          kReleaseMs};

    // Counts its own destruction. Its commands succeed without doing anything, so whether it lives
    // or goes is up to the lazy backend.
    class CountedBackend final : public MediaBackend {
    public:
        explicit CountedBackend(int& gone) : m_gone(gone) {}
        ~CountedBackend() override { ++m_gone; }
        MediaFault openPlayback(const QString&) override { return MediaFault::None; }
        MediaFault play() override { return MediaFault::None; }
        MediaFault openRecording(const QString&) override { return MediaFault::None; }
        MediaFault record() override { return MediaFault::None; }
        void stop() override {}
        MediaFault save(const QString&) override { return MediaFault::None; }
        void close() override {}
        MediaProgress progress() const override { return {}; }

    private:
        int& m_gone;
    };

    // Whether the backend was let go within the event limit.
    bool released() {
        // Returns as soon as the backend is gone, so a passing run need not use up the whole
        // limit.
        return QTest::qWaitFor([this] { return !lazy.isLoaded(); }, kEventTimeoutMs);
    }
    // Runs the events for several release delays: a backend still loaded then stays.
    void runSeveralDelays() { QTest::qWait(kReleaseMs * 6); }
};

TEST(LazyMediaBackend, AnIdleBackendIsLetGoAndTheNextUseMakesANewOne) {
    // Each use ends with nothing open, which is what lets the release delay run out.
    const std::vector<std::pair<const char*, std::function<void(LazyMediaBackend&)>>> lastUses = {
        {"a sound played and closed",
         [](LazyMediaBackend& lazy) {
             lazy.openPlayback(QStringLiteral("/s/bell.wav"));
             lazy.play();
             lazy.close();
         }},
        {"a recording saved and closed",
         [](LazyMediaBackend& lazy) {
             lazy.openRecording(QStringLiteral("/s/msgv00.wav"));
             lazy.record();
             lazy.save(QStringLiteral("/s/msgv00.wav"));
             lazy.close();
         }},
        {"a warm-up", [](LazyMediaBackend& lazy) { lazy.warmUpAudioOutput(); }},
    };
    for (const auto& [name, use] : lastUses) {
        SCOPED_TRACE(name);
        ReleasingLazy m;
        use(m.lazy);
        // Without this check a use that never loaded a backend would make released() true at once.
        ASSERT_TRUE(m.lazy.isLoaded());
        ASSERT_TRUE(m.released());
        EXPECT_EQ(m.gone, 1);
        // Released, it answers as a backend with nothing open.
        EXPECT_EQ(m.lazy.progress().position, 0);
        EXPECT_FALSE(m.lazy.progress().ended);
        EXPECT_EQ(m.lazy.openPlayback(QStringLiteral("/s/bell.wav")), MediaFault::None);
        // One backend for the last use and a second for this open.
        EXPECT_EQ(m.made, 2);
        EXPECT_TRUE(m.lazy.isLoaded());
    }
}

TEST(LazyMediaBackend, AnOpenMediumOrRecordingKeepsItsBackend) {
    const std::vector<std::pair<const char*, std::function<void(LazyMediaBackend&)>>> opens = {
        {"a medium", [](LazyMediaBackend& lazy) { lazy.openPlayback(QStringLiteral("/s/a.wav")); }},
        {"a recording",
         [](LazyMediaBackend& lazy) { lazy.openRecording(QStringLiteral("/s/msgv00.wav")); }},
    };
    for (const auto& [name, open] : opens) {
        SCOPED_TRACE(name);
        ReleasingLazy m;
        open(m.lazy);
        // Six delays pass with the medium or recording still open, enough for a release that
        // ignored it to show.
        m.runSeveralDelays();
        EXPECT_TRUE(m.lazy.isLoaded());
        EXPECT_EQ(m.gone, 0);
        // Closed, it goes after the delay.
        m.lazy.close();
        EXPECT_TRUE(m.released());
        // Still one: neither the wait nor the close made another backend.
        EXPECT_EQ(m.made, 1);
    }
}

TEST(LazyMediaBackend, WithoutADelayTheBackendStaysForTheRun) {
    int gone = 0;
    LazyMediaBackend lazy([&gone] {
        return std::unique_ptr<MediaBackend>(std::make_unique<ReleasingLazy::CountedBackend>(gone));
    });
    lazy.openPlayback(QStringLiteral("/s/bell.wav"));
    lazy.close();
    // ReleasingLazy only lends the length of the wait here; this lazy backend was given no delay
    // of its own.
    QTest::qWait(ReleasingLazy::kReleaseMs * 6);
    EXPECT_TRUE(lazy.isLoaded());
    // Read while lazy is alive, since its destruction at the end of the test takes the backend
    // with it and raises the count.
    EXPECT_EQ(gone, 0);
}

}  // namespace
