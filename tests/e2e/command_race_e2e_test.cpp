// Many command-line changes at once, with and without a running copy: nothing is lost and
// nothing is reported that did not happen.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "clock_e2e_fixture.h"

namespace {

// Twenty processes in thirty rounds make 600 commands per test. The delete test also creates 600
// alarms, so each delete has one to find.
constexpr int kProcesses = 20;
constexpr int kRounds = 30;

struct Outcome {
    // Stays -1 when the process crashed or did not end in time, which keeps both apart from a
    // refusal with 1.
    int exitCode = -1;
    QString out;
    QString err;
};

// The parameter says whether a clock runs beside the commands. With one they compete for its
// answers, without one for the lock on the file.
class CommandRaceE2E : public ClockE2E, public ::testing::WithParamInterface<bool> {
protected:
    bool withClock() const { return GetParam(); }

    // Starts the program once per entry of `words`, all held at a gate until every one has
    // started, then released together.
    std::vector<Outcome> together(const std::vector<QStringList>& words) const {
        const QString gate = file("gate");
        // A gate left by an earlier call would let the new processes through one by one as they
        // start.
        QFile::remove(gate);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& w : words) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setWorkingDirectory(dir.path());
            // The shell gets the gate as $0 and the program with its words as "$@", whose quotes
            // keep a word with spaces whole. Because of exec the program takes the shell's place,
            // so the exit code read later is its own. The loop looks every 10 ms, so the processes
            // leave the gate nearly together.
            p->start(QStringLiteral("/bin/sh"),
                     QStringList{QStringLiteral("-c"),
                                 QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.01; done; "
                                                "exec \"$@\""),
                                 gate, file("pellory")} +
                         w);
            processes.push_back(std::move(p));
        }
        // Must come before the gate is created; otherwise early processes could finish before late
        // ones exist.
        for (auto& p : processes) EXPECT_TRUE(p->waitForStarted(kStartTimeoutMs));
        QFile g(gate);
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.close();
        std::vector<Outcome> outcomes;
        // Collected in starting order, so outcomes[i] belongs to words[i]. The others keep running
        // while one is waited for.
        for (auto& p : processes) {
            Outcome o;
            if (p->waitForFinished(kStartTimeoutMs * 2) && p->exitStatus() == QProcess::NormalExit)
                o.exitCode = p->exitCode();
            // Read after a failure too, for the test's report. A process still running is killed
            // when its QProcess is destroyed on return.
            o.out = QString::fromUtf8(p->readAllStandardOutput());
            o.err = QString::fromUtf8(p->readAllStandardError());
            outcomes.push_back(o);
        }
        return outcomes;
    }

    // The messages of the table as it stands: through the running copy when there is one.
    QStringList messagesNow(const QRegularExpression& pattern) const {
        QStringList found;
        if (withClock()) {
            const std::vector<Outcome> list = together({{QStringLiteral("--list")}});
            EXPECT_EQ(list[0].exitCode, 0) << list[0].err.toStdString();
            for (const QString& line : list[0].out.split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch m = pattern.match(line);
                // A listed line also holds the number and the time, so only the matched message is
                // taken.
                if (m.hasMatch()) found << m.captured(0);
            }
            return found;
        }
        // Without a clock the file is the table and is read directly. The default alarm's message
        // matches neither test's pattern.
        Kuroba k;
        FixStartupPaths(k, dir.path());
        (void)LoadOwnSettingsFile(k);
        for (const AlarmRecord& a : k.Alarms)
            if (pattern.match(a.Message).hasMatch()) found << a.Message;
        return found;
    }

    void startClockIfAsked(ClockProcess& clock) {
        if (!withClock()) return;
        ASSERT_TRUE(clock.start());
        ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    }

    void stopClockIfAsked(ClockProcess& clock) {
        if (!withClock()) return;
        ASSERT_TRUE(clock.terminate());
        EXPECT_EQ(clock.exitCode(), 0);
    }
};

