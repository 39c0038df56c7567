/*
 * Loads a date-time or a repeat schedule into scroll bars, keeps the bars consistent while the
 * user moves them, and turns them back into one value when the dialog ends. The handlers of the
 * year, month, day, hour and minute bars refresh their text and call NormalizeValue, which
 * corrects the fields and writes them back. Updating stops the re-entry this causes, and LastValue
 * carries the last result into the next pass. Each way out disables the other two buttons before
 * hiding, and result() reads that state afterwards.
 */
#include "ui/schedule_editor/frm_time_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/schedule/dialog_value.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/vb_scroll_bar.h"
#include "ui/widgets/window_helpers.h"

namespace {

// A whole number from a schedule value that may come from a damaged file.
int64_t wholeOf(double v, bool rounded) {
    // Casting NaN, an infinity or a number beyond int64_t is undefined, so the first two become 0
    // and the rest is clamped first. Rounding turns 2.7 into 3, flooring turns it into 2.
    if (!std::isfinite(v)) return 0;
    const double w = rounded ? std::nearbyint(v) : std::floor(v);
    return static_cast<int64_t>(std::clamp(w, -1e15, 1e15));
}

}  // namespace

frmTimeDialog::~frmTimeDialog() {
    // No focus handling while the controls are torn down.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtMonth, txtDay, txtHour, txtMinute, lblHour})
        w->removeEventFilter(this);
}

void frmTimeDialog::connectHandlers() {
    // `changed` reports arrow clicks, drags and changes from code alike, so each scroll bar's
    // change and scroll handlers are one.
    connect(scrYear, &VbScrollBar::changed, this, &frmTimeDialog::scrYear_Change);
    connect(scrMonth, &VbScrollBar::changed, this, &frmTimeDialog::scrMonth_Change);
    connect(scrDay, &VbScrollBar::changed, this, &frmTimeDialog::scrDay_Change);
    connect(scrHour, &VbScrollBar::changed, this, &frmTimeDialog::scrHour_Change);
    connect(scrMinute, &VbScrollBar::changed, this, &frmTimeDialog::scrMinute_Change);
    connect(scrDai, &VbScrollBar::changed, this, &frmTimeDialog::scrDai_Change);
    connect(scrYobi, &VbScrollBar::changed, this, &frmTimeDialog::scrYobi_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmTimeDialog::cmdOK_Click);
    connect(cmdPermanent, &QPushButton::clicked, this, &frmTimeDialog::cmdPermanent_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmTimeDialog::cmdUndo_Click);
    connect(chkYobi, &QCheckBox::toggled, this, &frmTimeDialog::chkYobi_Click);
    // The lambda captures the box itself, so one handler serves the whole group and still knows
    // which box was toggled.
    for (QCheckBox* box : chkTurn)
        connect(box, &QCheckBox::toggled, this, [this, box] { chkBox_Click(box); });
    for (QCheckBox* box : chkDay)
        connect(box, &QCheckBox::toggled, this, [this, box] { chkBox_Click(box); });
    connect(cmdAllTurn, &QPushButton::clicked, this, &frmTimeDialog::cmdAllTurn_Click);
    connect(cmd5Weekday, &QPushButton::clicked, this, &frmTimeDialog::cmd5Weekday_Click);
    connect(cmd6Weekday, &QPushButton::clicked, this, &frmTimeDialog::Cmd6Weekday_Click);
    for (QLineEdit* box : {txtMonth, txtDay, txtHour, txtMinute}) box->installEventFilter(this);
    lblHour->installEventFilter(this);
}

double frmTimeDialog::now() const {
    return m_k.host->Now();
}

