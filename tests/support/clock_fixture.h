#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "ui/clock_window/frm_kuroba.h"
#include "core/base/kuroba.h"
#include "core/store/startup.h"
#include "support/scripted_prompter.h"

// A loaded clock window on the offscreen platform whose dialogs, registration window and
// pop-up menu are recorded instead of shown.
class ClockWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Kuroba k;
    ScriptedPrompter prompter;
    std::unique_ptr<frmKuroba> clock;
    QStringList modals;            // class names of the dialogs run modally
    std::vector<int16_t> commits;  // CommitAlarm indices
    int menus = 0;
    std::function<void(QMenu&)> onMenu;  // runs while the pop-up menu is "open"
    std::function<void(QDialog&)> onModal;

    void SetUp() override {
        k.prompter.use(prompter);
        clock = std::make_unique<frmKuroba>(k);
        ClockDialogs d;
        d.runModal = [this](QDialog& dialog) {
            modals << QString::fromLatin1(dialog.metaObject()->className());
            if (onModal) onModal(dialog);
        };
        d.commitAlarm = [this](Kuroba&, int16_t index) {
            commits.push_back(index);
            return false;
        };
        d.popUp = [this](QMenu& menu, const QPoint&) {
            ++menus;
            if (onMenu) onMenu(menu);
        };
        clock->setDialogs(d);
        beforeLoad();
        ASSERT_TRUE(clock->Form_Load(dir.path()));
    }

    // Runs before the start-up, for tests that put files into the program directory.
    virtual void beforeLoad() {}

    void TearDown() override { clock.reset(); }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The captions of the menu items offered, in order.
    static QStringList offered(const QMenu& menu) {
        QStringList texts;
        for (const QAction* a : menu.actions())
            if (a->isVisible()) texts << a->text();
        return texts;
    }
};
