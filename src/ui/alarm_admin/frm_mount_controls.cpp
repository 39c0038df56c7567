// The controls of the registration window, placed from their twip table.
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <iterator>

#include "ui/alarm_admin/frm_mount.h"
#include "platform/fonts.h"
#include "platform/twips.h"

namespace {

constexpr int32_t kWhite = VbRgb(255, 255, 255);
constexpr int32_t kBlack = VbRgb(0, 0, 0);
constexpr int32_t kDarkGrey = VbRgb(64, 64, 64);

QLabel* heading(QWidget* parent, const char* text, int l, int t, int w, int h) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    SetWidgetColours(label, kWhite, kDarkGrey);
    label->setAutoFillBackground(false);  // transparent over the window
    PlaceTwips(label, l, t, w, h);
    return label;
}

QLabel* valueLabel(QWidget* parent, int l, int t, int w, int h) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    SetWidgetColours(label, kWhite, kBlack);
    PlaceTwips(label, l, t, w, h);
    return label;
}

QPushButton* button(QWidget* parent, const char* text, int l, int t, int w, int h) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    PlaceTwips(b, l, t, w, h);
    return b;
}

}  // namespace

void frmMount::buildControls() {
    setFont(JapaneseFont(kMsPGothic, 9));
    ResizeTwips(this, 4560, 4830);
    setFixedSize(size());
    SetWindowBackColour(this, kDarkGrey);

    lblTime = heading(this, "期間 (&T)：", 240, 180, 975, 270);
    // Outside the visible area: reached only with the keyboard.
    cmdTime = button(this, "*", 5265, 270, 255, 255);
    Command1 = button(this, "１回だけ(&O)", 2340, 180, 1335, 255);
    lblFrom = valueLabel(this, 240, 480, 3435, 315);
    Label5 = heading(this, "から", 3780, 540, 735, 285);
    lblStep = valueLabel(this, 240, 900, 3435, 315);
    Label7 = heading(this, "間隔で", 3780, 960, 735, 270);
    lblTo = valueLabel(this, 240, 1320, 3435, 315);
    Label6 = heading(this, "まで", 3780, 1380, 675, 270);
    Label4 = heading(this, "表示時間 (&D)：", 240, 1740, 1200, 210);
    cmdDisp = button(this, "*", 5265, 615, 255, 255);
    lblDisp = valueLabel(this, 240, 2040, 3435, 315);
    Label8 = heading(this, "ｱﾗｰﾑの音　またはﾌｧｲﾙ,、ｺﾏﾝﾄﾞ", 240, 2520, 3855, 270);
    cmdPlay = button(this, "再生♪(&P)", 240, 2760, 1095, 255);
    cmdVoiceRec = button(this, "肉声(&V)", 1380, 2760, 1035, 255);
    cmbRef = button(this, "参照(&R)...", 3180, 2760, 1095, 255);
    txtAlarmFile = new QLineEdit(this);
    PlaceTwips(txtAlarmFile, 240, 3045, 4095, 315);
    lblMessage = heading(this, "伝言文 (&M)", 240, 3540, 1335, 270);
    txtMessage = new QLineEdit(this);
    PlaceTwips(txtMessage, 240, 3780, 4095, 345);
    chkTimeSignal = new QCheckBox(QStringLiteral("時報として登録(&S)"), this);
    PlaceTwips(chkTimeSignal, 1860, 3480, 1815, 255);
    SetCheckBoxColours(chkTimeSignal, kWhite, kDarkGrey);
    cmdHelp = button(this, "?", 240, 4260, 375, 315);
    cmdMount = button(this, "登録", 1800, 4260, 1215, 375);
    cmdMount->setDefault(true);
    cmdCancel = button(this, "ｷｬﾝｾﾙ", 3120, 4260, 1215, 375);

    lblTime->setBuddy(cmdTime);
    Label4->setBuddy(cmdDisp);
    lblMessage->setBuddy(txtMessage);

    QWidget* order[] = {cmdTime,      Command1,   cmdDisp,       cmdPlay, cmdVoiceRec, cmbRef,
                        txtAlarmFile, txtMessage, chkTimeSignal, cmdHelp, cmdMount,    cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The first tab stop, so that Enter or Space opens the start-time dialog; left alone, the
    // dialog would hand the focus to its default button and a stray key would register.
    cmdTime->setFocus();
    for (QLabel* label : {lblFrom, lblStep, lblTo, lblDisp}) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
}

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

// The four value labels are clicked like buttons.
bool frmMount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label &&
            label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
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
    label->setAutoFillBackground(!pressed);
    label->repaint();
}
