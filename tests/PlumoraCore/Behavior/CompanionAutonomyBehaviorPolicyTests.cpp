#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace plumora {
namespace {

using namespace CompanionAutonomyBehaviorPolicy;
using CommentaryKind = CompanionAmbientCommentaryKind;
using Level = CompanionTalkativenessLevel;
using Voice = CompanionVoiceFrequencyLevel;
using Category = CompanionContextCategory;

TEST(VoiceFrequencyLevels, UseTheTalkativenessThresholds)
{
    using CompanionVoiceFrequencyLevels::resolve;
    EXPECT_EQ(resolve(-1), Voice::silent);
    EXPECT_EQ(resolve(std::nan("")), Voice::silent);
    EXPECT_EQ(resolve(0.1199), Voice::silent);
    EXPECT_EQ(resolve(0.12), Voice::sparse);
    EXPECT_EQ(resolve(0.37), Voice::moderate);
    EXPECT_EQ(resolve(0.62), Voice::vocal);
    EXPECT_EQ(resolve(0.86), Voice::frequent);
    EXPECT_EQ(resolve(1.5), Voice::frequent);
}

TEST(CommentaryChances, LevelTimesKindWithSilenceAtLevelZero)
{
    EXPECT_NEAR(commentaryChance(CommentaryKind::hop, Level::balanced), 0.588, 1e-9);
    EXPECT_NEAR(ambientSpeechChance(CommentaryKind::notchGlance, Voice::frequent), 0.1476, 1e-9);
    EXPECT_NEAR(ambientSpeechChance(CommentaryKind::contextExcursion, Voice::vocal), 0.612, 1e-9);
    EXPECT_EQ(commentaryChance(CommentaryKind::notchGreeting, Level::slow), 1);
    EXPECT_EQ(ambientSpeechChance(CommentaryKind::notchGreeting, Voice::sparse), 1);
    for (const CommentaryKind kind : allCases<CommentaryKind>) {
        EXPECT_EQ(commentaryChance(kind, Level::none), 0) << rawValue(kind).toStdString();
        EXPECT_EQ(ambientSpeechChance(kind, Voice::silent), 0) << rawValue(kind).toStdString();
    }
}

TEST(AmbientCommentaryGate, AtTheQuietestLevelNoDrawPasses)
{
    // The lowest possible draw still holds the line back when the chance is 0.
    ScriptedRandomSource random{0.0};
    EXPECT_FALSE(resolvedAmbientCommentary(QStringLiteral("Hi"), CommentaryKind::notchGreeting, Level::none,
                                           false, random));
}

TEST(AmbientCommentaryGate, PassesOnlyBelowTheChanceAndTrims)
{
    const double chance = commentaryChance(CommentaryKind::sit, Level::chatty);
    ScriptedRandomSource below{chance - 1e-9};
    EXPECT_EQ(resolvedAmbientCommentary(QStringLiteral("  cozy spot\n"), CommentaryKind::sit, Level::chatty,
                                        false, below),
              QStringLiteral("cozy spot"));
    ScriptedRandomSource at{chance};
    EXPECT_FALSE(resolvedAmbientCommentary(QStringLiteral("cozy spot"), CommentaryKind::sit, Level::chatty,
                                           false, at));
}

TEST(AmbientCommentaryGate, BlankOrMissingLinesNeverShowAndDrawNothing)
{
    ScriptedRandomSource random; // any draw would throw
    EXPECT_FALSE(resolvedAmbientCommentary(QStringLiteral(" \n\t "), CommentaryKind::sit, Level::chatty,
                                           false, random));
    EXPECT_FALSE(resolvedAmbientCommentary(std::nullopt, CommentaryKind::sit, Level::chatty, false, random));
    EXPECT_FALSE(shouldSpeakAmbientCommentary(QStringLiteral("\n"), CommentaryKind::sit, Voice::frequent, 1e9,
                                              random));
}

TEST(AmbientCommentaryGate, ProactiveCheckinsSilenceTheRoutinesButNotTheNotch)
{
    ScriptedRandomSource random{0.0, 0.0};
    EXPECT_FALSE(
        resolvedAmbientCommentary(QStringLiteral("boing"), CommentaryKind::hop, Level::chatty, true, random));
    EXPECT_EQ(resolvedAmbientCommentary(QStringLiteral("hello"), CommentaryKind::notchGreeting, Level::chatty,
                                        true, random),
              QStringLiteral("hello"));
    EXPECT_EQ(resolvedAmbientCommentary(QStringLiteral("oof"), CommentaryKind::landing, Level::chatty, true,
                                        random),
              QStringLiteral("oof"));
}

TEST(AmbientSpeechGate, SpacingComesBeforeTheRoll)
{
    ScriptedRandomSource random{0.0};
    EXPECT_FALSE(shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::notchGreeting,
                                              Voice::silent, 1e9, random));
    EXPECT_FALSE(shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::notchGreeting,
                                              Voice::moderate, 23.9, random));
    EXPECT_EQ(random.remaining(), 1u) << "held back before any draw";
    EXPECT_TRUE(shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::notchGreeting,
                                             Voice::moderate, 24, random));
    ScriptedRandomSource high{0.99};
    EXPECT_FALSE(
        shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::sit, Voice::frequent, 5, high));
}

