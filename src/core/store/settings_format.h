#pragma once
#include <QString>
#include <cstdint>

// Constants of the settings-file format and the defaults its reader restores.

inline const QString kCurrentMagic = QStringLiteral("Kuroba-Clock 973a AlarmData");
inline const QString kOldMagic = QStringLiteral("Kuroba-Clock V1.0L13 AlarmData");
inline constexpr int16_t kFormatWord = 1;

inline const QString kSettingsFileName = QStringLiteral("zanbel.ini");
inline const QString kInitialFileName = QStringLiteral("national.kra");
inline const QString kGeneralGroupName = QStringLiteral("一般のｱﾗｰﾑ");
inline const QString kSharedGroupName = QStringLiteral("共有ｱﾗｰﾑ");
inline const QString kUnknownMagicText =
    QStringLiteral("アラームファイルが古い形式のため読み込めません");

// OptionFlags bits.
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

// The writer keeps at most this many notices.
inline constexpr int16_t kMaxSavedNotices = 15;

enum class SettingsFormat { Current, Old };
