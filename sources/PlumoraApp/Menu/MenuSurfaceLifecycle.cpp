#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuLogging.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace plumora {

using PlumoraMenuSurface::FocusField;
using PlumoraMenuSurface::MeasuredRegion;
using PlumoraMenuSurface::SettingsAccordionSection;

MenuSurfaceLifecycle::MenuSurfaceLifecycle(const MenuSurfaceLifecycleParts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_routing(parts.routing), m_access(parts.access),
      m_settings(parts.settings), m_communityChat(parts.communityChat), m_state(parts.state),
      m_status(parts.status),
      m_metrics(parts.screens), m_ports{.signIn = parts.signIn, .friends = parts.friends},
      m_lastAuthenticated(parts.access.isAuthenticated()), m_spotlightDismiss(parts.clock)
{
    // Each observer reacts to changes only, never to the value it starts with.
    connect(&m_routing, &MenuRoutingModel::menuPresentedChanged, this, [this] {
        if (m_routing.menuPresented())
            handleMenuSurfaceAppear();
        else
            handleMenuSurfaceDisappear();
    });
    connect(&m_routing, &MenuRoutingModel::activeMenuTabChanged, this, [this] { refreshMenuLayout(true); });
    connect(&m_routing, &MenuRoutingModel::communityChatPresentedChanged, this,
            [this] { refreshMenuLayout(true); });
    connect(&m_routing, &MenuRoutingModel::releaseNotesPresentedChanged, this,
            [this] { refreshMenuLayout(false); });
    connect(&m_routing, &MenuRoutingModel::activeInventoryTabChanged, this,
            &MenuSurfaceLifecycle::handleActiveInventoryTabChange);
    connect(&m_routing, &MenuRoutingModel::permissionSpotlightTokenChanged, this,
            [this] { handlePermissionSpotlightChange(m_routing.permissionSpotlightToken()); });
    connect(&m_communityChat, &CommunityChatStateModel::communityChatSelectedChannelChanged, this,
            &MenuSurfaceLifecycle::handleCommunityChatChannelChange);
    connect(&m_access, &AccessModel::userProfileChanged, this, [this] {
        const bool authenticated = m_access.isAuthenticated();
        if (authenticated == m_lastAuthenticated)
            return;
        m_lastAuthenticated = authenticated;
        handleUserAuthenticationChange();
    });
    connect(&m_access, &AccessModel::appAccessOnboardingPresentedChanged, this,
            &MenuSurfaceLifecycle::refreshSystemModalPresented);
    connect(&m_state, &MenuSurfaceState::avatarImporterPresentedChanged, this,
            &MenuSurfaceLifecycle::refreshSystemModalPresented);
    connect(&m_state, &MenuSurfaceState::bugReportAttachmentImporterPresentedChanged, this,
            &MenuSurfaceLifecycle::refreshSystemModalPresented);
    connect(&m_state, &MenuSurfaceState::diagnosticsExporterPresentedChanged, this,
            &MenuSurfaceLifecycle::refreshSystemModalPresented);
    m_systemModalPresented = m_state.importerPresented() || m_access.appAccessOnboardingPresented();
    connect(&m_state, &MenuSurfaceState::chromeHeightChanged, this,
            &MenuSurfaceLifecycle::tabContentRoomChanged);
    if (parts.screens)
        connect(parts.screens, &ScreenProvider::screensChanged, this,
                &MenuSurfaceLifecycle::tabContentRoomChanged);
}

MenuSurfaceLifecycle::~MenuSurfaceLifecycle() = default;

void MenuSurfaceLifecycle::setSelectedPackID(const std::optional<QString>& packID)
{
    if (published::assignValue(m_selectedPackID, packID))
        handleSelectedPackChange();
}

void MenuSurfaceLifecycle::setCompanionRosterIDs(const QStringList& packIDs)
{
    if (published::assignValue(m_companionRosterIDs, packIDs))
        handlePackCountChange();
}

bool MenuSurfaceLifecycle::isAuthenticated() const
{
    return m_access.isAuthenticated();
}

QSizeF MenuSurfaceLifecycle::fallbackSize() const
{
    return m_metrics.fallbackMenuSize(m_routing.activeMenuRoute(), isAuthenticated());
}

bool MenuSurfaceLifecycle::routeIsTab(std::initializer_list<PlumoraMenuTab> tabs) const
{
    const PlumoraMenuRoute route = m_routing.activeMenuRoute();
    if (route.kind != PlumoraMenuRoute::Kind::tab)
        return false;
    for (const PlumoraMenuTab tab : tabs)
        if (route.tab == tab)
            return true;
    return false;
}

// --- Sizes

double MenuSurfaceLifecycle::tabContentRoom() const
{
    return std::max(
        m_metrics.maximumMenuHeight() - m_state.chromeHeight() - chromeSpacing - contentBottomInset, 0.0);
}

double MenuSurfaceLifecycle::measuredContentHeight(double chromeHeight, double tabContentHeight) const
{
    if (tabContentHeight <= 0)
        return 0;
    // The room is judged against the stored chrome, the height just drawn against the given one.
    if (chromeHeight <= 0)
        return 0;
    const double used = std::min(tabContentRoom(), tabContentHeight);
    if (used <= 0)
        return 0;
    return chromeHeight + chromeSpacing + used + contentBottomInset;
}

double MenuSurfaceLifecycle::fallbackRouteContentHeight(const PlumoraMenuRoute& route) const
{
    double height = m_metrics.fallbackMenuSize(route, isAuthenticated()).height();
    if (m_state.chromeHeight() > 0)
        height -= m_state.chromeHeight() + chromeSpacing + contentBottomInset;
    return std::max(height, 0.0);
}

void MenuSurfaceLifecycle::reportPreferredSize(double chromeHeight, double tabContentHeight)
{
    const double measured = measuredContentHeight(chromeHeight, tabContentHeight);
    const QSizeF fallback = fallbackSize();
    const double height =
        measured > 0 ? std::min(m_metrics.maximumMenuHeight(), std::ceil(measured)) : fallback.height();
    Q_EMIT preferredSizeReported({fallback.width(), height});
}

void MenuSurfaceLifecycle::reportCurrentPreferredSize()
{
    reportPreferredSize(m_state.chromeHeight(), m_state.tabContentHeight());
}

void MenuSurfaceLifecycle::updateMeasuredRegionHeights(const std::map<MeasuredRegion, double>& heights)
{
    const auto measured = [&](MeasuredRegion region, double stored) {
        const auto found = heights.find(region);
        return found == heights.end() ? stored : std::ceil(found->second);
    };
    const double chrome = measured(MeasuredRegion::chrome, m_state.chromeHeight());
    const double content = measured(MeasuredRegion::tabContent, m_state.tabContentHeight());
    if (std::abs(chrome - m_state.chromeHeight()) > heightHysteresis)
        m_state.setChromeHeight(chrome);
    if (std::abs(content - m_state.tabContentHeight()) > heightHysteresis)
        m_state.setTabContentHeight(content);
    if (content > 0)
        m_state.setMeasuredRouteContentHeight(m_routing.activeMenuRoute(), content);
    reportPreferredSize(chrome, content);
}

void MenuSurfaceLifecycle::updateMeasuredRegionHeights(const QVariantMap& heights)
{
    std::map<MeasuredRegion, double> parsed;
    for (auto entry = heights.constBegin(); entry != heights.constEnd(); ++entry) {
        const auto region = fromRawValue<MeasuredRegion>(entry.key());
        bool isNumber = false;
        const double height = entry.value().toDouble(&isNumber);
        // A region the surface does not know, or a height that is no number, is left out.
        if (region && isNumber && std::isfinite(height))
            parsed[*region] = height;
    }
    updateMeasuredRegionHeights(parsed);
}

void MenuSurfaceLifecycle::applyRouteContentHeight()
{
    const PlumoraMenuRoute route = m_routing.activeMenuRoute();
    const auto remembered = m_state.measuredRouteContentHeight(route);
    m_state.setTabContentHeight(remembered && *remembered > 0 ? *remembered
                                                              : fallbackRouteContentHeight(route));
}

void MenuSurfaceLifecycle::refreshMenuLayout(bool scheduleFocus)
{
    applyRouteContentHeight();
    if (scheduleFocus)
        scheduleFocusForCurrentRoute();
    reportPreferredSize(m_state.chromeHeight(), m_state.tabContentHeight());
}

// --- Focus

std::optional<FocusField> MenuSurfaceLifecycle::focusTarget(bool includeFriendUserID) const
{
    const PlumoraMenuRoute route = m_routing.activeMenuRoute();
    if (route.kind == PlumoraMenuRoute::Kind::communityChat)
        return FocusField::communityChat;
    if (route.kind != PlumoraMenuRoute::Kind::tab)
        return std::nullopt;
    if (route.tab == PlumoraMenuTab::settings) {
        if (isAuthenticated() || !m_state.emailAuthExpanded())
            return std::nullopt;
        const auto mode = m_ports.signIn.profileAuthMode();
        return mode == PlumoraProfileAuthMode::createAccount ? FocusField::displayName : FocusField::email;
    }
    if (route.tab == PlumoraMenuTab::friends) {
        if (includeFriendUserID && m_ports.friends.friendsAddPanelPresented())
            return FocusField::friendUserID;
        return std::nullopt;
    }
    return std::nullopt;
}

void MenuSurfaceLifecycle::scheduleFocus(std::optional<FocusField> field)
{
    // The field may only just have been built by the change that asked for it; it takes the
    // focus on the next turn of the event loop. A later request simply overwrites this one.
    QMetaObject::invokeMethod(
        this, [this, field] { m_state.setFocusedField(field); }, Qt::QueuedConnection);
}

void MenuSurfaceLifecycle::scheduleFocusForCurrentRoute()
{
    scheduleFocus(focusTarget(false));
}

void MenuSurfaceLifecycle::requestComposerFocusIfNeeded()
{
    if (const auto target = focusTarget(true))
        scheduleFocus(target);
}

// --- Changes

void MenuSurfaceLifecycle::handleUserAuthenticationChange()
{
    m_state.setEmailAuthExpanded(false);
    if (!isAuthenticated())
        m_state.setSettingsExpandedSection(SettingsAccordionSection::user);
    refreshMenuLayout(false);
}

void MenuSurfaceLifecycle::handleFriendsAddPanelChange()
{
    handleFriendsRouteContentChange(true);
}

void MenuSurfaceLifecycle::handleFriendsRouteContentChange(bool scheduleFocus)
{
    if (!routeIsTab({PlumoraMenuTab::friends}))
        return;
    refreshMenuLayout(false);
    if (scheduleFocus)
        requestComposerFocusIfNeeded();
}

void MenuSurfaceLifecycle::focusFriendChatComposer()
{
    if (routeIsTab({PlumoraMenuTab::friends}))
        scheduleFocus(FocusField::friendChat);
}

void MenuSurfaceLifecycle::handleActiveInventoryTabChange()
{
    if (routeIsTab({PlumoraMenuTab::inventory}))
        refreshMenuLayout(false);
}

void MenuSurfaceLifecycle::handlePackCountChange()
{
    // Another roster changes the home and companion cards' heights; measure them afresh.
    m_state.forgetMeasuredRouteContentHeight(PlumoraMenuRoute::ofTab(PlumoraMenuTab::home));
    m_state.forgetMeasuredRouteContentHeight(PlumoraMenuRoute::ofTab(PlumoraMenuTab::companion));
    if (routeIsTab({PlumoraMenuTab::home, PlumoraMenuTab::companion}))
        refreshMenuLayout(false);
}

void MenuSurfaceLifecycle::handleSelectedPackChange()
{
    if (routeIsTab({PlumoraMenuTab::home, PlumoraMenuTab::companion, PlumoraMenuTab::inventory,
                    PlumoraMenuTab::quests}))
        refreshMenuLayout(false);
}

void MenuSurfaceLifecycle::handleCommunityChatChannelChange()
{
    if (m_routing.communityChatPresented())
        refreshMenuLayout(true);
}

void MenuSurfaceLifecycle::handlePermissionSpotlightChange(quint64 token)
{
    m_state.setActivePermissionSpotlightToken(token);
    m_spotlightDismiss.stop();
    m_state.setSettingsExpandedSection(SettingsAccordionSection::permissions);
    m_state.setPermissionCardSpotlighted(true);
    m_spotlightDismiss.start(permissionSpotlightDuration, [this, token] {
        if (m_state.activePermissionSpotlightToken() == token)
            m_state.setPermissionCardSpotlighted(false);
    });
}

void MenuSurfaceLifecycle::handleMenuSurfaceAppear()
{
    if (!isAuthenticated())
        m_state.setSettingsExpandedSection(SettingsAccordionSection::user);
    Q_EMIT launchAtLoginRefreshRequested();
    scheduleFocusForCurrentRoute();
    applyRouteContentHeight();
    reportPreferredSize(m_state.chromeHeight(), m_state.tabContentHeight());
    Q_EMIT systemModalPresentationReported(m_systemModalPresented);
}

void MenuSurfaceLifecycle::handleMenuSurfaceDisappear()
{
    Q_EMIT systemModalPresentationReported(false);
}

void MenuSurfaceLifecycle::refreshSystemModalPresented()
{
    const bool presented = m_state.importerPresented() || m_access.appAccessOnboardingPresented() ||
                           m_friendGiftPresentationActive;
    if (!published::assignValue(m_systemModalPresented, presented))
        return;
    Q_EMIT systemModalPresentedChanged();
    Q_EMIT systemModalPresentationReported(presented);
}

void MenuSurfaceLifecycle::setFriendGiftPresentationActive(bool active)
{
    m_friendGiftPresentationActive = active;
    refreshSystemModalPresented();
}

// --- Forms

void MenuSurfaceLifecycle::handleProfileFieldSubmit(const QString& field)
{
    if (const auto parsed = fromRawValue<FocusField>(field))
        handleProfileFieldSubmit(*parsed);
}

void MenuSurfaceLifecycle::handleProfileFieldSubmit(FocusField field)
{
    switch (field) {
    case FocusField::displayName:
        if (isAuthenticated()) {
            m_ports.signIn.updateProfileDisplayName();
        } else {
            // The create-account form goes on to the e-mail field.
            m_state.setFocusedField(FocusField::email);
        }
        return;
    case FocusField::email:
        m_state.setFocusedField(FocusField::password);
        return;
    case FocusField::password:
        m_ports.signIn.submitProfileAuthentication();
        return;
    case FocusField::friendUserID:
        m_ports.friends.queueFriendDraftAction();
        return;
    case FocusField::chat:
    case FocusField::friendChat:
    case FocusField::communityChat:
    case FocusField::bugReport:
        return;
    }
}

// --- File pickers

void MenuSurfaceLifecycle::restoreSharedMenuAfterSystemPicker()
{
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT restoreAfterSystemPickerReported(); }, Qt::QueuedConnection);
}

