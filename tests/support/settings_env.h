#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/settings_window.h"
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
    // Reads `name` from the program directory; returns the path as the reader left it. The
    // settings file's window part is applied afterwards, as start-up does.
    QString load(const QString& name) {
        QString p = path(name);
        const bool settingsFile = p == k.SettingsPath;
        LoadSettingsFile(k, p);
        if (settingsFile) ApplySettingsToWindow(k);
        return p;
    }
    void loadSettings() { load(QStringLiteral("zanbel.ini")); }
};
