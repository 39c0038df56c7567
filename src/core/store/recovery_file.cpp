#include "core/store/recovery_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "core/base/kuroba.h"
#include "core/base/pellory_log.h"
#include "core/base/regular_file.h"
#include "core/store/checked_save_file.h"
#include "core/store/damaged_settings.h"
#include "core/store/settings_file.h"

namespace {

bool isThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Reads `path` as the settings file of `k`; SettingsPath still names the settings file.
SettingsReadReport readAsSettings(Kuroba& k, const QString& path, CatchUp catchUp) {
    return LoadSettingsFile(k, SettingsFileKind::Settings, path, catchUp);
}

}  // namespace

QString RecoveryFileOf(const QString& settingsFile) {
    return settingsFile + QLatin1String(kRecoverySuffix);
}

QString RecoveryFilePath(const Kuroba& k) {
    return RecoveryFileOf(SettingsSaveTarget(k));
}

RecoveryTakeUp TakeUpRecoveryFile(Kuroba& k) {
    RecoveryTakeUp up;
    up.path = RecoveryFilePath(k);
    if (!isThere(up.path)) return up;
    // A FIFO or a device is never opened (it could hold start-up for ever), nor moved.
    if (!IsRegularFile(up.path)) {
        up.outcome = RecoveryTakeUp::Outcome::NotRead;
        return up;
    }
    // A trial read on a state of its own first: a damaged file must leave nothing behind.
    {
        Kuroba trial;
        trial.ProgramDir = k.ProgramDir;
        trial.SettingsPath = k.SettingsPath;
        if (readAsSettings(trial, up.path, CatchUp::Off).outcome ==
            SettingsReadReport::Outcome::Whole) {
            (void)readAsSettings(k, up.path, CatchUp::On);
            up.outcome = RecoveryTakeUp::Outcome::TakenUp;
            return up;
        }
    }
    const QString aside =
        FreeNameBeside(up.path, QStringLiteral("damaged"), QDateTime::currentDateTime());
    if (QFile::rename(up.path, aside)) {
        up.outcome = RecoveryTakeUp::Outcome::KeptAside;
        up.aside = aside;
    } else {
        up.outcome = RecoveryTakeUp::Outcome::NotRead;
    }
    return up;
}

QString RecoveryNoticeText(const RecoveryTakeUp& takeUp) {
    const QString ended = QStringLiteral("前回のペロリーは正常に終了しませんでした。");
    switch (takeUp.outcome) {
        case RecoveryTakeUp::Outcome::None:
            break;
        case RecoveryTakeUp::Outcome::TakenUp:
            return ended +
                   QStringLiteral("\n終了する直前までのアラームと設定を「%1」から引き継ぎました。")
                       .arg(takeUp.path);
        case RecoveryTakeUp::Outcome::KeptAside:
            return ended + QStringLiteral(
                               "\nそのときの記録「%1」は壊れていたため「%2」に残し、"
                               "設定ファイルを読み込みました。")
                               .arg(takeUp.path, takeUp.aside);
        case RecoveryTakeUp::Outcome::NotRead:
            return ended + QStringLiteral(
                               "\nそのときの記録「%1」は読み込めなかったため、"
                               "設定ファイルを読み込みました。")
                               .arg(takeUp.path);
    }
    return {};
}

bool RemoveRecoveryFile(const Kuroba& k) {
    const QString path = RecoveryFilePath(k);
    if (!isThere(path)) return true;
    // Only a file of ours is removed; anything else at its name is the user's.
    if (!IsRegularFile(path)) {
        qCWarning(lcPellory, "left %s alone: it is no plain file", qUtf8Printable(path));
        return false;
    }
    if (QFile::remove(path)) return true;
    // The next start will take it for a session that did not end.
    qCWarning(lcPellory, "cannot remove the recovery file %s", qUtf8Printable(path));
    return false;
}

QString RecoveryWriteFailedText(const FileFailure& failure) {
    return QStringLiteral(
               "変更を回復用のファイル「%1」に書き込めませんでした（理由：%2）。\n"
               "時計はこのまま動き続け、次に変更があったときにもう一度書き込みます。"
               "終了するときは、いつもどおり設定ファイルに保存します。")
        .arg(failure.path, failure.reasonText());
}
