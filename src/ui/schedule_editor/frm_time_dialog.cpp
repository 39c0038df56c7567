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
#include "platform/twips.h"
#include "platform/vb_scroll_bar.h"
#include "platform/window_helpers.h"
#include "core/schedule/dialog_value.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"

namespace {

// A whole number from a schedule value that may come from a damaged file.
int64_t wholeOf(double v, bool rounded) {
    if (!std::isfinite(v)) return 0;
    const double w = rounded ? std::nearbyint(v) : std::floor(v);
    return static_cast<int64_t>(std::clamp(w, -1e15, 1e15));
}

}  // namespace

frmTimeDialog::frmTimeDialog(Kuroba& k, QWidget* parent) : QDialog(parent), m_k(k) {
    buildValueRow();
    buildWeekdayControls();
    buildTabOrder();
    connectHandlers();
    m_txtMonth->setFocus();
    Form_Load();
}

frmTimeDialog::~frmTimeDialog() {
    // No focus handling while the controls are torn down.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_txtMonth, m_txtDay, m_txtHour, m_txtMinute, m_lblHour})
        w->removeEventFilter(this);
}

void frmTimeDialog::connectHandlers() {
    // `changed` reports arrow clicks, drags and changes from code alike, so each scroll bar's
    // change and scroll handlers are one.
    connect(m_scrYear, &VbScrollBar::changed, this, &frmTimeDialog::scrYear_Change);
    connect(m_scrMonth, &VbScrollBar::changed, this, &frmTimeDialog::scrMonth_Change);
    connect(m_scrDay, &VbScrollBar::changed, this, &frmTimeDialog::scrDay_Change);
    connect(m_scrHour, &VbScrollBar::changed, this, &frmTimeDialog::scrHour_Change);
    connect(m_scrMinute, &VbScrollBar::changed, this, &frmTimeDialog::scrMinute_Change);
    connect(m_scrDai, &VbScrollBar::changed, this, &frmTimeDialog::scrDai_Change);
    connect(m_scrYobi, &VbScrollBar::changed, this, &frmTimeDialog::scrYobi_Change);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmTimeDialog::cmdOK_Click);
    connect(m_cmdPermanent, &QPushButton::clicked, this, &frmTimeDialog::cmdPermanent_Click);
    connect(m_cmdUndo, &QPushButton::clicked, this, &frmTimeDialog::cmdUndo_Click);
    connect(m_chkYobi, &QCheckBox::toggled, this, &frmTimeDialog::chkYobi_Click);
    for (QCheckBox* box : m_chkTurn)
        connect(box, &QCheckBox::toggled, this, [this, box] { chkBox_Click(box); });
    for (QCheckBox* box : m_chkDay)
        connect(box, &QCheckBox::toggled, this, [this, box] { chkBox_Click(box); });
    connect(m_cmdAllTurn, &QPushButton::clicked, this, &frmTimeDialog::cmdAllTurn_Click);
    connect(m_cmd5Weekday, &QPushButton::clicked, this, &frmTimeDialog::cmd5Weekday_Click);
    connect(m_cmd6Weekday, &QPushButton::clicked, this, &frmTimeDialog::Cmd6Weekday_Click);
    for (QLineEdit* box : {m_txtMonth, m_txtDay, m_txtHour, m_txtMinute})
        box->installEventFilter(this);
    m_lblHour->installEventFilter(this);
}

double frmTimeDialog::now() const {
    return m_k.host->Now();
}

void frmTimeDialog::Form_Load() {
    CenterForm(this);
    m_cmdOK->setEnabled(true);
    Updating = 1;
    const AlarmRecord& in = m_k.WorkAlarm;
    if (in.RepeatStep < 0) {
        m_mode = 0;
        ArrangeForMode(0);
        LastValue = in.RingTime;
        const DialogYears years = DialogYearsFor(LastValue);
        m_scrYear->setTopBottom(years.last, years.first);
        m_scrYear->setNumber(years.first);
    } else {
        m_mode = in.RingTime >= 0 ? 1 : 2;
        m_scrYear->setTopBottom(kLastDialogYear, 0);
        m_scrYear->setNumber(0);
        LastValue = in.RepeatStep;
        m_scrMonth->setTopBottom(63, 0);
        m_scrDay->setTopBottom(kMaxIntervalDays, 0);
        m_scrMonth->setNumber(
            static_cast<int>(std::clamp<int64_t>(wholeOf(LastValue, true) / kMonthUnit, 0, 63)));
        m_scrHour->setNumber(HourOf(LastValue));
        m_scrMinute->setNumber(MinuteOf(LastValue));
        if (IsWeekdayRule(LastValue)) {
            m_chkYobi->setChecked(true);
            setBoxes(MaskBits(in.WeekdayMask) != 0 ? BoxesOfMask(in.WeekdayMask)
                                                   : BoxesOfDate(in.RingTime));
            m_scrDay->setNumber(0);
        } else {
            setBoxes(BoxesOfDate(in.RingTime));
            const int64_t days = wholeOf(LastValue, false) % kMonthUnit;
            m_scrDay->setNumber(static_cast<int>(days < 0 ? -days : days));
        }
        m_scrYear->hide();
        m_scrDai->hide();
        m_scrYobi->hide();
        if (in.RingTime >= 0) {
            ArrangeForMode(1);
        } else {
            ArrangeForMode(2);
            for (QWidget* w : std::initializer_list<QWidget*>{m_scrDai, m_scrYobi, m_chkYobi,
                                                              m_lblYobi, m_lblDai, m_lblDaiLabel})
                w->hide();
        }
    }
    Updating = 0;
    NormalizeValue();
}

