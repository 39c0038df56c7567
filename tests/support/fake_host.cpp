/*
 * Captions written by the engine land in plain fields that the read side returns, and a message
 * window is answered at once from preset fields or callbacks.
 */
#include "support/fake_host.h"

QString FakeHost::labelCaption(ClockLabel l) const {
    switch (l) {
        case ClockLabel::Date:
            return date;
        case ClockLabel::AMPM:
            return ampm;
        case ClockLabel::Disp:
            return disp;
        case ClockLabel::Next:
            return next;
    }
    return {};
}

void FakeHost::setLabelCaption(ClockLabel l, const QString& text) {
    switch (l) {
        case ClockLabel::Date:
            date = text;
            dateCaptions << text;
            break;
        case ClockLabel::AMPM:
            ampm = text;
            break;
        case ClockLabel::Disp:
            disp = text;
            break;
        case ClockLabel::Next:
            next = text;
            break;
    }
    // Runs once the field is stored, so a callback that reads the caption back gets the new text.
    if (onCaption) onCaption(l, text);
}

MessageWindowOutcome FakeHost::showMessageWindow(const MessageWindowContent& content) {
    messages.push_back(content);
    if (onMessage) onMessage(content);
    if (messageWindow) return messageWindow(content);
    MessageWindowOutcome outcome;
    outcome.closedByItself = messageTimesOut;
    // A timeout wins over a snooze: with snoozeAfter 5, a snoozable window reports 5 minutes, but
    // with messageTimesOut also set it keeps the content's own minutes.
    outcome.snoozed = !messageTimesOut && content.snoozable && snoozeAfter > 0;
    outcome.snoozeMinutes = outcome.snoozed ? snoozeAfter : content.snoozeMinutes;
    return outcome;
}