// Updating stays 1 while the bars are filled, so their handlers write the texts but NormalizeValue
// returns at once and never sees a half-loaded set of fields. One pass at the end then settles
// everything.
void frmTimeDialog::Form_Load() {
    CenterForm(this);
    cmdOK->setEnabled(true);
    Updating = 1;
    if (m_input.mode == TimeDialogMode::DateTime) {
        ArrangeForMode(TimeDialogMode::DateTime);
        LastValue = m_input.value;
        // Only the year bar is set in this mode. The other bars keep their design values, and the
        // closing NormalizeValue receives them together with LastValue.
        const DialogYears years = DialogYearsFor(LastValue);
        scrYear->setTopBottom(years.last, years.first);
        scrYear->setNumber(years.first);
    } else {
        // Year 0 is what makes NormalizeValue treat the fields as an interval instead of a date.
        scrYear->setTopBottom(kLastDialogYear, 0);
        scrYear->setNumber(0);
        LastValue = m_input.value;
        scrMonth->setTopBottom(63, 0);
        scrDay->setTopBottom(kMaxIntervalDays, 0);
        // The months are the whole multiples of kMonthUnit in the value; a negative or oversized
        // quotient is clamped to the bar's range of 0 to 63.
        scrMonth->setNumber(
            static_cast<int>(std::clamp<int64_t>(wholeOf(LastValue, true) / kMonthUnit, 0, 63)));
        scrHour->setNumber(HourOf(LastValue));
        scrMinute->setNumber(MinuteOf(LastValue));
        if (IsWeekdayRule(LastValue)) {
            // A rule without any mask bits takes its boxes from the base date, so the frame does
            // not start empty of a choice.
            chkYobi->setChecked(true);
            setBoxes(MaskBits(m_input.mask) != 0 ? BoxesOfMask(m_input.mask)
                                                 : BoxesOfDate(m_input.base));
            // A day number above 0 would make scrDay_Change untick chkYobi again.
            scrDay->setNumber(0);
        } else {
            setBoxes(BoxesOfDate(m_input.base));
            // Flooring drops the fraction before the remainder is taken, so 3.75 counts as 3 where
            // rounding would give 4. The remainder of a negative value is negative, hence the sign
            // change for a bar that starts at 0.
            const int64_t days = wholeOf(LastValue, false) % kMonthUnit;
            scrDay->setNumber(static_cast<int>(days < 0 ? -days : days));
        }
        scrYear->hide();
        scrDai->hide();
        scrYobi->hide();
        ArrangeForMode(m_input.mode);
        if (m_input.mode == TimeDialogMode::Period) {
            for (QWidget* w : std::initializer_list<QWidget*>{scrDai, scrYobi, chkYobi, lblYobi,
                                                              lblDai, lblDaiLabel})
                w->hide();
        }
    }
    if (m_input.allowForever) cmdPermanent->show();
    // The guard must be down before the call, or NormalizeValue would return without doing
    // anything.
    Updating = 0;
    NormalizeValue();
}

void frmTimeDialog::ArrangeForMode(TimeDialogMode mode) {
    if (mode == TimeDialogMode::Interval) {
        chkYobi->show();
        // The frame ends at 1260 + 1950 = 3210 twips and the cancel button at 1920 + 375 = 2295,
        // so the window grows by 915. That keeps the same 135 twips free below the frame as there
        // were below the button.
        const int grow = (kYobiFrameTop + kYobiFrameHeight) - (kUndoTop + kButtonHeight);
        setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight + grow));
    } else if (mode == TimeDialogMode::DateTime) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{scrDai, scrYobi, lblYobi, lblDai, lblDaiLabel})
            w->show();
    }
}

// Builds the value afresh from the bars instead of using LastValue. With the weekday rule ticked,
// the nth-week and weekday bars take the place of the day count.
double frmTimeDialog::heldValue() const {
    const int months = scrMonth->number();
    const int hour = scrHour->number();
    const int minute = scrMinute->number();
    if (m_input.mode == TimeDialogMode::DateTime)
        return MakeDate(scrYear->number(), months, scrDay->number()) + MakeTime(hour, minute, 0);
    if (chkYobi->isChecked())
        return WeekdaySchedule(months, scrDai->number(), scrYobi->number(), hour, minute);
    return PlainSchedule(months, scrDay->number(), hour, minute);
}

