#pragma once
#include <libical/ical.h>

#include <QString>
#include <mutex>

// What the readers of this folder share about libical. Only .cpp files include this header.

// libical keeps its error state and its built-in zones in the library itself: one reader at a
// time, and its errors never abort the program.
inline std::mutex& LibicalLock() {
    static std::mutex lock;
    icalerror_set_errors_are_fatal(0);
    return lock;
}

inline QString IcalText(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// The value of the first X property `name` of a component, or an empty text.
inline QString XPropertyOf(icalcomponent* c, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
            return IcalText(icalproperty_get_value_as_string(p));
    }
    return QString();
}
