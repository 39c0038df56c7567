#include "core/notices/bulletin_board.h"

#include "core/base/alarm_host.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"

namespace {

void announceChange(Kuroba& k) {
    if (k.BulletinBoardChanged) k.BulletinBoardChanged();
}

}  // namespace

bool PostBulletin(Kuroba& k, const QString& text, double expiry) {
    if (k.BulletinCount < 0 || k.BulletinCount >= kBulletinPostLimit) return false;
    k.BulletinText[k.BulletinCount] = text;
    k.BulletinExpiry[k.BulletinCount] = expiry;
    ++k.BulletinCount;
    k.DispStop = false;
    if (k.host)
        k.host->setLabelCaption(ClockLabel::Disp, QStringLiteral("- 新しい掲示が出ました -"));
    announceChange(k);
    return true;
}

void RemoveBulletin(Kuroba& k, int index) {
    if (index < 0 || index >= k.BulletinCount) return;
    --k.BulletinCount;
    k.BulletinText[index] = k.BulletinText[k.BulletinCount];
    k.BulletinExpiry[index] = k.BulletinExpiry[k.BulletinCount];
    announceChange(k);
}

int FindBulletin(const Kuroba& k, const QString& text, double expiry) {
    for (int i = 0; i < k.BulletinCount; ++i)
        if (k.BulletinText[i] == text && k.BulletinExpiry[i] == expiry) return i;
    return -1;
}

QString BulletinListLine(const Kuroba& k, int index) {
    return QStringLiteral("■") + k.BulletinText[index] + QStringLiteral(" ▼") +
           FormatAlarmTime(k, k.BulletinExpiry[index]) + QStringLiteral("まで");
}
