#pragma once

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "TestSupport/Fixtures.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace plumora::testing {

class FakeMenuCompanion final : public MenuCompanionPort
{
public:
    bool hasSelectedPack() const override { return hasPack; }
    bool companionOnDesktop() const override { return onDesktop; }
    bool hasQueuedReminder() const override { return queuedReminder; }
    bool hasPack = true;
    bool onDesktop = true;
    bool queuedReminder = false;
};

// Stands in for the sign-in gate: records what it was asked and, like the real one, routes the
// panel to the profile card.
class FakeMenuSignIn final : public MenuSignInPort
{
public:
    void presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                 bool dismissDesktopControls) override
    {
        messages.push_back(message);
        revealedMenu = revealedMenu || revealMenu;
        dismissedControls = dismissedControls || dismissDesktopControls;
        if (menu)
            menu->activateProfileMenuRoute();
    }
    bool outsideSignInPending() const override { return pending; }
    MenuRoutingModel* menu = nullptr;
    std::vector<std::optional<QString>> messages;
    bool revealedMenu = false;
    bool dismissedControls = false;
    bool pending = false;
};

// What the routing asks of the desktop, counted as the desktop's compositions would carry it out.
struct CountedMenuDesktopRequests
{
    int responseSettles = 0;
    int autonomySettles = 0;
    int notchSuspends = 0;
};

// Launch at login read again, as the menu's composition has the settings do it.
struct CountedLaunchAtLoginRefreshes
{
    int refreshes = 0;
};

class FakeMenuOverlayHost final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override { ++visibilitySyncs; }
    void syncOverlayInteractionMode() override { ++interactionSyncs; }
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}
    int visibilitySyncs = 0;
    int interactionSyncs = 0;
};

inline PlumoraUserProfile menuTestSignedInProfile()
{
    return {.id = QStringLiteral("user-1"),
            .email = QStringLiteral("ada@example.com"),
            .displayName = QStringLiteral("Ada"),
            .isAuthenticated = true};
}

// The routing over real parts, with every port a recording fake: signed in, a pack selected,
// quests and the shop switched on.
class MenuTestParts
{
public:
    explicit MenuTestParts(PlumoraUserProfile profile = menuTestSignedInProfile())
        : defaults(UserDefaults::inMemory()),
          settings({.defaults = *defaults, .featureFlags = enabledFlags()}),
          access(profile, true, clock.now(), QLocale::c()), nook({.clock = clock, .overlay = overlay}),
          communityChat({.access = access, .settings = settings}), permissions(makePermissions())
    {
        menu = std::make_unique<MenuRoutingModel>(MenuRoutingParts{.clock = clock,
                                                                   .defaults = *defaults,
                                                                   .access = access,
                                                                   .settings = settings,
                                                                   .shop = shop,
                                                                   .nook = nook,
                                                                   .communityChat = communityChat,
                                                                   .overlay = overlay,
                                                                   .relays = relays,
                                                                   .permissions = permissions.get(),
                                                                   .screens = &screens,
                                                                   .status = &status});
        signIn.menu = menu.get();
        QObject::connect(menu.get(), &MenuRoutingModel::desktopResponseSettleRequested,
                         [this] { ++desktop.responseSettles; });
        QObject::connect(menu.get(), &MenuRoutingModel::desktopAutonomyMovementSettleRequested,
                         [this] { ++desktop.autonomySettles; });
        QObject::connect(menu.get(), &MenuRoutingModel::notchPresenceSuspendRequested,
                         [this] { ++desktop.notchSuspends; });
        QObject::connect(menu.get(), &MenuRoutingModel::launchAtLoginRefreshRequested,
                         [this] { ++launchAtLogin.refreshes; });
        QObject::connect(&access, &AccessModel::settingsTabRequested, menu.get(),
                         &MenuRoutingModel::showSettingsTab);
        QObject::connect(&access, &AccessModel::activeMenuTabMayBeHidden, menu.get(),
                         &MenuRoutingModel::showHomeIfActiveMenuTabHidden);
        // Every tab of the bar has a page, as in the program; a tab shows only with one.
        for (PlumoraMenuTab tab : {PlumoraMenuTab::quests, PlumoraMenuTab::inventory, PlumoraMenuTab::friends,
                                   PlumoraMenuTab::shop, PlumoraMenuTab::settings})
            menu->pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(tab),
                                               fixtureUrl("menu/pages/FixturePage.qml"));
    }

    static PlumoraFeatureFlags enabledFlags()
    {
        PlumoraFeatureFlags flags;
        flags.quests = PlumoraFeatureAvailability::enabled;
        flags.tokenShop = PlumoraFeatureAvailability::enabled;
        return flags;
    }

    SimPrivacyPermissionBackend* simPermissions = nullptr;

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults;
    AppSettingsModel settings;
    AccessModel access;
    ShopStateModel shop;
    FakeMenuOverlayHost overlay;
    NookPresentationModel nook;
    CommunityChatStateModel communityChat;
    std::unique_ptr<PrivacyPermissions> permissions;
    // One 1440 x 900 screen under a 24-point top panel: the panel is at most 790 high.
    SimScreenProvider screens;
    AppStatusModel status{nullptr};
    FakeMenuCompanion companion;
    FakeMenuSignIn signIn;
    CountedMenuDesktopRequests desktop;
    CountedLaunchAtLoginRefreshes launchAtLogin;
    MenuRoutingRelays relays;
    // As the companion's and the account's compositions join them.
    MenuCompanionRelay::Joined companionJoined{relays.companion, companion};
    MenuSignInRelay::Joined signInJoined{relays.signIn, signIn};
    std::unique_ptr<MenuRoutingModel> menu;

private:
    std::unique_ptr<PrivacyPermissions> makePermissions()
    {
        auto backend = std::make_unique<SimPrivacyPermissionBackend>();
        simPermissions = backend.get();
        return std::make_unique<PrivacyPermissions>(std::move(backend));
    }
};

} // namespace plumora::testing
