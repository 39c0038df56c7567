#pragma once
#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <functional>

// The lines of the alarm list as a model: the texts are only held, never laid out here.
class AlarmLinesModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList m_lines;
};

class AlarmListView;

// One line of the list as the window and its tests name it (a row, not a stored item).
class AlarmListLine final {
public:
    AlarmListLine(const AlarmListView* view, int row) : m_view(view), m_row(row) {}
    QString text() const;
    int row() const { return m_row; }
    // So that a line reads like a list item: `list->item(3)->text()`.
    const AlarmListLine* operator->() const { return this; }

private:
    const AlarmListView* m_view;
    int m_row;
};

// The alarm list: a view whose lines all have the height of one line of its font, so that
// opening a list of any length lays out only the lines on screen. The width the horizontal
// scroll bar scrolls over is that of the widest line.
class AlarmListView final : public QListView {
    Q_OBJECT
public:
    explicit AlarmListView(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    // Lets go of every line and the memory they held.
    void clear();

    int count() const;
    int currentRow() const;
    void setCurrentRow(int row);
    AlarmListLine item(int row) const { return AlarmListLine(this, row); }
    AlarmListLine currentItem() const { return item(currentRow()); }
    QString lineText(int row) const;
    QRect visualItemRect(const AlarmListLine& line) const;
    // The selected row, or -1.
    int selectedRow() const;

    // Keys the window itself answers before the list moves (a pending group move): true when
    // the key was taken.
    std::function<bool(QKeyEvent*)> keyFilter;
    // True while the selection moves because of a key press in the list.
    bool movingByKey() const { return m_movingByKey; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int widestLine(const QStringList& lines) const;

    AlarmLinesModel* const m_model;
    class LineDelegate;
    LineDelegate* const m_delegate;
    bool m_movingByKey = false;
};
