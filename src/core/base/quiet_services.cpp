/*
 * Provides do-nothing versions of five services, so that core code can call through a ServiceSlot
 * without first checking for a real one. A slot with no service put in calls MakeQuietService at
 * its first use and keeps the object for later calls. The setters drop what they are given and the
 * getters, apart from the time, return fixed values, so these objects hold no state.
 */
#include "core/base/quiet_services.h"

#include "core/base/alarm_host.h"
#include "core/base/beeper.h"
#include "core/base/calendar.h"
#include "core/base/file_picker.h"
#include "core/base/prompter.h"
#include "core/base/shell_opener.h"

namespace {

// Positions, sizes and colours read 0 even after they were set, so they must not be taken over as
// settings; Kuroba::hasClockWindow() tells whether a real window is there to ask.
class NoClockWindow final : public AlarmHost {
public:
    double Now() override { return CurrentDate(); }
    QString labelCaption(ClockLabel) const override { return {}; }
    void setLabelCaption(ClockLabel, const QString&) override {}
    bool isClockVisible() const override { return true; }
    void setMidokuVisible(bool) override {}
    QString windowCaption() const override { return {}; }
    void setWindowCaption(const QString&) override {}
    int windowLeft() const override { return 0; }
    int windowTop() const override { return 0; }
    void moveWindow(int, int) override {}
    int windowWidth() const override { return 0; }
    int windowHeight() const override { return 0; }
    void resizeWindow(int, int) override {}
    int screenWidth() const override { return 0; }
    int screenHeight() const override { return 0; }
    bool isMinimized() const override { return false; }
    void setMinimized(bool) override {}
    void setTopMostWindow(bool) override {}
    bool isTopMostWindow() const override { return false; }
    int32_t labelForeColour() const override { return 0; }
    int32_t labelBackColour() const override { return 0; }
    int32_t windowBackColour() const override { return 0; }
    void setLabelForeColour(int32_t) override {}
    void setLabelBackColour(int32_t) override {}
    void setWindowBackColour(int32_t) override {}
    void setTimerInterval(int) override {}
    void restartTimer() override {}
    void stopTimer() override {}
    void startTimer() override {}
    // A ring is held back while the alarm list is open; false lets it go on.
    bool isAlarmListVisible() const override { return false; }
    // The default outcome is a window closed at once: not snoozed, not closed by itself, no input
    // seen.
    MessageWindowOutcome showMessageWindow(const MessageWindowContent&) override { return {}; }
};

class NoQuestions final : public Prompter {
public:
    void tell(const QString&, Icon) override {}
    // False is the answer for Cancel, so nothing that needs a confirmation goes ahead.
    bool askOkCancel(const QString&, Icon) override { return false; }
    QString askText(const QString&, const QString&, const QString&) override { return {}; }
};

class NoBeeps final : public Beeper {
public:
    void Beep() override {}
};

class NoShell final : public ShellOpener {
public:
    void Open(const QString&, const QString&) override {}
};

class NoPickers final : public FilePicker {
public:
    // A default OpenResult has the outcome Cancelled, not Failed, and an empty name.
    OpenResult showOpen(const QString&, const QStringList&, const QString&) override { return {}; }
    std::optional<int32_t> showColor(int32_t) override { return std::nullopt; }
    bool openHelp(const QString&) override { return false; }
};

}  // namespace

// The pointer only selects the overload by its type; ServiceSlot passes null, so it must not be
// dereferenced.
std::shared_ptr<AlarmHost> MakeQuietService(AlarmHost*) {
    return std::make_shared<NoClockWindow>();
}
std::shared_ptr<Prompter> MakeQuietService(Prompter*) {
    return std::make_shared<NoQuestions>();
}
std::shared_ptr<Beeper> MakeQuietService(Beeper*) {
    return std::make_shared<NoBeeps>();
}
std::shared_ptr<ShellOpener> MakeQuietService(ShellOpener*) {
    return std::make_shared<NoShell>();
}
std::shared_ptr<FilePicker> MakeQuietService(FilePicker*) {
    return std::make_shared<NoPickers>();
}
