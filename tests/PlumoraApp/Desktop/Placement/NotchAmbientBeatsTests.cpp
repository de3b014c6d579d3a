#include "PlumoraApp/Desktop/Activities/Lines/NotchCommentaryLibrary.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The notch presence as the autonomy part would keep it, with its gates scripted.
class FakeNotchPresence final : public NotchPresenceControl
{
public:
    NotchPresenceState notchPresenceState() const override { return state; }
    NotchShoulder notchInteractionShoulder() const override { return shoulder; }
    QDateTime notchPresenceTransitionStartedAt() const override { return transitionStartedAt; }
    std::optional<QString> notchPresenceMessage() const override { return std::nullopt; }
    void setNotchPresence(NotchPresenceState newState, bool) override { state = newState; }
    void startNotchPresenceLoop() override {}
    std::optional<QString> contextCue(const ContextSnapshot&) const override { return std::nullopt; }
    CompanionContextCategory currentContextCategory() const override
    {
        return CompanionContextCategory::coding;
    }
    std::pair<double, double> notchQuietGapRange(CompanionTalkativenessLevel level,
                                                 CompanionContextCategory) const override
    {
        askedLevel = level;
        return {10, 20};
    }
    std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     NotchCommentaryKind kind) override
    {
        askedKinds.push_back(kind);
        return gateOpen ? line : std::nullopt;
    }
    bool shouldSpeakAmbientCommentary(const std::optional<QString>&, NotchCommentaryKind) const override
    {
        return speakAloud;
    }
    bool canStartAmbientNotchSpeech(const std::optional<QString>&) const override { return speechMayStart; }

    NotchPresenceState state = NotchPresenceState::crown;
    NotchShoulder shoulder = NotchShoulder::right;
    QDateTime transitionStartedAt;
    bool gateOpen = true;
    bool speakAloud = true;
    bool speechMayStart = true;
    mutable std::optional<CompanionTalkativenessLevel> askedLevel;
    std::vector<NotchCommentaryKind> askedKinds;
};

class NotchAmbient : public DesktopPartsTest
{
protected:
    NotchAmbient()
    {
        // A served voice: the notch may speak while voice replies are on.
        selectPack(desktopTestPack("mossy", "Mossy",
                                   Json{{"service",
                                         {{"voiceReplyEnabled", true},
                                          {"voiceProvider", "elevenlabs"},
                                          {"voiceID", "v1"},
                                          {"staticAudio", Json::array()}}}}));
        placeIn(CompanionPlacement::notch);
    }

    NotchAmbientBeats& beats() { return placement.notchAmbient(); }
    // The beat's two draws (kind, hold), then enough for its line.
    NotchAmbientBeat beatFor(double kindDraw, double holdDraw)
    {
        while (random.remaining() > 0)
            random.nextUnit();
        for (double unit : {kindDraw, holdDraw, 0.0, 0.0, 0.0})
            random.push(unit);
        return beats().nextNotchAmbientBeat();
    }

    ScriptedRandomSource random;
    FakeNotchPresence presence;
    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
    TalkativenessModel talkativeness{{stage, scene, chat, responses, status, *defaults, fakes.speech,
                                      fakes.registrationGate, fakes.wordOfDayLanguage}};
    PlacementTestParts placementParts{*this};
    PlacementModel placement{
        placementParts.parts({.random = &random, .responses = &responses, .talkativeness = &talkativeness})};
    const NotchPresenceControlRelay::Joined presenceJoined{placementParts.notchPresence, presence};
};

struct BeatCase
{
    const char* name;
    bool voice;
    bool greetingPending;
    double kindDraw;
    NotchCommentaryKind kind;
    NotchPresenceState presence;
    double shortestHold;
};

class NotchAmbientBeatChoice : public NotchAmbient, public ::testing::WithParamInterface<BeatCase>
{
};

