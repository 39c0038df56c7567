/*
 * Supplies a notifier that does nothing, so its answer handler never runs, and turns a message
 * window's content into the text of a notice.
 */
#include "core/base/desktop_notifier.h"

#include "core/base/message_windows.h"

namespace {

class NoDesktopNotifier final : public DesktopNotifier {
public:
    void show(const DesktopNotice&, AnswerHandler) override {}
    void withdraw() override {}
};

}  // namespace

std::shared_ptr<DesktopNotifier> MakeQuietService(DesktopNotifier*) {
    return std::make_shared<NoDesktopNotifier>();
}

DesktopNotice AlarmNotice(const MessageWindowContent& content) {
    return {QStringLiteral("アラーム ") + content.nowText, content.message};
}
