/*
 * Runs the window in which alarms and their groups are listed, added, changed, moved and deleted.
 * The selected line is translated through m_list into an entry: zero or more is an index into the
 * alarm table, a negative value is the header of group -1 - entry. Commands turn away shared
 * entries before changing anything, then rebuild the list, since lines and entries are only valid
 * together. Moving an alarm takes two steps, with lblGMoving showing in between. The table can
 * change while a prompt is open, so alarms and groups are checked again after it.
 */
#include "ui/alarm_admin/frm_alarms.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/admin/alarm_groups.h"
#include "core/admin/storable_text.h"
#include "core/base/alarm_host.h"
#include "core/base/beeper.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/dialogs/file_box.h"
#include "core/engine/sound.h"
#include "platform/memory_return.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/notices/frm_record.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"
#include "ui/widgets/window_helpers.h"

namespace {

QPushButton* button(QWidget* parent, const char* name, const TwipsRect& at, const char* caption) {
    return MakeTwipsControl<QPushButton>(parent, name, at, QString::fromUtf8(caption));
}

}  // namespace

frmAlarms::frmAlarms(Kuroba& k, QWidget* parent)
    : QDialog(parent),
      txtInfo(MakeTwipsControl<QLineEdit>(this, "txtInfo", {120, 120, 7275, 375})),
      lstAlarm(MakeTwipsControl<AlarmListView>(this, "lstAlarm", {135, 585, 7275, 4170})),
      chkGroup(MakeTwipsControl<QCheckBox>(this, "chkGroup", {180, 4905, 1500, 240},
                                           QStringLiteral("ｸﾞﾙｰﾌﾟ表示(&G)"))),
      cmdGMake(button(this, "cmdGMake", {1755, 4860, 840, 330}, "作成(&A)")),
      cmdGRename(button(this, "cmdGRename", {2700, 4860, 1185, 330}, "名前変更(&N)")),
      cmdGDel(button(this, "cmdGDel", {3960, 4860, 825, 330}, "削除(&E)")),
      cmdGMove(button(this, "cmdGMove", {4860, 4860, 825, 330}, "移動(&O)")),
      lblGMoving(
          MakeTwipsControl<QLabel>(this, "lblGMoving", {5760, 4860, 1680, 375},
                                   QStringLiteral("移動先のグループをクリックしてください"))),
      Line1(MakeTwipsControl<QWidget>(this, "Line1", {180, 5265, 5670 - 180, kTwipsPerPixel})),
      cmdMount(button(this, "cmdMount", {150, 5385, 1035, 315}, "登録(&M)")),
      cmdChange(button(this, "cmdChange", {1260, 5385, 960, 315}, "変更(&R)")),
      cmdDelete(button(this, "cmdDelete", {2295, 5385, 1005, 315}, "削除(&D)")),
      cmdOpenRecord(button(this, "cmdOpenRecord", {3375, 5385, 960, 315}, "過去(&A)")),
      cmdPlay(button(this, "cmdPlay", {4410, 5385, 945, 315}, "♪(&P)")),
      cmdHelp(button(this, "cmdHelp", {5445, 5385, 375, 375}, "?")),
      cmdClose(button(this, "cmdClose", {5940, 5325, 1515, 495}, "閉じる(&C)")),
      m_k(k) {
    buildControls();
    // Form_Load
    CenterForm(this);
    // The host must be set before this window is made, as it is used unchecked; so are the beeper
    // and the prompter later on.
    ApplyClockColours(*m_k.host, this, lstAlarm, txtInfo);
    FillAlarmList();
}

// The timer gets a plain function rather than a member, so it can run after this window is gone.
frmAlarms::~frmAlarms() {
    // The lines of a long list are freed after this body, with the children: their memory is
    // handed back once the deletion is over.
    QTimer::singleShot(0, &ReturnFreedMemory);
}

