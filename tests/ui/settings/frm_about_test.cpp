/*
 * Runs the settings dialog against real files in a temporary folder, with fakes for the clock
 * window, file and colour pickers, prompts and sound. AboutEnv writes an own and a shared settings
 * file and reads both, as after a start; Dialog shows the form and clicks its controls. The
 * options and the shared path wait until the dialog closes, while colours, added alarm files and
 * the default alarm act at once. Restore goes back to the start-up state and discards the waiting
 * choices.
 */
#include "ui/settings/frm_about.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include "core/base/calendar.h"
#include "core/engine/program_start.h"
#include "core/store/settings_file.h"
#include "core/store/shared_alarms.h"
#include "core/store/startup.h"
#include "support/fake_file_picker.h"
#include "support/modal_driver.h"
#include "support/scripted_media_backend.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "support/table_messages.h"
#include "support/widget_pixels.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/focus_mark.h"
#include "ui/widgets/twips.h"

namespace {

const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");
const QString kShared = QStringLiteral("共有ｱﾗｰﾑ");
const QString kSharedName = QStringLiteral("shared.ini");

// Alarm i rings i days after from, with the default alarm last. The file's own group name is not
// what the clock shows: the tests find these alarms under kShared.
FixtureFile sharedFile(const QStringList& alarms, double from) {
    FixtureFile f;
    for (int i = 0; i < alarms.size(); ++i) f.records.push_back(FixtureAlarm(from + i, alarms[i]));
    f.records.push_back(FixtureDefaultAlarm());
    f.groups = {QStringLiteral("よそ")};
    return f;
}

// A clock as after start-up: its settings file on disk and read, the shared file read.
struct AboutEnv : SettingsEnv {
    FakeFilePicker picker;

