/*
 * Keeps the notices in two parallel arrays, text and expiry, filled without gaps from slot 0 up to
 * BulletinCount. Posting appends, removing closes the hole with the last notice, and both end in
 * announceChange so that listeners see the finished state.
 */
#include "core/notices/bulletin_board.h"

#include "core/base/alarm_host.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"

namespace {

void announceChange(Kuroba& k) {
    k.board.changed.notify();
}

}  // namespace

bool PostBulletin(Kuroba& k, const QString& text, double expiry) {
    if (k.board.BulletinCount < 0 || k.board.BulletinCount >= kBulletinPostLimit) return false;
    k.board.BulletinText[k.board.BulletinCount] = text;
    k.board.BulletinExpiry[k.board.BulletinCount] = expiry;
    ++k.board.BulletinCount;
    k.board.DispStop = false;
    k.host->setLabelCaption(ClockLabel::Disp, QStringLiteral("- 新しい掲示が出ました -"));
    announceChange(k);
    return true;
}

void RemoveBulletin(Kuroba& k, int index) {
    if (index < 0 || index >= k.board.BulletinCount) return;
    // Lowered first, so the count is now the index of the last notice. With three notices,
    // removing slot 0 moves slot 2 there, so an index found earlier may no longer fit.
    --k.board.BulletinCount;
    k.board.BulletinText[index] = k.board.BulletinText[k.board.BulletinCount];
    k.board.BulletinExpiry[index] = k.board.BulletinExpiry[k.board.BulletinCount];
    announceChange(k);
}

std::optional<int> FindBulletin(const Kuroba& k, const QString& text, double expiry) {
    // The expiry must match exactly, without tolerance; of duplicates the lowest slot wins.
    for (int i = 0; i < k.board.BulletinCount; ++i)
        if (k.board.BulletinText[i] == text && k.board.BulletinExpiry[i] == expiry) return i;
    return std::nullopt;
}

// The index is not checked, so it must be that of a filled slot.
QString BulletinListLine(const Kuroba& k, int index) {
    return QStringLiteral("■") + k.board.BulletinText[index] + QStringLiteral(" ▼") +
           FormatAlarmTime(k, k.board.BulletinExpiry[index]) + QStringLiteral("まで");
}
