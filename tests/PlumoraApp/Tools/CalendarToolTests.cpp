#include "ToolsTestFixture.h"

#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Calendar/SimCalendarStore.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// "query_calendar_events" through the registry on the production composition, the Sim calendar
// and the program's own access question.
class CalendarTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        clock.setWallTime(QDateTime::fromString(QStringLiteral("2026-12-28T09:00:00Z"), Qt::ISODate));
        ToolsTest::SetUp();
    }

    SimCalendarStore& calendar() { return static_cast<SimCalendarStore&>(*platform.calendar); }
    ToolConsent& consent() { return *model->toolsParts().consent; }

    // Answers the next question the moment it shows, as the person would, and counts the
    // questions shown.
    void answerQuestionsWith(bool allowed)
    {
        QObject::connect(&consent(), &ToolConsent::questionChanged, &consent(), [this, allowed] {
            if (!consent().asking())
                return;
            ++questionsShown;
            shownTitle = consent().title();
            QTimer::singleShot(0, &consent(), [this, allowed] { consent().answer(allowed); });
        });
    }

    MacAgentToolResult query(const char* parameters)
    {
        return call(QStringLiteral("query_calendar_events"), parameters);
    }

    static CalendarEvent event(const char* title, const char* startISO)
    {
        CalendarEvent made;
        made.title = QString::fromUtf8(title);
        made.start = QDateTime::fromString(QString::fromLatin1(startISO), Qt::ISODate);
        made.end = made.start.addSecs(3600);
        made.calendarTitle = QStringLiteral("Personal");
        return made;
    }

    int questionsShown = 0;
    QString shownTitle;
};

const char* const todayRange =
    R"({"rangeStartISO":"2026-12-28T00:00:00Z","rangeEndISO":"2026-12-29T00:00:00Z"})";

TEST_F(CalendarTool, AllowedOnceItReadsTheRangeAndNeverAsksAgain)
{
    calendar().setEvents(
        {event("Dentist", "2026-12-28T15:30:00Z"), event("Next week", "2027-01-04T10:00:00Z")});
    answerQuestionsWith(true);

    const MacAgentToolResult first = query(todayRange);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.status, "completed");
    EXPECT_TRUE(first.spokenSummary.startsWith(QStringLiteral("You have 1 event. ")));
    EXPECT_TRUE(first.spokenSummary.endsWith(QStringLiteral(": Dentist.")));
    EXPECT_EQ(shownTitle, QStringLiteral("Let Fablewisp read your calendar?"));
    EXPECT_EQ(defaults->boolean(QStringLiteral("calendar_full_access")), true);

    query(todayRange);
    EXPECT_EQ(questionsShown, 1);
    ASSERT_EQ(calendar().requestedRanges().size(), 2u);
    EXPECT_EQ(calendar().requestedRanges()[0].first,
              QDateTime::fromString(QStringLiteral("2026-12-28T00:00:00Z"), Qt::ISODate));
}

TEST_F(CalendarTool, ARefusalIsKeptAndAnsweredBeforeTheRangeIsRead)
{
    answerQuestionsWith(false);
    const MacAgentToolResult refused{
        false,
        QStringLiteral("needs_permission"),
        QStringLiteral(
            "Calendar access is needed to read your events. You can allow it in Fablewisp's Settings."),
        {{QStringLiteral("permission"), QStringLiteral("calendar_full_access")}},
        {}};

    EXPECT_EQ(query(todayRange), refused);
    EXPECT_EQ(query("{}"), refused);
    EXPECT_EQ(questionsShown, 1);
    EXPECT_EQ(defaults->boolean(QStringLiteral("calendar_full_access")), false);
    EXPECT_TRUE(calendar().requestedRanges().empty());
}

TEST_F(CalendarTool, TwoCallsWaitingOnOneQuestionShareItsAnswer)
{
    answerQuestionsWith(true);
    auto registry = model->toolsParts().catalog->makeRegistry(std::nullopt);
    std::optional<MacAgentToolResult> second;
    auto waiting = [](MacAgentToolRegistry& tools, std::optional<MacAgentToolResult>* into) -> QCoro::Task<> {
        into->emplace(
            co_await tools.execute(QStringLiteral("query_calendar_events"), Json::parse(todayRange)));
    }(*registry, &second);

    EXPECT_TRUE(query(todayRange).ok);
    QCoro::waitFor(std::move(waiting));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->ok);
    EXPECT_EQ(questionsShown, 1);
}

struct RangeCase
{
    const char* parameters;
    const char* summary;
};

class CalendarToolRange : public CalendarTool, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(CalendarToolRange, BadBoundsFailWithoutReadingTheStore)
{
    defaults->setBoolean(QStringLiteral("calendar_full_access"), true);
    EXPECT_EQ(
        query(GetParam().parameters),
        (MacAgentToolResult{false, QStringLiteral("failed"), QString::fromUtf8(GetParam().summary), {}, {}}));
    EXPECT_TRUE(calendar().requestedRanges().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CalendarToolRange,
    ::testing::Values(
        RangeCase{"{}", "Missing date range parameters."},
        RangeCase{R"({"rangeStartISO":"2026-12-28T00:00:00Z"})", "Missing date range parameters."},
        RangeCase{R"({"rangeStartISO":"2026-12-28","rangeEndISO":5})", "Missing date range parameters."},
        RangeCase{R"({"rangeStartISO":"soonish","rangeEndISO":"2026-12-29"})", "Invalid date range."}));

TEST_F(CalendarTool, AnUnreachableCalendarServiceIsAFailureNotAnEmptyDay)
{
    defaults->setBoolean(QStringLiteral("calendar_full_access"), true);
    calendar().setReachable(false);
    EXPECT_EQ(query(todayRange),
              (MacAgentToolResult{false,
                                  QStringLiteral("failed"),
                                  QStringLiteral("I can't reach your calendar on this computer."),
                                  {},
                                  {}}));
}

} // namespace
} // namespace plumora::testing
