/*
 * Drives the file, colour and help dialogs against a fake picker and a scripted prompter, so no
 * real window opens. A test queues the picker's answers, calls a dialog function, then compares
 * the returned result, the name left in the caller's variable and the texts sent to the prompter.
 * The fixture connects both fakes to a Kuroba and supplies a temporary folder, because the dialogs
 * treat a name with a file behind it differently from one without. The tests outside the fixture
 * check plain conversions: filter strings, window names to help pages, and the directory part of a
 * path.
 */
#include "core/dialogs/file_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/base/directory_of.h"
#include "core/base/kuroba.h"
#include "support/fake_file_picker.h"
#include "support/scripted_prompter.h"

namespace {

using Outcome = FilePicker::Outcome;

class FileBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // folder that could not be created.
        ASSERT_TRUE(dir.isValid());
        k.picker.use(picker);
        k.prompter.use(prompter);
    }
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // returning QString. The QFile is closed and flushed when it goes out of scope, so the file is
    // complete once the caller has its path.
    QString makeFile(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        return path;
    }

    QTemporaryDir dir;
    FakeFilePicker picker;
    ScriptedPrompter prompter;
    // Declared last and therefore destroyed first, while the fakes handed to it in SetUp still
    // exist. Keep it below them.
    Kuroba k;
};

TEST_F(FileBoxTest, EachDialogOffersItsOwnFiltersInTheirOrder) {
    QString name;
    OpenFileDialog(k, QStringLiteral("最初"),
                   {{QStringLiteral("すべてのファイル"), QStringLiteral("*.*")},
                    {QStringLiteral("WAVEサウンド"), QStringLiteral("*.wav")}},
                   name);
    // The call without filters stands between two that have some, so filters left over from the
    // first dialog would show up in openCalls[1].
    OpenFileDialog(k, QStringLiteral("二回目"), {}, name);
    OpenFileDialog(k, QStringLiteral("三回目"), {{QStringLiteral("MIDI"), QStringLiteral("*.mid")}},
                   name);

    ASSERT_EQ(picker.openCalls.size(), 3u);
    EXPECT_EQ(picker.openCalls[0].title, QStringLiteral("最初"));
    EXPECT_EQ(picker.openCalls[0].nameFilters,
              QStringList({QStringLiteral("すべてのファイル (*)"),
                           QStringLiteral("WAVEサウンド (*.wav)")}));
    EXPECT_TRUE(picker.openCalls[1].nameFilters.isEmpty());
    EXPECT_EQ(picker.openCalls[2].nameFilters, QStringList({QStringLiteral("MIDI (*.mid)")}));
}

