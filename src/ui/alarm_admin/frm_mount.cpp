/*
 * Takes one alarm from the table to the registration window and back. CommitAlarm works on a copy
 * of the record, EditAlarmRecord shows that copy modally, and the table is written only after the
 * user registers. The table can change while the window is open, so the untouched copy is kept and
 * handed to the store step with the edited one. Form_Load must run before the window is shown,
 * because it fills the working schedule from the loaded record. The menu handlers share one helper
 * that writes to the clock.
 */
#include "ui/alarm_admin/frm_mount.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/admin/alarm_commit.h"
#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/base/sound_markers.h"
#include "core/engine/clock_tick.h"
#include "core/schedule/schedule_description.h"
#include "ui/widgets/window_helpers.h"

namespace {

const QString kVoid = QStringLiteral("VOID 設定できません");

void tell(Kuroba& k, const QString& text) {
    k.prompter->tell(text, Prompter::Icon::Exclamation);
}

// The record opened for a change is no longer in the table (it rang and was rescheduled, or
// was replaced meanwhile): offer to keep the user's work as a new alarm rather than write it
// over some other record.
bool storeVanished(Kuroba& k, const AlarmRecord& opened, const AlarmRecord& edited) {
    // The default alarm is never offered as a new one; the change is dropped after this message.
    if (IsDefaultAlarmMessage(opened.Message)) {
        tell(k, QStringLiteral("登録画面を開いている間に既定のアラームが見つからなくなったため、"
                               "変更を登録できませんでした。"));
        return false;
    }
    if (!k.prompter->askOkCancel(
            QStringLiteral(
                "変更していたアラームは、登録画面を開いている間に鳴ったか削除されたため、"
                "予約にありません。新しいアラームとして登録しますか？"),
            Prompter::Icon::Exclamation))
        return false;
    return StoreNewAlarm(k, edited);
}

}  // namespace

bool CommitAlarm(Kuroba& k, int16_t index) {
    AlarmRecord opened;
    // With three records, indexes 0 to 2 are changes, any negative index is a new alarm, and 3 or
    // more returns false before a window opens.
    if (index < 0)
        opened = NewAlarmRecord(k, k.host->Now());
    else if (index < k.AlarmCount())
        opened = k.Alarms[static_cast<size_t>(index)];
    else
        return false;

    const std::optional<AlarmRecord> edited = EditAlarmRecord(k, opened);
    if (!edited) return false;
    bool stored = false;
    if (index < 0) {
        stored = StoreNewAlarm(k, *edited);
        if (!stored)
            tell(k, QStringLiteral("アラームの数が上限に達しているため、これ以上登録できません。"));
    } else {
        // storeVanished runs only when the first store returns false.
        stored = StoreEditedAlarm(k, index, opened, *edited) || storeVanished(k, opened, *edited);
    }
    if (stored) RefreshNextAlarm(k);
    return stored;
}

std::optional<AlarmRecord> EditAlarmRecord(Kuroba& k, const AlarmRecord& record) {
    frmMount form(k, record);
    form.Form_Load();
    // The return value of exec is ignored: both endings just hide the window, and registered()
    // tells them apart while the form still exists.
    form.exec();
    return form.registered();
}

void frmMount::Form_Load() {
    int16_t kind = 0;
    // kind receives the marker found in the message: 2 selects the default alarm's restricted
    // window below, -1 ticks the time signal box.
    const QString text = StripSoundMarker(m_loaded.Message, kind);
    CenterForm(this);
    cmdMount->setEnabled(true);
    m_registered.reset();
    RingTime = m_loaded.RingTime;
    RepeatStep = m_loaded.RepeatStep;
    WeekdayMask = m_loaded.WeekdayMask;
    EndTime = m_loaded.EndTime;
    BulletinPeriod = m_loaded.BulletinPeriod;
    txtAlarmFile->setText(m_loaded.SoundFile);
    if (kind == 2) {
        // The default alarm: only its sound can be changed.
        Command1->setEnabled(false);
        // Disabling the labels also blocks the keyboard route, since their click handlers return
        // at once on a disabled label.
        for (QLabel* label : {lblFrom, lblStep, lblTo, lblDisp}) {
            label->setText(kVoid);
            label->setEnabled(false);
        }
        txtMessage->setText(kVoid);
        txtMessage->setEnabled(false);
        // The hidden box doubles as a flag: cmdMount_Click reads it to decide which message to
        // store.
        chkTimeSignal->hide();
        return;
    }
    showRingTime();
    lblStep->setText(DescribeSchedule(RepeatStep, WeekdayMask));
    showEndTime();
    lblDisp->setText(DescribeSchedule(BulletinPeriod, 0));
    txtMessage->setText(text);
    chkTimeSignal->setChecked(kind == -1);
}

std::optional<AlarmRecord> frmMount::registered() const {
    // A cancel disables 登録 on its way out.
    return cmdMount->isEnabled() ? m_registered : std::nullopt;
}

void frmMount::showRingTime() {
    lblFrom->setText(FormatAlarmTime(m_k.settings, RingTime));
}

void frmMount::showEndTime() {
    lblTo->setText(FormatAlarmTime(m_k.settings, EndTime));
}

void frmMount::sendCommand(const QString& word) {
    m_k.host->setLabelCaption(ClockLabel::Date, word);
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
