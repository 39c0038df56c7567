#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QMap>

#include "clock_e2e_fixture.h"
#include "core/store/program_paths.h"
#include "platform/autostart.h"
#include "support/audio_probe.h"
#include "support/qstring_printer.h"
#include "support/scoped_env.h"
#include "support/sound_server.h"

namespace {

// Runs a tool and gives its exit code, with its output in `output`.
int RunTo(const QString& program, const QStringList& args, QString* output = nullptr,
          int timeoutMs = 120000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output) *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Every file under `root` with its size and modification time: what a run may not change.
QMap<QString, QString> Snapshot(const QString& root) {
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        files.insert(f.absoluteFilePath(),
                     QString::number(f.size()) + QLatin1Char(' ') +
                         QString::number(f.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// An installed copy under a temporary prefix, started by users with homes of their own.
class InstalledCopy : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString prefix;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        prefix = tmp.filePath(QStringLiteral("prefix"));
        QString out;
        ASSERT_EQ(RunTo(QStringLiteral(PELLORY_CMAKE_COMMAND),
                        {QStringLiteral("--install"), QStringLiteral(PELLORY_BUILD_DIR),
                         QStringLiteral("--prefix"), prefix},
                        &out),
                  0)
            << out.toStdString();
    }
    QString installed(const QString& relative) const {
        return prefix + QLatin1Char('/') + relative;
    }
    QString home(const char* user) const { return tmp.filePath(QString::fromLatin1(user)); }
    QString dataDir(const char* user) const {
        return home(user) + QStringLiteral("/.local/share/pellory");
    }

    // The user's session: their own home, nothing of this test's desktop folders.
    QProcessEnvironment sessionOf(const char* user) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        // The test sound server still lets this user in.
        const QString cookie = QDir::homePath() + QStringLiteral("/.config/pulse/cookie");
        if (!env.contains(QStringLiteral("PULSE_COOKIE")) && QFileInfo::exists(cookie))
            env.insert(QStringLiteral("PULSE_COOKIE"), cookie);
        env.insert(QStringLiteral("HOME"), home(user));
        QDir().mkpath(home(user));
        return env;
    }
};

TEST_F(InstalledCopy, TreeHoldsTheProgramItsFilesAndValidDesktopMetadata) {
    const QString id = kApplicationId;
    for (const QString& f :
         {QStringLiteral("bin/pellory"), QStringLiteral("share/pellory/default.wav"),
          QStringLiteral("share/pellory/manual/index.html"),
          QStringLiteral("share/applications/") + id + QStringLiteral(".desktop"),
          QStringLiteral("share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
          QStringLiteral("share/icons/hicolor/scalable/apps/") + id + QStringLiteral(".svg"),
          QStringLiteral("share/man/man1/pellory.1.gz"),
          QStringLiteral("share/man/ja/man1/pellory.1.gz"),
          QStringLiteral("share/doc/pellory/copyright"),
          QStringLiteral("share/doc/pellory/changelog.Debian.gz"),
          // The documentation folder leads to the manual the help buttons open.
          QStringLiteral("share/doc/pellory/manual/index.html")})
        EXPECT_TRUE(QFileInfo(installed(f)).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("share/doc/pellory/manual"))).isSymLink());
    // Each manual page renders without a warning from groff.
    for (const char* page : {"share/man/man1/pellory.1.gz", "share/man/ja/man1/pellory.1.gz"}) {
        QProcess man;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        man.setProcessEnvironment(env);
        man.start(QStringLiteral("man"),
                  {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                   QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"),
                   installed(QString::fromLatin1(page))});
        ASSERT_TRUE(man.waitForFinished(60000)) << page;
        EXPECT_EQ(man.exitCode(), 0) << page;
        QStringList warnings = QString::fromUtf8(man.readAllStandardError())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // groff cannot break Japanese text between words it does not see; lintian lets these
        // two warnings pass for Japanese pages, and so does this check.
        if (QString::fromLatin1(page).contains(QLatin1String("/ja/")))
            warnings.removeIf([](const QString& w) {
                return w.contains(QLatin1String("can't break line")) ||
                       w.contains(QLatin1String("cannot adjust line"));
            });
        EXPECT_TRUE(warnings.isEmpty())
            << page << ": " << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(man.readAllStandardOutput().size(), 1000) << page;
    }
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("bin/pellory"))).isExecutable());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString png = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) +
                                      id + QStringLiteral(".png"));
        const QImage icon(png);
        EXPECT_EQ(icon.size(), QSize(size, size)) << png.toStdString();
    }
    const QString entry =
        installed(QStringLiteral("share/applications/") + id + QStringLiteral(".desktop"));
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entryFile.readAll());
    for (const char* line :
         {"Name[ja]=ペロリー", "Categories=Utility;Clock;", "TryExec=pellory", "Exec=pellory"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line) + QLatin1Char('\n'))) << line;
    EXPECT_TRUE(text.contains(QStringLiteral("Icon=") + id + QLatin1Char('\n')));

    QString out;
    EXPECT_EQ(RunTo(QStringLiteral("desktop-file-validate"), {entry}, &out), 0)
        << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("error"))) << out.toStdString();
    const QString metainfo =
        installed(QStringLiteral("share/metainfo/") + id + QStringLiteral(".metainfo.xml"));
    EXPECT_EQ(RunTo(QStringLiteral("appstreamcli"),
                    {QStringLiteral("validate"), QStringLiteral("--pedantic"),
                     QStringLiteral("--no-net"), metainfo},
                    &out),
              0)
        << out.toStdString();
    {
        // No web address until the project has a home of its own, and a free licence.
        QFile meta(metainfo);
        ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(meta.readAll());
        EXPECT_FALSE(xml.contains(QLatin1String("http"))) << xml.toStdString();
        EXPECT_TRUE(
            xml.contains(QLatin1String("<project_license>GPL-3.0-or-later</project_license>")));
    }

    // The installed copy's autostart entry is the installed entry, and valid as well.
    const QString config = tmp.filePath(QStringLiteral("config"));
    ScopedEnv xdg("XDG_CONFIG_HOME", config);
    Kuroba k;
    FixStartupPaths(k, ProgramPaths(installed(QStringLiteral("bin")), dataDir("someone")));
    EXPECT_EQ(k.ApplicationEntry, QFileInfo(entry).absoluteFilePath());
    QString error;
    ASSERT_TRUE(EnableAutostart(k, &error)) << error.toStdString();
    const QString autostart =
        config + QStringLiteral("/autostart/") + id + QStringLiteral(".desktop");
    EXPECT_EQ(RunTo(QStringLiteral("desktop-file-validate"), {autostart}, &out), 0)
        << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("error"))) << out.toStdString();
    QFile copied(autostart);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copied.readAll()), text);

    // A copy run from its build folder writes an entry of its own, valid too.
    ASSERT_TRUE(DisableAutostart(&error));
    Kuroba folderCopy;
    FixStartupPaths(folderCopy, QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath());
    ASSERT_TRUE(EnableAutostart(folderCopy, &error)) << error.toStdString();
    EXPECT_EQ(RunTo(QStringLiteral("desktop-file-validate"), {autostart}, &out), 0)
        << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("error"))) << out.toStdString();
}

