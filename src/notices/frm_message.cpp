/*
 * run() returns false at once, and the constructor ignores content and clock.
 */
#include "notices/frm_message.h"

frmMessage::frmMessage(const MessageWindowContent&, const AlarmHost&, QWidget* parent)
    : QDialog(parent) {}

bool frmMessage::run() { return false; }
