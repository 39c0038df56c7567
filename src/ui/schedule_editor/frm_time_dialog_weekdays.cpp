// The weekday rule panel (mode 1) and the n-th-weekday row (mode 0) of the time dialog.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/base/calendar.h"
#include "platform/twips.h"
#include "platform/vb_scroll_bar.h"
#include "core/schedule/dialog_value.h"
#include "ui/schedule_editor/frm_time_dialog.h"

namespace {
constexpr int32_t kCheckedText = VbRgb(255, 255, 255);
constexpr int32_t kUncheckedText = VbRgb(127, 127, 127);
constexpr int32_t kBoxBack = VbRgb(0, 0, 0);
}  // namespace

WeekdayBoxes frmTimeDialog::weekdayBoxes() const {
    WeekdayBoxes boxes;
    for (size_t i = 0; i < m_chkDay.size(); ++i) boxes.day[i] = m_chkDay[i]->isChecked();
    for (size_t k = 0; k < m_chkTurn.size(); ++k) boxes.turn[k] = m_chkTurn[k]->isChecked();
    return boxes;
}

// Checks the boxes the rule names; it never clears one.
void frmTimeDialog::setBoxes(const WeekdayBoxes& boxes) {
    for (size_t i = 0; i < m_chkDay.size(); ++i)
        if (boxes.day[i]) m_chkDay[i]->setChecked(true);
    for (size_t k = 0; k < m_chkTurn.size(); ++k)
        if (boxes.turn[k]) m_chkTurn[k]->setChecked(true);
}

void frmTimeDialog::chkYobi_Click() {
    if (m_chkYobi->isChecked()) {
        m_frmYobi->show();
        m_txtDay->hide();
        m_lblNichi->hide();
        m_scrDay->setNumber(0);
        m_scrDay->hide();
    } else {
        m_frmYobi->hide();
        m_txtDay->show();
        m_lblNichi->show();
        m_scrDay->show();
    }
}

void frmTimeDialog::chkBox_Click(QCheckBox* box) {
    SetCheckBoxColours(box, box->isChecked() ? kCheckedText : kUncheckedText, kBoxBack);
}

void frmTimeDialog::cmdAllTurn_Click() {
    for (QCheckBox* box : m_chkTurn) box->setChecked(true);
}

void frmTimeDialog::cmd5Weekday_Click() {
    for (size_t i = 0; i < m_chkDay.size(); ++i) m_chkDay[i]->setChecked(i >= 1 && i <= 5);
}

void frmTimeDialog::Cmd6Weekday_Click() {
    for (size_t i = 0; i < m_chkDay.size(); ++i) m_chkDay[i]->setChecked(i >= 1);
}

void frmTimeDialog::scrDai_Change() {
    m_lblDai->setText(QString::number(m_scrDai->number()));
    ApplyNthWeekday();
}

void frmTimeDialog::scrYobi_Change() {
    // 0 and 8 wrap round the week; the wrapped set runs this handler again.
    const int w = m_scrYobi->number();
    if (w == 0) {
        m_scrYobi->setNumber(7);
        return;
    }
    if (w == 8) {
        m_scrYobi->setNumber(1);
        return;
    }
    m_lblYobi->setText(WeekdayName(w));
    ApplyNthWeekday();
}

void frmTimeDialog::ApplyNthWeekday() {
    if (Updating == 1) return;
    const int n = m_scrDai->number();
    const int w = m_scrYobi->number();
    const double b = MakeDate(m_scrYear->number(), m_scrMonth->number(), m_scrDay->number());
    const int d = NthWeekdayOfMonth(b, n, w);
    if (d < 1) {
        // The month has no such day: the row goes back to the date shown.
        m_scrDai->setNumber(WeekOfMonth(b));
        m_scrYobi->setNumber(WeekdayOf(b));
    } else {
        m_scrDay->setNumber(d);
    }
}
