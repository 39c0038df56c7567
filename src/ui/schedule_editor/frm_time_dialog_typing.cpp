// Typing into the value boxes of the time dialog, and where Enter and clicks move the focus.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/schedule/typed_value.h"
#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/widgets/vb_scroll_bar.h"

// A QLabel has no click signal, so eventFilter calls this when the left button is released over
// the label.
void frmTimeDialog::lblHour_Click() {
    scrHour->setFocus(Qt::MouseFocusReason);
}

// The box is rewritten even if the bar already holds that number, so rejected text does not stay
// visible. When the bar does change, its handler runs next and may write the text again, such as
// 05 for a typed 5 in the minutes.
void frmTimeDialog::ApplyTypedValue(VbScrollBar* bar, QLineEdit* box) {
    const int n = TypedScrollValue(box->text(), bar->top(), bar->bottom());
    box->setText(QString::number(n));
    bar->setNumber(n);
}

// Enter goes from month to day, hour, minute and then OK, passing over the day while the weekday
// rule hides it. Moving the focus also sends the old box a FocusOut, which is what applies the
// typed number.
void frmTimeDialog::EnterMovesFocus(QLineEdit* box) {
    QWidget* next = cmdOK;
    if (box == txtMonth)
        next = txtDay->isHidden() ? txtHour : txtDay;
    else if (box == txtDay)
        next = txtHour;
    else if (box == txtHour)
        next = txtMinute;
    next->setFocus(Qt::OtherFocusReason);
}

bool frmTimeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblHour) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            lblHour_Click();
        // Returning false lets the watched widget handle the event as well; true would swallow it.
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            box->selectAll();  // typing replaces the number
            // The click that brought the focus would put the cursor at the click point.
            m_clickSelecting =
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason ? box : nullptr;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (box != m_clickSelecting) break;
            // A right click ends the special handling and passes through, so the box can open its
            // menu.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                m_clickSelecting = nullptr;
                break;
            }
            if (event->type() == QEvent::MouseButtonRelease) {
                m_clickSelecting = nullptr;
                // Selected again on release, when the swallowed click is over; later clicks place
                // the cursor as usual.
                box->selectAll();
            }
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EnterMovesFocus(box);
                // Swallowed here, or the same Enter could travel on to the dialog's keyPressEvent.
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            m_clickSelecting = nullptr;
            // Switching to another window or opening the box's menu does not leave the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            VbScrollBar* bar = box == txtMonth  ? scrMonth
                               : box == txtDay  ? scrDay
                               : box == txtHour ? scrHour
                                                : scrMinute;
            ApplyTypedValue(bar, box);
            break;
        }
        default:
            break;
    }
    return false;
}

void frmTimeDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses the focused button and nothing else.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling, including Escape, which calls reject() and so cancels.
    QDialog::keyPressEvent(event);
}
