/*
 * Protects a settings file that could not be read whole, and finds another place for the session
 * when that file cannot be saved over. At start-up KeepUnreadSettingsAside either copies the
 * file's bytes beside it, after which it may be replaced, or sets SettingsFileUnread. At shut-down
 * SaveBesideUnreadSettings writes to a new name next to the save target, and on failure turns to
 * the temporary folder through FailedShutDownSaveText. New names come from FreeNameBeside, and the
 * user hears of the result through the prompter.
 */
#include "core/store/damaged_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "core/base/kuroba.h"
#include "core/base/pellory_log.h"
#include "core/base/prompter.h"
#include "core/base/regular_file.h"
#include "core/store/checked_save_file.h"
#include "core/store/settings_file.h"

namespace {

using Outcome = SettingsReadReport::Outcome;

const QString kNotOverwritten = QStringLiteral(
    "このファイルは上書きせず、終了するときはアラームと設定をその隣の別のファイルに保存します。");

// Compares absolute paths without resolving links, so it also works when the file does not exist.
bool sameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// What went wrong with the read, one sentence per trouble.
QStringList whatHappened(const SettingsReadReport& report) {
    QStringList lines;
    if (report.outcome == Outcome::UnknownMagic) {
        lines << QStringLiteral(
                     "設定ファイル「%1」はこの時計の設定ファイルの形式ではないため、"
                     "読み込めませんでした。")
                     .arg(report.path);
    }
    if (report.outcome == Outcome::Cut) {
        lines << QStringLiteral(
                     "設定ファイル「%1」は途中で切れているか壊れているため、"
                     "一部しか読み込めませんでした。")
                     .arg(report.path);
    }
    // Independent of the outcome: a file read whole can still have had records left out, and then
    // this is the only line.
    if (report.recordsLeftOut > 0) lines << RecordsLeftOutText(report);
    return lines;
}

void tell(Kuroba& k, const QStringList& lines) {
    k.prompter->tell(lines.join(QLatin1Char('\n')), Prompter::Icon::Exclamation);
}

}  // namespace

QString FreeNameBeside(const QString& path, const QString& tag, const QDateTime& at) {
    const QString base =
        path + QLatin1Char('.') + tag + at.toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    QString name = base;
    // The first clash gives "-2", the next "-3"; each number is added to `base`, not to the name
    // tried before.
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QStringLiteral("-%1").arg(n);
    return name;
}

QString KeepUnreadSettingsAside(Kuroba& k, const SettingsReadReport& report) {
    // Only the file the shut-down would replace needs keeping; the initial file is never written,
    // but alarms it held beyond the table's limit are still worth a word.
    if (!sameFile(report.path, SettingsSaveTarget(k))) {
        if (report.recordsLeftOut > 0) tell(k, {RecordsLeftOutText(report)});
        return {};
    }
    if (report.outcome == Outcome::Missing) return {};
    // A whole file with records left out goes on to be copied, since saving the session over it
    // would lose those alarms.
    if (report.outcome == Outcome::Whole && report.recordsLeftOut == 0) return {};

    if (report.outcome == Outcome::CannotOpen) {
        // There are no bytes to copy, so the flag has to protect the file instead.
        k.SettingsFileUnread = true;
        tell(k,
             {QStringLiteral("設定ファイル「%1」を開けないため、読み込めませんでした（理由：%2）。")
                  .arg(report.path, report.failure.reasonText()),
              kNotOverwritten});
        return {};
    }

    QStringList lines = whatHappened(report);
    // Only a plain file is read again: anything else could keep start-up waiting for ever.
    FileFailure readFailure;
    const std::optional<QByteArray> bytes = ReadRegularFile(report.path, &readFailure);
    if (!bytes) {
        k.SettingsFileUnread = true;
        lines << QStringLiteral(
                     "元のファイルを読み直せないため、写しを作れませんでした（理由：%1）。")
                     .arg(readFailure.reasonText())
              << kNotOverwritten;
        tell(k, lines);
        return {};
    }
    // "full" marks a file that was read whole but held too many records; a cut or unrecognised one
    // is "damaged".
    const QString tag =
        report.outcome == Outcome::Whole ? QStringLiteral("full") : QStringLiteral("damaged");
    const QString copy = FreeNameBeside(report.path, tag, QDateTime::currentDateTime());
    FileFailure failure;
    // WriteWholeFile puts the copy in place only when it is complete, so a failed write leaves no
    // partial file under the new name.
    if (!WriteWholeFile(copy, *bytes, &failure)) {
        k.SettingsFileUnread = true;
        lines << QStringLiteral("元のファイルの写し「%1」を作れませんでした（理由：%2）。")
                     .arg(copy, failure.reasonText())
              << kNotOverwritten;
        tell(k, lines);
        return {};
    }
    // SettingsFileUnread is left alone on this path: the original bytes now exist in the copy, so
    // a later save may replace the settings file.
    lines << QStringLiteral("元のファイルは、そのままの内容で「%1」に残しました。").arg(copy)
          << QStringLiteral("終了するときは、読み込めた内容だけを設定ファイルに保存します。");
    tell(k, lines);
    return copy;
}

QString SaveSessionInTemporaryFolder(Kuroba& k) {
    const QString name = QFileInfo(SettingsSaveTarget(k)).fileName();
    const QString copy = FreeNameBeside(QDir(QDir::tempPath()).filePath(name),
                                        QStringLiteral("unsaved"), QDateTime::currentDateTime());
    FileFailure failure;
    if (WriteSettingsFileTo(k, copy, &failure)) return copy;
    // The message about the failed save says nothing of a copy then.
    qCWarning(lcPellory, "cannot keep the session in %s either: %s", qUtf8Printable(copy),
              qUtf8Printable(failure.reasonText()));
    return {};
}

// Building the text also writes the fallback copy, so call it once for each failed save; a second
// call would write another file.
QString FailedShutDownSaveText(Kuroba& k, const FileFailure& failure) {
    QString text = FailedSaveText(failure);
    // The folder of the settings file is full or read-only: the session goes where it fits.
    const QString copy = SaveSessionInTemporaryFolder(k);
    if (!copy.isEmpty())
        text += QStringLiteral("\n代わりに、今回のアラームと設定を「%1」に保存しました。")
                    .arg(QDir::toNativeSeparators(copy));
    return text;
}

bool SaveBesideUnreadSettings(Kuroba& k) {
    const QString target = SettingsSaveTarget(k);
    const QString beside =
        FreeNameBeside(target, QStringLiteral("unsaved"), QDateTime::currentDateTime());
    FileFailure failure;
    if (!WriteSettingsFileTo(k, beside, &failure)) {
        k.prompter->tell(FailedShutDownSaveText(k, failure), Prompter::Icon::Critical);
        return false;
    }
    tell(k,
         {QStringLiteral("設定ファイル「%1」は起動時に読み込めなかったため、上書きしていません。")
              .arg(target),
          QStringLiteral("今回のアラームと設定は「%1」に保存しました。").arg(beside)});
    return true;
}
