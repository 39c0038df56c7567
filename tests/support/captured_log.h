/*
 * Replaces Qt's message handler for the object's lifetime and puts the old one back at its end.
 * The handler is a plain function without access to an object, so the texts go to a static list
 * that a new instance clears; use one at a time.
 */
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings of the "pellory" log written while it lives, as "text" lines.
class CapturedLog final {
public:
    CapturedLog() {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                // Messages that do not match are dropped, not passed to the previous handler.
                if (type == QtWarningMsg && context.category &&
                    QLatin1String(context.category) == QLatin1String("pellory"))
                    s_warnings << text;
            });
    }
    ~CapturedLog() { qInstallMessageHandler(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const QStringList& warnings() const { return s_warnings; }

private:
    static inline QStringList s_warnings;
    QtMessageHandler m_previous;
};
