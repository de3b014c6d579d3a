#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

namespace plumora::testing {
namespace {

// The moves between the desktop and the top panel as the hub wires them, on the generated test
// pack with its real scene, a Sim screen under a top panel and the virtual clock.
class PlacementWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
    }

    PlacementModel& placement() { return *model->placement(); }
    // Runs the clock in frames until the move is over (at most `limit` seconds).
    void runUntilSettled(double limit = 6)
    {
        for (double spent = 0; spent < limit && placement().placementTransition(); spent += 0.05)
            clock.advance(seconds(0.05));
    }
};

TEST_F(PlacementWiring, TheToggleLeapsGlidesAndSettlesIntoTheTopPanel)
{
    ASSERT_TRUE(placement().notchBandAvailable());
    placement().togglePlacement();
    ASSERT_TRUE(placement().placementTransition());
    const QString leap = model->companionScene()->companionAnimationName().value_or(QString());
    EXPECT_TRUE(leap.contains(QStringLiteral("phase1"))) << leap.toStdString();

    runUntilSettled();
    EXPECT_FALSE(placement().placementTransition());
    EXPECT_EQ(model->companionScene()->activePlacement(), CompanionPlacement::notch);
    EXPECT_EQ(defaults->string("plumora.activePlacement"), QStringLiteral("notch"));
    EXPECT_TRUE(model->status()->statusMessage().endsWith(QStringLiteral(" settled into the notch")))
        << model->status()->statusMessage().toStdString();
}

TEST_F(PlacementWiring, RevealingDropsTheFigureToTheFloorWithALandingResponse)
{
    placement().togglePlacement();
    runUntilSettled();

    placement().togglePlacement();
    ASSERT_TRUE(placement().notchPortalSnapshot());
    EXPECT_TRUE(model->desktopStage()->desktopIsAirborne());
    EXPECT_GT(model->desktopStage()->desktopCompanionLift(), 0);
    runUntilSettled();

    EXPECT_FALSE(placement().placementTransition());
    EXPECT_FALSE(placement().notchPortalSnapshot());
    EXPECT_EQ(model->companionScene()->activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(defaults->string("plumora.activePlacement"), QStringLiteral("desktop"));
    EXPECT_EQ(model->desktopStage()->desktopCompanionLift(), 0);
    EXPECT_FALSE(model->desktopStage()->desktopIsAirborne());
    // The landing response takes the figure over: a new emote and a hold on autonomy.
    EXPECT_NE(model->companionScene()->state().lastEmote, QStringLiteral("float"));
    EXPECT_TRUE(model->desktopStage()->desktopResponseAnimationExpiresAt());
}

} // namespace
} // namespace plumora::testing
