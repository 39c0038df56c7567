/*
 * Test doubles that turn beeper and shell-opener calls into counts and lists; Beep and Stop leave
 * `beeping` alone, so a test sets by hand what IsBeeping answers.
 */
#pragma once
#include <QString>
#include <QStringList>

#include "core/base/beeper.h"
#include "core/base/shell_opener.h"

class CountingBeeper final : public Beeper {
public:
    int beeps = 0;
    int stops = 0;
    bool beeping = false;
    void Beep() override { ++beeps; }
    void Stop() override { ++stops; }
    bool IsBeeping() const override { return beeping; }
};

class RecordingShellOpener final : public ShellOpener {
public:
    QStringList opened;
    QStringList folders;
    void Open(const QString& path, const QString& dir) override {
        opened << path;
        folders << dir;
    }
};
