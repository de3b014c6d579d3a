#include "PlumoraCore/Stage/BrowserAwarenessSuppressionTrack.h"
#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/NotchShoulderMotionPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

const QDateTime kNotchMotionEpoch = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

QDateTime notchMotionAt(double seconds)
{
    return kNotchMotionEpoch.addMSecs(static_cast<qint64>(seconds * 1000));
}

TEST(NotchCompanionFraming, UnknownOrMissingIdsGetTheDefaultAndIdsMatchExactly)
{
    const NotchCompanionFraming fallback = NotchCompanionFramingPolicy::framing(std::nullopt);
    EXPECT_EQ(fallback.figureSize, QSizeF(168, 188));
    EXPECT_EQ(fallback.verticalOffset, 0);
    EXPECT_EQ(fallback.notchAnimationTimeScale, 0.55);
    EXPECT_EQ(NotchCompanionFramingPolicy::framing(QStringLiteral("SHIBA")), fallback);
    const NotchCompanionFraming shiba = NotchCompanionFramingPolicy::framing(QStringLiteral("shiba"));
    EXPECT_EQ(shiba.figureSize, QSizeF(170, 190));
    EXPECT_EQ(shiba.verticalOffset, -6);
    EXPECT_EQ(shiba.peekRevealHeightScale, 1.04);
    EXPECT_EQ(shiba.motionProfile, NotchCompanionMotionProfile::builtIn());
    EXPECT_EQ(NotchCompanionFramingPolicy::framing(QStringLiteral("waddlo_zubbo")),
              NotchCompanionFramingPolicy::framing(QStringLiteral("waddlo_penguin")));
}

TEST(NotchCompanionFraming, ADifferentWindowBoundMakesFramingsUnequal)
{
    NotchCompanionFraming changed;
    changed.motionProfile.speaking.riseRevealUpper = 1.93;
    EXPECT_NE(changed, NotchCompanionFraming());
}

struct RevealCase
{
    const char* name;
    NotchPresenceState state;
    double seconds;
    double horizontal;
    double rise;
};

class NotchShoulderReveal : public ::testing::TestWithParam<RevealCase>
{
};

