#pragma once
#include <QString>

// The manual's pages, one for each window, beside the contents page (the help file itself).
enum class HelpPage {
    Contents,
    Clock,
    Register,
    Repeat,
    Ringing,
    Notices,
    History,
    List,
    Settings
};

// The page's file name in the manual's folder ("register.html").
QString HelpPageFile(HelpPage page);
// The page of a window by its name (frmMount, frmAlarms ...); the contents for any other.
HelpPage HelpPageOfWindow(const QString& windowName);
