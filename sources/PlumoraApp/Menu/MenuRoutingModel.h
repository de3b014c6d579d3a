#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/MenuRoutingRelays.h"
#include "PlumoraApp/Menu/MenuSharedRowsModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/PlumoraMenuTab.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelPresence.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <QProcessEnvironment>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class Clock;
class CommunityChatStateModel;
class CompanionSpeechController;
class CompanionSpeechStateModel;
class NookPresentationModel;
class OverlayHost;
class ShopStateModel;
class UserDefaults;

// The parts and services the routing is built over; each outlives it.
struct MenuRoutingParts
{
    Clock& clock;
    UserDefaults& defaults;
    AccessModel& access;
    AppSettingsModel& settings;
    ShopStateModel& shop;
    NookPresentationModel& nook;
    CommunityChatStateModel& communityChat;
    // Shown or hidden with the panel.
    OverlayHost& overlay;
    // What parts built after the menu answer for it, as relays they join.
    MenuRoutingRelays& relays;
    // Absent in tests that do not look at permissions.
    PrivacyPermissions* permissions = nullptr;
    QProcessEnvironment processEnvironment;
    // Whether the developer tab is offered, decided once at start.
    bool devTabEnabled = false;
    // The screens the panel sizes itself by (null: none) and the status line the panel's file
    // pickers report to (null: not reported).
    const ScreenProvider* screens = nullptr;
    AppStatusModel* status = nullptr;
    // For the shared rows' voice readouts (null: nobody speaks).
    const CompanionSpeechStateModel* speech = nullptr;
    const CompanionSpeechController* voice = nullptr;
};

// Which page the menu panel shows: the active tab, the pages that lie over the tabs, the open or
// closed panel, and the rules that hide and lock tabs. Selecting a tab tidies what the previous
// page left open (a try-on, the companion switcher, the nook).
class MenuRoutingModel : public MenuPanelModel,
                         public MenuPanelPresence,
                         public SettingsMenu,
                         public CommunityChatPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The selected tab's raw value ("home").
    Q_PROPERTY(QString activeMenuTab READ activeMenuTabName NOTIFY activeMenuTabChanged)
    // The page the panel draws: a tab's raw value, "communityChat", "releaseNotes" or "integrations".
    Q_PROPERTY(QString activeMenuRoute READ activeMenuRouteName NOTIFY activeMenuRouteChanged)
    // The panel is open.
    Q_PROPERTY(bool menuPresented READ menuPresented NOTIFY menuPresentedChanged)
    // Depth of the panel's glass material, 0 to 1.
    Q_PROPERTY(double menuGlassDepth READ menuGlassDepth WRITE setMenuGlassDepth NOTIFY menuGlassDepthChanged)
    // The inventory tab's page: "accessories", "food" or "nooks".
    Q_PROPERTY(QString activeInventoryTab READ activeInventoryTabName WRITE selectInventoryTab NOTIFY
                   activeInventoryTabChanged)
    // The companion switcher on the home card is open.
    Q_PROPERTY(bool menuCompanionSwitcherExpanded READ menuCompanionSwitcherExpanded WRITE
                   setMenuCompanionSwitcherExpanded NOTIFY menuCompanionSwitcherExpandedChanged)
    // The developer tab is offered.
    Q_PROPERTY(bool devTabEnabled READ devTabEnabled CONSTANT)
    // The pack inspector is shown.
    Q_PROPERTY(bool inspectorPresented READ inspectorPresented WRITE setInspectorPresented NOTIFY
                   inspectorPresentedChanged)
    // The community chat page lies over the tabs.
    Q_PROPERTY(bool communityChatPresented READ communityChatPresented WRITE setCommunityChatPresented NOTIFY
                   communityChatPresentedChanged)
    // The release notes page lies over the tabs.
    Q_PROPERTY(bool releaseNotesPresented READ releaseNotesPresented WRITE setReleaseNotesPresented NOTIFY
                   releaseNotesPresentedChanged)
    // The companion selector is shown, and whether in its overlay form on the desktop.
    Q_PROPERTY(bool companionSelectorPresented READ companionSelectorPresented WRITE
                   setCompanionSelectorPresented NOTIFY companionSelectorPresentedChanged)
    Q_PROPERTY(bool companionSelectorOverlayPromoted READ companionSelectorOverlayPromoted WRITE
                   setCompanionSelectorOverlayPromoted NOTIFY companionSelectorOverlayPromotedChanged)
    // The permission row the settings page points to (its raw value); empty when none.
    Q_PROPERTY(
        QString highlightedPermission READ highlightedPermissionName NOTIFY highlightedPermissionChanged)
    // Incremented to spotlight that row again.
    Q_PROPERTY(
        quint64 permissionSpotlightToken READ permissionSpotlightToken NOTIFY permissionSpotlightTokenChanged)
    // The developer mode that steps through the pack's reactions.
    Q_PROPERTY(bool reactionAuditMode READ reactionAuditMode WRITE setReactionAuditMode NOTIFY
                   reactionAuditModeChanged)
    // The panel's transient view state that every page shares.
    Q_PROPERTY(plumora::MenuSurfaceState* surfaceState READ surfaceState CONSTANT)
    // The page each route shows.
    Q_PROPERTY(plumora::MenuPageRegistry* pageRegistry READ pageRegistry CONSTANT)
    // The panel's size, focus and view-state handlers, and the header's drag to the host.
    Q_PROPERTY(plumora::MenuSurfaceLifecycle* lifecycle READ lifecycle CONSTANT)
    // What the pages' shared rows show (volume readout, status tint, divider, version, ...).
    Q_PROPERTY(plumora::MenuSharedRowsModel* sharedRows READ sharedRows CONSTANT)

