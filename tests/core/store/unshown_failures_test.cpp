#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/base/kuroba.h"
#include "core/store/program_paths.h"
#include "core/store/recovery_file.h"
#include "core/store/startup.h"
#include "support/captured_log.h"

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// A failure the user is not shown leaves a warning in the program's log naming the file, and
// the call still says it failed.
TEST(UnshownFailures, AreWarnedInTheProgramsLogWithTheirFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("a-file"));
    put(blocker, "x");

    Kuroba k;
    FixStartupPaths(k, dir.path());
    const QString recovery = RecoveryFilePath(k);

    const struct {
        const char* name;
        QString named;  // what the warning must name
        std::function<bool()> attempt;
    } cases[] = {
        {"a folder that cannot be made", blocker + QStringLiteral("/sub"),
         [&] { return ProgramPaths::Beside(blocker + QStringLiteral("/sub")).makeWriteDir(); }},
        {"a recovery file that is a folder", recovery,
         [&] {
             EXPECT_TRUE(QDir().mkpath(recovery));
             return RemoveRecoveryFile(k);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CapturedLog log;
        EXPECT_FALSE(c.attempt());
        ASSERT_EQ(log.warnings().size(), 1);
        EXPECT_TRUE(log.warnings().front().contains(c.named))
            << log.warnings().front().toStdString();
    }

    // What succeeds is not logged.
    const CapturedLog quiet;
    ASSERT_TRUE(QDir().rmdir(recovery));
    put(recovery, "state");
    EXPECT_TRUE(RemoveRecoveryFile(k));
    EXPECT_TRUE(ProgramPaths::Beside(dir.path()).makeWriteDir());
    EXPECT_TRUE(quiet.warnings().isEmpty());
}