    // The default has bit 15 set, which an ordinary close clears and a restore keeps. Tests use
    // this to tell which of the two happened.
    explicit AboutEnv(int16_t options = static_cast<int16_t>(0x8000), int32_t beepOnce = 0) {
        k.picker.use(picker);
        k.HelpFile = path(QStringLiteral("zanbel.hlp"));
        // Set first, because the ring times and the shared file's modification time below are
        // reckoned from it.
        host.now = MakeDate(2031, 3, 4) + MakeTime(10, 0, 0);
        FixtureFile own;
        own.options = options;
        own.beepOnce = beepOnce;
        own.sharedFile = path(kSharedName);
        own.records = {FixtureAlarm(host.now + 1, QStringLiteral("起動時の")),
                       FixtureDefaultAlarm()};
        own.groups = {kGeneral};
        put(QStringLiteral("zanbel.ini"), own.bytes());
        // Both files must be on disk before loadSettings, which takes in the shared path, and
        // CheckSharedAlarms, which then reads that file.
        writeShared({QStringLiteral("朝礼"), QStringLiteral("昼休み")});
        loadSettings();
        CheckSharedAlarms(k);
    }
    // The shared file with these alarms, modified a minute before the clock's now.
    void writeShared(const QStringList& alarms) {
        // Times are in days, so the first shared alarm rings two days from now and the next one
        // three.
        put(kSharedName, sharedFile(alarms, host.now + 2).bytes());
        QFile f(path(kSharedName));
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        // Comes after the content is written, as writing sets the time anew. The fixed stamp also
        // makes two calls under the same clock time leave equal times, so a rewritten file does
        // not look changed. 60.0 / 86400 is one minute in days.
        f.setFileTime(QDateTimeFromDate(host.now - 60.0 / 86400),
                      QFileDevice::FileModificationTime);
    }
    // Looks the group up by the current shared index, so it also checks that the index follows
    // when groups are inserted.
    QStringList shared() const { return AlarmMessagesInGroup(k, k.settings.SharedGroupIndex); }
};

// The dialog shown as the clock window shows it.
struct Dialog {
    frmAbout form;
    explicit Dialog(Kuroba& k) : form(k) { form.show(); }
    frmAbout* operator->() { return &form; }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Check boxes and option buttons take clicks on their square and text only.
    static void tick(QAbstractButton* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
};

TEST(SettingsDialog, ShowsTheCurrentState) {
    // Bit 0 of the flags means 24 hours and bit 1 means not on top, so 0x8003 ticks opt24 and
    // unticks chkTopMost. BeepOnce is inverted in the same way: 1 leaves chkMBeep unticked.
    AboutEnv env(static_cast<int16_t>(0x8003), 1);
    env.host.fore = VbRgb(1, 2, 3);
    env.host.back = VbRgb(4, 5, 6);
    env.host.windowBack = VbRgb(7, 8, 9);
    Dialog d(env.k);
    EXPECT_EQ(d.form.windowTitle(), QStringLiteral("設定"));
    EXPECT_TRUE(d->opt24->isChecked());
    EXPECT_FALSE(d->opt12->isChecked());
    EXPECT_FALSE(d->chkTopMost->isChecked());
    EXPECT_FALSE(d->chkMBeep->isChecked());
    EXPECT_EQ(d->txtRefIni->text(), env.path(kSharedName));
    EXPECT_EQ(d->lblDefAlarm->text(), QStringLiteral("/opt/pellory/default.wav"));
    EXPECT_EQ(WidgetBackColour(d->lblColor[0]), VbRgb(1, 2, 3));
    EXPECT_EQ(WidgetBackColour(d->lblColor[1]), VbRgb(4, 5, 6));
    EXPECT_EQ(WidgetBackColour(d->lblColor[2]), VbRgb(7, 8, 9));
}

// The default alarm's path is shown as it is written, also where it looks like markup.
TEST(SettingsDialog, TheDefaultSoundPathIsShownLiterally) {
    AboutEnv env(0, 1);
    const QString path = QStringLiteral("/snd/<b>bell</b>.wav");
    // The default alarm is the last record of the table.
    env.k.Alarms[env.k.AlarmCount() - 1].SoundFile = path;
    Dialog d(env.k);
    auto* label = d->lblDefAlarm;
    EXPECT_EQ(label->text(), path);
    // Shown as markup, the label would lose its tags and draw 13 of the 20 characters. Asking for
    // ink across 80 percent of the full text's width tells the two apart, which text() alone
    // cannot do.
    EXPECT_GE(InkColumns(Rendered(label)), label->fontMetrics().horizontalAdvance(path) * 8 / 10);
    // The tip is markup, so the path goes in escaped and reads back as written.
    QTextDocument tip;
    tip.setHtml(label->toolTip());
    EXPECT_EQ(tip.toPlainText(), path);
}

TEST(SettingsDialog, OpeningAndClosingWithoutChangesKeepsEverythingAndReadsNothing) {
    // The four combinations of the two option bits, each closed in three ways, since the button,
    // the window frame and Escape must behave alike.
    const struct {
        int16_t options;
        int32_t beepOnce;
    } states[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    const struct {
        const char* name;
        void (*close)(Dialog&);
    } ways[] = {
        {"閉じる", [](Dialog& d) { d.click(d->cmdClose); }},
        {"the frame", [](Dialog& d) { d.form.close(); }},
        {"Escape", [](Dialog& d) { QTest::keyClick(&d.form, Qt::Key_Escape); }},
    };
    for (const auto& state : states) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << state.options << " " << way.name);
            AboutEnv env(static_cast<int16_t>(0x8000 | state.options), state.beepOnce);
            // Changed on disk under the same time: a re-read would show it.
            env.writeShared({QStringLiteral("読み直し")});
            // Emptied here so that the check after closing passes only if the dialog's closing
            // filled it again.
            env.host.next.clear();
            {
                Dialog d(env.k);
                way.close(d);
                EXPECT_FALSE(d.form.isVisible());
            }
            // The start value had 0x8000 added. Closing builds the flags from the controls, so
            // that bit is gone and just the state's own two bits remain.
            EXPECT_EQ(env.k.settings.OptionFlags, state.options);
            EXPECT_EQ(env.k.settings.BeepOnce, state.beepOnce);
            EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(kSharedName));
            EXPECT_EQ(env.shared(),
                      (QStringList{QStringLiteral("朝礼"), QStringLiteral("昼休み")}));
            EXPECT_FALSE(env.host.next.isEmpty());  // the next alarm is shown again
        }
    }
}

TEST(SettingsDialog, TwentyFourHoursWithoutTopMostGivesOptionFlagsThree) {
    // Starts with the 12-hour display, on top and repeated beeps. The three clicks add 1 for 24
    // hours and 2 for not on top, which gives 3; bit 4 of the start value is dropped at closing.
    AboutEnv env(static_cast<int16_t>(0x8010));
    {
        Dialog d(env.k);
        d.tick(d->opt24);
        d.tick(d->chkTopMost);
        d.tick(d->chkMBeep);
        d.click(d->cmdClose);
    }
    EXPECT_EQ(env.k.settings.OptionFlags, 3);
    EXPECT_EQ(env.k.settings.BeepOnce, 1);
}

