#pragma once
#include <QDialog>

#include "engine/alarm_host.h"

// The message window of one ring. Not built yet beyond its constructor and run().
class frmMessage final : public QDialog {
    Q_OBJECT
public:
    frmMessage(const MessageWindowContent& content, const AlarmHost& clock,
               QWidget* parent = nullptr);
    // Shows the window modally; true when it closed by itself.
    bool run();
};
