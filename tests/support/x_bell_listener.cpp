/*
 * Counts XKB bell notifications over an X connection of its own. The constructor keeps that
 * connection only when both the extension query and the event selection succeed, so a null
 * m_display means there is nothing to count, and bells() adds up whatever has arrived since the
 * last call.
 */
#include "support/x_bell_listener.h"

#include <X11/XKBlib.h>

XBellListener::XBellListener(const QString& display) {
    Display* d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d) return;
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(d, &opcode, &m_eventBase, &error, &major, &minor) ||
        !XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        XCloseDisplay(d);
        return;
    }
    // Has the server process the selection before the constructor returns, so a bell rung right
    // afterwards is reported.
    XSync(d, False);
    m_display = d;
}

XBellListener::~XBellListener() {
    if (m_display) XCloseDisplay(m_display);
}

int XBellListener::bells() {
    if (!m_display) return 0;
    // The round trip brings in notifications the server has already sent before the queue is
    // drained.
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        const auto* xkb = reinterpret_cast<const XkbEvent*>(&event);
        if (event.type == m_eventBase && xkb->any.xkb_type == XkbBellNotify) ++m_count;
    }
    return m_count;
}
