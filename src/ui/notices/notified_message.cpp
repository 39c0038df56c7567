/*
 * Runs a message window and, when its content asks for it, a desktop notification whose answers
 * become clicks on the window's own buttons, so both routes leave through the same handlers.
 */
#include "ui/notices/notified_message.h"

#include <QPushButton>

#include "ui/notices/frm_message.h"

MessageWindowOutcome RunNotifiedMessage(frmMessage& window, const MessageWindowContent& content,
                                        DesktopNotifier& notifier) {
    if (content.notify) {
        // The callback keeps a reference to the window, so the window has to outlive the
        // notification.
        notifier.show(AlarmNotice(content), [&window](DesktopNotifier::Answer answer) {
            if (answer == DesktopNotifier::Answer::Snooze && !window.cmdSnooze->isHidden())
                window.cmdSnooze->click();
            else
                window.cmdClose->click();
        });
    }
    window.run();
    if (content.notify) notifier.withdraw();
    return window.outcome();
}
