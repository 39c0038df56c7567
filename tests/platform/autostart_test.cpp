/*
 * Checks the autostart entry at two levels: the text built for an executable path, and the file
 * that enabling and disabling put into or take out of the config folder. The text tests pick
 * single key lines out of the returned string and compare them with literals, or hand the whole
 * text to desktop-file-validate where it is installed. The file tests share a fixture that points
 * XDG_CONFIG_HOME at a temporary folder. With ApplicationEntry set, enabling copies that file;
 * with it empty, the entry is built from ExecutablePath.
 */
#include "platform/autostart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>

#include "core/base/kuroba.h"
#include "core/store/program_paths.h"
#include "support/qstring_printer.h"
#include "support/scoped_env.h"
#include "support/unanswered_fifo.h"

namespace {

// Returns what follows the first line starting with the key and '='. The '=' belongs to the match,
// so Name does not pick up a line such as Name[ja]=. A missing key gives a null string, which
// compares equal to an empty value.
QString keyLine(const QString& entry, const QString& key) {
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return {};
}

QString execLine(const QString& entry) {
    return keyLine(entry, QStringLiteral("Exec"));
}

// A file that cannot be opened reads as empty, so callers compare with content that is not empty.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// desktop-file-validate's verdict on a file: empty when it passes.
QString validationProblem(const QString& path) {
    QProcess p;
    // readAll() takes standard output only, so the streams are merged to catch messages the
    // validator writes to standard error too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("desktop-file-validate"), {path});
    // Also false when the program could not be started.
    if (!p.waitForFinished(30000)) return QStringLiteral("desktop-file-validate did not finish");
    const QString out = QString::fromUtf8(p.readAll());
    // Remarks that come with exit code 0 and do not contain "error" still pass.
    return p.exitCode() == 0 && !out.contains(QLatin1String("error")) ? QString() : out;
}

// Exec is escaped twice: a backslash goes before a quote, backtick, dollar or backslash inside the
// quoted argument, then the string rules of desktop entries double every backslash. So a"b becomes
// a\"b and then a\\"b, and a single backslash ends up as four. A percent sign would start a field
// code and is doubled instead.
TEST(AutostartEntry, ExecQuotesThePathSoThatAnyFolderNameStartsThisExecutable) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/pellory/pellory", R"("/opt/pellory/pellory")"},
        {"/home/u/My Apps/pellory", R"("/home/u/My Apps/pellory")"},
        {"/home/u/a\"b/pellory", R"("/home/u/a\\"b/pellory")"},
        {"/home/u/$HOME/pellory", R"("/home/u/\\$HOME/pellory")"},
        {"/home/u/`id`/pellory", R"("/home/u/\\`id\\`/pellory")"},
        {"/home/u/back\\slash/pellory", R"("/home/u/back\\\\slash/pellory")"},
        {"/home/u/100%/pellory", R"("/home/u/100%%/pellory")"},
        {"/home/u/a;b&c|d/pellory", R"("/home/u/a;b&c|d/pellory")"},
        {"/home/u/時計/pellory", R"("/home/u/時計/pellory")"},
    };
    for (const auto& c : cases) {
        const QString entry = AutostartEntryFor(QString::fromUtf8(c.path));
        EXPECT_EQ(execLine(entry), QString::fromUtf8(c.exec)) << c.path;
    }
    // A line break would end the Exec line and start a key of its own.
    EXPECT_TRUE(AutostartEntryFor(QStringLiteral("/home/u/a\nExec=rm/pellory")).isEmpty());
    // A carriage return alone is refused as well, with an empty entry as the sign.
    EXPECT_TRUE(AutostartEntryFor(QStringLiteral("/home/u/a\rb/pellory")).isEmpty());
}

