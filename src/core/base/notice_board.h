#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "core/base/change_signal.h"

inline constexpr int kBulletinSlots = 16;
// What the clock and the notice list show in place of the notices while the display is stopped.
inline const QString kBoardStoppedText = QStringLiteral("- 停止中 -");

// The posted notices and how the clock window shows them.
struct NoticeBoard {
    int16_t BulletinCount = 0;
    std::array<QString, kBulletinSlots> BulletinText;
    std::array<double, kBulletinSlots> BulletinExpiry{};
    int16_t BulletinRotation = 0;
    bool DispStop = false;  // chkDispStop of the clock window: the rotating display is stopped
    // Notified after every post or removal, so that an open notice list can follow the board.
    ChangeSignal changed;
};