void frmAlarms::buildControls() {
    setWindowTitle(QStringLiteral("アラーム予約"));
    setFont(JapaneseFont(kMsPGothic, 9));
    ResizeTwips(this, 7560, 5925);
    setFixedSize(size());
    SetWindowBackColour(this, kVbDarkGrey);

    lstAlarm->setFont(JapaneseFont(kMsMincho, 9));
    lstAlarm->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QWidget* w : {static_cast<QWidget*>(txtInfo), static_cast<QWidget*>(lstAlarm)})
        SetWidgetColours(w, kVbBlack, kVbWhite);

    SetCheckBoxColours(chkGroup, kVbWhite, kVbDarkGrey);
    lblGMoving->setWordWrap(true);
    SetWidgetColours(lblGMoving, kVbBlack, kVbGreen);
    lblGMoving->hide();

    SetWidgetColours(Line1, kVbGrey, kVbGrey);

    QWidget* order[] = {cmdMount, cmdChange, cmdDelete,  cmdOpenRecord, cmdPlay,
                        cmdHelp,  cmdClose,  txtInfo,    lstAlarm,      cmdGMake,
                        cmdGDel,  cmdGMove,  cmdGRename, chkGroup};
    // Links each control to the one before it, so the array alone decides the tab order.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The window opens with the focus on the first control of the tab order.
    cmdMount->setFocus();

    connect(chkGroup, &QCheckBox::toggled, this, &frmAlarms::chkGroup_Click);
    // The list's click: a left click (also on the line already selected) or a selection moved
    // with the keyboard. A selection moved by any other press or drag only shows its line, so
    // that txtInfo always shows the line the commands act on.
    connect(lstAlarm, &QAbstractItemView::pressed, this, [this] {
        // A left click on another line also changes the selection, with the button still down. The
        // handler below then only shows the line, so lstAlarm_Click runs once and a refused move
        // target is not reported twice.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) lstAlarm_Click();
    });
    // While a move waits, the arrow keys only walk the lines; Enter or Space chooses.
    connect(lstAlarm->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton ||
            (lstAlarm->movingByKey() && isMovePending()))
            showSelectedLine();
        else
            lstAlarm_Click();
    });
    // The list asks this first, so a waiting move gets Enter, Space and Escape before the list or
    // the dialog can act on them.
    lstAlarm->keyFilter = [this](QKeyEvent* event) { return moveKey(event); };
    connect(lstAlarm, &QAbstractItemView::doubleClicked, this, &frmAlarms::lstAlarm_DblClick);
    connect(cmdMount, &QPushButton::clicked, this, &frmAlarms::cmdMount_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmAlarms::cmdChange_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAlarms::cmdDelete_Click);
    connect(cmdOpenRecord, &QPushButton::clicked, this, &frmAlarms::cmdOpenRecord_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmAlarms::cmdPlay_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAlarms::cmdHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAlarms::cmdClose_Click);
    connect(cmdGMake, &QPushButton::clicked, this, &frmAlarms::cmdGMake_Click);
    connect(cmdGRename, &QPushButton::clicked, this, &frmAlarms::cmdGRename_Click);
    connect(cmdGDel, &QPushButton::clicked, this, &frmAlarms::cmdGDel_Click);
    connect(cmdGMove, &QPushButton::clicked, this, &frmAlarms::cmdGMove_Click);
}

void frmAlarms::FillAlarmList() {
    // While this is set, showSelectedLine does nothing, so a selection change during the refill
    // cannot write to txtInfo.
    m_filling = true;
    lstAlarm->clear();
    // The global function of the same name builds the lines together with the entries behind them;
    // m_list must be replaced whenever the shown lines are.
    m_list = ::FillAlarmList(m_k, chkGroup->isChecked());
    lstAlarm->setLines(m_list.Lines);
    m_filling = false;
    // With fewer than two alarms the box keeps its text, so a caller that needs it empty has to
    // clear it.
    if (m_k.AlarmCount() >= 2) txtInfo->clear();
}

bool frmAlarms::isMovePending() const {
    // The label itself is the flag for a waiting move. isHidden tells whether it was hidden
    // explicitly; isVisible would also be false while the whole window is hidden.
    return !lblGMoving->isHidden();
}

bool frmAlarms::moveKey(QKeyEvent* event) {
    // The keypad modifier is let through because the keypad's Enter carries it. With any other
    // modifier, or no move waiting, the key goes on to the list.
    if (!isMovePending() || event->modifiers() & ~Qt::KeypadModifier) return false;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // With no line selected the key is still taken, so Enter does not go on to press a
            // button of the dialog.
            if (lstAlarm->selectedRow() < 0)
                beep();
            else
                lstAlarm_Click();
            return true;
        case Qt::Key_Escape:
            endMove();
            return true;
        default:
            return false;
    }
}

void frmAlarms::endMove() {
    lblGMoving->hide();
    // m_moving keeps its old content; it is only read while a move waits, and cmdGMove_Click sets
    // it afresh.
    MovingIndex = -1;
}

void frmAlarms::beep() {
    m_k.beeper->Beep();
}

void frmAlarms::tell(const QString& text) {
    m_k.prompter->tell(text);
}

