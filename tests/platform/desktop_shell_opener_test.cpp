/*
 * Registers a recording object as Qt's handler for file URLs, opens three awkward paths through
 * the opener, and compares the URLs that arrive with the paths sent.
 */
#include "platform/desktop_shell_opener.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace {

// Stands in for the desktop: receives what would have been opened.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(DesktopShellOpener, HandsThePathOverAsOneFileUrl) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const QStringList paths = {
        QStringLiteral("/tmp/メモ.txt"),
        QStringLiteral("/tmp/a b/c;$(touch x)'\"&|.txt"),
        QStringLiteral("/tmp/-rf --help #1 100%.doc"),
    };
    DesktopShellOpener opener;
    for (const QString& path : paths) opener.Open(path, QStringLiteral("/tmp/"));
    // The handler registration is global and the catcher lives on this stack, so it is removed
    // before the ASSERT below can end the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(catcher.urls.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(catcher.urls[i].isLocalFile());
        // A path read as URL text would be cut at the # in "#1 100%.doc".
        EXPECT_EQ(catcher.urls[i].toLocalFile(), paths[i]);
    }
}

}  // namespace

#include "desktop_shell_opener_test.moc"
