#pragma once
#include <QString>

struct _XDisplay;

// Counts the X bells rung on a display (XKB's bell notifications), whoever rings them.
class XBellListener final {
public:
    explicit XBellListener(const QString& display);
    ~XBellListener();
    XBellListener(const XBellListener&) = delete;
    XBellListener& operator=(const XBellListener&) = delete;

    // Whether the display answered and reports bells.
    bool listening() const { return m_display != nullptr; }
    // The bells heard since the listener began.
    int bells();

private:
    _XDisplay* m_display = nullptr;
    int m_eventBase = 0;
    int m_count = 0;
};
