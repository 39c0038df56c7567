#include "platform/display_check.h"

#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A message handler is a plain function: what it needs lives here while a guard is up.
QtMessageHandler g_previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage> g_held;

// The value after `name` among the words ("-platform xcb" or "-platform=xcb"); empty if none.
QString optionValue(const QStringList& args, const QString& name) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args.at(i);
        if (word == name) return args.value(i + 1);
        if (word.startsWith(name + QLatin1Char('='))) return word.mid(name.size() + 1);
    }
    return {};
}

// Platforms that show windows on an X or Wayland display; others (offscreen, vnc, eglfs,
// linuxfb ...) bring their own.
bool needsDisplay(const QString& platform) {
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

void fatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The plug-in's warnings before its fatal message say the same in many lines: they are
    // shown only when the start goes on.
    if (type != QtFatalMsg) {
        g_held.append({type, text});
        return;
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString where = display.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : display;
    const QString line =
        QStringLiteral("pellory: 表示先 %1 に接続できません").arg(where) + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    // A fatal message may come from deep inside the toolkit: nothing more runs.
    std::_Exit(kNoDisplayStatus);
}

}  // namespace

QString MissingDisplayReason(const QStringList& args,
                             const std::function<QString(const char*)>& env) {
    QString chosen = optionValue(args, QStringLiteral("-platform"));
    if (chosen.isEmpty()) chosen = env("QT_QPA_PLATFORM");
    // A list ("wayland;xcb") is tried in turn: one platform that needs no display is enough.
    const QStringList platforms = chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& p : platforms)
        if (!needsDisplay(p.section(QLatin1Char(':'), 0, 0))) return {};
    if (!env("DISPLAY").isEmpty() || !env("WAYLAND_DISPLAY").isEmpty() ||
        !env("WAYLAND_SOCKET").isEmpty() ||
        !optionValue(args, QStringLiteral("-display")).isEmpty())
        return {};
    return QStringLiteral(
        "pellory: 表示先がありません: DISPLAY も WAYLAND_DISPLAY も設定されていません");
}

FatalDisplayGuard::FatalDisplayGuard() {
    g_previousHandler = qInstallMessageHandler(fatalToOneLine);
}

FatalDisplayGuard::~FatalDisplayGuard() {
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    const QList<HeldMessage> held = std::exchange(g_held, {});
    for (const HeldMessage& m : held) {
        switch (m.type) {
            case QtDebugMsg:
                qDebug("%s", qUtf8Printable(m.text));
                break;
            case QtInfoMsg:
                qInfo("%s", qUtf8Printable(m.text));
                break;
            case QtWarningMsg:
                qWarning("%s", qUtf8Printable(m.text));
                break;
            default:
                qCritical("%s", qUtf8Printable(m.text));
                break;
        }
    }
}
