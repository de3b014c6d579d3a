#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = PlumoraMissionEvent;
using Kind = PlumoraMissionEvent::Kind;
using Feature = PlumoraV1MissionFeature;
namespace Matching = PlumoraMissionEventMatching;

PlumoraMissionLedgerEntry mission(const QString& id, Feature feature, qint64 goal = 1)
{
    return {.id = id, .feature = feature, .goalValue = goal};
}

PlumoraDailyMissionSetState daySet(std::vector<PlumoraMissionLedgerEntry> missions,
                                   PlumoraDailyMissionSource source = PlumoraDailyMissionSource::tutorial)
{
    return {.source = source, .missions = std::move(missions)};
}

TEST(MissionEventFeature, EveryEventNamesItsFeatureAndEffect)
{
    struct Case
    {
        Event event;
        std::optional<Feature> feature;
        std::optional<qint64> adds;
    };
    const Case cases[] = {
        {Event::companionMessage(2), Feature::companionTextChat, 2},
        {Event::accessoryEquipped(false), Feature::accessoryEquip, {}},
        {Event::foodFed(PlumoraInventoryFood::cake), Feature::feeding, {}},
        {Event::mediaCaptured(PlumoraMissionMediaCaptureKind::photo), Feature::screenshotCapture, {}},
        {Event::mediaCaptured(PlumoraMissionMediaCaptureKind::video), Feature::screenRecording, {}},
        {Event::pat(1), Feature::patting, 1},
        {Event::friendGift(1), Feature::friendGift, 1},
        {Event::voiceConversation(30), Feature::voiceConversation, 30},
        {Event::companionToolInvoked(PlumoraCompanionComputerTool::musicPlayback),
         Feature::musicPlayback,
         {}},
        {Event::companionToolInvoked(PlumoraCompanionComputerTool::browserOpen), Feature::browserOpen, {}},
        {Event::selfConfirmed("d1-adopt"), std::nullopt, {}},
        {Event::plain(Kind::voiceListeningStarted), Feature::wakeWordVoice, {}},
        {Event::plain(Kind::friendMessage), Feature::friendMessage, {}},
        {Event::plain(Kind::friendEmojiSent), Feature::friendEmojiSent, {}},
        {Event::plain(Kind::nookEquipped), Feature::nookEquip, {}},
        {Event::plain(Kind::companionSentToNotch), Feature::notchPlacement, {}},
        {Event::plain(Kind::globalChatMessage), Feature::globalChatMessage, {}},
        {Event::plain(Kind::bugReportSubmitted), Feature::bugReportSubmission, {}},
        {Event::plain(Kind::mediaShared), Feature::socialShare, {}},
        {Event::plain(Kind::launchAtLoginEnabled), Feature::launchAtLogin, {}},
        {Event::plain(Kind::questsTabOpened), Feature::questsTabVisit, {}},
        {Event::plain(Kind::companionPickedUp), Feature::companionPickup, {}},
        {Event::plain(Kind::windowPerched), Feature::windowPerch, {}},
        {Event::plain(Kind::windowPerchedOnBrowser), Feature::browserPerch, {}},
        {Event::plain(Kind::shopAccessoryPreviewed), Feature::shopPreview, {}},
        {Event::plain(Kind::shopOpened), Feature::shopPreview, {}},
        {Event::plain(Kind::friendGiftOpened), Feature::giftOpen, {}},
        {Event::plain(Kind::collectionPartEarned), Feature::collectionPartEarn, {}},
        {Event::plain(Kind::collectionSetCompleted), Feature::collectionSetComplete, {}},
        {Event::plain(Kind::stretchNudgePlayed), Feature::stretchNudge, {}},
        {Event::plain(Kind::screenBreakDetected), Feature::screenBreak, {}},
        {Event::plain(Kind::companionOpenedTikTokFablewisp), Feature::tiktokFablewispVisit, {}},
        {Event::plain(Kind::companionOpenedCalendarApp), Feature::calendarPreview, {}},
        {Event::plain(Kind::companionReadCalendar), Feature::calendarPreview, {}},
    };
    for (const Case& c : cases) {
        const auto match = Matching::featureMatch(c.event);
        const int row = int(&c - cases);
        ASSERT_EQ(match.has_value(), c.feature.has_value()) << "row " << row;
        if (!match)
            continue;
        EXPECT_EQ(match->feature, *c.feature) << "row " << row;
        EXPECT_EQ(match->amount, c.adds) << "row " << row;
    }
}

