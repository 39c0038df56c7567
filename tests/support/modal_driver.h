#pragma once
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` on the next modal window that opens (polled from the event loop, so it also works
// for dialogs that run their own exec()), other than `notThis`. Call before the code that opens
// the window. The returned timer is gone once `act` ran; delete it to give up waiting.
inline QPointer<QTimer> WhenModalShown(std::function<void(QWidget*)> act,
                                       QWidget* notThis = nullptr) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    QPointer<QWidget> skip(notThis);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), skip, notThis] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || (notThis && w == skip) || !w->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(w);
    });
    poll->start();
    return poll;
}
