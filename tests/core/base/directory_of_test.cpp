/*
 * Checks how a directory path is found to end in a separator and how it becomes a prefix for file
 * names. Slash and backslash both count, whatever the platform, while a separator that has to be
 * added is the platform's own.
 */
#include "core/base/directory_of.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/qstring_printer.h"

namespace {

TEST(PathHelper, EitherSeparatorEndsADirectory) {
    const QString sep = QDir::separator();
    const struct {
        QString dir;
        bool ends;
        QString prefix;
    } cases[] = {
        {QStringLiteral("/opt/pellory"), false, QStringLiteral("/opt/pellory") + sep},
        {QStringLiteral("/opt/pellory/"), true, QStringLiteral("/opt/pellory/")},
        {QStringLiteral("C:\\Pellory\\"), true, QStringLiteral("C:\\Pellory\\")},
        {QStringLiteral("C:\\Pellory"), false, QStringLiteral("C:\\Pellory") + sep},
        {QStringLiteral("/"), true, QStringLiteral("/")},
        {QStringLiteral("ペロリー"), false, QStringLiteral("ペロリー") + sep},
        {QString(), false, sep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir.toStdString());
        EXPECT_EQ(EndsWithSeparator(c.dir), c.ends);
        // A path that already ends in either separator is left as it is; an empty one becomes the
        // separator alone.
        EXPECT_EQ(DirectoryPrefix(c.dir), c.prefix);
    }
    EXPECT_TRUE(IsPathSeparator(QLatin1Char('/')));
    EXPECT_TRUE(IsPathSeparator(QLatin1Char('\\')));
    EXPECT_FALSE(IsPathSeparator(QLatin1Char(':')));
    EXPECT_FALSE(IsPathSeparator(QLatin1Char('.')));
}

}  // namespace
