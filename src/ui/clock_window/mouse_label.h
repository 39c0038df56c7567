#pragma once
#include <QLabel>
#include <QPointF>

// A label of the clock window that reports its mouse events instead of passing them to the
// window behind it: a press on any label is that label's, as in the clock's design.
class MouseLabel final : public QLabel {
    Q_OBJECT
public:
    explicit MouseLabel(const QString& text, QWidget* parent = nullptr);

    // A text too long for the label ends in "…" on screen; its caption stays whole.
    void setElided(bool elided);
    // The text as the label draws it.
    QString shownText() const;

signals:
    void pressed(Qt::MouseButton button, QPointF globalPos);
    void moved(Qt::MouseButtons buttons, QPointF globalPos);
    void released(Qt::MouseButton button, QPointF globalPos);
    void clicked();  // left button pressed and released on the label
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_elided = false;
};
