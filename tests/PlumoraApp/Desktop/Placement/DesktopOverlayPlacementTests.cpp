#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"

#include "PlumoraCore/Stage/PlumoraDockEdge.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
// Found by argument-dependent lookup, so it lives in Qt's namespace.
inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}
QT_END_NAMESPACE

namespace plumora::testing {
namespace {

// A 1512 x 982 screen with a 38-point top panel and, when given, a Dock on one edge.
ScreenInfo laptopScreen(PlumoraDockEdge dockEdge = PlumoraDockEdge::none, double dockThickness = 0)
{
    ScreenInfo screen;
    screen.name = QStringLiteral("eDP-1");
    screen.frame = QRectF(0, 0, 1512, 982);
    QRectF visible(0, 38, 1512, 982 - 38);
    switch (dockEdge) {
    case PlumoraDockEdge::bottom:
        visible.setBottom(visible.bottom() - dockThickness);
        break;
    case PlumoraDockEdge::left:
        visible.setLeft(dockThickness);
        break;
    case PlumoraDockEdge::right:
        visible.setRight(visible.right() - dockThickness);
        break;
    case PlumoraDockEdge::none:
        break;
    }
    screen.visibleFrame = visible;
    return screen;
}

class OverlayPlacementTest : public DesktopPartsTest
{
public:
    OverlayPlacementTest() { selectPack(desktopTestPack("mossy", "Mossy")); }
    void setNooks(PlumoraFeatureAvailability availability)
    {
        auto flags = settings.featureFlags();
        flags.nooks = availability;
        settings.setFeatureFlags(flags);
    }

