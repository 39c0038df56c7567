#pragma once
#include <QString>
#include <QStringList>
#include <deque>

#include "core/base/prompter.h"
#include "support/qstring_printer.h"

// Answers message and input boxes from queues; records every text shown.
class ScriptedPrompter final : public Prompter {
public:
    QStringList shown;             // every text, in order
    std::deque<bool> okAnswers;    // askOkCancel answers; empty queue answers `defaultOk`
    bool defaultOk = true;
    std::deque<QString> textAnswers;  // askText answers; empty queue answers ""
    QStringList textInitials;         // the text each input box started with

    void tell(const QString& text, Icon) override { shown << text; }
    bool askOkCancel(const QString& text, Icon) override {
        shown << text;
        if (okAnswers.empty()) return defaultOk;
        const bool a = okAnswers.front();
        okAnswers.pop_front();
        return a;
    }
    QString askText(const QString& prompt, const QString&, const QString& initial) override {
        shown << prompt;
        textInitials << initial;
        if (textAnswers.empty()) return {};
        QString a = textAnswers.front();
        textAnswers.pop_front();
        return a;
    }
};
