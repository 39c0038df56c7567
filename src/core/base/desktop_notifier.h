#pragma once
#include <QString>
#include <functional>
#include <memory>

// What a desktop notification of a ring says.
struct DesktopNotice {
    QString summary;  // "アラーム" and the ring time
    QString body;     // the alarm's message, plain text
};

// The desktop's notifications, shown beside a message window so that a ring is seen while the
// clock is covered or the screen is locked. Every call returns at once: a desktop without a
// notification service loses nothing but the notification.
class DesktopNotifier {
public:
    // What the user did with the notification on the desktop.
    enum class Answer { Close, Snooze, Dismissed };
    using AnswerHandler = std::function<void(Answer)>;

    virtual ~DesktopNotifier() = default;
    // Shows the notice, withdrawing one shown before; `answered` runs at most once, on the
    // user's first answer.
    virtual void show(const DesktopNotice& notice, AnswerHandler answered) = 0;
    // Withdraws the notice shown last, if the desktop still shows it, and forgets its handler.
    virtual void withdraw() = 0;
};

struct MessageWindowContent;
// The notice of a ring whose message window shows `content`: "アラーム" and the ring time, then
// the message.
DesktopNotice AlarmNotice(const MessageWindowContent& content);

// The stand-in of a state without a desktop: it shows nothing.
std::shared_ptr<DesktopNotifier> MakeQuietService(DesktopNotifier*);
