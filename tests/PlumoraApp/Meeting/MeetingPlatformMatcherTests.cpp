#include "PlumoraApp/Meeting/MeetingPlatformMatcher.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct EvidenceCase
{
    const char* name;
    std::optional<QString> url;
    std::optional<QString> bundleID;
    std::optional<QString> title;
    std::optional<MeetingPlatform> expected;
};

std::optional<QString> text(const char* value)
{
    return QString::fromUtf8(value);
}

TEST(MeetingPlatformMatcher, TellsEachPieceOfEvidenceApart)
{
    using P = MeetingPlatform;
    const EvidenceCase cases[] = {
        {"a Meet code", text("https://meet.google.com/abc-defg-hij"), {}, {}, P::googleMeet},
        {"a Meet code with a query",
         text("https://meet.google.com/abc-defg-hij?authuser=1"),
         {},
         {},
         P::googleMeet},
        {"a Meet code over http", text("http://meet.google.com/abcd-efgh-ijk"), {}, {}, P::googleMeet},
        {"the Meet landing page is no meeting", text("https://meet.google.com/landing"), {}, {}, {}},
        {"upper case in a Meet code", text("https://meet.google.com/ABC-defg-hij"), {}, {}, {}},
        {"a slash after the Meet code", text("https://meet.google.com/abc-defg-hij/"), {}, {}, {}},
        {"a fragment after the Meet code", text("https://meet.google.com/abc-defg-hij#x"), {}, {}, {}},
        {"a Zoom join link on a sub-domain", text("https://us02web.zoom.us/j/987"), {}, {}, P::zoomWeb},
        {"a Zoom join link with a query", text("https://zoom.us/j/987?pwd=x"), {}, {}, P::zoomWeb},
        {"the Zoom web client", text("https://zoom.us/wc/123/join"), {}, {}, P::zoomWeb},
        {"a Zoom path without a number", text("https://zoom.us/j/abc"), {}, {}, {}},
        {"a Teams join link",
         text("https://teams.microsoft.com/_#/l/meetup-join/19%3ameeting"),
         {},
         {},
         P::teamsWeb},
        {"a Teams token link",
         text("https://teams.microsoft.com/_#/v2/?meetingJoinToken=abc"),
         {},
         {},
         P::teamsWeb},
        {"a Teams join link without the hash route",
         text("https://teams.microsoft.com/l/meetup-join/19%3ameeting"),
         {},
         {},
         {}},
        {"title Zoom Meeting", {}, {}, text("Zoom Meeting"), P::zoomWeb},
        {"title of a Teams call", {}, {}, text("Daily sync - Microsoft Teams"), P::teamsWeb},
        {"title of a Meet tab", {}, {}, text("Meet - abc-defg-hij"), P::googleMeet},
        {"a Slack huddle", {}, {}, text("Slack huddle"), P::zoomWeb},
        {"Webex", {}, {}, text("Webex"), P::zoomWeb},
        {"meeting is not the word meet", {}, {}, text("Meeting notes"), {}},
        {"teamspace is not the word teams", {}, {}, text("teamspace"), {}},
        {"the leftmost word decides", {}, {}, text("Zoom and Teams"), P::zoomWeb},
        {"the Zoom app outranks a Meet address",
         text("https://meet.google.com/abc-defg-hij"),
         text("us.zoom.xos"),
         {},
         P::zoomNative},
        {"the Teams app", {}, text("com.microsoft.teams2"), {}, P::teamsNative},
        {"classic Teams is ignored, the title decides",
         {},
         text("com.microsoft.teams"),
         text("Zoom Meeting"),
         P::zoomWeb},
        {"an address outranks a title",
         text("https://zoom.us/j/1"),
         {},
         text("Meet - abc-defg-hij"),
         P::zoomWeb},
        {"nothing at all", {}, {}, {}, {}},
    };
    const MeetingPlatformMatcher matcher;
    for (const EvidenceCase& evidence : cases) {
        SCOPED_TRACE(evidence.name);
        EXPECT_EQ(matcher.classify(MeetingPlatformMatcher::urlFromText(evidence.url), evidence.bundleID,
                                   evidence.title),
                  evidence.expected);
    }
}

TEST(MeetingPlatformMatcher, TextThatIsNoAddressIsJudgedByTheTitleAlone)
{
    EXPECT_FALSE(MeetingPlatformMatcher::urlFromText(QStringLiteral("meet abc")).has_value());
    EXPECT_FALSE(MeetingPlatformMatcher::urlFromText(QString()).has_value());
    EXPECT_TRUE(MeetingPlatformMatcher::urlFromText(QStringLiteral("https://zoom.us/j/1")).has_value());
}

} // namespace
} // namespace plumora::testing