TEST(SettingsDialog, EmptyingTheSharedPathRemovesTheSharedGroupAtOnce) {
    AboutEnv env;
    ASSERT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));
    {
        Dialog d(env.k);
        // Clearing the box changes nothing yet; closing takes the empty path over and removes the
        // group together with its alarms, leaving the own alarm and the default one.
        d->txtRefIni->clear();
        d.click(d->cmdClose);
    }
    EXPECT_EQ(env.k.settings.SharedAlarmFile, QString());
    EXPECT_EQ(env.k.Groups, QStringList{kGeneral});
    EXPECT_EQ(env.k.settings.SharedGroupIndex, kNoSharedGroup);
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{QStringLiteral("起動時の"), QStringLiteral("#defaultbeep")}));
}

TEST(SettingsDialog, ABrowsedSharedFileIsReadWhenTheDialogCloses) {
    AboutEnv env;
    env.put(QStringLiteral("other.ini"),
            sharedFile({QStringLiteral("別の共有")}, env.host.now + 3).bytes());
    // One answer for two clicks: the first picks the file, the second finds no answer left and
    // counts as a cancel.
    env.picker.openAnswers = {{FilePicker::Outcome::Chosen, env.path(QStringLiteral("other.ini"))}};
    {
        Dialog d(env.k);
        d.click(d->cmdRefIni);
        ASSERT_EQ(env.picker.openCalls.size(), 1u);
        EXPECT_EQ(env.picker.openCalls[0].title, QStringLiteral("アラーム用のファイル"));
        EXPECT_EQ(env.picker.openCalls[0].nameFilters,
                  QStringList{QStringLiteral("ペロリーｱﾗｰﾑﾌｧｲﾙ (zanbel.ini)")});
        EXPECT_EQ(env.picker.openCalls[0].initialName, QString());
        EXPECT_EQ(d->txtRefIni->text(), env.path(QStringLiteral("other.ini")));
        EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(kSharedName));  // not before closing

        d.click(d->cmdRefIni);  // cancelled: the box keeps its text
        EXPECT_EQ(d->txtRefIni->text(), env.path(QStringLiteral("other.ini")));
        d.click(d->cmdClose);
    }
    EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(QStringLiteral("other.ini")));
    EXPECT_EQ(env.shared(), QStringList{QStringLiteral("別の共有")});
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));
}

TEST(SettingsDialog, TheOwnSettingsFileIsRefusedAsSharedFile) {
    AboutEnv env;
    {
        Dialog d(env.k);
        d->txtRefIni->setText(env.k.SettingsPath);
        d.click(d->cmdClose);
    }
    // One message, and then the earlier path and its alarms stay in use; a refused path neither
    // empties the setting nor drops the group.
    EXPECT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(kSharedName));
    EXPECT_EQ(env.shared(), (QStringList{QStringLiteral("朝礼"), QStringLiteral("昼休み")}));
}

TEST(SettingsDialog, RestoreBringsBackTheStartUpStateAndDropsTheDialogsChoices) {
    AboutEnv env;
    // Changes since start-up.
    AlarmRecord later;
    later.RingTime = env.host.now + 0.5;
    later.Message = QStringLiteral("後から");
    ASSERT_TRUE(AddAlarm(env.k, later));
    SortAlarms(env.k);
    env.k.history.HistoryLines = {QStringLiteral("鳴った")};
    env.host.fore = VbRgb(9, 9, 9);

    // The answers are used in order: the first click on the restore button is declined, the second
    // accepted.
    env.prompter.okAnswers = {false, true};
    Dialog d(env.k);
    d.tick(d->opt24);
    d.tick(d->chkMBeep);
    d->txtRefIni->clear();
    // Makes sure the clicks arrived; otherwise the later checks that these choices were dropped
    // would prove nothing.
    ASSERT_TRUE(d->opt24->isChecked());
    ASSERT_FALSE(d->chkMBeep->isChecked());

    d.click(d->cmdNoSaveENd);  // Cancel
    EXPECT_TRUE(d.form.isVisible());
    EXPECT_TRUE(AlarmMessages(env.k).contains(QStringLiteral("後から")));

    d.click(d->cmdNoSaveENd);  // OK
    EXPECT_EQ(env.prompter.shown, (QStringList{QStringLiteral("本当に元に戻していいですか？"),
                                               QStringLiteral("本当に元に戻していいですか？")}));
    EXPECT_FALSE(d.form.isVisible());
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{QStringLiteral("起動時の"), QStringLiteral("#defaultbeep")}));
    // The shared group is gone although its path is kept: the restored state is that of the own
    // settings file, before CheckSharedAlarms added the group.
    EXPECT_EQ(env.k.Groups, QStringList{kGeneral});
    EXPECT_TRUE(env.k.history.HistoryLines.isEmpty());
    EXPECT_EQ(env.host.fore, 65280);
    // The dialog's own choices were not taken over, now or when it goes.
    EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(kSharedName));
    // Closing once more must not save the controls. An ordinary close would turn the flags into 1,
    // BeepOnce into 1 and the shared path into an empty one.
    d.form.close();
    EXPECT_EQ(env.k.settings.OptionFlags, static_cast<int16_t>(0x8000));
    EXPECT_EQ(env.k.settings.BeepOnce, 0);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(kSharedName));
}

