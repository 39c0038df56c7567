#pragma once
#include <QStringList>
#include <cstdint>

#include "core/base/kuroba.h"

// The messages of the live records in table order.
inline QStringList AlarmMessages(const Kuroba& k) {
    QStringList m;
    for (int32_t i = 0; i < k.AlarmCount(); ++i) m << k.Alarms[static_cast<size_t>(i)].Message;
    return m;
}

// The messages of the live records of one group, in table order.
inline QStringList AlarmMessagesInGroup(const Kuroba& k, int32_t group) {
    QStringList m;
    for (int32_t i = 0; i < k.AlarmCount(); ++i)
        if (k.Alarms[static_cast<size_t>(i)].GroupIndex == group)
            m << k.Alarms[static_cast<size_t>(i)].Message;
    return m;
}
