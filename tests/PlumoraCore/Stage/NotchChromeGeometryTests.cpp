#include "PlumoraCore/Stage/NotchPeekGeometry.h"
#include "PlumoraCore/Stage/PlumoraNotchLayoutMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

const QDateTime kNotchChromeEpoch = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

struct MetricsCase
{
    const char* name;
    double overlayWidth;
    QSizeF notch;
    PlumoraNotchLayoutMetrics expected;
};

class NotchLayoutMetrics : public ::testing::TestWithParam<MetricsCase>
{
};

TEST_P(NotchLayoutMetrics, SizeTheBandFromTheNotchAndTheOverlay)
{
    const MetricsCase& c = GetParam();
    const auto m = PlumoraNotchLayoutMetrics::resolve(c.overlayWidth, c.notch, false, c.notch);
    EXPECT_EQ(m.hiddenZoneWidth, c.expected.hiddenZoneWidth);
    EXPECT_EQ(m.chromeWidth, c.expected.chromeWidth);
    EXPECT_EQ(m.chromeHeight, c.expected.chromeHeight);
    EXPECT_EQ(m.hiddenZoneHeight, c.expected.chromeHeight);
    EXPECT_EQ(m.sideLaneWidth, c.expected.sideLaneWidth);
    EXPECT_EQ(m.mascotLaneWidth, c.expected.mascotLaneWidth);
}

