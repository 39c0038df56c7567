/*
 * Checks how the sound module is found and loaded, from the list of candidate paths down to a tone
 * that is really heard. The loading tests use a temporary folder where the module is absent or a
 * fake, or the build folder where it is real. The last test hands the loaded backend to a
 * MediaControl and listens on the sink's monitor, so it is skipped where the sound server cannot
 * be used.
 */
#include "platform/multimedia_module.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/media/media_control.h"
#include "core/media/wave_file.h"
#include "support/audio_probe.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"

namespace {

// The folder of the built program, where the build also puts the module.
QString BuildDir() {
    return QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath();
}

TEST(MultimediaModule, LooksNextToTheExecutableFirstThenInTheInstalledModuleFolder) {
    // Only the text of the paths is compared here. The installed path must come out without `..`,
    // that is, already resolved.
    const QStringList paths = MultimediaModulePaths(QStringLiteral("/opt/pellory/bin"));
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(paths[0], QStringLiteral("/opt/pellory/bin/" PELLORY_MULTIMEDIA_MODULE));
    EXPECT_TRUE(paths[1].endsWith(QStringLiteral("/pellory/" PELLORY_MULTIMEDIA_MODULE)));
    EXPECT_NE(paths[1], paths[0]);
    EXPECT_FALSE(paths[1].contains(QLatin1String("..")));
}

TEST(MultimediaModule, FolderWithoutTheModuleGivesNoBackend) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_EQ(LoadMultimediaBackend(empty.path()), nullptr);
}

TEST(MultimediaModule, FileThatIsNoModuleGivesNoBackend) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile fake(QDir(dir.path()).filePath(QStringLiteral(PELLORY_MULTIMEDIA_MODULE)));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a shared object");
    // Closed before loading, so that the buffered bytes are in the file when the loader opens it.
    fake.close();
    EXPECT_EQ(LoadMultimediaBackend(dir.path()), nullptr);
}

TEST(MultimediaModule, BuiltModuleHasItsFactoriesAndNoOtherName) {
    EXPECT_NE(ResolveMultimediaFunction(BuildDir(), kMediaBackendFactory), nullptr);
    EXPECT_NE(ResolveMultimediaFunction(BuildDir(), kBeeperFactory), nullptr);
    EXPECT_NE(LoadMultimediaBeeper(BuildDir()), nullptr);
    EXPECT_EQ(ResolveMultimediaFunction(BuildDir(), "pellory_no_such_function"), nullptr);
}

// The module the build puts next to the program plays through the sound server.
TEST(MultimediaModule, BuiltModulePlaysAWaveFileThatIsHeard) {
    const QString reason = SoundServerSkipReason();
    if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    std::unique_ptr<MediaBackend> backend = LoadMultimediaBackend(BuildDir());
    ASSERT_NE(backend, nullptr) << "no module next to " << BuildDir().toStdString();
    backend->warmUp();  // harmless before any medium, and again
    backend->warmUp();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bell.wav"));
    constexpr int kRate = SinkMonitor::kRate;
    ASSERT_TRUE(
        WriteWaveFile(path, PcmFormat{kRate, 1, 16, false}, SinePcm16(660, 700, kRate, 0.25)));

    // Listening starts before Play, so the beginning of the tone is not missed.
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.live());
    MediaControl mci(std::move(backend));
    mci.FileName = path;
    mci.Command(QStringLiteral("Open"));
    ASSERT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    mci.Command(QStringLiteral("Play"));
    ASSERT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    // The control goes back to kModeNotOpen by itself when the medium ends; no Close is sent.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return mci.Mode() == MediaControl::kModeNotOpen; }, kEventTimeoutMs));
    // Sound still on its way through the server when the medium ends is picked up by listening a
    // little longer.
    monitor.listen(200);
    EXPECT_GT(ToneLevel(monitor.take(), kRate, 660), 250);
}

}  // namespace
