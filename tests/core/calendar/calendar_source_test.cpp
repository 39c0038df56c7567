#include "core/calendar/calendar_source.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarSource, OnlyAddressesThatKeepTheCalendarPrivateAreTaken) {
    struct Case {
        const char* source;
        bool address;
        bool taken;
    };
    const Case cases[] = {
        {"https://cal.example.org/team.ics", true, true},
        {"https://cal.example.org:8443/dav/u/team/", true, true},
        {"http://localhost:5232/u/team/", true, true},
        {"http://127.0.0.1:5232/u/team/", true, true},
        {"http://[::1]:5232/u/team/", true, true},
        {"http://cal.example.org/team.ics", true, false},
        {"http://127.0.0.1.example.org/team.ics", true, false},
        {"ftp://cal.example.org/team.ics", true, false},
        {"https://user:secret@cal.example.org/team.ics", true, false},
        {"https://", true, false},
        {"/home/u/team.ics", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = QString::fromUtf8(c.source);
        EXPECT_EQ(IsCalendarAddress(source), c.address);
        if (c.address) {
            EXPECT_EQ(CalendarAddressProblem(source).isEmpty(), c.taken);
        }
    }
}

}  // namespace
