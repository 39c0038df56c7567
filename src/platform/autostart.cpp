#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/base/kuroba.h"
#include "core/base/regular_file.h"
#include "core/store/checked_save_file.h"
#include "core/store/program_paths.h"

namespace {

// Exec= takes its arguments quoted: inside the quotes " ` $ \ are escaped with a backslash, and
// the value's own escaping doubles every backslash again; % starts a field code unless doubled.
// Control characters (a newline above all) cannot be written at all.
QString execArgument(const QString& path) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return {};
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// TryExec= takes the bare path, with the value's own escaping: a backslash is doubled. A
// session skips an entry whose TryExec names no program, so a removed program is not started.
QString tryExecValue(const QString& path) {
    QString value = path;
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// "<file>: <the system's own words>", the form the settings dialog shows these failures in.
QString systemReason(const FileFailure& failure) {
    const QString why =
        failure.errorNumber != 0 ? qt_error_string(failure.errorNumber) : failure.reasonText();
    return failure.path + QStringLiteral(": ") + why;
}

}  // namespace

QString AutostartFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + kApplicationId + QStringLiteral(".desktop");
}

bool AutostartEnabled() {
    return QFileInfo::exists(AutostartFile());
}

QString AutostartEntryFor(const QString& executable) {
    const QString exec = execArgument(executable);
    if (exec.isEmpty()) return {};
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Pellory\n"
               "Name[ja]=ペロリー\n"
               "Comment=Desktop alarm and notice clock\n"
               "Comment[ja]=アラームとお知らせのデスクトップ時計\n"
               "TryExec=") +
           tryExecValue(executable) + QStringLiteral("\nExec=") + exec + QStringLiteral("\nIcon=") +
           kApplicationId +
           QStringLiteral(
               "\n"
               "Terminal=false\n"
               "Categories=Utility;Clock;\n");
}

bool EnableAutostart(const Kuroba& k, QString* error) {
    QByteArray entry;
    if (!k.ApplicationEntry.isEmpty()) {
        FileFailure failure;
        const std::optional<QByteArray> installed = ReadRegularFile(k.ApplicationEntry, &failure);
        if (!installed) return fail(error, systemReason(failure));
        entry = *installed;
    } else {
        const QString text = AutostartEntryFor(k.ExecutablePath);
        if (text.isEmpty())
            return fail(
                error, k.ExecutablePath + QStringLiteral(": このパスは自動起動の設定に書けません"));
        entry = text.toUtf8();
    }
    const QString path = AutostartFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(error,
                    QFileInfo(path).absolutePath() + QStringLiteral(": フォルダを作成できません"));
    FileFailure failure;
    if (!WriteWholeFile(path, entry, &failure)) return fail(error, systemReason(failure));
    return true;
}

bool DisableAutostart(QString* error) {
    const QString path = AutostartFile();
    QFile file(path);
    if (!file.exists() || file.remove()) return true;
    return fail(error, path + QStringLiteral(": ") + file.errorString());
}
