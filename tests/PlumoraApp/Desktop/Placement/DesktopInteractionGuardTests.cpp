#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopGuard : public DesktopPartsTest
{
protected:
    DesktopGuard() { selectPack(desktopTestPack("mossy", "Mossy")); }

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
    CompanionAvailabilityPolicy policy = CompanionAvailabilityPolicy::fromConfiguration(
        std::vector<QString>{QStringLiteral("mossy"), QStringLiteral("pebble")},
        std::vector<QString>{QStringLiteral("pebble")});
    DesktopInteractionGuard guard{
        {.conditions = fakes.conditions, .overlay = overlay, .availability = policy, .status = status}};
};

TEST_F(DesktopGuard, NothingToInteractWithWithoutARenderableCompanionAndNoWordAboutIt)
{
    fakes.conditions.canRender = false;
    EXPECT_FALSE(guard.requireVisibleCompanionInteraction());
    EXPECT_EQ(status.statusMessage(), QString::fromLatin1(AppStatusModel::initialStatusMessage));
}

TEST_F(DesktopGuard, SensitiveBrowserContentRefusesWithTheSuppressionLine)
{
    fakes.conditions.suppressed = true;
    EXPECT_FALSE(guard.requireVisibleCompanionInteraction());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Fablewisp is hidden on sensitive browser content."));
}

TEST_F(DesktopGuard, PacksAreComparedTrimmedAndLowerCased)
{
    EXPECT_TRUE(guard.isCompanionPackAvailable(desktopTestPack(QStringLiteral("  MOSSY\n"), "Mossy")));
    EXPECT_FALSE(guard.isCompanionPackAvailable(desktopTestPack(QStringLiteral("Pebble "), "Pebble")));
    EXPECT_FALSE(guard.isCompanionPackAvailable(desktopTestPack(QStringLiteral("zuva"), "Zuva")));
}

} // namespace
} // namespace plumora::testing
