#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <utility>

// The names of the alarm groups; a record's GroupIndex is a place in this list. The count is
// the number of names held, so no caller can make the two disagree.
class GroupList {
public:
    using iterator = QStringList::iterator;
    using const_iterator = QStringList::const_iterator;
    using value_type = QString;

    GroupList() = default;
    GroupList(QStringList names)
        : m_names(std::move(names)) {}  // implicit: a list of names is a group list
    GroupList(std::initializer_list<QString> names) : m_names(names) {}

    int32_t count() const { return static_cast<int32_t>(m_names.size()); }
    QString& operator[](int32_t index) { return m_names[index]; }
    const QString& operator[](int32_t index) const { return m_names[index]; }
    // The name at `index`, or an empty one outside the list.
    QString value(int32_t index) const { return m_names.value(index); }
    const QStringList& names() const { return m_names; }
    bool contains(const QString& name) const { return m_names.contains(name); }
    const QString& last() const { return m_names.last(); }
    int64_t capacity() const { return m_names.capacity(); }
    iterator begin() { return m_names.begin(); }
    iterator end() { return m_names.end(); }
    const_iterator begin() const { return m_names.begin(); }
    const_iterator end() const { return m_names.end(); }

    void append(const QString& name) { m_names.append(name); }
    void append(const QStringList& names) { m_names.append(names); }
    void removeAt(int32_t index) {
        if (index >= 0 && index < count()) m_names.removeAt(index);
    }
    void clear() { m_names.clear(); }

    friend bool operator==(const GroupList& a, const GroupList& b) {
        return a.m_names == b.m_names;
    }
    friend bool operator==(const GroupList& a, const QStringList& b) { return a.m_names == b; }

private:
    QStringList m_names;
};
