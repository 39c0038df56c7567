#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "core/base/file_picker.h"

// Answers the standard dialogs from queues and records what each dialog was given.
class FakeFilePicker final : public FilePicker {
public:
    struct OpenCall {
        QString title;
        QStringList nameFilters;
        QString initialName;
    };
    std::vector<OpenCall> openCalls;
    std::deque<OpenResult> openAnswers;  // empty queue answers Cancelled

    std::vector<int32_t> colourCalls;
    std::deque<std::optional<int32_t>> colourAnswers;  // empty queue answers a cancel

    QStringList helpOpened;
    bool helpOpens = true;
    bool helpFailsLater = false;  // the opener starts, then reports its failure

    OpenResult showOpen(const QString& title, const QStringList& nameFilters,
                        const QString& initialName) override {
        openCalls.push_back({title, nameFilters, initialName});
        if (openAnswers.empty()) return {Outcome::Cancelled, {}};
        OpenResult a = openAnswers.front();
        openAnswers.pop_front();
        return a;
    }
    std::optional<int32_t> showColor(int32_t colour) override {
        colourCalls.push_back(colour);
        if (colourAnswers.empty()) return std::nullopt;
        auto a = colourAnswers.front();
        colourAnswers.pop_front();
        return a;
    }
    bool openHelp(const QString& helpFile, std::function<void()> failedLater) override {
        helpOpened << helpFile;
        if (helpOpens && helpFailsLater) failedLater();
        return helpOpens;
    }
};
