#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "core/base/prompter.h"
#include "support/qstring_printer.h"

// Like ScriptedPrompter, and runs `whileShown` with each text while its box is "open", so that
// a test can act in the moment the user would (speak while "press OK to end" is shown).
class HookedPrompter final : public Prompter {
public:
    QStringList shown;           // every text, in order
    std::deque<bool> okAnswers;  // askOkCancel answers; empty queue answers OK
    std::function<void(const QString&)> whileShown;

    void tell(const QString& text, Icon) override { show(text); }
    bool askOkCancel(const QString& text, Icon) override {
        show(text);
        if (okAnswers.empty()) return true;
        const bool a = okAnswers.front();
        okAnswers.pop_front();
        return a;
    }
    QString askText(const QString& prompt, const QString&, const QString&) override {
        show(prompt);
        return {};
    }

private:
    void show(const QString& text) {
        shown << text;
        if (whileShown) whileShown(text);
    }
};
