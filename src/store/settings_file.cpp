#include "store/settings_file.h"

#include "store/kuroba.h"

// Not built yet: reading and writing the settings file.
void LoadSettingsFile(Kuroba& k, QString& path) {
    (void)path;
    k.StartupCatchUp = true;
}

bool SaveSettingsFile(Kuroba& k, QString* error) {
    (void)k;
    if (error) *error = QStringLiteral("not built yet");
    return false;
}
