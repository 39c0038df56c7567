/*
 * Feeds iCalendar text to ExpandCalendar and compares the ring times it returns, in seconds since
 * 1970, with times worked out separately. Bodies come from IcsEvent or are written line by line,
 * IcsCalendar turns them into bytes, and ringTimes pulls the times out of the result. Event times
 * without a zone are local, so their expected values are built in the zone of the machine that
 * runs the tests. The later tests turn to the limits: the edges of the window, damaged input and
 * the cap on reminders.
 */
#include "core/calendar/calendar_expansion.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/calendar/calendar_text.h"

namespace {

// Keeps the order of the reminders, so comparing the result also checks that they come sorted by
// time.
std::vector<int64_t> ringTimes(const CalendarExpansion& e) {
    std::vector<int64_t> out;
    for (const CalendarReminder& r : e.reminders) out.push_back(r.ringAt);
    return out;
}

// The window of every case: January to the end of April 2027 (two daylight-saving changes in
// New York fall in March).
const int64_t kFrom = UtcSeconds(2027, 1, 1, 0, 0);
// The end is exclusive: a ring at this very second is left out.
const int64_t kTo = UtcSeconds(2027, 5, 1, 0, 0);

// Local 10:00 on every day from `first` on (up to the window's end) that `keep` takes, minus
// `before` minutes.
template <typename Keep>
std::vector<int64_t> localDays(QDate first, int hour, int before, Keep keep) {
    std::vector<int64_t> out;
    // The day's local midnight decides when to stop. The ring itself is tested against the window
    // further down, because taking minutes off can move it across an edge.
    for (QDate d = first; QDateTime(d, QTime(0, 0)).toSecsSinceEpoch() < kTo; d = d.addDays(1)) {
        if (!keep(d)) continue;
        // Each day is converted from local time on its own, so the clock hour stays put when the
        // machine's zone changes its offset. With hour 10 and before 60 the ring is at 09:00.
        const int64_t at = QDateTime(d, QTime(hour, 0)).toSecsSinceEpoch() - before * 60;
        if (at >= kFrom && at < kTo) out.push_back(at);
    }
    return out;
}

// expected has to list the rings in time order, because the vectors are compared element by
// element.
struct RuleCase {
    const char* name;
    QStringList body;
    std::vector<int64_t> expected;
};

TEST(CalendarExpansion, EveryKindOfRuleRingsTheMinutesItsRulesGive) {
    std::vector<RuleCase> cases;
    // 4 January 2027 is a Monday. QDate counts weekdays from Monday as 1, so 1 and 4 are the
    // rule's MO and TH, and each ring is at 09:50.
    cases.push_back(
        {"weekly on Monday and Thursday",
         IcsEvent(QStringLiteral("weekly"), QStringLiteral("DTSTART:20270104T100000"),
                  QStringLiteral(":-PT10M"), {QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,TH")}),
         localDays(QDate(2027, 1, 4), 10, 10,
                   [](QDate d) { return d.dayOfWeek() == 1 || d.dayOfWeek() == 4; })});
    // EXDATE names the start of an occurrence, not its ring: 15 February 10:00 is struck out,
    // which leaves 09:00 on the 15th of January, March and April.
    cases.push_back({"monthly on the 15th without February",
                     IcsEvent(QStringLiteral("monthly"), QStringLiteral("DTSTART:20270115T100000"),
                              QStringLiteral(":-PT1H"),
                              {QStringLiteral("RRULE:FREQ=MONTHLY;BYMONTHDAY=15"),
                               QStringLiteral("EXDATE:20270215T100000")}),
                     localDays(QDate(2027, 1, 15), 10, 60,
                               [](QDate d) { return d.day() == 15 && d.month() != 2; })});
    // UNTIL includes the occurrence that starts at that moment, so 5 to 10 January give six rings,
    // and RDATE adds 20 March as a seventh.
    cases.push_back({"daily until the 10th, an extra date",
                     IcsEvent(QStringLiteral("daily"), QStringLiteral("DTSTART:20270105T100000"),
                              QStringLiteral(":PT0M"),
                              {QStringLiteral("RRULE:FREQ=DAILY;UNTIL=20270110T100000"),
                               QStringLiteral("RDATE:20270320T100000")}),
                     localDays(QDate(2027, 1, 5), 10, 0, [](QDate d) {
                         return d <= QDate(2027, 1, 10) || d == QDate(2027, 3, 20);
                     })});
    // A start without a time counts as local midnight, so 15 minutes before 1 March is 23:45 on 28
    // February.
    cases.push_back(
        {"all-day event, 15 minutes before",
         IcsEvent(QStringLiteral("allday"), QStringLiteral("DTSTART;VALUE=DATE:20270301"),
                  QStringLiteral(":-PT15M"), {QStringLiteral("DTEND;VALUE=DATE:20270302")}),
         {LocalSeconds(2027, 2, 28, 23, 45)}});
    // A trigger with a date and time of its own does not depend on the event's start, and the Z
    // makes it UTC on any machine.
    cases.push_back({"absolute trigger",
                     IcsEvent(QStringLiteral("absolute"), QStringLiteral("DTSTART:20270301T100000"),
                              QStringLiteral(";VALUE=DATE-TIME:20270228T120000Z")),
                     {UtcSeconds(2027, 2, 28, 12, 0)}});
    // RELATED=END counts from DTEND, 11:30, instead of DTSTART. The expected rings are left empty
    // here and filled in below.
    cases.push_back(
        {"from the end, repeated twice every 5 minutes",
         IcsEvent(QStringLiteral("end"), QStringLiteral("DTSTART:20270301T100000"),
                  QStringLiteral(";RELATED=END:PT0M"), {QStringLiteral("DTEND:20270301T113000")}),
         {}});
    // The position two from the end is ahead of the closing lines of the alarm and the event, so
    // both new lines land inside the alarm, where iCalendar wants them.
    cases.back().body.insert(cases.back().body.size() - 2, QStringLiteral("REPEAT:2"));
    cases.back().body.insert(cases.back().body.size() - 2, QStringLiteral("DURATION:PT5M"));
    // REPEAT counts the extra rings, so two repeats make three in all: 11:30, 11:35 and 11:40.
    for (int i = 0; i < 3; ++i)
        cases.back().expected.push_back(LocalSeconds(2027, 3, 1, 11, 30 + 5 * i));

    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarExpansion e = ExpandCalendar(IcsCalendar(c.body), kFrom, kTo);
        EXPECT_TRUE(e.error.isEmpty()) << e.error.toStdString();
        EXPECT_EQ(ringTimes(e), c.expected);
    }
}

TEST(CalendarExpansion, ATimeZoneKeepsTheLocalMinuteAcrossDaylightSavingTime) {
    // Weekly at 09:00 New York time from February into April: the UTC hour moves in March.
    const QByteArray ics = IcsCalendar(IcsEvent(
        QStringLiteral("ny"), QStringLiteral("DTSTART;TZID=America/New_York:20270201T090000"),
        QStringLiteral(":-PT5M"), {QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10")}));
    // New York clocks go forward on 14 March 2027, so 08:55 there is 13:55 UTC for the first six
    // rings and 12:55 UTC from 15 March on.
    std::vector<int64_t> expected;
    for (int week = 0; week < 10; ++week) {
        const QDate d = QDate(2027, 2, 1).addDays(7 * week);
        expected.push_back(ZoneSeconds("America/New_York", d.year(), d.month(), d.day(), 8, 55));
    }
    const CalendarExpansion e = ExpandCalendar(ics, kFrom, kTo);
    EXPECT_EQ(ringTimes(e), expected);
    // The rings really do move by an hour in UTC.
    ASSERT_EQ(e.reminders.size(), 10u);
    // The first and the last ring are 63 days apart, less the hour the clocks went forward, so the
    // remainder of a day is 82800 seconds.
    EXPECT_EQ((e.reminders[9].ringAt - e.reminders[0].ringAt) % 86400, 86400 - 3600);
}

TEST(CalendarExpansion, AZoneTheCalendarDefinesItselfIsUsed) {
    // A zone no system knows, three hours ahead of UTC all year.
    QStringList body{
        QStringLiteral("BEGIN:VTIMEZONE"),    QStringLiteral("TZID:Office/Own"),
        QStringLiteral("BEGIN:STANDARD"),     QStringLiteral("DTSTART:19700101T000000"),
        QStringLiteral("TZOFFSETFROM:+0300"), QStringLiteral("TZOFFSETTO:+0300"),
        QStringLiteral("END:STANDARD"),       QStringLiteral("END:VTIMEZONE")};
    // The TZID has to equal the one in the VTIMEZONE block, which is all that gives this name an
    // offset.
    body << IcsEvent(QStringLiteral("own"),
                     QStringLiteral("DTSTART;TZID=Office/Own:20270301T090000"),
                     QStringLiteral(":-PT30M"));
    const CalendarExpansion e = ExpandCalendar(IcsCalendar(body), kFrom, kTo);
    // 09:00 at +03:00 is 06:00 UTC, and 30 minutes earlier is 05:30.
    EXPECT_EQ(ringTimes(e), std::vector<int64_t>{UtcSeconds(2027, 3, 1, 5, 30)});
}

TEST(CalendarExpansion, AnOverriddenOccurrenceRingsAtItsNewTimeOnly) {
    QStringList body =
        IcsEvent(QStringLiteral("moved"), QStringLiteral("DTSTART:20270104T100000"),
                 QStringLiteral(":PT0M"), {QStringLiteral("RRULE:FREQ=DAILY;COUNT=3")});
    // The same UID ties this event to the series, and RECURRENCE-ID names the start it replaces.
    // Without that match 5 January would ring at both 10:00 and 15:00.
    body << IcsEvent(QStringLiteral("moved"), QStringLiteral("DTSTART:20270105T150000"),
                     QStringLiteral(":PT0M"), {QStringLiteral("RECURRENCE-ID:20270105T100000")});
    const CalendarExpansion e = ExpandCalendar(IcsCalendar(body), kFrom, kTo);
    const std::vector<int64_t> expected{LocalSeconds(2027, 1, 4, 10, 0),
                                        LocalSeconds(2027, 1, 5, 15, 0),
                                        LocalSeconds(2027, 1, 6, 10, 0)};
    EXPECT_EQ(ringTimes(e), expected);
}

TEST(CalendarExpansion, MessagesAreTheSummaryAndTheStart) {
    const QByteArray ics =
        IcsCalendar(IcsEvent(QStringLiteral("会議"), QStringLiteral("DTSTART:20270301T100000"),
                             QStringLiteral(":-PT10M")));
    const CalendarExpansion e = ExpandCalendar(ics, kFrom, kTo);
    ASSERT_EQ(e.reminders.size(), 1u);
    // The time in brackets is the start of the event, 10:00, while the ring itself comes at 09:50.
    EXPECT_EQ(e.reminders[0].message, QStringLiteral("会議 (2027/03/01 10:00)"));
}

TEST(CalendarExpansion, OnlyDisplayAndAudioAlarmsOfEventsAndToDosRing) {
    struct Case {
        const char* name;
        QStringList body;
        size_t rings;
    };
    // Index 4 is the ACTION line, which the e-mail case overwrites in its copy, so the order of
    // these lines matters.
    const QStringList audio{QStringLiteral("BEGIN:VEVENT"),
                            QStringLiteral("UID:a"),
                            QStringLiteral("DTSTART:20270301T100000"),
                            QStringLiteral("BEGIN:VALARM"),
                            QStringLiteral("ACTION:AUDIO"),
                            QStringLiteral("TRIGGER:-PT1M"),
                            QStringLiteral("END:VALARM"),
                            QStringLiteral("END:VEVENT")};
    QStringList email = audio;
    email[4] = QStringLiteral("ACTION:EMAIL");
    // With no DTSTART given, RELATED=END counts back from DUE: 30 minutes before 17:00 is 16:30,
    // which is checked after the loop.
    const QStringList todo{QStringLiteral("BEGIN:VTODO"),
                           QStringLiteral("UID:t"),
                           QStringLiteral("DUE:20270301T170000"),
                           QStringLiteral("BEGIN:VALARM"),
                           QStringLiteral("ACTION:DISPLAY"),
                           QStringLiteral("DESCRIPTION:x"),
                           QStringLiteral("TRIGGER;RELATED=END:-PT30M"),
                           QStringLiteral("END:VALARM"),
                           QStringLiteral("END:VTODO")};
    QStringList noAlarm{QStringLiteral("BEGIN:VEVENT"), QStringLiteral("UID:n"),
                        QStringLiteral("DTSTART:20270301T100000"), QStringLiteral("END:VEVENT")};
    const std::vector<Case> cases{
        {"audio", audio, 1}, {"email", email, 0}, {"to-do", todo, 1}, {"no alarm", noAlarm, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarExpansion e = ExpandCalendar(IcsCalendar(c.body), kFrom, kTo);
        EXPECT_EQ(e.reminders.size(), c.rings);
    }
    const CalendarExpansion t = ExpandCalendar(IcsCalendar(todo), kFrom, kTo);
    ASSERT_EQ(t.reminders.size(), 1u);
    EXPECT_EQ(t.reminders[0].ringAt, LocalSeconds(2027, 3, 1, 16, 30));
}

TEST(CalendarExpansion, RingsOutsideTheWindowAreLeftOut) {
    // The rule starts before the window and has no end, so it runs across both edges.
    const QByteArray ics =
        IcsCalendar(IcsEvent(QStringLiteral("d"), QStringLiteral("DTSTART:20261225T100000"),
                             QStringLiteral(":PT0M"), {QStringLiteral("RRULE:FREQ=DAILY")}));
    const int64_t from = LocalSeconds(2027, 1, 10, 10, 0);
    const int64_t to = LocalSeconds(2027, 1, 13, 10, 0);
    const CalendarExpansion e = ExpandCalendar(ics, from, to);
    // The ring at from is kept and the one at to is dropped, which leaves three. Windows that
    // follow on from each other therefore neither repeat a ring nor lose one.
    const std::vector<int64_t> expected{from, LocalSeconds(2027, 1, 11, 10, 0),
                                        LocalSeconds(2027, 1, 12, 10, 0)};
    EXPECT_EQ(ringTimes(e), expected);
}

TEST(CalendarExpansion, HostileCalendarsEndWithABoundedResult) {
    // readable says whether error must stay empty. Nonsense inside a real calendar is no error;
    // input that is no calendar, or is too large, is one.
    struct Case {
        const char* name;
        QByteArray ics;
        bool readable;
    };
    std::vector<Case> cases;
    // Close to 30 million minutes lie between 1970 and the start of the window, so stepping
    // through the occurrences one by one takes long before the first ring that counts.
    cases.push_back(
        {"huge count every minute since long ago",
         IcsCalendar(IcsEvent(QStringLiteral("m"), QStringLiteral("DTSTART:19700101T000000"),
                              QStringLiteral(":PT0M"),
                              {QStringLiteral("RRULE:FREQ=MINUTELY;COUNT=2000000000")})),
         true});
    // February has no 31st, so the rule matches no moment at all, and a search for its next
    // occurrence needs a limit of its own to end.
    cases.push_back(
        {"odd set positions",
         IcsCalendar(IcsEvent(
             QStringLiteral("p"), QStringLiteral("DTSTART:20270101T100000"),
             QStringLiteral(":PT0M"),
             {QStringLiteral("RRULE:FREQ=SECONDLY;BYSETPOS=-366,400,0;BYMONTHDAY=31;BYMONTH=2")})),
         true});
    // The 120 days of the window hold more than ten million seconds, so the cap on reminders has
    // to bound this result.
    cases.push_back(
        {"every second without end",
         IcsCalendar(IcsEvent(QStringLiteral("s"), QStringLiteral("DTSTART:20270101T000000"),
                              QStringLiteral(":PT0M"), {QStringLiteral("RRULE:FREQ=SECONDLY")})),
         true});
    // The broken date, rule and trigger must not make the whole calendar unreadable.
    cases.push_back(
        {"malformed lines",
         IcsCalendar({QStringLiteral("BEGIN:VEVENT"), QStringLiteral("DTSTART:2027XX01"),
                      QStringLiteral("RRULE:FREQ=;;;BYDAY=ZZ"), QStringLiteral("no colon here"),
                      QStringLiteral("BEGIN:VALARM"), QStringLiteral("TRIGGER:-PXYZ"),
                      QStringLiteral("END:VALARM"), QStringLiteral("END:VEVENT")}),
         true});
    cases.push_back({"not a calendar", QByteArray("hello\r\nworld\r\n"), false});
    cases.push_back({"empty", QByteArray(), false});
    // One byte over the size limit.
    cases.push_back({"too large", QByteArray(kMaxCalendarBytes + 1, 'x'), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarExpansion e = ExpandCalendar(c.ics, kFrom, kTo);
        EXPECT_EQ(e.error.isEmpty(), c.readable) << e.error.toStdString();
        EXPECT_LE(e.reminders.size(), static_cast<size_t>(kMaxCalendarReminders));
        // However odd the input, a ring that is returned has to lie within the window.
        for (const CalendarReminder& r : e.reminders) {
            EXPECT_GE(r.ringAt, kFrom);
            EXPECT_LT(r.ringAt, kTo);
        }
    }
}

TEST(CalendarExpansion, AHundredThousandEventsGiveTheEarliestRings) {
    // Lean events, so that the whole stays below the size a calendar may have.
    QStringList body;
    // Each event adds nine lines.
    body.reserve(100000 * 9);
    for (int i = 0; i < 100000; ++i) {
        // i % 100 picks the day and i % 1440 the minute within it: 1501 gives 2 January 01:01.
        // Each of the 100 days gets 1000 events, and neighbours in the text mostly lie a day
        // apart, so keeping the first ones read would not give the earliest rings.
        const QDateTime at(QDate(2027, 1, 1).addDays(i % 100), QTime(i % 1440 / 60, i % 60));
        body << QStringLiteral("BEGIN:VEVENT") << QStringLiteral("UID:e%1").arg(i)
             << QStringLiteral("DTSTART:") + at.toString(QStringLiteral("yyyyMMdd'T'HHmmss"))
             << QStringLiteral("SUMMARY:e%1").arg(i) << QStringLiteral("BEGIN:VALARM")
             << QStringLiteral("ACTION:DISPLAY") << QStringLiteral("TRIGGER:PT0M")
             << QStringLiteral("END:VALARM") << QStringLiteral("END:VEVENT");
    }
    const CalendarExpansion e = ExpandCalendar(IcsCalendar(body), kFrom, kTo);
    EXPECT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    // cut tells the caller that rings were dropped to stay within the maximum.
    EXPECT_TRUE(e.cut);
    ASSERT_EQ(e.reminders.size(), static_cast<size_t>(kMaxCalendarReminders));
    // The rings kept are the earliest ones, in order.
    for (size_t i = 1; i < e.reminders.size(); ++i)
        EXPECT_LE(e.reminders[i - 1].ringAt, e.reminders[i].ringAt);
    // The first four days hold at most 4000 rings, so this bound can be met while
    // kMaxCalendarReminders is no greater than that; raising the maximum further means moving the
    // date.
    EXPECT_LT(e.reminders.back().ringAt, LocalSeconds(2027, 1, 5, 0, 0));
}

}  // namespace
