/*
 * Drives the make and rename buttons of the alarm window with group names the settings file cannot
 * hold, and expects each to be refused with a message and asked for again. A scripted prompter
 * supplies the typed answers and records prompts, messages and initial texts. Stored names are
 * checked by saving and then loading the bytes into a second environment, so a name held only in
 * memory does not count. One name of exactly the permitted length covers the accepting side of the
 * limit.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "ui/alarm_admin/frm_alarms.h"

namespace {

const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");
const QString kMakePrompt = QStringLiteral("ｸﾞﾙｰﾌﾟの名前を入力して下さい");
const QString kRenamePrompt = QStringLiteral("グループの名前を何にしますか？");

// The characters come as UTF-8 and in the order typed: "Jörg und Müller" is refused for "öü", with
// the storable letters left out.
QString badCharacters(const char* chars) {
    return QStringLiteral("グループの名前の「") + QString::fromUtf8(chars) +
           QStringLiteral(
               "」は設定ファイルに保存できない文字です。別の文字に直してから登録して"
               "下さい。");
}

// A clock with its settings file on disk; the group names it ends with are read back from the
// file it saves.
struct GroupEnv : SettingsEnv {
    // The file has to be in place before loadSettings reads it. Groups count from 0, so 仕事 is
    // group 1.
    GroupEnv() {
        FixtureFile own;
        own.records = {FixtureAlarm(50000, QStringLiteral("会議")), FixtureDefaultAlarm()};
        own.groups = {kGeneral, QStringLiteral("仕事")};
        put(QStringLiteral("zanbel.ini"), own.bytes());
        loadSettings();
    }
    QStringList savedGroups() {
        QString error;
        // A failed save is reported with its error text but does not stop the reading, so a
        // mismatch of names may follow it.
        EXPECT_TRUE(SaveSettingsFile(k, &error)) << error.toStdString();
        SettingsEnv next;
        next.put(QStringLiteral("zanbel.ini"), get(QStringLiteral("zanbel.ini")));
        next.loadSettings();
        return next.k.Groups.names();
    }
    void selectGroup(frmAlarms& w, int32_t group) {
        for (int line = 0; line < w.lstAlarm->count(); ++line) {
            // A header line holds -1 - group in LineMap: -1 for group 0, -2 for group 1.
            if (w.content().LineMap[static_cast<size_t>(line)] == -1 - group) {
                w.lstAlarm->setCurrentRow(line);
                return;
            }
        }
        ADD_FAILURE() << "no header for group " << group;
    }
};

struct NameCase {
    const char* name;
    QString typed;
    QString message;  // what the refusal says
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase; failures then print the case name.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// Has to stand above kNameCases, which copies it: objects at namespace scope are initialised in
// the order they are defined.
const QString kLong = QString(700, QChar(0x6F22));  // 700 × 漢: 1400 bytes in the file

const NameCase kNameCases[] = {
    {"Emoji", QStringLiteral("乾杯🍺"), badCharacters("🍺")},
    {"Umlauts", QStringLiteral("Jörg und Müller"), badCharacters("öü")},
    {"TooLong", kLong,
     QStringLiteral("グループの名前が長すぎます（1400バイト、保存できるのは1023バイトまで）。"
                    "短くしてから登録して下さい。")},
};

class UnstorableGroupName : public ::testing::TestWithParam<NameCase> {};

TEST_P(UnstorableGroupName, ANewGroupIsRefusedAskedAgainAndNeverStored) {
    const NameCase& c = GetParam();
    GroupEnv env;
    frmAlarms w(env.k);
    w.chkGroup->setChecked(true);
    // The null second answer ends the asking, so exactly two prompts with one refusal between them
    // are expected.
    env.prompter.textAnswers = {c.typed, QString()};
    w.cmdGMake->click();
    EXPECT_EQ(env.prompter.shown, (QStringList{kMakePrompt, c.message, kMakePrompt}));
    // Asked again with what was typed, to be fixed.
    EXPECT_EQ(env.prompter.textInitials, (QStringList{QString(), c.typed}));
    // Looked at in memory before saving, so a refused name that was added but lost on the way to
    // the file still fails the test.
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("仕事")}));
    EXPECT_EQ(env.savedGroups(), (QStringList{kGeneral, QStringLiteral("仕事")}));

    // Fixed at the second try, it is made and comes back from the file as typed.
    env.prompter.shown.clear();
    env.prompter.textAnswers = {c.typed, QStringLiteral("乾杯")};
    w.cmdGMake->click();
    EXPECT_EQ(env.prompter.shown, (QStringList{kMakePrompt, c.message, kMakePrompt}));
    EXPECT_EQ(env.savedGroups(),
              (QStringList{kGeneral, QStringLiteral("仕事"), QStringLiteral("乾杯")}));
}

TEST_P(UnstorableGroupName, ARenameIsRefusedAskedAgainAndNeverStored) {
    const NameCase& c = GetParam();
    GroupEnv env;
    frmAlarms w(env.k);
    w.chkGroup->setChecked(true);
    env.selectGroup(w, 1);
    env.prompter.textAnswers = {c.typed, QString()};
    w.cmdGRename->click();
    EXPECT_EQ(env.prompter.shown, (QStringList{kRenamePrompt, c.message, kRenamePrompt}));
    // A rename starts from the group's present name, the second try from the refused one.
    EXPECT_EQ(env.prompter.textInitials, (QStringList{QStringLiteral("仕事"), c.typed}));
    EXPECT_EQ(env.savedGroups(), (QStringList{kGeneral, QStringLiteral("仕事")}));

    env.selectGroup(w, 1);
    env.prompter.textAnswers = {c.typed, QStringLiteral("遊び")};
    w.cmdGRename->click();
    EXPECT_EQ(env.savedGroups(), (QStringList{kGeneral, QStringLiteral("遊び")}));
}

// The case name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Names, UnstorableGroupName, ::testing::ValuesIn(kNameCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A name of exactly the longest the file reads back is kept whole.
TEST(StorableGroupName, ANameOfTheLongestStoredLengthIsKept) {
    GroupEnv env;
    frmAlarms w(env.k);
    // 511 × 2 + 1 = 1023: two-byte characters alone would give 1022 or 1024 and miss the limit.
    const QString longest = QString(511, QChar(0x6F22)) + QLatin1Char('x');  // 1023 bytes
    env.prompter.textAnswers = {longest};
    w.cmdGMake->click();
    EXPECT_EQ(env.prompter.shown, QStringList{kMakePrompt});
    EXPECT_EQ(env.savedGroups(), (QStringList{kGeneral, QStringLiteral("仕事"), longest}));
}

}  // namespace
