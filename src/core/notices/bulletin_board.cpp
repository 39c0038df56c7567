#include "core/notices/bulletin_board.h"

#include "core/base/clock_display.h"
#include "core/base/clock_settings.h"
#include "core/base/display_formats.h"
#include "core/base/notice_board.h"

bool PostBulletin(NoticeBoard& board, ClockDisplay& clock, const QString& text, double expiry) {
    if (board.BulletinCount < 0 || board.BulletinCount >= kBulletinPostLimit) return false;
    board.BulletinText[board.BulletinCount] = text;
    board.BulletinExpiry[board.BulletinCount] = expiry;
    ++board.BulletinCount;
    board.DispStop = false;
    clock.setLabelCaption(ClockLabel::Disp, QStringLiteral("- 新しい掲示が出ました -"));
    board.changed.notify();
    return true;
}

void RemoveBulletin(NoticeBoard& board, int index) {
    if (index < 0 || index >= board.BulletinCount) return;
    --board.BulletinCount;
    board.BulletinText[index] = board.BulletinText[board.BulletinCount];
    board.BulletinExpiry[index] = board.BulletinExpiry[board.BulletinCount];
    board.changed.notify();
}

std::optional<int> FindBulletin(const NoticeBoard& board, const QString& text, double expiry) {
    for (int i = 0; i < board.BulletinCount; ++i)
        if (board.BulletinText[i] == text && board.BulletinExpiry[i] == expiry) return i;
    return std::nullopt;
}

QString BulletinListLine(const NoticeBoard& board, const ClockSettings& settings, int index) {
    return QStringLiteral("■") + board.BulletinText[index] + QStringLiteral(" ▼") +
           FormatAlarmTime(settings, board.BulletinExpiry[index]) + QStringLiteral("まで");
}
