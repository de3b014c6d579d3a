#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace plumora {

// How one tab button of the menu's tab bar looks. Colours carry their final opacity.
struct MenuTabButtonLook
{
    QColor fill;
    QColor border;
    // Icon and title colour, and the opacity they are drawn at on top of it.
    QColor ink;
    double inkOpacity = 1;
    // The whole button's opacity.
    double opacity = 1;
    // The lock badge shows at the button's top-trailing corner.
    bool lockBadge = false;

    bool operator==(const MenuTabButtonLook&) const = default;
};

// The lock badge's colours.
struct MenuTabLockBadgeLook
{
    QColor ink;
    QColor fill;
    QColor border;

    bool operator==(const MenuTabLockBadgeLook&) const = default;
};

// The tab bar's rules: which tabs get a button and in what order, which is drawn selected, and the
// look of a button in each state.
namespace MenuTabBarStyle {

// The bar's order. Companion, dev and creator pages are reached from other pages and never get a
// button of their own.
inline constexpr std::array<PlumoraMenuTab, 6> barOrder{PlumoraMenuTab::home,      PlumoraMenuTab::quests,
                                                        PlumoraMenuTab::inventory, PlumoraMenuTab::friends,
                                                        PlumoraMenuTab::shop,      PlumoraMenuTab::settings};

// The bar's tabs that `isVisible` lets through, in the bar's order.
QList<PlumoraMenuTab> visibleTabs(const std::function<bool(PlumoraMenuTab)>& isVisible);

// Whether `tab`'s button is drawn selected while `activeTab` is open: home stands for the
// companion page too, settings for the dev and creator pages.
bool isPrimaryTabActive(PlumoraMenuTab tab, PlumoraMenuTab activeTab);

// The look of a button; `dark` is the panel's colour scheme, which picks the inks. The border of
// the selected button is at full strength only while the pointer is over it.
MenuTabButtonLook buttonLook(bool active, bool locked, bool hovered, bool dark);
// The wash the header card lays over its video under the labels. The video's colours vary with
// every frame, so the labels' contrast is held by the wash: with its opacity the ground lies
// between the wash over black and the wash over white, and the inks read on both.
QColor labelGround(bool dark);
MenuTabLockBadgeLook lockBadgeLook(bool dark);

// What assistive technology reads for the button: the title, and ", locked" after it when locked.
QString accessibilityLabel(PlumoraMenuTab tab, bool locked);

} // namespace MenuTabBarStyle

} // namespace plumora