TEST_P(CommandRaceE2E, EveryAddIsInTheTableOrItsProcessFailed) {
    writeSettings({});
    ClockProcess clock(dir.path());
    ASSERT_NO_FATAL_FAILURE(startClockIfAsked(clock));
    QSet<QString> added;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<QStringList> words;
        // Each message is used once, such as a3-7 for process 7 of round 3, so a lost or doubled
        // add can be named. Ten hours ahead, none rings during the test.
        for (int i = 0; i < kProcesses; ++i)
            words.push_back({QStringLiteral("--add"), QStringLiteral("+600"),
                             QStringLiteral("a%1-%2").arg(round).arg(i)});
        const std::vector<Outcome> outcomes = together(words);
        for (int i = 0; i < kProcesses; ++i) {
            SCOPED_TRACE(words[i].last().toStdString());
            if (outcomes[i].exitCode == 0) {
                EXPECT_TRUE(outcomes[i].out.contains(words[i].last()));
                added << words[i].last();
            } else {
                // A refusal must say so; a crash or a hang is never one.
                EXPECT_EQ(outcomes[i].exitCode, 1);
                EXPECT_FALSE(outcomes[i].err.isEmpty());
                ++failed;
            }
        }
    }
    const QRegularExpression ours(QStringLiteral("a\\d+-\\d+"));
    const QStringList present = messagesNow(ours);
    // Equality fails both for a reported add that is missing and for a stored one whose process
    // did not report success.
    EXPECT_EQ(QSet<QString>(present.begin(), present.end()), added);
    // The set hides repeats: a3-7 stored twice gives a list of two but a set of one.
    EXPECT_EQ(present.size(), added.size()) << "an add went in twice";
    EXPECT_EQ(failed, 0) << "the lock wait is long enough for twenty short commands";
    ASSERT_NO_FATAL_FAILURE(stopClockIfAsked(clock));
    // With a clock, messagesNow asked its memory, so the file still has to be checked after the
    // shut-down. Without one the file was already read.
    if (withClock()) {
        Kuroba k;
        FixStartupPaths(k, dir.path());
        (void)LoadOwnSettingsFile(k);
        int inFile = 0;
        for (const AlarmRecord& a : k.Alarms) inFile += added.contains(a.Message);
        EXPECT_EQ(inFile, added.size());
    }
}

TEST_P(CommandRaceE2E, EveryReportedDeleteHappenedOnce) {
    std::vector<AlarmRecord> alarms;
    // Two days ahead and ten minutes apart, the alarms do not ring during the test and have a
    // definite order.
    const double base = CurrentDate() + 2;
    for (int i = 0; i < kProcesses * kRounds; ++i) {
        // Padded to three digits, 7 becomes d007 and the last is d599, so the pattern fits each of
        // them. The bytes need a name here because once() is given a pointer into them.
        const QByteArray message = QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        alarms.push_back(once(base + i * MakeTime(0, 10, 0), message.constData()));
    }
    writeSettings(alarms);
    ClockProcess clock(dir.path());
    ASSERT_NO_FATAL_FAILURE(startClockIfAsked(clock));
    const QRegularExpression ours(QStringLiteral("d\\d{3}"));
    QStringList reported;
    for (int round = 0; round < kRounds; ++round) {
        // All twenty ask for number 1 at the same moment, so each must get whichever alarm is
        // first when its turn comes.
        const std::vector<Outcome> outcomes = together(std::vector<QStringList>(
            kProcesses, {QStringLiteral("--delete"), QStringLiteral("1")}));
        for (const Outcome& o : outcomes) {
            if (o.exitCode != 0) {
                EXPECT_EQ(o.exitCode, 1);
                EXPECT_FALSE(o.err.isEmpty());
                continue;
            }
            // The number is the same for all, so only the printed message tells which alarm went.
            const QRegularExpressionMatch m = ours.match(o.out);
            ASSERT_TRUE(m.hasMatch()) << o.out.toStdString();
            reported << m.captured(0);
        }
    }
    const QSet<QString> distinct(reported.begin(), reported.end());
    EXPECT_EQ(distinct.size(), reported.size()) << "one alarm was reported deleted twice";
    const QStringList left = messagesNow(ours);
    // With the checks around it, this shows that the 600 alarms split cleanly into deleted and
    // left: none missing, none in both.
    EXPECT_EQ(left.size() + reported.size(), kProcesses * kRounds);
    for (const QString& m : left) EXPECT_FALSE(distinct.contains(m)) << m.toStdString();
    ASSERT_NO_FATAL_FAILURE(stopClockIfAsked(clock));
}

// Test names may hold only letters, digits and underscores, so the two values get words.
INSTANTIATE_TEST_SUITE_P(Copies, CommandRaceE2E, ::testing::Bool(), [](const auto& test) {
    return test.param ? std::string("WithARunningCopy") : std::string("WithoutACopy");
});

}  // namespace
