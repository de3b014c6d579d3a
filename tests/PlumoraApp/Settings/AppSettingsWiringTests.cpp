// The settings parts inside the real hub: the menu's close settles the desktop, the permission
// spotlight selects the settings tab, the petting counts reach the runtime state and reset for a
// guest, a start from the build tree registers no login item, feeding takes from the user's stock.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QFileInfo>

namespace plumora::testing {
namespace {

class SettingsInTheHub : public AppModelTestEnvironment
{
protected:
    void SetUp() override { model = std::make_unique<AppModel>(environment()); }

    void closeTheMenu()
    {
        model->menuParts().menu->setMenuPresented(true);
        model->menuParts().menu->setMenuPresented(false);
    }

    std::unique_ptr<AppModel> model;
};

// The figure's return to its idle pose clears the reaction's end and names the idle emote.
TEST_F(SettingsInTheHub, ClosingTheMenuEndsATimedResponseEarlyOnlyOnTheDesktop)
{
    const auto react = [this](int secondsLeft) {
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("happy"); });
        model->desktopSubsystemParts().stage->desktopStage->setDesktopResponseAnimationExpiresAt(
            clock.now().addSecs(secondsLeft));
    };
    react(3);
    closeTheMenu();
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopResponseAnimationExpiresAt());
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("idle"));

    react(-1);
    closeTheMenu();
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("happy"))
        << "nothing was running";

    react(3);
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    closeTheMenu();
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopResponseAnimationExpiresAt())
        << "the notch keeps its reaction";
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("happy"));
}

TEST_F(SettingsInTheHub, ThePermissionSpotlightSelectsTheSettingsTabAndFadesAfterItsTime)
{
    const quint64 token = model->menuParts().menu->permissionSpotlightToken();
    model->settingsParts().settingsController->highlightPermissionSetup(PlumoraPrivacyPermission::microphone,
                                                                        false);
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::settings);
    EXPECT_EQ(model->menuParts().menu->highlightedPermission(), PlumoraPrivacyPermission::microphone);
    EXPECT_EQ(model->menuParts().menu->permissionSpotlightToken(), token + 1);

    clock.advance(std::chrono::seconds(2));
    model->settingsParts().settingsController->highlightPermissionSetup(
        PlumoraPrivacyPermission::screenRecording, false);
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(model->menuParts().menu->highlightedPermission(), PlumoraPrivacyPermission::screenRecording)
        << "the older timer does not clear the newer row";
    clock.advance(std::chrono::seconds(2));
    EXPECT_FALSE(model->menuParts().menu->highlightedPermission().has_value());
}

TEST_F(SettingsInTheHub, PettingCountsReachTheRuntimeState)
{
    CompanionStatsModel::CompanionStats stats;
    stats.totalPets = 42;
    model->settingsParts().companionStats->setCompanionStats(stats);
    EXPECT_EQ(model->companionParts().companionScene->state().petCount, 42);
}

// This test program runs from the build tree, as a developer's build of the app does: its first
// start registers no login item and leaves the first-run registration to an installed program.
TEST_F(SettingsInTheHub, AStartFromTheBuildTreeRegistersNoLoginItem)
{
    const QString entry = QFileInfo(paths.config()).absolutePath() + QStringLiteral("/autostart/") +
                          QLatin1String(AutostartLaunchAtLogin::entryFileName);
    model->lifecycle().bootstrap();
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(defaults->boolean(QStringLiteral("plumora.launchAtLoginConfigured")));
    EXPECT_EQ(model->settingsParts().launchAtLogin->status(), LaunchAtLoginStatus::notFound);
    EXPECT_FALSE(model->settingsParts().settings->launchAtLoginEnabled());
}

TEST_F(SettingsInTheHub, TheAccountsProfileStepsLoadAndResetThePettingCounts)
{
    CompanionStatsModel::CompanionStats stats;
    stats.totalPets = 42;
    model->settingsParts().companionStats->setCompanionStats(stats);
    // Without a backend the load fails and what is shown stays.
    QCoro::waitFor(
        (*model->companionLifecycleParts().companionRemoval).loadCompanionStats([] { return true; }));
    EXPECT_EQ(model->settingsParts().companionStats->totalPets(), 42);

    (*model->companionLifecycleParts().companionRemoval).resetCompanionStatsForGuest();
    EXPECT_EQ(model->settingsParts().companionStats->totalPets(), 0);
    EXPECT_EQ(model->companionParts().companionScene->state().petCount, 0);
}

TEST_F(SettingsInTheHub, FeedingTakesFromTheSignedInUsersStock)
{
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.food = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = QStringLiteral("user-1");
    model->stateParts().access->setUserProfile(profile);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));

    model->settingsParts().inventoryFeeding->feedInventoryFood(PlumoraInventoryFood::apple);
    EXPECT_TRUE(model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" enjoyed the apple")))
        << model->settingsParts().status->statusMessage().toStdString();
    EXPECT_EQ(model->stateParts().userState->inventoryFoodQuantity(PlumoraInventoryFood::apple), 4);
}

} // namespace
} // namespace plumora::testing
