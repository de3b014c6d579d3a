#include "PlumoraAppSupport/UserCalendar.h"
#include "TestSupport/SavedEnvironment.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

// The system's calendar is read again at each call: a zone changed while the program runs counts
// from the next reading, and a name the system gives but Qt cannot resolve is still the system's.
TEST(SystemUserCalendar, ReadsTheSystemsZoneAtEachCall)
{
    struct Case
    {
        const char* name;
        const char* tz;
        bool resolves;
    };
    const plumora::testing::SavedEnvironment savedZone({"TZ"});
    const SystemUserCalendar calendar;
    for (const Case& row : {Case{"a known zone", "Pacific/Auckland", true},
                            Case{"another known zone, set while running", "America/Denver", true},
                            Case{"a name Qt cannot resolve", "Nowhere/Atlantis", false}}) {
        qputenv("TZ", row.tz);
        EXPECT_EQ(calendar.timeZoneId(), QByteArray(row.tz)) << row.name;
        EXPECT_EQ(calendar.timeZone().isValid(), row.resolves) << row.name;
        if (row.resolves) {
            EXPECT_EQ(calendar.timeZone().id(), QByteArray(row.tz)) << row.name;
        }
    }
}

} // namespace
