#pragma once
#include <QString>
#include <cstdint>

#include "core/base/clock_options.h"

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

// The writer keeps at most this many notices.
inline constexpr int16_t kMaxSavedNotices = 15;

enum class SettingsFormat { Current, Old };
