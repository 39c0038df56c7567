#pragma once
#include <QDialog>
#include <cstdint>
#include <optional>

#include "core/base/alarm_record.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
struct Kuroba;

// Registers a new alarm (index -1) or changes Alarms[index] (the last record is the default
// alarm) through the registration window; true when the user registered. Modal.
bool CommitAlarm(Kuroba& k, int16_t index);

// Shows the registration window on `record`, modally: the record as the user registered it, or
// nothing when the user cancelled.
std::optional<AlarmRecord> EditAlarmRecord(Kuroba& k, const AlarmRecord& record);

// The registration window "アラームの登録". It edits the record it is made with (Form_Load
// shows it) and ends by hiding itself; registered() then holds the result. It also hosts the
// clock window's pop-up menu mnuWindow, whose items write their command word into the clock's
// date line.
class frmMount final : public QDialog {
    Q_OBJECT
public:
    explicit frmMount(Kuroba& k, const AlarmRecord& record = AlarmRecord{},
                      QWidget* parent = nullptr);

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

    void Form_Load();
    void lblFrom_Click();
    void lblStep_Click();
    void lblTo_Click();
    void lblDisp_Click();
    void cmdTime_Click();
    void cmdDisp_Click();
    void Command1_Click();
    void cmdPlay_Click();
    void cmdVoiceRec_Click();
    void cmbRef_Click();
    void cmdHelp_Click();
    void cmdMount_Click();
    void cmdCancel_Click();
    // Escape and the frame's close box cancel, as cmdCancel does.
    void reject() override;

    // The record the window was opened on.
    const AlarmRecord& openedRecord() const { return m_loaded; }
    // The record as the user registered it; nothing while open or after a cancel.
    std::optional<AlarmRecord> registered() const;

    QLabel* const lblTime;
    QPushButton* const cmdTime;
    QPushButton* const Command1;
    QLabel* const lblFrom;
    QLabel* const Label5;
    QLabel* const lblStep;
    QLabel* const Label7;
    QLabel* const lblTo;
    QLabel* const Label6;
    QLabel* const Label4;
    QPushButton* const cmdDisp;
    QLabel* const lblDisp;
    QLabel* const Label8;
    QPushButton* const cmdPlay;
    QPushButton* const cmdVoiceRec;
    QPushButton* const cmbRef;
    QLineEdit* const txtAlarmFile;
    QLabel* const lblMessage;
    QLineEdit* const txtMessage;
    QCheckBox* const chkTimeSignal;
    QPushButton* const cmdHelp;
    QPushButton* const cmdMount;
    QPushButton* const cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendCommand(const QString& word);
    void buildControls();
    void connectHandlers();
    void setPressedLook(QLabel* label, bool pressed);
    void showRingTime();
    void showEndTime();
    // False, after telling the user, when a text would not survive the settings file.
    bool textsAreStorable(const QString& message);

    Kuroba& m_k;
    const AlarmRecord m_loaded;
    std::optional<AlarmRecord> m_registered;
    // The schedule as edited so far.
    double RingTime = 0;
    double RepeatStep = 0;
    double WeekdayMask = 0;
    double EndTime = 0;
    double BulletinPeriod = 0;
};
