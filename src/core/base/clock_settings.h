#pragma once
#include <QString>
#include <cstdint>

#include "core/base/alarm_table.h"

// What the settings file keeps of the clock besides its tables: options, texts, window
// position and colours, the shared file and the beep.
struct ClockSettings {
    int16_t OptionFlags = 0;
    QString AmText = QStringLiteral("午前");
    QString PmText = QStringLiteral("午後");
    QString Hour24Text;
    float WindowLeft = 0;               // twips
    float WindowTop = 0;                // twips
    int32_t TextColor = 65280;          // RGB(0,255,0)
    int32_t LabelBackColor = 0;         // RGB(0,0,0)
    int32_t WindowBackColor = 4144959;  // RGB(63,63,63)
    QString SharedAlarmFile;
    int32_t SharedGroupIndex = kNoSharedGroup;
    double SharedFileTime = 0;
    double SharedDoneTime = 0;
    int32_t BeepOnce = 0;
};
