#include "core/engine/program_start.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/base/kuroba.h"
#include "core/store/settings_format.h"
#include "support/faked_kuroba.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture_file.h"

namespace {

// With the compact layout saved, "MINI" on the date line runs a tick in the real window. That
// tick must see the table the way every later tick does: all records read, sorted, ending with
// the default alarm; and it must come after the reader, never inside it.
TEST(StartUp, TheSavedCompactLayoutIsAppliedOnceTheTableIsComplete) {
    QTemporaryDir dir;
    FixtureFile f;
    f.options = static_cast<int16_t>(0x8000 | kOptionCompact);
    f.left = 3000;
    f.top = 2000;
    f.text = 0x00FFFF;
    // Saved out of order: the reader sorts them.
    f.records = {FixtureAlarm(60000, QStringLiteral("後")),
                 FixtureAlarm(50000, QStringLiteral("先"))};
    f.groups = {QStringLiteral("一般のｱﾗｰﾑ")};
    QFile file(dir.filePath(QStringLiteral("zanbel.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.bytes());
    file.close();

    FakedKuroba faked;
    Kuroba& k = faked.k;
    FakeHost& host = faked.host;
    struct Seen {
        int32_t count = 0;
        QString first, last;
        int32_t colour = 0;
    };
    std::vector<Seen> atMini;
    host.onCaption = [&](ClockLabel label, const QString& text) {
        if (label != ClockLabel::Date || text != QStringLiteral("MINI")) return;
        Seen s;
        s.count = k.AlarmCount();
        if (k.AlarmCount() > 0) {
            s.first = k.Alarms[0].Message;
            s.last = k.Alarms[static_cast<size_t>(k.AlarmCount() - 1)].Message;
        }
        s.colour = host.fore;
        atMini.push_back(s);
    };
    int ticks = 0;
    StartUp(k, dir.path(), {1350, 2235, 60, 195}, [&](Kuroba& kk) {
        ++ticks;
        kk.StartupCatchUp = false;
    });

    ASSERT_EQ(atMini.size(), 1u);
    EXPECT_EQ(atMini[0].count, 3);
    EXPECT_EQ(atMini[0].first, QStringLiteral("先"));
    EXPECT_EQ(atMini[0].last, QStringLiteral("#defaultbeep"));
    // The rest of the window part as before: colours and position follow the file.
    EXPECT_EQ(host.fore, 0x00FFFF);
    EXPECT_EQ(host.left, 3000);
    EXPECT_EQ(host.top, 2000);
    // The next-alarm line is shown before the catch-up loop runs its first tick.
    EXPECT_FALSE(host.next.isEmpty());
    EXPECT_EQ(ticks, 1);
}

}  // namespace
