// The menu's parts in the production composition: its requests to the settings and the desktop,
// the shared rows, the integrations page's route and the home route's card.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Settings/AppSettingsController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The menu's requests reach the settings, which read launch at login again, and the desktop,
// where closing the panel ends a timed response still running.
TEST_F(ProductionComposition, TheMenusRequestsReachTheSettingsAndTheDesktop)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    QSignalSpy refreshed(model->settingsParts().settingsController.get(),
                         &AppSettingsController::launchAtLoginStateRefreshed);
    Q_EMIT menu.launchAtLoginRefreshRequested();
    EXPECT_TRUE(refreshed.wait(5000)) << "menu.launchAtLoginRefreshRequested -> settings controller";

    ASSERT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopResponseAnimationExpiresAt(clock.now().addSecs(30));
    Q_EMIT menu.desktopResponseSettleRequested();
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), std::nullopt)
        << "menu.desktopResponseSettleRequested -> close settling";
}

// The menu's shared rows, built before the account, read the sign-in sheet's draft through the
// relay the account joins.
TEST_F(ProductionComposition, TheSharedRowsShowTheAccountsDisplayNameDraft)
{
    model->accountParts().account->setDisplayNameDraft(QStringLiteral("  Ada  "));
    EXPECT_EQ(model->menuParts().menu->sharedRows()->trimmedProfileDisplayNameDraft(), QStringLiteral("Ada"));
}

// The integrations page, built after the menu, lies over the tabs while it is presented: the
// menu's route reads it through the relay the page's composition joins.
TEST_F(ProductionComposition, ThePresentedIntegrationsPageIsTheMenusRoute)
{
    IntegrationsPageModel& page = *model->menuPagesSubsystemParts().integrations->page;
    MenuRoutingModel& menu = *model->menuParts().menu;
    const PlumoraMenuRoute tab = menu.activeMenuRoute();
    page.setRoutePresented(true);
    EXPECT_EQ(menu.activeMenuRoute(), PlumoraMenuRoute::integrations());
    page.setRoutePresented(false);
    EXPECT_EQ(menu.activeMenuRoute(), tab);
}

// The home route shows the companion card.
TEST_F(ProductionComposition, TheHomeRouteShowsTheCompanionCard)
{
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    EXPECT_EQ(pages.page(PlumoraMenuRoute::ofTab(PlumoraMenuTab::home)), MenuHomeParts::homePage());
    EXPECT_EQ(pages.pageModel(MenuHomeParts::homePage()),
              model->menuPagesSubsystemParts().home->homeCard.get());
}

} // namespace
} // namespace plumora::testing
