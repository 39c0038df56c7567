#pragma once
#include <QString>
#include <cstdint>

// The bits of the clock's OptionFlags word and the texts and colours a fresh clock starts with.

inline constexpr uint16_t kOption24Hour = 0x0001;
inline constexpr uint16_t kOptionNotOnTop = 0x0002;
inline constexpr uint16_t kOptionCompact = 0x0010;
inline constexpr uint16_t kOptionUnused5 = 0x0020;
inline constexpr uint16_t kOptionWindowBlock = 0x8000;  // window position and colours follow

inline bool HasOption(int16_t flags, uint16_t bit) {
    return (static_cast<uint16_t>(flags) & bit) != 0;
}

inline const QString kDefaultAmText = QStringLiteral("午前");
inline const QString kDefaultPmText = QStringLiteral("午後");
inline constexpr int32_t kDefaultTextColor = 65280;          // RGB(0,255,0)
inline constexpr int32_t kDefaultLabelBackColor = 0;         // RGB(0,0,0)
inline constexpr int32_t kDefaultWindowBackColor = 4144959;  // RGB(63,63,63)
