#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "core/schedule/rule_encoding.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VbScrollBar;
struct Kuroba;

// What the time dialog edits: a date-time, a repeat interval with the weekday rule on offer,
// or a plain period (a bulletin's display time).
enum class TimeDialogMode { DateTime, Interval, Period };

// The time dialog's inputs, fixed when it is made.
struct TimeDialogInput {
    TimeDialogMode mode = TimeDialogMode::DateTime;
    double value = 0;           // the date-time, or the schedule value
    double mask = 0;            // the schedule value's weekday mask
    double base = -1;           // the ring time a repeat interval starts from
    bool allowForever = false;  // "永遠に(&P)" is offered

    static TimeDialogInput dateTime(double when, bool allowForever = false) {
        return {TimeDialogMode::DateTime, when, 0, -1, allowForever};
    }
    // A schedule value counted from `base`; without a base (below 0) it is a plain period.
    static TimeDialogInput schedule(double step, double mask, double base) {
        return {base >= 0 ? TimeDialogMode::Interval : TimeDialogMode::Period, step, mask, base,
                false};
    }
};

// How the time dialog ended and what it held then.
struct TimeDialogResult {
    enum class Outcome { Ok, Forever, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    double value = 0;  // the date-time or schedule value; the for-ever date for Forever
    double mask = 0;   // the weekday mask of a weekday rule, else 0
};

// The date, time and repeat dialog "時刻を入力". The scroll bars hold the working value; the
// dialog ends by hiding itself and result() says how it ended.
class frmTimeDialog final : public QDialog {
    Q_OBJECT
public:
    frmTimeDialog(Kuroba& k, const TimeDialogInput& input, QWidget* parent = nullptr);
    ~frmTimeDialog() override;

    TimeDialogMode mode() const { return m_input.mode; }
    double lastValue() const { return LastValue; }
    // What the weekday boxes hold now.
    WeekdayBoxes weekdayBoxes() const;
    // The outcome once the dialog has hidden itself, with the value the controls hold.
    TimeDialogResult result() const;

    // The controls, in the order they are made (their stacking order).
    // lblLabel(2) is lblNichi, the day caption, which hides with the weekday rule.
    const std::array<QLabel*, 5> lblLabel;  // 年, 月, 日, 時, 分
    QLabel* const lblNichi;
    QLabel* const lblYear;
    VbScrollBar* const scrYear;
    QLineEdit* const txtMonth;
    VbScrollBar* const scrMonth;
    QLineEdit* const txtDay;
    VbScrollBar* const scrDay;
    QLineEdit* const txtHour;
    QLabel* const lblHour;
    VbScrollBar* const scrHour;
    QLineEdit* const txtMinute;
    VbScrollBar* const scrMinute;
    QPushButton* const cmdPermanent;
    QPushButton* const cmdOK;
    QPushButton* const cmdUndo;
    QGroupBox* const frmYobi;
    const std::array<QCheckBox*, 5> chkTurn;  // 第一 .. 第五
    const std::array<QCheckBox*, 7> chkDay;   // 日曜日 .. 土曜日
    QPushButton* const cmdAllTurn;
    QPushButton* const cmd5Weekday;
    QPushButton* const cmd6Weekday;
    QCheckBox* const chkYobi;
    QLabel* const lblDaiLabel;
    QLabel* const lblDai;
    VbScrollBar* const scrDai;
    QLabel* const lblYobi;
    VbScrollBar* const scrYobi;

    // Closing through the frame (or Escape) cancels, as ｷｬﾝｾﾙ does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildValueRow();
    void buildWeekdayControls();
    void buildTabOrder();
    void connectHandlers();

    void Form_Load();
    void ArrangeForMode(TimeDialogMode mode);
    double heldValue() const;
    void NormalizeValue();
    void ApplyTypedValue(VbScrollBar* bar, QLineEdit* box);
    void EnterMovesFocus(QLineEdit* box);
    void ApplyNthWeekday();
    void setBoxes(const WeekdayBoxes& boxes);
    double now() const;

    void scrYear_Change();
    void scrMonth_Change();
    void scrDay_Change();
    void scrHour_Change();
    void scrMinute_Change();
    void scrDai_Change();
    void scrYobi_Change();
    void lblHour_Click();
    void cmdOK_Click();
    void cmdPermanent_Click();
    void cmdUndo_Click();
    void chkYobi_Click();
    void chkBox_Click(QCheckBox* box);
    void cmdAllTurn_Click();
    void cmd5Weekday_Click();
    void Cmd6Weekday_Click();

    // The weekday frame below the buttons; mode 1 grows the window to hold it.
    static constexpr int kClientWidth = 5220;
    static constexpr int kClientHeight = 2430;
    static constexpr int kYobiFrameLeft = 135;
    static constexpr int kYobiFrameTop = 1260;
    static constexpr int kYobiFrameHeight = 1950;
    static constexpr int kUndoTop = 1920;
    static constexpr int kButtonHeight = 375;

    Kuroba& m_k;
    const TimeDialogInput m_input;
    double LastValue = 0;
    int16_t Updating = 0;
    // The box whose focus came with a mouse press, until that press is released.
    QLineEdit* m_clickSelecting = nullptr;
};
