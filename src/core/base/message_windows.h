#pragma once
#include <QString>

// What the message window shows for one ring.
struct MessageWindowContent {
    QString nowText;          // lblNow: the ring time
    QString message;          // the message without its marker
    bool useTextBox = false;  // 22 UTF-16 units or more: txtMessage, else lblMessage
    QString note;             // lblMessage2; empty = hidden
    bool snoozable = false;   // offers 再通知 with its minutes box
    int snoozeMinutes = 5;    // what the minutes box starts with
    bool notify = false;      // a desktop notification goes with the window
};

// How the message window was closed.
struct MessageWindowOutcome {
    bool closedByItself = false;  // nobody at the screen
    bool snoozed = false;         // closed with 再通知
    int snoozeMinutes = 0;        // the minutes box when the user closed the window
    bool inputSeen = false;       // a key or a click inside the window: someone was there
};

// The windows a ring deals with besides the clock: the message window it shows and the alarm
// list that holds a ring back while it is open.
class MessageWindows {
public:
    virtual ~MessageWindows() = default;

    virtual bool isAlarmListVisible() const = 0;
    // Shows the message window modally; returns how it was closed.
    virtual MessageWindowOutcome showMessageWindow(const MessageWindowContent& content) = 0;
};
