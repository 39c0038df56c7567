#pragma once
// Drives the time dialog as a user would: arrow clicks on its scroll bars, typed keys.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <functional>
#include <optional>
#include <ostream>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "support/modal_driver.h"
#include "ui/schedule_editor/frm_edit_rule.h"
#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/widgets/vb_scroll_bar.h"

enum class Arrow { Up, Down };

// The up arrow of a vertical scroll bar is its sub-line control; the dialog's bars count up on it.
inline void Press(VbScrollBar* bar, Arrow arrow, int times = 1) {
    for (int i = 0; i < times; ++i)
        bar->triggerAction(arrow == Arrow::Up ? QAbstractSlider::SliderSingleStepSub
                                              : QAbstractSlider::SliderSingleStepAdd);
}

using BarOf = VbScrollBar* const frmTimeDialog::*;

// What the dialog shows in its value row.
struct ShownFields {
    QString year, month, day, hour, minute, hourCaption;
    bool operator==(const ShownFields&) const = default;
};

inline ShownFields Shown(const frmTimeDialog& d) {
    return {d.lblYear->text(), d.txtMonth->text(),  d.txtDay->text(),
            d.txtHour->text(), d.txtMinute->text(), d.lblHour->text()};
}

inline std::ostream& operator<<(std::ostream& os, const ShownFields& f) {
    return os << f.year.toStdString() << "/" << f.month.toStdString() << "/" << f.day.toStdString()
              << " " << f.hour.toStdString() << ":" << f.minute.toStdString() << " ["
              << f.hourCaption.toStdString() << "]";
}

// The date-time the scroll bars hold (date mode), read the way the opener reads it.
inline double HeldDate(const frmTimeDialog& d) {
    return MakeDate(d.scrYear->number(), d.scrMonth->number(), d.scrDay->number()) +
           MakeTime(d.scrHour->number(), d.scrMinute->number(), 0);
}

// Shows the dialog (not modally) and makes it the active window, so that focus moves as it does
// for a user.
inline bool ShowActive(frmTimeDialog& d) {
    d.show();
    d.activateWindow();
    return QTest::qWaitForWindowActive(&d);
}

// Runs `drive` on the next time dialog once it is on screen and its modal loop runs; the drive
// must end the dialog by one of its buttons or its frame.
inline void DriveNextTimeDialog(std::function<void(frmTimeDialog&)> drive) {
    WhenModalShown([drive = std::move(drive)](QWidget* w) {
        auto* d = qobject_cast<frmTimeDialog*>(w);
        if (!d) {
            ADD_FAILURE() << "expected the time dialog";
            w->hide();
            return;
        }
        drive(*d);
    });
}

// EditDateTime and EditInterval with `drive` acting on their dialog.
inline std::optional<double> EditDateTimeDriven(Kuroba& k, const QString& caption, double value,
                                                bool allowForever,
                                                std::function<void(frmTimeDialog&)> drive) {
    DriveNextTimeDialog(std::move(drive));
    return EditDateTime(k, caption, value, allowForever);
}

inline std::optional<IntervalChoice> EditIntervalDriven(Kuroba& k, const QString& caption,
                                                        double step, double mask, double base,
                                                        std::function<void(frmTimeDialog&)> drive) {
    DriveNextTimeDialog(std::move(drive));
    return EditInterval(k, caption, step, mask, base);
}