// What a desktop session makes of an autostart entry: GLib's loader, which the sessions use,
// refuses an entry whose TryExec names no program on the session's PATH.
int SessionLaunch(const QString& entry, const QString& path, QString* output) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), path);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Started for real, the clock finds no display and ends at once.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/gio"), {QStringLiteral("launch"), entry});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST_F(InstalledCopy, AutostartLeftByARemovedPackageIsSkippedBySessions) {
    if (!QFileInfo(QStringLiteral("/usr/bin/gio")).isExecutable())
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    const QString config = tmp.filePath(QStringLiteral("config"));
    ScopedEnv xdg("XDG_CONFIG_HOME", config);
    Kuroba k;
    FixStartupPaths(k, ProgramPaths(installed(QStringLiteral("bin")), dataDir("someone")));
    QString error;
    ASSERT_TRUE(EnableAutostart(k, &error)) << error.toStdString();
    const QString autostart = AutostartFile();
    // Only the installed program's folder on the PATH: a copy elsewhere on this machine must
    // not stand in for it.
    const QString path = installed(QStringLiteral("bin"));
    QString out;
    EXPECT_EQ(SessionLaunch(autostart, path, &out), 0) << out.toStdString();

    // Removing the package takes every file it installed and leaves the user's own.
    ASSERT_TRUE(QDir(prefix).removeRecursively());
    ASSERT_TRUE(QFileInfo::exists(autostart));
    EXPECT_NE(SessionLaunch(autostart, path, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Unable to load"))) << out.toStdString();
}

TEST_F(InstalledCopy, EachUserGetsFilesInTheirOwnDataFolderAndThePrefixStaysUntouched) {
    const QString problem = DisplayProblem();
    if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
    const QMap<QString, QString> before = Snapshot(prefix);
    const QString program = installed(QStringLiteral("bin/pellory"));

    TestMicrophone microphone;
    if (!microphone.skipReason().isEmpty()) GTEST_SKIP() << microphone.skipReason().toStdString();
    const auto voiceTone =
        PlayInto(microphone.speakerSink(), SinePcm16(660, 30000, 22050, 0.25), 22050);

    ClockProcess first(tmp.path());
    first.runInstead(program, sessionOf("first"));
    ASSERT_TRUE(first.start());
    const auto clock = first.waitForWindow(IsClockWindow, kStartTimeoutMs);
    ASSERT_TRUE(clock) << "no clock window";
    EXPECT_TRUE(QFileInfo::exists(dataDir("first") + QStringLiteral("/zanbel.lock")));

    // A voice message: the registration window's record button, then OK to start and to end.
    RunTool(
        TestDisplay(), QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), clock->id, QStringLiteral("47"),
         QStringLiteral("58"), QStringLiteral("click"), QStringLiteral("1")});
    const auto form = first.waitForWindow(
        [](const XWindow& w) { return w.name == QStringLiteral("アラームの登録"); },
        kEventTimeoutMs);
    ASSERT_TRUE(form) << "no registration window";
    first.key(*form, "alt+v");
    // The message boxes carry the program's title, as the clock window does.
    const auto isBox = [](const XWindow& w) {
        return w.name == QStringLiteral("ペロリー") && !IsClockWindow(w);
    };
    const auto start = first.waitForWindow(isBox, kEventTimeoutMs);
    ASSERT_TRUE(start) << "no question before recording";
    first.key(*start, "Return");
    const auto end = first.waitForWindow(
        [&](const XWindow& w) { return isBox(w) && w.id != start->id; }, kEventTimeoutMs);
    ASSERT_TRUE(end) << "no message while recording";
    // The user speaks until the recording holds a second of sound, then presses OK.
    const QString voice = dataDir("first") + QStringLiteral("/msgv00.wav");
    EXPECT_TRUE(
        WaitFor([&] { return QFileInfo(voice + QStringLiteral(".recording")).size() > 44 + 44100; },
                kEventTimeoutMs))
        << "the recording does not grow";
    first.key(*end, "Return");
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(voice).size() > 44; }, kEventTimeoutMs))
        << "no voice message in the data folder: "
        << QDir(dataDir("first")).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString()
        << " | " << [&] {
               QStringList names;
               for (const XWindow& w : first.windows()) names << w.name;
               return names.join(QLatin1Char('|')).toStdString();
           }();
    first.key(*form, "Escape");
    voiceTone->kill();
    voiceTone->waitForFinished();

    // Another user at the same time: not refused as a second copy, with files of their own.
    ClockProcess second(tmp.path());
    second.runInstead(program, sessionOf("second"));
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(second.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "second user refused";

    for (ClockProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->terminate());
        EXPECT_EQ(p->exitCode(), 0);
    }
    for (const char* user : {"first", "second"}) {
        SCOPED_TRACE(user);
        const QString settings = dataDir(user) + QStringLiteral("/zanbel.ini");
        ASSERT_TRUE(QFileInfo(settings).isFile());
        FakedKuroba faked;
        Kuroba& k = faked.k;
        k.SettingsPath = settings;
        (void)LoadOwnSettingsFile(k);
        ASSERT_GE(k.AlarmCount(), 1);
        const AlarmRecord& last = k.Alarms[static_cast<size_t>(k.AlarmCount() - 1)];
        EXPECT_EQ(last.Message, QStringLiteral("#defaultbeep"));
        EXPECT_EQ(
            QFileInfo(last.SoundFile).canonicalFilePath(),
            QFileInfo(installed(QStringLiteral("share/pellory/default.wav"))).canonicalFilePath());
    }
    EXPECT_FALSE(QFileInfo::exists(dataDir("second") + QStringLiteral("/msgv00.wav")));
    EXPECT_EQ(Snapshot(prefix), before) << "the run wrote into the prefix";
}

}  // namespace
