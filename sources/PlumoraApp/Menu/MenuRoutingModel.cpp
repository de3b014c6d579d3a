#include "PlumoraApp/Menu/MenuRoutingModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuTabRules.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QCoreApplication>

namespace plumora {

namespace {
// The glass depth is no longer a setting; an older build's stored value is dropped.
const QString kLegacyMenuGlassDepthKey = QStringLiteral("plumora.menuGlassDepth");
} // namespace

MenuRoutingModel::MenuRoutingModel(const MenuRoutingParts& parts, QObject* parent)
    : MenuPanelModel(parent), m_clock(parts.clock), m_access(parts.access), m_settings(parts.settings),
      m_shop(parts.shop), m_nook(parts.nook), m_communityChat(parts.communityChat), m_overlay(parts.overlay),
      m_permissions(parts.permissions), m_processEnvironment(parts.processEnvironment),
      m_relays(parts.relays), m_ports{.companion = parts.relays.companion,
                                      .onboarding = parts.relays.onboarding,
                                      .signIn = parts.relays.signIn,
                                      .integrations = parts.relays.integrations},
      m_devTabEnabled(parts.devTabEnabled),
      m_surfaceState(std::make_unique<MenuSurfaceState>(storedRealtimeVoiceHotkeyChord(parts.defaults))),
      m_pageRegistry(std::make_unique<MenuPageRegistry>())
{
    m_lifecycle =
        std::make_unique<MenuSurfaceLifecycle>(MenuSurfaceLifecycleParts{.clock = m_clock,
                                                                         .routing = *this,
                                                                         .access = m_access,
                                                                         .settings = m_settings,
                                                                         .communityChat = m_communityChat,
                                                                         .state = *m_surfaceState,
                                                                         .signIn = parts.relays.surfaceSignIn,
                                                                         .friends = parts.relays.friends,
                                                                         .screens = parts.screens,
                                                                         .status = parts.status});
    forwardSurfaceReports();
    // The running build's version, as start-up set it (empty in tests: "dev").
    m_sharedRows = std::make_unique<MenuSharedRowsModel>(
        MenuSharedRowsModel::Parts{.routing = *this,
                                   .access = m_access,
                                   .settings = m_settings,
                                   .signIn = parts.relays.surfaceSignIn,
                                   .applicationVersion = QCoreApplication::applicationVersion(),
                                   .speech = parts.speech,
                                   .voice = parts.voice});
    parts.defaults.remove(kLegacyMenuGlassDepthKey);
    m_publishedRoute = activeMenuRoute();

    connect(&m_access, &AccessModel::userProfileChanged, this, &MenuRoutingModel::announceMenuRouteChange);
    connect(&m_access, &AccessModel::companionFeaturesUnlockedChanged, this,
            &MenuRoutingModel::menuTabsChanged);
    connect(&m_settings, &AppSettingsModel::featureFlagsChanged, this, &MenuRoutingModel::menuTabsChanged);
    // A tab shows only with its page; the open tab whose page goes returns the panel home.
    connect(m_pageRegistry.get(), &MenuPageRegistry::pagesChanged, this, [this] {
        showHomeIfActiveMenuTabHidden();
        Q_EMIT menuTabsChanged();
    });
}

MenuRoutingModel::~MenuRoutingModel() = default;

void MenuRoutingModel::forwardSurfaceReports()
{
    const MenuSurfaceLifecycle* lifecycle = m_lifecycle.get();
    connect(lifecycle, &MenuSurfaceLifecycle::preferredSizeReported, this,
            &MenuPanelModel::menuPreferredSizeReported);
    connect(lifecycle, &MenuSurfaceLifecycle::systemModalPresentationReported, this,
            &MenuPanelModel::menuSystemModalPresentationReported);
    connect(lifecycle, &MenuSurfaceLifecycle::dragBeganReported, this,
            &MenuPanelModel::menuDragBeganReported);
    connect(lifecycle, &MenuSurfaceLifecycle::dragChangedReported, this,
            &MenuPanelModel::menuDragChangedReported);
    connect(lifecycle, &MenuSurfaceLifecycle::dragEndedReported, this,
            &MenuPanelModel::menuDragEndedReported);
    connect(lifecycle, &MenuSurfaceLifecycle::resetReported, this, &MenuPanelModel::menuResetReported);
    connect(lifecycle, &MenuSurfaceLifecycle::restoreAfterSystemPickerReported, this,
            &MenuPanelModel::menuRestoreAfterSystemPickerReported);
    connect(lifecycle, &MenuSurfaceLifecycle::launchAtLoginRefreshRequested, this,
            &MenuRoutingModel::launchAtLoginRefreshRequested);
}

bool MenuRoutingModel::isMenuTabVisible(PlumoraMenuTab tab) const
{
    const bool hasPack = m_ports.companion.hasSelectedPack();
    const bool hasPage = m_pageRegistry->page(PlumoraMenuRoute::ofTab(tab)).has_value();
    return MenuTabRules::isMenuTabVisible(tab, hasPack, hasPage, m_settings.featureFlags());
}

bool MenuRoutingModel::isMenuTabLocked(PlumoraMenuTab tab) const
{
    return MenuTabRules::isMenuTabLocked(tab, preAuthCompanionSelectionActive(), companionFeaturesUnlocked());
}

bool MenuRoutingModel::isMenuTabVisible(const QString& tab) const
{
    const auto parsed = fromRawValue<PlumoraMenuTab>(tab);
    return parsed && isMenuTabVisible(*parsed);
}

bool MenuRoutingModel::isMenuTabLocked(const QString& tab) const
{
    const auto parsed = fromRawValue<PlumoraMenuTab>(tab);
    return !parsed || isMenuTabLocked(*parsed);
}

void MenuRoutingModel::selectMenuTab(const QString& tab)
{
    if (const auto parsed = fromRawValue<PlumoraMenuTab>(tab))
        setActiveMenuTab(*parsed);
}

void MenuRoutingModel::setActiveMenuTab(PlumoraMenuTab tab)
{
    // A try-on ends whenever another tab is asked for, even one that turns out hidden or locked.
    if (tab != PlumoraMenuTab::shop) {
        m_shop.setShopPreviewActive(false);
        m_shop.setPreviewFocusItemID(std::nullopt);
    }
    if (!isMenuTabVisible(tab)) {
        if (m_activeMenuTab == tab)
            setActiveMenuTabValue(PlumoraMenuTab::home);
        return;
    }
    if (isMenuTabLocked(tab)) {
        std::optional<QString> message = QString::fromUtf8(MenuTabRules::lockedTabMessage);
        if (m_access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked) {
            const QString explanation = m_access.appAccessBlockedMessage();
            message = explanation.isEmpty() ? std::nullopt : std::optional<QString>(explanation);
        }
        m_ports.signIn.presentRegistrationGate(message, false, false);
        return;
    }

    dismissOverlyingPages();
    if (tab != PlumoraMenuTab::home && tab != PlumoraMenuTab::companion) {
        setMenuCompanionSwitcherExpanded(false);
        m_ports.onboarding.clearChooseConfirmPackID();
    }
    if (tab != PlumoraMenuTab::inventory) {
        m_nook.tearDownNookHover();
        if (m_nook.nookEditingEnabled() || m_nook.nookExpansionProgress() > 0)
            m_nook.setNookExpanded(false);
    }
    setActiveMenuTabValue(tab);

    // Reselecting a tab repeats its effects: settings refreshes again, quests counts again.
    if (tab == PlumoraMenuTab::settings) {
        Q_EMIT launchAtLoginRefreshRequested();
        if (m_permissions)
            m_settings.setPermissionStatuses(m_permissions->statuses());
    }
}

void MenuRoutingModel::forceActiveMenuTab(PlumoraMenuTab tab)
{
    dismissOverlyingPages();
    setActiveMenuTabValue(tab);
}

void MenuRoutingModel::activateProfileMenuRoute()
{
    dismissOverlyingPages();
    m_access.primeProfileDraftsIfNeeded();
    setActiveMenuTabValue(PlumoraMenuTab::settings);
}

void MenuRoutingModel::showHomeIfActiveMenuTabHidden()
{
    if (!isMenuTabVisible(m_activeMenuTab))
        setActiveMenuTabValue(PlumoraMenuTab::home);
}

void MenuRoutingModel::leaveQuestsTabIfActive()
{
    if (m_activeMenuTab == PlumoraMenuTab::quests)
        setActiveMenuTab(PlumoraMenuTab::home);
}

void MenuRoutingModel::leaveShopTabIfActive()
{
    if (m_activeMenuTab == PlumoraMenuTab::shop)
        setActiveMenuTab(PlumoraMenuTab::home);
}

void MenuRoutingModel::dismissOverlyingPages()
{
    // The chat's status line is cleared only with the page it belongs to.
    if (m_communityChatPresented) {
        setCommunityChatPresented(false);
        m_communityChat.setCommunityChatStatusMessage(std::nullopt);
    }
    hideReleaseNotesAndIntegrations();
    refreshRoute();
}

void MenuRoutingModel::hideReleaseNotesAndIntegrations()
{
    setReleaseNotesPresented(false);
    m_ports.integrations.setRoutePresented(false);
}

PlumoraMenuRoute MenuRoutingModel::activeMenuRoute() const
{
    if (m_communityChatPresented)
        return PlumoraMenuRoute::communityChat();
    if (m_releaseNotesPresented)
        return PlumoraMenuRoute::releaseNotes();
    if (m_ports.integrations.routePresented())
        return PlumoraMenuRoute::integrations();
    return PlumoraMenuRoute::ofTab(m_activeMenuTab);
}

void MenuRoutingModel::refreshRoute()
{
    if (published::assignValue(m_publishedRoute, activeMenuRoute())) {
        Q_EMIT activeMenuRouteChanged();
        announceMenuRouteChange();
    }
}

void MenuRoutingModel::announceMenuRouteChange()
{
    // The panel drops the old route's size when it hears of a change. The surface's views follow
    // the route at once, so they have measured the new page before that: the size is reported
    // again, after the drop, or the panel would keep the route's fixed fallback height.
    Q_EMIT menuRouteChanged();
    m_lifecycle->reportCurrentPreferredSize();
}

void MenuRoutingModel::setActiveMenuTabValue(PlumoraMenuTab tab)
{
    if (published::assignValue(m_activeMenuTab, tab))
        Q_EMIT activeMenuTabChanged();
    refreshRoute();
}

void MenuRoutingModel::setMenuGlassDepth(double depth)
{
    if (published::assignValue(m_menuGlassDepth, depth))
        Q_EMIT menuGlassDepthChanged();
}

void MenuRoutingModel::setActiveInventoryTab(PlumoraInventoryTab tab)
{
    if (published::assignValue(m_activeInventoryTab, tab))
        Q_EMIT activeInventoryTabChanged();
}

void MenuRoutingModel::selectInventoryTab(const QString& tab)
{
    if (const auto parsed = fromRawValue<PlumoraInventoryTab>(tab))
        setActiveInventoryTab(*parsed);
}

void MenuRoutingModel::setMenuCompanionSwitcherExpanded(bool expanded)
{
    if (published::assignValue(m_menuCompanionSwitcherExpanded, expanded))
        Q_EMIT menuCompanionSwitcherExpandedChanged();
}

void MenuRoutingModel::setInspectorPresented(bool presented)
{
    if (published::assignValue(m_inspectorPresented, presented))
        Q_EMIT inspectorPresentedChanged();
}

void MenuRoutingModel::setCommunityChatPresented(bool presented)
{
    if (published::assignValue(m_communityChatPresented, presented))
        Q_EMIT communityChatPresentedChanged();
    refreshRoute();
}

void MenuRoutingModel::setReleaseNotesPresented(bool presented)
{
    if (published::assignValue(m_releaseNotesPresented, presented))
        Q_EMIT releaseNotesPresentedChanged();
    refreshRoute();
}

void MenuRoutingModel::setCompanionSelectorPresented(bool presented)
{
    if (published::assignValue(m_companionSelectorPresented, presented))
        Q_EMIT companionSelectorPresentedChanged();
}

void MenuRoutingModel::setCompanionSelectorOverlayPromoted(bool promoted)
{
    if (published::assignValue(m_companionSelectorOverlayPromoted, promoted))
        Q_EMIT companionSelectorOverlayPromotedChanged();
}

void MenuRoutingModel::setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission)
{
    if (published::assignValue(m_highlightedPermission, permission))
        Q_EMIT highlightedPermissionChanged();
}

