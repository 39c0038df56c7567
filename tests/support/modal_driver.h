#pragma once
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>

// Tests answer the program's modal windows and pop-up menus the way a user would: the program
// runs them for real (exec), and these drivers, polling from the event loop, act on them once
// they are on screen. The program itself has no hook for tests.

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

// While it lives, answers every modal window and pop-up menu that opens, nested ones too:
// `answer` runs once the window is on screen and its loop is running, then the window is hidden
// (which ends its exec) unless the answer closed it already.
class ModalAnswerer final {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer)) {
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start();
    }

private:
    static constexpr const char* kAnswered = "pelloryTestAnswered";

    void poll() {
        QWidget* w = QApplication::activePopupWidget();
        if (!w) w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property(kAnswered).toBool()) return;
        w->setProperty(kAnswered, true);
        // Answered from a timer of its own, so that this poll goes on meanwhile and sees the
        // windows the answer opens.
        QPointer<QWidget> window(w);
        QTimer::singleShot(0, w, [this, window] {
            if (!window) return;
            m_answer(window);
            if (window && window->isVisible()) window->hide();
        });
    }

    std::function<void(QWidget*)> m_answer;
    QTimer m_poll;
};
