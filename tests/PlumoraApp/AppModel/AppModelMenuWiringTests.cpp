#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuTabRules.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The hub's hand-overs between the access part, the menu's routing and start-up.
using AppModelMenuWiring = AppModelTestEnvironment;

TEST_F(AppModelMenuWiring, StartUpForAGuestReturnsAHiddenTabToHome)
{
    AppModel model(environment());
    model.menuParts().menu->forceActiveMenuTab(PlumoraMenuTab::inventory);
    ASSERT_FALSE(model.stateParts().access->companionFeaturesUnlocked());

    model.lifecycle().bootstrap();

    EXPECT_EQ(model.menuParts().menu->activeMenuTab(), PlumoraMenuTab::home);
}

TEST_F(AppModelMenuWiring, TheDeveloperTabFollowsTheLaunchArguments)
{
    EXPECT_FALSE(AppModel(environment()).menuParts().menu->devTabEnabled());
    EXPECT_TRUE(AppModel(environment({QStringLiteral("fablewisp"), QStringLiteral("--dev")}))
                    .menuParts()
                    .menu->devTabEnabled());
}

// A view handed the menu's parts, as the shell hands them to the panel, follows the route and
// the lock.
TEST_F(AppModelMenuWiring, ViewsFollowTheRouteAndTheLock)
{
    AppModel model(environment());
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Plumora.Menu\nimport Plumora.Access\nItem {\n"
                      "    required property MenuRoutingModel menu\n"
                      "    required property AccessModel access\n"
                      "    property string route: menu.activeMenuRoute\n"
                      "    property bool unlocked: access.companionFeaturesUnlocked\n}\n",
                      QUrl());
    std::unique_ptr<QObject> item(component.createWithInitialProperties(
        {{"menu", QVariant::fromValue(model.menuParts().menu.get())},
         {"access", QVariant::fromValue(model.stateParts().access.get())}}));
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(item->property("route"), QVariant("home"));
    EXPECT_EQ(item->property("unlocked"), QVariant(false));

    model.menuParts().menu->setReleaseNotesPresented(true);
    EXPECT_EQ(item->property("route"), QVariant("releaseNotes"));
    model.stateParts().access->setUserProfile(
        {.displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    model.stateParts().access->setAppAccessState(PlumoraAppAccessState::disabled());
    EXPECT_EQ(item->property("unlocked"), QVariant(true));
}

// The header's drag handle takes the double-click interval from the desktop's pointer: a single
// click is reported once that interval has passed without a second.
TEST_F(AppModelMenuWiring, TheHeadersClickWaitsTheDesktopsDoubleClickInterval)
{
    static_cast<SimPointerSource&>(*platform.pointer).setDoubleClickInterval(std::chrono::milliseconds(250));
    AppModel model(environment());
    PlumoraMenuDragHandle& handle = *model.menuParts().menuHeader->dragHandle();
    QSignalSpy single(&handle, &PlumoraMenuDragHandle::singleClick);
    handle.press({20, 9});
    handle.release({20, 9});
    clock.advance(std::chrono::milliseconds(249));
    EXPECT_EQ(single.count(), 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(single.count(), 1);
}

// --- The companion's tabs ---

// The model as a signed-in user has it, with the features of the quests and the shop chosen.
class SignedInCompanionTabs : public AppModelTestEnvironment
{
protected:
    std::unique_ptr<AppModel> signedInModel(PlumoraFeatureAvailability quests,
                                            PlumoraFeatureAvailability tokenShop)
    {
        configuration.featureFlags.quests = quests;
        configuration.featureFlags.tokenShop = tokenShop;
        auto model = std::make_unique<AppModel>(environment());
        PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        return model;
    }
    static void selectAndLoad(AppModel& model, const CompanionPack& pack)
    {
        model.companionParts().companionSelection->setSelectedPack(pack, std::nullopt, true);
        ASSERT_TRUE(
            waitUntil([&] { return model.companionParts().companionScene->companionScene() != nullptr; },
                      std::chrono::seconds(20)));
    }
    static QList<PlumoraMenuTab> tabBar(const AppModel& model)
    {
        return model.menuParts().menuHeader->tabBar()->tabs();
    }
};

TEST_F(SignedInCompanionTabs, TheTabBarGainsTheCompanionsTabsWhenACompanionIsChosen)
{
    using enum PlumoraMenuTab;
    auto model = signedInModel(PlumoraFeatureAvailability::enabled, PlumoraFeatureAvailability::enabled);
    ASSERT_TRUE(model->stateParts().access->companionFeaturesUnlocked());
    EXPECT_EQ(tabBar(*model), (QList<PlumoraMenuTab>{home, settings})) << "no companion yet";

    selectAndLoad(*model, pebblePack());

    // The shop is not built: its tab would open onto a blank panel.
    EXPECT_EQ(tabBar(*model), (QList<PlumoraMenuTab>{home, quests, inventory, friends, settings}));
    for (PlumoraMenuTab tab : {quests, inventory})
        EXPECT_FALSE(model->menuParts().menu->isMenuTabLocked(tab)) << rawValue(tab).toStdString();
    model->menuParts().menu->setActiveMenuTab(inventory);
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), inventory);
    model->menuParts().menu->setActiveMenuTab(shop);
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), inventory) << "a tab without a page opened";
}

