// Loading and unloading the clock window: the program's start-up and shut-down.
#include <QCloseEvent>
#include <QTimer>

#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/engine/program_start.h"
#include "core/engine/recovery_keeper.h"
#include "core/store/program_paths.h"
#include "core/store/recovery_file.h"
#include "ui/clock_window/frm_kuroba.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/widgets/twips.h"

bool frmKuroba::Form_Load(const ProgramPaths& paths) {
    const ClockMetricsAtLoad metrics{windowHeight(), windowWidth(), PixelsToTwips(lblDate->y()),
                                     PixelsToTwips(lblDate->height())};
    StartUp(m_k, paths, metrics, [this](Kuroba& k) {
        // The table is whole from the first catch-up tick on: what the catch-up rings and
        // reschedules reaches the recovery file too.
        if (m_recovery) m_recovery->start();
        if (m_unloaded)
            k.StartupCatchUp = false;
        else
            Timer_Timer(k);
    });
    // The clock runs on its own from here; ticks during the load would read a half-loaded table.
    if (!m_unloaded) armTimer();
    return !m_unloaded;
}

void frmKuroba::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    stopTimer();
    if (m_recovery) m_recovery->stop();
    // The recovery file goes only once the settings file holds what it held.
    if (SaveAtShutDown(m_k) && m_recovery) RemoveRecoveryFile(m_k);
    emit programEnded();
}

void frmKuroba::Resumed() {
    // A clock asleep between minutes ticks too: its wake-up may still lie ahead.
    if (m_unloaded || (!Timer->isActive() && !isSleeping())) return;
    tick();
    if (Timer->isActive()) armTimer();
}

void frmKuroba::stateMayHaveChanged() {
    m_k.stateChanged.notify();
}

void frmKuroba::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    stateMayHaveChanged();
}

void frmKuroba::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}