void frmTimeDialog::ArrangeForMode(int mode) {
    if (mode == 1) {
        m_chkYobi->show();
        const int grow = (kYobiFrameTop + kYobiFrameHeight) - (kUndoTop + kButtonHeight);
        setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight + grow));
    } else if (mode == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_scrDai, m_scrYobi, m_lblYobi, m_lblDai,
                                                          m_lblDaiLabel})
            w->show();
    }
}

void frmTimeDialog::NormalizeValue() {
    if (Updating == 1) return;
    Updating = 1;
    const DialogFields fields{m_scrYear->number(), m_scrMonth->number(), m_scrDay->number(),
                              m_scrHour->number(), m_scrMinute->number()};
    double v = 0;
    int hour = 0;
    int minute = 0;
    if (m_scrYear->number() == 0) {
        const NormalizedInterval r = NormalizeIntervalFields(fields, LastValue);
        m_scrMonth->setNumber(r.months);
        m_scrDay->setNumber(r.days);
        scrMonth_Change();
        scrDay_Change();
        v = r.value;
        hour = r.hour;
        minute = r.minute;
    } else {
        const NormalizedDate r =
            NormalizeDateFields(fields, LastValue, now(), m_scrYear->bottom(), m_scrYear->top());
        m_scrYear->setNumber(r.year);
        m_scrMonth->setNumber(r.month);
        m_scrDay->setNumber(r.day);
        m_scrDai->setNumber(r.dai);
        m_scrYobi->setNumber(r.yobi);
        scrYear_Change();
        scrMonth_Change();
        scrDay_Change();
        scrDai_Change();
        scrYobi_Change();
        v = r.value;
        hour = r.hour;
        minute = r.minute;
    }
    m_scrHour->setNumber(hour);
    m_scrMinute->setNumber(minute);
    LastValue = v;
    Updating = 0;
}

void frmTimeDialog::scrYear_Change() {
    m_lblYear->setText(QString::number(m_scrYear->number()));
    NormalizeValue();
}

void frmTimeDialog::scrMonth_Change() {
    m_txtMonth->setText(QString::number(m_scrMonth->number()));
    NormalizeValue();
}

void frmTimeDialog::scrDay_Change() {
    m_txtDay->setText(QString::number(m_scrDay->number()));
    NormalizeValue();
    // A day count and a weekday rule exclude each other.
    if (m_scrDay->number() > 0) m_chkYobi->setChecked(false);
}

void frmTimeDialog::scrHour_Change() {
    const int h = m_scrHour->number();
    m_txtHour->setText(QString::number(h));
    m_lblHour->setText(HourCaption(m_k, m_mode == 0, h));
    NormalizeValue();
}

void frmTimeDialog::scrMinute_Change() {
    m_txtMinute->setText(QStringLiteral("%1").arg(m_scrMinute->number(), 2, 10, QLatin1Char('0')));
    NormalizeValue();
}

void frmTimeDialog::cmdOK_Click() {
    if (m_chkYobi->isChecked() && !IsCompleteRule(weekdayBoxes())) {
        m_k.prompter->tell(QStringLiteral("曜日指定をしてください"));
        return;
    }
    m_cmdPermanent->setEnabled(false);
    m_cmdUndo->setEnabled(false);
    hide();
}

void frmTimeDialog::cmdPermanent_Click() {
    m_cmdOK->setEnabled(false);
    m_cmdUndo->setEnabled(false);
    hide();
}

void frmTimeDialog::cmdUndo_Click() {
    m_cmdOK->setEnabled(false);
    m_cmdPermanent->setEnabled(false);
    hide();
}

void frmTimeDialog::reject() {
    cmdUndo_Click();
}
