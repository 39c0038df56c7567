#pragma once
#include <QPointer>
#include <QWidget>

// A dotted frame drawn over `target` while `watched` has the keyboard focus: it shows where the
// focus is when the focused control itself is not seen (a hidden button standing for a label)
// or draws no focus of its own (a colour swatch). The dots contrast with the target's back
// colour.
class FocusMark final : public QWidget {
    Q_OBJECT
public:
    FocusMark(QWidget* target, QWidget* watched);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_watched;
};
