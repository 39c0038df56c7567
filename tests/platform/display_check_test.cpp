/*
 * Runs a table of argument lists and environments through the display check and compares the text
 * it returns, where an empty string means there is no reason to stop. The environment goes in as a
 * lookup function, so a row needs no change to the real variables.
 */
#include "platform/display_check.h"

#include <gtest/gtest.h>

#include <QMap>

#include "support/qstring_printer.h"

namespace {

QStringList words(std::initializer_list<const char*> list) {
    QStringList w;
    for (const char* s : list) w << QString::fromUtf8(s);
    return w;
}

TEST(MissingDisplayReason, OnlyAPlatformThatNeedsADisplayAndHasNoneIsStopped) {
    const QString none = QStringLiteral(
        "pellory: 表示先がありません: DISPLAY も WAYLAND_DISPLAY も設定されていません");
    // A platform value may be a list: without a display "wayland;xcb" is stopped, while
    // "wayland;offscreen" passes on its second entry. A "-platform" with no value after it does
    // not lift the need for a display.
    const struct {
        QStringList args;
        // A name missing here is looked up as an empty string, so unset and empty variables look
        // the same to the check.
        QMap<QString, QString> env;
        QString expected;
    } cases[] = {
        {{}, {}, none},
        {{}, {{QStringLiteral("DISPLAY"), QStringLiteral(":0")}}, {}},
        {{}, {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0")}}, {}},
        {{}, {{QStringLiteral("WAYLAND_SOCKET"), QStringLiteral("5")}}, {}},
        {{}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}, none},
        {{}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb")}}, none},
        // A platform that brings its own screen needs no display.
        {{}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}, {}},
        {{}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;offscreen")}}, {}},
        {{}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=800x600")}}, {}},
        {words({"-platform", "offscreen"}), {}, {}},
        {words({"-platform=minimal"}), {}, {}},
        // The option wins over the variable.
        {words({"-platform", "xcb"}),
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}},
         none},
        {words({"-display", ":3"}), {}, {}},
        {words({"-platform"}), {}, none},
    };
    for (const auto& c : cases) {
        // The rows have no names, so a failure is labelled like "-platform xcb |
        // QT_QPA_PLATFORM=offscreen".
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString() + " | " +
                     QStringList(c.env.keys()).join(QLatin1Char(',')).toStdString() + "=" +
                     QStringList(c.env.values()).join(QLatin1Char(',')).toStdString());
        const QString reason = MissingDisplayReason(
            c.args, [&](const char* name) { return c.env.value(QString::fromLatin1(name)); });
        EXPECT_EQ(reason, c.expected);
        EXPECT_FALSE(reason.contains(QLatin1Char('\n')));
    }
}

}  // namespace
