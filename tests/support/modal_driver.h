#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` on the next modal window that opens (polled from the event loop, so it also works
// for dialogs that run their own exec()). Call before the code that opens the window.
inline void WhenModalShown(std::function<void(QWidget*)> act, QWidget* notThis = nullptr) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), notThis] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == notThis || !w->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(w);
    });
    poll->start();
}
