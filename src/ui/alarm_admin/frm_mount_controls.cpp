// The registration window and its controls, built from their twip table.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <iterator>

#include "ui/alarm_admin/frm_mount.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/focus_mark.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"

namespace {

// Headings take the window's own dark grey and carry the access keys, marked by & in the text.
QLabel* heading(QWidget* parent, const char* name, const TwipsRect& at, const char* text) {
    auto* label = MakeTwipsControl<QLabel>(parent, name, at, QString::fromUtf8(text));
    SetWidgetColours(label, kVbWhite, kVbDarkGrey);
    label->setAutoFillBackground(false);  // transparent over the window
    return label;
}

// Plain text is forced because a QLabel otherwise guesses the format and would render text that
// looks like HTML. The black background is more than decoration: setPressedLook switches its
// filling off and on to show a press.
QLabel* valueLabel(QWidget* parent, const char* name, const TwipsRect& at) {
    auto* label = MakeTwipsControl<QLabel>(parent, name, at);
    label->setTextFormat(Qt::PlainText);
    SetWidgetColours(label, kVbWhite, kVbBlack);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const TwipsRect& at, const char* text) {
    return MakeTwipsControl<QPushButton>(parent, name, at, QString::fromUtf8(text));
}

}  // namespace

// Members are initialised in the order the class declares them, so mnuWindow exists before the
// actions are added to it, and m_k and m_loaded are set only after the last control; the helpers
// called in this list must not use either. Each control has this window as its parent, which
// deletes it. m_loaded is a copy, so later changes to the caller's record do not reach the window.
// The value labels stay empty until Form_Load.
frmMount::frmMount(Kuroba& k, const AlarmRecord& record, QWidget* parent)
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
      lblTime(heading(this, "lblTime", {240, 180, 975, 270}, "期間 (&T)：")),
      // Outside the visible area: reached only with the keyboard.
      cmdTime(button(this, "cmdTime", {5265, 270, 255, 255}, "*")),
      Command1(button(this, "Command1", {2340, 180, 1335, 255}, "１回だけ(&O)")),
      lblFrom(valueLabel(this, "lblFrom", {240, 480, 3435, 315})),
      Label5(heading(this, "Label5", {3780, 540, 735, 285}, "から")),
      lblStep(valueLabel(this, "lblStep", {240, 900, 3435, 315})),
      Label7(heading(this, "Label7", {3780, 960, 735, 270}, "間隔で")),
      lblTo(valueLabel(this, "lblTo", {240, 1320, 3435, 315})),
      Label6(heading(this, "Label6", {3780, 1380, 675, 270}, "まで")),
      Label4(heading(this, "Label4", {240, 1740, 1200, 210}, "表示時間 (&D)：")),
      cmdDisp(button(this, "cmdDisp", {5265, 615, 255, 255}, "*")),
      lblDisp(valueLabel(this, "lblDisp", {240, 2040, 3435, 315})),
      Label8(heading(this, "Label8", {240, 2520, 3855, 270}, "ｱﾗｰﾑの音　またはﾌｧｲﾙ,、ｺﾏﾝﾄﾞ")),
      cmdPlay(button(this, "cmdPlay", {240, 2760, 1095, 255}, "再生♪(&P)")),
      cmdVoiceRec(button(this, "cmdVoiceRec", {1380, 2760, 1035, 255}, "肉声(&V)")),
      cmbRef(button(this, "cmbRef", {3180, 2760, 1095, 255}, "参照(&R)...")),
      txtAlarmFile(MakeTwipsControl<QLineEdit>(this, "txtAlarmFile", {240, 3045, 4095, 315})),
      lblMessage(heading(this, "lblMessage", {240, 3540, 1335, 270}, "伝言文 (&M)")),
      txtMessage(MakeTwipsControl<QLineEdit>(this, "txtMessage", {240, 3780, 4095, 345})),
      chkTimeSignal(MakeTwipsControl<QCheckBox>(this, "chkTimeSignal", {1860, 3480, 1815, 255},
                                                QStringLiteral("時報として登録(&S)"))),
      cmdHelp(button(this, "cmdHelp", {240, 4260, 375, 315}, "?")),
      cmdMount(button(this, "cmdMount", {1800, 4260, 1215, 375}, "登録")),
      cmdCancel(button(this, "cmdCancel", {3120, 4260, 1215, 375}, "ｷｬﾝｾﾙ")),
      m_k(k),
      m_loaded(record) {
    setWindowTitle(QStringLiteral("アラームの登録"));
    connect(mnuSetting, &QAction::triggered, this, &frmMount::mnuSetting_Click);
    connect(mnuMount, &QAction::triggered, this, &frmMount::mnuMount_Click);
    connect(mnuAlarmList, &QAction::triggered, this, &frmMount::mnuAlarmList_Click);
    connect(mnuDisp, &QAction::triggered, this, &frmMount::mnuDisp_Click);
    connect(mnuStop, &QAction::triggered, this, &frmMount::mnuStop_Click);
    connect(mnuWindowMax, &QAction::triggered, this, &frmMount::mnuWindowMax_Click);
    connect(mnuWindowMin, &QAction::triggered, this, &frmMount::mnuWindowMin_Click);
    connect(mnuWindowQuit, &QAction::triggered, this, &frmMount::mnuWindowQuit_Click);
    // Buddies, filters and tab order need finished controls, so this comes after the whole
    // initialiser list.
    buildControls();
    connectHandlers();
}

