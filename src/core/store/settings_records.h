#pragma once
#include <cstdint>

#include "core/base/alarm_record.h"
#include "core/store/settings_format.h"

class FieldReader;
class FieldWriter;

// The fewest bytes one record can take in a file of `format` (both strings empty): the bound
// that keeps a record count from a damaged file from sizing the table.
int64_t MinRecordBytes(SettingsFormat format);

// Reads one alarm record into `record`; true only when every field was present. The old format
// has no WeekdayMask and no GroupIndex (both read as 0) and stores its numbers tagged.
bool ReadAlarmRecord(FieldReader& in, SettingsFormat format, AlarmRecord& record);

// An old-format number: an Int16 type code, then the value in that type. An unknown code stops
// the reader, since the rest of the file can no longer be in step.
bool ReadTaggedNumber(FieldReader& in, double& value);

// Old files kept a weekday rule's single weekday and week inside RepeatStep; moves them into
// WeekdayMask the way the current format holds them.
void ConvertOldRepeatStep(AlarmRecord& record);

// Writes `record` in the current format with `groupIndex` in place of its own.
void WriteAlarmRecord(FieldWriter& out, const AlarmRecord& record, int32_t groupIndex);
