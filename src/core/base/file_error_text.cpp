/*
 * Turns an errno value from a failed read or write into a Japanese sentence. Each public function
 * first picks out the codes whose wording depends on the direction, then hands the rest to
 * commonReason, which puts the number itself into the text when it has no wording for it.
 */
#include "core/base/file_error_text.h"

#include <cerrno>

namespace {

// Reasons worded the same for reading and writing.
QString commonReason(int errorNumber) {
    switch (errorNumber) {
        case EROFS:
            return QStringLiteral("読み取り専用のファイルシステムです。");
        case EIO:
            return QStringLiteral("ディスクの読み書きでエラーが起きました。");
        case EISDIR:
            return QStringLiteral("同じ名前のフォルダがあります。");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます。");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名が長すぎます。");
        default:
            return QStringLiteral("エラーが起きました（エラー番号 %1）。").arg(errorNumber);
    }
}

}  // namespace

QString FileWriteReasonText(int errorNumber) {
    switch (errorNumber) {
        // A path not found is blamed on the folder here, but on the file itself in
        // FileReadReasonText.
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("保存先のフォルダがありません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("書き込む権限がありません。");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("ディスクの空きが足りません。");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎて書き込めません。");
        // Zero carries no system error, so it reads as a write that stopped partway; commonReason
        // would show it as error number 0.
        case 0:
            return QStringLiteral("書き込みが途中で止まりました。");
        default:
            return commonReason(errorNumber);
    }
}

QString FileReadReasonText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("ファイルがありません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("読み取る権限がありません。");
        // ESPIPE and ENODEV tell what kind of file was met, a FIFO or a device.
        case ESPIPE:
            return QStringLiteral("名前付きパイプ（FIFO）で、普通のファイルではありません。");
        case ENODEV:
            return QStringLiteral("デバイスなどの特殊なファイルで、普通のファイルではありません。");
        case 0:
            return QStringLiteral("読み取りが途中で止まりました。");
        default:
            return commonReason(errorNumber);
    }
}