// Semicolons between patterns become the spaces Qt expects, and *.* becomes *, since on Unix *.*
// would leave out names without a dot. With no description the bare pattern is the filter; with no
// pattern the entry is dropped. Blanks are trimmed and empty pieces ignored: " *.wav ; " yields
// just *.wav.
TEST(QtNameFiltersTest, TurnsFiltersIntoQtFilters) {
    const auto f = [](const char* description, const char* pattern) {
        return FileFilter{QString::fromUtf8(description), QString::fromUtf8(pattern)};
    };
    struct Case {
        const char* what;
        QList<FileFilter> filters;
        QStringList expected;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {f("WAVEサウンド", "*.wav")}, {QStringLiteral("WAVEサウンド (*.wav)")}},
        {"several patterns", {f("音", "*.wav;*.mid")}, {QStringLiteral("音 (*.wav *.mid)")}},
        {"every file", {f("すべてのファイル", "*.*")}, {QStringLiteral("すべてのファイル (*)")}},
        {"no description", {f("", "*.kra")}, {QStringLiteral("*.kra")}},
        {"spaces around", {f(" 音 ", " *.wav ; ")}, {QStringLiteral("音 (*.wav)")}},
        {"order kept",
         {f("A", "*.a"), f("B", "*.b")},
         {QStringLiteral("A (*.a)"), QStringLiteral("B (*.b)")}},
        {"a description without its pattern is no filter",
         {f("broken", ""), f("B", "*.b")},
         {QStringLiteral("B (*.b)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QtNameFilters(c.filters), c.expected);
    }
}

// The initial name decides how strict the dialog is. If it is empty, a chosen name needs no file
// behind it, and cancelling returns false. If it is set, the chosen file must exist, otherwise the
// user is told and the initial name stays. Cancelling then counts as success as long as the
// initial file is still there.
TEST_F(FileBoxTest, ChoosingAndCancellingFollowTheInitialName) {
    const QString existing = makeFile(QStringLiteral("there.wav"));
    const QString other = makeFile(QStringLiteral("other.wav"));
    const QString deleted = dir.filePath(QStringLiteral("deleted.wav"));
    const QString typed = dir.filePath(QStringLiteral("new.wav"));
    QString backslashed = QDir::fromNativeSeparators(other);
    // Replaced by hand, because outside Windows Qt's own separator conversions leave the path
    // unchanged. The case using it expects the file to be found and the name to come back with its
    // backslashes untouched.
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    struct Case {
        const char* what;
        QString initial;
        FilePicker::OpenResult answer;
        bool result;
        QString name;
        QStringList messages;
    };
    const QString nf = QStringLiteral("が見つかりません");
    // A deleted initial file gives exactly one message, whether the user picks it again or
    // cancels. Accepting an empty name is the one case that clears a set name, and it does so
    // without a message.
    const Case cases[] = {
        {"existing initial, another file", existing, {Outcome::Chosen, other}, true, other, {}},
        {"deleted initial, opened again",
         deleted,
         {Outcome::Chosen, deleted},
         false,
         deleted,
         {deleted + nf}},
        {"existing initial, name of no file",
         existing,
         {Outcome::Chosen, typed},
         false,
         existing,
         {typed + nf}},
        {"empty initial, new name", QString(), {Outcome::Chosen, typed}, true, typed, {}},
        {"empty initial, cancel", QString(), {Outcome::Cancelled, {}}, false, QString(), {}},
        {"existing initial, cancel", existing, {Outcome::Cancelled, {}}, true, existing, {}},
        {"deleted initial, cancel",
         deleted,
         {Outcome::Cancelled, {}},
         false,
         deleted,
         {deleted + nf}},
        {"empty name accepted", existing, {Outcome::Chosen, QString()}, false, QString(), {}},
        {"backslash path", existing, {Outcome::Chosen, backslashed}, true, backslashed, {}},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        // The answers are replaced and the messages cleared for each case, but openCalls keeps
        // growing, which is why the check below reads its last entry.
        picker.openAnswers = {c.answer};
        QString name = c.initial;
        EXPECT_EQ(OpenFileDialog(k, QStringLiteral("t"), {}, name), c.result) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(prompter.shown, c.messages) << c.what;
        EXPECT_EQ(picker.openCalls.back().initialName, c.initial) << c.what;
    }
}

TEST_F(FileBoxTest, DialogThatCannotShowIsRetriedFromTheCurrentDirectoryWithoutFilters) {
    const QString chosen = makeFile(QStringLiteral("found.mid"));
    const QString gone = QStringLiteral("/no/such/folder/a.wav");
    // The first answer makes the dialog fail to show, the second belongs to the retry. The missing
    // initial name is reported once, and the retry drops both that name and the filters, as either
    // may have been what kept the dialog from showing.
    picker.openAnswers = {{Outcome::Failed, {}}, {Outcome::Chosen, chosen}};

    QString name = gone;
    EXPECT_TRUE(OpenFileDialog(k, QStringLiteral("t"),
                               {{QStringLiteral("MIDIシーケンサ"), QStringLiteral("*.mid")}},
                               name));
    EXPECT_EQ(name, chosen);
    EXPECT_EQ(prompter.shown, QStringList({gone + QStringLiteral("が見つかりません")}));
    ASSERT_EQ(picker.openCalls.size(), 2u);
    EXPECT_EQ(picker.openCalls[0].nameFilters.size(), 1);
    EXPECT_EQ(picker.openCalls[1].initialName, QDir::currentPath());
    EXPECT_TRUE(picker.openCalls[1].nameFilters.isEmpty());
}

TEST_F(FileBoxTest, DialogThatNeverShowsEndsAfterOneRetry) {
    // Three failures are queued although only two may be used, so a second retry would also fail
    // and be caught by the call count.
    picker.openAnswers = {{Outcome::Failed, {}}, {Outcome::Failed, {}}, {Outcome::Failed, {}}};
    QString name = QStringLiteral("/no/such/folder/a.wav");
    EXPECT_FALSE(OpenFileDialog(k, QStringLiteral("t"), {}, name));
    EXPECT_EQ(picker.openCalls.size(), 2u);
    EXPECT_EQ(prompter.shown.size(), 2);
}

TEST_F(FileBoxTest, PickColorGivesMinusOneOnCancelAndLeavesTheOpenDialogAlone) {
    // An empty optional stands for cancel. The colours here have a zero top byte and so are never
    // negative, which keeps -1 distinct from them.
    picker.colourAnswers = {std::nullopt, 0x00336699};
    EXPECT_EQ(PickColor(k, 0x00112233), -1);
    EXPECT_EQ(PickColor(k, 0x00445566), 0x00336699);
    EXPECT_EQ(picker.colourCalls, (std::vector<int32_t>{0x00112233, 0x00445566}));

    // A cancelled colour dialog does not turn a later cancelled open dialog into a failure.
    const QString existing = makeFile(QStringLiteral("keep.wav"));
    QString name = existing;
    EXPECT_TRUE(OpenFileDialog(k, QStringLiteral("t"), {}, name));
    EXPECT_EQ(name, existing);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(FileBoxTest, HelpOpensTheHelpFileOrSaysWhyNot) {
    // Only the path is set at first; the file does not exist until makeFile creates it under the
    // same name further down.
    k.HelpFile = dir.filePath(QStringLiteral("zanbel.hlp"));
    ShowHelp(k, HelpPage::Contents);
    EXPECT_TRUE(picker.helpOpened.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("が見つかりません")));

    makeFile(QStringLiteral("zanbel.hlp"));
    prompter.shown.clear();
    ShowHelp(k, HelpPage::Contents);
    EXPECT_EQ(picker.helpOpened, QStringList({k.HelpFile}));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // The file is still there, so this message is about the opener and has a different text from
    // the one for a missing file.
    picker.helpOpens = false;
    ShowHelp(k, HelpPage::Contents);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("開けませんでした")));
}

