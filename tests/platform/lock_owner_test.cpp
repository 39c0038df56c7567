// Who holds the lock, as the lock file tells it, and what the program makes of each holder.
#include "platform/lock_owner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "platform/single_instance.h"
#include "support/wait_limits.h"

namespace {

// Each test puts its settings in a temporary folder of its own, and lockPathFor() derives the
// lock's path from this one, so two objects given the same `dir` contend for the same lock.
QString settingsIn(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("zanbel.ini"));
}

// Holds the lock file of `dir` with a kernel lock of its own and `text` in it, as a process of
// another machine on a shared folder would.
class HeldLockFile {
public:
    // The steps are chained with &&, so the lock is tried only on an open file and the text is
    // written only under the lock. A flock() belongs to the open file description, so it also
    // shuts out other descriptors opened in this same process. LOCK_NB makes a lock already taken
    // show as locked() == false instead of blocking the test.
    HeldLockFile(const QTemporaryDir& dir, const QByteArray& text) {
        m_fd = ::open(QFile::encodeName(SingleInstance::lockPathFor(settingsIn(dir))).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 &&
                   ::write(m_fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    }
    ~HeldLockFile() {
        // Closing the descriptor also drops the lock, so the object must outlive the checks that
        // need the lock held.
        if (m_fd >= 0) ::close(m_fd);
    }
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

TEST(LockOwner, TheTextNamesTheOwnerAndReadsBack) {
    // A round trip from Self() through text() to Parse() must lose nothing. aliveHere() then holds
    // because the process named in the text is the one running the test.
    const LockOwner self = LockOwner::Self(LockOwner::Kind::Command);
    EXPECT_FALSE(self.startTime.isEmpty());
    const std::optional<LockOwner> back = LockOwner::Parse(self.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pid, self.pid);
    EXPECT_EQ(back->host, self.host);
    EXPECT_EQ(back->machineId, self.machineId);
    EXPECT_EQ(back->startTime, self.startTime);
    EXPECT_EQ(back->kind, LockOwner::Kind::Command);
    EXPECT_TRUE(back->aliveHere());
    // The first three lines are those every Qt lock file has.
    EXPECT_TRUE(self.text().startsWith(QByteArray::number(self.pid) + '\n'));
}

TEST(LockOwner, OnlyTheProcessThatWroteItIsItsOwner) {
    const LockOwner self = LockOwner::Self(LockOwner::Kind::Clock);
    // The lines are process id, a name, host, machine id, start time and kind; the last three may
    // be missing, as in the second case. A different start time leaves onThisMachine() true but
    // aliveHere() false, although the process id is in use. A different machine id outweighs an
    // equal host name.
    const struct {
        const char* name;
        QByteArray text;
        bool onThisMachine;
        bool alive;
    } cases[] = {
        {"this process", self.text(), true, true},
        {"an older lock without machine id",
         QByteArray::number(self.pid) + "\npellory\n" + self.host.toUtf8() + '\n', true, true},
        {"its process id reused by a later process",
         QByteArray::number(self.pid) + "\npellory\n" + self.host.toUtf8() + '\n' + self.machineId +
             "\nother-boot/12345\nclock\n",
         true, false},
        {"another host", QByteArray::number(self.pid) + "\npellory\nother-host\n", false, false},
        {"another machine with this host name",
         QByteArray::number(self.pid) + "\npellory\n" + self.host.toUtf8() +
             "\n0123456789abcdef\n" + self.startTime + "\nclock\n",
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LockOwner> owner = LockOwner::Parse(c.text);
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->onThisMachine(), c.onThisMachine);
        EXPECT_EQ(owner->aliveHere(), c.alive);
    }
    // Nothing is parsed from an empty text, a lone number, a process id that is no number, or
    // process id 0, even when the three lines are complete.
    for (const QByteArray& broken : {QByteArray(), QByteArray("123"), QByteArray("x\ny\nz\n"),
                                     QByteArray("0\npellory\nhost\n")})
        EXPECT_FALSE(LockOwner::Parse(broken)) << broken.constData();
}

TEST(LockOwner, ALockOfAnotherMachineIsReportedWithItsPath) {
    QTemporaryDir dir;
    HeldLockFile other(dir, "4242\npellory\nfar-away-host\n0123456789abcdef\nb/1\nclock\n");
    ASSERT_TRUE(other.locked());
    SingleInstance clock(settingsIn(dir));
    // The last line of the text says `clock`, yet the foreign host and machine id come first: the
    // holder is reported as OtherMachine.
    EXPECT_FALSE(clock.acquire());
    EXPECT_EQ(clock.holder(), SingleInstance::Holder::OtherMachine);
    const QString text = clock.otherMachineText();
    EXPECT_TRUE(text.contains(QStringLiteral("far-away-host"))) << text.toStdString();
    EXPECT_TRUE(text.contains(SingleInstance::lockPathFor(settingsIn(dir)))) << text.toStdString();
}

TEST(LockOwner, TheClockWaitsForACommandButNotForAnotherClock) {
    QTemporaryDir dir;
    SingleInstance command(settingsIn(dir), LockOwner::Kind::Command);
    ASSERT_TRUE(command.acquire());
    SingleInstance clock(settingsIn(dir));
    EXPECT_FALSE(clock.acquire());
    EXPECT_EQ(clock.holder(), SingleInstance::Holder::Command);

    std::atomic<bool> released = false;
    std::thread finishing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Set before release(), so that it already reads true once the clock has the lock. Set
        // afterwards, it could still be false when checked, and the test would fail by chance.
        released = true;
        command.release();
    });
    // The checks up to join() are EXPECT, not ASSERT: leaving the test while the thread is still
    // joinable would end the program through std::terminate.
    EXPECT_TRUE(clock.acquire(kEventTimeoutMs));
    EXPECT_TRUE(released.load());
    finishing.join();
    EXPECT_TRUE(clock.holdsLock());

    // A running clock is never waited for: the second copy is refused at once.
    SingleInstance second(settingsIn(dir));
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(second.acquire(kEventTimeoutMs));
    EXPECT_EQ(second.holder(), SingleInstance::Holder::Clock);
    EXPECT_LT(took.elapsed(), kEventTimeoutMs);
}

TEST(LockOwner, ALockLetGoIsNeverHeldTwice) {
    // Many holders one after another on the same path: each new holder must find the others
    // refused while it holds the lock.
    QTemporaryDir dir;
    std::atomic<int> holding = 0;
    std::atomic<int> worst = 0;
    std::atomic<int> taken = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                SingleInstance lock(settingsIn(dir), LockOwner::Kind::Command);
                // A timed-out acquire() skips the round, which shows at the end as `taken` below 8
                // * 50 = 400.
                if (!lock.acquire(kEventTimeoutMs)) continue;
                const int now = ++holding;
                int seen = worst.load();
                // Raises `worst` as an atomic maximum: with `worst` 1 and `now` 2 the exchange
                // stores 2. If another thread changed it first, the failed exchange reloads `seen`
                // and the comparison is made again.
                while (now > seen && !worst.compare_exchange_weak(seen, now)) {
                }
                ++taken;
                // Counted out before release(): the other way round, the next holder could bring
                // `holding` to 2 although this one had already let go.
                --holding;
                lock.release();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(worst.load(), 1);
    EXPECT_EQ(taken.load(), 8 * 50);
}

}  // namespace
