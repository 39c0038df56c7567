/*
 * Hands the parent to QDialog and does nothing with the state.
 */
#include "alarm_admin/frm_alarms.h"

frmAlarms::frmAlarms(Kuroba&, QWidget* parent) : QDialog(parent) {}
