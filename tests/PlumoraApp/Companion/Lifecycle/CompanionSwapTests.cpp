#include "LifecycleModelFixture.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"

namespace plumora::testing {
namespace {

class CompanionSwap : public LifecycleModel
{
protected:
    bool isArrivalLine(const QString& line) const
    {
        return PlumoraAmbientCommentaryLibrary::companionSwapArrivalLines().contains(line);
    }
    bool isFarewellLine(const QString& line) const
    {
        return PlumoraAmbientCommentaryLibrary::companionSwapFarewellLines().contains(line);
    }
};

TEST_F(CompanionSwap, OnTheDesktopTheOldCompanionRunsOffAndTheNewOneRunsInAndGreets)
{
    startSignedIn();
    ASSERT_EQ(selectedID(), QStringLiteral("mochi"));
    stage().setDesktopCompanionProgress(0.3);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);

    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    ASSERT_TRUE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
    EXPECT_EQ(status(), QStringLiteral("Mochi waved goodbye"));
    EXPECT_TRUE(isFarewellLine(presence())) << presence().toStdString();

    // The farewell holds at least a second before the figure turns to the nearer (left) edge.
    advance(0.9);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
    ASSERT_TRUE(advanceUntil([&] { return stage().desktopIsWalking(); }, 4.0));
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    EXPECT_EQ(selectedID(), QStringLiteral("mochi"));

    // On its way out the old companion is between its place and the edge (the walk is a timed
    // motion segment: its position is read at the clock's time).
    advance(0.8);
    const double running = stage().currentDesktopProgress(clock.now());
    EXPECT_LT(running, 0.3);
    EXPECT_GT(running, -0.22);

    // The run ends beyond the left edge, where the new companion is installed facing the stage.
    ASSERT_TRUE(advanceUntil([&] { return !stage().desktopIsWalking(); }, 3.0));
    ASSERT_TRUE(waitUntil([&] { return selectedID() == QStringLiteral("tansy"); }, std::chrono::seconds(20)));
    EXPECT_EQ(stage().desktopCompanionProgress(), -0.22);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
    EXPECT_NE(model->companionParts().companionScene->companionScene(), nullptr)
        << "installed with its preloaded scene";
    EXPECT_FALSE(model->companionParts().companionScene->companionSceneLoadPending());
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.selectedPackID")), QStringLiteral("tansy"));

    // After the pause the banner names it; it runs in to the middle and says hello.
    ASSERT_TRUE(advanceUntil(
        [&] { return model->desktopSubsystemParts().placement->placement->activationBannerVisible(); }, 1.0));
    EXPECT_EQ(model->desktopSubsystemParts().placement->placement->activationBannerMessage(),
              QStringLiteral("TANSY"));
    ASSERT_TRUE(advanceUntil([&] { return status() == QStringLiteral("Tansy is here"); }, 5.0));
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.5, 1e-9);
    EXPECT_TRUE(isArrivalLine(presence())) << presence().toStdString();
    EXPECT_FALSE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
}

TEST_F(CompanionSwap, ThePerchAndTheUsersSpotEndWithTheOutgoingCompanion)
{
    startSignedIn();
    stage().setDesktopActivePerchPlatformID(QStringLiteral("window-7"));
    model->desktopAutonomyParts().autonomy.get()->setUserHotspotProgress(0.8);

    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    EXPECT_FALSE(stage().desktopActivePerchPlatformID().has_value());
    EXPECT_FALSE(model->desktopAutonomyParts().autonomy.get()->userHotspotProgress().has_value());
}

TEST_F(CompanionSwap, WhileItRunsTheStageLetsTheFiguresStayBeyondTheEdge)
{
    startSignedIn();
    stage().setDesktopCompanionProgress(0.6);
    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    // The run-off ends beyond the right edge; the swap, not the stage, brings the newcomer in.
    ASSERT_TRUE(advanceUntil([&] { return stage().desktopIsWalking(); }, 6.0));
    ASSERT_TRUE(advanceUntil([&] { return !stage().desktopIsWalking(); }, 4.0));
    ASSERT_TRUE(waitUntil([&] { return selectedID() == QStringLiteral("tansy"); }, std::chrono::seconds(20)));
    ASSERT_GT(stage().desktopCompanionProgress(), 1.0);
    bool checked = false;
    startTask(clock, nullptr, QStringLiteral("presence check"), [&](TaskContext context) -> QCoro::Task<> {
        co_await model->desktopSubsystemParts()
            .locomotion->desktopLocomotion.get()
            ->stagePresence()
            .enforceDesktopStagePresence(context);
        checked = true;
    });
    ASSERT_TRUE(checked) << "an offstage answer needs no wait";
    EXPECT_EQ(model->desktopSubsystemParts()
                  .locomotion->desktopLocomotion.get()
                  ->stagePresence()
                  .desktopStagePresence(),
              DesktopStagePresence::offstage(DesktopOffstageReason::companionSwap));
}

TEST_F(CompanionSwap, PickedUpDuringTheFarewellTheSwapEndsWithTheOldCompanionStaying)
{
    startSignedIn();
    stage().setDesktopCompanionProgress(0.6);
    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    stage().setDesktopIsDragging(true);
    advance(5.0);

    EXPECT_FALSE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
    EXPECT_EQ(selectedID(), QStringLiteral("mochi"));
    EXPECT_EQ(stage().desktopCompanionProgress(), 0.6);
    // A new activation is taken at once.
    stage().setDesktopIsDragging(false);
    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    EXPECT_TRUE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
}

TEST_F(CompanionSwap, WhileTheCompanionIsHeldBothLinesAreSaidInPlace)
{
    startSignedIn();
    stage().setDesktopCompanionProgress(0.4);
    stage().setDesktopIsDragging(true);
    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    EXPECT_EQ(status(), QStringLiteral("Mochi waved goodbye"));

    advance(4.0);
    ASSERT_TRUE(waitUntil([&] { return selectedID() == QStringLiteral("tansy"); }, std::chrono::seconds(20)));
    EXPECT_EQ(model->desktopSubsystemParts().placement->placement->activationBannerMessage(),
              QStringLiteral("TANSY"));
    EXPECT_EQ(status(), QStringLiteral("Tansy is here"));
    EXPECT_TRUE(isArrivalLine(presence()));
    EXPECT_EQ(stage().desktopCompanionProgress(), 0.4) << "nobody walked";
    EXPECT_FALSE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
}

TEST_F(CompanionSwap, TheBannerDisappearsFourSecondsAfterItShowed)
{
    startSignedIn();
    model->desktopSubsystemParts().placement->placement->presentCompanionActivationBanner(
        QStringLiteral("FIRST"));
    advance(2.0);
    model->desktopSubsystemParts().placement->placement->presentCompanionActivationBanner(
        QStringLiteral("SECOND"));
    advance(3.9);
    EXPECT_EQ(model->desktopSubsystemParts().placement->placement->activationBannerMessage(),
              QStringLiteral("SECOND"));
    advance(0.2);
    EXPECT_FALSE(model->desktopSubsystemParts().placement->placement->activationBannerVisible());
}

} // namespace
} // namespace plumora::testing