// A window's help opens its own page beside the contents; a manual without that page opens
// at its contents. An opener that starts and then fails is told like a missing one.
TEST_F(FileBoxTest, HelpOpensTheWindowsPageBesideTheContents) {
    k.HelpFile = makeFile(QStringLiteral("index.html"));
    const QString registerPage = makeFile(QStringLiteral("register.html"));
    // Only index.html and register.html were created, so the History page has no file and the
    // contents open in its place, without a message.
    const struct {
        const char* name;
        HelpPage page;
        QString opened;
    } cases[] = {
        {"a page that is there", HelpPage::Register, registerPage},
        {"a page that is missing", HelpPage::History, k.HelpFile},
        {"the contents", HelpPage::Contents, k.HelpFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker.helpOpened.clear();
        ShowHelp(k, c.page);
        EXPECT_EQ(picker.helpOpened, QStringList({c.opened}));
        EXPECT_TRUE(prompter.shown.isEmpty());
    }
    picker.helpFailsLater = true;
    ShowHelp(k, HelpPage::Register);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("register.html")));
    EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("開けませんでした")));
}

// Goes from window name to page to file name in one step. Names without a page of their own, the
// empty one included, end at index.html.
TEST(HelpPages, EachWindowHasItsPage) {
    const struct {
        const char* window;
        const char* file;
    } cases[] = {
        {"frmKuroba", "clock.html"},      {"frmMount", "register.html"},
        {"frmTimeDialog", "repeat.html"}, {"frmMessage", "ringing.html"},
        {"frmDisp", "notices.html"},      {"frmRecord", "history.html"},
        {"frmAlarms", "list.html"},       {"frmAbout", "settings.html"},
        {"QMessageBox", "index.html"},    {"", "index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(HelpPageFile(HelpPageOfWindow(QString::fromLatin1(c.window))),
                  QString::fromLatin1(c.file));
    }
}

TEST(DirectoryOfTest, CutsBehindTheLastSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Pellory\\default.wav", "C:\\Program Files\\Pellory\\"},
        {"/home/u/sounds/bell.wav", "/home/u/sounds/"},
        {"C:\\sounds\\", "C:\\sounds\\"},
        {"/home/u/mixed\\name.wav", "/home/u/mixed\\"},
        {"bell.wav", ""},
        {"", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(DirectoryOf(QString::fromUtf8(path)), QString::fromUtf8(expected)) << path;
}

}  // namespace