// Without a settings file that could be read, the restore finds no default alarm in the file:
// the table must end with one all the same, or the last real alarm would take its place.
TEST(SettingsDialog, RestoreWithoutAReadableSettingsFileKeepsTheDefaultAlarmLast) {
    const struct {
        const char* name;
        QByteArray settings;  // empty: no settings file at all
    } cases[] = {
        {"first start", {}},
        {"file of another format", QByteArray("\x01\x00\x05\x00Other", 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsEnv env;
        if (!c.settings.isEmpty()) env.put(QStringLiteral("zanbel.ini"), c.settings);
        StartUp(env.k, env.dir.path(), {1350, 2235, 60, 195},
                [](Kuroba& k) { k.StartupCatchUp = false; });
        ASSERT_EQ(AlarmMessages(env.k), QStringList{QStringLiteral("#defaultbeep")});
        // A copy, not a reference, as the table is about to grow and then be replaced.
        const AlarmRecord defaultAlarm = env.k.Alarms[0];
        for (const char* message : {"後から1", "後から2"}) {
            AlarmRecord later;
            later.RingTime = later.EndTime = env.host.now + 1;
            later.Message = QString::fromUtf8(message);
            ASSERT_TRUE(AddAlarm(env.k, later));
        }
        SortAlarms(env.k);

        env.prompter.okAnswers = {true};
        {
            Dialog d(env.k);
            d.click(d->cmdNoSaveENd);
        }
        // Exactly one record: the two later alarms are gone and the default alarm is there once,
        // neither lost nor doubled. The check is fatal because Alarms[0] is read next.
        ASSERT_EQ(env.k.AlarmCount(), 1);
        EXPECT_EQ(env.k.Alarms[0], defaultAlarm);
        // The default alarm setting shows the default sound again, not one of the alarms.
        Dialog again(env.k);
        EXPECT_EQ(again->lblDefAlarm->text(), defaultAlarm.SoundFile);
        again.form.close();
    }
}

TEST(SettingsDialog, ASwatchColoursTheClockAtOnceAndIsSaved) {
    // Pairs each swatch with the colour of the clock window it changes and the setting it is saved
    // under, as pointers to members, so that one loop body serves the three of them.
    const struct {
        int index;
        int32_t FakeHost::*field;
        int32_t ClockSettings::*saved;
    } cases[] = {
        {0, &FakeHost::fore, &ClockSettings::TextColor},
        {1, &FakeHost::back, &ClockSettings::LabelBackColor},
        {2, &FakeHost::windowBack, &ClockSettings::WindowBackColor},
    };
    const int32_t chosen = VbRgb(0x12, 0x34, 0x56);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        AboutEnv env;
        // A copy of the whole host, so that after the cancelled pick the two colours not under
        // test are compared as well.
        const FakeHost before = env.host;
        // No value stands for a cancelled colour dialog; the second click gets the chosen colour.
        env.picker.colourAnswers = {std::nullopt, chosen};
        {
            Dialog d(env.k);
            QLabel* swatch = d->lblColor[static_cast<size_t>(c.index)];
            const int32_t start = WidgetBackColour(swatch);
            QTest::mouseClick(swatch, Qt::LeftButton);  // cancelled
            EXPECT_EQ(env.host.fore, before.fore);
            EXPECT_EQ(env.host.back, before.back);
            EXPECT_EQ(env.host.windowBack, before.windowBack);
            EXPECT_EQ(WidgetBackColour(swatch), start);

            QTest::mouseClick(swatch, Qt::LeftButton);
            // Each call is given the swatch's current colour to start from. Both received the same
            // one, since the cancelled call changed nothing.
            EXPECT_EQ(env.picker.colourCalls, (std::vector<int32_t>{start, start}));
            EXPECT_EQ(env.host.*c.field, chosen);  // before the dialog closes
            EXPECT_EQ(WidgetBackColour(swatch), chosen);
            d.click(d->cmdClose);
        }
        ASSERT_TRUE(SaveSettingsFile(env.k));
        // A second clock reads a copy of the saved file, so the colour must have gone through the
        // disk and cannot merely have stayed in memory.
        SettingsEnv next;
        next.put(QStringLiteral("zanbel.ini"), env.get(QStringLiteral("zanbel.ini")));
        next.loadSettings();
        EXPECT_EQ(next.k.settings.*c.saved, chosen);
    }
}

// The three swatches are stops of the Tab cycle: each shows the focus with a mark of its own
// and opens the colour dialog on Space or Enter.
TEST(SettingsDialog, TabReachesEachSwatchAndSpaceOrEnterOpensTheColourDialog) {
    const struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        AboutEnv env;
        Dialog d(env.k);
        // Without an active window there is no focus widget, and the walk below would have nowhere
        // to start.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.form));
        std::vector<QLabel*> reached;
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        // Walks until the focus returns to where it began. The bound of 60 ends the test if a
        // widget traps the focus or the cycle never closes.
        for (int i = 0; i < 60; ++i) {
            QWidget* w = QApplication::focusWidget();
            for (QLabel* swatch : d->lblColor) {
                if (w != swatch) continue;
                reached.push_back(swatch);
                bool marked = false;
                // The dialog may hold several marks, so the one looked for must be visible and lie
                // exactly over this swatch.
                for (const FocusMark* m : d.form.findChildren<FocusMark*>())
                    marked |= m->isVisible() && m->geometry() == swatch->geometry();
                EXPECT_TRUE(marked) << "the focus on a swatch is not shown";
                const size_t calls = env.picker.colourCalls.size();
                QTest::keyClick(swatch, key.key);
                EXPECT_EQ(env.picker.colourCalls.size(), calls + 1);
                // In a dialog Enter also presses the default button, so the swatch has to consume
                // the key or the window would close.
                EXPECT_TRUE(d.form.isVisible()) << "the key reached the dialog's buttons";
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) break;
        }
        // Comparing the lists checks the order too, and that no swatch was passed twice.
        EXPECT_EQ(reached, std::vector<QLabel*>(d->lblColor.begin(), d->lblColor.end()));
        d.click(d->cmdClose);
    }
}