public:
    explicit MenuRoutingModel(const MenuRoutingParts& parts, QObject* parent = nullptr);
    ~MenuRoutingModel() override;

    // What the compositions above the menu answer for it.
    const MenuRoutingPorts& ports() const { return m_ports; }
    // The relays the compositions built after the menu join for their parts' lifetimes.
    MenuRoutingRelays& relays() const { return m_relays; }

    // Whether a tab shows now, and whether it is locked now.
    bool isMenuTabVisible(PlumoraMenuTab tab) const;
    bool isMenuTabLocked(PlumoraMenuTab tab) const;
    Q_INVOKABLE bool isMenuTabVisible(const QString& tab) const;
    Q_INVOKABLE bool isMenuTabLocked(const QString& tab) const;

    // Selects a tab by the rules: a hidden tab is refused (the panel leaves it for home when it
    // was showing it), a locked one shows the sign-in gate instead.
    void setActiveMenuTab(PlumoraMenuTab tab);
    // The tab bar's action, by raw value; unknown names are ignored.
    Q_INVOKABLE void selectMenuTab(const QString& tab);
    // Lands on a tab whatever the rules, only closing the pages over the tabs.
    void forceActiveMenuTab(PlumoraMenuTab tab);
    // The settings tab's profile card, with the drafts primed.
    Q_INVOKABLE void activateProfileMenuRoute();

    PlumoraMenuTab activeMenuTab() const { return m_activeMenuTab; }
    PlumoraMenuRoute activeMenuRoute() const;
    bool menuPresented() const override { return m_menuPresented; }
    double menuGlassDepth() const { return m_menuGlassDepth; }
    void setMenuGlassDepth(double depth);
    PlumoraInventoryTab activeInventoryTab() const { return m_activeInventoryTab; }
    void setActiveInventoryTab(PlumoraInventoryTab tab);
    bool menuCompanionSwitcherExpanded() const { return m_menuCompanionSwitcherExpanded; }
    void setMenuCompanionSwitcherExpanded(bool expanded);
    bool devTabEnabled() const { return m_devTabEnabled; }
    bool inspectorPresented() const { return m_inspectorPresented; }
    void setInspectorPresented(bool presented);
    bool communityChatPresented() const override { return m_communityChatPresented; }
    void setCommunityChatPresented(bool presented) override;
    // The community chat page lies over the release notes and the integrations page.
    void hideReleaseNotesAndIntegrations() override;
    bool releaseNotesPresented() const { return m_releaseNotesPresented; }
    void setReleaseNotesPresented(bool presented);
    bool companionSelectorPresented() const { return m_companionSelectorPresented; }
    void setCompanionSelectorPresented(bool presented);
    bool companionSelectorOverlayPromoted() const { return m_companionSelectorOverlayPromoted; }
    void setCompanionSelectorOverlayPromoted(bool promoted);
    std::optional<PlumoraPrivacyPermission> highlightedPermission() const override
    {
        return m_highlightedPermission;
    }
    void setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission) override;
    quint64 permissionSpotlightToken() const { return m_permissionSpotlightToken; }
    void setPermissionSpotlightToken(quint64 token);
    // SettingsMenu: spotlights the row again even when it already is.
    void bumpPermissionSpotlightToken() override
    {
        setPermissionSpotlightToken(m_permissionSpotlightToken + 1);
    }
    bool reactionAuditMode() const { return m_reactionAuditMode; }
    // Leaving the audit mode (or confirming it off) restarts its walk.
    void setReactionAuditMode(bool enabled);
    int reactionAuditIndex() const { return m_reactionAuditIndex; }
    void setReactionAuditIndex(int index) { m_reactionAuditIndex = index; }

    MenuSurfaceState* surfaceState() const { return m_surfaceState.get(); }
    MenuPageRegistry* pageRegistry() const { return m_pageRegistry.get(); }
    MenuSurfaceLifecycle* lifecycle() const { return m_lifecycle.get(); }
    MenuSharedRowsModel* sharedRows() const { return m_sharedRows.get(); }

    // The integrations page opened or closed (the hub forwards its owner's change).
    void integrationsRouteChanged() { refreshRoute(); }

    // MenuPanelModel: what the status item asks.
    bool preAuthIntroPlaying() const override;
    // The onboarding places the figure now (absent: it never does).
    bool onboardingOwnsStage() const;
    bool preAuthCompanionSelectionActive() const override;
    bool companionFeaturesUnlocked() const override;
    bool outsideSignInPending() const override;
    bool shouldSuppressPersistedProfileBootstrap() const override;
    bool isAuthenticated() const override;
    bool hasQueuedReminder() const override;
    QSize fallbackMenuSize() const override;
    void presentRegistrationGate() override;
    // The panel opened or closed: opening counts the day and closes nothing; closing folds the
    // switcher and the nook and lets the desktop catch up.
    void setMenuPresented(bool presented) override;
    void suspendNotchPresenceIfNeeded() override;

    // SettingsMenu, and the access part's profile editor.
    void showSettingsTab() override { setActiveMenuTab(PlumoraMenuTab::settings); }
    // The access part's tab check: the panel returns home when the active tab is hidden.
    void showHomeIfActiveMenuTabHidden();

    // A page whose feature went off returns the panel home.
    void leaveQuestsTabIfActive();
    void leaveShopTabIfActive();

