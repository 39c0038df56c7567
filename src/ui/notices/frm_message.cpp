#include "ui/notices/frm_message.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>

#include "core/base/own_options.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"
#include "ui/widgets/window_helpers.h"

namespace {

// Client area and controls, in twips. A label line holds 21 full-width 12-point characters.
constexpr int kWidth = 5400;
constexpr int kHeight = 2400;
constexpr int kMargin = 120;
constexpr int kInner = kWidth - 2 * kMargin;

}  // namespace

frmMessage::frmMessage(const MessageWindowContent& content, const ClockDisplay& clock,
                       QWidget* parent)
    : QDialog(parent),
      lblNow(MakeTwipsControl<QLabel>(this, "lblNow", {kMargin, kMargin, kInner, 255})),
      lblMessage(MakeTwipsControl<QLabel>(this, "lblMessage", {kMargin, 480, kInner, 855})),
      txtMessage(MakeTwipsControl<QPlainTextEdit>(this, "txtMessage", {kMargin, 480, kInner, 855})),
      lblMessage2(MakeTwipsControl<QLabel>(this, "lblMessage2", {kMargin, 1410, kInner, 375})),
      cmdClose(MakeTwipsControl<QPushButton>(
          this, "cmdClose", {(kWidth - 1215) / 2, 1890, 1215, 375}, QStringLiteral("閉じる"))),
      // Snooze sits right of the centred close button, on the same row.
      cmdSnooze(MakeTwipsControl<QPushButton>(this, "cmdSnooze", {3405, 1890, 1050, 375},
                                              QStringLiteral("再通知(&S)"))),
      txtSnooze(MakeTwipsControl<QSpinBox>(this, "txtSnooze",
                                           {4515, 1905, kWidth - kMargin - 4515, 345})),
      Timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("アラーム"));
    ResizeTwips(this, kWidth, kHeight);
    setFixedSize(size());

    lblNow->setFont(JapaneseFont(kMsPMincho, 9, true));
    // The texts come from alarms, maybe from another user's shared file: never markup.
    for (QLabel* label : {lblNow, lblMessage, lblMessage2}) label->setTextFormat(Qt::PlainText);
    lblNow->setText(content.nowText);

    const QFont messageFont = JapaneseFont(kMsPMincho, 12, true);
    lblMessage->setFont(messageFont);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(messageFont);
    txtMessage->setReadOnly(true);
    if (content.useTextBox) {
        txtMessage->setPlainText(content.message);
        lblMessage->hide();
    } else {
        lblMessage->setText(content.message);
        txtMessage->hide();
    }

    lblMessage2->setFont(JapaneseFont(kMsPGothic, 9));
    lblMessage2->setWordWrap(true);
    lblMessage2->setText(content.note);
    lblMessage2->setVisible(!content.note.isEmpty());

    cmdClose->setFont(JapaneseFont(kMsPGothic, 9));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &frmMessage::cmdClose_Click);

    cmdSnooze->setFont(JapaneseFont(kMsPGothic, 9));
    connect(cmdSnooze, &QPushButton::clicked, this, &frmMessage::cmdSnooze_Click);
    txtSnooze->setFont(JapaneseFont(kMsPGothic, 9));
    txtSnooze->setRange(OwnOptions::kMinSnoozeMinutes, OwnOptions::kMaxSnoozeMinutes);
    txtSnooze->setSuffix(QStringLiteral("分"));
    txtSnooze->setValue(content.snoozeMinutes);
    txtSnooze->setAccessibleName(QStringLiteral("再通知までの分"));
    txtSnooze->installEventFilter(this);
    cmdSnooze->setVisible(content.snoozable);
    txtSnooze->setVisible(content.snoozable);
    setTabOrder(cmdClose, cmdSnooze);
    setTabOrder(cmdSnooze, txtSnooze);

    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(kCloseAfterMs);
    connect(Timer, &QTimer::timeout, this, &frmMessage::Timer_Timer);

    ApplyClockColours(clock, this, lblNow, txtMessage);
    ApplyClockColours(clock, this, lblNow, lblMessage);
    // The note has no colours of its own: the clock's text colour on the window's back.
    SetWidgetColours(lblMessage2, clock.labelForeColour(), clock.windowBackColour());
}

frmMessage::~frmMessage() {
    // The style keeps what it drew here (the buttons in this window's colours) in the
    // application's pixmap cache, under keys of this window's palette that no later window
    // shares: without this every ring's window would leave its pictures behind.
    QPixmapCache::clear();
}

bool frmMessage::run() {
    m_closedByItself = false;
    m_snoozed = false;
    m_inputSeen = false;
    CenterForm(this);
    Timer->start();
    // Input reaches the control under the pointer or with the focus, not the window: the
    // application's events are looked at while the window is open.
    qApp->installEventFilter(this);
    exec();
    qApp->removeEventFilter(this);
    Timer->stop();
    return m_closedByItself;
}

void frmMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmMessage::Form_Activate() {
    activateWindow();
    cmdClose->setFocus(Qt::ActiveWindowFocusReason);
}

void frmMessage::cmdClose_Click() {
    reject();
}

MessageWindowOutcome frmMessage::outcome() const {
    MessageWindowOutcome o;
    o.closedByItself = m_closedByItself;
    o.snoozed = m_snoozed;
    o.snoozeMinutes = txtSnooze->value();
    o.inputSeen = m_inputSeen;
    return o;
}

bool frmMessage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
                noteInput();
            break;
        default:
            break;
    }
    // Enter in the minutes box means the minutes just typed: snooze with them.
    if (watched == txtSnooze && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtSnooze->interpretText();
            cmdSnooze->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMessage::cmdSnooze_Click() {
    // Like 閉じる: the user was there, so no away mark.
    m_snoozed = true;
    reject();
}

void frmMessage::noteInput() {
    m_inputSeen = true;
    if (Timer->isActive()) Timer->start();
}

void frmMessage::Timer_Timer() {
    m_closedByItself = true;
    accept();
}
