#include "PlumoraApp/Tools/FlexibleDateParse.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Tuesday 4 March 2025, 11:00 in Berlin (UTC+1 then).
const QDateTime now = QDateTime::fromString(QStringLiteral("2025-03-04T10:00:00Z"), Qt::ISODate);
const QTimeZone berlin("Europe/Berlin");

QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toUTC();
}

struct DateCase
{
    const char* name;
    const char* text;
    // Null for a text that gives no date.
    const char* expectedUtc;
};

class FlexibleDateParseReads : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(FlexibleDateParseReads, TheInstantTheTextMeans)
{
    const DateCase& row = GetParam();
    const std::optional<QDateTime> parsed = parseFlexibleDate(QString::fromUtf8(row.text), now, berlin);
    if (!row.expectedUtc) {
        EXPECT_FALSE(parsed.has_value()) << parsed->toString(Qt::ISODateWithMs).toStdString();
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->toUTC(), utc(row.expectedUtc));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlexibleDateParseReads,
    ::testing::Values(
        DateCase{"InternetTimeInUtc", "2025-03-04T15:30:00Z", "2025-03-04T15:30:00Z"},
        DateCase{"InternetTimeWithAnOffset", "2025-03-04T15:30:00+01:00", "2025-03-04T14:30:00Z"},
        DateCase{"InternetTimeWithFractionalSeconds", "2025-03-04T15:30:00.250Z", "2025-03-04T15:30:00.250Z"},
        DateCase{"WithoutAZoneIsLocalTime", "2025-03-04T15:30:00", "2025-03-04T14:30:00Z"},
        DateCase{"DateAndMinutesAreLocalTime", "2025-03-04 15:30", "2025-03-04T14:30:00Z"},
        DateCase{"MonthNameWithAt", "March 4, 2025 at 3:30 PM", "2025-03-04T14:30:00Z"},
        DateCase{"ShortMonthNameWithoutAt", "Mar 4, 2025 3:30 PM", "2025-03-04T14:30:00Z"},
        DateCase{"MonthNameWithoutCommaOrSpaceBeforePm", "March 4 2025 3:30PM", "2025-03-04T14:30:00Z"},
        DateCase{"DateOnlyIsLocalMidnight", "2025-03-04", "2025-03-03T23:00:00Z"},
        DateCase{"TomorrowAtNineAm", "tomorrow at 9am", "2025-03-05T08:00:00Z"},
        DateCase{"InTwoHours", "in 2 hours", "2025-03-04T12:00:00Z"},
        DateCase{"InTenSecondsInsideASentence", "Remind me to stretch in 10 seconds", "2025-03-04T10:00:10Z"},
        DateCase{"InAnHour", "in an hour", "2025-03-04T11:00:00Z"},
        DateCase{"NextFridayAtNoon", "next friday", "2025-03-07T11:00:00Z"},
        DateCase{"TheSameWeekdayIsAWeekAhead", "tuesday at 9:15", "2025-03-11T08:15:00Z"},
        DateCase{"WeekdayWithAfternoonTime", "Friday at 5:30 pm", "2025-03-07T16:30:00Z"},
        DateCase{"TimeFirstThenDay", "9:30 p.m. tomorrow", "2025-03-05T20:30:00Z"},
        DateCase{"APassedTimeAloneIsTomorrow", "at 9", "2025-03-05T08:00:00Z"},
        DateCase{"ALaterTimeAloneIsToday", "noon", "2025-03-04T11:00:00Z"},
        DateCase{"Tonight", "tonight", "2025-03-04T19:00:00Z"},
        DateCase{"TomorrowAtMidnightIsItsStart", "tomorrow at midnight", "2025-03-04T23:00:00Z"},
        DateCase{"MonthDateWithoutYearAhead", "march 10th", "2025-03-10T11:00:00Z"},
        DateCase{"MonthDateWithoutYearPassedIsNextYear", "Feb 1", "2026-02-01T11:00:00Z"},
        DateCase{"DayBeforeMonthWithYearAndTime", "4 march 2026 at 9:30", "2026-03-04T08:30:00Z"},
        DateCase{"JunkWord", "whenever suits", nullptr}, DateCase{"EmptyText", "", nullptr},
        DateCase{"ImpossibleInternetDate", "2025-13-40T10:00:00Z", nullptr},
        DateCase{"ImpossibleFixedDate", "2025-02-30 10:00", nullptr},
        DateCase{"ABareNumberIsNoTime", "call 3 people", nullptr},
        DateCase{"HourBeyondTwelveWithPm", "13pm", nullptr},
        DateCase{"NoCountBeforeTheUnit", "in many hours", nullptr},
        DateCase{"ImpossibleMonthDay", "february 30 2025", nullptr}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(FlexibleDateParse, AnInternetTimeNeedsItsZone)
{
    EXPECT_FALSE(FlexibleDateParse::internetDateTime(QStringLiteral("2025-03-04T15:30:00")));
    EXPECT_FALSE(FlexibleDateParse::internetDateTime(QStringLiteral("2025-03-04 15:30:00Z")));
    EXPECT_TRUE(FlexibleDateParse::internetDateTime(QStringLiteral("2025-03-04T15:30:00-05:00")));
}

TEST(FlexibleDateParse, FixedFormsFollowTheZoneGiven)
{
    const QTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(FlexibleDateParse::fixedFormat(QStringLiteral("2025-03-04 15:30"), tokyo),
              utc("2025-03-04T06:30:00Z"));
    EXPECT_EQ(FlexibleDateParse::fixedFormat(QStringLiteral("2025-07-04"), berlin),
              utc("2025-07-03T22:00:00Z"));
}

} // namespace
} // namespace plumora::testing
