#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "core/base/prompter.h"
#include "support/qstring_printer.h"

// Answers message and input boxes from queues; records every text shown. `whileShown` runs with
// each text while its box is "open", so that a test can act in the moment the user would (speak
// while "press OK to end" is shown).
class ScriptedPrompter final : public Prompter {
public:
    QStringList shown;           // every text, in order
    std::deque<bool> okAnswers;  // askOkCancel answers; empty queue answers `defaultOk`
    bool defaultOk = true;
    std::deque<QString> textAnswers;  // askText answers; empty queue answers ""
    QStringList textInitials;         // the text each input box started with
    std::function<void(const QString&)> whileShown;

    void tell(const QString& text, Icon) override { show(text); }
    bool askOkCancel(const QString& text, Icon) override {
        show(text);
        if (okAnswers.empty()) return defaultOk;
        const bool a = okAnswers.front();
        okAnswers.pop_front();
        return a;
    }
    QString askText(const QString& prompt, const QString&, const QString& initial) override {
        show(prompt);
        textInitials << initial;
        if (textAnswers.empty()) return {};
        QString a = textAnswers.front();
        textAnswers.pop_front();
        return a;
    }

private:
    void show(const QString& text) {
        shown << text;
        if (whileShown) whileShown(text);
    }
};
