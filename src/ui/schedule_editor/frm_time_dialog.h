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

// The date, time and repeat dialog "時刻を入力". It loads itself from k.WorkAlarm: RepeatStep
// below 0 edits the date-time RingTime (mode 0); otherwise it edits the schedule value
// RepeatStep, as a repeat interval with the weekday rule on offer when RingTime (the base date)
// is 0 or more (mode 1), or as a plain period (mode 2). The scroll bars hold the working value.
// The dialog ends by hiding itself: the opener reads the outcome from which buttons are still
// enabled (OK enabled: accepted; only 永遠に enabled: for ever; neither: cancelled) and the
// values from the scroll bars and the weekday boxes.
class frmTimeDialog final : public QDialog {
    Q_OBJECT
public:
    explicit frmTimeDialog(Kuroba& k, QWidget* parent = nullptr);
    ~frmTimeDialog() override;

    int mode() const { return m_mode; }
    double lastValue() const { return LastValue; }
    // What the weekday boxes hold now.
    WeekdayBoxes weekdayBoxes() const;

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
    void ArrangeForMode(int mode);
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
    int m_mode = 0;
    double LastValue = 0;
    int16_t Updating = 0;
    // The box whose focus came with a mouse press, until that press is released.
    QLineEdit* m_clickSelecting = nullptr;
};