// The entry of the selected line in the table as it is now. A line whose record or group has
// gone meanwhile (the shared file was read again under the open list) rebuilds the list.
std::optional<int32_t> frmAlarms::selectedEntry() {
    const int line = lstAlarm->selectedRow();
    if (line < 0) return std::nullopt;
    const std::optional<int32_t> e = CurrentEntry(m_k, m_list, line);
    if (!e) {
        // The rebuild also drops the selection, so the stale line cannot be used a second time.
        FillAlarmList();
        beep();
    }
    return e;
}

// The selected alarm line's table index; a header line beeps and gives nothing.
std::optional<int32_t> frmAlarms::selectedAlarm() {
    const std::optional<int32_t> e = selectedEntry();
    // An empty `e` passes through without a beep: either nothing was selected or selectedEntry has
    // already beeped.
    if (e && *e < 0) {
        beep();
        return std::nullopt;
    }
    return e;
}

void frmAlarms::chkGroup_Click() {
    FillAlarmList();
}

// Returns false when there is no line to show, which also stops lstAlarm_Click from taking a move
// target.
bool frmAlarms::showSelectedLine() {
    if (m_filling) return false;
    const int line = lstAlarm->selectedRow();
    if (line < 0) return false;
    txtInfo->setText(lstAlarm->lineText(line));
    // A line longer than the box shows from its start, the time and the message first.
    txtInfo->setCursorPosition(0);
    return true;
}

void frmAlarms::lstAlarm_Click() {
    // While a move waits, the line shows too: a refused target stays selected.
    if (!showSelectedLine() || !isMovePending()) return;
    const std::optional<int32_t> e = selectedEntry();
    if (!e) return;
    // A header names its group directly and an alarm line stands for the group it is in: entry -3
    // gives group 2, entry 5 gives the group of alarm 5.
    const int32_t target = *e < 0 ? -1 - *e : m_k.Alarms[static_cast<size_t>(*e)].GroupIndex;
    // This and the next refusal return with the move still waiting, so another line can be chosen.
    if (IsSharedGroup(m_k, target)) {
        tell(ReadOnlyGroupName(m_k, target) + QStringLiteral("への移動はできません"));
        return;
    }
    if (target < 0 || target >= m_k.GroupCount()) {
        beep();
        return;
    }
    // The table may have shifted since the move began, so the alarm is looked up by the copy taken
    // then, not by the index alone.
    const std::optional<int32_t> moving = FindAlarm(m_k, m_moving, MovingIndex);
    if (!moving)
        beep();  // the alarm went away meanwhile
    else
        m_k.Alarms[static_cast<size_t>(*moving)].GroupIndex = target;
    m_k.stateChanged.notify();
    endMove();
    FillAlarmList();
}

void frmAlarms::lstAlarm_DblClick() {
    // Goes through the button, so a double click does nothing while cmdChange is disabled.
    cmdChange->click();
}

void frmAlarms::cmdMount_Click() {
    // -1 asks for a new alarm, where cmdChange_Click passes a table index. A waiting move goes on,
    // as its alarm is looked up again at the end.
    if (CommitAlarm(m_k, -1)) FillAlarmList();
}

void frmAlarms::cmdChange_Click() {
    const std::optional<int32_t> e = selectedAlarm();
    if (!e) return;
    if (IsSharedAlarm(m_k, *e)) {
        tell(ReadOnlyAlarmsName(m_k, m_k.Alarms[*e].GroupIndex) +
             QStringLiteral("は変更できません"));
        return;
    }
    // The index is narrowed to int16_t, so it must not exceed 32767.
    if (CommitAlarm(m_k, static_cast<int16_t>(*e))) {
        // The changed alarm may be the one waiting to be moved, and its copy in m_moving would
        // then be out of date.
        endMove();
        FillAlarmList();
    }
}

void frmAlarms::cmdDelete_Click() {
    const std::optional<int32_t> e = selectedAlarm();
    if (!e) return;
    if (IsSharedAlarm(m_k, *e)) {
        tell(ReadOnlyAlarmsName(m_k, m_k.Alarms[*e].GroupIndex) +
             QStringLiteral("は削除できません"));
        return;
    }
    // A copy, not a reference: the table can be reordered or shrink while the question is open,
    // and the copy is what finds the alarm again.
    const AlarmRecord doomed = m_k.Alarms[static_cast<size_t>(*e)];
    const QString question = lstAlarm->lineText(lstAlarm->selectedRow()) + QLatin1Char('\n') +
                             QStringLiteral("本当に削除してよいですか？");
    if (!m_k.prompter->askOkCancel(question, Prompter::Icon::Exclamation)) return;
    // The clock ticked on while the question was open.
    const std::optional<int32_t> now = FindAlarm(m_k, doomed, *e);
    // An alarm that rang or went away meanwhile only beeps; the list is rebuilt in either case.
    if (!now || !DeleteListedAlarm(m_k, *now)) beep();
    endMove();
    FillAlarmList();
    // FillAlarmList leaves the text alone when fewer than two alarms remain, which would keep the
    // deleted line on show.
    txtInfo->clear();
}

