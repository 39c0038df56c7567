/*
 * Decides once, in the constructor, whether the program runs as an installed copy or from a
 * folder, and derives its file paths from that. The path methods only append names to the stored
 * folders, which therefore have to end with a separator. None of them checks that the file exists.
 */
#include "core/store/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/base/pellory_log.h"
#include "core/store/own_options_file.h"

namespace {

const QString kShareFolder = QStringLiteral("share/pellory");

QString withSeparator(const QString& dir) {
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')) ||
        dir.endsWith(QDir::separator()))
        return dir;
    return dir + QDir::separator();
}

}  // namespace

// m_executable is built from m_executableDir, so that member must stay declared before it.
ProgramPaths::ProgramPaths(const QString& executableDir, const QString& userDataDir)
    : m_executableDir(withSeparator(executableDir)),
      m_executable(m_executableDir + QStringLiteral("pellory")) {
    const QDir bin(executableDir);
    // For /opt/p/bin the prefix is /opt/p, and the folder looked for is /opt/p/share/pellory.
    const QString prefix = QFileInfo(bin.absolutePath()).dir().absolutePath();
    // All three conditions are needed. An empty userDataDir alone makes it a folder copy, which is
    // how Beside gets one even for a folder named bin.
    m_installed = bin.dirName() == QLatin1String("bin") &&
                  QFileInfo(QDir(prefix).filePath(kShareFolder)).isDir() && !userDataDir.isEmpty();
    if (m_installed) {
        m_prefix = withSeparator(prefix);
        m_shippedDir = withSeparator(QDir(prefix).filePath(kShareFolder));
        m_writeDir = withSeparator(userDataDir);
    } else {
        m_shippedDir = m_executableDir;
        m_writeDir = m_executableDir;
    }
}

ProgramPaths ProgramPaths::Beside(const QString& dir) {
    return ProgramPaths(dir, QString());
}

ProgramPaths ProgramPaths::OfRunningProgram() {
    ProgramPaths paths(QCoreApplication::applicationDirPath(),
                       QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Replaces the assumed name "pellory" with the file that is really running, which may have
    // been renamed.
    paths.m_executable = QCoreApplication::applicationFilePath();
    return paths;
}

QString ProgramPaths::settingsFile() const {
    return m_writeDir + QStringLiteral("zanbel.ini");
}

QString ProgramPaths::ownOptionsFile() const {
    return m_writeDir + kOwnOptionsFileName;
}

QString ProgramPaths::helpFile() const {
    return m_shippedDir + QStringLiteral("manual") + QDir::separator() +
           QStringLiteral("index.html");
}

QString ProgramPaths::defaultSound() const {
    return m_shippedDir + QStringLiteral("default.wav");
}

QString ProgramPaths::applicationEntry() const {
    if (!m_installed) return {};
    return m_prefix + QStringLiteral("share/applications/") + kApplicationId +
           QStringLiteral(".desktop");
}

bool ProgramPaths::makeWriteDir() const {
    // mkpath also succeeds when the folder already exists, so repeated calls do no harm.
    if (QDir().mkpath(m_writeDir)) return true;
    // Nobody is told now: the first save into it tells why it failed.
    qCWarning(lcPellory, "cannot make the folder %s", qUtf8Printable(m_writeDir));
    return false;
}
