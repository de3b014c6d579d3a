#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"

#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>

namespace plumora {

namespace {
constexpr double kWidthMargin = 48;
constexpr double kLeastWidth = 360;
constexpr double kHeightMargin = 86;
constexpr double kLeastHeight = 420;
constexpr double kMostHeight = 860;

// A guest sees the signed-in height on home and companion, 548 everywhere else.
constexpr double kGuestHeight = 548;

double signedInTabHeight(PlumoraMenuTab tab)
{
    switch (tab) {
    case PlumoraMenuTab::home:
    case PlumoraMenuTab::companion:
        return 520;
    case PlumoraMenuTab::inventory:
        return 598;
    case PlumoraMenuTab::friends:
        return 624;
    case PlumoraMenuTab::quests:
        return 640;
    case PlumoraMenuTab::shop:
    case PlumoraMenuTab::settings:
        return 648;
    case PlumoraMenuTab::dev:
    case PlumoraMenuTab::creator:
        return 540;
    }
    return 520;
}

double tabHeight(PlumoraMenuTab tab, bool isAuthenticated)
{
    if (isAuthenticated || tab == PlumoraMenuTab::home || tab == PlumoraMenuTab::companion)
        return signedInTabHeight(tab);
    return kGuestHeight;
}
} // namespace

std::optional<ScreenInfo> PlumoraMenuMetrics::panelScreen() const
{
    if (!m_screens)
        return std::nullopt;
    if (auto preferred = ScreenGeometry::preferredScreen(m_screens->screens()))
        return preferred;
    return m_screens->mainScreen();
}

double PlumoraMenuMetrics::maximumMenuWidth(const std::optional<ScreenInfo>& screen)
{
    if (!screen)
        return maximumWidthWithoutScreen;
    return std::max(screen->visibleFrame.width() - kWidthMargin, kLeastWidth);
}

double PlumoraMenuMetrics::maximumMenuHeight(const std::optional<ScreenInfo>& screen)
{
    if (!screen)
        return maximumHeightWithoutScreen;
    return std::clamp(screen->visibleFrame.height() - kHeightMargin, kLeastHeight, kMostHeight);
}

QSizeF PlumoraMenuMetrics::uncappedMenuSize(const PlumoraMenuRoute& route, bool isAuthenticated)
{
    switch (route.kind) {
    case PlumoraMenuRoute::Kind::tab:
        return {menuWidth, tabHeight(route.tab, isAuthenticated)};
    case PlumoraMenuRoute::Kind::communityChat:
        return {menuWidth, isAuthenticated ? 658 : tabHeight(PlumoraMenuTab::companion, false)};
    case PlumoraMenuRoute::Kind::releaseNotes:
        return {menuWidth, 620};
    case PlumoraMenuRoute::Kind::integrations:
        return {menuWidth, 580};
    }
    return {menuWidth, tabHeight(PlumoraMenuTab::home, isAuthenticated)};
}

QSizeF PlumoraMenuMetrics::fallbackMenuSize(const PlumoraMenuRoute& route, bool isAuthenticated,
                                            const std::optional<ScreenInfo>& screen)
{
    const QSizeF size = uncappedMenuSize(route, isAuthenticated);
    return {std::min(size.width(), maximumMenuWidth(screen)),
            std::min(size.height(), maximumMenuHeight(screen))};
}

QSizeF PlumoraMenuMetrics::fallbackMenuSize(PlumoraMenuTab tab, bool isAuthenticated) const
{
    return fallbackMenuSize(PlumoraMenuRoute::ofTab(tab), isAuthenticated);
}

QSizeF PlumoraMenuMetrics::fallbackMenuSize(const PlumoraMenuRoute& route, bool isAuthenticated) const
{
    return fallbackMenuSize(route, isAuthenticated, panelScreen());
}

} // namespace plumora
