#include "PlumoraCore/Stage/DesktopStageLayout.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QDateTime kStageLayoutEpoch = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

TEST(DesktopStageLayout, PlacesTheAnchorsFromThePacksFraming)
{
    const QSizeF stage(1000, 800);
    const QSizeF avatar(168, 188);
    const DesktopStageLayout layout = DesktopStageLayout::make(0.5, 20, stage, avatar, 22, std::nullopt);
    const double originX = 0.5 * (1000 - 168 + 2 * 0.12 * 168) - 0.12 * 168;
    EXPECT_DOUBLE_EQ(layout.origin.x(), originX);
    EXPECT_DOUBLE_EQ(layout.origin.y(), 800 - 188 - 20);
    EXPECT_DOUBLE_EQ(layout.shadowCenter.x(), originX + 84);
    EXPECT_DOUBLE_EQ(layout.shadowCenter.y(), 800 - 0.32 * 22);
    EXPECT_DOUBLE_EQ(layout.actionAnchor.y(), 592 + 0.19 * 188);
    EXPECT_DOUBLE_EQ(layout.headAnchor.y(), 592 + 0.22 * 188);
    EXPECT_DOUBLE_EQ(layout.footAnchorY, 780);

    const DesktopStageLayout tall =
        DesktopStageLayout::make(0.5, 20, stage, avatar, 22, QStringLiteral("drimble"));
    EXPECT_DOUBLE_EQ(tall.headAnchor.y(), 10 + 592 + 0.27 * 188);
}

TEST(DesktopStageLayout, NoAnchorLiesAboveEighteenPoints)
{
    // A small figure lifted high: its frame's top is far above the stage.
    const DesktopStageLayout layout =
        DesktopStageLayout::make(0.5, 900, QSizeF(400, 300), QSizeF(40, 50), 22, std::nullopt);
    EXPECT_EQ(layout.headAnchor.y(), 18);
    EXPECT_EQ(layout.actionAnchor.y(), 18);
}

TEST(DesktopCompanionShadow, PulsesOnlyWhileMovingAndScalesByTheProfile)
{
    const QSizeF shadow(118, 22);
    EXPECT_EQ(DesktopCompanionShadow::size(
                  shadow, DesktopCompanionShadowProfile::forCompanion(true, true, false, false), 0.1),
              shadow * 0.72);
    EXPECT_EQ(DesktopCompanionShadow::size(shadow, {0.78, false}, 0.1), shadow * 0.78);
    const QSizeF peak = DesktopCompanionShadow::size(shadow, {1, true}, 0.55 / 4);
    EXPECT_NEAR(peak.width(), 118 * 1.02, 1e-9);
    EXPECT_TRUE(DesktopCompanionShadowProfile::forCompanion(false, false, false, true).isMoving);
    EXPECT_EQ(DesktopCompanionShadowProfile::forCompanion(false, true, true, false).scale, 0.78);
}

TEST(ImpactShake, FadesOutOverItsWindowOnly)
{
    const QPointF atImpact = impactShakeOffset(kStageLayoutEpoch, kStageLayoutEpoch);
    EXPECT_DOUBLE_EQ(atImpact.x(), 0);
    EXPECT_DOUBLE_EQ(atImpact.y(), 7.5);
    EXPECT_EQ(impactShakeOffset(kStageLayoutEpoch, kStageLayoutEpoch.addMSecs(450)), QPointF());
    EXPECT_EQ(impactShakeOffset(kStageLayoutEpoch, kStageLayoutEpoch.addMSecs(-10)), QPointF());
    EXPECT_EQ(impactShakeOffset(std::nullopt, kStageLayoutEpoch), QPointF());
    const QPointF midway = impactShakeOffset(kStageLayoutEpoch, kStageLayoutEpoch.addMSecs(200));
    EXPECT_LT(std::hypot(midway.x(), midway.y()), 7.5 * 0.31);
}

TEST(DesktopCompanionAnchorPolicy, UnknownPacksGetTheDefaultRow)
{
    EXPECT_EQ(DesktopCompanionAnchorPolicy::framing(std::nullopt),
              (DesktopCompanionAnchorFraming{0.19, 0, 0.22, 0}));
    EXPECT_EQ(DesktopCompanionAnchorPolicy::framing(QStringLiteral("Waddlo_penguin")),
              DesktopCompanionAnchorFraming());
    EXPECT_EQ(DesktopCompanionAnchorPolicy::framing(QStringLiteral("waddlo_zubbo")),
              (DesktopCompanionAnchorFraming{0.205, 4, 0.235, 4}));
}

} // namespace
} // namespace plumora
