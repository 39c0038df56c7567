// What the registration window's controls do.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/admin/alarm_commit.h"
#include "core/admin/voice_message.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/base/sound_markers.h"
#include "core/dialogs/file_box.h"
#include "core/engine/sound.h"
#include "core/media/media_control.h"
#include "core/schedule/schedule_description.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/schedule_editor/frm_edit_rule.h"

void frmMount::lblFrom_Click() {
    // The check is needed although a disabled label looks dead: cmdTime_Click calls this handler
    // directly from the keyboard.
    if (!lblFrom->isEnabled()) return;
    setPressedLook(lblFrom, true);
    if (const std::optional<double> v =
            EditDateTime(m_k, QStringLiteral("鳴らしはじめの時刻"), RingTime, false)) {
        RingTime = *v;
        showRingTime();
        // The end never stays before a newly chosen start. With 10:00 to 11:00, a new start of
        // 12:00 moves the end to 12:00 too, while a new start of 10:30 leaves 11:00 alone.
        if (EndTime < RingTime) {
            EndTime = RingTime;
            showEndTime();
        }
    }
    setPressedLook(lblFrom, false);
    // The focus moves on to the message even when the dialog was cancelled.
    txtMessage->setFocus();
}

void frmMount::lblStep_Click() {
    if (!lblStep->isEnabled()) return;
    setPressedLook(lblStep, true);
    // Step and weekday mask come back as a pair and are replaced together; a cancel keeps both.
    // The ring time goes along as the dialog's reference, so it should be settled first.
    if (const std::optional<IntervalChoice> c =
            EditInterval(m_k, QStringLiteral("鳴らす間隔"), RepeatStep, WeekdayMask, RingTime)) {
        RepeatStep = c->step;
        WeekdayMask = c->mask;
        lblStep->setText(DescribeSchedule(RepeatStep, WeekdayMask));
    }
    setPressedLook(lblStep, false);
}

void frmMount::lblTo_Click() {
    if (!lblTo->isEnabled()) return;
    setPressedLook(lblTo, true);
    // An end of for ever starts the dialog from the ring time.
    const double start = EndTime < kForeverDate ? EndTime : RingTime;
    if (const std::optional<double> v =
            EditDateTime(m_k, QStringLiteral("鳴らし終わりの時刻"), start, true)) {
        EndTime = *v;
        showEndTime();
    }
    setPressedLook(lblTo, false);
}

void frmMount::lblDisp_Click() {
    if (!lblDisp->isEnabled()) return;
    setPressedLook(lblDisp, true);
    // A display time has no weekdays, so the mask goes in as 0, the returned mask is dropped, and
    // -1 stands where the repeat interval passes its ring time.
    if (const std::optional<IntervalChoice> c =
            EditInterval(m_k, QStringLiteral("表示時間"), BulletinPeriod, 0, -1)) {
        BulletinPeriod = c->step;
        lblDisp->setText(DescribeSchedule(BulletinPeriod, 0));
    }
    setPressedLook(lblDisp, false);
}

// The start comes first because the other two dialogs are given RingTime. Cancelling one dialog
// does not stop the next from opening.
void frmMount::cmdTime_Click() {
    lblFrom_Click();
    lblStep_Click();
    lblTo_Click();
}

void frmMount::cmdDisp_Click() {
    lblDisp_Click();
}

// Makes step 0 and an end equal to the start, the combination that cmdMount_Click accepts without
// asking.
void frmMount::Command1_Click() {
    RepeatStep = 0;
    lblStep->setText(DescribeSchedule(RepeatStep, WeekdayMask));
    EndTime = RingTime;
    showEndTime();
}

void frmMount::cmdPlay_Click() {
    // The player gets a local copy, so the text box keeps what was typed whatever the call does to
    // the string.
    QString file = txtAlarmFile->text();
    PlayAlarmSound(m_k, file);
}

void frmMount::cmdVoiceRec_Click() {
    DeleteOrphanVoiceFiles(m_k);
    const QString recorded = RecordVoiceMessage(m_k);
    // An empty result leaves the earlier file name in place.
    if (!recorded.isEmpty()) txtAlarmFile->setText(recorded);
}

