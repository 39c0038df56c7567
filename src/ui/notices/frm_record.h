#pragma once
#include <QDialog>

struct Kuroba;
class ClockDisplay;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The history of alarms that rang, "過去鳴ったアラーム". It shows and edits k.history.HistoryLines;
// closing only hides it.
class frmRecord final : public QDialog {
    Q_OBJECT
public:
    explicit frmRecord(Kuroba& k, QWidget* parent = nullptr);

    // The alarm list opens the history in the clock's colours.
    void ApplyClockColoursFrom(const ClockDisplay& clock);
    // What the alarm list's past-alarms button does: clock colours, then shown modally.
    static void ShowFromAlarmList(Kuroba& k, QWidget* parent);

    void Form_Load();
    void lstOld_Click();
    void cmdDelete_Click();
    void cmdDeleteAll_Click();
    void cmdClose_Click();

    QListWidget* const lstOld;
    QPlainTextEdit* const txtInfo;
    QPushButton* const cmdDelete;
    QPushButton* const cmdDeleteAll;
    QPushButton* const cmdClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();

    Kuroba& m_k;
};