AmbientSpeechFacts speakingFacts(CompanionPlacement placement)
{
    return {.hostedVoiceProfile = true,
            .voiceOutputVolume = 0.8,
            .voiceResponsesEnabled = true,
            .activePlacement = placement,
            .playbackAllowsDesktopThoughtSpeech = true};
}

struct GateCase
{
    const char* name;
    std::function<void(AmbientSpeechFacts&)> change;
};

class DesktopThoughtSpeechGate : public ::testing::TestWithParam<GateCase>
{
};

TEST_P(DesktopThoughtSpeechGate, RefusedWhenAnyConditionFails)
{
    const QString line = QStringLiteral("Nice tab.");
    AmbientSpeechFacts facts = speakingFacts(CompanionPlacement::desktop);
    ASSERT_TRUE(canStartAmbientDesktopThoughtSpeech(line, facts));
    GetParam().change(facts);
    EXPECT_FALSE(canStartAmbientDesktopThoughtSpeech(line, facts));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopThoughtSpeechGate,
    ::testing::Values(
        GateCase{"noHostedVoice", [](auto& f) { f.hostedVoiceProfile = false; }},
        GateCase{"mutedVolume", [](auto& f) { f.voiceOutputVolume = mutedVoiceVolume; }},
        GateCase{"playbackForbids", [](auto& f) { f.playbackAllowsDesktopThoughtSpeech = false; }},
        GateCase{"voiceRepliesOff", [](auto& f) { f.voiceResponsesEnabled = false; }},
        GateCase{"inTheNotch", [](auto& f) { f.activePlacement = CompanionPlacement::notch; }},
        GateCase{"reminderQueued", [](auto& f) { f.reminderQueued = true; }},
        GateCase{"replyAwaited", [](auto& f) { f.conversationPending = true; }},
        GateCase{"listening", [](auto& f) { f.speechInputListening = true; }},
        GateCase{"speaking", [](auto& f) { f.speechSurfaceActive = true; }},
        GateCase{"audioPlaying", [](auto& f) { f.speechAudioPlaying = true; }},
        GateCase{"quotesATabTitle", [](auto& f) { f.contextTitles = {QStringLiteral("  nice TAB.  ")}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchSpeechGate, NeedsTheNotchAVoiceAndNoMove)
{
    const QString line = QStringLiteral("Peek!");
    AmbientSpeechFacts facts = speakingFacts(CompanionPlacement::notch);
    // Desktop-only conditions do not hold notch speech back.
    facts.playbackAllowsDesktopThoughtSpeech = false;
    facts.conversationPending = true;
    EXPECT_TRUE(canStartAmbientNotchSpeech(line, facts));
    EXPECT_FALSE(canStartAmbientNotchSpeech(QStringLiteral("  "), facts));
    facts.placementTransitionRunning = true;
    EXPECT_FALSE(canStartAmbientNotchSpeech(line, facts));
    facts = speakingFacts(CompanionPlacement::notch);
    facts.voiceOutputVolume = 0.005;
    EXPECT_FALSE(canStartAmbientNotchSpeech(line, facts));
    EXPECT_FALSE(canStartAmbientNotchSpeech(line, speakingFacts(CompanionPlacement::desktop)));
}

// A line built around a window's title shows it, but speech would send the title to the voice.
TEST(NotchSpeechGate, NeverSpeaksALineQuotingATitle)
{
    AmbientSpeechFacts facts = speakingFacts(CompanionPlacement::notch);
    facts.contextTitles = {QStringLiteral("Quarterly budget review - Sheets"), QString()};
    const QString cueLine = QStringLiteral("Still on Quarterly budget rev…?");
    EXPECT_FALSE(canStartAmbientNotchSpeech(cueLine, facts));
    EXPECT_TRUE(canStartAmbientNotchSpeech(QStringLiteral("Peek!"), facts))
        << "an empty title quotes nothing";
    facts.contextTitles.clear();
    EXPECT_TRUE(canStartAmbientNotchSpeech(cueLine, facts));
}

struct RangeCase
{
    const char* name;
    std::function<BehaviorSecondsRange()> range;
    BehaviorSecondsRange expected;
};

class HoldAndGapRanges : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(HoldAndGapRanges, ScaleByLevelAndCategoryWithFloors)
{
    const auto range = GetParam().range();
    EXPECT_NEAR(range.lower, GetParam().expected.lower, 1e-9);
    EXPECT_NEAR(range.upper, GetParam().expected.upper, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoldAndGapRanges,
    ::testing::Values(RangeCase{"extendedSitChattyCoding",
                                [] { return sitHoldRange(Level::chatty, Category::coding, true); },
                                {26.4, 36.96}},
                      RangeCase{"sitQuietMeeting",
                                [] { return sitHoldRange(Level::none, Category::meeting, false); },
                                {24.64, 33.6}},
                      RangeCase{"expressiveChattyInteractive",
                                [] { return expressiveHoldRange(Level::chatty, Category::interactive); },
                                {7.04, 10.56}},
                      RangeCase{"napQuietDocument",
                                [] { return rechargeHoldRange(Level::none, Category::document); },
                                {33.6, 49.28}},
                      RangeCase{"excursionBalancedUnknown",
                                [] { return contextExcursionHoldRange(Level::balanced, Category::unknown); },
                                {10, 16}},
                      RangeCase{"notchGapChattyMusicIsFloored",
                                [] { return notchQuietGapRange(Level::chatty, Category::music); },
                                {5, 8.1}},
                      RangeCase{"notchGapQuietMusicIsNeverShortened",
                                [] { return notchQuietGapRange(Level::none, Category::music); },
                                {68, 92}},
                      RangeCase{"notchGapQuietMeetingIsLengthened",
                                [] { return notchQuietGapRange(Level::none, Category::meeting); },
                                {81.6, 110.4}},
                      RangeCase{"notchGapBalancedCoding",
                                [] { return notchQuietGapRange(Level::balanced, Category::coding); },
                                {23.76, 36.72}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActiveRoamingSteps, CountByLevelWithMoreSpreadForMusicAndGames)
{
    ScriptedRandomSource random{0.0, 0.99, 0.99};
    EXPECT_EQ(activeRoamingStepCount(Level::social, Category::video, random), 3);
    EXPECT_EQ(activeRoamingStepCount(Level::balanced, Category::music, random), 2);
    EXPECT_EQ(activeRoamingStepCount(Level::balanced, Category::music, random), 4);
    EXPECT_EQ(activeRoamingStepCount(Level::chatty, Category::interactive, random), 4);
    EXPECT_EQ(activeRoamingStepCount(Level::none, Category::music, random), 2);
    EXPECT_EQ(random.remaining(), 0u);
}

} // namespace
} // namespace plumora
