#pragma once
#include <QString>
#include <cstdint>
#include <optional>

struct Kuroba;

// The engine stops posting at this many notices and holds the alarm back instead, so at most
// 15 of the 16 slots are ever filled.
inline constexpr int16_t kBulletinPostLimit = 15;

// Puts a notice into the next free slot, ends a stopped display and announces the new notice
// in lblDisp. Refused (false, nothing changes) when the board already holds kBulletinPostLimit.
bool PostBulletin(Kuroba& k, const QString& text, double expiry);
// Removes slot `index`; the last notice moves into its place. An index outside the board does
// nothing.
void RemoveBulletin(Kuroba& k, int index);
// The slot holding this text and expiry, if one does.
[[nodiscard]] std::optional<int> FindBulletin(const Kuroba& k, const QString& text, double expiry);
// One line of the notice list: "■text ▼<expiry>まで".
QString BulletinListLine(const Kuroba& k, int index);
