#pragma once
#include "core/base/desktop_notifier.h"
#include "core/base/message_windows.h"

class frmMessage;

// Runs the message window of `content` together with its desktop notification, when the ring
// asks for one: the notification's 閉じる and 再通知 are the window's buttons, closing the
// notification closes the window, and the window's close, by any way, withdraws it.
MessageWindowOutcome RunNotifiedMessage(frmMessage& window, const MessageWindowContent& content,
                                        DesktopNotifier& notifier);
