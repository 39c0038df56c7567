#pragma once
#include <QDialog>
#include <cstdint>

#include "core/admin/alarm_list.h"
#include "ui/alarm_admin/alarm_list_view.h"

struct Kuroba;
class QCheckBox;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QPushButton;

// The alarm list "アラーム予約": every alarm, flat or by group, with the alarm and group
// commands. Opened modally by the clock; it only hides itself, its opener deletes it.
class frmAlarms final : public QDialog {
    Q_OBJECT
public:
    explicit frmAlarms(Kuroba& k, QWidget* parent = nullptr);
    ~frmAlarms() override;

    void FillAlarmList();

    void chkGroup_Click();
    void lstAlarm_Click();
    void lstAlarm_DblClick();
    void cmdMount_Click();
    void cmdChange_Click();
    void cmdDelete_Click();
    void cmdPlay_Click();
    void cmdOpenRecord_Click();
    void cmdHelp_Click();
    void cmdClose_Click();
    void cmdGMake_Click();
    void cmdGRename_Click();
    void cmdGDel_Click();
    void cmdGMove_Click();

    // What the lines stand for (LineMap and the records shown).
    const AlarmListContent& content() const { return m_list; }
    bool isMovePending() const;

    QLineEdit* const txtInfo;
    AlarmListView* const lstAlarm;
    QCheckBox* const chkGroup;
    QPushButton* const cmdGMake;
    QPushButton* const cmdGRename;
    QPushButton* const cmdGDel;
    QPushButton* const cmdGMove;
    QLabel* const lblGMoving;
    QWidget* const Line1;
    QPushButton* const cmdMount;
    QPushButton* const cmdChange;
    QPushButton* const cmdDelete;
    QPushButton* const cmdOpenRecord;
    QPushButton* const cmdPlay;
    QPushButton* const cmdHelp;
    QPushButton* const cmdClose;

    void reject() override;  // Esc and the close box hide the window like cmdClose

private:
    void buildControls();
    // txtInfo = the selected line; false when no line is selected.
    bool showSelectedLine();
    std::optional<int32_t> selectedEntry();
    std::optional<int32_t> selectedAlarm();
    void endMove();
    // The keys of a pending move: Enter or Space choose the target line, Escape gives up.
    bool moveKey(QKeyEvent* event);
    void beep();
    void tell(const QString& text);

    Kuroba& m_k;
    AlarmListContent m_list;
    int32_t MovingIndex = -1;
    AlarmRecord m_moving;  // the record MovingIndex named when the move began
    bool m_filling = false;
};
