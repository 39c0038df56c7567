/*
 * Turns clicks on the clock's pop-up menu into command words. The constructor builds the menu and
 * connects each item to its own handler; the handler passes a fixed word to sendCommand(), which
 * sets it as the caption of the clock's date label. Nothing is returned to the menu, so a
 * command's effect depends on whoever reads that label.
 */
#include "alarm_admin/frm_mount.h"

#include <QAction>
#include <QMenu>

#include "engine/alarm_host.h"
#include "store/kuroba.h"

// Changes nothing and returns false, which callers read as "not registered".
bool CommitAlarm(Kuroba&, int16_t) {
    return false;
}

// The items are added to mnuWindow while the members are initialised, so it must stay declared
// before them in the class. The menu owns its actions and the dialog owns the menu.
frmMount::frmMount(Kuroba& k, QWidget* parent)
    : QDialog(parent),
      mnuWindow(new QMenu(QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"), this)),
      mnuSetting(mnuWindow->addAction(QStringLiteral("設定(&S)"))),
      mnuMount(mnuWindow->addAction(QStringLiteral("登録(&M)"))),
      mnuAlarmList(mnuWindow->addAction(QStringLiteral("一覧(&L)"))),
      mnuDisp(mnuWindow->addAction(QStringLiteral("掲示(&D)"))),
      mnuStop(mnuWindow->addAction(QStringLiteral("再生中止(&T)"))),
      mnuWindowMax(mnuWindow->addAction(QStringLiteral("最大化(&X)"))),
      mnuWindowMin(mnuWindow->addAction(QStringLiteral("最小化(&N)"))),
      mnuWindowQuit(mnuWindow->addAction(QStringLiteral("終了(C)"))),
      m_k(k) {
    setWindowTitle(QStringLiteral("アラームの登録"));
    connect(mnuSetting, &QAction::triggered, this, &frmMount::mnuSetting_Click);
    connect(mnuMount, &QAction::triggered, this, &frmMount::mnuMount_Click);
    connect(mnuAlarmList, &QAction::triggered, this, &frmMount::mnuAlarmList_Click);
    connect(mnuDisp, &QAction::triggered, this, &frmMount::mnuDisp_Click);
    connect(mnuStop, &QAction::triggered, this, &frmMount::mnuStop_Click);
    connect(mnuWindowMax, &QAction::triggered, this, &frmMount::mnuWindowMax_Click);
    connect(mnuWindowMin, &QAction::triggered, this, &frmMount::mnuWindowMin_Click);
    connect(mnuWindowQuit, &QAction::triggered, this, &frmMount::mnuWindowQuit_Click);
}

// Without a host the word is dropped silently.
void frmMount::sendCommand(const QString& word) {
    if (m_k.host) m_k.host->setLabelCaption(ClockLabel::Date, word);
}

void frmMount::mnuSetting_Click() {
    sendCommand(QStringLiteral("SETTING"));
}
void frmMount::mnuMount_Click() {
    sendCommand(QStringLiteral("MOUNT"));
}
void frmMount::mnuAlarmList_Click() {
    sendCommand(QStringLiteral("LIST"));
}
void frmMount::mnuDisp_Click() {
    sendCommand(QStringLiteral("DISP"));
}
void frmMount::mnuStop_Click() {
    sendCommand(QStringLiteral("STOP"));
}
void frmMount::mnuWindowMax_Click() {
    sendCommand(QStringLiteral("MAX"));
}
void frmMount::mnuWindowMin_Click() {
    sendCommand(QStringLiteral("MINI"));
}
void frmMount::mnuWindowQuit_Click() {
    sendCommand(QStringLiteral("QUIT"));
}
