#pragma once
#include <QDialog>
#include <cstdint>

class QAction;
class QMenu;
struct Kuroba;

// Registers a new alarm (index -1) or changes Alarms[index]; true when the user registered.
// Not built yet.
bool CommitAlarm(Kuroba& k, int16_t index);

// The registration window "アラームの登録". For now it hosts only the clock window's pop-up
// menu mnuWindow, whose items write their command word into the clock's date line.
class frmMount final : public QDialog {
    Q_OBJECT
public:
    explicit frmMount(Kuroba& k, QWidget* parent = nullptr);

    QMenu* const mnuWindow;
    QAction* const mnuSetting;
    QAction* const mnuMount;
    QAction* const mnuAlarmList;
    QAction* const mnuDisp;
    QAction* const mnuStop;
    QAction* const mnuWindowMax;
    QAction* const mnuWindowMin;
    QAction* const mnuWindowQuit;

    void mnuSetting_Click();
    void mnuMount_Click();
    void mnuAlarmList_Click();
    void mnuDisp_Click();
    void mnuStop_Click();
    void mnuWindowMax_Click();
    void mnuWindowMin_Click();
    void mnuWindowQuit_Click();

private:
    void sendCommand(const QString& word);

    Kuroba& m_k;
};
