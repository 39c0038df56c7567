#include "ui/schedule_editor/frm_edit_rule.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/schedule/rule_encoding.h"
#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/widgets/vb_scroll_bar.h"

double EditDateTime(Kuroba& k, const QString& caption, double value, int16_t allowForever) {
    k.WorkAlarm.RingTime = value;
    k.WorkAlarm.RepeatStep = -1;  // a date-time
    frmTimeDialog dialog(k);
    dialog.setWindowTitle(caption);
    if (allowForever == 1) dialog.cmdPermanent->show();
    dialog.exec();  // returns when the dialog hides itself
    if (dialog.cmdOK->isEnabled())
        return MakeDate(dialog.scrYear->number(), dialog.scrMonth->number(),
                        dialog.scrDay->number()) +
               MakeTime(dialog.scrHour->number(), dialog.scrMinute->number(), 0);
    if (dialog.cmdPermanent->isEnabled()) return kEditorForeverDate;
    return -1;
}

int16_t EditInterval(Kuroba& k, const QString& caption, double& step, double& mask, double base) {
    k.WorkAlarm.RingTime = base;
    k.WorkAlarm.RepeatStep = step;
    k.WorkAlarm.WeekdayMask = mask;
    frmTimeDialog dialog(k);
    dialog.setWindowTitle(caption);
    dialog.exec();  // returns when the dialog hides itself
    if (!dialog.cmdOK->isEnabled()) return -1;
    const int months = dialog.scrMonth->number();
    const int hour = dialog.scrHour->number();
    const int minute = dialog.scrMinute->number();
    if (dialog.chkYobi->isChecked()) {
        step = WeekdaySchedule(months, dialog.scrDai->number(), dialog.scrYobi->number(), hour,
                               minute);
        mask = MaskOfBoxes(dialog.weekdayBoxes());
    } else {
        step = PlainSchedule(months, dialog.scrDay->number(), hour, minute);
        mask = 0;
    }
    return 0;
}