TEST(SettingsDialog, AnAdditionFileIsReadWithTheSharedGroupKeptLast) {
    AboutEnv env;
    FixtureFile add;
    add.records = {FixtureAlarm(env.host.now + 4, QStringLiteral("追加")), FixtureDefaultAlarm()};
    add.groups = {QStringLiteral("追加の組")};
    env.put(QStringLiteral("add.kra"), add.bytes());
    // The first click is cancelled and must leave the groups as they are; the second picks the
    // file.
    env.picker.openAnswers = {{FilePicker::Outcome::Cancelled, {}},
                              {FilePicker::Outcome::Chosen, env.path(QStringLiteral("add.kra"))}};
    Dialog d(env.k);
    d.click(d->Command1);  // cancelled
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));
    d.click(d->Command1);
    ASSERT_EQ(env.picker.openCalls.size(), 2u);
    EXPECT_EQ(env.picker.openCalls[1].title, QStringLiteral("ペロリーアラーム追加"));
    // Alarm-addition files and iCalendar files alike.
    EXPECT_EQ(env.picker.openCalls[1].nameFilters,
              QStringList{QStringLiteral("アラームデータ (*.kra *.ics)")});
    // The new group takes index 1 and moves the shared one from 1 to 2.
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("追加の組"), kShared}));
    EXPECT_EQ(AlarmMessagesInGroup(env.k, 1), QStringList{QStringLiteral("追加")});
    // Passes only if the shared index and the group numbers of the shared alarms moved along with
    // the insertion.
    EXPECT_EQ(env.shared(), (QStringList{QStringLiteral("朝礼"), QStringLiteral("昼休み")}));
}

