#pragma once
#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

#include "core/base/change_signal.h"

struct Kuroba;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The list of notices "掲示一覧": every notice with its expiry, delete, stop the display.
// The clock tick keeps running while it is open; the list follows every change of the board,
// and a delete removes the notice that was selected even when the slots moved meanwhile.
class frmDisp final : public QDialog {
    Q_OBJECT
public:
    explicit frmDisp(Kuroba& k, QWidget* parent = nullptr);
    ~frmDisp() override;

    void Form_Load();
    void lstDisp_Click();
    void cmdDelete_Click();
    void chkStop_Click();
    void cmdClose_Click();

    QListWidget* const lstDisp;
    QPlainTextEdit* const txtDisp;
    QCheckBox* const chkStop;
    QPushButton* const cmdDelete;
    QPushButton* const cmdClose;

private:
    void fillList();
    void followBoard();

    Kuroba& m_k;
    ChangeSignal::Connection m_boardConnection = 0;
    // What each line shows, so that a delete finds its notice again by content.
    std::vector<std::pair<QString, double>> m_shown;
};
