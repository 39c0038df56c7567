#include "platform/qt_file_picker.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/qt_prompter.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/file_dialog_fit.h"

FilePicker::OpenResult QtFilePicker::showOpen(const QString& title, const QStringList& nameFilters,
                                              const QString& initialName) {
    QFileDialog dialog(m_parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed for a file that does not exist yet is the caller's to judge.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.first());
    }
    if (!initialName.isEmpty()) {
        const QFileInfo start(initialName);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            // Like the system dialog, refuse to start in a folder that is gone.
            if (!start.absoluteDir().exists()) return {Outcome::Failed, {}};
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    FitFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) return {Outcome::Cancelled, {}};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {Outcome::Cancelled, {}};
    return {Outcome::Chosen, QDir::toNativeSeparators(chosen.first())};
}

std::optional<int32_t> QtFilePicker::showColor(int32_t colour) {
    const QColor chosen =
        QColorDialog::getColor(ColorFromVb(colour), m_parent, QString::fromUtf8(kProgramTitle));
    if (!chosen.isValid()) return std::nullopt;
    return VbFromColor(chosen);
}

// Qt hands a file to xdg-open without waiting for its answer; run it ourselves, so that an
// opener that finds no browser (and exits non-zero) is noticed. The URL is its one argument.
bool QtFilePicker::openHelp(const QString& helpFile, std::function<void()> failedLater) {
    const QUrl url = QUrl::fromLocalFile(helpFile);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    auto* process = new QProcess(&m_openers);
    process->setProgram(opener);
    process->setArguments({url.toString()});
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failedLater](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failedLater)
                             failedLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failedLater](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         process->deleteLater();
                         if (failedLater) failedLater();
                     });
    process->start();
    return true;
}
