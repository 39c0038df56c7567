#include <gtest/gtest.h>

#include <QDirIterator>
#include <QUrl>

#include "clock_e2e_fixture.h"

namespace {

// Copies the manual the build laid beside the executable into the program folder.
bool CopyManual(const QString& programDir) {
    const QString from =
        QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).dir().filePath(QStringLiteral("manual"));
    const QDir to(QDir(programDir).filePath(QStringLiteral("manual")));
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    bool copied = false;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to.filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) return false;
        copied = true;
    }
    return copied;
}

// The desktop's opener, played by a script on the path: it records its arguments and exits
// with the status in PELLORY_OPENER_STATUS.
QString WriteOpener(const QString& folder) {
    const QString script = QDir(folder).filePath(QStringLiteral("xdg-open"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(
        "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$PELLORY_OPENER_RECORD\"\n"
        "exit \"$PELLORY_OPENER_STATUS\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return script;
}

QStringList Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// F1 on the clock hands the clock's own page to the desktop's opener as a file URL; when the
// opener exits non-zero the clock says so in a message box.
TEST_F(ClockE2E, F1OnTheClockOpensItsPageAndAFailingOpenerIsTold) {
    ASSERT_TRUE(CopyManual(dir.path()));
    QTemporaryDir bin;
    ASSERT_FALSE(WriteOpener(bin.path()).isEmpty());
    const QString record = bin.filePath(QStringLiteral("opened.txt"));
    const QString page = QDir(dir.path()).filePath(QStringLiteral("manual/clock.html"));
    const struct {
        const char* status;
        bool told;
    } runs[] = {{"0", false}, {"3", true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.status);
        QFile::remove(record);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("PELLORY_OPENER_RECORD"), record);
        env.insert(QStringLiteral("PELLORY_OPENER_STATUS"), QString::fromLatin1(run.status));
        ClockProcess clock(dir.path());
        clock.runInstead(QDir(dir.path()).filePath(QStringLiteral("pellory")), env);
        ASSERT_TRUE(clock.start());
        const auto window = clock.waitForWindow(IsClockWindow, kStartTimeoutMs);
        ASSERT_TRUE(window) << "no clock window";
        // A key before the window has the focus is lost on a busy machine: pressed again.
        EXPECT_TRUE(WaitFor(
            [&] {
                if (!Lines(record).isEmpty()) return true;
                clock.key(*window, "F1");
                return WaitFor([&] { return !Lines(record).isEmpty(); }, 3000);
            },
            kEventTimeoutMs));
        EXPECT_EQ(Lines(record).value(0), QUrl::fromLocalFile(page).toString());
        const auto box = [](const XWindow& w) {
            return w.name == QStringLiteral("ペロリー") && !IsClockWindow(w);
        };
        if (run.told) {
            const auto shown = clock.waitForWindow(box, kEventTimeoutMs);
            ASSERT_TRUE(shown) << "the failing opener was not told";
            EXPECT_TRUE(clock.closeWithKey(*shown, "Return", kEventTimeoutMs));
        } else {
            for (const XWindow& w : clock.windows()) EXPECT_FALSE(box(w));
        }
        EXPECT_TRUE(clock.terminate());
    }
}

}  // namespace
