// The weekday rule panel (mode 1) and the n-th-weekday row (mode 0) of the time dialog.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/base/calendar.h"
#include "core/schedule/dialog_value.h"
#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/vb_scroll_bar.h"

namespace {
// White captions mark ticked boxes and grey ones mark unticked boxes, both on black.
constexpr int32_t kCheckedText = kVbWhite;
constexpr int32_t kUncheckedText = VbRgb(127, 127, 127);
constexpr int32_t kBoxBack = kVbBlack;
}  // namespace

WeekdayBoxes frmTimeDialog::weekdayBoxes() const {
    WeekdayBoxes boxes;
    for (size_t i = 0; i < chkDay.size(); ++i) boxes.day[i] = chkDay[i]->isChecked();
    for (size_t k = 0; k < chkTurn.size(); ++k) boxes.turn[k] = chkTurn[k]->isChecked();
    return boxes;
}

// Checks the boxes the rule names; it never clears one.
void frmTimeDialog::setBoxes(const WeekdayBoxes& boxes) {
    for (size_t i = 0; i < chkDay.size(); ++i)
        if (boxes.day[i]) chkDay[i]->setChecked(true);
    for (size_t k = 0; k < chkTurn.size(); ++k)
        if (boxes.turn[k]) chkTurn[k]->setChecked(true);
}

void frmTimeDialog::chkYobi_Click() {
    if (chkYobi->isChecked()) {
        frmYobi->show();
        txtDay->hide();
        lblNichi->hide();
        // The old day is overwritten here and not kept; the other branch only shows the day
        // controls again.
        scrDay->setNumber(0);
        scrDay->hide();
    } else {
        frmYobi->hide();
        txtDay->show();
        lblNichi->show();
        scrDay->show();
    }
}

void frmTimeDialog::chkBox_Click(QCheckBox* box) {
    SetCheckBoxColours(box, box->isChecked() ? kCheckedText : kUncheckedText, kBoxBack);
}

void frmTimeDialog::cmdAllTurn_Click() {
    for (QCheckBox* box : chkTurn) box->setChecked(true);
}

void frmTimeDialog::cmd5Weekday_Click() {
    // Ticks outside 1 to 5 are cleared as well: with boxes 0 and 2 ticked before, box 0 ends up
    // clear and box 2 stays ticked.
    for (size_t i = 0; i < chkDay.size(); ++i) chkDay[i]->setChecked(i >= 1 && i <= 5);
}

void frmTimeDialog::Cmd6Weekday_Click() {
    for (size_t i = 0; i < chkDay.size(); ++i) chkDay[i]->setChecked(i >= 1);
}

void frmTimeDialog::scrDai_Change() {
    lblDai->setText(QString::number(scrDai->number()));
    ApplyNthWeekday();
}

void frmTimeDialog::scrYobi_Change() {
    // 0 and 8 wrap round the week; the wrapped set runs this handler again.
    const int w = scrYobi->number();
    // A step down from 1 gives 0 and becomes 7. The return leaves the label and the day to the
    // nested run, which sees the wrapped number.
    if (w == 0) {
        scrYobi->setNumber(7);
        return;
    }
    if (w == 8) {
        scrYobi->setNumber(1);
        return;
    }
    lblYobi->setText(WeekdayName(w));
    ApplyNthWeekday();
}

void frmTimeDialog::ApplyNthWeekday() {
    // While Updating is 1 the labels still follow the scroll bars, but neither the day nor the row
    // is set from here.
    if (Updating == 1) return;
    const int n = scrDai->number();
    const int w = scrYobi->number();
    const double b = MakeDate(scrYear->number(), scrMonth->number(), scrDay->number());
    // Empty when the month runs out first: a 28-day February has no fifth occurrence of any
    // weekday.
    const std::optional<int16_t> d = NthWeekdayOfMonth(b, n, w);
    if (!d) {
        // The month has no such day: the row goes back to the date shown.
        scrDai->setNumber(WeekOfMonth(b));
        // b was computed before the row is put back, so both numbers come from the same date even
        // if setting scrDai runs this method again and moves scrDay.
        scrYobi->setNumber(WeekdayOf(b));
    } else {
        scrDay->setNumber(*d);
    }
}
