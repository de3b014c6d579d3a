#include "LifecycleModelFixture.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"

namespace plumora::testing {
namespace {

class CompanionRemovalTest : public LifecycleModel
{
protected:
    void SetUp() override { startSignedIn(); }

    // Starts the removal the way the account's profile paths do and returns whether it ended.
    std::shared_ptr<bool> startRemoval(bool animated)
    {
        auto done = std::make_shared<bool>(false);
        auto* removal = &(*model->companionLifecycleParts().companionRemoval);
        const auto run = [removal, animated, done](TaskContext) -> QCoro::Task<> {
            co_await removal->removeActiveCompanionForSignedOutSession(animated);
            *done = true;
        };
        startTask(clock, model.get(), QStringLiteral("test removal"), run);
        return done;
    }
};

TEST_F(CompanionRemovalTest, SignOutRunsTheCompanionOffTheNearerEdgeThenClearsIt)
{
    stage().setDesktopCompanionProgress(0.7);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    model->companionParts().desktopChat->setDesktopChatExpanded(true);
    model->accountParts().account->signOutProfile();

    ASSERT_TRUE(advanceUntil([&] { return stage().desktopIsWalking(); }, 1.0));
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right) << "no turn, just the facing";
    EXPECT_FALSE(model->companionParts().desktopChat->desktopChatExpanded());
    EXPECT_EQ(selectedID(), QStringLiteral("mochi")) << "still on stage while it runs";
    ASSERT_TRUE(advanceUntil([&] { return selectedID().isEmpty(); }, 4.0));

    EXPECT_GE(stage().desktopCompanionProgress(), 1.0) << "off the right edge before it went";
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.activePlacement")), QStringLiteral("desktop"));
    EXPECT_FALSE(defaults->string(QStringLiteral("plumora.selectedPackID")).has_value());
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_FALSE(stage().desktopIsWalking());
}

TEST_F(CompanionRemovalTest, FromTheNotchItPersistsTheDesktopPlacement)
{
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    defaults->setString(QStringLiteral("plumora.activePlacement"), QStringLiteral("notch"));
    const auto done = startRemoval(true);
    ASSERT_TRUE(advanceUntil([&] { return *done; }, 2.0));

    EXPECT_TRUE(selectedID().isEmpty());
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.activePlacement")), QStringLiteral("desktop"));
}

TEST_F(CompanionRemovalTest, ThePlainFormClearsAtOnceWithTheSameEnd)
{
    stage().setDesktopCompanionProgress(0.7);
    stage().setDesktopCompanionLift(12);
    const auto done = startRemoval(false);
    EXPECT_TRUE(*done) << "nothing to wait for";
    EXPECT_TRUE(selectedID().isEmpty());
    EXPECT_EQ(stage().desktopCompanionProgress(), 0.7) << "nobody ran";
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.activePlacement")), QStringLiteral("desktop"));
}

TEST_F(CompanionRemovalTest, ASwapCancelledBySignOutNeverInstallsItsCompanionAfterwards)
{
    stage().setDesktopCompanionProgress(0.5);
    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("tansy"));
    const auto done = startRemoval(false);
    ASSERT_TRUE(advanceUntil([&] { return *done; }, 1.0));
    EXPECT_FALSE(model->companionLifecycleParts().companionActivation->companionSwapRunning());

    advance(10.0);
    EXPECT_TRUE(selectedID().isEmpty());
    EXPECT_FALSE(model->desktopSubsystemParts().placement->placement->activationBannerVisible());
}

} // namespace
} // namespace plumora::testing