PlumoraNotchLayoutMetrics expectedMetrics(double hidden, double chrome, double height, double lane,
                                          double mascot)
{
    PlumoraNotchLayoutMetrics m;
    m.hiddenZoneWidth = hidden;
    m.chromeWidth = chrome;
    m.chromeHeight = height;
    m.sideLaneWidth = lane;
    m.mascotLaneWidth = mascot;
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotchLayoutMetrics,
    ::testing::Values(
        MetricsCase{"wideScreen", 1512, {220, 38}, expectedMetrics(224, 424, 38, 100, 92)},
        MetricsCase{"narrowOverlay", 300, {224, 30}, expectedMetrics(208, 284, 30, 58, 74)},
        MetricsCase{"shortPanelRaisedToTheFloor", 1512, {224, 22}, expectedMetrics(224, 424, 24, 100, 92)},
        MetricsCase{"tallPanelCappedAtTheCeiling", 1512, {224, 48}, expectedMetrics(224, 424, 40, 100, 92)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchMascotCentre, StandsOutsideTheBandWhenHiddenAndAtTheLaneWhenOut)
{
    PlumoraNotchLayoutMetrics m = expectedMetrics(224, 424, 38, 100, 92);
    EXPECT_NEAR(m.mascotCenterX({NotchShoulder::left, 0, 0, 1}, 0), -130.96, 1e-9);
    EXPECT_NEAR(m.mascotCenterX({NotchShoulder::left, 0.9, 0, 1}, 0), 31.904, 1e-9);
    EXPECT_NEAR(m.mascotCenterX({NotchShoulder::right, 1, 0, 1}, 1.0), 374.42, 1e-9);
    EXPECT_TRUE(m.drawsCutoutRecess());
    m.hiddenZoneWidth = 423.5;
    EXPECT_FALSE(m.drawsCutoutRecess());
}

TEST(NotchChromeShape, RadiiShrinkToFitTheRectangle)
{
    const PlumoraNotchChromeShape shape;
    EXPECT_EQ(shape.effectiveTopRadius(QSizeF(424, 38)), 7);
    EXPECT_EQ(shape.effectiveBottomRadius(QSizeF(424, 38)), 16);
    EXPECT_DOUBLE_EQ(shape.effectiveTopRadius(QSizeF(40, 10)), 4.5);
    EXPECT_DOUBLE_EQ(shape.effectiveBottomRadius(QSizeF(40, 10)), 6.8);
}

NotchPeekGeometry::Input peekInput(NotchPresenceState state, double rise)
{
    NotchPeekGeometry::Input input;
    input.peekState = state;
    input.laneWidth = 92;
    input.chromeHeight = 32;
    input.shoulderMotion = {NotchShoulder::right, 1, rise, 1};
    input.nappingRevealVisibleHeightFraction = 0.95;
    input.nappingRevealMaskWidthFraction = 0.9;
    return input;
}

TEST(NotchPeekGeometry, AsleepWinsOverThePresenceState)
{
    NotchPeekGeometry::Input input = peekInput(NotchPresenceState::speaking, 1);
    input.isSleeping = true;
    const NotchPeekGeometry asleep = NotchPeekGeometry::resolve(input);
    EXPECT_EQ(asleep.featherHeight, 7);
    EXPECT_EQ(asleep.visibleHeight, 10);
    EXPECT_EQ(asleep.verticalOffset, -114);
}

TEST(NotchPeekGeometry, PeekOpensAtLeastItsMinimumAndSinksWhenNotRisen)
{
    const NotchPeekGeometry risen = NotchPeekGeometry::resolve(peekInput(NotchPresenceState::peek, 1));
    EXPECT_EQ(risen.visibleHeight, 64);
    EXPECT_DOUBLE_EQ(risen.maskWidth, 0.92 * 92);
    EXPECT_EQ(risen.verticalOffset, -74);
    EXPECT_EQ(risen.mirrorX, 1);
    NotchPeekGeometry::Input sunk = peekInput(NotchPresenceState::peek, 0);
    sunk.shoulderMotion.shoulder = NotchShoulder::left;
    const NotchPeekGeometry hidden = NotchPeekGeometry::resolve(sunk);
    // The full drop: 1.18 × 32 is below the minimum of 48.
    EXPECT_DOUBLE_EQ(hidden.verticalOffset, -74 + 48);
    EXPECT_EQ(hidden.mirrorX, -1);
}

TEST(NotchPeekGeometry, CrownIsThePeekWindowOnTheFigureAtItsRest)
{
    EXPECT_EQ(NotchPeekGeometry::resolve(peekInput(NotchPresenceState::crown, 0.7)),
              NotchPeekGeometry::resolve(peekInput(NotchPresenceState::peek, 0.7)));
}

TEST(NotchPeekGeometry, TheSecondNappingPhaseOpensTheWindowWider)
{
    EXPECT_TRUE(NotchPeekGeometry::isNappingLoop(QStringLiteral("zuva_napping_A_phase2_loop")));
    EXPECT_FALSE(NotchPeekGeometry::isNappingLoop(QStringLiteral("zuva_napping_A_phase1")));
    EXPECT_FALSE(NotchPeekGeometry::isNappingLoop(std::nullopt));
    NotchPeekGeometry::Input input = peekInput(NotchPresenceState::crown, 1);
    input.isSleeping = true;
    input.animationName = QStringLiteral("zuva_napping_A_phase2_loop");
    const NotchPeekGeometry napping = NotchPeekGeometry::resolve(input);
    EXPECT_DOUBLE_EQ(napping.visibleHeight, 0.95 * 32);
    EXPECT_DOUBLE_EQ(napping.maskWidth, 0.9 * 92);
}

NotchConversationBubble captionBubble(const char* text, NotchShoulder shoulder,
                                      std::optional<int> visibleForSeconds)
{
    std::optional<QDateTime> until;
    if (visibleForSeconds)
        until = kNotchChromeEpoch.addSecs(*visibleForSeconds);
    return {QUuid::createUuid(), QString::fromUtf8(text), shoulder, kNotchChromeEpoch, until};
}

TEST(NotchConversationCaptions, KeepTheNewestActiveArchivedLineThenTheCurrentOne)
{
    const std::vector<NotchConversationBubble> bubbles{
        captionBubble("old", NotchShoulder::left, std::nullopt),
        captionBubble("newer", NotchShoulder::right, 10), captionBubble("expired", NotchShoulder::left, 0)};
    const auto entries = NotchConversationCaptionPolicy::messages(bubbles, QStringLiteral("  now  "),
                                                                  NotchShoulder::left, kNotchChromeEpoch);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (NotchConversationCaptionEntry{"newer", NotchShoulder::right, true}));
    EXPECT_EQ(entries[1], (NotchConversationCaptionEntry{"now", NotchShoulder::left, false}));
    EXPECT_EQ(NotchConversationCaptionPolicy::messages(bubbles, QStringLiteral("   "), NotchShoulder::left,
                                                       kNotchChromeEpoch.addSecs(20))
                  .size(),
              1u);
    EXPECT_TRUE(
        NotchConversationCaptionPolicy::messages({}, std::nullopt, NotchShoulder::left, kNotchChromeEpoch)
            .empty());
}

} // namespace
} // namespace plumora
