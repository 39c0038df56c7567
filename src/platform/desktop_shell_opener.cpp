/*
 * Opens without reporting back: openUrl's result is not passed on.
 */
#include "platform/desktop_shell_opener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopShellOpener::Open(const QString& path, const QString&) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
