#pragma once
#include <QString>

struct Kuroba;

// Runs at the end of every clock tick. The file is looked at and read on a thread of its own
// (k.sharedWatch): the tick waits for an answer only briefly, a look that does not answer in
// time counts as "unchanged" and is taken at a later tick, and no other look starts meanwhile.
// Re-reads the shared alarm file when its modification time is later than SharedFileTime and it
// has settled: a file changed less than two seconds
// ago, or whose time or size differ from what the previous tick saw, is still being written
// and waits for a later tick. When the re-read replaced alarms, a one-off alarm "共有アラームが
// 更新されました" rings now. A file that is missing or cannot be opened is given up: the user is
// told once, SharedAlarmFile is emptied, and the shared alarms stay (unsaved) until the end.
// True when the file was read: the table has changed and the next-alarm line must follow.
bool CheckSharedAlarms(Kuroba& k);

// Removes the shared alarms and reads the shared file again into the shared group, which it
// creates last; with no shared file it removes the shared group. True when any alarm was
// removed. A shared path equal to SettingsPath is dropped: the clock's own file is no shared file.
bool ReloadSharedAlarms(Kuroba& k);

// Takes the shared alarms and their group out of the table, as a reload with no shared file
// would, and leaves SharedAlarmFile as it is: groups made meanwhile come before the shared group
// that ReloadSharedAlarms brings back last.
void DropSharedAlarms(Kuroba& k);

// Adds the alarms and groups of the alarm-addition file at `path` for good, behind the local
// groups and before the shared group, which stays last.
void AddAlarmsFromFile(Kuroba& k, const QString& path);

// The settings dialog's command "ｱﾗｰﾑ追加ﾌｧｲﾙ読込": lets the user pick an alarm-addition file
// ("アラームデータ", *.kra) and adds it with AddAlarmsFromFile.
void ReadAlarmAdditionFile(Kuroba& k);
