/*
 * Lays a sibling widget over the target and shows it only while the watched widget has the focus.
 * Events of both widgets pass through eventFilter, which has follow copy the target's geometry and
 * settle the visibility again. The events themselves go on unchanged, and paintEvent draws the
 * frame.
 */
#include "ui/widgets/focus_mark.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

FocusMark::FocusMark(QWidget* target, QWidget* watched)
    : QWidget(target->parentWidget()), m_target(target), m_watched(watched) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    // One widget may play both parts; one filter then serves for it.
    if (watched != target) watched->installEventFilter(this);
    follow();
}

bool FocusMark::eventFilter(QObject* object, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::PaletteChange:
            follow();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(object, event);
}

void FocusMark::follow() {
    if (!m_target || !m_watched) return;
    setGeometry(m_target->geometry());
    // isVisibleTo ignores a parent that is still hidden, so the mark is ready when the window
    // opens.
    const bool shown = m_watched->hasFocus() && m_target->isVisibleTo(parentWidget());
    setVisible(shown);
    if (shown) {
        raise();
        update();
    }
}

void FocusMark::paintEvent(QPaintEvent*) {
    if (!m_target) return;
    const QColor back = m_target->palette().color(m_target->backgroundRole());
    QPainter p(this);
    QPen pen(back.lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    // Inside the target's own box frame, two dots wide.
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    // A 1-pixel pen reaches one pixel past the rectangle's size, hence 4 against 3: at 100 pixels
    // wide the dots run from 3 to 96, three pixels free on each side.
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}
