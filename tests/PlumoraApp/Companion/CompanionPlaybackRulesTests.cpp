#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

NativeSpineTrackPlayback overlayTrack(int index, std::optional<QString> name, bool loops)
{
    return NativeSpineTrackPlayback{index, std::move(name), loops, 1.0f, {}};
}

struct OneShotCase
{
    const char* name;
    CompanionAnimationPlayback playback;
    double holdSeconds;
    std::optional<double> oneShot;
    std::optional<double> landingHold;
};

class PlaybackDurationsWithoutScene : public ::testing::TestWithParam<OneShotCase>
{
};

// Without a loaded scene a one-shot base counts 1.2 s and a one-shot overlay nothing.
TEST_P(PlaybackDurationsWithoutScene, MeasureOnlyTheOneShotParts)
{
    const OneShotCase& row = GetParam();
    EXPECT_EQ(CompanionPlaybackRules::oneShotPlaybackDuration(row.playback, nullptr), row.oneShot);
    const auto hold = CompanionPlaybackRules::pickupLandingReactionExpirationDuration(
        row.playback, row.holdSeconds, nullptr);
    ASSERT_EQ(hold.has_value(), row.landingHold.has_value());
    if (hold) {
        EXPECT_DOUBLE_EQ(*hold, *row.landingHold);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackDurationsWithoutScene,
    ::testing::Values(
        OneShotCase{"loopingBaseHasNoOneShot",
                    {QStringLiteral("idle"), true, {}, {}, {}},
                    1.5,
                    std::nullopt,
                    std::nullopt},
        OneShotCase{"oneShotBaseHoldsItsDurationAndTail",
                    {QStringLiteral("react"), false, {}, {}, {}},
                    0.5,
                    1.2,
                    2.3},
        OneShotCase{"longHoldWins", {QStringLiteral("react"), false, {}, {}, {}}, 4, 1.2, 4},
        OneShotCase{"queuedAnimationsDoNotCount",
                    {QStringLiteral("idle"),
                     true,
                     {NativeSpineQueuedAnimation{QStringLiteral("react"), false, 0}},
                     {},
                     {}},
                    1,
                    std::nullopt,
                    std::nullopt},
        OneShotCase{"oneShotOverlayWithoutSceneCountsZero",
                    {QStringLiteral("idle"), true, {}, {overlayTrack(1, QStringLiteral("wave"), false)}, {}},
                    0.2,
                    0,
                    1.1},
        OneShotCase{"loopingOverlaysClampTheHold",
                    {QStringLiteral("idle"), true, {}, {overlayTrack(1, QStringLiteral("sway"), true)}, {}},
                    5,
                    std::nullopt,
                    2.4},
        OneShotCase{"shortHoldIsRaisedForOverlays",
                    {std::nullopt, true, {}, {overlayTrack(1, std::nullopt, false)}, {}},
                    0.2,
                    std::nullopt,
                    1.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct EmoteCase
{
    const char* name;
    QString emote;
    CompanionEmotionMood mood;
};

class EmotionFromEmote : public VirtualClockTest, public ::testing::WithParamInterface<EmoteCase>
{
};

TEST_P(EmotionFromEmote, MatchesTheWordExactly)
{
    const CompanionEmotionState emotion = CompanionPlaybackRules::emotionFromEmote(GetParam().emote, clock);
    EXPECT_EQ(emotion.mood, GetParam().mood);
    if (GetParam().mood == CompanionEmotionMood::neutral) {
        EXPECT_EQ(emotion.intensity, CompanionEmotionState::neutral(clock).intensity);
    } else {
        EXPECT_EQ(emotion.intensity, 1.0);
        EXPECT_EQ(emotion.setAt, clock.now());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmotionFromEmote,
    ::testing::Values(EmoteCase{"comfortIsSad", "comfort", CompanionEmotionMood::sad},
                      EmoteCase{"comfortingIsEmpathetic", "comforting", CompanionEmotionMood::empathetic},
                      EmoteCase{"affection", "affection", CompanionEmotionMood::affectionate},
                      EmoteCase{"groovyIsPlayful", "groovy", CompanionEmotionMood::playful},
                      EmoteCase{"disgustedIsAngry", "disgusted", CompanionEmotionMood::angry},
                      EmoteCase{"satedIsHappy", "sated", CompanionEmotionMood::happy},
                      EmoteCase{"capitalisedWordIsNeutral", "Happy", CompanionEmotionMood::neutral},
                      EmoteCase{"paddedWordIsNeutral", " shy", CompanionEmotionMood::neutral},
                      EmoteCase{"unknownWordIsNeutral", "idle", CompanionEmotionMood::neutral}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