void frmMount::cmbRef_Click() {
    const QList<FileFilter> filters{
        {QStringLiteral("すべてのファイル"), QStringLiteral("*.*")},
        {QStringLiteral("WAVEサウンド"), QStringLiteral("*.wav")},
        {QStringLiteral("MIDIシーケンサ"), QStringLiteral("*.mid")},
        {QStringLiteral("Video for Windows"), QStringLiteral("*.avi")},
        {QStringLiteral("QuickTime"), QStringLiteral("*.mov")},
    };
    QString name = txtAlarmFile->text();
    // name carries the current text into the dialog and the choice out. A cancel returns before
    // the clock's sound control is touched.
    if (!OpenFileDialog(m_k, QStringLiteral("アラーム用のファイル"), filters, name)) return;
    // Probe the file with the clock's sound control; whatever it was playing stops.
    MediaControl& mci = *m_k.mci;
    mci.Command(QStringLiteral("Close"));
    mci.FileName = name;
    mci.Command(QStringLiteral("Open"));
    // The error is read straight after Open. The question appears only when that failed, and OK
    // keeps the name anyway, since the field also takes commands and other files.
    if (mci.Error() == 0 ||
        (m_k.prompter->askOkCancel(
            name + QStringLiteral("は音や映像のﾌｧｲﾙではありません。よろしいですか？"))))
        txtAlarmFile->setText(name);
    // Reached whether the name was taken or refused, so the probe never leaves the file open.
    mci.Command(QStringLiteral("Close"));
}

void frmMount::cmdHelp_Click() {
    ShowHelp(m_k, HelpPage::Register);
}

// The message is passed in because the caller may have put a marker before it, and the text is
// checked as it will be stored. The first text with a non-empty reason gets the focus and ends the
// check, so the user hears of one problem at a time.
bool frmMount::textsAreStorable(const QString& message) {
    const struct {
        QString text;
        QString field;
        QLineEdit* box;
    } texts[] = {
        {message, QStringLiteral("伝言文"), txtMessage},
        {txtAlarmFile->text(), QStringLiteral("ｱﾗｰﾑの音のﾌｧｲﾙ名"), txtAlarmFile},
    };
    for (const auto& t : texts) {
        const QString reason = UnstorableTextReason(t.text, t.field);
        if (reason.isEmpty()) continue;
        m_k.prompter->tell(reason, Prompter::Icon::Exclamation);
        t.box->setFocus();
        return false;
    }
    return true;
}

void frmMount::cmdMount_Click() {
    // isHidden is true only after an explicit hide, which Form_Load does for the default alarm.
    const bool normalMode = !chkTimeSignal->isHidden();
    // For the default alarm this marker is the whole message. The text box then holds only the
    // VOID notice, which must not be stored.
    QString message = kDefaultBeepMarker;
    if (normalMode)
        message = chkTimeSignal->isChecked() ? kTimeSignalMarker + txtMessage->text()
                                             : txtMessage->text();
    if (!textsAreStorable(message)) return;
    // With no interval, from 10:00 to 11:00 is contradictory. OK turns it into a single ring at
    // 10:00; Cancel returns to the open window with the schedule unchanged.
    if (RepeatStep == 0 && RingTime != EndTime) {
        if (!m_k.prompter->askOkCancel(QStringLiteral(
                "『から』と『まで』の時刻に間があるのに『間隔で』の時間が指定されていません。"
                "『から』と『まで』の時刻を同じにしてもいいですか（アラームは１回だけ鳴ります）")))
            return;
        EndTime = RingTime;
    }
    // Starting from the loaded record preserves any field this window does not edit.
    AlarmRecord r = m_loaded;
    r.RingTime = RingTime;
    r.RepeatStep = RepeatStep;
    r.WeekdayMask = WeekdayMask;
    r.EndTime = EndTime;
    r.BulletinPeriod = BulletinPeriod;
    r.SoundFile = txtAlarmFile->text();
    r.Message = message;
    // Must be set before hide(), which ends the modal loop and lets EditAlarmRecord read the
    // result.
    m_registered = r;
    hide();
}

void frmMount::cmdCancel_Click() {
    // The disabled button is the cancel mark that registered() tests; Form_Load enables it again.
    cmdMount->setEnabled(false);
    hide();
}

// QDialog's own reject is not called, so every way of cancelling leaves the same mark.
void frmMount::reject() {
    cmdCancel_Click();
}