Q_SIGNALS:
    void activeMenuTabChanged();
    void activeMenuRouteChanged();
    void menuPresentedChanged();
    // The panel opened (after menuPresentedChanged): a panel session starts.
    void menuSessionStarted();
    // The panel is closing (before menuPresentedChanged): the session ends.
    void menuSessionEnding();
    void menuGlassDepthChanged();
    void activeInventoryTabChanged();
    void menuCompanionSwitcherExpandedChanged();
    void inspectorPresentedChanged();
    void communityChatPresentedChanged();
    void releaseNotesPresentedChanged();
    void companionSelectorPresentedChanged();
    void companionSelectorOverlayPromotedChanged();
    void highlightedPermissionChanged();
    void permissionSpotlightTokenChanged();
    void reactionAuditModeChanged();
    // Which tabs show or lock may have changed (a pack selected, flags or access changed).
    void menuTabsChanged();

    // What the panel tells the parts built after it, which connect what they carry out.
    // The settings tab or the panel came into view: launch at login is read again.
    void launchAtLoginRefreshRequested();
    // The panel closed: a response animation whose expiry passed while polling was suspended ends.
    void desktopResponseSettleRequested();
    // The panel opened over the companion on the desktop: its autonomous movement settles.
    void desktopAutonomyMovementSettleRequested();
    // The panel went back to its default place: the notch presence suspends.
    void notchPresenceSuspendRequested();

private:
    // What the surface tells its host goes out as this panel model's reports.
    void forwardSurfaceReports();
    void dismissOverlyingPages();
    void setActiveMenuTabValue(PlumoraMenuTab tab);
    void refreshRoute();
    // Tells the panel the route changed, then has the surface report the new page's size.
    void announceMenuRouteChange();
    QString activeMenuTabName() const { return rawValue(m_activeMenuTab); }
    QString activeMenuRouteName() const { return activeMenuRoute().name(); }
    QString activeInventoryTabName() const { return rawValue(m_activeInventoryTab); }
    void selectInventoryTab(const QString& tab);
    QString highlightedPermissionName() const;

    Clock& m_clock;
    AccessModel& m_access;
    AppSettingsModel& m_settings;
    ShopStateModel& m_shop;
    NookPresentationModel& m_nook;
    CommunityChatStateModel& m_communityChat;
    OverlayHost& m_overlay;
    PrivacyPermissions* m_permissions;
    const QProcessEnvironment m_processEnvironment;
    MenuRoutingRelays& m_relays;
    MenuRoutingPorts m_ports;

    PlumoraMenuTab m_activeMenuTab = PlumoraMenuTab::home;
    PlumoraMenuRoute m_publishedRoute;
    bool m_menuPresented = false;
    double m_menuGlassDepth = 0.78;
    PlumoraInventoryTab m_activeInventoryTab = PlumoraInventoryTab::accessories;
    bool m_menuCompanionSwitcherExpanded = false;
    const bool m_devTabEnabled;
    bool m_inspectorPresented = false;
    bool m_communityChatPresented = false;
    bool m_releaseNotesPresented = false;
    bool m_companionSelectorPresented = false;
    bool m_companionSelectorOverlayPromoted = false;
    std::optional<PlumoraPrivacyPermission> m_highlightedPermission;
    quint64 m_permissionSpotlightToken = 0;
    bool m_reactionAuditMode = false;
    int m_reactionAuditIndex = 0;

    std::unique_ptr<MenuSurfaceState> m_surfaceState;
    std::unique_ptr<MenuPageRegistry> m_pageRegistry;
    std::unique_ptr<MenuSurfaceLifecycle> m_lifecycle;
    std::unique_ptr<MenuSharedRowsModel> m_sharedRows;
};

} // namespace plumora