// TryExec is a plain string, not a command line: quotes, dollars, backticks and percent signs stay
// as they are, and only the backslash is doubled. Reusing the Exec form here would name a file
// that does not exist.
TEST(AutostartEntry, TryExecNamesTheExecutableSoASessionSkipsTheEntryOnceItIsGone) {
    const struct {
        const char* path;
        const char* tryExec;
    } cases[] = {
        {"/opt/pellory/pellory", "/opt/pellory/pellory"},
        {"/home/u/My Apps/pellory", "/home/u/My Apps/pellory"},
        {"/home/u/a\"b $x `y` 100%/pellory", "/home/u/a\"b $x `y` 100%/pellory"},
        {"/home/u/back\\slash/pellory", R"(/home/u/back\\slash/pellory)"},
        {"/home/u/時計/pellory", "/home/u/時計/pellory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString entry = AutostartEntryFor(QString::fromUtf8(c.path));
        EXPECT_EQ(keyLine(entry, QStringLiteral("TryExec")), QString::fromUtf8(c.tryExec));
    }
}

TEST(AutostartEntry, GeneratedEntryIsAValidDesktopEntry) {
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(kApplicationId + QStringLiteral(".desktop"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One path with a space, quotes, a dollar, a backslash and a percent sign, so that all the
    // escapes meet in one value.
    f.write(AutostartEntryFor(QStringLiteral("/home/u/My \"odd\" $dir\\100%/pellory")).toUtf8());
    // Closing flushes the buffer; the validator is another process and would otherwise find the
    // file short or empty.
    f.close();
    EXPECT_EQ(validationProblem(path), QString());
}

class AutostartFiles : public ::testing::Test {
protected:
    QTemporaryDir config;
    QTemporaryDir prefix;
    // Must stay below config: members are initialized in the order they are declared, and this one
    // reads config.path().
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path()};
    Kuroba k;

    // Spelled out here rather than taken from AutostartFile(), so that the two can be compared.
    QString expectedFile() const {
        return config.path() + QStringLiteral("/autostart/") + kApplicationId +
               QStringLiteral(".desktop");
    }
};

TEST_F(AutostartFiles, AFolderCopyWritesAnEntryNamingItsExecutableAndRemovesIt) {
    k.ExecutablePath = QStringLiteral("/home/u/pellory build/pellory");
    EXPECT_EQ(AutostartFile(), expectedFile());
    EXPECT_FALSE(AutostartEnabled());
    QString error;
    ASSERT_TRUE(EnableAutostart(k, &error)) << error.toStdString();
    EXPECT_TRUE(AutostartEnabled());
    EXPECT_EQ(execLine(QString::fromUtf8(bytesOf(expectedFile()))),
              QStringLiteral("\"/home/u/pellory build/pellory\""));
    ASSERT_TRUE(DisableAutostart(&error));
    EXPECT_FALSE(QFileInfo::exists(expectedFile()));
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_TRUE(DisableAutostart(&error));  // nothing to remove is no failure
}

TEST_F(AutostartFiles, AnInstalledCopyCopiesTheInstalledEntry) {
    // QFile::open does not create missing folders.
    QDir().mkpath(prefix.filePath(QStringLiteral("share/applications")));
    k.ApplicationEntry = prefix.filePath(QStringLiteral("share/applications/") + kApplicationId +
                                         QStringLiteral(".desktop"));
    k.ExecutablePath = prefix.filePath(QStringLiteral("bin/pellory"));
    const QByteArray installed = "[Desktop Entry]\nType=Application\nName=Pellory\nExec=pellory\n";
    QFile f(k.ApplicationEntry);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(installed);
    f.close();
    QString error;
    ASSERT_TRUE(EnableAutostart(k, &error)) << error.toStdString();
    // Byte for byte the installed text: Exec stays a bare pellory although ExecutablePath is set,
    // so a generated entry would fail here.
    EXPECT_EQ(bytesOf(expectedFile()), installed);

    // An installed entry that has gone is told, not replaced by a guess.
    QFile::remove(k.ApplicationEntry);
    // Takes away the copy made above; otherwise the last check would find that one and not show
    // that the failed call wrote nothing.
    ASSERT_TRUE(DisableAutostart(&error));
    EXPECT_FALSE(EnableAutostart(k, &error));
    EXPECT_TRUE(error.contains(k.ApplicationEntry)) << error.toStdString();
    EXPECT_FALSE(AutostartEnabled());
}

TEST_F(AutostartFiles, AConfigFolderThatCannotBeWrittenIsTold) {
    // The autostart folder's place is taken by a file.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    k.ExecutablePath = QStringLiteral("/opt/pellory/pellory");
    QString error;
    EXPECT_FALSE(EnableAutostart(k, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AutostartEnabled());
}

// Neither an installed entry that is no plain file nor an entry whose place is taken holds
// the dialog up: each is told with the file and the system's words for what went wrong.
TEST_F(AutostartFiles, AnEntryThatCannotBeReadOrWrittenIsToldWithItsFile) {
    QDir().mkpath(prefix.filePath(QStringLiteral("share/applications")));
    const QString installed = prefix.filePath(QStringLiteral("share/applications/") +
                                              kApplicationId + QStringLiteral(".desktop"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain blocking open
    // of this entry could hang.
    UnansweredFifo fifo(installed);
    ASSERT_TRUE(fifo.made());
    k.ApplicationEntry = installed;
    QString error;
    EXPECT_FALSE(EnableAutostart(k, &error));
    // The whole message is compared: the path, a colon and a space, then the system's text for
    // ESPIPE, the error of seeking on a pipe.
    EXPECT_EQ(error, installed + QStringLiteral(": ") + qt_error_string(ESPIPE));
    EXPECT_FALSE(fifo.hadToRelease());

    // A folder where the entry would go.
    k.ApplicationEntry.clear();
    k.ExecutablePath = QStringLiteral("/opt/pellory/pellory");
    // Creates the autostart folder as well, so the entry's own name is the only obstacle.
    ASSERT_TRUE(QDir().mkpath(expectedFile()));
    EXPECT_FALSE(EnableAutostart(k, &error));
    EXPECT_TRUE(error.startsWith(expectedFile() + QStringLiteral(": "))) << error.toStdString();
    // The 2 is the length of ": ", so some words must follow the path.
    EXPECT_GT(error.size(), expectedFile().size() + 2);
    EXPECT_TRUE(QFileInfo(expectedFile()).isDir());
}

}  // namespace