TEST(MissionEventFeature, ToolNamesMapToComputerTools)
{
    EXPECT_EQ(PlumoraCompanionComputerTools::fromToolName("spotify_control"),
              PlumoraCompanionComputerTool::musicPlayback);
    EXPECT_EQ(PlumoraCompanionComputerTools::fromToolName("open_browser_search"),
              PlumoraCompanionComputerTool::browserOpen);
    EXPECT_EQ(PlumoraCompanionComputerTools::fromToolName("query_calendar_events"), std::nullopt);
}

TEST(MissionEventMatchingRules, TheIDRuleComesBeforeTheFeature)
{
    struct Case
    {
        const char* name;
        Event event;
        PlumoraMissionLedgerEntry mission;
        qint64 progress;
    };
    const Case cases[] = {
        {"an unbought equip leaves the bare starter accessory open", Event::accessoryEquipped(false),
         mission("starter-accessory", Feature::accessoryEquip), 0},
        {"a bought equip completes the bare starter accessory", Event::accessoryEquipped(true),
         mission("starter-accessory", Feature::accessoryEquip), 1},
        {"the journey's starter accessory takes any equip", Event::accessoryEquipped(false),
         mission("d1-starter-accessory", Feature::accessoryEquip), 1},
        {"a confirmation counts only for its own mission", Event::selfConfirmed("d3-water"),
         mission("d3-stretch", Feature::selfConfirm), 0},
        {"a confirmation completes its mission", Event::selfConfirmed("d3-water"),
         mission("d3-water", Feature::selfConfirm), 1},
        {"a zero-second conversation is handled by ID without progress", Event::voiceConversation(0),
         mission("voice-conversation", Feature::voiceConversation), 0},
        {"a set completed also earns the part", Event::plain(Kind::collectionSetCompleted),
         mission("d9-part", Feature::collectionPartEarn), 1},
        {"a chat message counts once for the bare chat mission", Event::companionMessage(1),
         mission("chat-with-companion", Feature::companionTextChat, 3), 1},
    };
    for (const Case& c : cases) {
        PlumoraDailyMissionSetState set = daySet({c.mission});
        Matching::applyToDailySet(c.event, set, localTime(3), kAuckland);
        EXPECT_EQ(set.missions.front().progressValue, c.progress) << c.name;
    }
}

TEST(MissionEventMatchingRules, MorningMissionsCountOnlyBeforeNoonUnlessConfirmed)
{
    const auto progressAt = [](const Event& event, int hour, int minute) {
        PlumoraDailyMissionSetState set = daySet({mission("d2-mood-am", Feature::companionTextChat)});
        Matching::applyToDailySet(event, set, localTime(2, hour, minute), kAuckland);
        return set.missions.front().progressValue;
    };
    EXPECT_EQ(progressAt(Event::companionMessage(1), 11, 59), 1);
    EXPECT_EQ(progressAt(Event::companionMessage(1), 12, 0), 0);
    EXPECT_EQ(progressAt(Event::companionMessage(1), 4, 59), 0);
    EXPECT_EQ(progressAt(Event::selfConfirmed("d2-mood-am"), 21, 0), 1);
}

TEST(MissionEventMatchingRules, VoiceStandsInForChatOnlyInTheJourney)
{
    const auto chatProgress = [](PlumoraDailyMissionSource source) {
        PlumoraDailyMissionSetState set =
            daySet({mission("d4-chat", Feature::companionTextChat, 60)}, source);
        Matching::applyToDailySet(Event::voiceConversation(30), set, localTime(4), kAuckland);
        return set.missions.front().progressValue;
    };
    EXPECT_EQ(chatProgress(PlumoraDailyMissionSource::tutorial), 30);
    EXPECT_EQ(chatProgress(PlumoraDailyMissionSource::standard), 0);
}

TEST(MissionEventMatchingRules, ProgressStaysWithinTheGoal)
{
    PlumoraMissionLedgerEntry entry = mission("m", Feature::patting, 3);
    EXPECT_FALSE(Matching::addProgress(entry, 0));
    EXPECT_TRUE(Matching::addProgress(entry, 5));
    EXPECT_EQ(entry.progressValue, 3);
    EXPECT_TRUE(entry.completed);
    EXPECT_FALSE(Matching::complete(entry)) << "the same values again are no change";
    entry.claimed = true;
    EXPECT_TRUE(Matching::setDerivedProgress(entry, 1)) << "a derived value can fall back";
    EXPECT_FALSE(entry.completed);
    EXPECT_TRUE(entry.claimed);
}

} // namespace
} // namespace plumora::testing
