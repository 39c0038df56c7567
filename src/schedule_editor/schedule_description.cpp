#include "schedule_editor/schedule_description.h"

#include "store/kuroba.h"

// Not built yet: the schedule texts.
QString DescribeSchedule(double, double) {
    return {};
}
QString FormatShortDate(double) {
    return {};
}
QString DescribeAlarm(const Kuroba&, int16_t) {
    return {};
}
