#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <memory>

#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "core/media/file_kind.h"
#include "core/media/media_control.h"
#include "platform/qt_media_backend.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/unanswered_fifo.h"

namespace {

// An alarm whose sound names a FIFO, a device or a socket gets the speaker fallback of a file
// that cannot be played; nothing is opened that could block or be handed to another program.
TEST(SpecialSoundFiles, AFifoOrDeviceAsSoundBeepsAtOnceAndIsNeverOpened) {
    QTemporaryDir dir;
    UnansweredFifo fifo(dir.path() + QStringLiteral("/alarm.wav"));
    ASSERT_TRUE(fifo.made());
    for (const QString& sound : {fifo.path(), QStringLiteral("/dev/zero")}) {
        Kuroba k;
        FakeHost host;
        CountingBeeper beeper;
        RecordingShellOpener shell;
        MediaControl mci(std::make_unique<QtMediaBackend>());
        k.host.use(host);
        k.beeper.use(beeper);
        k.shell.use(shell);
        k.mci.use(mci);
        k.settings.BeepOnce = 1;

        EXPECT_EQ(ClassifyFile(sound), FileKind::Unreadable) << sound.toStdString();
        QString file = sound;
        PlayAlarmSound(k, file);
        EXPECT_EQ(beeper.beeps, 1) << sound.toStdString();
        EXPECT_TRUE(shell.opened.isEmpty()) << sound.toStdString();
        EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
    }
    EXPECT_FALSE(fifo.hadToRelease()) << "the sound probe blocked on the FIFO";
}

}  // namespace
