// The creator studio switched off by the analytics service's remote flag, through the
// production composition's own overrides: Sim platform, virtual clock, the analytics service
// against its loopback double.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/QtPrinters.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class CreatorRemoteFlag : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        analyticsBackend.setFlags({{"creator_studio", {{"enabled", false}}}});
        analytics = std::make_unique<PostHogAnalyticsService>(
            AnalyticsSettings{QStringLiteral("phc_project"), analyticsBackend.host() + "/"}, network, clock,
            TelemetryScrubber(TelemetryScrubber::Identity{"/home/wren", "wren"}));
        QSignalSpy flags(analytics.get(), &PostHogAnalyticsService::featureFlagsReceived);
        analytics->setup();
        ASSERT_TRUE(flags.wait(5000));
        AppModelEnvironment env = environment();
        env.analytics = analytics.get();
        model = std::make_unique<AppModel>(env);
        loadPackWithScene(
            *model->companionParts().companionScene,
            CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Mopwell"),
                                                CompanionPackSource::bundled));
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }

    AnalyticsServiceDouble analyticsBackend;
    QNetworkAccessManager network;
    std::unique_ptr<PostHogAnalyticsService> analytics;
    std::unique_ptr<AppModel> model;
};

TEST_F(CreatorRemoteFlag, SwitchingTheStudioOffStopsItsQueueAndLeavesItsTab)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    menu.setActiveMenuTab(PlumoraMenuTab::creator);
    ASSERT_EQ(menu.activeMenuTab(), PlumoraMenuTab::creator);
    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    autonomy.creatorRun().setCreatorTriggerDelaySeconds(5);
    bool ran = false;
    model->creatorSubsystemParts().studio->trigger->creatorPerform([&ran] { ran = true; });
    using E = CreatorQueueEntry;
    autonomy.creatorRun().setCreatorTriggerDelaySeconds(0);
    model->creatorSubsystemParts().studio->queuePlayer->creatorPlayQueue(
        {E{QUuid::createUuid(), E::Event{QStringLiteral("mopwell_happy_A")}}});
    ASSERT_TRUE(autonomy.creatorRun().creatorQueueIsPlaying());

    model->settingsParts().remoteFeatureFlags->applyPostHogFeatureFlagOverrides();

    EXPECT_EQ(model->settingsParts().settings->featureFlags().creatorStudio, PlumoraFeatureAvailability::off);
    EXPECT_FALSE(autonomy.creatorRun().creatorQueueIsPlaying());
    EXPECT_FALSE(autonomy.creatorActivitySequenceID());
    EXPECT_FALSE(autonomy.creatorRun().creatorTriggerCountdownIsActive());
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::settings);
    clock.advance(seconds(6));
    EXPECT_FALSE(ran) << "the countdown was cancelled";
}

} // namespace
} // namespace plumora::testing
