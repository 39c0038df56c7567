#include "alarm_admin/frm_mount.h"

bool CommitAlarm(Kuroba&, int16_t) { return false; }
