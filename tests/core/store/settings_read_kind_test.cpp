#include <gtest/gtest.h>

#include "core/store/read_problems.h"
#include "core/store/settings_file.h"
#include "core/store/settings_format.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "support/table_messages.h"

namespace {

const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");

const struct KindCase {
    const char* name;
    SettingsFileKind kind;
} kKinds[] = {
    {"settings", SettingsFileKind::Settings},
    {"shared", SettingsFileKind::Shared},
    {"addition", SettingsFileKind::Addition},
};

FixtureFile fileWith(const QString& message) {
    FixtureFile f;
    f.am = QStringLiteral("よそ");
    f.records = {{10, 0, 0, 10, 0, 0, QString(), message}};
    f.groups = {kGeneral};
    return f;
}

// A state whose own file, shared file and a third file all exist: the path of the file read
// could stand for any kind.
struct ThreeFiles : SettingsEnv {
    ThreeFiles() {
        k.settings.SharedAlarmFile = path(QStringLiteral("shared.ini"));
        k.settings.AmText = QStringLiteral("自分");
        put(QStringLiteral("zanbel.ini"), fileWith(QStringLiteral("自分の")).bytes());
        put(QStringLiteral("shared.ini"), fileWith(QStringLiteral("共有の")).bytes());
        put(QStringLiteral("add.kra"), fileWith(QStringLiteral("追加の")).bytes());
    }
};

}  // namespace

// The kind asked for decides what is taken, whatever the path: the clock's own settings file
// read as an addition file only adds its alarm, and the paths of the state stay as they were.
TEST(SettingsReadKind, TheKindAskedForDecidesWhatIsTakenWhateverThePath) {
    const struct {
        const char* name;
        QString file;
        SettingsFileKind kind;
        QString amAfter;
        QStringList messages;
    } cases[] = {
        {"own file as settings",
         QStringLiteral("zanbel.ini"),
         SettingsFileKind::Settings,
         QStringLiteral("よそ"),
         {QStringLiteral("自分の")}},
        {"own file as addition",
         QStringLiteral("zanbel.ini"),
         SettingsFileKind::Addition,
         QStringLiteral("自分"),
         {QStringLiteral("自分の")}},
        {"shared file as addition",
         QStringLiteral("shared.ini"),
         SettingsFileKind::Addition,
         QStringLiteral("自分"),
         {QStringLiteral("共有の")}},
        {"third file as settings",
         QStringLiteral("add.kra"),
         SettingsFileKind::Settings,
         QStringLiteral("よそ"),
         {QStringLiteral("追加の")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeFiles env;
        const QString settingsPath = env.k.SettingsPath;
        const QString sharedPath = env.k.settings.SharedAlarmFile;
        const SettingsReadReport report =
            LoadSettingsFile(env.k, c.kind, env.path(c.file), CatchUp::On);
        EXPECT_EQ(report.outcome, SettingsReadReport::Outcome::Whole);
        EXPECT_EQ(report.kind, c.kind);
        EXPECT_EQ(env.k.settings.AmText, c.amAfter);
        EXPECT_EQ(AlarmMessages(env.k), c.messages);
        EXPECT_EQ(env.k.SettingsPath, settingsPath);
        if (c.kind != SettingsFileKind::Settings) {
            EXPECT_EQ(env.k.settings.SharedAlarmFile, sharedPath);
        }
    }
}

// Catch-up is the caller's choice: a read turns it on only when asked, and never off.
TEST(SettingsReadKind, CatchUpIsOnOnlyWhenTheCallerAsks) {
    for (const KindCase& kind : kKinds) {
        for (const CatchUp catchUp : {CatchUp::Off, CatchUp::On}) {
            SCOPED_TRACE(std::string(kind.name) + (catchUp == CatchUp::On ? " on" : " off"));
            ThreeFiles env;
            const QString file = kind.kind == SettingsFileKind::Shared
                                     ? env.k.settings.SharedAlarmFile
                                     : env.path(QStringLiteral("add.kra"));
            (void)LoadSettingsFile(env.k, kind.kind, file, catchUp);
            EXPECT_EQ(env.k.StartupCatchUp, catchUp == CatchUp::On);
        }
    }
    ThreeFiles already;
    already.k.StartupCatchUp = true;
    (void)LoadSettingsFile(already.k, SettingsFileKind::Addition,
                           already.path(QStringLiteral("add.kra")), CatchUp::Off);
    EXPECT_TRUE(already.k.StartupCatchUp);
}

// The reader shows nothing: a file of another format comes back in the report, and the caller
// tells it, once.
TEST(SettingsReadKind, AFileOfAnotherFormatIsReportedAndToldOnlyByTheCaller) {
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SettingsEnv env;
        FileBytes other;
        other.i16(1).str("Some Other Program's Data").i16(0);
        env.put(QStringLiteral("other.kra"), other.bytes());
        const SettingsReadReport report =
            LoadSettingsFile(env.k, kind.kind, env.path(QStringLiteral("other.kra")), CatchUp::On);
        EXPECT_EQ(report.outcome, SettingsReadReport::Outcome::UnknownMagic);
        EXPECT_TRUE(env.prompter.shown.isEmpty());
        EXPECT_EQ(ReadProblemTexts(report), QStringList{kUnknownMagicText});
        TellReadProblems(env.k, report);
        EXPECT_EQ(env.prompter.shown, QStringList{kUnknownMagicText});
    }
}

// Alarms that did not fit are told for a shared or addition file; the settings file's own are
// left to start-up, which tells them with where the file's copy went.
TEST(SettingsReadKind, RecordsLeftOutAreToldForOtherFilesOnly) {
    const struct {
        const char* name;
        SettingsFileKind kind;
        bool told;
    } cases[] = {
        {"settings", SettingsFileKind::Settings, false},
        {"initial", SettingsFileKind::Initial, false},
        {"shared", SettingsFileKind::Shared, true},
        {"addition", SettingsFileKind::Addition, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsReadReport report;
        report.outcome = SettingsReadReport::Outcome::Whole;
        report.kind = c.kind;
        report.path = QStringLiteral("/a/file.kra");
        report.recordsLeftOut = 3;
        const QStringList texts = ReadProblemTexts(report);
        EXPECT_EQ(texts.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(texts.front(), RecordsLeftOutText(report));
        }
    }
}
