/*
 * Reads single alarm records of both formats and writes them in the current one. ReadAlarmRecord
 * picks the field layout by format and goes through ReadTaggedNumber for the old one. It leaves an
 * old RepeatStep as stored; ConvertOldRepeatStep is a separate step on the finished record.
 */
#include "core/store/settings_records.h"

#include <cmath>

#include "core/schedule/schedule_value.h"
#include "core/store/field_reader.h"
#include "core/store/field_writer.h"

// Gives 48 bytes for the current format and 20 for the old, so 480 remaining bytes hold at most 10
// current records.
int64_t MinRecordBytes(SettingsFormat format) {
    // Current: five Doubles, an Int32 and two empty Strings. Old: four tagged Int16s and two
    // empty Strings.
    return format == SettingsFormat::Current ? 5 * 8 + 4 + 2 * 2 : 4 * (2 + 2) + 2 * 2;
}

bool ReadTaggedNumber(FieldReader& in, double& value) {
    int16_t type = 0;
    if (!in.read(type)) return false;
    switch (type) {
        case 2: {
            int16_t v = 0;
            if (!in.read(v)) return false;
            value = v;
            return true;
        }
        case 3: {
            int32_t v = 0;
            if (!in.read(v)) return false;
            value = v;
            return true;
        }
        case 4: {
            float v = 0;
            if (!in.read(v)) return false;
            value = v;
            return true;
        }
        // Both codes are followed by a Double, which needs no conversion.
        case 5:
        case 7:
            return in.read(value);
        default:
            in.stop();
            return false;
    }
}

bool ReadAlarmRecord(FieldReader& in, SettingsFormat format, AlarmRecord& record) {
    // Filled aside and copied at the end, so a record cut halfway leaves the caller's `record`
    // untouched.
    AlarmRecord r;
    if (format == SettingsFormat::Current) {
        if (!in.read(r.RingTime) || !in.read(r.RepeatStep) || !in.read(r.WeekdayMask) ||
            !in.read(r.EndTime) || !in.read(r.BulletinPeriod) || !in.read(r.GroupIndex)) {
            return false;
        }
    } else {
        if (!ReadTaggedNumber(in, r.RingTime) || !ReadTaggedNumber(in, r.RepeatStep) ||
            !ReadTaggedNumber(in, r.EndTime) || !ReadTaggedNumber(in, r.BulletinPeriod)) {
            return false;
        }
    }
    if (!ReadFileString(in, r.SoundFile) || !ReadFileString(in, r.Message)) return false;
    record = r;
    return true;
}

void ConvertOldRepeatStep(AlarmRecord& record) {
    const double s = record.RepeatStep;
    const double m = std::floor(s / kMonthUnit);
    const double dayCode = s - kMonthUnit * m;
    if (!ListsAsWeekdays(dayCode)) return;  // also leaves NaN and infinite steps alone
    // The day code counts weekday + 7 × week from the rule code; halves round to even, as the
    // old program's integer conversion did.
    const auto v = static_cast<int64_t>(std::nearbyint(dayCode - kWeekdayRuleCode));
    // Bits 0 to 6 hold the weekday, bits 7 and up the week. With v = 16, 16 % 7 = 2 and 16 / 7 = 2
    // set bits 2 and 9, a mask of 4 + 512 = 516.
    record.WeekdayMask =
        std::ldexp(1.0, static_cast<int>(v % 7)) + std::ldexp(1.0, static_cast<int>(v / 7 + 7));
    // Only one month unit comes off: the day code stays in RepeatStep, and a stored month part of
    // m becomes m - 1.
    record.RepeatStep = s - kMonthUnit;
}

void WriteAlarmRecord(FieldWriter& out, const AlarmRecord& record, int32_t groupIndex) {
    // Same order as the current branch of ReadAlarmRecord; the two must change together.
    out.write(record.RingTime);
    out.write(record.RepeatStep);
    out.write(record.WeekdayMask);
    out.write(record.EndTime);
    out.write(record.BulletinPeriod);
    out.write(groupIndex);
    WriteFileString(out, record.SoundFile);
    WriteFileString(out, record.Message);
}