TEST(SettingsDialog, AnICalendarFileIsAddedAsANewGroupBeforeTheSharedOne) {
    AboutEnv env;
    env.put(QStringLiteral("休暇.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:a\r\n"
            "DTSTART:" +
                QDateTimeFromDate(env.host.now + 2)
                    .toString(QStringLiteral("yyyyMMdd'T'HHmm'00'"))
                    .toLatin1() +
                "\r\nSUMMARY:休暇\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:r\r\n"
                "TRIGGER:PT0M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    env.picker.openAnswers = {{FilePicker::Outcome::Chosen, env.path(QStringLiteral("休暇.ics"))}};
    Dialog d(env.k);
    d.click(d->Command1);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("休暇"), kShared}));
    const QStringList added = AlarmMessagesInGroup(env.k, 1);
    ASSERT_EQ(added.size(), 1);
    // The summary is followed by an addition in brackets, of which only the opening is checked.
    EXPECT_TRUE(added[0].startsWith(QStringLiteral("休暇 (")));
    EXPECT_EQ(env.shared(), (QStringList{QStringLiteral("朝礼"), QStringLiteral("昼休み")}));
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST(SettingsDialog, TheDefaultAlarmIsEditedInTheRegistrationWindow) {
    const struct {
        const char* name;
        bool registered;
        QString sound;
    } cases[] = {
        {"registered", true, QStringLiteral("/sounds/chime.wav")},
        {"cancelled", false, QStringLiteral("/opt/pellory/default.wav")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AboutEnv env;
        ScriptedMci mci;
        // Connects the clock to a scripted sound device, so the registration window does not
        // depend on real playback.
        env.k.mci.use(mci.control);
        const int32_t last = env.k.AlarmCount() - 1;
        env.k.Alarms[last].GroupIndex = 1;  // the shared group: the default alarm goes to 0
        Dialog d(env.k);
        bool driven = false;
        // Must be set up before the click: the click does not return until the modal window has
        // closed, so the window can be operated only from this callback.
        WhenModalShown(
            [&](QWidget* w) {
                auto* form = qobject_cast<frmMount*>(w);
                if (!form) {
                    ADD_FAILURE() << "expected the registration window";
                    // Hides a window of the wrong kind so that its modal loop ends and the test
                    // fails instead of hanging.
                    w->hide();
                    return;
                }
                // Without this flag the cancelled case would pass even if no window had opened, as
                // its expected sound is the old one.
                driven = true;
                EXPECT_TRUE(form->chkTimeSignal->isHidden());
                form->txtAlarmFile->setText(QStringLiteral("/sounds/chime.wav"));
                if (c.registered) {
                    form->cmdMount->click();
                } else {
                    form->cmdCancel->click();
                }
            },
            &d.form);
        d.click(d->cmdDefAlarm);
        EXPECT_TRUE(driven);
        // Fetched after the window has closed, with the index worked out anew, since registering
        // may rebuild the table.
        const AlarmRecord& def = env.k.Alarms[env.k.AlarmCount() - 1];
        EXPECT_EQ(def.Message, QStringLiteral("#defaultbeep"));
        EXPECT_EQ(def.SoundFile, c.sound);
        // Group 0 is expected after a cancel as well, so the wrong group set above is put right
        // merely by opening the editor.
        EXPECT_EQ(def.GroupIndex, 0);
        EXPECT_EQ(d->lblDefAlarm->text(), c.sound);
    }
}

TEST(SettingsDialog, ShownModallyItEndsByClosingOrByRestoring) {
    // Both cases click opt24 first. Closing takes that over, giving flag 1; restoring drops it, so
    // the flags stay at the 0x8000 they were read with.
    const struct {
        const char* name;
        QPushButton* const frmAbout::*button;
        int16_t options;
    } cases[] = {
        {"閉じる", &frmAbout::cmdClose, 1},
        {"restore", &frmAbout::cmdNoSaveENd, static_cast<int16_t>(0x8000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AboutEnv env;
        frmAbout form(env.k);
        bool driven = false;
        // Registered before exec, which blocks until one of the two buttons ends the dialog; a
        // button that failed to end it would leave the test waiting there.
        WhenModalShown([&](QWidget* w) {
            driven = w == &form;
            form.opt24->click();
            (form.*c.button)->click();
        });
        form.exec();
        EXPECT_TRUE(driven);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(env.k.settings.OptionFlags, c.options);
    }
}

TEST(SettingsDialog, HelpOpensTheHelpFile) {
    AboutEnv env;
    env.put(QStringLiteral("zanbel.hlp"), "help");
    Dialog d(env.k);
    d.click(d->cmdHelp);
    // The fake picker records the path it is asked to open, so no help viewer has to start.
    EXPECT_EQ(env.picker.helpOpened, QStringList{env.k.HelpFile});
}

}  // namespace
