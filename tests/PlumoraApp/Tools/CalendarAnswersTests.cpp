#include "PlumoraApp/Tools/CalendarAnswers.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

QDateTime utcTime(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

CalendarEvent event(const char* title, const char* start, std::optional<QString> location = std::nullopt,
                    std::optional<QString> notes = std::nullopt, std::vector<CalendarAttendee> attendees = {})
{
    return CalendarEvent{title ? std::optional<QString>(QString::fromUtf8(title)) : std::nullopt,
                         utcTime(start),
                         utcTime(start).addSecs(3600),
                         QStringLiteral("Work"),
                         std::move(location),
                         std::move(notes),
                         std::move(attendees)};
}

class CalendarAnswer : public ::testing::Test
{
protected:
    MacAgentToolResult answer(std::vector<CalendarEvent> events, const char* parameters = "{}")
    {
        return CalendarAnswers::answer(std::move(events), Json::parse(parameters), dates);
    }
    Json eventsOf(const MacAgentToolResult& result)
    {
        return Json::parse(result.data.at(QStringLiteral("events")).toStdString());
    }

    CalendarDateTexts dates{QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc()};
};

TEST_F(CalendarAnswer, ListsNoneOneOrMany)
{
    EXPECT_EQ(answer({}),
              (MacAgentToolResult{true, "completed", "You have no events in that time range.", {}, {}}));
    EXPECT_EQ(answer({event("Standup", "2025-03-03T09:00:00Z")}).spokenSummary,
              QStringLiteral("You have 1 event. Monday at 9:00 AM: Standup."));
    const MacAgentToolResult many =
        answer({event("Dentist", "2025-03-04T15:30:00Z"), event(nullptr, "2025-03-03T09:00:00Z")});
    EXPECT_EQ(many.spokenSummary,
              QStringLiteral("You have 2 events. Monday at 9:00 AM: Untitled. Tuesday at 3:30 PM: Dentist."));
    EXPECT_EQ(eventsOf(many)[0], (Json{{"title", "Untitled"},
                                       {"start", "Mon Mar 3 at 9:00 AM"},
                                       {"end", "Mon Mar 3 at 10:00 AM"},
                                       {"calendar", "Work"}}));
}

TEST_F(CalendarAnswer, FindsNoneOneWithItsPlaceOrSeveral)
{
    EXPECT_EQ(answer({}, R"({"intent":"find_event"})").spokenSummary,
              QStringLiteral("No matching events found."));
    EXPECT_EQ(answer({event("Dentist", "2025-03-04T15:30:00Z", "Main St")}, R"({"intent":"find_event"})")
                  .spokenSummary,
              QStringLiteral("Found: Dentist on Tuesday at 3:30 PM in Main St."));
    const MacAgentToolResult several =
        answer({event("Dentist", "2025-03-04T15:30:00Z"), event("Gym", "2025-03-05T07:00:00Z")},
               R"({"intent":"find_event","query":""})");
    EXPECT_EQ(several.status, QStringLiteral("ambiguous"));
    EXPECT_EQ(several.spokenSummary, QStringLiteral("Found 2 matching events: Dentist on Tuesday at 3:30 PM. "
                                                    "Gym on Wednesday at 7:00 AM."));
}

TEST_F(CalendarAnswer, AnIntentInCapitalsIsAList)
{
    EXPECT_EQ(answer({event("Dentist", "2025-03-04T15:30:00Z")}, R"({"intent":"FIND_EVENT"})").spokenSummary,
              QStringLiteral("You have 1 event. Tuesday at 3:30 PM: Dentist."));
}

TEST_F(CalendarAnswer, TheQueryMatchesNotesThatStayOutOfTheSummary)
{
    const MacAgentToolResult found =
        answer({event("Review", "2025-03-04T10:00:00Z", std::nullopt, QStringLiteral("Bring the BUDGET")),
                event("Lunch", "2025-03-04T12:00:00Z")},
               R"({"query":"budget","includeNotes":false})");
    EXPECT_EQ(found.spokenSummary, QStringLiteral("You have 1 event. Tuesday at 10:00 AM: Review."));
    EXPECT_FALSE(eventsOf(found)[0].contains("notes"));
    const MacAgentToolResult withNotes =
        answer({event("Review", "2025-03-04T10:00:00Z", std::nullopt, QStringLiteral("Bring the BUDGET"))},
               R"({"includeNotes":true})");
    EXPECT_EQ(eventsOf(withNotes)[0]["notes"], "Bring the BUDGET");
}

struct SpeakerCase
{
    const char* name;
    CalendarEvent event;
    std::optional<QString> speaker;
};

class SpeakerExtraction : public ::testing::TestWithParam<SpeakerCase>
{
};

TEST_P(SpeakerExtraction, FindsTheNameWhereTheEventGivesIt)
{
    EXPECT_EQ(CalendarAnswers::extractSpeaker(GetParam().event), GetParam().speaker);
}

const CalendarAttendee me{QStringLiteral("Me Myself"), QStringLiteral("mailto:me@example.com"), true};
const CalendarAttendee guest{QStringLiteral("Grace Hopper"), QStringLiteral("mailto:grace@example.com"),
                             false};

INSTANTIATE_TEST_SUITE_P(
    Table, SpeakerExtraction,
    ::testing::Values(
        SpeakerCase{"WithBeforeADash",
                    event("Lunch with the design lead - Q3 review", "2025-03-04T12:00:00Z"),
                    QStringLiteral("the design lead")},
        SpeakerCase{"WithBeforeAnEmDash", event("Coffee with Ada — catch-up", "2025-03-04T12:00:00Z"),
                    QStringLiteral("Ada")},
        SpeakerCase{"Presents", event("The guest chef presents new recipes", "2025-03-04T12:00:00Z"),
                    QStringLiteral("The guest chef")},
        SpeakerCase{"OneLetterAfterWithIsNoName", event("Call with X", "2025-03-04T12:00:00Z"), std::nullopt},
        SpeakerCase{"NotesPrefixUpToTheLineBreak",
                    event("Seminar", "2025-03-04T12:00:00Z", std::nullopt,
                          QStringLiteral("Room 4\nSPEAKER:  the visiting professor \nSlides later")),
                    QStringLiteral("the visiting professor")},
        SpeakerCase{"AnEmptyPrefixGoesOnToTheNext",
                    event("Seminar", "2025-03-04T12:00:00Z", std::nullopt,
                          QStringLiteral("Speaker:\nTalk by Dr Lin")),
                    QStringLiteral("Dr Lin")},
        SpeakerCase{"TheFirstAttendeeWhoIsNotMe",
                    event("Call with X", "2025-03-04T12:00:00Z", std::nullopt, std::nullopt, {me, guest}),
                    QStringLiteral("Grace Hopper")},
        SpeakerCase{"OnlyMeIsNobody", event("Sync", "2025-03-04T12:00:00Z", std::nullopt, std::nullopt, {me}),
                    std::nullopt}),
    [](const ::testing::TestParamInfo<SpeakerCase>& info) { return std::string(info.param.name); });

TEST_F(CalendarAnswer, OneSpeakerAmongManyIsAboutThatEventWhileTheDataListsAll)
{
    const MacAgentToolResult result =
        answer({event("Standup", "2025-03-04T09:00:00Z"),
                event("Lunch with the design lead - Q3 review", "2025-03-04T12:00:00Z"),
                event("Sync", "2025-03-04T15:00:00Z")},
               R"({"intent":"speaker_lookup"})");
    EXPECT_EQ(result.status, QStringLiteral("completed"));
    EXPECT_EQ(result.spokenSummary,
              QStringLiteral("The event 'Lunch with the design lead - Q3 review' on Tuesday at "
                             "12:00 PM — the speaker appears to be the design lead."));
    EXPECT_EQ(eventsOf(result).size(), 3u);
}

TEST_F(CalendarAnswer, SpeakerAnswersWithoutOrWithSeveralSpeakers)
{
    EXPECT_EQ(
        answer({event("Standup", "2025-03-04T09:00:00Z")}, R"({"intent":"speaker_lookup"})").spokenSummary,
        QStringLiteral(
            "I found the event 'Standup' on Tuesday at 9:00 AM, but I couldn't identify a specific "
            "speaker from the event details."));
    const MacAgentToolResult two = answer({event("Coffee with Ada - chat", "2025-03-04T09:00:00Z"),
                                           event("Bo presents", "2025-03-04T10:00:00Z")},
                                          R"({"intent":"speaker_lookup"})");
    EXPECT_EQ(two.status, QStringLiteral("ambiguous"));
    EXPECT_EQ(two.spokenSummary,
              QStringLiteral("Found 2 events with speaker information: 'Coffee with Ada - chat' on "
                             "Tuesday at 9:00 AM — speaker: Ada. 'Bo presents' on Tuesday at "
                             "10:00 AM — speaker: Bo."));
}

} // namespace
} // namespace plumora::testing
