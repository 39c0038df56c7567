/*
 * Shows the past-alarm lines of the shared Kuroba state in a list and lets the user delete some or
 * all of them. The list is only a copy, with row i standing for line i. Deletes therefore change
 * the state first, notify its listeners, and then refill the list from it.
 */
#include "ui/notices/frm_record.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>

#include "core/base/alarm_host.h"
#include "core/base/kuroba.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"
#include "ui/widgets/window_helpers.h"

frmRecord::frmRecord(Kuroba& k, QWidget* parent)
    : QDialog(parent),
      lstOld(MakeTwipsControl<QListWidget>(this, "lstOld", {120, 120, 7095, 3255})),
      txtInfo(MakeTwipsControl<QPlainTextEdit>(this, "txtInfo", {120, 3480, 7095, 735})),
      cmdDelete(MakeTwipsControl<QPushButton>(this, "cmdDelete", {3630, 4335, 1155, 375},
                                              QStringLiteral("消去(&C)"))),
      cmdDeleteAll(MakeTwipsControl<QPushButton>(this, "cmdDeleteAll", {4860, 4335, 1155, 375},
                                                 QStringLiteral("全て消去(&A)"))),
      cmdClose(MakeTwipsControl<QPushButton>(this, "cmdClose", {6090, 4335, 1125, 375},
                                             QStringLiteral("閉じる(&C)"))),
      m_k(k) {
    setWindowTitle(QStringLiteral("過去鳴ったアラーム"));
    setFont(JapaneseFont(kMsPGothic, 9));  // the controls inherit it
    ResizeTwips(this, 7335, 4830);
    lstOld->setSelectionMode(QAbstractItemView::ExtendedSelection);
    txtInfo->setReadOnly(true);
    // Dialog buttons are auto-default in Qt, so without this Enter in the list could press a
    // delete button.
    for (QPushButton* b : {cmdDelete, cmdDeleteAll, cmdClose}) b->setAutoDefault(false);

    connect(lstOld, &QListWidget::itemClicked, this, &frmRecord::lstOld_Click);
    // Arrow keys move the current row without a click; itemClicked covers a click on the row that
    // is already current.
    connect(lstOld, &QListWidget::currentRowChanged, this, &frmRecord::lstOld_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRecord::cmdDelete_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &frmRecord::cmdDeleteAll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRecord::cmdClose_Click);
    Form_Load();
}

void frmRecord::ApplyClockColoursFrom(const ClockDisplay& clock) {
    ApplyClockColours(clock, this, lstOld, txtInfo);
}

void frmRecord::ShowFromAlarmList(Kuroba& k, QWidget* parent) {
    frmRecord window(k, parent);
    // k.host is dereferenced here, so it must be set before this call.
    window.ApplyClockColoursFrom(*k.host);
    window.exec();
}

void frmRecord::Form_Load() {
    CenterForm(this);
    fillList();
}

// The lines live in k.history.HistoryLines; the list shows them afresh each time the window
// appears.
void frmRecord::showEvent(QShowEvent* event) {
    fillList();
    QDialog::showEvent(event);
}

void frmRecord::fillList() {
    // Clearing and refilling can move the current row; blocked, that doesn't reach lstOld_Click,
    // and txtInfo keeps its text.
    const QSignalBlocker quiet(lstOld);
    lstOld->clear();
    lstOld->addItems(m_k.history.HistoryLines);
}

void frmRecord::lstOld_Click() {
    if (QListWidgetItem* item = lstOld->currentItem()) txtInfo->setPlainText(item->text());
}

void frmRecord::cmdDelete_Click() {
    QStringList kept;
    for (int i = 0; i < m_k.history.HistoryLines.size(); ++i)
        if (i >= lstOld->count() || !lstOld->item(i)->isSelected())
            kept << m_k.history.HistoryLines.at(i);
    m_k.history.HistoryLines = kept;
    m_k.stateChanged.notify();
    fillList();
}

void frmRecord::cmdDeleteAll_Click() {
    m_k.history.HistoryLines.clear();
    m_k.stateChanged.notify();
    fillList();
}

void frmRecord::cmdClose_Click() {
    // Hiding also ends a running exec(), so ShowFromAlarmList returns and its local window is
    // destroyed.
    hide();
}
