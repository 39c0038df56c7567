#include "ui/alarm_admin/alarm_list_view.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>
#include <vector>

void AlarmLinesModel::setLines(const QStringList& lines) {
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

int AlarmLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant AlarmLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return m_lines.at(index.row());
    return {};
}

// Every line is one line of text high; only the first line's size is ever asked for, and its
// width is that of the widest line, so the scroll bar spans every line.
class AlarmListView::LineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int widest = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int own = option.fontMetrics.horizontalAdvance(index.data().toString());
        size.setWidth(size.width() - own + std::max(own, widest));
        return size;
    }
};

QString AlarmListLine::text() const {
    return m_view->lineText(m_row);
}

AlarmListView::AlarmListView(QWidget* parent)
    : QListView(parent), m_model(new AlarmLinesModel(this)), m_delegate(new LineDelegate(this)) {
    setUniformItemSizes(true);
    setItemDelegate(m_delegate);
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
}

void AlarmListView::setLines(const QStringList& lines) {
    m_delegate->widest = widestLine(lines);
    m_model->setLines(lines);
}

void AlarmListView::clear() {
    m_delegate->widest = 0;
    m_model->setLines({});
}

// Measuring every line would lay out all their text, the very cost the uniform lines avoid.
// A full-width character takes about two half-width ones, so the lines with the most such
// cells are the widest candidates; only those few are measured.
int AlarmListView::widestLine(const QStringList& lines) const {
    if (lines.isEmpty()) return 0;
    std::vector<int> cells(static_cast<size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int n = 0;
        for (const QChar c : lines.at(i)) {
            const char16_t u = c.unicode();
            const bool narrow = u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
            n += narrow ? 1 : 2;
        }
        cells[static_cast<size_t>(i)] = n;
    }
    std::vector<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    const size_t measured = std::min<size_t>(order.size(), 64);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(measured),
                      order.end(), [&](int a, int b) {
                          return cells[static_cast<size_t>(a)] > cells[static_cast<size_t>(b)];
                      });
    const QFontMetrics metrics(font());
    int widest = 0;
    for (size_t i = 0; i < measured; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(lines.at(order[i])));
    return widest;
}

int AlarmListView::count() const {
    return m_model->rowCount();
}

int AlarmListView::currentRow() const {
    return currentIndex().row();
}

void AlarmListView::setCurrentRow(int row) {
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

QString AlarmListView::lineText(int row) const {
    return row >= 0 && row < m_model->lines().size() ? m_model->lines().at(row) : QString();
}

QRect AlarmListView::visualItemRect(const AlarmListLine& line) const {
    return visualRect(m_model->index(line.row(), 0));
}

int AlarmListView::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void AlarmListView::keyPressEvent(QKeyEvent* event) {
    if (keyFilter && keyFilter(event)) {
        event->accept();
        return;
    }
    m_movingByKey = true;
    // With nothing selected, the first step down or up lands on the first line, wherever the
    // current line was left.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && event->modifiers() == Qt::NoModifier && selectedRow() < 0 && count() > 0) {
        setCurrentRow(0);
        event->accept();
    } else {
        QListView::keyPressEvent(event);
    }
    m_movingByKey = false;
}
