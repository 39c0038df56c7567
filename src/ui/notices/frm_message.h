#pragma once
#include <QDialog>
#include <QTimer>

#include "core/base/alarm_host.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The message window "アラーム" of one ring: the ring time, the message (a label, or a text box
// for a long one), an optional note, a close button and, for a ring that is rescheduled, the
// snooze button with its minutes box. It closes by itself after 30 seconds.
class frmMessage final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 30000;

    frmMessage(const MessageWindowContent& content, const ClockDisplay& clock,
               QWidget* parent = nullptr);
    // How long the window waits before it closes by itself; set before run().
    void setCloseInterval(int milliseconds) { Timer.setInterval(milliseconds); }
    int closeInterval() const { return Timer.interval(); }
    // Shows the window modally; true when it closed by itself.
    bool run();
    // How the last run() ended: by itself, by 再通知 (with the minutes box), or by the user.
    MessageWindowOutcome outcome() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void cmdClose_Click();
    void Timer_Timer();
    void cmdSnooze_Click();

    QLabel* lblNow;
    QLabel* lblMessage;
    QPlainTextEdit* txtMessage;
    QLabel* lblMessage2;
    QPushButton* cmdClose;
    QPushButton* cmdSnooze;
    QSpinBox* txtSnooze;  // minutes until the snoozed copy rings
    QTimer Timer;
    bool m_closedByItself = false;
    bool m_snoozed = false;
};
