#pragma once
#include <QPoint>

// Where the clock window stands, for the settings file. Where the platform places windows
// itself and never says where (native Wayland), the position is the one the clock was last
// given, not the (0, 0) such a platform reports, so the saved position survives a session.
class WindowPosition final {
public:
    explicit WindowPosition(bool platformReports) : m_platformReports(platformReports) {}

    void placed(QPoint at) {
        m_placed = at;
        m_wasPlaced = true;
    }
    QPoint current(QPoint reported) const {
        return m_platformReports || !m_wasPlaced ? reported : m_placed;
    }

    // False on a platform that keeps window positions to itself.
    static bool PlatformReports();

private:
    bool m_platformReports;
    bool m_wasPlaced = false;
    QPoint m_placed;
};
