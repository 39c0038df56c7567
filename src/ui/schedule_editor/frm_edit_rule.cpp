/*
 * Opens the time dialog modally for a date-time or a schedule and turns its result into an
 * optional, empty when the user cancelled.
 */
#include "ui/schedule_editor/frm_edit_rule.h"

#include "ui/schedule_editor/frm_time_dialog.h"

namespace {

TimeDialogResult runTimeDialog(Kuroba& k, const QString& caption, const TimeDialogInput& input) {
    frmTimeDialog dialog(k, input);
    dialog.setWindowTitle(caption);
    dialog.exec();  // returns when the dialog hides itself
    // The result is read from the controls, so it must be taken while the dialog still exists.
    return dialog.result();
}

}  // namespace

std::optional<double> EditDateTime(Kuroba& k, const QString& caption, double value,
                                   bool allowForever) {
    const TimeDialogResult r =
        runTimeDialog(k, caption, TimeDialogInput::dateTime(value, allowForever));
    // Only a cancel gives nothing; the for-ever outcome passes because its value already holds the
    // for-ever date.
    if (r.outcome == TimeDialogResult::Outcome::Cancelled) return std::nullopt;
    return r.value;
}

std::optional<IntervalChoice> EditInterval(Kuroba& k, const QString& caption, double step,
                                           double mask, double base) {
    const TimeDialogResult r =
        runTimeDialog(k, caption, TimeDialogInput::schedule(step, mask, base));
    if (r.outcome != TimeDialogResult::Outcome::Ok) return std::nullopt;
    return IntervalChoice{r.value, r.mask};
}
