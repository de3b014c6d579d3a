// The settings parts inside the real hub: the menu's close settles the desktop, the permission
// spotlight selects the settings tab, the petting counts reach the runtime state.

#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

class RecordingLocomotion final : public DesktopLocomotion
{
public:
    void holdDesktopPosition() override {}
    double currentDesktopProgress(const QDateTime&) const override { return 0.5; }
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override
    {
        restores.push_back({clearPresence, preferFullBody});
    }
    void settleLiftAfterFlight() override {}
    void clearDesktopCrossDisplayTransit() override {}
    std::vector<std::pair<bool, bool>> restores;
};

class SettingsInTheHub : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        model->desktopStage()->neighbours().locomotion = &locomotion;
    }
    void TearDown() override
    {
        model->desktopStage()->neighbours().locomotion = nullptr;
        model.reset();
    }

    void closeTheMenu()
    {
        model->menu()->setMenuPresented(true);
        model->menu()->setMenuPresented(false);
    }

    RecordingLocomotion locomotion;
    std::unique_ptr<AppModel> model;
};

TEST_F(SettingsInTheHub, ClosingTheMenuEndsATimedResponseEarlyOnlyOnTheDesktop)
{
    model->desktopStage()->setDesktopResponseAnimationExpiresAt(clock.now().addSecs(3));
    closeTheMenu();
    ASSERT_EQ(locomotion.restores.size(), 1u);
    EXPECT_EQ(locomotion.restores[0], std::make_pair(false, false));

    locomotion.restores.clear();
    model->desktopStage()->setDesktopResponseAnimationExpiresAt(clock.now().addSecs(-1));
    closeTheMenu();
    model->desktopStage()->setDesktopResponseAnimationExpiresAt(clock.now().addSecs(3));
    model->companionScene()->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    closeTheMenu();
    EXPECT_TRUE(locomotion.restores.empty());
}

TEST_F(SettingsInTheHub, ThePermissionSpotlightSelectsTheSettingsTabAndFadesAfterItsTime)
{
    const quint64 token = model->menu()->permissionSpotlightToken();
    model->settingsController()->highlightPermissionSetup(PlumoraPrivacyPermission::microphone, false);
    EXPECT_EQ(model->menu()->activeMenuTab(), PlumoraMenuTab::settings);
    EXPECT_EQ(model->menu()->highlightedPermission(), PlumoraPrivacyPermission::microphone);
    EXPECT_EQ(model->menu()->permissionSpotlightToken(), token + 1);

    clock.advance(std::chrono::seconds(2));
    model->settingsController()->highlightPermissionSetup(PlumoraPrivacyPermission::screenRecording, false);
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(model->menu()->highlightedPermission(), PlumoraPrivacyPermission::screenRecording)
        << "the older timer does not clear the newer row";
    clock.advance(std::chrono::seconds(2));
    EXPECT_FALSE(model->menu()->highlightedPermission().has_value());
}

TEST_F(SettingsInTheHub, PettingCountsReachTheRuntimeState)
{
    CompanionStatsModel::CompanionStats stats;
    stats.totalPets = 42;
    model->companionStats()->setCompanionStats(stats);
    EXPECT_EQ(model->companionScene()->state().petCount, 42);
}

} // namespace
} // namespace plumora::testing
