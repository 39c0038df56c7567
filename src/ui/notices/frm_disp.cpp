#include "ui/notices/frm_disp.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/base/alarm_host.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/notices/bulletin_board.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"
#include "ui/widgets/window_helpers.h"

frmDisp::frmDisp(Kuroba& k, QWidget* parent)
    : QDialog(parent),
      lstDisp(MakeTwipsControl<QListWidget>(this, "lstDisp", {120, 120, 6015, 2175})),
      txtDisp(MakeTwipsControl<QPlainTextEdit>(this, "txtDisp", {120, 2400, 6015, 735})),
      chkStop(MakeTwipsControl<QCheckBox>(this, "chkStop", {120, 3270, 3495, 315},
                                          QStringLiteral("次の掲示があるまで表示中止"))),
      cmdDelete(MakeTwipsControl<QPushButton>(this, "cmdDelete", {3840, 3240, 1095, 375},
                                              QStringLiteral("削除(&D)"))),
      cmdClose(MakeTwipsControl<QPushButton>(this, "cmdClose", {5040, 3240, 1095, 375},
                                             QStringLiteral("閉じる(&C)"))),
      m_k(k) {
    setWindowTitle(QStringLiteral("掲示一覧"));
    setFont(JapaneseFont(kMsPGothic, 9));  // the controls inherit it
    ResizeTwips(this, 6255, 3735);
    lstDisp->setSelectionMode(QAbstractItemView::SingleSelection);
    txtDisp->setReadOnly(true);
    cmdDelete->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    connect(lstDisp, &QListWidget::itemSelectionChanged, this, &frmDisp::lstDisp_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDisp::cmdDelete_Click);
    connect(chkStop, &QCheckBox::clicked, this, &frmDisp::chkStop_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDisp::cmdClose_Click);

    m_boardConnection = m_k.board.changed.connect([this] { followBoard(); });
    Form_Load();
}

frmDisp::~frmDisp() {
    m_k.board.changed.disconnect(m_boardConnection);
}

void frmDisp::Form_Load() {
    CenterForm(this);
    ApplyClockColours(*m_k.host, this, lstDisp, txtDisp);
    fillList();
    const QSignalBlocker quiet(chkStop);
    chkStop->setChecked(m_k.board.DispStop);
}

void frmDisp::fillList() {
    const QSignalBlocker quiet(lstDisp);
    lstDisp->clear();
    m_shown.clear();
    for (int i = 0; i < m_k.board.BulletinCount; ++i) {
        lstDisp->addItem(BulletinListLine(m_k, i));
        m_shown.emplace_back(m_k.board.BulletinText[i], m_k.board.BulletinExpiry[i]);
    }
}

// The tick removed an expired notice or the alarm check posted one: show the board as it is
// now and keep the selection on the same notice while it is still there.
void frmDisp::followBoard() {
    const int row = lstDisp->currentRow();
    const bool hadSelection = row >= 0 && lstDisp->item(row)->isSelected();
    const auto selected =
        hadSelection ? m_shown[static_cast<size_t>(row)] : std::pair<QString, double>{};
    fillList();
    {
        const QSignalBlocker quiet(chkStop);
        chkStop->setChecked(m_k.board.DispStop);
    }
    if (!hadSelection) return;
    const std::optional<int> slot = FindBulletin(m_k, selected.first, selected.second);
    if (slot) {
        const QSignalBlocker quiet(lstDisp);
        lstDisp->setCurrentRow(*slot);
    } else {
        txtDisp->clear();
    }
}

void frmDisp::lstDisp_Click() {
    const auto items = lstDisp->selectedItems();
    if (!items.isEmpty()) txtDisp->setPlainText(items.first()->text());
}

void frmDisp::cmdDelete_Click() {
    const auto items = lstDisp->selectedItems();
    if (items.isEmpty()) return;
    const int row = lstDisp->row(items.first());
    const auto notice = m_shown[static_cast<size_t>(row)];
    const QString question =
        items.first()->text() + QStringLiteral("\n") + QStringLiteral("本当に削除してよいですか？");
    if (!m_k.prompter->askOkCancel(question, Prompter::Icon::Exclamation)) return;
    // The question box runs an event loop: the tick may have moved the slots meanwhile.
    const std::optional<int> slot = FindBulletin(m_k, notice.first, notice.second);
    if (slot) RemoveBulletin(m_k, *slot);
    txtDisp->clear();
    Form_Load();
}

void frmDisp::chkStop_Click() {
    m_k.board.DispStop = chkStop->isChecked();
    m_k.host->setLabelCaption(ClockLabel::Disp,
                              m_k.board.DispStop ? QStringLiteral("- 停止中 -") : QString());
}

void frmDisp::cmdClose_Click() {
    accept();
}
