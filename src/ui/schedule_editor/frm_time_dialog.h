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

    VbScrollBar* scrYear() const { return m_scrYear; }
    VbScrollBar* scrMonth() const { return m_scrMonth; }
    VbScrollBar* scrDay() const { return m_scrDay; }
    VbScrollBar* scrHour() const { return m_scrHour; }
    VbScrollBar* scrMinute() const { return m_scrMinute; }
    VbScrollBar* scrDai() const { return m_scrDai; }
    VbScrollBar* scrYobi() const { return m_scrYobi; }
    QLabel* lblYear() const { return m_lblYear; }
    QLabel* lblHour() const { return m_lblHour; }
    QLabel* lblNichi() const { return m_lblNichi; }
    QLabel* lblDai() const { return m_lblDai; }
    QLabel* lblYobi() const { return m_lblYobi; }
    QLabel* lblDaiLabel() const { return m_lblDaiLabel; }
    QLineEdit* txtMonth() const { return m_txtMonth; }
    QLineEdit* txtDay() const { return m_txtDay; }
    QLineEdit* txtHour() const { return m_txtHour; }
    QLineEdit* txtMinute() const { return m_txtMinute; }
    QPushButton* cmdPermanent() const { return m_cmdPermanent; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdUndo() const { return m_cmdUndo; }
    QCheckBox* chkYobi() const { return m_chkYobi; }
    QGroupBox* frmYobi() const { return m_frmYobi; }
    QCheckBox* chkTurn(int k) const { return m_chkTurn.at(static_cast<size_t>(k)); }
    QCheckBox* chkDay(int i) const { return m_chkDay.at(static_cast<size_t>(i)); }
    QPushButton* cmdAllTurn() const { return m_cmdAllTurn; }
    QPushButton* cmd5Weekday() const { return m_cmd5Weekday; }
    QPushButton* cmd6Weekday() const { return m_cmd6Weekday; }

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

    std::array<QLabel*, 5> m_lblLabel{};  // 年, 月, (日 is lblNichi), 時, 分
    QLabel* m_lblNichi = nullptr;
    QLabel* m_lblYear = nullptr;
    QLabel* m_lblHour = nullptr;
    QLineEdit* m_txtMonth = nullptr;
    QLineEdit* m_txtDay = nullptr;
    QLineEdit* m_txtHour = nullptr;
    QLineEdit* m_txtMinute = nullptr;
    VbScrollBar* m_scrYear = nullptr;
    VbScrollBar* m_scrMonth = nullptr;
    VbScrollBar* m_scrDay = nullptr;
    VbScrollBar* m_scrHour = nullptr;
    VbScrollBar* m_scrMinute = nullptr;
    QPushButton* m_cmdPermanent = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdUndo = nullptr;

    QCheckBox* m_chkYobi = nullptr;
    QGroupBox* m_frmYobi = nullptr;
    std::array<QCheckBox*, 5> m_chkTurn{};
    std::array<QCheckBox*, 7> m_chkDay{};
    QPushButton* m_cmdAllTurn = nullptr;
    QPushButton* m_cmd5Weekday = nullptr;
    QPushButton* m_cmd6Weekday = nullptr;
    QLabel* m_lblDaiLabel = nullptr;
    QLabel* m_lblDai = nullptr;
    VbScrollBar* m_scrDai = nullptr;
    QLabel* m_lblYobi = nullptr;
    VbScrollBar* m_scrYobi = nullptr;
};
