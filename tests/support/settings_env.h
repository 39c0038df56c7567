#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "core/base/kuroba.h"
#include "core/store/read_problems.h"
#include "core/store/settings_file.h"
#include "core/window/settings_window.h"
#include "support/faked_kuroba.h"

// A faked state with a program directory of its own, for settings-file tests. SettingsPath is
// the directory's "zanbel.ini".
struct SettingsEnv : FakedKuroba {
    QTemporaryDir dir;

    SettingsEnv() {
        k.ProgramDir = dir.path() + QStringLiteral("/");
        k.SettingsPath = path(QStringLiteral("zanbel.ini"));
    }
    QString path(const QString& name) const { return k.ProgramDir + name; }
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QByteArray get(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads `name` from the program directory as the file this state makes it (the settings
    // file, the shared file or else an addition file) and tells what went wrong, as the clock
    // does; returns the path the reader read. The settings file's window part is applied
    // afterwards, as start-up does.
    QString load(const QString& name) {
        const QString p = path(name);
        const SettingsFileKind kind = p == k.SettingsPath ? SettingsFileKind::Settings
                                      : p == k.settings.SharedAlarmFile
                                          ? SettingsFileKind::Shared
                                          : SettingsFileKind::Addition;
        const SettingsReadReport report = LoadSettingsFile(k, kind, p, CatchUp::On);
        TellReadProblems(k, report);
        if (kind == SettingsFileKind::Settings) {
            if (report.kind == SettingsFileKind::Initial) k.SettingsPath = report.path;
            ApplySettingsToWindow(k);
        }
        return report.path;
    }
    void loadSettings() { load(QStringLiteral("zanbel.ini")); }
};
