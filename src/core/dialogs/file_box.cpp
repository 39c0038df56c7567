#include "core/dialogs/file_box.h"

#include <QDir>
#include <QFileInfo>

#include "core/base/file_picker.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"

namespace {

const QString kNotFound = QStringLiteral("が見つかりません");

void tell(Kuroba& k, const QString& text) {
    k.prompter->tell(text);
}

// Names written on Windows carry "\" separators; accept them as well.
bool fileExists(const QString& name) {
    if (QFileInfo(name).isFile()) return true;
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed != name && QFileInfo(slashed).isFile();
}

QString qtPatterns(const QString& pattern) {
    QStringList parts;
    for (QString p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (!p.isEmpty()) parts << p;
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QStringList QtNameFilters(const QList<FileFilter>& filters) {
    QStringList names;
    for (const FileFilter& f : filters) {
        const QString patterns = qtPatterns(f.pattern);
        if (patterns.isEmpty()) continue;
        const QString description = f.description.trimmed();
        names << (description.isEmpty()
                      ? patterns
                      : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return names;
}

bool OpenFileDialog(Kuroba& k, const QString& title, const QList<FileFilter>& filters,
                    QString& name) {
    QStringList nameFilters = QtNameFilters(filters);
    bool retried = false;
    for (;;) {
        const FilePicker::OpenResult shown = k.picker->showOpen(title, nameFilters, name);
        if (shown.outcome == FilePicker::Outcome::Failed) {
            tell(k, name + kNotFound);
            // One new attempt from the current directory; a dialog that cannot be shown even
            // there would otherwise come back for ever.
            if (retried) return false;
            retried = true;
            name = QDir::currentPath();
            nameFilters.clear();  // the second attempt offers every file
            continue;
        }
        // Cancel leaves the dialog's name as it was given.
        const QString chosen = shown.outcome == FilePicker::Outcome::Chosen ? shown.fileName : name;
        if (chosen.isEmpty()) {
            name.clear();
            return false;
        }
        if (fileExists(chosen) || name.isEmpty()) {
            name = chosen;
            return true;
        }
        tell(k, chosen + kNotFound);
        return false;
    }
}

int32_t PickColor(Kuroba& k, int32_t colour) {
    const std::optional<int32_t> chosen = k.picker->showColor(colour);
    return chosen ? *chosen : -1;
}

void ShowHelp(Kuroba& k, HelpPage page) {
    // The window's page lies beside the contents; a manual without it opens at its contents.
    const QString pageFile = QFileInfo(k.HelpFile).dir().filePath(HelpPageFile(page));
    const QString help = QFileInfo(pageFile).isFile() ? pageFile : k.HelpFile;
    const QString file = QDir::toNativeSeparators(help);
    if (!QFileInfo(help).isFile()) {
        tell(k, QStringLiteral("ヘルプファイル ") + file + QStringLiteral(" が見つかりません"));
        return;
    }
    const QString cannotOpen =
        QStringLiteral("ヘルプファイル ") + file +
        QStringLiteral(" を開けませんでした。ヘルプを表示できるプログラムがありません");
    // The desktop's opener may start and then fail (no browser): that is told when it ends.
    if (!k.picker->openHelp(help, [&k, cannotOpen] { tell(k, cannotOpen); })) tell(k, cannotOpen);
}
