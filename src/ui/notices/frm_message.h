#pragma once
#include <QDialog>

#include "core/base/alarm_host.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

// The message window "アラーム" of one ring: the ring time, the message (a label, or a text box
// for a long one), an optional note, a close button and, for a ring that is rescheduled, the
// snooze button with its minutes box. It closes by itself after 30 seconds.
class frmMessage final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 30000;

    frmMessage(const MessageWindowContent& content, const ClockDisplay& clock,
               QWidget* parent = nullptr);
    ~frmMessage() override;
    // Shows the window modally; true when it closed by itself. Any key or click inside it
    // starts its close timer over.
    bool run();
    // How the last run() ended: by itself, by 再通知 (with the minutes box), or by the user.
    MessageWindowOutcome outcome() const;

    QLabel* const lblNow;
    QLabel* const lblMessage;
    QPlainTextEdit* const txtMessage;
    QLabel* const lblMessage2;
    QPushButton* const cmdClose;
    QPushButton* const cmdSnooze;
    QSpinBox* const txtSnooze;  // minutes until the snoozed copy rings
    QTimer* const Timer;        // closes the window after kCloseAfterMs, from run() on

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void cmdClose_Click();
    void Timer_Timer();
    void cmdSnooze_Click();
    // Someone at the screen used the window: it stays open another full interval.
    void noteInput();

    bool m_closedByItself = false;
    bool m_snoozed = false;
    bool m_inputSeen = false;
};
