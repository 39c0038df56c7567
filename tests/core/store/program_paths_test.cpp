/*
 * Checks where the program looks for its files and where it writes them, for an installed copy and
 * for one kept in a single folder. ProgramPaths decides between the two from the executable's
 * folder and what lies around it, and the other paths follow from that choice. Small folder trees
 * under a temporary root stand for the layouts. The last test runs the whole start-up on an
 * installed layout and checks that the clock's state has taken over these paths.
 */
#include "core/store/program_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/program_start.h"
#include "core/store/startup.h"
#include "support/faked_kuroba.h"
#include "support/qstring_printer.h"

namespace {

// Folder paths from ProgramPaths end with this separator, so a file name can be appended directly;
// the expected values below add it for the same reason.
const QString sep = QDir::separator();

// A folder tree of empty folders (names ending in "/") and files under a temporary root.
struct Tree {
    QTemporaryDir root;
    // The ending decides the kind of entry: "usr/share/pellory/" becomes a folder,
    // "usr/share/pellory" an empty file. The cases use this to tell a real share folder from a
    // file of the same name.
    explicit Tree(const QStringList& entries) {
        for (const QString& e : entries) {
            if (e.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(root.filePath(e));
            } else {
                // Opening a file for writing doesn't create its parent folders, so they are made
                // first.
                QDir().mkpath(QFileInfo(root.filePath(e)).absolutePath());
                QFile(root.filePath(e)).open(QIODevice::WriteOnly);
            }
        }
    }
    // cleanPath drops a trailing slash, so results never end in one, except for the root itself.
    QString at(const QString& relative) const { return QDir::cleanPath(root.filePath(relative)); }
};

// The tests that use this compare paths and don't create the folder.
const QString kData = QStringLiteral("/home/someone/.local/share/pellory");

// Both conditions must hold: the executable's folder is called "bin", and "share/pellory" is a
// folder beside it. Each case that isn't installed breaks at least one of them, and then writing,
// shipped files and the executable all share one folder.
TEST(ProgramPathsRule, OnlyABinFolderWithTheProgramsShareBesideItCountsAsInstalled) {
    const struct {
        const char* name;
        QStringList tree;
        const char* exeDir;
        bool installed;
    } cases[] = {
        {"install prefix",
         {QStringLiteral("usr/bin/pellory"), QStringLiteral("usr/share/pellory/")},
         "usr/bin",
         true},
        {"prefix given with a separator",
         {QStringLiteral("p/bin/"), QStringLiteral("p/share/pellory/")},
         "p/bin/",
         true},
        {"build folder",
         {QStringLiteral("src/build/pellory"), QStringLiteral("src/build/manual/")},
         "src/build",
         false},
        {"unpacked archive with a bin folder only",
         {QStringLiteral("pellory-0.1/bin/pellory")},
         "pellory-0.1/bin",
         false},
        {"another program's share",
         {QStringLiteral("usr/bin/"), QStringLiteral("usr/share/other/")},
         "usr/bin",
         false},
        {"share/pellory as a file",
         {QStringLiteral("usr/bin/"), QStringLiteral("usr/share/pellory")},
         "usr/bin",
         false},
        {"share beside a folder not called bin",
         {QStringLiteral("opt/tools/"), QStringLiteral("opt/share/pellory/")},
         "opt/tools",
         false},
        {"share inside the bin folder", {QStringLiteral("x/bin/share/pellory/")}, "x/bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList entries;
        for (const QString& e : c.tree) entries << e;
        Tree t(entries);
        QString exeDir = t.at(QString::fromLatin1(c.exeDir));
        // at() has removed the trailing separator, so it is put back for the case that is about
        // it.
        if (QByteArray(c.exeDir).endsWith('/')) exeDir += QLatin1Char('/');
        const ProgramPaths paths(exeDir, kData);
        EXPECT_EQ(paths.installed(), c.installed);
        const QString exePrefix = QDir::cleanPath(exeDir) + sep;
        EXPECT_EQ(paths.executableDir(), exePrefix);
        if (c.installed) {
            // The path is cleaned first because with a trailing slash absolutePath() would return
            // the bin folder itself. Cleaned, ".../usr/bin" gives ".../usr".
            const QString prefix = QFileInfo(QDir::cleanPath(exeDir)).absolutePath();
            EXPECT_EQ(paths.writeDir(), kData + sep);
            EXPECT_EQ(paths.shippedDir(), prefix + QStringLiteral("/share/pellory") + sep);
            EXPECT_EQ(paths.applicationEntry(), prefix + QStringLiteral("/share/applications/") +
                                                    kApplicationId + QStringLiteral(".desktop"));
        } else {
            EXPECT_EQ(paths.writeDir(), exePrefix);
            EXPECT_EQ(paths.shippedDir(), exePrefix);
            // Outside an installation there is no desktop entry to point to, and the empty string
            // says so.
            EXPECT_TRUE(paths.applicationEntry().isEmpty());
        }
    }
}

TEST(ProgramPathsRule, FilesFollowTheirFolders) {
    Tree t({QStringLiteral("usr/bin/"), QStringLiteral("usr/share/pellory/")});
    const ProgramPaths installed(t.at(QStringLiteral("usr/bin")), kData);
    const QString shipped = t.at(QStringLiteral("usr/share/pellory")) + sep;
    // The settings belong to the user's data folder, while the sound and the manual come from the
    // shipped folder. With the copy kept beside its files, the same names lead to the executable's
    // folder.
    EXPECT_EQ(installed.settingsFile(), kData + sep + QStringLiteral("zanbel.ini"));
    EXPECT_EQ(installed.defaultSound(), shipped + QStringLiteral("default.wav"));
    EXPECT_EQ(installed.helpFile(),
              shipped + QStringLiteral("manual") + sep + QStringLiteral("index.html"));
    EXPECT_EQ(installed.executable(),
              t.at(QStringLiteral("usr/bin")) + sep + QStringLiteral("pellory"));

    // A copy kept in one folder never moves out of it, whatever lies around it.
    const ProgramPaths beside = ProgramPaths::Beside(t.at(QStringLiteral("usr/bin")));
    // The tree around it is the one that counted as installed above, so it is Beside() that rules
    // this out, not the layout.
    EXPECT_FALSE(beside.installed());
    EXPECT_EQ(beside.settingsFile(),
              t.at(QStringLiteral("usr/bin")) + sep + QStringLiteral("zanbel.ini"));
    EXPECT_EQ(beside.defaultSound(),
              t.at(QStringLiteral("usr/bin")) + sep + QStringLiteral("default.wav"));

    // Without a data folder to write to there is nowhere else to go.
    EXPECT_FALSE(ProgramPaths(t.at(QStringLiteral("usr/bin")), QString()).installed());
}

TEST(ProgramPathsRule, MakeWriteDirCreatesTheDataFolder) {
    Tree t({QStringLiteral("usr/bin/"), QStringLiteral("usr/share/pellory/")});
    const QString data = t.at(QStringLiteral("home/.local/share/pellory"));
    const ProgramPaths paths(t.at(QStringLiteral("usr/bin")), data);
    // Working out the paths must not create anything; the folder appears with the call to
    // makeWriteDir(). None of its parents exist yet, so the whole chain has to be created.
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_TRUE(paths.makeWriteDir());
    EXPECT_TRUE(QFileInfo(data).isDir());
}

// An installed copy reads its settings (or the initial file) from the data folder, gives the
// default alarm the shipped sound and writes nothing into the prefix.
TEST(ProgramPathsStartUp, InstalledCopyStartsFromTheDataFolder) {
    Tree t({QStringLiteral("usr/bin/"), QStringLiteral("usr/share/pellory/default.wav"),
            QStringLiteral("data/")});
    const ProgramPaths paths(t.at(QStringLiteral("usr/bin")), t.at(QStringLiteral("data")));
    // The later checks mean nothing unless the layout is taken as installed, so the test stops
    // here otherwise.
    ASSERT_TRUE(paths.installed());
    FakedKuroba faked;
    Kuroba& k = faked.k;
    FakeHost& host = faked.host;
    // A fixed time keeps the start-up independent of the day the test runs.
    host.now = MakeDate(2031, 3, 4);
    StartUp(k, paths, {1350, 2235, 60, 195}, [](Kuroba& kk) { kk.StartupCatchUp = false; });
    EXPECT_EQ(k.ProgramDir, paths.writeDir());
    EXPECT_EQ(k.ShippedDir, paths.shippedDir());
    EXPECT_EQ(k.HelpFile, paths.helpFile());
    EXPECT_EQ(k.ApplicationEntry, paths.applicationEntry());
    // Neither file exists yet: the initial file is looked for in the data folder too.
    EXPECT_EQ(k.SettingsPath, paths.writeDir() + QStringLiteral("national.kra"));
    // With no file to load, the one record is the default alarm added at start-up. The check is
    // fatal because the next line reads that record.
    ASSERT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0].SoundFile, paths.defaultSound());
}

}  // namespace
