#include "PlumoraApp/Menu/MenuTabBarStyle.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

namespace plumora {

namespace {

// `colour` at `opacity`: its own alpha multiplied.
QColor tabColourAt(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

constexpr double kLockedOpacity = 0.72;

} // namespace

QList<PlumoraMenuTab> MenuTabBarStyle::visibleTabs(const std::function<bool(PlumoraMenuTab)>& isVisible)
{
    QList<PlumoraMenuTab> tabs;
    for (PlumoraMenuTab tab : barOrder) {
        if (isVisible(tab))
            tabs.append(tab);
    }
    return tabs;
}

bool MenuTabBarStyle::isPrimaryTabActive(PlumoraMenuTab tab, PlumoraMenuTab activeTab)
{
    switch (tab) {
    case PlumoraMenuTab::home:
        return activeTab == PlumoraMenuTab::home || activeTab == PlumoraMenuTab::companion;
    case PlumoraMenuTab::settings:
        return activeTab == PlumoraMenuTab::settings || activeTab == PlumoraMenuTab::dev ||
               activeTab == PlumoraMenuTab::creator;
    default:
        return tab == activeTab;
    }
}

MenuTabButtonLook MenuTabBarStyle::buttonLook(bool active, bool locked, bool hovered, bool dark)
{
    using PlumoraChrome::Ink;
    MenuTabButtonLook look;
    if (active) {
        look.fill = tabColourAt(PlumoraChrome::sourceAccentBlue(), 0.18);
        look.border = tabColourAt(PlumoraChrome::sourceAccentBlue(), 0.45 * (hovered ? 1.0 : 0.92));
    } else {
        look.fill = QColor(Qt::transparent);
        look.border = QColor(Qt::transparent);
    }
    if (locked) {
        look.ink = PlumoraChrome::ink(Ink::glassInkSecondary, dark);
        look.inkOpacity = kLockedOpacity;
        look.opacity = kLockedOpacity;
        look.lockBadge = true;
    } else {
        look.ink = active ? tabColourAt(PlumoraChrome::sourceAccentBlueDark(), 0.9)
                          : PlumoraChrome::ink(Ink::sourceIconDefault, dark);
    }
    return look;
}

MenuTabLockBadgeLook MenuTabBarStyle::lockBadgeLook(bool dark)
{
    return {tabColourAt(PlumoraChrome::ink(PlumoraChrome::Ink::glassInkSecondary, dark), 0.92),
            tabColourAt(PlumoraChrome::sourceChipFill(), 0.94),
            tabColourAt(PlumoraChrome::sourceChipBorder(), 0.78)};
}

QString MenuTabBarStyle::accessibilityLabel(PlumoraMenuTab tab, bool locked)
{
    return locked ? PlumoraMenuTabs::lockedAccessibilityLabel(tab) : PlumoraMenuTabs::title(tab);
}

} // namespace plumora