TEST_P(NotchShoulderReveal, FollowsThePathOfThePresenceState)
{
    const RevealCase& c = GetParam();
    const NotchShoulderMotion motion =
        NotchShoulderMotionPolicy::motion(c.state, NotchShoulder::right, NotchCompanionFraming(), c.seconds);
    EXPECT_NEAR(motion.horizontalProgress, c.horizontal, 1e-4);
    EXPECT_NEAR(motion.riseProgress, c.rise, 1e-4);
    EXPECT_EQ(motion.shoulder, NotchShoulder::right);
    EXPECT_EQ(motion.outsideTravelScale, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotchShoulderReveal,
    // With no notch to hide behind the crown figure rests in its lane, its head showing, and a
    // lean-out rises from there.
    ::testing::Values(
        RevealCase{"crownRestsInItsLane", NotchPresenceState::crown, 5, 0.9, 0.7},
        RevealCase{"peekRisesFromTheCrownRest", NotchPresenceState::peek, 0.95, 0.9, 0.7 + 0.3 * 0.1357},
        RevealCase{"peekFullyOutStopsShortOfTheCentre", NotchPresenceState::peek, 3, 0.9, 1},
        RevealCase{"speakingReachesTheCentre", NotchPresenceState::speaking, 2, 1, 1},
        RevealCase{"speakingStartsWhereTheCrownRests", NotchPresenceState::speaking, 0, 0.9, 0.7},
        RevealCase{"aFutureStartCountsAsZero", NotchPresenceState::peek, -4, 0.9, 0.7},
        RevealCase{"notANumberCountsAsZero", NotchPresenceState::peek, std::nan(""), 0.9, 0.7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchShoulderReveal, AWindowWithEqualEndsIsAStep)
{
    const NotchCompanionShoulderPathProfile step{0.8, 1.0, 1.0, 1.0, 1.0, 1.0};
    EXPECT_EQ(NotchShoulderMotionPolicy::reveal(NotchShoulder::left, step, 0.999).horizontalProgress, 0);
    EXPECT_EQ(NotchShoulderMotionPolicy::reveal(NotchShoulder::left, step, 1.0).horizontalProgress, 0.8);
    EXPECT_EQ(NotchShoulderMotionPolicy::reveal(NotchShoulder::left, step, 1.0).riseProgress, 1);
}

TEST(NotchShoulderMotionPolicy, CaptionWidthKeepsInsideTheOverlay)
{
    EXPECT_EQ(NotchShoulderMotionPolicy::maximumCaptionWidth(284, 300), 268);
    EXPECT_EQ(NotchShoulderMotionPolicy::maximumCaptionWidth(424, 1512), 408);
    EXPECT_EQ(NotchShoulderMotionPolicy::maximumCaptionWidth(100, 1512), 188);
}

struct PortalStyleCase
{
    const char* name;
    CompanionPlacementTransitionDirection direction;
    double duration;
    double at;
    NotchPortalTransitionStyle expected;
};

class NotchPortalStyle : public ::testing::TestWithParam<PortalStyleCase>
{
};

TEST_P(NotchPortalStyle, GrowsInArrivingAndPlaysBackwardsLeaving)
{
    const PortalStyleCase& c = GetParam();
    const NotchPortalTransitionStyle style = NotchPortalTransitionStyle::resolve(
        CompanionPlacementTransition{c.direction, kNotchMotionEpoch, c.duration}, notchMotionAt(c.at));
    EXPECT_NEAR(style.scale, c.expected.scale, 1e-9);
    EXPECT_NEAR(style.opacity, c.expected.opacity, 1e-9);
    EXPECT_NEAR(style.yOffset, c.expected.yOffset, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotchPortalStyle,
    ::testing::Values(
        PortalStyleCase{
            "halfwayIn", CompanionPlacementTransitionDirection::toNotch, 1, 0.5, {0.92, 0.51, -3}},
        PortalStyleCase{
            "noDurationArrivedInFull", CompanionPlacementTransitionDirection::toNotch, 0, 0, {1, 1, 0}},
        PortalStyleCase{"noDurationLeftCompletely",
                        CompanionPlacementTransitionDirection::fromNotch,
                        0,
                        0,
                        {0.84, 0.02, -6}},
        PortalStyleCase{"beforeTheStartArrivingIsHidden",
                        CompanionPlacementTransitionDirection::toNotch,
                        1,
                        -1,
                        {0.84, 0.02, -6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchPortalStyle, WithoutATransitionTheChromeIsUntouched)
{
    EXPECT_EQ(NotchPortalTransitionStyle::resolve(std::nullopt, kNotchMotionEpoch),
              NotchPortalTransitionStyle());
}

TEST(DesktopPortalAvatarStyle, FadesIntoTheNotchOnlyInTheLastStretch)
{
    const CompanionPlacementTransition toNotch{CompanionPlacementTransitionDirection::toNotch,
                                               kNotchMotionEpoch, 1};
    EXPECT_EQ(DesktopPortalAvatarStyle::resolve(toNotch, notchMotionAt(0.5)), DesktopPortalAvatarStyle());
    const DesktopPortalAvatarStyle gone = DesktopPortalAvatarStyle::resolve(toNotch, notchMotionAt(1));
    EXPECT_NEAR(gone.scale, 0.92, 1e-9);
    EXPECT_NEAR(gone.blur, 3.6, 1e-9);
    EXPECT_NEAR(gone.opacity, 0.02, 1e-9);
    EXPECT_NEAR(gone.shadowOpacity, 0.06, 1e-9);
    EXPECT_NEAR(gone.shadowBlur, 1.4, 1e-9);
}

TEST(DesktopPortalAvatarStyle, ArrivesBrieflyEnlargedAndBlurred)
{
    const CompanionPlacementTransition fromNotch{CompanionPlacementTransitionDirection::fromNotch,
                                                 kNotchMotionEpoch, 1};
    const DesktopPortalAvatarStyle arriving = DesktopPortalAvatarStyle::resolve(fromNotch, kNotchMotionEpoch);
    EXPECT_NEAR(arriving.scale, 1.035, 1e-9);
    EXPECT_NEAR(arriving.blur, 1.2, 1e-9);
    EXPECT_EQ(DesktopPortalAvatarStyle::resolve(fromNotch, notchMotionAt(0.28)), DesktopPortalAvatarStyle());
}

struct SuppressionSample
{
    double seconds;
    double horizontal;
    double rise;
};

TEST(BrowserAwarenessSuppressionTrack, RevealsAlongThePeekPathWhileShowing)
{
    const BrowserAwarenessSuppressionTrackState track{kNotchMotionEpoch, std::nullopt, NotchShoulder::left};
    for (const SuppressionSample& s :
         {SuppressionSample{-1, 0, 0}, SuppressionSample{0, 0, 0}, SuppressionSample{0.5, 0.1004, 0},
          SuppressionSample{1.0, 0.4938, 0.1705}, SuppressionSample{1.38, 0.7878, 0.5},
          SuppressionSample{1.72, 0.9, 0.7996}, SuppressionSample{2.0, 0.9, 0.9649},
          SuppressionSample{60, 0.9, 1}}) {
        const std::optional<NotchShoulderMotion> motion = track.motion(notchMotionAt(s.seconds));
        ASSERT_TRUE(motion) << s.seconds;
        EXPECT_NEAR(motion->horizontalProgress, s.horizontal, 1e-4) << s.seconds;
        EXPECT_NEAR(motion->riseProgress, s.rise, 1e-4) << s.seconds;
        EXPECT_EQ(motion->shoulder, NotchShoulder::left);
    }
}

TEST(BrowserAwarenessSuppressionTrack, RetreatsFromTheFullPoseAndEndsAfterTheRevealLength)
{
    const BrowserAwarenessSuppressionTrackState track{kNotchMotionEpoch, notchMotionAt(0.5),
                                                      NotchShoulder::right};
    for (const SuppressionSample& s :
         {SuppressionSample{0.5, 0.9, 1}, SuppressionSample{1.0, 0.8982, 0.7681},
          SuppressionSample{1.5, 0.6456, 0.3164}, SuppressionSample{2.0, 0.223, 0.0112},
          SuppressionSample{2.5, 0, 0}, SuppressionSample{0.2, 0.9, 1}}) {
        const std::optional<NotchShoulderMotion> motion = track.motion(notchMotionAt(s.seconds));
        ASSERT_TRUE(motion) << s.seconds;
        EXPECT_NEAR(motion->horizontalProgress, s.horizontal, 1e-4) << s.seconds;
        EXPECT_NEAR(motion->riseProgress, s.rise, 1e-4) << s.seconds;
    }
    EXPECT_FALSE(track.motion(notchMotionAt(0.5 + 2.18)));
    EXPECT_EQ(BrowserAwarenessSuppressionTrackState::retreatSeconds(), 2.18);
}

TEST(BrowserAwarenessSuppressionTrack, StylesTheChromeTowardAndAwayFromTheNotch)
{
    BrowserAwarenessSuppressionTrackState track{kNotchMotionEpoch, std::nullopt, NotchShoulder::right};
    EXPECT_EQ(track.placementTransition(),
              (CompanionPlacementTransition{CompanionPlacementTransitionDirection::toNotch, kNotchMotionEpoch,
                                            0.86}));
    track.retreatStartedAt = notchMotionAt(3);
    EXPECT_EQ(track.placementTransition(),
              (CompanionPlacementTransition{CompanionPlacementTransitionDirection::fromNotch,
                                            notchMotionAt(3), 2.18}));
}

TEST(BrowserAwarenessSuppressionTrack, TheMonkeySitsTwentyFourPointsLowerThanTheBorrowedFraming)
{
    NotchCompanionFraming borrowed = NotchCompanionFramingPolicy::framing(QStringLiteral("fennick"));
    EXPECT_EQ(browserAwarenessMonkeyFraming().verticalOffset, borrowed.verticalOffset + 24);
    borrowed.verticalOffset += 24;
    EXPECT_EQ(browserAwarenessMonkeyFraming(), borrowed);
}

} // namespace
} // namespace plumora
