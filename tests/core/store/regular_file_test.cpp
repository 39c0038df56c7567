/*
 * Checks that regular files, reached directly or through a link, can be opened and read, while
 * FIFOs, sockets, devices, directories and missing paths are refused without waiting. The
 * RegularFile tests call the open, the check and the whole-file reader on paths in a temporary
 * directory. The SpecialSettingsFiles tests then put a FIFO where the clock expects an addition,
 * shared or settings file. Each test makes its FIFO through UnansweredFifo and ends by expecting
 * hadToRelease() to be false.
 */
#include "core/base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/base/file_error_text.h"
#include "core/base/file_failure.h"
#include "core/store/shared_alarms.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "support/unanswered_fifo.h"

namespace {

// Binds a Unix socket at `path`; returns its descriptor (-1 on failure).
int bindSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name must be shorter than sun_path, leaving a byte for the NUL that the zeroed struct
    // supplies. On Linux, with 108 bytes, a name of 107 passes and one of 108 is refused.
    if (static_cast<size_t>(name.size()) >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // bind() has already made the entry in the file system, so no listen() is needed. The
    // descriptor is now the caller's to close.
    return fd;
}

// googletest builds a new fixture for each test, so each has an empty directory of its own,
// removed with the QTemporaryDir.
class RegularFile : public ::testing::Test {
protected:
    QString path(const char* name) const {
        return dir.path() + QLatin1Char('/') + QString::fromUtf8(name);
    }
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        // EXPECT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(RegularFile, OnlyRegularFilesAndLinksToThemAreOpened) {
    const QString plain = write("plain.wav", "RIFF....");
    const QString link = path("link.wav");
    ASSERT_TRUE(QFile::link(plain, link));
    UnansweredFifo fifo(path("pipe.wav"));
    ASSERT_TRUE(fifo.made());
    const QString fifoLink = path("pipe-link.wav");
    ASSERT_TRUE(QFile::link(fifo.path(), fifoLink));
    const int socket = bindSocket(path("sock.wav"));
    ASSERT_GE(socket, 0);

    // The devices matter because they open at once: a check that just avoids blocking would let
    // them through, and reading /dev/zero would have no end.
    const struct {
        QString path;
        bool opens;
    } cases[] = {
        {plain, true},
        {link, true},
        {fifo.path(), false},
        {fifoLink, false},
        {path("sock.wav"), false},
        {QStringLiteral("/dev/zero"), false},
        {QStringLiteral("/dev/null"), false},
        {dir.path(), false},
        {path("missing.wav"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        QFile file;
        EXPECT_EQ(OpenRegularFile(file, c.path), c.opens) << c.path.toStdString();
        // A refused file must also be left closed, so a caller can't go on to read from it.
        EXPECT_EQ(file.isOpen(), c.opens) << c.path.toStdString();
        EXPECT_EQ(IsRegularFile(c.path), c.opens) << c.path.toStdString();
        if (c.opens) {
            EXPECT_EQ(file.readAll(), QByteArray("RIFF...."));
        }
    }
    ::close(socket);
    EXPECT_FALSE(fifo.hadToRelease());
}

// The whole-file reader takes the same files as the open, and names why it took none.
TEST_F(RegularFile, TheWholeFileReaderSaysWhyItReadNothing) {
    const QString plain = write("plain.wav", "RIFF....");
    // An empty file is a successful read: an optional that holds an empty array, as opposed to
    // nullopt for a file not read.
    const QString empty = write("empty.wav", QByteArray());
    UnansweredFifo fifo(path("pipe.wav"));
    ASSERT_TRUE(fifo.made());
    const struct {
        QString path;
        std::optional<QByteArray> bytes;
        // Compared just for the rows without bytes; the 0 in the first two rows is a filler.
        int errorNumber;
    } cases[] = {
        {plain, QByteArray("RIFF...."), 0},  {empty, QByteArray(), 0},
        {fifo.path(), std::nullopt, ESPIPE}, {QStringLiteral("/dev/zero"), std::nullopt, ENODEV},
        {dir.path(), std::nullopt, EISDIR},  {path("missing.wav"), std::nullopt, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        FileFailure failure;
        const std::optional<QByteArray> bytes = ReadRegularFile(c.path, &failure);
        EXPECT_EQ(bytes, c.bytes);
        if (!c.bytes) {
            EXPECT_EQ(failure.path, c.path);
            EXPECT_EQ(failure.errorNumber, c.errorNumber);
            EXPECT_EQ(failure.action, FileFailure::Action::Read);
            // The text shown to the user must follow from the same error number.
            EXPECT_EQ(failure.reasonText(), FileReadReasonText(c.errorNumber));
        }
    }
    EXPECT_FALSE(fifo.hadToRelease());
}

// A shared or addition file that names a FIFO (someone else writes the shared file) is read as
// nothing at all and the clock goes on.
TEST(SpecialSettingsFiles, AFifoAsSharedOrAdditionFileAddsNothingAndNeverBlocks) {
    SettingsEnv env;
    FixtureFile own;
    own.records = {FixtureAlarm(10, QStringLiteral("自分の")), FixtureDefaultAlarm()};
    own.groups = {QStringLiteral("一般のｱﾗｰﾑ")};
    env.put(QStringLiteral("zanbel.ini"), own.bytes());
    env.loadSettings();
    ASSERT_EQ(env.k.AlarmCount(), 2);

    UnansweredFifo fifo(env.path(QStringLiteral("shared.ini")));
    ASSERT_TRUE(fifo.made());
    AddAlarmsFromFile(env.k, fifo.path());
    EXPECT_EQ(env.k.AlarmCount(), 2);
    // Set after the addition was tried, so the first call meets the FIFO as an addition file and
    // the next two meet it as the shared file.
    env.k.settings.SharedAlarmFile = fifo.path();
    ReloadSharedAlarms(env.k);
    CheckSharedAlarms(env.k);
    // First and last entries are still the clock's own, so reloading the shared alarms took
    // nothing away either.
    EXPECT_EQ(env.k.Alarms[0].Message, QStringLiteral("自分の"));
    EXPECT_EQ(env.k.Alarms[env.k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep"));
    EXPECT_FALSE(fifo.hadToRelease());
}

// The clock's own settings file replaced by a FIFO starts with an empty table, unblocked.
TEST(SpecialSettingsFiles, AFifoAsTheSettingsFileIsNotWaitedFor) {
    SettingsEnv env;
    UnansweredFifo fifo(env.path(QStringLiteral("zanbel.ini")));
    ASSERT_TRUE(fifo.made());
    env.loadSettings();
    EXPECT_EQ(env.k.AlarmCount(), 0);
    // Group 0 is there even when nothing could be read.
    EXPECT_EQ(env.k.GroupCount(), 1);
    EXPECT_FALSE(fifo.hadToRelease());
}

}  // namespace