QString MenuRoutingModel::highlightedPermissionName() const
{
    return m_highlightedPermission ? rawValue(*m_highlightedPermission) : QString();
}

void MenuRoutingModel::setPermissionSpotlightToken(quint64 token)
{
    if (published::assignValue(m_permissionSpotlightToken, token))
        Q_EMIT permissionSpotlightTokenChanged();
}

void MenuRoutingModel::setReactionAuditMode(bool enabled)
{
    if (published::assignValue(m_reactionAuditMode, enabled))
        Q_EMIT reactionAuditModeChanged();
    if (!m_reactionAuditMode)
        m_reactionAuditIndex = 0;
}

void MenuRoutingModel::setMenuPresented(bool presented)
{
    if (presented == m_menuPresented)
        return;
    if (!presented) {
        setMenuCompanionSwitcherExpanded(false);
        m_ports.onboarding.clearChooseConfirmPackID();
        m_nook.tearDownNookHover();
        // A room being edited stays open: the panel also closes when the person reaches for the
        // room its "Edit nook" opened, and the room's own "Done" ends editing.
        if (!m_nook.nookEditingEnabled() && m_nook.nookExpansionProgress() > 0)
            m_nook.setNookExpanded(false);
        Q_EMIT desktopResponseSettleRequested();
        Q_EMIT menuSessionEnding();
    }

    m_menuPresented = presented;
    Q_EMIT menuPresentedChanged();

    if (presented) {
        Q_EMIT menuSessionStarted();
        if (m_ports.companion.companionOnDesktop())
            Q_EMIT desktopAutonomyMovementSettleRequested();
    }
    m_overlay.syncOverlayVisibility();
}

