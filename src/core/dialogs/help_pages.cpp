/*
 * Finds a page's file, or a window's page, by searching one table; whatever has no row there gets
 * the contents page.
 */
#include "core/dialogs/help_pages.h"

#include <array>

namespace {

struct PageOf {
    HelpPage page;
    const char* file;
    const char* window;  // the window the page is written for
};

// Contents must stay the first row, because HelpPageFile falls back to row 0. A new page needs a
// row here and a larger array size.
const std::array<PageOf, 9> kPages = {{
    {HelpPage::Contents, "index.html", ""},
    {HelpPage::Clock, "clock.html", "frmKuroba"},
    {HelpPage::Register, "register.html", "frmMount"},
    {HelpPage::Repeat, "repeat.html", "frmTimeDialog"},
    {HelpPage::Ringing, "ringing.html", "frmMessage"},
    {HelpPage::Notices, "notices.html", "frmDisp"},
    {HelpPage::History, "history.html", "frmRecord"},
    {HelpPage::List, "list.html", "frmAlarms"},
    {HelpPage::Settings, "settings.html", "frmAbout"},
}};

}  // namespace

QString HelpPageFile(HelpPage page) {
    for (const PageOf& p : kPages)
        if (p.page == page) return QString::fromLatin1(p.file);
    return QString::fromLatin1(kPages[0].file);
}

HelpPage HelpPageOfWindow(const QString& windowName) {
    for (const PageOf& p : kPages)
        if (!windowName.isEmpty() && windowName == QLatin1String(p.window)) return p.page;
    return HelpPage::Contents;
}
