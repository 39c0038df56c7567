#pragma once
#include <QString>
#include <cstdint>

#include "core/base/alarm_table.h"
#include "core/base/clock_options.h"

// What the settings file keeps of the clock besides its tables: options, texts, window
// position and colours, the shared file and the beep.
struct ClockSettings {
    int16_t OptionFlags = 0;
    QString AmText = kDefaultAmText;
    QString PmText = kDefaultPmText;
    QString Hour24Text;
    float WindowLeft = 0;  // twips
    float WindowTop = 0;   // twips
    int32_t TextColor = kDefaultTextColor;
    int32_t LabelBackColor = kDefaultLabelBackColor;
    int32_t WindowBackColor = kDefaultWindowBackColor;
    QString SharedAlarmFile;
    int32_t SharedGroupIndex = kNoSharedGroup;
    double SharedFileTime = 0;
    double SharedDoneTime = 0;
    int32_t BeepOnce = 0;
};
