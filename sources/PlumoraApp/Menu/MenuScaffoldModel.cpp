#include "PlumoraApp/Menu/MenuScaffoldModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <algorithm>

namespace plumora {

MenuScaffoldModel::MenuScaffoldModel(const MenuScaffoldParts& parts, QObject* parent)
    : QObject(parent), m_menu(parts.menu), m_access(parts.access), m_accessibility(parts.accessibility),
      m_screens(parts.screens), m_reveal({.clock = parts.clock, .state = *parts.menu.surfaceState()})
{
    connect(&m_menu, &MenuRoutingModel::activeMenuRouteChanged, this, &MenuScaffoldModel::activeRouteChanged);
    // The gate reads the active tab even while a page lies over the tabs.
    connect(&m_menu, &MenuRoutingModel::activeMenuTabChanged, this, &MenuScaffoldModel::pageLockedChanged);
    connect(&m_menu, &MenuRoutingModel::menuTabsChanged, this, &MenuScaffoldModel::pageLockedChanged);
    connect(&m_access, &AccessModel::companionFeaturesUnlockedChanged, this,
            &MenuScaffoldModel::pageLockedChanged);
    connect(m_menu.pageRegistry(), &MenuPageRegistry::pagesChanged, this, [this] {
        ++m_pagesRevision;
        Q_EMIT pagesChanged();
    });
    connect(&m_menu, &MenuRoutingModel::menuPresentedChanged, this, &MenuScaffoldModel::menuPresentedChanged);
    connect(&m_access, &AccessModel::appAccessOnboardingPresentedChanged, this,
            &MenuScaffoldModel::appAccessOnboardingPresentedChanged);

    if (m_accessibility) {
        connect(m_accessibility, &AccessibilitySettings::reduceMotionChanged, this, [this](bool reduce) {
            m_reveal.setReduceMotion(reduce);
            Q_EMIT reduceMotionChanged();
        });
        connect(m_accessibility, &AccessibilitySettings::reduceTransparencyChanged, this,
                &MenuScaffoldModel::reduceTransparencyChanged);
        m_reveal.setReduceMotion(m_accessibility->reduceMotion());
    }
    if (m_screens)
        connect(m_screens, &ScreenProvider::screensChanged, this, &MenuScaffoldModel::panelWidthChanged);
    connect(&m_access, &AccessModel::userProfileChanged, this, &MenuScaffoldModel::panelWidthChanged);
}

MenuScaffoldModel::~MenuScaffoldModel() = default;

void MenuScaffoldModel::setRegistrationLockCard(const QUrl& component)
{
    if (published::assignValue(m_registrationLockCard, component))
        Q_EMIT registrationLockCardChanged();
}

void MenuScaffoldModel::setAppAccessOnboardingOverlay(const QUrl& component)
{
    if (published::assignValue(m_appAccessOnboardingOverlay, component))
        Q_EMIT appAccessOnboardingOverlayChanged();
}

QString MenuScaffoldModel::tabIdentifier(const PlumoraMenuRoute& route)
{
    switch (route.kind) {
    case PlumoraMenuRoute::Kind::tab:
        return QStringLiteral("tab-") + rawValue(route.tab);
    case PlumoraMenuRoute::Kind::communityChat:
        return QStringLiteral("community");
    case PlumoraMenuRoute::Kind::releaseNotes:
        return QStringLiteral("releases");
    case PlumoraMenuRoute::Kind::integrations:
        return QStringLiteral("integrations");
    }
    return {};
}

double MenuScaffoldModel::contentWidth(double maximumMenuWidth)
{
    return std::min(maximumMenuWidth - 20, 420.0);
}

double MenuScaffoldModel::panelWidth() const
{
    return PlumoraMenuMetrics(m_screens)
        .fallbackMenuSize(m_menu.activeMenuRoute(), m_access.isAuthenticated())
        .width();
}

double MenuScaffoldModel::contentWidth() const
{
    return contentWidth(PlumoraMenuMetrics(m_screens).maximumMenuWidth());
}

QString MenuScaffoldModel::activeTabIdentifier() const
{
    return tabIdentifier(m_menu.activeMenuRoute());
}

QString MenuScaffoldModel::activeRouteName() const
{
    return m_menu.activeMenuRoute().name();
}

bool MenuScaffoldModel::pageLocked() const
{
    return !m_access.companionFeaturesUnlocked() && m_menu.isMenuTabLocked(m_menu.activeMenuTab());
}

bool MenuScaffoldModel::appAccessOnboardingPresented() const
{
    return m_access.appAccessOnboardingPresented();
}

bool MenuScaffoldModel::reduceMotion() const
{
    return m_accessibility && m_accessibility->reduceMotion();
}

bool MenuScaffoldModel::reduceTransparency() const
{
    return m_accessibility && m_accessibility->reduceTransparency();
}

QUrl MenuScaffoldModel::pageUrl(const QString& routeName) const
{
    return m_menu.pageRegistry()->pageUrl(routeName);
}

QObject* MenuScaffoldModel::pageModel(const QUrl& component) const
{
    return m_menu.pageRegistry()->pageModel(component);
}

void MenuScaffoldModel::menuPresentedChanged()
{
    const bool presented = m_menu.menuPresented();
    m_reveal.menuPresentedChanged(presented);
}

} // namespace plumora