TEST_P(NotchAmbientBeatChoice, PicksTheBeatAndConsumesThePendingGreeting)
{
    const auto& c = GetParam();
    settings.setVoiceResponsesEnabled(c.voice);
    beats().setNotchGreetingPending(c.greetingPending);
    const NotchAmbientBeat beat = beatFor(c.kindDraw, 0);
    ASSERT_EQ(presence.askedKinds.size(), 1u);
    EXPECT_EQ(presence.askedKinds.front(), c.kind);
    EXPECT_EQ(beat.presenceState, c.presence);
    EXPECT_EQ(beat.shouldSpeakAloud, c.presence == NotchPresenceState::speaking);
    EXPECT_DOUBLE_EQ(beat.holdDuration, c.shortestHold);
    EXPECT_FALSE(beats().notchGreetingPending());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotchAmbientBeatChoice,
    ::testing::Values(BeatCase{"voiceGreetsWhenOwed", true, true, 0.0, NotchCommentaryKind::notchGreeting,
                               NotchPresenceState::speaking, 9.8},
                      BeatCase{"voiceSpeaksAWatchLineAboveSixTenths", true, false, 0.61,
                               NotchCommentaryKind::notchWatch, NotchPresenceState::speaking, 8.8},
                      BeatCase{"exactlySixTenthsIsASilentWatch", true, false, 0.6,
                               NotchCommentaryKind::notchWatch, NotchPresenceState::peek, 8.0},
                      BeatCase{"exactlyThirtyFourHundredthsIsAGlance", true, false, 0.34,
                               NotchCommentaryKind::notchGlance, NotchPresenceState::peek, 5.8},
                      BeatCase{"silentCompanionDropsTheGreeting", false, true, 0.9,
                               NotchCommentaryKind::notchWatch, NotchPresenceState::peek, 8.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotchAmbient, ALineTheGatesWillNotVoiceIsOnlyShown)
{
    presence.speechMayStart = false;
    beats().setNotchGreetingPending(true);
    const NotchAmbientBeat beat = beatFor(0, 0);
    EXPECT_EQ(beat.presenceState, NotchPresenceState::peek);
    EXPECT_FALSE(beat.shouldSpeakAloud);
    ASSERT_TRUE(beat.message);
    EXPECT_TRUE(
        NotchCommentaryLibrary::genericGreetingCandidates().contains(*beat.message) ||
        NotchCommentaryLibrary::authoredGreetingCandidates(CompanionContextCategory::coding, std::nullopt)
            .contains(*beat.message));
}

TEST_F(NotchAmbient, AClosedCommentaryGateLeavesABeatWithoutALine)
{
    presence.gateOpen = false;
    const NotchAmbientBeat beat = beatFor(0.5, 0);
    EXPECT_FALSE(beat.message);
    EXPECT_EQ(beat.presenceState, NotchPresenceState::peek);
    EXPECT_GT(beat.holdDuration, 0);
}

TEST_F(NotchAmbient, QuieterCompanionsHoldLonger)
{
    talkativeness.setCompanionTalkativeness(0);
    EXPECT_NEAR(beatFor(0.1, 0).holdDuration, 6.496, 1e-9);
    EXPECT_NEAR(beatFor(0.1, 1).holdDuration, 8.288, 1e-9);
    talkativeness.setCompanionTalkativeness(1);
    beats().setNotchGreetingPending(true);
    EXPECT_NEAR(beatFor(0, 0).holdDuration, 8.624, 1e-9);
}

TEST_F(NotchAmbient, TheQuietGapIsDrawnFromAutonomysRange)
{
    random.push(0.5);
    EXPECT_DOUBLE_EQ(beats().nextNotchQuietGapDuration(), 15);
    EXPECT_EQ(presence.askedLevel, CompanionTalkativenessLevel::balanced);
}

TEST_F(NotchAmbient, PackGreetingsJoinThePool)
{
    selectPack(desktopTestPack("mossy", "Mossy",
                               {{"personality",
                                 {{"tone", "cheerful"},
                                  {"greetings", Json::array({"  Mossy says hi  "})},
                                  {"jokes", Json::array()}}}}));
    const QStringList authored =
        NotchCommentaryLibrary::authoredGreetingCandidates(CompanionContextCategory::coding, std::nullopt);
    random.push(0);
    EXPECT_EQ(beats().randomNotchGreeting(), QStringLiteral("Mossy says hi"));
    random.push(0.999999);
    EXPECT_EQ(beats().randomNotchGreeting(), NotchCommentaryLibrary::genericGreetingCandidates().back());
    EXPECT_FALSE(authored.isEmpty());
}

using NotchAmbientRetreat = NotchAmbient;

TEST_F(NotchAmbientRetreat, CountsTheRevealDownAndEndsOnTime)
{
    const QDateTime start = clock.now();
    beats().beginNotchAmbientRetreat(NotchPresenceState::speaking, false);
    const double end = 1.92; // the built-in speaking reveal
    const auto early = beats().activeNotchAmbientRetreat(start.addMSecs(100));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->presenceState, NotchPresenceState::speaking);
    EXPECT_EQ(early->shoulder, NotchShoulder::right);
    EXPECT_NEAR(early->remainingSeconds, end - 0.1, 1e-9);
    EXPECT_NEAR(beats().activeNotchAmbientRetreat(start.addMSecs(-500))->remainingSeconds, end, 1e-9);
    EXPECT_FALSE(beats().activeNotchAmbientRetreat(start.addMSecs(1920)));

    advanceSeconds(1.9);
    EXPECT_TRUE(beats().notchAmbientRetreatStartedAt());
    advanceSeconds(0.1);
    EXPECT_FALSE(beats().notchAmbientRetreatStartedAt());
}

TEST_F(NotchAmbientRetreat, OnlyTheNewestRetreatsCompletionClearsIt)
{
    beats().beginNotchAmbientRetreat(NotchPresenceState::peek, true);
    advanceSeconds(0.1);
    beats().beginNotchAmbientRetreat(NotchPresenceState::peek, true);
    const QDateTime second = clock.now();
    advanceSeconds(2.1);
    EXPECT_EQ(beats().notchAmbientRetreatStartedAt(), second);
    advanceSeconds(0.1);
    EXPECT_FALSE(beats().notchAmbientRetreatStartedAt());
}

TEST_F(NotchAmbientRetreat, FromTheCrownOrDuringAMoveThereIsNone)
{
    beats().beginNotchAmbientRetreat(NotchPresenceState::peek, false);
    presence.state = NotchPresenceState::peek;
    EXPECT_FALSE(beats().activeNotchAmbientRetreat(clock.now()));
    presence.state = NotchPresenceState::crown;
    placement.beginPlacementTransition(CompanionPlacementTransitionDirection::fromNotch, 0.86, clock.now());
    EXPECT_FALSE(beats().activeNotchAmbientRetreat(clock.now()));
    placement.clearPlacementTransition(std::nullopt);
    beats().beginNotchAmbientRetreat(NotchPresenceState::crown, false);
    EXPECT_FALSE(beats().notchAmbientRetreatPresenceState());
}

TEST_F(NotchAmbientRetreat, ThePortalSnapshotContinuesFromTheRetreatingPose)
{
    beats().beginNotchAmbientRetreat(NotchPresenceState::peek, false);
    advanceSeconds(0.1);
    placement.captureNotchPortalSnapshot(clock.now());
    ASSERT_TRUE(placement.notchPortalSnapshot());
    EXPECT_EQ(placement.notchPortalSnapshot()->presenceState, NotchPresenceState::peek);
    EXPECT_EQ(placement.notchPortalSnapshot()->shoulder, NotchShoulder::right);
    // The peek's reveal ends at 2.18 s; 0.1 s into the retreat 2.08 s of it are left.
    EXPECT_EQ(placement.notchPortalSnapshot()->transitionStartedAt, clock.now().addMSecs(-2080));
}

} // namespace
} // namespace plumora::testing
