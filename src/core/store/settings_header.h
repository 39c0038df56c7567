#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "core/store/settings_format.h"

class FieldReader;
class FieldWriter;
struct Kuroba;

// The fields between the magic and the record count, each present only when the file held it
// whole.
struct SettingsHeader {
    std::optional<int16_t> OptionFlags;
    std::optional<QString> AmText, PmText, Hour24Text;
    // Present only when bit 15 of the file's own option word is set.
    std::optional<float> WindowLeft, WindowTop;
    std::optional<int32_t> TextColor, LabelBackColor, WindowBackColor;
    // Current format only.
    std::optional<QString> SharedAlarmFile;
    std::optional<double> SharedDoneTime;
    std::optional<int32_t> BeepOnce;
};

SettingsHeader ReadSettingsHeader(FieldReader& in, SettingsFormat format);
// Takes the header of the settings file into the settings. Equal text and label colours
// (text that could not be seen) bring all three colours back to their defaults.
void ApplySettingsHeader(Kuroba& k, const SettingsHeader& header);
// Writes the header as the current format holds it; OptionFlags as it stands in `k`.
void WriteSettingsHeader(FieldWriter& out, const Kuroba& k);