// Positions are in twips, 1440 to the inch, so at 96 dots per inch 15 twips make one pixel and
// 4560 by 4830 comes to 304 by 322 pixels. The two keyboard buttons start at 5265, which is 705
// twips beyond the right edge.
void frmMount::buildControls() {
    setFont(JapaneseFont(kMsPGothic, 9));
    ResizeTwips(this, 4560, 4830);
    // This freezes the size just set, so it must follow the resize. A window the user could widen
    // would uncover the two keyboard buttons.
    setFixedSize(size());
    SetWindowBackColour(this, kVbDarkGrey);

    SetCheckBoxColours(chkTimeSignal, kVbWhite, kVbDarkGrey);
    // Enter in a text box therefore registers the alarm.
    cmdMount->setDefault(true);

    // A label's access key goes to its buddy. The message heading needs no filter, because a text
    // box as buddy only receives the focus.
    lblTime->setBuddy(cmdTime);
    Label4->setBuddy(cmdDisp);
    lblMessage->setBuddy(txtMessage);
    // A label's access key would also press a button buddy: the schedule dialogs open on the
    // next Enter or Space, never on the access key itself.
    lblTime->installEventFilter(this);
    Label4->installEventFilter(this);
    // The two keyboard buttons lie outside the window; their labels show the focus instead.
    new FocusMark(lblFrom, cmdTime);
    new FocusMark(lblDisp, cmdDisp);

    QWidget* order[] = {cmdTime,      Command1,   cmdDisp,       cmdPlay, cmdVoiceRec, cmbRef,
                        txtAlarmFile, txtMessage, chkTimeSignal, cmdHelp, cmdMount,    cmdCancel};
    // Each call links one neighbouring pair, so the loop starts at 1: twelve controls make eleven
    // links. A new control has to be put into the array to get a defined place in the order.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The first tab stop, so that Enter or Space opens the start-time dialog; left alone, the
    // dialog would hand the focus to its default button and a stray key would register.
    cmdTime->setFocus();
    // A QLabel has no clicked signal, so these four get their clicks through eventFilter, and the
    // hand cursor shows that they can be pressed.
    for (QLabel* label : {lblFrom, lblStep, lblTo, lblDisp}) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
}

// Only the push buttons are wired here. The menu actions are connected in the constructor, and the
// value labels reach their handlers through eventFilter.
void frmMount::connectHandlers() {
    connect(cmdTime, &QPushButton::clicked, this, &frmMount::cmdTime_Click);
    connect(cmdDisp, &QPushButton::clicked, this, &frmMount::cmdDisp_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMount::Command1_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmMount::cmdPlay_Click);
    connect(cmdVoiceRec, &QPushButton::clicked, this, &frmMount::cmdVoiceRec_Click);
    connect(cmbRef, &QPushButton::clicked, this, &frmMount::cmbRef_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMount::cmdHelp_Click);
    connect(cmdMount, &QPushButton::clicked, this, &frmMount::cmdMount_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMount::cmdCancel_Click);
}

// The four value labels are clicked like buttons; two headings only move the focus.
bool frmMount::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the event from QLabel, whose own handling would click the button.
    // buddy() is not null here, since buildControls sets both buddies before it installs the
    // filters.
    if (event->type() == QEvent::Shortcut && (watched == lblTime || watched == Label4)) {
        static_cast<QLabel*>(watched)->buddy()->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* label = qobject_cast<QLabel*>(watched);
        // The label that took the press also gets the release, even when the pointer has left it.
        // The position is relative to the label, so dragging off before letting go cancels the
        // click.
        if (label &&
            label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            // At most one of these matches. Each handler runs its modal dialog inside this call,
            // so the filter returns only after that dialog has closed. A release on one of the two
            // headings matches none and is simply swallowed.
            if (label == lblFrom) lblFrom_Click();
            if (label == lblStep) lblStep_Click();
            if (label == lblTo) lblTo_Click();
            if (label == lblDisp) lblDisp_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// While its dialog is open a value label is see-through, a pressed look.
void frmMount::setPressedLook(QLabel* label, bool pressed) {
    // Without its own fill the label shows the window's grey instead of black.
    label->setAutoFillBackground(!pressed);
    // repaint draws at once, where update would wait for the event loop; the new look is on screen
    // before the handler goes on to open its dialog.
    label->repaint();
}
