#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QSizeF>

#include <optional>

namespace plumora {

// The menu panel's size limits and the sizes it takes before its content has been measured.
// Limits follow the visible frame of the panel's screen (the preferred screen, else the main
// one); without any screen they are fixed.
class PlumoraMenuMetrics
{
public:
    static constexpr double menuWidth = 448;
    // Without a screen.
    static constexpr double maximumWidthWithoutScreen = 1044;
    static constexpr double maximumHeightWithoutScreen = 634;

    // `screens` null: there is no screen.
    explicit PlumoraMenuMetrics(const ScreenProvider* screens) : m_screens(screens) {}

    // The screen the panel sizes itself by; none without screens.
    std::optional<ScreenInfo> panelScreen() const;

    // Visible width minus 48, at least 360.
    double maximumMenuWidth() const { return maximumMenuWidth(panelScreen()); }
    // Visible height minus 86, between 420 and 860.
    double maximumMenuHeight() const { return maximumMenuHeight(panelScreen()); }
    // The size a route takes until measured, capped by both maxima.
    QSizeF fallbackMenuSize(PlumoraMenuTab tab, bool isAuthenticated) const;
    QSizeF fallbackMenuSize(const PlumoraMenuRoute& route, bool isAuthenticated) const;

    // The same against a given screen.
    static double maximumMenuWidth(const std::optional<ScreenInfo>& screen);
    static double maximumMenuHeight(const std::optional<ScreenInfo>& screen);
    static QSizeF fallbackMenuSize(const PlumoraMenuRoute& route, bool isAuthenticated,
                                   const std::optional<ScreenInfo>& screen);

    // A route's uncapped size: 448 wide, and the route's own height for the user's state.
    static QSizeF uncappedMenuSize(const PlumoraMenuRoute& route, bool isAuthenticated);

private:
    const ScreenProvider* m_screens;
};

} // namespace plumora