bool MenuRoutingModel::preAuthIntroPlaying() const
{
    return m_ports.onboarding.preAuthIntroPlaying();
}

bool MenuRoutingModel::onboardingOwnsStage() const
{
    return m_ports.onboarding.onboardingOwnsStage();
}

bool MenuRoutingModel::preAuthCompanionSelectionActive() const
{
    return m_ports.onboarding.preAuthCompanionSelectionActive();
}

bool MenuRoutingModel::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

bool MenuRoutingModel::outsideSignInPending() const
{
    return m_ports.signIn.outsideSignInPending();
}

bool MenuRoutingModel::shouldSuppressPersistedProfileBootstrap() const
{
    return ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_processEnvironment);
}

bool MenuRoutingModel::isAuthenticated() const
{
    return m_access.isAuthenticated();
}

bool MenuRoutingModel::hasQueuedReminder() const
{
    return m_ports.companion.hasQueuedReminder();
}

QSize MenuRoutingModel::fallbackMenuSize() const
{
    return m_lifecycle->fallbackSize().toSize();
}

void MenuRoutingModel::presentRegistrationGate()
{
    m_ports.signIn.presentRegistrationGate(std::nullopt, false, false);
}

void MenuRoutingModel::suspendNotchPresenceIfNeeded()
{
    Q_EMIT notchPresenceSuspendRequested();
}

} // namespace plumora