    PlacementTestParts placementParts{*this};
    PlacementModel placement{placementParts.parts()};
    DesktopOverlayPlacement overlay{{.stage = stage,
                                     .renderClock = renderClock,
                                     .placement = placement,
                                     .scene = scene,
                                     .nook = placementParts.nook,
                                     .settings = settings,
                                     .settling = fakes.locomotion,
                                     .conditions = fakes.conditions,
                                     .autonomyRequests = autonomyRequests}};
};

class OverlayFrames;

struct FrameCase
{
    const char* name;
    std::function<void(OverlayFrames&)> arrange;
    ScreenInfo screen;
    QRectF expected;
};

// A friend's gift delivery shown on the desktop.
struct ShownGiftDelivery final : PlacementGiftDeliveries
{
    bool friendGiftDeliveryPresented() const override { return true; }
};

// One arranged world per row.
class OverlayFrames : public OverlayPlacementTest
{
public:
    void TestBody() override {}
    ShownGiftDelivery gift;
    std::optional<PlacementGiftDeliveriesRelay::Joined> giftShown;
};

class OverlayFrameRules : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(OverlayFrameRules, FirstRuleThatAppliesWins)
{
    OverlayFrames test;
    GetParam().arrange(test);
    EXPECT_EQ(test.overlay.overlayFrame(GetParam().screen), GetParam().expected);
}

const QRectF kFull(0, 0, 1512, 982);
// The virtual notch: 224 wide, as tall as the top panel, centred.
const QRectF kNookBand(756 - 571.2, 0, 1142.4, 520);
const QRectF kCompactBand(756 - 222, 0, 444, 148);

void inNotch(OverlayFrames& t)
{
    t.placeIn(CompanionPlacement::notch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayFrameRules,
    ::testing::Values(
        FrameCase{"desktopWithoutDockIsTheVisibleFrame", [](auto&) {}, laptopScreen(),
                  QRectF(0, 38, 1512, 944)},
        FrameCase{"desktopStopsAboveABottomPanel", [](auto&) {}, laptopScreen(PlumoraDockEdge::bottom, 70),
                  QRectF(0, 38, 1512, 874)},
        FrameCase{"desktopStopsAboveAThinBottomPanel", [](auto&) {}, laptopScreen(PlumoraDockEdge::bottom, 8),
                  QRectF(0, 38, 1512, 936)},
        FrameCase{"leftDockLeavesTheVisibleFrame", [](auto&) {}, laptopScreen(PlumoraDockEdge::left, 64),
                  QRectF(64, 38, 1448, 944)},
        FrameCase{"moveCoversTheScreen",
                  [](auto& t) {
                      t.placement.beginPlacementTransition(CompanionPlacementTransitionDirection::toNotch,
                                                           0.86, t.clock.now());
                  },
                  laptopScreen(), kFull},
        FrameCase{"giftDeliveryCoversTheScreen",
                  [](auto& t) { t.giftShown.emplace(t.placementParts.giftDeliveries, t.gift); },
                  laptopScreen(), kFull},
        FrameCase{"promotedSelectorCoversTheScreen",
                  [](auto& t) { t.fakes.conditions.selectorPromoted = true; }, laptopScreen(), kFull},
        FrameCase{"suppressionIndicatorCoversTheScreen",
                  [](auto& t) { t.fakes.conditions.indicatorVisible = true; }, laptopScreen(), kFull},
        FrameCase{"promotedSuppressionNoticeCoversTheScreen",
                  [](auto& t) { t.fakes.conditions.suppressionPromoted = true; }, laptopScreen(), kFull},
        FrameCase{"bannerInTheNotchCoversTheScreen",
                  [](auto& t) {
                      inNotch(t);
                      t.placement.presentCompanionActivationBanner(QStringLiteral("hi"));
                  },
                  laptopScreen(), kFull},
        FrameCase{"bannerOnTheDesktopKeepsTheDesktopFrame",
                  [](auto& t) { t.placement.presentCompanionActivationBanner(QStringLiteral("hi")); },
                  laptopScreen(), QRectF(0, 38, 1512, 944)},
        FrameCase{"notchWithTheNookHangsTheNookBand", inNotch, laptopScreen(), kNookBand},
        FrameCase{"notchWithTheNookVisibleButDisabledStillHangsTheNookBand",
                  [](auto& t) {
                      inNotch(t);
                      t.setNooks(PlumoraFeatureAvailability::visibleDisabled);
                  },
                  laptopScreen(), kNookBand},
        FrameCase{"notchWithoutTheNookHangsTheCompactBand",
                  [](auto& t) {
                      inNotch(t);
                      t.setNooks(PlumoraFeatureAvailability::off);
                  },
                  laptopScreen(), kCompactBand}),
    [](const auto& info) { return std::string(info.param.name); });

using OverlayVisibility = OverlayPlacementTest;

TEST_F(OverlayVisibility, FollowsRenderingThenBrowserContent)
{
    EXPECT_TRUE(overlay.overlayShouldBeVisible());
    fakes.conditions.suppressed = true;
    EXPECT_FALSE(overlay.overlayShouldBeVisible());
    fakes.conditions.suppressed = false;
    fakes.conditions.canRender = false;
    EXPECT_FALSE(overlay.overlayShouldBeVisible());
}

TEST_F(OverlayVisibility, WithoutConditionsItShowsWhileAPackIsSelectedForAnUnlockedUser)
{
    DesktopStageModel bareStage{
        {.clock = clock, .overlay = overlayRelay, .settings = &settings, .access = &fakes.access}};
    // No context monitor joined the stage's stand-in.
    const DesktopPresentationConditionsRelay noMonitor{{.scene = scene, .stage = bareStage}};
    const DesktopOverlayPlacement bare{{.stage = bareStage,
                                        .renderClock = renderClock,
                                        .placement = placement,
                                        .scene = scene,
                                        .nook = placementParts.nook,
                                        .settings = settings,
                                        .settling = fakes.locomotion,
                                        .conditions = noMonitor,
                                        .autonomyRequests = autonomyRequests}};
    EXPECT_TRUE(bare.overlayShouldBeVisible());
    fakes.access.unlocked = false;
    EXPECT_FALSE(bare.overlayShouldBeVisible());
    fakes.access.unlocked = true;
    scene.setSelectedPack(std::nullopt);
    EXPECT_FALSE(bare.overlayShouldBeVisible());
}

TEST_F(OverlayVisibility, TheScreenThePlacementAndTheNotchAreReportedToTheShell)
{
    EXPECT_FALSE(overlay.companionPlacedInNotch());
    placeIn(CompanionPlacement::notch);
    EXPECT_TRUE(overlay.companionPlacedInNotch());
    overlay.setDesktopCurrentDisplay(QStringLiteral("HDMI-1"));
    EXPECT_EQ(overlay.desktopCurrentDisplay(), QStringLiteral("HDMI-1"));
    overlay.clearDesktopCrossDisplayTransit();
    overlay.refreshWalkablePlatforms();
    placementParts.nook.setNookHovering(true);
    overlay.tearDownNookHover();
    EXPECT_EQ(fakes.journal, (QStringList{"clearDesktopCrossDisplayTransit", "refreshWalkablePlatforms"}));
    EXPECT_FALSE(placementParts.nook.nookHovering());
}

TEST_F(OverlayVisibility, FigureOriginFollowsProgressLiftAndThePacksFloorOffset)
{
    selectPack(desktopTestPack("doru", "Doru"));
    stage.setDesktopCompanionProgress(0.5);
    stage.setDesktopCompanionLift(30);
    const QSizeF stageSize(1000, 800);
    const QSizeF avatar(100, 120);
    // x: 0.5 x (1000 - 100 + 24) - 12; y: 800 - 120 + 45 (the pack's floor offset) - 30.
    EXPECT_EQ(overlay.currentDesktopOrigin(stageSize, avatar), QPointF(450, 695));
}

} // namespace
} // namespace plumora::testing