TEST_F(SignedInCompanionTabs, ATabShowsOnceItsPageIsRegisteredAndGoesWithIt)
{
    using enum PlumoraMenuTab;
    auto model = signedInModel(PlumoraFeatureAvailability::enabled, PlumoraFeatureAvailability::enabled);
    selectAndLoad(*model, pebblePack());
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    const QUrl page(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraRoutePanelCard.qml"));

    ASSERT_TRUE(pages.registerPage(PlumoraMenuRoute::ofTab(friends), page));
    EXPECT_EQ(tabBar(*model), (QList<PlumoraMenuTab>{home, quests, inventory, friends, settings}));
    model->menuParts().menu->setActiveMenuTab(friends);
    ASSERT_EQ(model->menuParts().menu->activeMenuTab(), friends);

    // The open tab whose page goes returns the panel home.
    ASSERT_TRUE(pages.unregisterPage(PlumoraMenuRoute::ofTab(friends)));
    EXPECT_EQ(tabBar(*model), (QList<PlumoraMenuTab>{home, quests, inventory, settings}));
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), home);
}

TEST_F(SignedInCompanionTabs, WithTheShippedFeaturesTheInventoryShows)
{
    using enum PlumoraMenuTab;
    // The quests are shown but not enabled and the shop is off until the remote flags say so.
    auto model = signedInModel(PlumoraFeatureFlags{}.quests, PlumoraFeatureFlags{}.tokenShop);
    selectAndLoad(*model, pebblePack());
    EXPECT_EQ(tabBar(*model), (QList<PlumoraMenuTab>{home, inventory, friends, settings}));
}

TEST_F(AppModelMenuWiring, AQueuedReminderPutsTheTraysSleepingBadgeUp)
{
    AppModel model(environment());
    QSignalSpy changes(model.menuParts().menu.get(), &MenuPanelModel::queuedReminderChanged);
    EXPECT_FALSE(model.menuParts().menu->hasQueuedReminder());

    model.companionParts().companionScene->updateState([](CompanionRuntimeState& state) {
        state.queuedReminder = ReminderItem{.id = QUuid::createUuid(), .title = QStringLiteral("Stretch")};
    });

    EXPECT_TRUE(model.menuParts().menu->hasQueuedReminder());
    EXPECT_EQ(changes.count(), 1);
}

// --- Sign-in from the panel ---

TEST_F(AppModelMenuWiring, ReturnInThePasswordFieldSubmitsTheSignIn)
{
    AppModel model(environment());
    model.menuParts().menu->lifecycle()->handleProfileFieldSubmit(QStringLiteral("password"));
    EXPECT_TRUE(waitUntil([&] { return model.accountParts().account->profileAuth()->hasStatusMessage(); }));
    EXPECT_EQ(model.accountParts().account->profileAuth()->statusMessage(),
              QStringLiteral("Add your email and password first."));
}

TEST_F(AppModelMenuWiring, ALockedTabSendsTheGuestToTheSignInSheet)
{
    AppModel model(environment());
    model.menuParts().menu->setActiveMenuTab(PlumoraMenuTab::companion);
    EXPECT_EQ(model.accountParts().account->profileAuth()->statusMessage(),
              QString::fromUtf8(MenuTabRules::lockedTabMessage));
    EXPECT_EQ(model.menuParts().menu->activeMenuTab(), PlumoraMenuTab::settings);
}

TEST_F(AppModelMenuWiring, ThePanelFollowsTheSignInSheet)
{
    AppModel model(environment());
    MenuSurfaceState& surface = *model.menuParts().menu->surfaceState();
    ProfileAuthController& sheet = *model.accountParts().account->profileAuth();
    model.menuParts().menu->setActiveMenuTab(PlumoraMenuTab::settings);
    surface.setEmailAuthExpanded(true);

    model.accountParts().account->setProfileAuthMode(QStringLiteral("createAccount"));
    EXPECT_TRUE(waitUntil([&] {
        return surface.focusedField() == PlumoraMenuSurface::FocusField::displayName;
    })) << "the create-account form starts at the display name";

    QSignalSpy draft(model.menuParts().menu->sharedRows(),
                     &MenuSharedRowsModel::profileDisplayNameDraftChanged);
    sheet.setDisplayNameDraft(QStringLiteral("  Ada "));
    EXPECT_EQ(draft.count(), 1);
    EXPECT_EQ(model.menuParts().menu->sharedRows()->trimmedProfileDisplayNameDraft(), QStringLiteral("Ada"));

    // While the browser has a provider's sign-in, the guest's panel may close.
    sheet.setPending(true);
    sheet.setPendingOAuthProviderID(QStringLiteral("google"));
    EXPECT_TRUE(model.menuParts().menu->outsideSignInPending());
}

} // namespace
} // namespace plumora::testing