TimeDialogResult frmTimeDialog::result() const {
    // Each way out disables the buttons it did not take, so the ones still enabled tell it.
    using Outcome = TimeDialogResult::Outcome;
    // The test order matters: OK leaves only cmdOK enabled, the for-ever button only itself, and a
    // cancel neither of the two. Before any way out is taken all three are enabled, so the answer
    // would read Ok.
    if (cmdOK->isEnabled()) {
        const bool rule = m_input.mode != TimeDialogMode::DateTime && chkYobi->isChecked();
        return {Outcome::Ok, heldValue(), rule ? MaskOfBoxes(weekdayBoxes()) : 0.0};
    }
    if (cmdPermanent->isEnabled()) return {Outcome::Forever, kEditorForeverDate, 0};
    return {Outcome::Cancelled, 0, 0};
}

// Writing a corrected number back fires that bar's handler, which calls this method again; the
// guard ends such inner calls at once.
void frmTimeDialog::NormalizeValue() {
    if (Updating == 1) return;
    Updating = 1;
    const DialogFields fields{scrYear->number(), scrMonth->number(), scrDay->number(),
                              scrHour->number(), scrMinute->number()};
    double v = 0;
    int hour = 0;
    int minute = 0;
    if (scrYear->number() == 0) {
        const NormalizedInterval r = NormalizeIntervalFields(fields, LastValue);
        scrMonth->setNumber(r.months);
        scrDay->setNumber(r.days);
        // The handlers are also called directly, so the texts are rewritten even where the
        // corrected number equals the one the bar already had.
        scrMonth_Change();
        scrDay_Change();
        v = r.value;
        hour = r.hour;
        minute = r.minute;
    } else {
        // The year bar runs from its last year at the top to its first at the bottom, so bottom()
        // is passed as the lower limit and top() as the upper one.
        const NormalizedDate r =
            NormalizeDateFields(fields, LastValue, now(), scrYear->bottom(), scrYear->top());
        scrYear->setNumber(r.year);
        scrMonth->setNumber(r.month);
        scrDay->setNumber(r.day);
        scrDai->setNumber(r.dai);
        scrYobi->setNumber(r.yobi);
        scrYear_Change();
        scrMonth_Change();
        scrDay_Change();
        scrDai_Change();
        scrYobi_Change();
        v = r.value;
        hour = r.hour;
        minute = r.minute;
    }
    scrHour->setNumber(hour);
    scrMinute->setNumber(minute);
    // This result is the reference value for the next change.
    LastValue = v;
    Updating = 0;
}

void frmTimeDialog::scrYear_Change() {
    lblYear->setText(QString::number(scrYear->number()));
    NormalizeValue();
}

void frmTimeDialog::scrMonth_Change() {
    txtMonth->setText(QString::number(scrMonth->number()));
    NormalizeValue();
}

void frmTimeDialog::scrDay_Change() {
    txtDay->setText(QString::number(scrDay->number()));
    NormalizeValue();
    // A day count and a weekday rule exclude each other.
    if (scrDay->number() > 0) chkYobi->setChecked(false);
}

void frmTimeDialog::scrHour_Change() {
    const int h = scrHour->number();
    txtHour->setText(QString::number(h));
    lblHour->setText(HourCaption(m_k.settings, m_input.mode == TimeDialogMode::DateTime, h));
    NormalizeValue();
}

void frmTimeDialog::scrMinute_Change() {
    // Padded to two digits, so 5 is shown as 05.
    txtMinute->setText(QStringLiteral("%1").arg(scrMinute->number(), 2, 10, QLatin1Char('0')));
    NormalizeValue();
}

void frmTimeDialog::cmdOK_Click() {
    // An incomplete rule returns before any button is disabled, so the dialog stays open and
    // result() is not affected.
    if (chkYobi->isChecked() && !IsCompleteRule(weekdayBoxes())) {
        m_k.prompter->tell(QStringLiteral("曜日指定をしてください"));
        return;
    }
    cmdPermanent->setEnabled(false);
    cmdUndo->setEnabled(false);
    hide();
}

void frmTimeDialog::cmdPermanent_Click() {
    cmdOK->setEnabled(false);
    cmdUndo->setEnabled(false);
    hide();
}

// With both other buttons disabled, result() falls through to Cancelled. Hiding a modal dialog
// also ends its exec().
void frmTimeDialog::cmdUndo_Click() {
    cmdOK->setEnabled(false);
    cmdPermanent->setEnabled(false);
    hide();
}

void frmTimeDialog::reject() {
    cmdUndo_Click();
}
