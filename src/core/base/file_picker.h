#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The standard dialogs shared by the whole program: open a file, pick a colour, open the help.
// The real one uses Qt's dialogs; tests answer with a fake.
class FilePicker {
public:
    enum class Outcome {
        Chosen,     // the user accepted a name (which need not name an existing file)
        Cancelled,  // the user closed the dialog without a choice
        Failed,     // the dialog could not be set up or shown
    };
    struct OpenResult {
        Outcome outcome = Outcome::Cancelled;
        QString fileName;  // the accepted name when Chosen
    };

    virtual ~FilePicker() = default;
    // `nameFilters` are Qt name filters ("WAVEサウンド (*.wav)"), the first one selected; empty
    // means no filter list. `initialName` is a file or folder to start from, or empty.
    virtual OpenResult showOpen(const QString& title, const QStringList& nameFilters,
                                const QString& initialName) = 0;
    // A colour 0x00BBGGRR, or nothing when the user cancelled or the dialog failed.
    virtual std::optional<int32_t> showColor(int32_t colour) = 0;
    // Opens the help file with its associated program; false when nothing could open it. An
    // opener that starts but then fails runs `failedLater` (from the event loop).
    virtual bool openHelp(const QString& helpFile, std::function<void()> failedLater) = 0;
};