void frmAlarms::cmdPlay_Click() {
    const std::optional<int32_t> e = selectedAlarm();
    if (!e) return;
    // A copy, so the record keeps its path whatever PlayAlarmSound does with its argument.
    QString file = m_k.Alarms[static_cast<size_t>(*e)].SoundFile;
    PlayAlarmSound(m_k, file);
}

void frmAlarms::cmdOpenRecord_Click() {
    frmRecord::ShowFromAlarmList(m_k, this);
}

void frmAlarms::cmdHelp_Click() {
    ShowHelp(m_k, HelpPage::List);
}

void frmAlarms::cmdClose_Click() {
    hide();
}

// Escape and the title bar's close button end up here. The window is only hidden, without the
// finished signal QDialog::reject would send.
void frmAlarms::reject() {
    cmdClose_Click();
}

void frmAlarms::cmdGMake_Click() {
    // At the limit nothing happens, not even the question for a name.
    if (OwnGroupCount(m_k) >= kMaxGroups) return;
    const QString name = AskStorableText(m_k, QStringLiteral("ｸﾞﾙｰﾌﾟの名前を入力して下さい"),
                                         QString(), QString(), kGroupNameField);
    if (MakeGroup(m_k, name)) FillAlarmList();
}

void frmAlarms::cmdGRename_Click() {
    const std::optional<int32_t> e = selectedEntry();
    // Only header lines can be renamed; an alarm line is ignored without a beep.
    if (!e || *e >= 0) return;
    const int32_t g = -1 - *e;
    if (IsSharedGroup(m_k, g)) {
        tell(ReadOnlyGroupName(m_k, g) + QStringLiteral("は名前変更できません"));
        return;
    }
    const QString name =
        AskStorableText(m_k, QStringLiteral("グループの名前を何にしますか？"),
                        QStringLiteral("名前の変更"), m_k.Groups.value(g), kGroupNameField);
    // The groups may have changed while the name was typed, so the number is checked again before
    // it is used. An empty answer keeps the old name.
    if (name.isEmpty() || g >= m_k.GroupCount() || IsSharedGroup(m_k, g)) return;
    m_k.Groups[g] = name;
    m_k.stateChanged.notify();
    FillAlarmList();
}

void frmAlarms::cmdGMove_Click() {
    const std::optional<int32_t> e = selectedEntry();
    if (!e || *e < 0) return;
    if (IsSharedAlarm(m_k, *e)) {
        tell(ReadOnlyAlarmsName(m_k, m_k.Alarms[*e].GroupIndex) +
             QStringLiteral("は移動できません"));
        return;
    }
    // Only starts the move; lstAlarm_Click finishes it. Index and copy are set before the label
    // appears, because the label is what makes the next chosen line a target. Pressing the button
    // on another alarm replaces the one waiting.
    MovingIndex = *e;
    m_moving = m_k.Alarms[static_cast<size_t>(*e)];
    lblGMoving->show();
}

void frmAlarms::cmdGDel_Click() {
    const std::optional<int32_t> e = selectedEntry();
    if (!e || *e >= 0) return;
    const int32_t g = -1 - *e;
    if (IsSharedGroup(m_k, g)) {
        tell(ReadOnlyGroupName(m_k, g) + QStringLiteral("は削除できません"));
        return;
    }
    // The only group (the shared one aside) has nobody to take its alarms.
    if (!GroupHeir(m_k, g)) {
        beep();
        return;
    }
    const QString name = m_k.Groups.value(g);
    if (!m_k.prompter->askOkCancel(QStringLiteral("ｸﾞﾙｰﾌﾟ ") + name +
                                   QStringLiteral(" を削除してよいですか？")))
        return;
    // After the question, number g may belong to another group; a different name under it means
    // nothing is deleted.
    if (m_k.Groups.value(g) != name || !DeleteGroup(m_k, g)) beep();
    endMove();  // the alarms' group numbers changed
    FillAlarmList();
}
