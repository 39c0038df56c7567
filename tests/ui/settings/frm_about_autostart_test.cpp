/*
 * Checks the settings dialog's box for starting at login, whose state is nothing more than the
 * presence of a desktop entry file. Ticking writes or removes that file at once, without waiting
 * for the dialog to close, and a newly opened dialog reads the state back from the disk.
 * AutostartEnv points XDG_CONFIG_HOME at a temporary folder so the entry lands there, and Opened
 * shows a dialog and clicks its box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/store/program_paths.h"
#include "support/fake_file_picker.h"
#include "support/scoped_env.h"
#include "support/settings_env.h"
#include "ui/settings/frm_about.h"

namespace {

// The settings dialog of a copy run from a folder, with a desktop configuration of its own.
struct AutostartEnv : SettingsEnv {
    // Must stay declared before xdg: members are initialised in this order, and xdg takes its
    // value from config.path().
    QTemporaryDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path()};
    FakeFilePicker picker;

    AutostartEnv() {
        k.picker.use(picker);
        k.ExecutablePath = QStringLiteral("/home/u/ペロリー/pellory");
        loadSettings();
    }
    QString entry() const {
        return config.path() + QStringLiteral("/autostart/") + kApplicationId +
               QStringLiteral(".desktop");
    }
    // A file that cannot be opened gives empty bytes, so a content check on a missing entry fails
    // instead of crashing.
    QByteArray entryBytes() const {
        QFile f(entry());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct Opened {
    // Declared before box, which is initialised from it.
    frmAbout form;
    QCheckBox* box;
    explicit Opened(Kuroba& k) : form(k), box(form.chkAutostart) { form.show(); }
    bool shown() const { return box->isChecked(); }
    // Clicks near the left edge, on the square: the default click in the middle could miss if the
    // box is wider than its text.
    void tick() { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
};

TEST(SettingsDialogAutostart, TheBoxCreatesAndRemovesTheEntryAndShowsItOnReopening) {
    AutostartEnv env;
    {
        Opened d(env.k);
        ASSERT_NE(d.box, nullptr);
        EXPECT_EQ(d.box->text(), QStringLiteral("ログイン時に起動する"));
        EXPECT_FALSE(d.shown());
        d.tick();
        EXPECT_TRUE(d.shown());
        EXPECT_TRUE(env.entryBytes().contains("Exec=\"/home/u/ペロリー/pellory\"\n"));
        d.form.close();
    }
    EXPECT_TRUE(QFileInfo::exists(env.entry()));        // closing keeps it
    // The mask leaves out bit 15, so a value of 0x8000 passes too; the other fifteen bits must be
    // clear.
    EXPECT_EQ(env.k.settings.OptionFlags & 0x7fff, 0);  // and it is no option of the settings file
    {
        Opened d(env.k);
        EXPECT_TRUE(d.shown());
        d.tick();
        EXPECT_FALSE(d.shown());
        EXPECT_FALSE(QFileInfo::exists(env.entry()));
        d.form.close();
    }
    {
        Opened d(env.k);
        EXPECT_FALSE(d.shown());
        d.form.close();
    }
    // The state is the file's presence, whoever made it.
    QDir().mkpath(QFileInfo(env.entry()).absolutePath());
    QFile made(env.entry());
    // An empty file is enough, since its content plays no part in the state shown.
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    Opened d(env.k);
    EXPECT_TRUE(d.shown());
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST(SettingsDialogAutostart, AnEntryThatCannotBeWrittenIsToldAndLeftUnticked) {
    AutostartEnv env;
    // A plain file now holds the name of the folder the entry needs, so neither the folder nor the
    // entry can be created.
    QFile blocker(env.config.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Opened d(env.k);
    d.tick();
    EXPECT_FALSE(d.shown());
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(
        env.prompter.shown[0].startsWith(QStringLiteral("ログイン時の起動を設定できませんでした")));
}

// The box takes a free place of the dialog: it covers no other control and its text fits.
TEST(SettingsDialogAutostart, TheBoxFitsBesideTheOtherControls) {
    AutostartEnv env;
    Opened d(env.k);
    const QRect box = d.box->geometry();
    EXPECT_TRUE(d.form.rect().contains(box));
    // A box narrower than its size hint would cut off its text.
    EXPECT_GE(box.width(), d.box->sizeHint().width());
    for (QWidget* other : d.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == d.box || !other->isVisible()) continue;
        EXPECT_FALSE(other->geometry().intersects(box)) << other->objectName().toStdString();
    }
    auto* topMost = d.form.chkTopMost;
    ASSERT_NE(topMost, nullptr);
    EXPECT_EQ(topMost->pos(), QPoint(16, 324));  // where it has always been
    EXPECT_GE(topMost->width(), topMost->sizeHint().width());
}

}  // namespace
