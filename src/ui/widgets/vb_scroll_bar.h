#pragma once
#include <QScrollBar>

// A vertical scroll bar whose top end holds the larger value, so that the up arrow (and the Up
// key, and the wheel turned up) adds 1. Qt's own keeps its minimum at the top; this one holds
// the negated number inside. Every change, by arrow, drag or code, is reported by `changed`.
class VbScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit VbScrollBar(QWidget* parent = nullptr);

    // The range from the top value (reached with the up arrow) down to the bottom value.
    void setTopBottom(int top, int bottom);
    int top() const { return -minimum(); }
    int bottom() const { return -maximum(); }

    int number() const { return -value(); }
    // Like any value change, runs `changed` only when the number really changes; numbers
    // outside the range are held at its ends.
    void setNumber(int n) { setValue(-n); }

signals:
    void changed(int number);

protected:
    // The style draws no focus on a scroll bar; reached by Tab it shows a focus frame.
    void paintEvent(QPaintEvent* event) override;
};
