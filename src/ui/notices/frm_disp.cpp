#include "ui/notices/frm_disp.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/base/alarm_host.h"
#include "core/notices/bulletin_board.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/twips_control.h"
#include "platform/window_helpers.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"

frmDisp::frmDisp(Kuroba& k, QWidget* parent)
    : QDialog(parent),
      m_k(k),
      m_lstDisp(MakeTwipsControl<QListWidget>(this, "lstDisp", 120, 120, 6015, 2175)),
      m_txtDisp(MakeTwipsControl<QPlainTextEdit>(this, "txtDisp", 120, 2400, 6015, 735)),
      m_chkStop(MakeTwipsControl<QCheckBox>(this, "chkStop", 120, 3270, 3495, 315)),
      m_cmdDelete(MakeTwipsControl<QPushButton>(this, "cmdDelete", 3840, 3240, 1095, 375)),
      m_cmdClose(MakeTwipsControl<QPushButton>(this, "cmdClose", 5040, 3240, 1095, 375)) {
    setWindowTitle(QStringLiteral("掲示一覧"));
    setFont(JapaneseFont(kMsPGothic, 9));  // the controls inherit it
    ResizeTwips(this, 6255, 3735);
    m_lstDisp->setSelectionMode(QAbstractItemView::SingleSelection);
    m_txtDisp->setReadOnly(true);
    m_chkStop->setText(QStringLiteral("次の掲示があるまで表示中止"));
    m_cmdDelete->setText(QStringLiteral("削除(&D)"));
    m_cmdClose->setText(QStringLiteral("閉じる(&C)"));
    m_cmdDelete->setAutoDefault(false);
    m_cmdClose->setAutoDefault(false);

    connect(m_lstDisp, &QListWidget::itemSelectionChanged, this, &frmDisp::lstDisp_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmDisp::cmdDelete_Click);
    connect(m_chkStop, &QCheckBox::clicked, this, &frmDisp::chkStop_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmDisp::cmdClose_Click);

    m_boardConnection = m_k.board.changed.connect([this] { followBoard(); });
    Form_Load();
}

frmDisp::~frmDisp() {
    m_k.board.changed.disconnect(m_boardConnection);
}

void frmDisp::Form_Load() {
    CenterForm(this);
    ApplyClockColours(*m_k.host, this, m_lstDisp, m_txtDisp);
    fillList();
    const QSignalBlocker quiet(m_chkStop);
    m_chkStop->setChecked(m_k.board.DispStop);
}

void frmDisp::fillList() {
    const QSignalBlocker quiet(m_lstDisp);
    m_lstDisp->clear();
    m_shown.clear();
    for (int i = 0; i < m_k.board.BulletinCount; ++i) {
        m_lstDisp->addItem(BulletinListLine(m_k, i));
        m_shown.emplace_back(m_k.board.BulletinText[i], m_k.board.BulletinExpiry[i]);
    }
}

// The tick removed an expired notice or the alarm check posted one: show the board as it is
// now and keep the selection on the same notice while it is still there.
void frmDisp::followBoard() {
    const int row = m_lstDisp->currentRow();
    const bool hadSelection = row >= 0 && m_lstDisp->item(row)->isSelected();
    const auto selected =
        hadSelection ? m_shown[static_cast<size_t>(row)] : std::pair<QString, double>{};
    fillList();
    {
        const QSignalBlocker quiet(m_chkStop);
        m_chkStop->setChecked(m_k.board.DispStop);
    }
    if (!hadSelection) return;
    const int slot = FindBulletin(m_k, selected.first, selected.second);
    if (slot >= 0) {
        const QSignalBlocker quiet(m_lstDisp);
        m_lstDisp->setCurrentRow(slot);
    } else {
        m_txtDisp->clear();
    }
}

void frmDisp::lstDisp_Click() {
    const auto items = m_lstDisp->selectedItems();
    if (!items.isEmpty()) m_txtDisp->setPlainText(items.first()->text());
}

void frmDisp::cmdDelete_Click() {
    const auto items = m_lstDisp->selectedItems();
    if (items.isEmpty()) return;
    const int row = m_lstDisp->row(items.first());
    const auto notice = m_shown[static_cast<size_t>(row)];
    const QString question =
        items.first()->text() + QStringLiteral("\n") + QStringLiteral("本当に削除してよいですか？");
    if (!m_k.prompter->askOkCancel(question, Prompter::Icon::Exclamation)) return;
    // The question box runs an event loop: the tick may have moved the slots meanwhile.
    const int slot = FindBulletin(m_k, notice.first, notice.second);
    if (slot >= 0) RemoveBulletin(m_k, slot);
    m_txtDisp->clear();
    Form_Load();
}

void frmDisp::chkStop_Click() {
    m_k.board.DispStop = m_chkStop->isChecked();
    m_k.host->setLabelCaption(ClockLabel::Disp,
                              m_k.board.DispStop ? QStringLiteral("- 停止中 -") : QString());
}

void frmDisp::cmdClose_Click() {
    accept();
}
