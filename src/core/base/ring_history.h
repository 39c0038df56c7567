#pragma once
#include <QStringList>

// The history of alarms that rang: the lines of lstOld, oldest first.
struct RingHistory {
    QStringList HistoryLines;
};