void MenuSurfaceLifecycle::handleAvatarImportResult(const QUrl& file)
{
    // A picker that hands back no file was closed without a choice.
    if (!file.isValid() || file.isEmpty()) {
        handleAvatarImportFailure(QString(), true);
        return;
    }
    restoreSharedMenuAfterSystemPicker();
    m_ports.signIn.uploadProfileAvatar(file);
}

void MenuSurfaceLifecycle::handleAvatarImportFailure(const QString& message, bool cancelled)
{
    m_ports.signIn.noteProfileAvatarImportFailure(message, cancelled);
    restoreSharedMenuAfterSystemPicker();
}

void MenuSurfaceLifecycle::handleBugReportAttachmentImportFailure()
{
    if (m_status)
        m_status->setStatusMessage(QString::fromUtf8(bugReportAttachmentFailureMessage));
    restoreSharedMenuAfterSystemPicker();
}

void MenuSurfaceLifecycle::handleBugReportAttachmentImportResult(const QList<QUrl>& files)
{
    restoreSharedMenuAfterSystemPicker();
    const auto clearAttachment = [this] {
        if (!m_status)
            return;
        m_status->setBugReportAttachmentData(std::nullopt);
        m_status->setBugReportAttachmentName(std::nullopt);
        m_status->setBugReportPasteHint(std::nullopt);
    };
    if (files.isEmpty()) {
        clearAttachment();
        return;
    }
    const QUrl& url = files.first();
    QFile file(url.isLocalFile() ? url.toLocalFile() : QString());
    if (!url.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
        // An unreadable file clears the attachment without a message.
        qCInfo(lcMenu) << "the chosen feedback image could not be read:" << file.errorString();
        clearAttachment();
        return;
    }
    // Read whole into the report, so a huge file is refused before it is read; what was attached
    // before stays.
    if (file.size() > maximumBugReportAttachmentBytes) {
        qCInfo(lcMenu) << "the chosen feedback image is too large:" << file.size() << "bytes";
        if (m_status)
            m_status->setStatusMessage(QString::fromUtf8(bugReportAttachmentFailureMessage));
        return;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCInfo(lcMenu) << "the chosen feedback image could not be read:" << file.errorString();
        clearAttachment();
        return;
    }
    if (!m_status)
        return;
    m_status->setBugReportAttachmentData(std::move(bytes));
    m_status->setBugReportAttachmentName(QFileInfo(file.fileName()).fileName());
    m_status->setBugReportPasteHint(std::nullopt);
}

// --- The header's drag

void MenuSurfaceLifecycle::menuDragBegan(QPointF pointer)
{
    Q_EMIT dragBeganReported(pointer);
}

void MenuSurfaceLifecycle::menuDragChanged(QPointF pointer)
{
    Q_EMIT dragChangedReported(pointer);
}

void MenuSurfaceLifecycle::menuDragEnded(QPointF pointer)
{
    Q_EMIT dragEndedReported(pointer);
}

void MenuSurfaceLifecycle::requestMenuReset()
{
    Q_EMIT resetReported();
}

} // namespace plumora
