#pragma once
#include <QString>

// The reverse-DNS id shared by the desktop entry, the metainfo, the icon and the autostart entry.
inline const QString kApplicationId = QStringLiteral(PELLORY_APP_ID);

// Where the program's files are. A copy run from a folder (its build folder, an unpacked
// archive) keeps everything beside its executable. An installed copy (the executable in a bin/
// folder with share/pellory/ beside it, as `cmake --install` lays it out under any prefix) is
// shared by every user and cannot write there: it writes into the user's own data folder and
// reads what it ships from share/pellory/.
class ProgramPaths final {
public:
    // `userDataDir` is the user's data folder for the program; only an installed copy uses it.
    ProgramPaths(const QString& executableDir, const QString& userDataDir);
    // A copy that keeps everything in `dir`.
    static ProgramPaths Beside(const QString& dir);
    // The running executable, with the user's data folder from QStandardPaths.
    static ProgramPaths OfRunningProgram();

    bool installed() const { return m_installed; }
    // Both end with a separator.
    const QString& writeDir() const { return m_writeDir; }      // settings file, lock, voice
    const QString& shippedDir() const { return m_shippedDir; }  // default.wav, pictures, manual
    const QString& executableDir() const { return m_executableDir; }

    QString settingsFile() const;    // kSettingsFileName in the write folder
    QString ownOptionsFile() const;  // "pellory.conf" beside it
    QString helpFile() const;        // the manual's entry page
    QString defaultSound() const;    // the shipped "default.wav"
    const QString& executable() const { return m_executable; }  // the program's own file
    // The installed desktop entry share/applications/<id>.desktop; empty for a folder copy.
    QString applicationEntry() const;

    // Creates the write folder when it is missing.
    bool makeWriteDir() const;

private:
    QString m_executableDir;
    QString m_writeDir;
    QString m_shippedDir;
    QString m_executable;
    QString m_prefix;  // the install prefix, empty for a folder copy
    bool m_installed = false;
};
