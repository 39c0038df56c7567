// A sound that cannot play for want of a part the package only recommends: the clock beeps as
// for any failed sound, and on a later quiet tick tells the user once a run which part is
// missing and which package brings it; never while a message window is open.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/engine/sound.h"
#include "support/scoped_env.h"
#include "support/ticking_clock.h"

namespace {

class MissingSoundPartsNotice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(plugins.isValid());
    }
    QString makeFile(const QString& name) {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        return path;
    }
    void addPlugin(const char* name) {
        QFile f(plugins.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Rings the alarm due at `hour`:`minute` with `sound`, which fails to play at once or,
    // `late`, while the message window is open; then runs a tick that rings nothing.
    void ringAndFail(TickingClock& c, int hour, int minute, const QString& sound, bool late) {
        c.mci.backend->openFaults.clear();
        if (!late) c.mci.backend->openFaults[sound] = MediaFault::InvalidFile;
        c.host.onMessage = [&c, late, told = c.prompter.shown](const MessageWindowContent&) {
            EXPECT_EQ(c.prompter.shown, told) << "said while the message window was open";
            // A late failure is given a second play; the medium breaks down in that one too.
            for (int i = 0; late && i < 2; ++i) {
                c.mci.backend->state.failed = true;
                c.mci.control.PollStatus();
            }
            EXPECT_EQ(c.prompter.shown, told) << "said while the message window was open";
        };
        c.host.now = c.at(hour, minute);
        const qsizetype before = c.prompter.shown.size();
        c.tick();
        EXPECT_EQ(c.prompter.shown.size(), before) << "said in the tick that rang";
        c.host.onMessage = nullptr;
        c.host.now += MakeTime(0, 0, 2);
        c.tick();
    }

    QTemporaryDir files;
    QTemporaryDir plugins;
    ScopedEnv pluginPath{"GST_PLUGIN_SYSTEM_PATH_1_0", plugins.path()};
};

TEST_F(MissingSoundPartsNotice, NamesThePackageOnceARunAfterTheWindowAndBeepsAsEver) {
    const struct {
        const char* name;
        const char* first;
        const char* second;  // the same kind of sound
        bool late;           // the decoder gives up after playback began
        const char* package;
    } cases[] = {
        {"MIDI", "鐘.mid", "朝.midi", false, "gstreamer1.0-plugins-bad"},
        {"MP3", "鐘.mp3", "朝.mp3", true, "gstreamer1.0-plugins-good"},
        {"MP3 at once", "鐘.mp3", "朝.mp3", false, "gstreamer1.0-plugins-good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TickingClock clock;
        const QString first = makeFile(QString::fromUtf8(c.first));
        const QString second = makeFile(QString::fromUtf8(c.second));
        clock.add({.ringTime = clock.at(9, 0), .message = QStringLiteral("一"), .sound = first});
        clock.add({.ringTime = clock.at(9, 30), .message = QStringLiteral("二"), .sound = second});

        ringAndFail(clock, 9, 0, first, c.late);
        EXPECT_EQ(clock.beeper.beeps, kFallbackBeeps);
        ASSERT_EQ(clock.prompter.shown.size(), 1);
        const QString& text = clock.prompter.shown[0];
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.package))) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("「") + QString::fromUtf8(c.first) +
                                    QStringLiteral("」を鳴らせません")))
            << text.toStdString();
        clock.tick();
        EXPECT_EQ(clock.prompter.shown.size(), 1) << "told again on the next quiet tick";

        // A second sound of the same kind fails the same way: beeps, and nothing new said.
        clock.mci.backend->state.failed = false;
        ringAndFail(clock, 9, 30, second, c.late);
        EXPECT_EQ(clock.beeper.beeps, 2 * kFallbackBeeps);
        EXPECT_EQ(clock.prompter.shown.size(), 1);
        EXPECT_EQ(clock.messages(), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
    }
}

TEST_F(MissingSoundPartsNotice, APartNotToldYetIsToldEvenAfterAnother) {
    TickingClock clock;
    const QString midi = makeFile(QStringLiteral("鐘.mid"));
    const QString mp3 = makeFile(QStringLiteral("朝.mp3"));
    clock.add({.ringTime = clock.at(9, 0), .message = QStringLiteral("一"), .sound = midi});
    clock.add({.ringTime = clock.at(9, 30), .message = QStringLiteral("二"), .sound = mp3});
    ringAndFail(clock, 9, 0, midi, false);
    ringAndFail(clock, 9, 30, mp3, false);
    ASSERT_EQ(clock.prompter.shown.size(), 2);
    EXPECT_TRUE(clock.prompter.shown[0].contains(QStringLiteral("gstreamer1.0-plugins-bad")));
    EXPECT_FALSE(clock.prompter.shown[0].contains(QStringLiteral("gstreamer1.0-plugins-good")));
    EXPECT_TRUE(clock.prompter.shown[1].contains(QStringLiteral("gstreamer1.0-plugins-good")));
    EXPECT_FALSE(clock.prompter.shown[1].contains(QStringLiteral("gstreamer1.0-plugins-bad")));
    EXPECT_EQ(clock.beeper.beeps, 2 * kFallbackBeeps);
}

TEST_F(MissingSoundPartsNotice, NothingIsSaidWhenThePartIsThereOrNoneIsNeeded) {
    addPlugin("libgstmpg123.so");
    const struct {
        const char* name;
        const char* file;
        bool create;
        bool late;
    } cases[] = {
        {"MP3 with its plug-in", "鐘.mp3", true, true},
        {"MP3 with its plug-in, at once", "鐘.mp3", true, false},
        {"wave", "鐘.wav", true, false},
        {"a MIDI file that is not there", "無い.mid", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TickingClock clock;
        const QString sound = c.create ? makeFile(QString::fromUtf8(c.file))
                                       : files.filePath(QString::fromUtf8(c.file));
        clock.add({.ringTime = clock.at(9, 0), .message = QStringLiteral("一"), .sound = sound});
        ringAndFail(clock, 9, 0, sound, c.late);
        EXPECT_EQ(clock.beeper.beeps, kFallbackBeeps);
        EXPECT_TRUE(clock.prompter.shown.isEmpty())
            << clock.prompter.shown.join(u'|').toStdString();
    }
}

TEST_F(MissingSoundPartsNotice, AStartUpCatchUpDoesNotWaitForTheBox) {
    TickingClock clock;
    const QString midi = makeFile(QStringLiteral("鐘.mid"));
    clock.add({.ringTime = clock.at(9, 0), .message = QStringLiteral("一"), .sound = midi});
    clock.mci.backend->openFaults[midi] = MediaFault::InvalidFile;
    clock.host.now = clock.at(9, 1);
    clock.catchUp();
    EXPECT_EQ(clock.messages(), QStringList{QStringLiteral("一")});
    EXPECT_EQ(clock.beeper.beeps, kFallbackBeeps);
    EXPECT_TRUE(clock.prompter.shown.isEmpty());
    clock.tick();  // the first tick of the running clock
    ASSERT_EQ(clock.prompter.shown.size(), 1);
    EXPECT_TRUE(clock.prompter.shown[0].contains(QStringLiteral("gstreamer1.0-plugins-bad")));
}

}  // namespace
