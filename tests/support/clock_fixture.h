#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/kuroba.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "support/modal_driver.h"
#include "support/scripted_prompter.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/clock_window/frm_kuroba.h"

// A loaded clock window on the offscreen platform whose dialogs, registration window and
// pop-up menu are recorded and closed as soon as they are on screen.
class ClockWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Kuroba k;
    ScriptedPrompter prompter;
    std::unique_ptr<frmKuroba> clock;
    QStringList modals;            // class names of the dialogs run modally
    std::vector<int16_t> commits;  // the alarms the registration window opened on, -1 a new one
    int menus = 0;
    std::function<void(QMenu&)> onMenu;  // runs while the pop-up menu is "open"
    std::function<void(QDialog&)> onModal;

    std::unique_ptr<ModalAnswerer> answerer;

    void SetUp() override {
        k.prompter.use(prompter);
        clock = std::make_unique<frmKuroba>(k);
        answerer = std::make_unique<ModalAnswerer>([this](QWidget* w) {
            if (auto* menu = qobject_cast<QMenu*>(w)) {
                ++menus;
                if (onMenu) onMenu(*menu);
            } else if (auto* form = qobject_cast<frmMount*>(w)) {
                commits.push_back(openedOn(*form));
                form->cmdCancel->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
                modals << QString::fromLatin1(dialog->metaObject()->className());
                if (onModal) onModal(*dialog);
            }
        });
        beforeLoad();
        ASSERT_TRUE(clock->Form_Load(ProgramPaths::Beside(dir.path())));
    }

    // Runs before the start-up, for tests that put files into the program directory.
    virtual void beforeLoad() {}

    void TearDown() override {
        clock.reset();
        answerer.reset();
    }

    // The table index of the record the registration window shows, or -1 for a new alarm.
    int16_t openedOn(const frmMount& form) const {
        for (int32_t i = 0; i < k.AlarmCount(); ++i)
            if (k.Alarms[static_cast<size_t>(i)] == form.openedRecord())
                return static_cast<int16_t>(i);
        return -1;
    }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The captions of the menu items offered, in order.
    static QStringList offered(const QMenu& menu) {
        QStringList texts;
        for (const QAction* a : menu.actions())
            if (a->isVisible()) texts << a->text();
        return texts;
    }
};
