// Writes the seed corpus of the settings-file fuzz target into the directory given as its
// argument: files produced by the writer from rich tables, and old-format and header-only
// files built byte by byte. Each seed starts with the byte that selects the kind of file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/calendar.h"
#include "core/base/cp932.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "support/fake_host.h"
#include "support/settings_round_trip.h"

namespace {

// The magic strings go out through latin(), which writes a 16-bit length and no terminating NUL:
// 27 bytes for this one, 30 for the old one.
const char kMagic[] = "Kuroba-Clock 973a AlarmData";
const char kOldMagic[] = "Kuroba-Clock V1.0L13 AlarmData";

// Little-endian, packed, as the settings file stores its fields.
class Bytes {
public:
    // The calls return the object itself, so a chain of them reads in the order of the fields in
    // the file.
    Bytes& i16(int16_t v) { return raw(&v, 2); }
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    // The length in front counts CP932 bytes, not characters: 午前 has 2 characters and gets the
    // length 4. An empty string leaves just the two zero bytes of its length.
    Bytes& str(const QString& s) {
        const QByteArray b = EncodeCp932(s);
        i16(static_cast<int16_t>(b.size()));
        m_bytes += b;
        return *this;
    }
    Bytes& latin(const char* s) {
        const auto n = static_cast<int16_t>(std::strlen(s));
        i16(n);
        m_bytes.append(s, n);
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    // Copies the value as it lies in memory, so the byte order of the seeds is that of the machine
    // this runs on.
    Bytes& raw(const void* p, int n) {
        m_bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    QByteArray m_bytes;
};

AlarmRecord alarm(double ring, double step, double mask, double end, double period,
                  const QString& sound, const QString& message, int32_t group) {
    return AlarmRecord{ring, step, mask, end, period, sound, message, group};
}

// Ring and end are both kLastDate and the step is 0. The tables built by hand below close with a
// record of the same shape.
AlarmRecord defaultAlarm() {
    return alarm(kLastDate, 0, 0, kLastDate, 0, QStringLiteral("C:\\ペロリー\\default.wav"),
                 QStringLiteral("#defaultbeep"), 0);
}

// AddAlarm() gets no record as an argument but finds it in k.WorkAlarm, so that has to be set
// first and is overwritten by each call.
void add(Kuroba& k, const AlarmRecord& r) {
    k.WorkAlarm = r;
    AddAlarm(k);
}

// Every kind of rule the editor writes, with notices, history and a shared path.
void fillRich(Kuroba& k) {
    // Dates count in days and times are fractions of a day, so d + MakeTime(9, 0, 0) is nine
    // o'clock on that day and d + 1 is the day after.
    const double d = MakeDate(1997, 10, 23);
    const double forEver = MakeDate(9998, 11, 30);
    k.settings.OptionFlags = 0x0001;
    k.settings.AmText = QStringLiteral("AM");
    k.settings.PmText = QStringLiteral("PM");
    k.settings.Hour24Text = QStringLiteral("ｼﾞｭｳﾆ");
    k.settings.BeepOnce = 1;
    k.settings.SharedAlarmFile = QStringLiteral("\\\\server\\share\\zanbel.ini");
    k.settings.SharedDoneTime = d + MakeTime(8, 30, 0);
    // Half-width katakana take one CP932 byte each and the other characters here two: the first
    // name has 7 characters but 10 bytes. The alarms below refer to these names by position, so
    // their order matters.
    k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事"), QStringLiteral("家")};
    // Rings once: no step, and the end equals the ring time.
    add(k, alarm(d + MakeTime(9, 0, 0), 0, 0, d + MakeTime(9, 0, 0), 0, {},
                 QStringLiteral("会議の時間です"), 1));
    add(k, alarm(d + MakeTime(9, 0, 0), MakeTime(1, 0, 0), 0, forEver, 0,
                 QStringLiteral("C:\\sounds\\bell.wav"), QStringLiteral("毎時"), 0));
    add(k, alarm(d + MakeTime(9, 0, 0), MakeTime(0, 30, 0), 0, d + MakeTime(17, 0, 0), 1,
                 QStringLiteral("C:\\sounds\\piano.mid"), QStringLiteral("休憩しましょう"), 1));
    // Starts on the 31st, a day that the shorter months do not have.
    add(k, alarm(MakeDate(1997, 1, 31) + MakeTime(7, 0, 0), 512, 0, forEver, 512 + 3, {},
                 QStringLiteral("家賃を払う"), 2));
    // The step is 2 × 512 + 3 with a time of day added, and the message calls it every two months
    // and three days.
    add(k, alarm(d + MakeTime(12, 0, 0), 1027 + MakeTime(2, 30, 0), 0, forEver, 0, {},
                 QStringLiteral("二ヶ月と三日ごと"), 2));
    add(k, alarm(d + MakeTime(8, 0, 0), 430, 4030, forEver, 0, {},
                 QStringLiteral("#timesignal平日の朝"), 0));
    // 13 October 1997 is the second Monday of its month, so the first ring already fits the
    // message, which speaks of the second and fourth Mondays.
    add(k, alarm(MakeDate(1997, 10, 13) + MakeTime(10, 0, 0), 942, 1282, forEver, MakeTime(2, 0, 0),
                 QStringLiteral("C:\\video\\clip.avi"),
                 QStringLiteral("第二第四月曜日の定例会、資料を忘れずに持ってくること"), 1));
    // No step, yet the end lies an hour after the ring; in the other records here without a step
    // the two are equal.
    add(k, alarm(d + MakeTime(18, 0, 0), 0, 0, d + MakeTime(19, 0, 0), 0, {},
                 QStringLiteral("もう一度鳴ります"), 0));
    add(k, defaultAlarm());
    k.history.HistoryLines = {QStringLiteral("1997年10月23日 木曜日 午前9時00分  会議の時間です  "),
                              QStringLiteral("上記のアラームは留守中に3回鳴っています。")};
    // The count has to match the slots filled below, here 0 and 1. Their texts repeat the messages
    // of two alarms above.
    k.board.BulletinCount = 2;
    k.board.BulletinText[0] = QStringLiteral("休憩しましょう");
    k.board.BulletinExpiry[0] = d + 1;
    k.board.BulletinText[1] = QStringLiteral("家賃を払う");
    k.board.BulletinExpiry[1] = d + 31;
}

void fillMinimal(Kuroba& k) {
    add(k, defaultAlarm());
}

// A table that holds a shared group: the writer leaves its alarms and name out.
void fillWithSharedGroup(Kuroba& k) {
    fillRich(k);
    // Appended behind the three names of fillRich(), the shared group gets index 3. The settings
    // and the new record both use that number, so another group in fillRich() would shift it.
    k.Groups.append(QStringLiteral("共有ｱﾗｰﾑ"));
    k.settings.SharedGroupIndex = 3;
    add(k, alarm(MakeDate(1997, 10, 24), 1, 0, MakeDate(9998, 11, 30), 0, {},
                 QStringLiteral("共有の朝礼"), 3));
    // The shared alarm was added after the default record but rings long before it; sorting
    // restores the order by ring time.
    SortAlarms(k);
}

// Fills a fresh state, saves it with the real settings writer and returns the bytes of the file.
// An empty result means that saving or reading back failed, and save() then refuses it. The host
// is declared before the state that uses it, so it is destroyed after it.
QByteArray written(void (*fill)(Kuroba&)) {
    QTemporaryDir dir;
    FakeHost host;
    Kuroba k;
    k.host.use(host);
    // The slash belongs to the directory, as file names are appended to it directly.
    k.ProgramDir = dir.path() + QLatin1Char('/');
    k.SettingsPath = k.ProgramDir + QStringLiteral("zanbel.ini");
    fill(k);
    QString error;
    if (!SaveSettingsFile(k, &error)) {
        std::fprintf(stderr, "seed writer: saving failed: %s\n", qPrintable(error));
        return {};
    }
    QFile f(k.SettingsPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Writes the type number and then the value in that type's width: 2 bytes for 2, 4 for 3 and 4,
// and 8 for the rest, here 5 and 7. Types 2 and 3 drop a fraction.
void tagged(Bytes& b, int16_t type, double v) {
    b.i16(type);
    switch (type) {
        case 2:
            b.i16(static_cast<int16_t>(v));
            break;
        case 3:
            b.i32(static_cast<int32_t>(v));
            break;
        case 4:
            b.f32(static_cast<float>(v));
            break;
        default:
            b.f64(v);
            break;
    }
}

// The old format with the window block, two records in every kind of tagged number, a
// weekday rule that the reader converts, history and one notice.
QByteArray oldFormat(bool windowBlock) {
    Bytes b;
    b.i16(1).latin(kOldMagic);
    // The top bit announces the window block, so it must be set exactly when the 24 bytes of that
    // block follow the three strings.
    b.i16(static_cast<int16_t>(windowBlock ? 0x8001 : 0x0001));
    b.str(QStringLiteral("午前")).str(QStringLiteral("午後")).str({});
    if (windowBlock) b.f32(1500).f32(3000).i32(65535).i32(0).i32(4144959).i32(0);
    // Three records follow, counted in 16 bits. Each has four tagged numbers and two strings, and
    // no group.
    b.i16(3);
    tagged(b, 7, MakeDate(1997, 10, 23) + MakeTime(9, 0, 0));
    tagged(b, 5, 921);
    tagged(b, 7, MakeDate(9998, 11, 30));
    tagged(b, 2, 1);
    b.str(QStringLiteral("C:\\sounds\\bell.wav")).str(QStringLiteral("週報"));
    // The same four fields in other types: 5, 4, 3 and 2 instead of 7, 5, 7 and 2. The 36000 would
    // not fit type 2, which ends at 32767.
    tagged(b, 5, MakeDate(1997, 10, 24));
    tagged(b, 4, 1.5);
    tagged(b, 3, 36000);
    tagged(b, 2, 0);
    b.str({}).str(QStringLiteral("#timesignal毎日"));
    tagged(b, 7, kLastDate);
    tagged(b, 2, 0);
    tagged(b, 7, kLastDate);
    tagged(b, 2, 0);
    b.str(QStringLiteral("C:\\default.wav")).str(QStringLiteral("#defaultbeep"));
    // History lines and notices each come behind a 16-bit count, and a notice carries its expiry
    // as an untagged double.
    b.i16(1).str(QStringLiteral("1997年10月22日 水曜日 午前9時00分  週報  "));
    b.i16(1).str(QStringLiteral("週報")).f64(MakeDate(1997, 10, 30));
    return b.bytes();
}

// The current format without the window block: the record count follows the hour prefixes.
QByteArray withoutWindowBlock() {
    Bytes b;
    b.i16(1).latin(kMagic).i16(0x0010);
    b.str(QStringLiteral("午前")).str(QStringLiteral("午後")).str(QStringLiteral("24h"));
    // The record count has 32 bits here, against 16 in the old format.
    b.i32(2);
    // A record is five untagged doubles, the 32-bit group and two strings. The group stands before
    // the strings, though AlarmRecord has it last. Group 1 is 朝, the second name below.
    b.f64(MakeDate(1997, 10, 23) + MakeTime(6, 30, 0)).f64(1).f64(0).f64(MakeDate(9998, 11, 30));
    b.f64(0).i32(1).str({}).str(QStringLiteral("起床"));
    b.f64(kLastDate).f64(0).f64(0).f64(kLastDate).f64(0).i32(0);
    b.str(QStringLiteral("/opt/pellory/default.wav")).str(QStringLiteral("#defaultbeep"));
    b.i32(2).str(QStringLiteral("一般のｱﾗｰﾑ")).str(QStringLiteral("朝"));
    b.i16(0).i16(0);
    return b.bytes();
}

// Puts the selector byte for the kind and nowIndex in front of the file, so the same bytes can
// serve as several seeds. An older seed of the same name is replaced.
bool save(const QString& dir, const QString& name, FuzzFileKind kind, int nowIndex,
          const QByteArray& file) {
    if (file.isEmpty()) return false;
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QByteArray(1, SettingsFuzzSelector(kind, nowIndex)) + file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const QByteArray rich = written(fillRich);
    const QByteArray minimal = written(fillMinimal);
    const QByteArray withShared = written(fillWithSharedGroup);
    // With &= each save() still runs after one has failed: the other seeds get written, and the
    // exit status 1 tells of the failure.
    bool ok = true;
    ok &= save(dir, QStringLiteral("settings-rich"), FuzzFileKind::Settings, 1, rich);
    // The same file as above with another nowIndex, so only the selector can differ.
    ok &= save(dir, QStringLiteral("settings-rich-later"), FuzzFileKind::Settings, 3, rich);
    ok &= save(dir, QStringLiteral("settings-minimal"), FuzzFileKind::Settings, 0, minimal);
    ok &= save(dir, QStringLiteral("settings-shared-left-out"), FuzzFileKind::Settings, 3,
               withShared);
    ok &= save(dir, QStringLiteral("shared-rich"), FuzzFileKind::Shared, 1, rich);
    ok &= save(dir, QStringLiteral("shared-minimal"), FuzzFileKind::Shared, 0, minimal);
    ok &= save(dir, QStringLiteral("addition-rich"), FuzzFileKind::Addition, 0, rich);
    ok &= save(dir, QStringLiteral("old-window-block"), FuzzFileKind::Settings, 1, oldFormat(true));
    ok &= save(dir, QStringLiteral("old-plain"), FuzzFileKind::Addition, 0, oldFormat(false));
    ok &= save(dir, QStringLiteral("old-shared"), FuzzFileKind::Shared, 3, oldFormat(true));
    ok &= save(dir, QStringLiteral("settings-no-window-block"), FuzzFileKind::Settings, 2,
               withoutWindowBlock());
    return ok ? 0 : 1;
}
